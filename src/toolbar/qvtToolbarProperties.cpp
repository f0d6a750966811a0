/*
 * Holds the toolbar's property setters, the checks on their codes and the choice of mouse cursor.
 * A setter typically stores the value, asks for a Refresh or for a repaint of the buttons
 * concerned, and calls report with the property's name. Bad input is met in two ways: the valid...
 * helpers quietly replace a code with its default, while a few setters call RaiseError and leave
 * the old value in place. Some setters call others to keep linked borders consistent, so one
 * assignment can report several properties. The loading code uses the same helpers and
 * applyCursor.
 */
#include "qvtToolbar.h"

#include "base/ZlError.h"

#include <QBitmap>
#include <QCursor>
#include <QPixmap>
#include <cmath>

// --- codes that name nothing fall back to the default ---

int qvtToolbar::validAppearance(int value)
{
    return (value == ifcaStandard || value == ifcaFlat) ? value : ifcaStandard;
}

int qvtToolbar::validCaptionOptions(int value)
{
    // A range test, so it relies on the enumerators between these two being consecutive; a new one
    // added outside the range would be turned into iftoShowLabels.
    return (value >= iftoNoLabels && value <= iftoSelectedLabels) ? value : iftoShowLabels;
}

int qvtToolbar::validCaptionAlignment(int value)
{
    return (value >= ifcaCaptionOnTop && value <= ifcaCaptionOnRight) ? value : ifcaCaptionOnRight;
}

int qvtToolbar::validSizeStyle(int value)
{
    return (value == tbtsVariable || value == tbtsFixed) ? value : tbtsVariable;
}

int qvtToolbar::validButtonStyle(int value)
{
    return (value >= tbbsPlaceholder && value <= tbbsSeparator) ? value : tbbsButton;
}

int qvtToolbar::validMousePointer(int value)
{
    // Accepts 0 to 15 and 99, the code for the custom icon. Anything else, such as 16 or -1,
    // becomes 0, which means no cursor of its own.
    return ((value >= 0 && value <= 15) || value == 99) ? value : 0;
}

// --- setters ---

void qvtToolbar::setToolTipFont(const std::optional<QFont>& value)
{
    // An empty optional raises the error and keeps the font already set; nothing is reported in
    // that case.
    if (!value) {
        RaiseError(QStringLiteral("ToolTipFont"), ObjectRequired, {});
        return;
    }
    m_toolTipFont = *value;
    report(QStringLiteral("ToolTipFont"));
}

namespace {

// Maps a pointer code to a Qt shape. Codes 5 and 15 share one shape, and codes without a case,
// such as 1, end up as the arrow. Code 0 is handled by applyCursor before it gets here.
Qt::CursorShape cursorFor(int code)
{
    switch (code) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

// Code 0 removes the toolbar's own cursor, so the parent's shows through, which differs from
// setting an arrow. Code 99 uses the icon if there is one; with an empty icon it falls to the last
// branch and gives the arrow.
void qvtToolbar::applyCursor()
{
    if (m_mousePointer == 0)
        unsetCursor();
    else if (m_mousePointer == 99 && !m_mouseIcon.isEmpty())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon.image())));
    else
        setCursor(cursorFor(m_mousePointer));
}

void qvtToolbar::setMousePointer(int value)
{
    m_mousePointer = validMousePointer(value);
    applyCursor();
    report(QStringLiteral("MousePointer"));
}

void qvtToolbar::setMouseIcon(const TbPicture& value)
{
    m_mouseIcon = value;
    // The icon is stored under any pointer code but shown at once only under 99. Under another
    // code it waits until setMousePointer(99) picks it up through applyCursor.
    if (m_mousePointer == 99 && !m_mouseIcon.isEmpty())
        setCursor(QCursor(QPixmap::fromImage(m_mouseIcon.image())));
    report(QStringLiteral("MouseIcon"));
}

void qvtToolbar::setPlaySounds(bool value)
{
    m_playSounds = value;
    report(QStringLiteral("PlaySounds"));
}

void qvtToolbar::setBorderStyle(int value)
{
    // Unlike loading, which keeps an unknown border style, assigning one is refused and changes
    // nothing.
    if (value < tbbsNone || value > tbbsRaisedButton) {
        RaiseError(QStringLiteral("BorderStyle"), InvalidPropertyValue, {});
        return;
    }
    // Stored before the calls below, because the border setters look at m_borderStyle to decide
    // what a frame allows.
    m_borderStyle = value;
    if (value == tbbsFrame) {
        // A frame shows all four sides with single lines.
        setDoubleTopBorder(false);
        setDoubleBottomBorder(false);
        setBorderBottom(true);
        setBorderTop(true);
        setBorderLeft(true);
        setBorderRight(true);
    }
    Refresh();
    report(QStringLiteral("BorderStyle"));
}

// The side must be 0 to 3, as it indexes the array unchecked. Under a frame a side cannot be
// switched off: false is stored as true, and the property is still reported.
void qvtToolbar::setBorderSide(int side, bool value, const QString& name)
{
    m_borderSide[side] = value || m_borderStyle == tbbsFrame;
    Refresh();
    report(name);
}

void qvtToolbar::setBackStyle(int value)
{
    if (value != 0 && value != 1) {
        RaiseError(QStringLiteral("BackStyle"), InvalidPropertyValue, {});
        return;
    }
    m_backStyle = value;
    // An opaque background needs the full widget area, so a mask left from style 0 is removed
    // before the refresh.
    if (value == 1)
        clearMask();
    Refresh();
    report(QStringLiteral("BackStyle"));
}

void qvtToolbar::setDoubleTopBorder(bool value)
{
    // A frame has single lines only, so under tbbsFrame a true is stored as false.
    m_doubleTop = value && m_borderStyle != tbbsFrame;
    Refresh();
    report(QStringLiteral("DoubleTopBorder"));
    // A double line needs its side to be shown, so switching it on also switches on the top
    // border. Switching it off leaves the top border as it is.
    if (value)
        setBorderTop(true);
}

void qvtToolbar::setDoubleBottomBorder(bool value)
{
    m_doubleBottom = value && m_borderStyle != tbbsFrame;
    Refresh();
    report(QStringLiteral("DoubleBottomBorder"));
    if (value)
        setBorderBottom(true);
}

// Shared body for colour setters: the caller passes the member to change by reference, together
// with the property name to report.
void qvtToolbar::setRelayoutColor(ColorValue& field, ColorValue value, const QString& name)
{
    field = value;
    Refresh();
    report(name);
}

// QWidget::setFont is not virtual, so a call through a QWidget pointer bypasses this method with
// its Refresh and report.
void qvtToolbar::setFont(const QFont& value)
{
    QWidget::setFont(value);
    Refresh();
    report(QStringLiteral("Font"));
}

void qvtToolbar::setAppearance(int value)
{
    m_appearance = validAppearance(value);
    Refresh();
    report(QStringLiteral("Appearance"));
}

// Hides the non-virtual QWidget::setEnabled, so it must be called on the toolbar type for
// m_enabled and the timers to follow. Both timers run only while the toolbar is enabled.
void qvtToolbar::setEnabled(bool value)
{
    m_enabled = value;
    QWidget::setEnabled(value);
    Refresh();
    if (value) {
        m_tmrTip.start();
        m_tmrCheck.start();
    } else {
        m_tmrTip.stop();
        m_tmrCheck.stop();
    }
    report(QStringLiteral("Enabled"));
}

// Common path for the single font attributes: it copies the current font, lets the callback edit
// the copy and sets the result, so the other attributes survive. Refresh and report follow even
// when the callback changed nothing, as with an empty name or a refused size.
void qvtToolbar::setFontAttribute(const std::function<void(QFont&)>& change)
{
    QFont f = font();
    change(f);
    QWidget::setFont(f);
    report(QStringLiteral("Font"));
    Refresh();
}

void qvtToolbar::setFontName(const QString& value)
{
    setFontAttribute([&](QFont& f) {
        if (!value.isEmpty())
            f.setFamily(value);
    });
}

void qvtToolbar::setFontBold(bool value)
{
    setFontAttribute([&](QFont& f) { f.setBold(value); });
}

void qvtToolbar::setFontItalic(bool value)
{
    setFontAttribute([&](QFont& f) { f.setItalic(value); });
}

void qvtToolbar::setFontUnderline(bool value)
{
    setFontAttribute([&](QFont& f) { f.setUnderline(value); });
}

void qvtToolbar::setFontStrikethru(bool value)
{
    setFontAttribute([&](QFont& f) { f.setStrikeOut(value); });
}

void qvtToolbar::setFontSize(float value)
{
    setFontAttribute([&](QFont& f) {
        // Sizes a font cannot have are refused, as the font itself would.
        if (std::isfinite(value) && value > 0 && value <= 2048)
            f.setPointSizeF(value);
    });
}

// Refreshes first, so the sizes sent with the signal are read afterwards. The signal goes out
// whether or not the size changed.
void qvtToolbar::ForceResize()
{
    Refresh();
    emit Resize(ScaleWidth(), ScaleHeight());
}

// Finds the widest picture of one kind over all buttons, hidden ones included: widths 16, 24 and
// 20 give 24. With no buttons, or a kind outside 0 to 2, the result is 0. What is only read, but
// being a non-const reference it needs a variable and not a literal.
float qvtToolbar::PictureWidth(int& What)
{
    if (What < 0 || What > 2)
        return 0;
    int largest = 0;
    for (int i = 1; i <= m_buttonCount; ++i)
        largest = std::max(largest, buttonAt(i).APicture(What).width());
    return static_cast<float>(largest);
}

float qvtToolbar::PictureHeight(int& What)
{
    if (What < 0 || What > 2)
        return 0;
    int largest = 0;
    for (int i = 1; i <= m_buttonCount; ++i)
        largest = std::max(largest, buttonAt(i).APicture(What).height());
    return static_cast<float>(largest);
}

void qvtToolbar::setShowToolTips(bool value)
{
    m_showToolTips = value;
    report(QStringLiteral("ShowToolTips"));
}

void qvtToolbar::setCaptionOptions(int value)
{
    m_captionOptions = validCaptionOptions(value);
    Refresh();
    report(QStringLiteral("CaptionOptions"));
}

void qvtToolbar::setButtonGap(std::int16_t value)
{
    m_buttonGap = value;
    // Cleared before the Refresh, so that the refresh already runs with the flag down;
    // ReadProperties resets it too.
    m_autoSizeDone = false;
    Refresh();
    report(QStringLiteral("ButtonGap"));
}

// Repaints just the buttons that the test picks, for properties that affect the look of some
// buttons but not the layout.
void qvtToolbar::repaintButtonsWhere(const std::function<bool(const clsBSButton&)>& match)
{
    for (int i = 1; i <= m_buttonCount; ++i) {
        if (match(buttonAt(i)))
            RefreshButton(i, false);
    }
}

void qvtToolbar::setSolidChecked(bool value)
{
    m_solidChecked = value;
    repaintButtonsWhere([](const clsBSButton& b) { return b.Checked; });
    report(QStringLiteral("SolidChecked"));
}

void qvtToolbar::setShowSeparators(bool value)
{
    m_showSeparators = value;
    // Separators matter here only in the flat look. Under another appearance the value is just
    // stored, and setAppearance refreshes when the look is switched later.
    if (m_appearance == ifcaFlat)
        Refresh();
    report(QStringLiteral("ShowSeparators"));
}

void qvtToolbar::setTextColor(ColorValue value)
{
    m_textColor = value;
    repaintButtonsWhere([](const clsBSButton& b) { return !b.Caption.isEmpty(); });
    report(QStringLiteral("TextColor"));
}

void qvtToolbar::setTextDisabledColor(ColorValue value)
{
    m_textDisabledColor = value;
    // Only buttons that are both disabled and captioned show this colour, so the others need no
    // repaint.
    repaintButtonsWhere([](const clsBSButton& b) { return !b.Enabled && !b.Caption.isEmpty(); });
    report(QStringLiteral("TextDisabledColor"));
}

void qvtToolbar::setHotTracking(bool value)
{
    m_hotTracking = value;
    report(QStringLiteral("HotTracking"));
}

void qvtToolbar::setHotTrackingColor(ColorValue value)
{
    m_hotTrackingColor = value;
    report(QStringLiteral("HotTrackingColor"));
}

void qvtToolbar::setBoldOnChecked(bool value)
{
    m_boldOnChecked = value;
    Refresh();
    report(QStringLiteral("BoldOnChecked"));
}

void qvtToolbar::setCaptionAlignment(int value)
{
    m_captionAlignment = validCaptionAlignment(value);
    Refresh();
    report(QStringLiteral("CaptionAlignment"));
}

void qvtToolbar::setAutoSize(bool value)
{
    // Only switching on is refused for an aligned toolbar; false is accepted under any alignment.
    if (value && m_align != 0) {
        RaiseError(QStringLiteral("AutoSize"), AutoSizeAligned, AutoSizeAlignedText);
        return;
    }
    m_autoSize = value;
    Refresh();
    report(QStringLiteral("AutoSize"));
}

void qvtToolbar::setStyle(int value)
{
    m_style = validSizeStyle(value);
    Refresh();
    report(QStringLiteral("Style"));
}

void qvtToolbar::setFixedSize(float value)
{
    // A size that is no number lays out as none.
    m_fixedSize = std::isfinite(value) ? value : 0.0f;
    Refresh();
    report(QStringLiteral("FixedSize"));
}

void qvtToolbar::setDisabledText3D(bool value)
{
    m_disabledText3D = value;
    Refresh();
    report(QStringLiteral("DisabledText3D"));
}
