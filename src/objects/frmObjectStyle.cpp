/*
 * Keeps the controls, the previews and the result of the style dialog in step. Before showing, a
 * caller marks shapes and fills controls; showEvent then runs windowActivated, which turns the
 * marks into a pressed picture and redraws the sample text. Presets, the note look and tiles write
 * into the same controls and into cd, so whatever is chosen last wins. Shapes are addressed by
 * kind, and shapePosition turns a kind into the index shared by m_tools and m_toolTags. Tag
 * carries the mode in and the result out, so ok must read it before overwriting it.
 */
#include "frmObjectStyle.h"

#include "ObjectLooks.h"
#include "base/ProgramTexts.h"
#include "frmLink.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "platform/DialogParts.h"
#include "platform/ModalRunner.h"
#include "platform/SystemColors.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cmath>

namespace {

// Kinds are not consecutive, so the array index has to be searched for: kind 50 gives 3, kind 6
// gives 4, and a kind that is not in kShapes gives -1, which callers must test before indexing.
int shapePosition(int kind)
{
    for (std::size_t i = 0; i < frmObjectStyle::kShapes.size(); ++i)
        if (frmObjectStyle::kShapes[i] == kind)
            return static_cast<int>(i);
    return -1;
}

// An id without a button leaves the present selection as it is.
void selectOption(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

// Changes a copy of the box's own palette, so its other colour roles are kept.
void setBoxColors(QPlainTextEdit* box, const QColor& back, const QColor& text)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Text, text);
    box->setPalette(p);
}

} // namespace

QToolButton* frmObjectStyle::picTool(int kind) const
{
    const int i = shapePosition(kind);
    return i < 0 ? nullptr : m_tools[i];
}

bool frmObjectStyle::shapeMarked(int kind) const
{
    const int i = shapePosition(kind);
    return i >= 0 && m_toolTags[i];
}

// Only sets the mark; the picture is not pressed until windowActivated runs. Marks of other kinds
// stay, so several can be set at once.
void frmObjectStyle::markShape(int kind)
{
    const int i = shapePosition(kind);
    if (i >= 0)
        m_toolTags[i] = true;
}

// Makes one kind the current shape and adapts the border and fill controls to it. An unknown kind
// returns before anything has changed.
void frmObjectStyle::clickShape(int kind)
{
    const int i = shapePosition(kind);
    if (i < 0)
        return;
    // The old shape is released before the new one is pressed. In the reverse order, a click on
    // the shape that is already current would leave it released.
    const int current = shapePosition(m_currentShape);
    if (current >= 0) {
        m_tools[current]->setChecked(false);
        m_toolTags[current] = false;
    }
    m_tools[i]->setChecked(true);
    m_toolTags[i] = true;

    // A text has no border and no fill of its own; the default style may still set them.
    const bool textOnly = Tag != QLatin1String("D") && kind == 50;
    for (QWidget* w : std::initializer_list<QWidget*>{cmdTextBackColor, cmdPaletteLineColor, lblLineColor,
                                                      lblBackColor, picWidth, picStyle})
        w->setEnabled(!textOnly);
    for (int w = 1; w <= 5; ++w)
        radBorderWidth[w]->setEnabled(!textOnly);
    for (QRadioButton* s : radObjectBorderStyle)
        s->setEnabled(!textOnly);
    if (textOnly) {
        picTextBackColor->setColor(Colors::White);
        // Only the ground turns white; the text colour is read back from the box and kept.
        setBoxColors(txtLineText, Qt::white, txtLineText->palette().color(QPalette::Text));
    }
    m_currentShape = kind;
}

int frmObjectStyle::textAlignment() const
{
    return m_alignment->checkedId();
}

void frmObjectStyle::setTextAlignment(int alignment)
{
    selectOption(m_alignment, alignment);
}

int frmObjectStyle::borderWidth() const
{
    return m_width->checkedId();
}

void frmObjectStyle::setBorderWidth(int width)
{
    selectOption(m_width, width);
}

int frmObjectStyle::borderStyle() const
{
    return m_style->checkedId();
}

void frmObjectStyle::setBorderStyle(int style)
{
    selectOption(m_style, style);
}

void frmObjectStyle::widthChosen(int width)
{
    DialogParts::dashesOnlyAtOnePixel(radObjectBorderStyle, picStyle, width);
}

QString frmObjectStyle::lineText() const
{
    return DialogParts::crlfText(txtLineText);
}

void frmObjectStyle::setLineText(const QString& text)
{
    DialogParts::setTextAtEnd(txtLineText, text);
}

// A look or tile gives all three colours a definite value, so a swatch that was hidden has to come
// back.
void frmObjectStyle::showAllSwatches()
{
    for (ColorSwatch* s : {LineColor, picTextBackColor, picTextForeColor}) {
        s->setVisible(true);
        s->Tag.clear();
    }
}

// Writes a look into the controls and cd. A preset of -1 stands for the note look: its bold
// reaches cd, but the sample text keeps its font. Alignment and bold may be kUnchanged, which
// leaves the present setting alone; colours, width and style are written in every case.
void frmObjectStyle::applyLook(int preset, const ObjectLooks::Look& look)
{
    LineColor->setColor(look.border);
    picTextBackColor->setColor(look.fill);
    picTextForeColor->setColor(look.text);
    if (look.alignment != ObjectLooks::kUnchanged)
        setTextAlignment(look.alignment);
    setBorderWidth(look.width);
    setBorderStyle(look.style);
    if (look.bold != ObjectLooks::kUnchanged) {
        cd.FontBold = look.bold == 1;
        if (cd.FontBold)
            cdTag = QStringLiteral("True");
        // Presets 11 to 15 show their bold only in the result.
        const bool previewBold = preset == 0 || preset == 3 || preset == 4 || preset >= 16;
        if (preset >= 0 && previewBold && chkPreviewFont->isChecked()) {
            QFont f = txtLineText->font();
            f.setBold(cd.FontBold);
            // This family goes only to the sample text; cd.FontName is not changed. The size is
            // applied only above zero, because Qt rejects other point sizes.
            if (preset == 20) {
                f.setFamily(QStringLiteral("Segoe UI"));
                if (cd.FontSize > 0)
                    f.setPointSizeF(cd.FontSize);
            }
            txtLineText->setFont(f);
        }
    }
}

// Accepts 0 to 23 and ignores other numbers.
void frmObjectStyle::applyPreset(int n)
{
    if (n < 0 || n >= 24)
        return;
    applyLook(n, ObjectLooks::presets()[n]);
    // A text cannot show the border and fill just set, so it becomes a rectangle, which also
    // enables those controls again.
    if (m_currentShape == 50)
        clickShape(0);
    showAllSwatches();
    applyColorPreview();
}

// Unlike applyPreset, this keeps the current shape, even a text.
void frmObjectStyle::applyNote()
{
    applyLook(-1, ObjectLooks::note());
    showAllSwatches();
    applyColorPreview();
}

// Accepts 0 to 47. Border and fill get the same colour under white text. The sample text is not
// recoloured here; tabShown does that when the text tab comes up.
void frmObjectStyle::applyTile(int n)
{
    if (n < 0 || n >= 48)
        return;
    for (QToolButton* t : picTileColors)
        t->setChecked(false);
    picTileColors[n]->setChecked(true);
    const ColorValue c = ObjectLooks::tileColors()[n];
    picTextForeColor->setColor(Colors::White);
    LineColor->setColor(c);
    picTextBackColor->setColor(c);
    setBorderWidth(1);
    setBorderStyle(1);
    showAllSwatches();
}

// With the preview off, the sample is black on white whatever the swatches hold.
void frmObjectStyle::applyColorPreview()
{
    if (chkPreviewColor->isChecked())
        setBoxColors(txtLineText, SystemColors::onLightGround(picTextBackColor->color()),
                     SystemColors::onLightGround(picTextForeColor->color()));
    else
        setBoxColors(txtLineText, Qt::white, Qt::black);
}

// An empty font name or a size of zero or less leaves that property of the sample as it was. With
// the preview off, it goes back to the dialog's family at 10 points, neither bold nor italic.
void frmObjectStyle::applyFontPreview()
{
    QFont f = txtLineText->font();
    if (chkPreviewFont->isChecked()) {
        f.setBold(cd.FontBold);
        f.setItalic(cd.FontItalic);
        if (!cd.FontName.isEmpty())
            f.setFamily(cd.FontName);
        if (cd.FontSize > 0)
            f.setPointSizeF(cd.FontSize);
    } else {
        f.setBold(false);
        f.setItalic(false);
        f.setFamily(font().family());
        f.setPointSize(10);
    }
    txtLineText->setFont(f);
}

// Twips divided by twips per pixel: 1500 at 15 per pixel gives "100". The divisor is a double, so
// a fraction is kept.
QString frmObjectStyle::factoryWidthText() const
{
    return QString::number(m_def_ObjectDefaultWidth / twipsPerPixelX, 'g', QLocale::FloatingPointShortest);
}

QString frmObjectStyle::factoryHeightText() const
{
    return QString::number(m_def_ObjectDefaultHeight / twipsPerPixelY, 'g', QLocale::FloatingPointShortest);
}

// Limits a size to 10 to 500: "7" becomes "10", "900" becomes "500" and "120" stays as typed. The
// number is read with a decimal point, so "12,5" yields the factory text, which is returned
// without a limit check.
QString frmObjectStyle::checkedSize(const QString& text, const QString& factory)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Pasted text that is no number counts as an empty box.
    if (text.trimmed().isEmpty() || !ok || !std::isfinite(v))
        return factory;
    if (v > 500)
        return QStringLiteral("500");
    if (v < 10)
        return QStringLiteral("10");
    return text;
}

void frmObjectStyle::checkSizeBox(QLineEdit* box)
{
    const QString factory = box == txtObjectDefaultWidth ? factoryWidthText() : factoryHeightText();
    const QString checked = checkedSize(box->text(), factory);
    // Writing back an equal text would needlessly move the cursor and clear the undo history.
    if (checked != box->text())
        box->setText(checked);
}

bool frmObjectStyle::sizeKey(QLineEdit* box, QKeyEvent* key)
{
    // True drops the key: only digits up to three of them, and Backspace.
    if (key->key() == Qt::Key_Backspace)
        return false;
    const QString text = key->text();
    // Keys without printable text, such as Tab and the arrows, and Ctrl or Alt combinations go
    // through. Pasting is therefore possible, and checkedSize has to cope with any text.
    if (text.isEmpty() || !text.at(0).isPrint() || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const bool digit = text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
    return !(digit && box->text().size() < 3);
}

// The hour has no leading zero but the minute has two digits, so five past nine in the morning
// ends in "9:05" and a line end.
QString frmObjectStyle::timeStampText(const QDateTime& when)
{
    return QLocale::system().toString(when.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           QString::number(when.time().hour()) + QLatin1Char(':') +
           QStringLiteral("%1").arg(when.time().minute(), 2, 10, QLatin1Char('0')) + ProgramTexts::kCrLf;
}

void frmObjectStyle::insertTimeStamp()
{
    QString stamp = timeStampText(QDateTime::currentDateTime());
    // The box is given plain LF; lineText returns CR LF again.
    txtLineText->insertPlainText(stamp.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    txtLineText->setFocus();
}

// Borrows the link dialog to edit just the address. Without a linkWindow function, or when it
// returns null, nothing happens. The dialog is not deleted here, and after Cancel txtLink keeps
// its text.
void frmObjectStyle::editAddress()
{
    frmLink* made = linkWindow ? linkWindow() : nullptr;
    if (!made)
        return;
    frmLink& link = *made;
    for (QWidget* w : std::initializer_list<QWidget*>{
             link.lblDescription, link.txtDescription, link.cmdUseFileName, link.cmdUseFullLink,
             link.chkDrawIcon, link.cmdFonts, link.picTextForeColor, link.lblColor, link.cmdTextForeColor})
        w->hide();
    link.tabLink->setTabVisible(2, false);
    // Must precede the run, as relative addresses are worked out from this folder.
    link.setCurrentPath(CurrentPath);
    link.move(pos() + QPoint(10, 30)); // 150 and 450 twips
    link.txtLink->setText(txtLink->text());
    ModalRunner::run(link);
    if (link.cmdOkTag == QLatin1String("OK"))
        txtLink->setText(link.txtLink->text());
    windowActivated();
}

void frmObjectStyle::addressCompletionTimer()
{
    // Stopping first makes one start of the timer give one completion.
    timerAddressComplete->stop();
    frmLink::completeAddressIn(txtLink);
}

bool frmObjectStyle::optionReleased(QWidget* panel, const QPoint& pos)
{
    // A click on a sample line selects the option beside it.
    const auto pick = [&](QRadioButton* r) {
        if (!r || !r->isEnabled())
            return false;
        const QRect g = r->geometry();
        // Only the height counts, so a click anywhere along the row works. An option with top 20
        // and height 17 takes y from 20 to 37.
        if (pos.y() < g.top() || pos.y() > g.top() + g.height())
            return false;
        r->setChecked(true);
        r->setFocus();
        return true;
    };
    if (panel == picWidth) {
        // Starts at 1 because entry 0 of the width array holds no button.
        for (int w = 1; w <= 5; ++w)
            if (pick(radBorderWidth[w]))
                return true;
    } else {
        for (QRadioButton* s : radObjectBorderStyle)
            if (pick(s))
                return true;
    }
    return false;
}

// Brings the pictures and previews in line with the marks and cd. It runs on each show and again
// after the address editor.
void frmObjectStyle::windowActivated()
{
    // With several of these marked, the last in this order becomes current. Text and link follow
    // through clickShape, which needs m_currentShape set to release that picture: with 4 and 50
    // marked, 4 is pressed first, then released for 50.
    for (int kind : {0, 4, 2}) {
        if (shapeMarked(kind)) {
            picTool(kind)->setChecked(true);
            m_currentShape = kind;
        }
    }
    if (shapeMarked(50))
        clickShape(50);
    if (shapeMarked(6))
        clickShape(6);
    applyFontPreview();
    applyColorPreview();
}

void frmObjectStyle::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    windowActivated();
}

void frmObjectStyle::tabShown(int index)
{
    switch (index) {
    case TabTextAndColor:
        txtLineText->setFocus();
        applyColorPreview();
        break;
    case TabShapes:
        cmdOk->setDefault(true);
        // With no width selected, the focus stays where it is.
        if (QAbstractButton* b = m_width->checkedButton())
            b->setFocus();
        break;
    case TabTiles:
        // Enter applies the preset that has the focus.
        cmdOk->setDefault(false);
        cmdStyle[1]->setFocus();
        break;
    case TabSize:
        txtObjectDefaultWidth->setFocus();
        break;
    case TabAdvanced:
        txtLink->setFocus();
        break;
    case TabCustomXml:
        // This holds only until the box gets the focus; eventFilter then takes the default away so
        // that Enter types a new line.
        cmdOk->setDefault(true);
        txtCustom->setFocus();
        break;
    default:
        break;
    }
}

// Returns true only for keys that must not reach their box; other events get their reaction here
// and then go on to the base class. Each cast relies on the event type having been tested first.
bool frmObjectStyle::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == txtLineText || watched == txtCustom) {
        // Enter starts a new line while a text box has the focus.
        if (type == QEvent::FocusIn)
            cmdOk->setDefault(false);
        else if (type == QEvent::FocusOut)
            cmdOk->setDefault(true);
    } else if (watched == txtObjectDefaultWidth || watched == txtObjectDefaultHeight) {
        auto* box = static_cast<QLineEdit*>(watched);
        if (type == QEvent::KeyPress && sizeKey(box, static_cast<QKeyEvent*>(event)))
            return true;
        if (type == QEvent::FocusOut)
            checkSizeBox(box);
    } else if (watched == txtLink) {
        if (type == QEvent::KeyPress &&
            frmLink::completionKey(static_cast<QKeyEvent*>(event), txtLink, timerAddressComplete))
            return true;
    } else if (watched == picWidth || watched == picStyle) {
        if (type == QEvent::MouseButtonRelease)
            optionReleased(static_cast<QWidget*>(watched),
                           static_cast<QMouseEvent*>(event)->position().toPoint());
    } else if (watched == cmdStyle[0] && type == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus is still moving during FocusOut, so OK is focused from the event loop
        // afterwards; setting it at once could be overridden by the move in progress.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            QTimer::singleShot(0, cmdOk, qOverload<>(&QWidget::setFocus));
    }
    return QDialog::eventFilter(watched, event);
}

void frmObjectStyle::ok()
{
    // Enter can close the dialog while a size box still has the focus and has not been checked.
    // This test has to come before Tag is overwritten, since "D" is lost after that.
    if (Tag == QLatin1String("D")) {
        checkSizeBox(txtObjectDefaultWidth);
        checkSizeBox(txtObjectDefaultHeight);
    }
    Tag = QStringLiteral("OK");
    done(QDialog::Accepted);
}

// Qt also calls this for Escape and the window's close button, so those leave "CANCEL" too.
void frmObjectStyle::reject()
{
    Tag = QStringLiteral("CANCEL");
    done(QDialog::Rejected);
}
