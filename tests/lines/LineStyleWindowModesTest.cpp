/*
 * Drives the line style dialog through Flow::ShowLineStyleWindow and checks what it shows, where
 * it opens and what it writes back. In the fixture tests a ModalRunner scope stands in for the
 * dialog's event loop: a test draws and selects lines, stores its actions in work, and calls show,
 * which runs them on the open dialog. Changes reach the lines only when work presses OK; otherwise
 * the runner rejects the dialog and show reports false. The last test does without the runner and
 * works the real modal loop from a timer.
 */
#include "FlowTestSupport.h"

#include "lines/frmLineStyle.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "platform/ModalRunner.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// The lines control on a frameless main window of 700 x 500 pixels at 100, 50 (10500 x 7500
// twips at 1500, 750). Each opening of the line dialog is worked by `work`, if set, and closed
// without OK unless work pressed it.
class LineStyleModes : public ::testing::Test
{
protected:
    // The measurer and host are declared before mainWin and so destroyed after it, since the
    // control built on that window is given pointers to both.
    FixedWidthTextMeasurer measurer{8, 13};
    RecordingFlowHost host;
    QWidget mainWin;
    Flow* flow = new Flow(&mainWin);
    std::function<void(frmLineStyle&)> work;
    int opened = 0;
    // The runner uses work and opened, so it is declared after them and goes away first.
    ModalRunner::Scope runner{[this](QDialog& d) {
        ++opened;
        d.show();
        // The cast to a reference throws if some other dialog opens, so a wrong window cannot pass
        // unnoticed.
        if (work)
            work(dynamic_cast<frmLineStyle&>(d));
        // Pressing OK in work has already closed the dialog; rejecting only a visible one keeps
        // that result.
        if (d.isVisible())
            d.reject();
    }};

    void SetUp() override
    {
        mainWin.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        mainWin.setGeometry(100, 50, 700, 500);
        flow->setTextMeasurer(&measurer);
        flow->setEvents(&host);
        flow->Init(30000, 18000);
    }
    // A line below the others, drawn with the defaults that `style` sets, with a text.
    int drawStyled(const std::function<void(Flow&)>& style, const QString& text)
    {
        // The defaults are reset before and after drawing, so one line's style does not leak into
        // the next.
        flow->InitProperties();
        style(*flow);
        // The line count serves as the next slot, which holds only while slots are filled from 0
        // without gaps. It also yields object IDs and a height of its own for each line: slot 2
        // joins objects 4 and 5 at top 5000.
        const int slot = flow->GetNumberOfLines();
        flow->DrawLine(321, obj(2 * slot, 1000, 1000 + 2000 * slot),
                       obj(2 * slot + 1, 6000, 1000 + 2000 * slot));
        flow->InitProperties();
        flow->SetLineText(slot, text);
        return slot;
    }
    void drawPlain(int n)
    {
        for (int k = 0; k < n; ++k)
            drawStyled([](Flow&) {}, QStringLiteral("text%1").arg(k));
    }
    void select(const std::vector<int>& lines)
    {
        flow->ClearSelectedLines();
        // With Ctrl held, each click adds to the selection instead of replacing it. The key is
        // released afterwards so that later clicks act normally.
        flow->setKeyControlDown(true);
        for (const int i : lines)
            flow->LineClickOperations(i, 1, false);
        flow->setKeyControlDown(false);
    }
    bool show(bool defaults = false, bool browser = false, const QString& typed = QString(),
              bool customXml = false)
    {
        // 1500 and 750 are the main window's corner of 100, 50 pixels at 15 twips a pixel. They
        // stay the same even if a test moves the window.
        return flow->ShowLineStyleWindow(defaults, browser, 1500.0f, 750.0f, typed, customXml, &mainWin);
    }
    static void ok(frmLineStyle& d) { d.cmdOk->click(); }
};

} // namespace

TEST_F(LineStyleModes, EachModeShowsItsCaptionAndControls)
{
    drawPlain(3);
    flow->DrawLine(321, obj(6, 1000, 8000), obj(7, 6000, 8000), false, true); // with a GUID
    struct Case
    {
        const char* name;
        std::vector<int> selected;
        bool defaults, browser, customXml;
        QString caption;
        bool text, advanced, guid, custom;
    };
    // Defaults mode wins over the selected line and the custom XML flag, and several lines hide
    // the custom XML tab even when it is asked for.
    const Case cases[] = {
        {"one line", {0}, false, false, true, "Line Properties", true, false, false, true},
        {"one line without custom XML",
         {0},
         false,
         false,
         false,
         "Line Properties",
         true,
         false,
         false,
         false},
        {"one line with a GUID", {3}, false, false, false, "Line Properties", true, true, true, false},
        {"several lines", {0, 1}, false, false, true, "Line Properties", false, true, false, false},
        {"defaults", {0}, true, false, true, "Line Default Style", false, false, false, false},
        {"browser mode",
         {0},
         false,
         true,
         false,
         "Line Properties [Browser Mode]",
         true,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        select(c.selected);
        const int before = opened;
        work = [&](frmLineStyle& d) {
            EXPECT_EQ(d.windowTitle(), c.caption) << c.name;
            EXPECT_EQ(d.parentWidget(), &mainWin) << c.name;
            // isHidden reports whether the control itself was hidden. isVisible would also be
            // false for a control on a tab page that is not in front.
            EXPECT_EQ(!d.txtLineText->isHidden(), c.text) << c.name;
            EXPECT_EQ(!d.lblLineText->isHidden(), c.text) << c.name;
            EXPECT_EQ(!d.chkPreviewColor->isHidden(), c.text) << c.name;
            EXPECT_EQ(d.tabLine->isTabVisible(frmLineStyle::TabAdvanced), c.advanced) << c.name;
            EXPECT_EQ(!d.picGuid->isHidden() && !d.txtGuid->isHidden(), c.guid) << c.name;
            EXPECT_EQ(d.tabLine->isTabVisible(frmLineStyle::TabCustomXml), c.custom) << c.name;
            EXPECT_TRUE(d.tabLine->isTabVisible(frmLineStyle::TabTextAndColor)) << c.name;
            EXPECT_TRUE(d.tabLine->isTabVisible(frmLineStyle::TabLine)) << c.name;
            EXPECT_EQ(d.cmdOk->isEnabled(), !c.browser) << c.name;
            if (c.guid) {
                EXPECT_EQ(d.txtGuid->text(), flow->Line(3).GUID) << c.name;
            }
        };
        show(c.defaults, c.browser, QString(), c.customXml);
        EXPECT_EQ(opened, before + 1) << c.name;
    }
}

TEST_F(LineStyleModes, WithoutASelectedLineNothingIsShownOrChanged)
{
    // Slot 0 deleted, slot 1 live but not selected: slot 0 must not be edited.
    drawPlain(2);
    flow->DeleteLine(0);
    flow->modified = false;
    const FlowLine deleted = flow->Line(0);
    // Pressing OK means that a dialog opened by mistake would also write to a line, which the
    // checks on slot 0 and modified could catch.
    work = ok;
    EXPECT_FALSE(show());
    EXPECT_FALSE(show(false, false, QStringLiteral("x")));
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(flow->Line(0), deleted);
    EXPECT_FALSE(flow->modified);

    // An empty page: slot 0 is free.
    flow->Reset();
    EXPECT_FALSE(show());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(flow->Line(0).Status, LineStatus::Free);
    // The defaults need no line.
    EXPECT_TRUE(show(true));
    EXPECT_EQ(opened, 1);
}

TEST_F(LineStyleModes, TheWindowOpensInsideTheMainWindow)
{
    drawPlain(2);
    // Several lines start 3000 twips from the corner (4500, 3750); the window's bottom (10125)
    // would pass the main window's (8250), so it ends 150 twips above it: 1725 twips.
    select({0, 1});
    QPoint at;
    work = [&](frmLineStyle& d) { at = d.pos(); };
    show();
    // 4500 and 1725 twips are 300 and 115 pixels.
    EXPECT_EQ(at, QPoint(300, 115));
    // The defaults start 1500 twips from the corner.
    show(true);
    // The start of 750 + 1500 = 2250 would again put the bottom, at 8625, past 8250, so the height
    // is the same as before.
    EXPECT_EQ(at, QPoint(200, 115));
    // A main window above the start: 150 twips below its top edge.
    mainWin.setGeometry(100, 300, 700, 500);
    show(true);
    // The window's top is now 4500 twips, below the start of 2250, so y becomes 4650 twips, or 310
    // pixels.
    EXPECT_EQ(at, QPoint(200, 310));
}

TEST_F(LineStyleModes, SeveralLinesKeepTheTextColoursTheyDisagreeOn)
{
    for (int i = 0; i < 2; ++i)
        drawStyled(
            [&](Flow& f) {
                f.setLineTextForeColor(0x111111 + i);
                f.setLineTextBackColor(0x222222 + i);
                f.setLineTextPosition(i == 0 ? 2 : 0);
            },
            QStringLiteral("text%1").arg(i));
    // This line keeps the default colours and position, and its text is "text0" because drawPlain
    // numbers from 0 on every call.
    drawPlain(1);
    select({0, 1, 2});
    work = [](frmLineStyle& d) {
        for (ColorSwatch* s : {d.picTextForeColor, d.picTextBackColor}) {
            EXPECT_TRUE(s->isHidden());
            EXPECT_EQ(s->Tag, "No color");
        }
        EXPECT_EQ(d.picTextForeColor->color(), 0u); // the default stands in
        EXPECT_EQ(d.picTextBackColor->color(), 0xFFFFFFu);
        // -1 means that no position is chosen, as the selected lines disagree. OK then leaves each
        // line's position alone.
        EXPECT_EQ(d.textPosition(), -1);
        ok(d);
    };
    EXPECT_TRUE(show());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(flow->Line(i).lineTextForeColor, 0x111111u + i) << i;
        EXPECT_EQ(flow->Line(i).lineTextBackColor, 0x222222u + i) << i;
    }
    // Only the line without a text position loses its text.
    EXPECT_EQ(flow->Line(0).Text, "text0");
    EXPECT_TRUE(flow->Line(1).Text.isEmpty());
    EXPECT_EQ(flow->Line(2).Text, "text0");

    // A text colour chosen goes to every line.
    testDoubles().dialogs.colors.push_back(QColor(0, 0, 255));
    work = [](frmLineStyle& d) {
        d.cmdTextForeColor->click();
        EXPECT_FALSE(d.picTextForeColor->isHidden());
        EXPECT_TRUE(d.picTextBackColor->isHidden());
        ok(d);
    };
    EXPECT_TRUE(show());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(flow->Line(i).lineTextForeColor, 0xFF0000u) << i;
    EXPECT_EQ(flow->Line(0).lineTextBackColor, 0x222222u);
}

TEST_F(LineStyleModes, TheOpeningKeyEditsTheText)
{
    struct Case
    {
        QString text;
        int position;
        QString typed;
        QString shown;
        int shownPosition;
    };
    // A backspace takes the last character, and a closing line break goes as a whole, so "ab\r\n"
    // becomes "ab". On an empty text it does nothing, and Enter adds nothing.
    const Case cases[] = {
        {"ab", 0, "x", "abx", 2},   // a hidden text shows in the middle with the letter appended
        {"ab", 3, "xy", "abxy", 3}, // a shown one keeps its place
        {"ab", 2, "\b", "a", 2},    {"a", 2, "\b", "", 2},        {"", 1, "\b", "", 1},
        {"ab", 0, "\r", "ab", 2},   {"ab\r\n", 2, "\b", "ab", 2},
    };
    for (const Case& c : cases) {
        const int line = drawStyled([&](Flow& f) { f.setLineTextPosition(c.position); }, c.text);
        select({line});
        work = [&](frmLineStyle& d) {
            EXPECT_EQ(d.lineText(), c.shown) << c.typed.toStdString();
            // The cursor stands at the end so that further typing continues the text.
            EXPECT_TRUE(d.txtLineText->textCursor().atEnd());
            EXPECT_EQ(d.textPosition(), c.shownPosition);
        };
        show(false, false, c.typed);
    }
}

TEST_F(LineStyleModes, ThePreviewBoxIsRememberedAfterOkOnly)
{
    drawPlain(1);
    select({0});
    work = [](frmLineStyle& d) {
        d.chkPreviewColor->click();
        ok(d);
    };
    EXPECT_TRUE(show());
    EXPECT_EQ(flow->colorPreview(), 0);
    // Starts as true so that the check below fails if the dialog never opens.
    bool checked = true;
    work = [&](frmLineStyle& d) { checked = d.chkPreviewColor->isChecked(); };
    EXPECT_FALSE(show());
    EXPECT_FALSE(checked);
    // The unticked box lasted for one opening: cancelling puts the setting back to 1 rather than
    // keeping the 0 stored by the earlier OK.
    EXPECT_EQ(flow->colorPreview(), 1); // cancelled
}

TEST_F(LineStyleModes, CustomXmlIsKeptAsTyped)
{
    drawPlain(1);
    select({0});
    auto type = [&](const QString& text) {
        // The stored work refers to the text parameter, which ends with this call, so a new work
        // must be set before the next show.
        work = [&](frmLineStyle& d) {
            d.customXml->setText(text);
            ok(d);
        };
        return show(false, false, QString(), true);
    };
    EXPECT_TRUE(type(QStringLiteral(" <b>x</b> ")));
    EXPECT_EQ(flow->Line(0).Custom, " <b>x</b> ");
    // The box shows it without its surrounding blanks.
    work = [](frmLineStyle& d) {
        EXPECT_EQ(d.customXml->text(), "<b>x</b>");
        EXPECT_EQ(d.lblValidXML->text(), "OK");
    };
    // This opening is cancelled, so the trimmed text in the box does not replace the stored
    // fragment with its blanks.
    show(false, false, QString(), true);
    // Without the custom XML tab the fragment stays.
    work = ok;
    EXPECT_TRUE(show());
    EXPECT_EQ(flow->Line(0).Custom, " <b>x</b> ");
    // With the tab shown, an empty box clears the fragment, unlike the opening above where the tab
    // was absent.
    EXPECT_TRUE(type(QString()));
    EXPECT_TRUE(flow->Line(0).Custom.isEmpty());
}

// Without a test runner the window waits in its own event loop until Enter or Escape.
TEST(LineStyleWindowModal, WaitsForEnterOrEscape)
{
    FixedWidthTextMeasurer measurer{8, 13};
    Flow flow;
    flow.setTextMeasurer(&measurer);
    flow.Init(30000, 18000);
    flow.DrawLine(321, obj(0, 1000, 1000), obj(1, 6000, 1000), true);
    // Escape comes first, while the line still has its default arrow of 0. After Enter has stored
    // 1, a cancelled change to 1 could not be told from an applied one.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        // The timer is set before the blocking call below and fires once the dialog's own event
        // loop runs, when the dialog is the active modal widget.
        QTimer::singleShot(0, [key] {
            auto* d = qobject_cast<frmLineStyle*>(QApplication::activeModalWidget());
            if (!d) {
                ADD_FAILURE() << "no modal line dialog";
                return;
            }
            d->setArrowSource(1);
            // The key goes to a button inside the dialog, so it must take effect from a focused
            // control too.
            QTest::keyClick(d->chkArrowSource[1], key);
            // If the key did not close the dialog, this does, so the test fails on its checks
            // instead of hanging.
            if (d->isVisible())
                d->reject();
        });
        const bool applied = flow.ShowLineStyleWindow(false, false, 0.0f, 0.0f);
        EXPECT_EQ(applied, key == Qt::Key_Return);
        EXPECT_EQ(flow.Line(0).LineArrowSource, key == Qt::Key_Return ? 1 : 0);
    }
}
