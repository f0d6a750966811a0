/*
 * Paints a single button into m_surface and schedules only its rectangle for repainting.
 * RefreshButton resolves a key or position, skips hidden buttons and a bar with Redraw off, and
 * calls paintButton, which relies on the rectangle the layout stored. The layers go down in order,
 * background, checked pattern, border, picture and caption, each over the one before. Their look
 * follows the hover and press state in m_mouse, the button's own state and the flat or raised
 * appearance; a row writes captions across, a column upwards.
 */
#include "qvtToolbar.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "platform/SystemColors.h"
#include "platform/TextMeasurer.h"
#include "toolbar/basGDI.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/qvpPaintEffects.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Rounds exactly as the layout does, so a button's edges and the separator lines beside it agree
// on the pixel.
int px(double v)
{
    if (!std::isfinite(v))
        return 0;
    return GeneralFunctions::roundHalfEven(std::clamp(v, -1.0e6, 1.0e6));
}

// The whole number at or below: these sizes are cut down, never rounded up.
int down(double v)
{
    if (!std::isfinite(v))
        return 0;
    // Floor and a plain cast differ below zero: a picture 25 wide on a button of 20 gives -2.5,
    // which becomes -3 here and would be cut to -2 by a cast.
    return static_cast<int>(std::floor(std::clamp(v, -1.0e6, 1.0e6)));
}

constexpr int kDrawTextFormat = 37; // single line, centred both ways

} // namespace

// A checkerboard of single black and white pixels, built on the first call and shared by all
// toolbars afterwards; the returned reference stays valid.
const QImage& qvtToolbar::PicDither()
{
    static const QImage pattern = [] {
        QImage img(8, 8, QImage::Format_RGB32);
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 8; ++c)
                img.setPixel(c, r, (r + c) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        return img;
    }();
    return pattern;
}

// The remembered position can be out of date once the pointer has left, so the window is asked as
// well.
bool qvtToolbar::isHovered(int position) const
{
    return m_mouse.ButtonUnderCursor == position && basOvrelIFceComp::IsMouseOverWindow(this);
}

void qvtToolbar::RefreshButton(const QVariant& Index, bool ButtonLowered)
{
    bool noBorder = false;
    RefreshButton(Index, ButtonLowered, noBorder);
}

// The index is resolved outside the try block, even with Redraw off: an error from KeyToIndex goes
// to the caller, while painting errors go to ReportError.
void qvtToolbar::RefreshButton(const QVariant& Index, bool& ButtonLowered, bool& ForceNoBorder)
{
    const int i = KeyToIndex(Index);
    if (!Redraw)
        return;
    if (!buttonAt(i).Visible)
        return;
    try {
        paintButton(i, ButtonLowered, ForceNoBorder);
    } catch (const ZlError& e) {
        ReportError(QStringLiteral("RefreshButton"), e);
    }
}

// W and H are distances to the far edge, not sizes: a button at 10 that is 20 wide passes 19, and
// its right line falls on 29. A colours the top and left, B the right and bottom.
void qvtToolbar::Draw3DFrame(int X, int Y, int W, int H, ColorValue A, ColorValue B)
{
    const int a = surfaceColor(A), b = surfaceColor(B);
    basGDI::Line(m_surface, X, Y, X + W + 1, Y, a);
    basGDI::Line(m_surface, X + W, Y, X + W, Y + H + 1, b);
    basGDI::Line(m_surface, X, Y + H, X + W + 1, Y + H, b);
    basGDI::Line(m_surface, X, Y, X, Y + H, a);
}

void qvtToolbar::paintButton(int position, bool ButtonLowered, bool& ForceNoBorder)
{
    // A button painted before any layout pass still finds the shared painter.
    basOvrelIFceComp::EnsurePaintEffects();
    const qvpPaintEffects& effects = *basOvrelIFceComp::SharedPaintEffects();
    ensureSurface();
    const clsBSButton& b = buttonAt(position);
    const bool row = isRow();
    const int L = px(b.ClientLeft), T = px(b.ClientTop), W = px(b.ClientWidth), H = px(b.ClientHeight);

    // The background fill wipes the separator's lines, so they have to be drawn again even when
    // resetButton asks for no border. The change also reaches the caller's variable.
    if (b.Style == tbbsSeparator)
        ForceNoBorder = false;

    // A temporary picture takes the place of the background fill; border, picture and caption
    // still go over it.
    if (b.TemporaryPicture.isEmpty())
        basGDI::FillBox(m_surface, L, T, L + W - 1, T + H - 1, surfaceColor(m_backColor));
    else
        effects.PaintStandardPicture(m_surface, b.TemporaryPicture, L, T, b.TemporaryPicture.width(),
                                     b.TemporaryPicture.height(), 0, 0);

    const bool hovered = isHovered(position);
    // Shift to the right and down that makes the content look pressed: 1 for checked or held, 2
    // for both. A lowered flag without a held mouse button shifts nothing.
    int off = 0;
    if (b.Checked) {
        if (!hovered)
            effects.PaintCheckedPattern(m_surface, PicDither(), L, T, W, H, m_highlightColor, m_backColor);
        off = 1;
    }
    if (ButtonLowered && m_mouse.MouseButtonDown)
        off += 1;

    paintButtonBorder(position, b, ButtonLowered, ForceNoBorder);

    // Picture: the pressed picture wins over the hover picture.
    TbPicture picture = b.APicture(0);
    if (!b.APicture(1).isEmpty() && hovered)
        picture = b.APicture(1);
    // Checked counts as pressed. If this picture is empty, the hover or basic one chosen before
    // stays.
    if ((ButtonLowered || b.Checked) && !b.APicture(2).isEmpty())
        picture = b.APicture(2);
    const bool captionShown = isCaptionShown(b);
    const bool enabled = b.Enabled && m_enabled;
    int pw = 0, ph = 0;
    if (!picture.isEmpty()) {
        pw = picture.width();
        ph = picture.height();
        const int bt = BorderWidth(1), bl = BorderWidth(0);
        const double Ld = b.ClientLeft, Td = b.ClientTop, Wd = b.ClientWidth, Hd = b.ClientHeight;
        double x = 0, y = 0;
        if (row) {
            // Centred first, then a caption moves one axis to an edge. A picture of 16 on a button
            // of 24 starts 4 pixels in, or 5 when pressed. With the caption on top, height 40 and
            // a border of 1, the picture starts at 40 - (1 + 2 + 16) = 21.
            x = Ld + down((Wd - pw) / 2) + off;
            y = Td + down((Hd - ph) / 2) + off;
            if (captionShown) {
                switch (m_captionAlignment) {
                case ifcaCaptionOnTop:
                    y = Td + Hd + off - (bt + 2 + ph);
                    break;
                case ifcaCaptionOnBottom:
                    y = Td + bt + 2 + off;
                    break;
                case ifcaCaptionOnLeft:
                    x = Ld + Wd + off - (bl + 2 + pw);
                    break;
                default:
                    x = Ld + bl + 4 + off;
                    break;
                }
            }
        } else {
            // A column centres on the width of the whole bar, not of the button. With a caption
            // the picture sits at the lower end, and the text climbs from above it.
            x = down((ScaleWidth() - pw) / 2.0) + off;
            y = captionShown ? Td + Hd + off - (bt + ph + 3) : Td + down((Hd - ph) / 2) + off;
        }
        const int xi = px(x), yi = px(y);
        // Disabled wins over the picture's type, and a disabled bar disables each of its buttons.
        // Icons ignore UseMaskColor and take the standard path.
        if (!enabled)
            effects.PaintDisabledPicture(m_surface, picture, xi, yi, pw, ph, 0, 0, b.MaskColor);
        else if (picture.type() == TbPicture::Icon || !b.UseMaskColor)
            effects.PaintStandardPicture(m_surface, picture, xi, yi, pw, ph, 0, 0);
        else
            effects.PaintTransparentPicture(m_surface, picture, xi, yi, pw, ph, 0, 0, b.MaskColor);
    }

    if (captionShown)
        paintCaption(b, hovered, off, !picture.isEmpty(), pw, ph);
    update(QRect(L, T, W, H));
}

// Two nested frames: on a button 20 wide the outer one spans pixels 0 to 19 and the inner one 1 to
// 18. The flat look often draws no frame, while the other look always draws both on a tbbsButton.
void qvtToolbar::paintButtonBorder(int position, const clsBSButton& b, bool ButtonLowered, bool ForceNoBorder)
{
    const int L = px(b.ClientLeft), T = px(b.ClientTop), W = px(b.ClientWidth), H = px(b.ClientHeight);
    auto outer = [&](ColorValue a, ColorValue c) { Draw3DFrame(L, T, W - 1, H - 1, a, c); };
    auto inner = [&](ColorValue a, ColorValue c) { Draw3DFrame(L + 1, T + 1, W - 3, H - 3, a, c); };
    auto separatorLines = [&] {
        const int shadow = surfaceColor(m_shadowColor), highlight = surfaceColor(m_highlightColor);
        if (isRow()) {
            basGDI::Line(m_surface, L + 2, T, L + 2, T + H, shadow);
            basGDI::Line(m_surface, L + 3, T, L + 3, T + H, highlight);
        } else {
            basGDI::Line(m_surface, L, T + 2, L + W, T + 2, shadow);
            basGDI::Line(m_surface, L, T + 3, L + W, T + 3, highlight);
        }
    };
    const bool down = ButtonLowered || b.Checked;

    if (m_appearance == ifcaFlat) {
        if (down) {
            // A checked button keeps its frame even when resetButton forbids borders, so the frame
            // stays after the pointer leaves. One that is merely lowered obeys both suppressing
            // flags, unless m_solidChecked or design mode overrides them.
            const bool show = (!ForceNoBorder && (!m_suppressHoverBorder || m_mouse.HotButton == position)) ||
                              m_solidChecked || b.Checked || m_designMode;
            if (!show)
                return;
            if (b.Style == tbbsButton && m_solidChecked) {
                outer(m_shadowDarkColor, m_highlightColor);
                inner(m_shadowColor, m_highlightDarkColor);
            } else if (b.Style == tbbsButton) {
                outer(m_shadowColor, m_highlightColor);
            } else if (b.Style == tbbsSeparator) {
                separatorLines();
            }
        } else {
            // The raised flat frame is a hover effect: the layout pass suppresses it and
            // resetButton forbids it, while moveSteps allows it for the button just entered.
            const bool show = (!ForceNoBorder && !m_suppressHoverBorder) || m_designMode;
            if (!show)
                return;
            if (b.Style == tbbsButton)
                outer(m_highlightColor, m_shadowColor);
            else if (b.Style == tbbsSeparator)
                separatorLines();
        }
        return;
    }
    // Outside the flat look, separators and placeholders get no lines here.
    if (b.Style != tbbsButton)
        return;
    if (down) {
        outer(m_shadowDarkColor, m_highlightColor);
        inner(m_shadowColor, m_highlightDarkColor);
    } else {
        outer(m_highlightColor, m_shadowDarkColor);
        inner(m_highlightDarkColor, m_shadowColor);
    }
}

// Chooses colour and font, then draws once, or twice for engraved text. The hot colour needs both
// hovering and m_hotTracking. Bold text fits because buttonLength measures in bold whenever
// m_boldOnChecked is on.
void qvtToolbar::paintCaption(const clsBSButton& b, bool hovered, int off, bool pictureDrawn, int pw, int ph)
{
    const bool enabled = b.Enabled && m_enabled;
    ColorValue colour;
    if (enabled)
        colour = (hovered && m_hotTracking) ? m_hotTrackingColor : m_textColor;
    else
        colour = m_disabledText3D ? m_highlightColor : m_textDisabledColor;
    QFont f = font();
    if (b.Checked && m_boldOnChecked)
        f.setBold(true);
    if (!pictureDrawn)
        pw = ph = 0;
    if (!enabled && m_disabledText3D) {
        // Light text one pixel down-right under shadow-coloured text: engraved.
        drawCaptionOnce(b, f, m_highlightColor, off, 1, pw, ph);
        drawCaptionOnce(b, f, m_shadowColor, off, 0, pw, ph);
    } else {
        drawCaptionOnce(b, f, colour, off, 0, pw, ph);
    }
}

// off is the pressed shift and o the extra pixel of the engraved copy; pw and ph keep the text
// clear of the picture and are 0 without one.
void qvtToolbar::drawCaptionOnce(const clsBSButton& b, const QFont& font, ColorValue colour, int off, int o,
                                 int pw, int ph)
{
    const float L = b.ClientLeft, T = b.ClientTop, W = b.ClientWidth, H = b.ClientHeight;
    const int tw = m_measurer->width(font, b.Caption);
    const int th = m_measurer->height(font, b.Caption);
    const int bt = BorderWidth(1), bl = BorderWidth(0);
    if (isRow()) {
        float x = L + off + o, y = 0, w = W, h = static_cast<float>(th);
        // Top and bottom captions get the full button width to be centred in, the others a box of
        // the text's own width and the button's height. At the bottom, height 40, border 1 and
        // text 13 high start the text at 40 - 16 = 24.
        switch (m_captionAlignment) {
        case ifcaCaptionOnTop:
            y = T + bt + 2 + off + o;
            break;
        case ifcaCaptionOnBottom:
            y = T + H + off - (bt + th + 2) + o;
            break;
        case ifcaCaptionOnLeft:
            x = L + bl + 2 + off + o;
            y = T + off + o;
            w = static_cast<float>(tw);
            h = H + off;
            break;
        default:
            // paintButton puts the picture at bl + 4, so it ends at bl + 4 + pw; the text starts
            // at bl + 7 + pw, 3 pixels behind it.
            x = L + pw + 5 + bl + 2 + off + o;
            y = T + off + o;
            w = static_cast<float>(tw);
            h = H + off;
            break;
        }
        basGDI::DrawTextInRect(m_surface, font, colour, b.Caption, x, y, w, h, kDrawTextFormat);
        return;
    }
    // A column writes its captions upwards with the turned font.
    m_rotatedFont.setLogFont(font);
    // Asked for only after setLogFont, so it belongs to this caption's font. Without a built font
    // or a surface the caption is left out, and the rest of the button stays.
    const clsLogFont::Built* built = m_rotatedFont.built();
    if (!built || m_surface.isNull())
        return;
    const int x = down((ScaleWidth() - th) / 2.0) + off + o;
    // The start of the text, which then runs upwards. The picture's top is bt + ph + 3 above the
    // button's lower end, so 6 here leaves 3 pixels between them.
    const int y = px(T + H + off + o - (bt + ph + 6));
    QPainter p(&m_surface);
    p.setFont(built->font);
    p.setPen(SystemColors::onLightGround(colour));
    p.translate(x, y);
    // The escapement is in tenths of a degree and counts anticlockwise, while QPainter turns
    // clockwise, hence the minus: 900 becomes -90 and the text climbs.
    p.rotate(-built->escapement / 10.0);
    // drawText takes the baseline. With the painter turned by -90, moving down by the ascent is a
    // move to the right on the surface, so the line of text begins at x.
    p.drawText(QPointF(0, QFontMetrics(built->font).ascent()), b.Caption);
}
