/*
 * Paints toolbar pictures into QImage targets pixel by pixel: plain, with a mask colour left out,
 * embossed as disabled, or as a repeated pattern. The picture methods choose a path by type and
 * draw an icon onto a coloured ground first where the masking code needs a bitmap.
 * PaintTransparentDC is the shared masking step, which PaintDisabledDC uses both to clean its
 * source and to lay its two emboss layers. Translated colours are integers with red in the low
 * byte, and a negative one is treated as no colour.
 */
#include "qvpPaintEffects.h"

#include "base/ZlError.h"
#include "toolbar/basGDI.h"

#include <QImage>
#include <QPainter>
#include <vector>

namespace {

constexpr int kWhite = 0xFFFFFF;

// The reverse of valueOf: 0x0000FF becomes pure red and 0xFF0000 pure blue. Higher bits are
// dropped, so callers have to sort out negative colours first.
QRgb toRgb(int colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The colour value (red in the low byte) of a pixel.
int valueOf(QRgb p)
{
    return qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16);
}

// QImage needs valid coordinates for pixel and setPixel, so the loops below test each point with
// this and thereby clip at the image edges. A null image has no size, so no point is inside it.
bool inside(const QImage& img, int x, int y)
{
    return x >= 0 && y >= 0 && x < img.width() && y < img.height();
}

// Nearer to black than to white by the distance in RGB space.
bool isDark(QRgb p)
{
    // The two distances are equal at a channel sum of 382.5, so 382 is still dark. Grey 127 sums
    // to 381 and is dark; grey 128 sums to 384 and is light.
    return qRed(p) + qGreen(p) + qBlue(p) < 383;
}

QImage blankImage(int w, int h, int colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(toRgb(colour));
    return img;
}

// An icon on a ground of the mask colour, as a bitmap.
QImage iconOnGround(const TbPicture& icon, int w, int h, int ground)
{
    QImage img = blankImage(w, h, ground < 0 ? 0 : ground);
    QPainter p(&img);
    // The icon is fitted to the standard square whatever w and h are. A larger image keeps the
    // ground around it, and a smaller one cuts the icon off.
    p.drawImage(QRect(0, 0, qvpPaintEffects::StandardIconSize, qvpPaintEffects::StandardIconSize),
                icon.image());
    return img;
}

} // namespace

// Picks the first candidate that is neither emboss colour, since a layer drawn in the key colour
// would vanish in the transparent copy. White and black give 0x0000FF, because black is taken.
int qvpPaintEffects::EmbossKeyColor(int highlight, int shadow)
{
    for (int key : {0x000000, 0x0000FF, 0xFF0000}) {
        if (key != highlight && key != shadow)
            return key;
    }
    return 0x000000; // unreachable: two colours cannot rule out three
}

void qvpPaintEffects::PaintStandardPicture(QImage& hDCDest, const TbPicture& picSource, int xDest, int yDest,
                                           int Width, int Height, int xSrc, int ySrc) const
{
    if (Width <= 0 || Height <= 0)
        return;
    if (picSource.type() == TbPicture::Bitmap) {
        const QImage& src = picSource.image();
        for (int j = 0; j < Height; ++j) {
            for (int i = 0; i < Width; ++i) {
                // Bitmaps are copied one to one and clipped at both images. Setting the top byte
                // makes the copied pixel opaque whatever alpha the source held.
                if (inside(src, xSrc + i, ySrc + j) && inside(hDCDest, xDest + i, yDest + j))
                    hDCDest.setPixel(xDest + i, yDest + j, src.pixel(xSrc + i, ySrc + j) | 0xFF000000u);
            }
        }
    } else if (picSource.type() == TbPicture::Icon) {
        QPainter p(&hDCDest);
        // An icon is stretched over the whole target rectangle and blended by its own alpha; the
        // source offset applies to bitmaps only.
        p.drawImage(QRect(xDest, yDest, Width, Height), picSource.image());
    }
}

void qvpPaintEffects::PaintTransparentDC(QImage& hDCDest, int xDest, int yDest, int Width, int Height,
                                         const QImage& hdcSrc, int xSrc, int ySrc, ColorValue clrMask) const
{
    const int mask = basGDI::TranslateColor(clrMask);
    for (int j = 0; j < Height; ++j) {
        for (int i = 0; i < Width; ++i) {
            if (!inside(hdcSrc, xSrc + i, ySrc + j) || !inside(hDCDest, xDest + i, yDest + j))
                continue;
            const QRgb p = hdcSrc.pixel(xSrc + i, ySrc + j);
            // Only an exact match is left out: with mask 0xFF00FF, a pixel of 0xFF00FE is still
            // copied. A negative mask equals no pixel value, so then everything is copied.
            if (valueOf(p) != mask)
                hDCDest.setPixel(xDest + i, yDest + j, p | 0xFF000000u);
        }
    }
}

void qvpPaintEffects::PaintTransparentPicture(QImage& hDCDest, const TbPicture& picSource, int xDest,
                                              int yDest, int Width, int Height, int xSrc, int ySrc,
                                              ColorValue clrMask) const
{
    if (Width <= 0 || Height <= 0)
        return;
    if (picSource.type() == TbPicture::Bitmap) {
        PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, picSource.image(), xSrc, ySrc, clrMask);
    } else if (picSource.type() == TbPicture::Icon) {
        // The icon's own transparent area takes the mask colour and so shows the destination too.
        const int ground = basGDI::TranslateColor(clrMask);
        const QImage img = iconOnGround(picSource, Width, Height, ground);
        // The mask has to be the colour the ground was filled with, which is black when clrMask
        // translates to a negative value. Icon pixels of exactly that colour are left out too.
        PaintTransparentDC(hDCDest, xDest, yDest, Width, Height, img, xSrc, ySrc,
                           static_cast<ColorValue>(ground < 0 ? 0 : ground));
    }
}

void qvpPaintEffects::PaintDisabledPicture(QImage& hDCDest, const TbPicture& picSource, int xDest, int yDest,
                                           int Width, int Height, int xSrc, int ySrc,
                                           ColorValue clrMask) const
{
    if (picSource.isEmpty() || Width <= 0 || Height <= 0)
        return;
    if (picSource.type() == TbPicture::Icon) {
        PaintDisabledPictureEx(hDCDest, xDest, yDest, Width, Height, picSource, xSrc, ySrc, clrMask,
                               DisabledHighlight, DisabledShadow);
        return;
    }
    // The picture on white, its mask-coloured pixels white too, then embossed.
    QImage onWhite = blankImage(Width, Height, kWhite);
    PaintTransparentPicture(onWhite, picSource, 0, 0, Width, Height, xSrc, ySrc, clrMask);
    // The source offset was used up by the copy onto white, so reading starts at 0, 0. A white
    // mask lets PaintDisabledDC read this image directly instead of making another copy.
    PaintDisabledDC(hDCDest, xDest, yDest, Width, Height, onWhite, 0, 0, Colors::White, DisabledHighlight,
                    DisabledShadow);
}

void qvpPaintEffects::PaintDisabledPictureEx(QImage& hDCDest, int xDest, int yDest, int Width, int Height,
                                             const TbPicture& picSource, int xSrc, int ySrc,
                                             ColorValue clrMask, ColorValue clrHighlight,
                                             ColorValue clrShadow) const
{
    if (Width <= 0 || Height <= 0)
        return;
    if (picSource.type() == TbPicture::Bitmap) {
        PaintDisabledDC(hDCDest, xDest, yDest, Width, Height, picSource.image(), xSrc, ySrc, clrMask,
                        clrHighlight, clrShadow);
    } else if (picSource.type() == TbPicture::Icon) {
        const int ground = basGDI::TranslateColor(clrMask);
        const QImage img = iconOnGround(picSource, Width, Height, ground);
        PaintDisabledDC(hDCDest, xDest, yDest, Width, Height, img, 0, 0, clrMask, clrHighlight, clrShadow);
    }
}

void qvpPaintEffects::PaintDisabledDC(QImage& hDCDest, int xDest, int yDest, int Width, int Height,
                                      const QImage& hdcSrc, int xSrc, int ySrc, ColorValue clrMask,
                                      ColorValue clrHighlight, ColorValue clrShadow) const
{
    if (Width <= 0 || Height <= 0)
        return;
    const int shadow = basGDI::TranslateColor(clrShadow);
    const int highlight = basGDI::TranslateColor(clrHighlight);

    // Two colours: the dark pixels of the source; mask-coloured pixels count as light.
    QImage ground;
    const QImage* src = &hdcSrc;
    int sx = xSrc, sy = ySrc;
    // White pixels already count as light, so a white mask needs no copy. For another mask colour,
    // the copy leaves white where the mask was, and the source origin moves to 0, 0.
    if (basGDI::TranslateColor(clrMask) != kWhite) {
        ground = blankImage(Width, Height, kWhite);
        PaintTransparentDC(ground, 0, 0, Width, Height, hdcSrc, xSrc, ySrc, clrMask);
        src = &ground;
        sx = sy = 0;
    }
    // One flag per pixel, row by row: at width 16, pixel 3 of row 2 is at 2 * 16 + 3 = 35. Points
    // outside the source stay light.
    std::vector<bool> dark(static_cast<size_t>(Width) * static_cast<size_t>(Height), false);
    for (int j = 0; j < Height; ++j)
        for (int i = 0; i < Width; ++i)
            dark[static_cast<size_t>(j) * Width + i] =
                inside(*src, sx + i, sy + j) && isDark(src->pixel(sx + i, sy + j));

    // The dark pixels in one colour on a key colour that the transparent copy leaves out.
    const int key = EmbossKeyColor(highlight, shadow);
    auto layer = [&](int colour) {
        QImage img(Width, Height, QImage::Format_RGB32);
        for (int j = 0; j < Height; ++j)
            for (int i = 0; i < Width; ++i)
                img.setPixel(i, j, toRgb(dark[static_cast<size_t>(j) * Width + i] ? colour : key));
        return img;
    };

    // Both layers go into a copy of the target area, so the highlight's one-pixel shift is cut off
    // at the rectangle instead of spilling past it.
    QImage work = hDCDest.copy(xDest, yDest, Width, Height);
    // The highlight goes first, one pixel right and down, and the shadow then covers it. A dark
    // pixel at 3, 2 lights 4, 3 unless that is dark too, so highlight remains only along lower
    // right edges. A negative colour skips its layer.
    if (highlight >= 0)
        PaintTransparentDC(work, 1, 1, Width, Height, layer(highlight), 0, 0, static_cast<ColorValue>(key));
    if (shadow >= 0)
        PaintTransparentDC(work, 0, 0, Width, Height, layer(shadow), 0, 0, static_cast<ColorValue>(key));
    // The target area may reach beyond the destination, and those points of the copy are dropped
    // here.
    for (int j = 0; j < Height; ++j)
        for (int i = 0; i < Width; ++i)
            if (inside(hDCDest, xDest + i, yDest + j))
                hDCDest.setPixel(xDest + i, yDest + j, work.pixel(i, j));
}

void qvpPaintEffects::PaintCheckedPattern(QImage& hDCDest, const QImage& hdcSrc, int xDest, int yDest,
                                          int wRequired, int hRequired, ColorValue clrRequired,
                                          ColorValue background) const
{
    const int fore = basGDI::TranslateColor(clrRequired);
    const int back = basGDI::TranslateColor(background);
    for (int r = 0; r < hRequired; ++r) {
        for (int c = 0; c < wRequired; ++c) {
            // The pattern repeats every 8 pixels from the rectangle's own corner: column 10, row
            // 17 reads pattern pixel 2, 1.
            const int px = c % 8, py = r % 8;
            // Pure black takes the background colour. Other pixels, and those beyond a pattern
            // smaller than 8 by 8, take clrRequired.
            const bool black = inside(hdcSrc, px, py) && valueOf(hdcSrc.pixel(px, py)) == 0;
            const int colour = black ? back : fore;
            // A negative colour leaves its share of the pattern unpainted, so the destination
            // shows through there.
            if (colour >= 0 && inside(hDCDest, xDest + c, yDest + r))
                hDCDest.setPixel(xDest + c, yDest + r, toRgb(colour));
        }
    }
}

void qvpPaintEffects::TileBitmapToHDC(QImage& lhDCDest, const TbPicture& picSource, int lLeft, int lTop,
                                      int lWidth, int lHeight, int lDestLeft, int lDestTop, int lDestWidth,
                                      int lDestHeight) const
{
    Q_UNUSED(lLeft);
    Q_UNUSED(lTop);
    // Tested before the sizes, so a picture that is not a bitmap throws even when there is nothing
    // to paint.
    if (picSource.type() != TbPicture::Bitmap)
        throw ZlError(481, QStringLiteral("Invalid picture"));
    // Also keeps the remainders below from dividing by zero.
    if (lWidth <= 0 || lHeight <= 0)
        return;
    const QImage& src = picSource.image();
    for (int r = 0; r < lDestHeight; ++r) {
        for (int c = 0; c < lDestWidth; ++c) {
            // The tile starts again every lWidth columns and lHeight rows: at width 20, column 45
            // reads source column 5. Where a tile is larger than the bitmap, the excess leaves the
            // destination as it was.
            const int sx = c % lWidth, sy = r % lHeight;
            if (inside(src, sx, sy) && inside(lhDCDest, lDestLeft + c, lDestTop + r))
                lhDCDest.setPixel(lDestLeft + c, lDestTop + r, src.pixel(sx, sy) | 0xFF000000u);
        }
    }
}
