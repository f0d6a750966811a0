/*
 * Keeps the toolbar's button list and turns each request made on it into a changed record, a
 * repaint and a change notice. An index first goes through KeyToIndex, which yields a position,
 * and buttonAt then gives the record held there. Setters store the value, call repaintOne or
 * relayout where the look may change, and then emit propertyChanged. The list is one slot longer
 * than the button count, because slot 0 holds the spare. Repaints and signals can run the host's
 * handlers, which may change the list, so code that goes on afterwards checks its positions
 * against the count again. Errors are thrown in run mode but shown in design mode, where the call
 * returns and the caller must cope with a fallback value.
 */
#include "qvtToolbar.h"

#include "base/GeneralFunctions.h"
#include "platform/MsgBox.h"
#include "platform/SystemColors.h"
#include "platform/TextMeasurer.h"
#include "toolbar/ToolbarText.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/qvtToolbarError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <cmath>

const QString qvtToolbar::ElementNotFoundText =
    QStringLiteral("Element not found. Key is missing or illegal.");
const QString qvtToolbar::InvalidIndexText = QStringLiteral("Invalid Key or Index value");
const QString qvtToolbar::AutoSizeAlignedText =
    QStringLiteral("AutoSize property cannot be set to True when Align property is set.");

namespace {

using ToolbarText::leadingNumber;

bool isNumericVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whether an index argument means the number 0 itself (no value, a zero, or a text that is
// wholly a zero), as opposed to a key or a fraction that merely comes out as 0.
bool isNumericallyZero(const QVariant& v)
{
    // A missing value counts as zero, so an omitted index can reach the spare.
    if (!v.isValid() || v.isNull())
        return true;
    if (isNumericVariant(v))
        return v.toDouble() == 0.0;
    // The whole trimmed text must parse, so " 0.0 " is a zero while "0abc" is not and can only be
    // a key.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == 0.0;
}

QString standardDescription(long number)
{
    switch (number) {
    case 6:
        return QStringLiteral("Overflow");
    case 9:
        return QStringLiteral("Subscript out of range");
    case 380:
        return QStringLiteral("Invalid property value");
    case 424:
        return QStringLiteral("Object required");
    case 481:
        return QStringLiteral("Invalid picture");
    default:
        return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace

// The base class is built first, so font() can already supply the tooltip font here.
qvtToolbar::qvtToolbar(QWidget* parent)
    : QWidget(parent), m_measurer(TextMeasurer::createReal()), m_toolTipFont(font())
{
    basOvrelIFceComp::ToolbarStarted();
    // Slot 0 exists from the start but stays null until buttonAt first asks for it. From here on
    // the vector's size is the button count plus one.
    m_buttons.resize(1);
    m_tmrTip.setSingleShot(true);
    m_tmrTip.setInterval(1000);
    m_tmrCheck.setInterval(10);
    connect(&m_tmrTip, &QTimer::timeout, this, &qvtToolbar::tipDelay);
    connect(&m_tmrCheck, &QTimer::timeout, this, &qvtToolbar::hoverCheck);
    m_rotatedFont.setRotation(90);
    // Qt no longer erases the background before a paint, so paintEvent has to cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would send move events only while a mouse button is held, and hovering
    // would go unnoticed.
    setMouseTracking(true);
}

qvtToolbar::~qvtToolbar()
{
    m_rotatedFont.setLogFont(std::nullopt);
    basOvrelIFceComp::ToolbarEnded();
    // Redraw goes off and both timers stop before the list is emptied. A repaint or a tick after
    // that would find no slots, not even the spare.
    Redraw = false;
    m_tmrCheck.stop();
    m_tmrTip.stop();
    m_buttons.clear();
    m_buttonCount = 0;
    basOvrelIFceComp::HideToolTip();
}

void qvtToolbar::setTextMeasurer(std::shared_ptr<TextMeasurer> measurer)
{
    // A null measurer restores the real one, so m_measurer is not left null by this call.
    m_measurer = measurer ? std::move(measurer) : std::shared_ptr<TextMeasurer>(TextMeasurer::createReal());
}

double qvtToolbar::twipsPerPixelX() const
{
    const int dpi = logicalDpiX();
    // There are 1440 twips to the inch, so 96 dpi gives 15 twips per pixel. The same 15 stands in
    // when the widget reports no usable resolution.
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double qvtToolbar::twipsPerPixelY() const
{
    const int dpi = logicalDpiY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// --- errors ---

QString qvtToolbar::errorSource() const
{
    // Only the last suffix is dropped: "my.tool.exe" gives "my.tool".
    QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (exe.isEmpty())
        exe = QCoreApplication::applicationName();
    return exe + QStringLiteral(".qvtToolbar");
}

void qvtToolbar::showErrorBox(const QString& title, long number, const QString& description)
{
    // The number is shown as a signed 32-bit value. Where long has 64 bits, AutoSizeAligned
    // (0x80040001) would otherwise print as 2147745793 instead of -2147221503.
    const QString text = QStringLiteral("An unexpected application error has occured!\n\n") + description +
                         QStringLiteral(" (") + QString::number(static_cast<qint32>(number)) +
                         QStringLiteral(")\n\n") +
                         QStringLiteral("Should the problem persist, please contact the technical support "
                                        "of the toolbar's maker and quote the information above.");
    MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::Critical, title, 0, this);
}

// In design mode this returns, so each caller needs a return of its own after the call. An empty
// description is replaced by the standard text for the number.
void qvtToolbar::RaiseError(const QString& procedure, long number, const QString& description)
{
    const QString text = description.isEmpty() ? standardDescription(number) : description;
    if (!m_designMode)
        throw qvtToolbarError(number, text, errorSource() + u':' + procedure);
    showErrorBox(errorSource(), number, text);
}

void qvtToolbar::RaiseInvalidIndex(const QString& procedure)
{
    RaiseError(procedure, ZlErrorNumber::SubscriptOutOfRange, InvalidIndexText);
}

// Passes on an error that was already caught, keeping its number and text but naming this toolbar
// and the procedure as the source.
void qvtToolbar::ReportError(const QString& procedure, const ZlError& error)
{
    if (!m_designMode)
        throw qvtToolbarError(error.number, error.description, errorSource() + u':' + procedure);
    showErrorBox(errorSource() + u':' + procedure, error.number, error.description);
}

// --- buttons ---

clsBSButton& qvtToolbar::buttonAt(int position)
{
    auto& slot = m_buttons[static_cast<size_t>(position)];
    if (!slot)
        slot = std::make_shared<clsBSButton>();
    return *slot;
}

// With three buttons, 2 and "2abc" give position 2, while 3.7 rounds to 4 and is refused. When an
// error is only shown, the result is 0, so a caller that goes on works on the spare and not on a
// real button.
int qvtToolbar::KeyToIndex(const QVariant& Index)
{
    const QString text = Index.isValid() ? Index.toString() : QString();
    const double number = leadingNumber(text);
    if (number != 0.0) {
        // Only positions of the list, and the spare, are positions at all.
        if (!(number > -1.0 && number < m_buttonCount + 1.0)) {
            RaiseInvalidIndex(QStringLiteral("KeyToIndex"));
            return 0;
        }
        const int position = GeneralFunctions::roundHalfEven(number);
        if (position < 0 || position > m_buttonCount) {
            RaiseInvalidIndex(QStringLiteral("KeyToIndex"));
            return 0;
        }
        // A fraction such as 0.4 rounds to 0 without meaning the spare, so it falls through to the
        // "not found" error below.
        if (position != 0 || isNumericallyZero(Index))
            return position;
    } else {
        const QString wanted = text.toUpper();
        // Keys are tried before the spare, so a button whose key is "0" wins over position 0. With
        // duplicate keys the lowest position is returned, and the spare's own key is never
        // compared.
        for (int i = 1; i <= m_buttonCount; ++i) {
            if (buttonAt(i).Key.toUpper() == wanted)
                return i;
        }
        if (isNumericallyZero(Index))
            return 0;
    }
    RaiseError(QStringLiteral("KeyToIndex"), ElementNotFound, ElementNotFoundText);
    return 0;
}

int qvtToolbar::AddButtonEx(const QString& Key, int Style, const TbPicture& Picture,
                            const QString& ToolTipText, ColorValue MaskColor, bool UseMaskColor,
                            const QString& Caption, bool Checked, bool Enabled, float PlaceholderWidth,
                            bool Visible)
{
    ++m_buttonCount;
    // Count and vector grow together to keep the extra slot for the spare; the new button takes
    // the last slot.
    m_buttons.resize(static_cast<size_t>(m_buttonCount) + 1);
    auto record = std::make_shared<clsBSButton>();
    record->Key = Key;
    record->Style = validButtonStyle(Style);
    record->setAPicture(0, Picture);
    record->ToolTipText = ToolTipText;
    record->MaskColor = MaskColor;
    record->UseMaskColor = UseMaskColor;
    record->Caption = Caption;
    record->Checked = Checked;
    record->Enabled = Enabled;
    record->PlaceholderSize = PlaceholderWidth;
    record->Visible = Visible;
    m_buttons[static_cast<size_t>(m_buttonCount)] = std::move(record);
    // The position is saved now because handlers run by the repaint or the report may change the
    // count.
    const int position = m_buttonCount;
    m_autoSizeDone = false;
    Refresh();
    report(QStringLiteral("ButtonCount"));
    return position;
}

int qvtToolbar::DeleteButton(const QVariant& Index)
{
    const int i = KeyToIndex(Index);
    if (i < 1 || i > m_buttonCount) {
        RaiseError(QStringLiteral("DeleteButton"), InvalidPropertyValue, {});
        return -1;
    }
    // Moving the button to the end first lets the others close up in order: deleting B from A, B,
    // C, D gives A, C, D, B, and then the last slot is dropped.
    SwapButton(i, m_buttonCount);
    // A handler of the swap's repaint may have changed the list; remove the last button all the same.
    if (m_buttonCount < 1)
        return m_buttonCount;
    --m_buttonCount;
    m_buttons.resize(static_cast<size_t>(m_buttonCount) + 1);
    report(QStringLiteral("ButtonCount"));
    Refresh();
    m_autoSizeDone = false;
    return m_buttonCount;
}

int qvtToolbar::SwapButton(const QVariant& CurIndex, const QVariant& NewIndex)
{
    // Both indexes are resolved before anything moves, so they refer to the same order.
    const int from = KeyToIndex(CurIndex);
    const int to = KeyToIndex(NewIndex);
    if (from < 1 || from > m_buttonCount || to < 1 || to > m_buttonCount) {
        RaiseError(QStringLiteral("SwapButton"), InvalidPropertyValue, {});
        return 0;
    }
    const int step = to > from ? 1 : -1;
    // Swapping neighbours step by step shifts the buttons between by one: moving position 1 to 3
    // turns A, B, C into B, C, A. Equal positions skip the loop.
    for (int i = from; i != to; i += step)
        std::swap(m_buttons[static_cast<size_t>(i)], m_buttons[static_cast<size_t>(i + step)]);
    Refresh();
    return to;
}

std::shared_ptr<clsBSButton> qvtToolbar::Button(const QVariant& Index)
{
    const int i = KeyToIndex(Index);
    // Called for its side effect: it fills an empty slot, so the pointer returned below is not
    // null.
    buttonAt(i);
    return m_buttons[static_cast<size_t>(i)];
}

float qvtToolbar::ButtonClientLeft(const QVariant& Index)
{
    // The layout keeps pixels while callers get twips: 10 pixels at 96 dpi come back as 150.
    return static_cast<float>(buttonAt(KeyToIndex(Index)).ClientLeft * twipsPerPixelX());
}

float qvtToolbar::ButtonClientTop(const QVariant& Index)
{
    return static_cast<float>(buttonAt(KeyToIndex(Index)).ClientTop * twipsPerPixelY());
}

float qvtToolbar::ButtonClientWidth(const QVariant& Index)
{
    return static_cast<float>(buttonAt(KeyToIndex(Index)).ClientWidth * twipsPerPixelX());
}

float qvtToolbar::ButtonClientHeight(const QVariant& Index)
{
    return static_cast<float>(buttonAt(KeyToIndex(Index)).ClientHeight * twipsPerPixelY());
}

void qvtToolbar::repaintOne(int position)
{
    // Lowers the flag on every way out, including an exception from RefreshButton. Otherwise hover
    // borders would stay suppressed after a failed repaint.
    struct Lower
    {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{m_suppressHoverBorder};
    m_suppressHoverBorder = true;
    RefreshButton(position, false);
}

void qvtToolbar::relayout()
{
    // Cleared before the Refresh so that this very pass already sees the sizing as not done.
    m_autoSizeDone = false;
    Refresh();
}

void qvtToolbar::setButtonCaption(const QVariant& Index, const QString& value)
{
    clsBSButton& b = buttonAt(KeyToIndex(Index));
    b.Caption = value;
    // A hidden button needs no new layout, but its change is still reported so that the host can
    // store it.
    if (b.Visible)
        relayout();
    report(QStringLiteral("ButtonCaption"));
}

void qvtToolbar::setButtonDescription(const QVariant& Index, const QString& value)
{
    buttonAt(KeyToIndex(Index)).Description = value;
    report(QStringLiteral("ButtonDescription"));
}

void qvtToolbar::setButtonToolTipText(const QVariant& Index, const QString& value)
{
    buttonAt(KeyToIndex(Index)).ToolTipText = value;
    report(QStringLiteral("ButtonToolTipText"));
}

void qvtToolbar::setButtonKey(const QVariant& Index, const QString& value)
{
    buttonAt(KeyToIndex(Index)).Key = value;
    report(QStringLiteral("ButtonKey"));
}

void qvtToolbar::setButtonEnabled(const QVariant& Index, bool value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    // An unchanged value ends here without a repaint or a report.
    if (b.Enabled == value)
        return;
    b.Enabled = value;
    if (b.Visible)
        repaintOne(i);
    report(QStringLiteral("ButtonEnabled"));
}

void qvtToolbar::setButtonAlwaysShowCaption(const QVariant& Index, bool value)
{
    clsBSButton& b = buttonAt(KeyToIndex(Index));
    if (b.AlwaysShowCaption == value)
        return;
    b.AlwaysShowCaption = value;
    if (!b.Caption.isEmpty() && b.Visible)
        Refresh();
    report(QStringLiteral("ButtonAlwaysShowCaption"));
    m_autoSizeDone = false;
}

void qvtToolbar::setButtonVisible(const QVariant& Index, bool value)
{
    clsBSButton& b = buttonAt(KeyToIndex(Index));
    if (b.Visible == value)
        return;
    b.Visible = value;
    // Runs for hiding as well as showing, since either one changes the room the other buttons
    // have.
    relayout();
    report(QStringLiteral("ButtonVisible"));
}

void qvtToolbar::setButtonUseMaskColor(const QVariant& Index, bool value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    if (b.UseMaskColor == value)
        return;
    b.UseMaskColor = value;
    if (b.Visible)
        RefreshButton(i, false); // without suppressing the hover border
    report(QStringLiteral("ButtonUseMaskColor"));
}

void qvtToolbar::setButtonMaskColor(const QVariant& Index, ColorValue value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    if (b.MaskColor == value)
        return;
    b.MaskColor = value;
    if (b.Visible)
        repaintOne(i);
    report(QStringLiteral("ButtonMaskColor"));
}

void qvtToolbar::setButtonPicture(const QVariant& Index, const TbPicture& value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    // Picture slot 0 is the normal picture, 1 the hover picture and 2 the pressed one.
    b.setAPicture(0, value);
    if (b.Visible)
        repaintOne(i);
    report(QStringLiteral("ButtonPicture"));
}

void qvtToolbar::setButtonPictureOver(const QVariant& Index, const TbPicture& value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    b.setAPicture(1, value);
    if (b.Visible)
        repaintOne(i);
    report(QStringLiteral("ButtonPictureOver"));
}

void qvtToolbar::setButtonPictureDown(const QVariant& Index, const TbPicture& value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    b.setAPicture(2, value);
    if (b.Visible)
        repaintOne(i);
    report(QStringLiteral("ButtonPictureDown"));
}

void qvtToolbar::setButtonChecked(const QVariant& Index, bool value)
{
    const int i = KeyToIndex(Index);
    clsBSButton& b = buttonAt(i);
    // ToggleGroup relies on this early return: group mates that are already unchecked cause no
    // repaint and no report.
    if (b.Checked == value)
        return;
    b.Checked = value;
    if (b.Visible)
        repaintOne(i);
    report(QStringLiteral("ButtonChecked"));
}

void qvtToolbar::setButtonStyle(const QVariant& Index, int value)
{
    clsBSButton& b = buttonAt(KeyToIndex(Index));
    b.Style = validButtonStyle(value);
    if (b.Visible)
        relayout();
    report(QStringLiteral("ButtonStyle"));
}

void qvtToolbar::setButtonPlaceholderWidth(const QVariant& Index, float value)
{
    clsBSButton& b = buttonAt(KeyToIndex(Index));
    // NaN and infinities become 0 so that they cannot spread through the layout's sums.
    b.PlaceholderSize = std::isfinite(value) ? value : 0.0f;
    if (b.Visible)
        relayout();
    report(QStringLiteral("ButtonPlaceholderWidth"));
}

void qvtToolbar::setButtonGroupID(const QVariant& Index, std::int16_t value)
{
    buttonAt(KeyToIndex(Index)).GroupID = value;
    report(QStringLiteral("ButtonGroupID"));
}

void qvtToolbar::ForceClick(const QVariant& Index)
{
    const int i = KeyToIndex(Index);
    if (i < 1 || i > m_buttonCount) {
        RaiseInvalidIndex(QStringLiteral("ForceClick"));
        return;
    }
    // The key is copied because the signal passes it by reference and a handler may delete the
    // button that owns it.
    const QString key = buttonAt(i).Key;
    emit ButtonClick(i, key);
    // The handler may have removed buttons; a group is applied only to a button that still exists.
    if (i <= m_buttonCount)
        ToggleGroup(i);
}

void qvtToolbar::ToggleGroup(int position)
{
    const std::int16_t group = buttonAt(position).GroupID;
    // Group 0 means the button belongs to no group, so its checked state is left as it is.
    if (group == 0)
        return;
    // The mates are unchecked before the button itself is checked. The count is read anew on each
    // turn because setButtonChecked runs handlers that may shorten the list.
    for (int j = 1; j <= m_buttonCount; ++j) {
        if (j != position && buttonAt(j).GroupID == group)
            setButtonChecked(j, false);
    }
    if (position <= m_buttonCount)
        setButtonChecked(position, true);
}

int qvtToolbar::CurrentGroupID(int GroupID)
{
    int found = 0;
    // The search does not stop at the first hit, so with buttons 2 and 4 both checked in the group
    // the result is 4.
    for (int i = 1; i <= m_buttonCount; ++i) {
        const clsBSButton& b = buttonAt(i);
        if (b.GroupID == GroupID && b.Checked)
            found = i;
    }
    return found;
}

// --- the widget ---

void qvtToolbar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The image is as large as the control after every pass; until then the rest is back colour.
    if (m_surface.size() != size())
        p.fillRect(rect(), SystemColors::onLightGround(m_backColor));
    p.drawImage(0, 0, m_surface);
}

void qvtToolbar::resizeEvent(QResizeEvent*)
{
    // A Qt event handler cannot pass an error on; a failed pass leaves what it had drawn.
    try {
        Refresh();
    } catch (const ZlError&) {
    }
    // Sent even when the pass above failed, so the host still learns the new size.
    emit Resize(ScaleWidth(), ScaleHeight());
}
