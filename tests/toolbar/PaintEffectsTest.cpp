/*
 * Paints into small images filled with one ground colour and reads pixels back, so the expected
 * places follow from simple sums of destination origin and source pixel. The painting calls of
 * qvpPaintEffects write into the image they are handed, and pixels still at Ground show what was
 * left alone. Colours are ColorValue numbers with red in the low byte, while QImage wants QRgb,
 * hence rgbOf on the way in and pixelAt on the way out. The last test leaves painting and follows
 * one clsLogFont through changes of font and rotation.
 */
#include "ToolbarTestSupport.h"
#include "base/ZlError.h"
#include "platform/SystemColors.h"
#include "toolbar/clsLogFont.h"
#include "toolbar/qvpPaintEffects.h"

#include <gtest/gtest.h>

namespace {

constexpr ColorValue Magenta = 0xFF00FFu;

TEST(PaintEffects, MaskColourIsTransparentOnlyWhenExact)
{
    const qvpPaintEffects fx;
    struct Case
    {
        ColorValue pixel;
        bool painted;
    } cases[] = {
        {0xFF00FFu, false}, {0xFE00FFu, true}, {0xFF01FFu, true}, {0xFF00FEu, true}, {0x00FF00u, true},
    };
    for (const Case& c : cases) {
        QImage src = framedImage(6, 6, rgbOf(0x00FF00u), rgbOf(Magenta));
        // This pixel lies on the left edge of the frame and lands at (0 + 2, 3 + 2) = (2, 5). The
        // near misses are one step off the mask in a single channel, so a match with any tolerance
        // would fail.
        src.setPixel(0, 3, rgbOf(c.pixel));
        QImage dest = groundImage(10, 10);
        fx.PaintTransparentPicture(dest, TbPicture::fromBitmap(src), 2, 2, 6, 6, 0, 0, Magenta);
        EXPECT_EQ(pixelAt(dest, 2, 5), c.painted ? c.pixel : Ground) << std::hex << c.pixel;
        EXPECT_EQ(pixelAt(dest, 2, 2), Ground);    // the rest of the border
        EXPECT_EQ(pixelAt(dest, 4, 4), 0x00FF00u); // the inside
        EXPECT_EQ(pixelAt(dest, 8, 8), Ground);    // outside the rectangle
    }
}

TEST(PaintEffects, EmptyPicturesAndMetafilesPaintNothing)
{
    const qvpPaintEffects fx;
    for (const TbPicture& pic : {TbPicture(), TbPicture::metafile(QSize(8, 8)),
                                 TbPicture::metafile(QSize(8, 8), TbPicture::EnhMetafile)}) {
        QImage dest = groundImage(10, 10);
        const QImage before = dest.copy();
        fx.PaintStandardPicture(dest, pic, 0, 0, 8, 8, 0, 0);
        fx.PaintTransparentPicture(dest, pic, 0, 0, 8, 8, 0, 0, Magenta);
        fx.PaintDisabledPicture(dest, pic, 0, 0, 8, 8, 0, 0, Magenta);
        EXPECT_EQ(dest, before) << pic.type();
    }
}

TEST(PaintEffects, StandardPictureCopiesBitmapsAndBlendsIcons)
{
    const qvpPaintEffects fx;
    QImage dest = groundImage(10, 10);
    fx.PaintStandardPicture(dest, TbPicture::fromBitmap(framedImage(4, 4, rgbOf(0x0000FF), rgbOf(Magenta))),
                            1, 1, 4, 4, 0, 0);
    EXPECT_EQ(pixelAt(dest, 1, 1), Magenta); // no mask here
    EXPECT_EQ(pixelAt(dest, 2, 2), 0x0000FFu);
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    // One opaque blue pixel among transparent ones: drawn at 5, 5 it lands on (6, 6) and reads
    // 0xFF0000, since blue is the high byte of a ColorValue.
    icon.setPixel(1, 1, qRgba(0, 0, 255, 255));
    fx.PaintStandardPicture(dest, TbPicture::fromIcon(icon), 5, 5, 4, 4, 0, 0);
    EXPECT_EQ(pixelAt(dest, 5, 5), Ground);
    EXPECT_EQ(pixelAt(dest, 6, 6), 0xFF0000u);
}

TEST(PaintEffects, CheckedPatternAlternatesByParity)
{
    const qvpPaintEffects fx;
    QImage dest = groundImage(20, 20);
    fx.PaintCheckedPattern(dest, qvtToolbar::PicDither(), 3, 4, 10, 10, 0x0000FFu, tbc::Back);
    // Running from -1 to 10 takes in a ring one pixel wide around the 10 x 10 area, so painting
    // past an edge is caught too.
    for (int r = -1; r <= 10; ++r) {
        for (int c = -1; c <= 10; ++c) {
            ColorValue want = Ground;
            if (r >= 0 && c >= 0 && r < 10 && c < 10)
                want = (r + c) % 2 ? 0x0000FFu : tbc::Back;
            ASSERT_EQ(pixelAt(dest, 3 + c, 4 + r), want) << c << "," << r;
        }
    }
}

TEST(PaintEffects, CheckedPatternRestartsEveryEightPixels)
{
    const qvpPaintEffects fx;
    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(Qt::white);
    // Black pattern pixels take the last colour argument, white ones the colour before it. The
    // area is wider than the pattern, so pixel 8 falls on pattern column 8 % 8 = 0 and is black
    // again, while pixel 9 falls on column 1.
    pattern.setPixel(0, 0, qRgb(0, 0, 0));
    QImage dest = groundImage(10, 10);
    fx.PaintCheckedPattern(dest, pattern, 0, 0, 10, 10, 0x0000FFu, tbc::Back);
    EXPECT_EQ(pixelAt(dest, 0, 0), tbc::Back);
    EXPECT_EQ(pixelAt(dest, 8, 8), tbc::Back);
    EXPECT_EQ(pixelAt(dest, 8, 0), tbc::Back);
    EXPECT_EQ(pixelAt(dest, 9, 9), 0x0000FFu);
    EXPECT_EQ(pixelAt(dest, 1, 0), 0x0000FFu);
}

// The key must equal neither colour. The four results fit taking the first of black, red and blue
// that is still free: with black and red both in use, blue 0xFF0000 is left.
TEST(PaintEffects, EmbossKeyColourAvoidsBothColours)
{
    struct Case
    {
        int highlight, shadow, key;
    } cases[] = {
        {0xFFFFFF, 0x808080, 0x000000},
        {0x000000, 0x0000FF, 0xFF0000}, // highlight black, shadow red: blue
        {0x000000, 0xFFFFFF, 0x0000FF},
        {0x0000FF, 0x000000, 0xFF0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qvpPaintEffects::EmbossKeyColor(c.highlight, c.shadow), c.key);
}

// Black column 2 and a near-white pixel on white, 6 x 6.
QImage linedSource()
{
    QImage src(6, 6, QImage::Format_RGB32);
    src.fill(Qt::white);
    for (int y = 0; y < 6; ++y)
        src.setPixel(2, y, qRgb(0, 0, 0));
    // Light but not pure white, so a plain comparison with white would let it into the emboss.
    src.setPixel(4, 4, qRgb(0xF0, 0xF0, 0xF0));
    return src;
}

TEST(PaintEffects, DisabledDCDrawsShadowLinesWithAShiftedHighlightCopy)
{
    struct Case
    {
        ColorValue highlight, shadow, mask;
    } cases[] = {
        {0xFFFFFFu, 0x808080u, 0xFFFFFFu}, // straight copy of the source
        {0xFFFFFFu, 0x808080u, Magenta},   // through the transparent copy
        {0x000000u, 0x0000FFu, 0xFFFFFFu}, // the key colour is blue then
    };
    const qvpPaintEffects fx;
    for (const Case& c : cases) {
        QImage dest = groundImage(10, 10);
        fx.PaintDisabledDC(dest, 1, 1, 6, 6, linedSource(), 0, 0, c.mask, c.highlight, c.shadow);
        // Source column 2 lands on column 2 + 1 = 3 in the shadow colour. The highlight is the
        // same line moved one pixel right and down, so it fills column 4 from row 2; its last
        // pixel would be row 7, past the rectangle's rows 1 to 6.
        for (int y = 1; y <= 6; ++y)
            EXPECT_EQ(pixelAt(dest, 3, y), c.shadow) << y;
        EXPECT_EQ(pixelAt(dest, 4, 1), Ground);
        for (int y = 2; y <= 6; ++y)
            EXPECT_EQ(pixelAt(dest, 4, y), c.highlight) << y;
        EXPECT_EQ(pixelAt(dest, 4, 7), Ground); // cut at the rectangle
        EXPECT_EQ(pixelAt(dest, 5, 5), Ground); // near white stays out
        EXPECT_EQ(pixelAt(dest, 2, 3), Ground);
    }
}

TEST(PaintEffects, DisabledPictureEmbossesAllButTheMaskColour)
{
    const qvpPaintEffects fx;
    QImage src(6, 6, QImage::Format_RGB32);
    src.fill(rgbOf(Magenta));
    src.setPixel(2, 2, qRgb(0, 0, 0));
    QImage dest = groundImage(10, 10);
    fx.PaintDisabledPicture(dest, TbPicture::fromBitmap(src), 0, 0, 6, 6, 0, 0, Magenta);
    const ColorValue shadow = Colors::fromQColor(SystemColors::toQColor(qvpPaintEffects::DisabledShadow));
    const ColorValue highlight =
        Colors::fromQColor(SystemColors::toQColor(qvpPaintEffects::DisabledHighlight));
    EXPECT_EQ(pixelAt(dest, 2, 2), shadow);
    // The highlight of source pixel (2, 2) falls where the source holds the mask colour. The mask
    // decides which source pixels count, not where their highlight may land.
    EXPECT_EQ(pixelAt(dest, 3, 3), highlight);
    EXPECT_EQ(pixelAt(dest, 0, 0), Ground); // mask colour: untouched
    EXPECT_EQ(pixelAt(dest, 4, 4), Ground);
}

TEST(PaintEffects, TilesAreCutAtTheRectangle)
{
    const qvpPaintEffects fx;
    // Red codes the column and green the row, so no two tile pixels are alike and a shifted tile
    // cannot pass.
    QImage tile(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            tile.setPixel(x, y, qRgb(10 * x, 100 + y, 7));
    QImage dest = groundImage(12, 12);
    // 7 and 5 are no multiples of 3 and 2, so tiles are cut at the right and bottom: column 6
    // shows tile column 6 % 3 = 0 alone. The leading 5, 5 does not shift the pattern, which starts
    // with tile pixel (0, 0) at the rectangle's corner.
    fx.TileBitmapToHDC(dest, TbPicture::fromBitmap(tile), 5, 5, 3, 2, 1, 2, 7, 5);
    for (int r = -1; r <= 5; ++r) {
        for (int c = -1; c <= 7; ++c) {
            const bool in = r >= 0 && c >= 0 && r < 5 && c < 7;
            const QRgb want = in ? tile.pixel(c % 3, r % 2) : rgbOf(Ground);
            ASSERT_EQ(dest.pixel(1 + c, 2 + r) & 0xFFFFFF, want & 0xFFFFFF) << c << "," << r;
        }
    }
    const QImage before = dest.copy();
    // A tile width of 0 has to leave the image as it was, without looping forever or dividing by
    // zero.
    fx.TileBitmapToHDC(dest, TbPicture::fromBitmap(tile), 0, 0, 0, 2, 0, 0, 12, 12);
    EXPECT_EQ(dest, before);
}

TEST(PaintEffects, TilingAnythingButABitmapIsError481)
{
    const qvpPaintEffects fx;
    QImage dest = groundImage(4, 4);
    QImage icon(2, 2, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    // Caught by hand because EXPECT_THROW cannot look at the number and the text.
    try {
        fx.TileBitmapToHDC(dest, TbPicture::fromIcon(icon), 0, 0, 2, 2, 0, 0, 4, 4);
        FAIL() << "no error";
    } catch (const ZlError& e) {
        EXPECT_EQ(e.number, 481);
        EXPECT_EQ(e.description, QStringLiteral("Invalid picture"));
    }
    EXPECT_EQ(pixelAt(dest, 0, 0), Ground);
}

TEST(RotatedFont, TurnedFontAndItsHandle)
{
    clsLogFont lf;
    lf.setPixelsPerInch(96);
    EXPECT_EQ(lf.handle(), 0);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    font.setBold(true);
    lf.setLogFont(font);
    ASSERT_NE(lf.handle(), 0);
    EXPECT_EQ(lf.built()->escapement, 0);
    EXPECT_EQ(lf.built()->outputPrecision, 0);
    // 12 points at 96 pixels per inch make 12 * 96 / 72 = 16. As in a Windows LOGFONT, the minus
    // sign means character height, not cell height.
    EXPECT_EQ(lf.built()->height, -16);
    EXPECT_TRUE(lf.built()->font.bold());

    lf.setRotation(90);
    const int turned = lf.handle();
    // Angles are held in tenths of a degree, so 90 becomes 900.
    EXPECT_EQ(lf.built()->escapement, 900);
    EXPECT_EQ(lf.built()->orientation, 900);
    EXPECT_EQ(lf.built()->outputPrecision, 7);
    // Setting the angle it already has must not build a new font, so the handle stays the same.
    lf.setRotation(90);
    EXPECT_EQ(lf.handle(), turned);
    // A full turn counts as upright, which shows in the precision going back to 0.
    lf.setRotation(360);
    EXPECT_EQ(lf.built()->outputPrecision, 0);
    lf.setRotation(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(lf.Rotation(), 0.0f);

    lf.setLogFont(std::nullopt);
    EXPECT_EQ(lf.handle(), 0);
    EXPECT_FALSE(lf.LogFont().has_value());
    // Without a font there is nothing to build, so a new angle alone must not bring a handle back.
    lf.setRotation(45);
    EXPECT_EQ(lf.handle(), 0);
}

} // namespace
