#pragma once

#include "base/Colors.h"
#include "toolbar/TbPicture.h"

class QImage;

// Picture painting for toolbar buttons: plain, with a mask colour left transparent, embossed as
// disabled, tiled, and the dither fill of checked buttons. Everything draws into an image; pixels
// the source does not have are left alone. Colours are translated the way the surface does,
// and a colour that does not translate draws nothing.
class qvpPaintEffects
{
public:
    // The 3D highlight and button shadow system colours the disabled look uses by default.
    static constexpr ColorValue DisabledHighlight = 0x80000014u;
    static constexpr ColorValue DisabledShadow = 0x80000010u;
    // Icons are drawn at the system's standard icon size when they become bitmaps.
    static constexpr int StandardIconSize = 32;

    // Copies tiles of lWidth x lHeight from the bitmap's top-left corner over the destination
    // rectangle, cut at its right and bottom edges; lLeft and lTop are not used. Throws ZlError 481
    // for anything but a bitmap.
    void TileBitmapToHDC(QImage& lhDCDest, const TbPicture& picSource, int lLeft, int lTop, int lWidth,
                         int lHeight, int lDestLeft, int lDestTop, int lDestWidth, int lDestHeight) const;
    // The embossed look of a disabled button; the picture's mask-coloured pixels stay out of it.
    void PaintDisabledPicture(QImage& hDCDest, const TbPicture& picSource, int xDest, int yDest, int Width,
                              int Height, int xSrc, int ySrc, ColorValue clrMask) const;
    // Fills the rectangle with the 8 x 8 pattern at the top-left of hdcSrc: black pattern pixels
    // take the background colour, all others clrRequired.
    void PaintCheckedPattern(QImage& hDCDest, const QImage& hdcSrc, int xDest, int yDest, int wRequired,
                             int hRequired, ColorValue clrRequired, ColorValue background) const;
    void PaintDisabledPictureEx(QImage& hDCDest, int xDest, int yDest, int Width, int Height,
                                const TbPicture& picSource, int xSrc, int ySrc, ColorValue clrMask,
                                ColorValue clrHighlight, ColorValue clrShadow) const;
    // The dark pixels of the source in clrHighlight one pixel right and down, then in clrShadow in
    // their own place, all cut to the destination rectangle.
    void PaintDisabledDC(QImage& hDCDest, int xDest, int yDest, int Width, int Height, const QImage& hdcSrc,
                         int xSrc, int ySrc, ColorValue clrMask, ColorValue clrHighlight,
                         ColorValue clrShadow) const;
    // Copies the source area except the pixels of exactly clrMask.
    void PaintTransparentDC(QImage& hDCDest, int xDest, int yDest, int Width, int Height,
                            const QImage& hdcSrc, int xSrc, int ySrc, ColorValue clrMask) const;
    void PaintTransparentPicture(QImage& hDCDest, const TbPicture& picSource, int xDest, int yDest, int Width,
                                 int Height, int xSrc, int ySrc, ColorValue clrMask) const;
    void PaintStandardPicture(QImage& hDCDest, const TbPicture& picSource, int xDest, int yDest, int Width,
                              int Height, int xSrc, int ySrc) const;

    // The colour the embossing treats as transparent: the first of black, red and blue that is
    // neither of the two (translated) colours it draws with.
    static int EmbossKeyColor(int highlight, int shadow);
};
