/*
 * Arranges the buttons along one axis, as a row or a column, and paints the whole bar into the
 * image m_surface. Refresh guards a pass and reports its errors; refreshPass clears the surface,
 * draws the bar's own border, then walks the buttons from position 1, stores a client rectangle in
 * each and has RefreshButton paint it. Hit-testing and later single-button repaints read those
 * stored rectangles, so they are only as current as the last pass. A pass may resize the widget
 * and run itself once more before it sets the mask and schedules the repaint.
 */
#include "qvtToolbar.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "platform/SystemColors.h"
#include "platform/TextMeasurer.h"
#include "toolbar/basGDI.h"
#include "toolbar/basOvrelIFceComp.h"

#include <QBitmap>
#include <algorithm>
#include <cmath>

namespace {

// A pixel position of the layout as a whole number; values far off the surface are held where
// they cannot overflow.
int px(double v)
{
    // NaN and infinities must go first: std::clamp hands a NaN back unchanged, and turning it into
    // an int is undefined.
    if (!std::isfinite(v))
        return 0;
    return GeneralFunctions::roundHalfEven(std::clamp(v, -1.0e6, 1.0e6));
}

} // namespace

int qvtToolbar::surfaceColor(ColorValue c)
{
    return static_cast<int>(Colors::fromQColor(SystemColors::onLightGround(c)));
}

// The image is replaced only when the size differs, so repainting one button keeps the pixels of
// the others. A new image starts in the back colour and loses everything painted before. A zero
// width or height gives a null image, which later steps test for.
void qvtToolbar::ensureSurface()
{
    const QSize want(std::max(0, width()), std::max(0, height()));
    if (m_surface.size() != want) {
        m_surface = QImage(want, QImage::Format_RGB32);
        m_surface.fill(SystemColors::onLightGround(m_backColor));
    }
}

// Sides count 0 left, 1 top, 2 right, 3 bottom; another number gives 1. A framed bar with its top
// side on and m_doubleTop set has a top border of 1 + 1 + 1 + 1 = 4.
int qvtToolbar::BorderWidth(int Side) const
{
    if (Side < 0 || Side > 3)
        return 1;
    int w = 1;
    if (m_borderSide[Side])
        ++w;
    if (m_borderStyle == tbbsFrame || m_borderStyle == tbbsInsetButton || m_borderStyle == tbbsRaisedButton)
        ++w;
    if ((Side == 1 && m_doubleTop) || (Side == 3 && m_doubleBottom))
        ++w;
    return w;
}

bool qvtToolbar::isCaptionShown(const clsBSButton& button) const
{
    if (button.Caption.isEmpty())
        return false;
    return m_captionOptions == iftoShowLabels ||
           (m_captionOptions == iftoSelectedLabels && button.AlwaysShowCaption);
}

// Length along the bar's axis. A fixed size beats everything, captions included; otherwise a
// button is as long as it is deep, and a shown caption is added to that. With cross 22 and a
// caption 40 wide, a row gives 22 + 40 + 5 = 67 and a column 65.
float qvtToolbar::buttonLength(const clsBSButton& button, float cross, bool row,
                               const QFont& measureFont) const
{
    if (m_style == tbtsFixed)
        return m_fixedSize;
    float m =
        (button.Style == tbbsPlaceholder && button.PlaceholderSize != 0) ? button.PlaceholderSize : cross;
    if (button.Style == tbbsSeparator)
        m = 6;
    if (isCaptionShown(button))
        m += static_cast<float>(m_measurer->width(measureFont, button.Caption) + (row ? 5 : 3));
    return m;
}

void qvtToolbar::Refresh()
{
    basOvrelIFceComp::EnsurePaintEffects();
    if (!Redraw)
        return;
    try {
        refreshPass();
    } catch (const ZlError& e) {
        ReportError(QStringLiteral("Refresh"), e);
    }
}

void qvtToolbar::refreshPass()
{
    ensureSurface();
    const float sw = ScaleWidth(), sh = ScaleHeight();
    basGDI::FillBox(m_surface, -1, -1, px(sw + 1), px(sh + 1), surfaceColor(m_backColor));
    // A waiting or visible tip belongs to the old rectangles, so it is dropped before they are
    // rewritten.
    m_tmrTip.stop();
    basOvrelIFceComp::HideToolTip();
    setToolTip(QString());
    DrawControlBorder();

    float x = static_cast<float>(BorderWidth(0));
    float y = static_cast<float>(BorderWidth(1));
    float needed = 0;
    const bool row = isRow();
    const float cross = row ? sh - static_cast<float>(BorderWidth(1) + BorderWidth(3))
                            : sw - static_cast<float>(BorderWidth(0) + BorderWidth(2));
    const float current = row ? sw : sh;
    // The gap has to hold both lines: with a gap of 4, s is 1, so they fall on the second and
    // third pixel and leave one free on either side.
    const bool separators = m_buttonGap >= 4 && m_showSeparators && m_appearance == ifcaFlat;
    const int shadow = surfaceColor(m_shadowColor), highlight = surfaceColor(m_highlightColor);

    // A handler reached from the painting may change the list: the bound is read every time.
    for (int i = 1; i <= m_buttonCount; ++i) {
        clsBSButton& b = buttonAt(i);
        if (!b.Visible)
            continue;
        // Measured bold with BoldOnChecked, checked or not, so checking never moves a button.
        QFont measureFont = font();
        if (m_boldOnChecked)
            measureFont.setBold(true);
        const float m = buttonLength(b, cross, row, measureFont);
        const float t = cross;
        // Stored before RefreshButton is called, because the painting takes its position and size
        // from these fields.
        b.ClientLeft = x;
        b.ClientTop = y;
        b.ClientWidth = row ? m : t;
        b.ClientHeight = row ? t : m;
        // Keeps the raised frame off unchecked flat buttons during the pass. It is cleared after
        // the loop, so that a later hover repaint can draw that frame.
        m_suppressHoverBorder = b.Style == tbbsButton && !b.Checked;
        bool lowered = false, noBorder = false;
        RefreshButton(i, lowered, noBorder);
        if (separators) {
            const int s = m_buttonGap / 2 - 1;
            if (row) {
                const int lx = px(x + m + s);
                basGDI::Line(m_surface, lx, px(y), lx, px(y + t), shadow);
                basGDI::Line(m_surface, lx + 1, px(y), lx + 1, px(y + t), highlight);
            } else {
                const int ly = px(y + m + s);
                basGDI::Line(m_surface, px(x), ly, px(x + t), ly, shadow);
                basGDI::Line(m_surface, px(x), ly + 1, px(x + t), ly + 1, highlight);
            }
        }
        if (row) {
            // The gap behind the last button counts too: borders of 2, two buttons of 20 and a gap
            // of 4 need 2 + 24 + 24 + 2 = 52.
            x += m + m_buttonGap;
            needed = x + BorderWidth(2);
        } else {
            y += m + m_buttonGap;
            needed = y + BorderWidth(3);
        }
    }
    m_suppressHoverBorder = false;

    // The flag is set before the resize, so the nested Refresh cannot resize again and the
    // recursion ends there, even if the lengths still differ.
    if (m_autoSize && needed != current && m_align == 0 && !m_autoSizeDone) {
        m_autoSizeDone = true;
        const int length = std::max(0, px(needed));
        if (row)
            resize(length, height());
        else
            resize(width(), length);
        Refresh();
    }

    if (m_backStyle == 0 && !m_surface.isNull()) {
        // Whatever is left in the back colour shows the host behind the toolbar.
        const QRgb back = QColor(SystemColors::onLightGround(m_backColor)).rgb();
        setMask(QBitmap::fromImage(m_surface.createMaskFromColor(back, Qt::MaskInColor)));
    }
    update();
}

// The frame and the two button styles draw all four sides and return, so the side switches and
// double lines affect only the inset and raised styles. There c1 colours the top and left, c2 the
// right and bottom.
void qvtToolbar::DrawControlBorder()
{
    const int a = px(ScaleWidth()), b = px(ScaleHeight());
    const int shadow = surfaceColor(m_shadowColor), highlight = surfaceColor(m_highlightColor);
    int c1 = 0, c2 = 0;
    switch (m_borderStyle) {
    case tbbsInset:
        c1 = shadow;
        c2 = highlight;
        break;
    case tbbsRaised:
        c1 = highlight;
        c2 = shadow;
        break;
    case tbbsFrame:
        basGDI::BoxOutline(m_surface, 1, 1, a - 1, b - 1, highlight);
        basGDI::BoxOutline(m_surface, 0, 0, a - 2, b - 2, shadow);
        return;
    case tbbsInsetButton:
        basGDI::Draw3DRect(m_surface, 0, 0, a, b, m_shadowColor, m_highlightColor);
        basGDI::Draw3DRect(m_surface, 1, 1, a - 2, b - 2, m_shadowDarkColor, m_highlightDarkColor);
        return;
    case tbbsRaisedButton:
        basGDI::Draw3DRect(m_surface, 0, 0, a, b, m_highlightColor, m_shadowDarkColor);
        basGDI::Draw3DRect(m_surface, 1, 1, a - 2, b - 2, m_highlightDarkColor, m_shadowColor);
        return;
    default:
        return;
    }
    if (m_borderSide[1])
        basGDI::Line(m_surface, 0, 0, a - 1, 0, c1);
    if (m_borderSide[2])
        basGDI::Line(m_surface, a - 1, 0, a - 1, b - 1, c2);
    if (m_borderSide[3])
        basGDI::Line(m_surface, 0, b - 1, a, b - 1, c2);
    if (m_borderSide[0])
        basGDI::Line(m_surface, 0, 0, 0, b - 1, c1);
    // Drawn after the sides, replacing the outer line and adding a second one further in;
    // BorderWidth reserves a pixel for it.
    if (m_doubleTop) {
        basGDI::Line(m_surface, 0, 0, a, 0, shadow);
        basGDI::Line(m_surface, 0, 1, a - 1, 1, highlight);
    }
    if (m_doubleBottom) {
        basGDI::Line(m_surface, 0, b - 1, a, b - 1, highlight);
        basGDI::Line(m_surface, 1, b - 2, a - 1, b - 2, shadow);
    }
}
