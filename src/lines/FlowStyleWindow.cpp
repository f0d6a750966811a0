// The line style window: fills the line dialog from one line, several lines or the default
// style, places and shows it, and applies what the user confirmed.
#include "Flow.h"
#include "frmLineStyle.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "platform/ColorSwatch.h"
#include "platform/CommonValue.h"
#include "platform/CustomXmlPanel.h"
#include "platform/ModalRunner.h"
#include "platform/StyleWindowPlacement.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <cstdlib>
#include <optional>

namespace {

using GeneralFunctions::kDocumentTwipsPerPixel;
// Goes into a swatch's Tag when the edited lines give no common colour. The apply step only tests
// whether Tag is empty, so this text must never be empty.
const QString kNoColor = QStringLiteral("No color");

int toTwips(int pixels)
{
    return GeneralFunctions::roundHalfEven(pixels * kDocumentTwipsPerPixel);
}

int toPixels(double twips)
{
    return GeneralFunctions::roundHalfEven(twips / kDocumentTwipsPerPixel);
}

// Backspace takes the last character, Enter keeps the text, anything else is appended.
QString typedText(const QString& text, const QString& sAddStr)
{
    // Has to come first, because at(0) needs at least one character.
    if (sAddStr.isEmpty())
        return text;
    // Only the first character is tested for Backspace and Enter; other input is appended whole.
    // Backspace turns "ab" into "a", and a text of one character or none into an empty string.
    const char16_t key = sAddStr.at(0).unicode();
    // A line break goes as a whole: a lone CR left behind would show as the same break.
    if (key == 8 && text.endsWith(ProgramTexts::kCrLf))
        return text.left(text.size() - 2);
    if (key == 8)
        return text.size() < 2 ? QString() : text.left(text.size() - 1);
    if (key == 13)
        return text;
    return text + sAddStr;
}

using CommonValue::common;

// A hidden line counts as editable because it is still kept and saved, just not painted. Spare,
// free and deleted slots are left out, so a style is never written into a slot that holds no live
// line.
bool isEditable(const FlowLine& l)
{
    return l.Status == LineStatus::Shown || l.Status == LineStatus::Hidden ||
           l.Status == LineStatus::Changing;
}

} // namespace

// Reduces the selection to one mode number for RunLineStyleDialog: -1 edits the defaults, -2
// several lines, and 0 or more is the slot of a single line. Returns true only if the user
// confirmed and the style was applied.
bool Flow::ShowLineStyleWindow(bool bShowLineDefaults, bool bBrowserMode, float mainwin_left,
                               float mainwin_top, const QString& sAddStr, bool bEnableCustomXML,
                               QWidget* mainwin)
{
    std::vector<int> lines;
    // isLineSlot must stay in front of Line(i), so that a selected number which is no slot is
    // never used as an index.
    for (int i : m_selected)
        if (isLineSlot(i) && isEditable(Line(i)))
            lines.push_back(i);
    int mode = -1;
    if (!bShowLineDefaults) {
        // Without a selected line there is nothing to edit; slot 0 may be free or deleted.
        if (lines.empty())
            return false;
        mode = lines.size() == 1 ? lines.front() : -2;
    }
    return RunLineStyleDialog(mode, lines, bBrowserMode, mainwin_left, mainwin_top, sAddStr, bEnableCustomXML,
                              mainwin);
}

// Runs in three steps: fill the controls, show the dialog modally, write the result back. A
// control without a usable choice reports a negative number, and a swatch without one carries a
// Tag; both mean that the lines keep their own value. In defaults mode the list of lines is not
// used.
bool Flow::RunLineStyleDialog(int mode, const std::vector<int>& lines, bool bBrowserMode, float mainwin_left,
                              float mainwin_top, const QString& sAddStr, bool bEnableCustomXML,
                              QWidget* mainwin)
{
    const bool defaults = mode == -1;
    const bool several = mode == -2;
    const bool one = mode >= 0;
    // These pointers serve only for filling and placing the dialog. After it has run, the lines
    // are fetched again by slot number.
    std::vector<const FlowLine*> edited;
    if (one)
        edited.push_back(&Line(mode));
    else if (several)
        for (int i : lines)
            edited.push_back(&Line(i));

    frmLineStyle dlg(mainwin ? mainwin : this);
    dlg.tabLine->setTabVisible(frmLineStyle::TabCustomXml, false);
    if (!one)
        for (QWidget* w :
             std::initializer_list<QWidget*>{dlg.lblLineText, dlg.txtLineText, dlg.chkPreviewColor})
            w->hide();
    if (defaults) {
        dlg.setWindowTitle(QStringLiteral("Line Default Style"));
        dlg.tabLine->setTabVisible(frmLineStyle::TabAdvanced, false);
    }
    if (one) {
        const FlowLine& l = *edited.front();
        // The typed key is already worked into the text here, so confirming at once keeps it.
        dlg.setLineText(typedText(l.Text, sAddStr));
        // Opened by a typed key: the keys after it go on into the text.
        if (!sAddStr.isEmpty())
            dlg.txtLineText->setFocus();
        if (bEnableCustomXML) {
            dlg.customXml->setText(l.Custom.trimmed());
            dlg.tabLine->setTabVisible(frmLineStyle::TabCustomXml, true);
        }
        // For a single line the Advanced tab is kept only if there is a GUID to show.
        if (!l.GUID.isEmpty()) {
            dlg.txtGuid->setText(l.GUID);
            dlg.txtGuid->show();
            dlg.picGuid->show();
        } else {
            dlg.tabLine->setTabVisible(frmLineStyle::TabAdvanced, false);
        }
    }

    // Presets; the width comes before the style, so a wide line shows the solid style.
    if (defaults) {
        const LineDefaultStyle& d = m_defaults;
        dlg.setTextPosition(d.lineTextPosition);
        dlg.setBorderWidth(d.LineBorderWidth);
        dlg.setBorderStyle(d.LineBorderStyle);
        dlg.setArrowSource(d.LineArrowSource);
        dlg.setArrowDestination(d.LineArrowDest);
        dlg.LineColor->setColor(d.LineBorderColor);
        dlg.picTextBackColor->setColor(d.lineTextBackColor);
        dlg.picTextForeColor->setColor(d.lineTextForeColor);
        dlg.chkTransparent->setChecked(d.LineTextFillStyle == 1);
    } else {
        // The setter runs only when common yields a value. Otherwise the control stays as the
        // dialog built it, so lines that differ are not shown with the style of one of them.
        const auto preset = [&](auto get, auto set) {
            if (const auto v = common(edited, get))
                set(*v);
        };
        // -1 stands for no common position; it is handed to the dialog as it is.
        int position = -1;
        if (const auto v = common(edited, [](const FlowLine& l) { return l.lineTextPosition; }))
            position = *v;
        // A key typed on a line without a text position shows its text in the middle.
        if (one && !sAddStr.isEmpty() && position == TextPositionKind::None)
            position = TextPositionKind::Middle;
        // The position matters for the typed text: the apply step clears the text of a line whose
        // position is below 1, so the key would be lost if None stayed selected.
        dlg.setTextPosition(position);
        preset([](const FlowLine& l) { return l.LineBorderWidth; }, [&](int v) { dlg.setBorderWidth(v); });
        preset([](const FlowLine& l) { return l.LineBorderStyle; }, [&](int v) { dlg.setBorderStyle(v); });
        preset([](const FlowLine& l) { return l.LineArrowSource; }, [&](int v) { dlg.setArrowSource(v); });
        preset([](const FlowLine& l) { return l.LineArrowDest; }, [&](int v) { dlg.setArrowDestination(v); });
        const auto swatch = [&](ColorSwatch* s, auto get, ColorValue fallback) {
            if (const auto c = common(edited, get)) {
                s->setColor(*c);
                return;
            }
            // No common colour: the swatch is hidden and marked, and the fallback only gives it a
            // defined colour. While the mark stays, the apply step leaves the lines' own colours
            // alone.
            s->hide();
            s->setColor(fallback);
            s->Tag = kNoColor;
        };
        swatch(
            dlg.LineColor, [](const FlowLine& l) { return l.LineBorderColor; }, m_defaults.LineBorderColor);
        swatch(
            dlg.picTextBackColor, [](const FlowLine& l) { return l.lineTextBackColor; },
            m_defaults.lineTextBackColor);
        swatch(
            dlg.picTextForeColor, [](const FlowLine& l) { return l.lineTextForeColor; },
            m_defaults.lineTextForeColor);
        // Ticked only if all edited lines have fill style 1. There is no undecided state as with
        // the colours: the box is written to all targets on confirming.
        bool transparent = true;
        for (const FlowLine* l : edited)
            transparent = transparent && l->LineTextFillStyle == 1;
        dlg.chkTransparent->setChecked(transparent);
    }
    dlg.chkPreviewColor->setChecked(m_colorPreview != 0);
    if (bBrowserMode) {
        dlg.cmdOk->setEnabled(false);
        dlg.setWindowTitle(dlg.windowTitle() + QStringLiteral(" [Browser Mode]"));
    }

    // Placement near the line, inside the main window and the screen.
    const QScreen* screen =
        mainwin && mainwin->screen() ? mainwin->screen() : QGuiApplication::primaryScreen();
    const QSize screenPx = screen ? screen->size() : QSize(800, 600);
    const QSize screenTwips(toTwips(screenPx.width()), toTwips(screenPx.height()));
    // Without a main window the whole screen takes its place as the bounds.
    QRect main(QPoint(0, 0), screenTwips);
    if (mainwin) {
        const QRect f = mainwin->frameGeometry();
        main = QRect(toTwips(f.x()), toTwips(f.y()), toTwips(f.width()), toTwips(f.height()));
    }
    const QSize size(toTwips(dlg.width()), toTwips(dlg.height()));
    // Placement is reckoned in twips throughout; only the final move goes back to pixels.
    QPointF anchor(mainwin_left + 1500.0, mainwin_top + 1500.0);
    if (several) {
        anchor = QPointF(mainwin_left + 3000.0, mainwin_top + 3000.0);
    } else if (one) {
        // The ends may lie in any order, so the box around them is built from minimum and
        // distance. Ends (900, 300) and (400, 700) give left 400, top 300, width 500 and height
        // 400.
        const PointPair& p = edited.front()->points;
        anchor = StyleWindowPlacement::objectAnchor(mainwin_left, mainwin_top, std::min(p.X1, p.X2),
                                                    std::min(p.Y1, p.Y2), std::abs(p.X2 - p.X1),
                                                    std::abs(p.Y2 - p.Y1), size);
    }
    const QPoint at = StyleWindowPlacement::place(anchor.x(), anchor.y(), size, screenTwips, main);
    dlg.move(toPixels(at.x()), toPixels(at.y()));

    // Cleared before the run, so that a dialog closed without confirming reads as cancelled.
    dlg.bDialogResultOK = 0;
    ModalRunner::run(dlg);
    // Stored before the early return, so it also changes on cancel: the preview is then switched
    // on again, whatever it was. Only a confirmed dialog keeps the box's state.
    m_colorPreview = dlg.bDialogResultOK != 0 ? (dlg.chkPreviewColor->isChecked() ? 1 : 0) : 1;
    // Browser mode looks but never changes, however the dialog was closed.
    if (dlg.bDialogResultOK == 0 || bBrowserMode)
        return false;

    const int style = dlg.borderStyle();
    const int width = dlg.borderWidth();
    const int source = dlg.arrowSource();
    const int dest = dlg.arrowDestination();
    const int position = dlg.textPosition();
    const int fill = dlg.chkTransparent->isChecked() ? 1 : 0;
    if (defaults) {
        // Zero is a real choice here, a border that is not drawn, so only negative values are
        // skipped. The same test guards the other numbers.
        if (style >= 0)
            setLineBorderStyle(style);
        if (width >= 0)
            setLineBorderWidth(width);
        // Colours need no Tag test in this branch, since filling from the defaults never marks a
        // swatch.
        setLineBorderColor(dlg.LineColor->color());
        if (source >= 0)
            setLineArrowSource(source);
        if (dest >= 0)
            setLineArrowDest(dest);
        modified = true;
        if (position >= 0)
            setLineTextPosition(position);
        setLineTextForeColor(dlg.picTextForeColor->color());
        setLineTextBackColor(dlg.picTextBackColor->color());
        setLineTextFillStyle(fill);
        return true;
    }

    const std::vector<int> targets = one ? std::vector<int>{mode} : lines;
    for (int i : targets) {
        FlowLine& l = lineAt(i);
        if (style >= 0)
            l.LineBorderStyle = style;
        if (width >= 0)
            l.LineBorderWidth = width;
        if (source >= 0)
            l.LineArrowSource = source;
        if (dest >= 0)
            l.LineArrowDest = dest;
        if (position >= 0)
            l.lineTextPosition = position;
        if (dlg.LineColor->Tag.isEmpty())
            l.LineBorderColor = dlg.LineColor->color();
        if (dlg.picTextForeColor->Tag.isEmpty())
            l.lineTextForeColor = dlg.picTextForeColor->color();
        if (dlg.picTextBackColor->Tag.isEmpty())
            l.lineTextBackColor = dlg.picTextBackColor->color();
        l.LineTextFillStyle = fill;
        if (one && bEnableCustomXML) {
            // A text of nothing but white space is stored as empty; any other is stored untrimmed,
            // though the dialog was filled with the trimmed form.
            const QString custom = dlg.customXml->text();
            l.Custom = custom.trimmed().isEmpty() ? QString() : custom;
        }
    }
    modified = true;
    // A second pass, after the fields are set: SetLineBorder gets the line's own final values, so
    // whatever the dialog left undecided is passed on unchanged for that line.
    for (int i : targets) {
        FlowLine& l = lineAt(i);
        SetLineBorder(i, l.LineBorderStyle, l.LineBorderWidth, l.LineBorderColor);
        // Position 0 means no text, so the text is dropped for one line and for several alike.
        // With several lines the remaining texts stay, because the dialog's text box was hidden.
        if (l.lineTextPosition < 1)
            l.Text.clear();
        else if (one)
            l.Text = dlg.lineText();
        // Comes last, so that the geometry is computed from the new border, position and text.
        RecalculateLine(i);
    }
    return true;
}
