/*
 * Drives the line style dialog through ShowLineStyleWindow and checks what reaches the selected
 * lines or the defaults. In place of a modal loop, the runner shows the dialog, hands it to the
 * next queued step and rejects it if the step left it open. A step must therefore be queued before
 * the call that opens its dialog. Clicking OK is what applies the edits and makes the call return
 * true; a step that just looks at the dialog ends as a cancel.
 */
#include "FlowTestSupport.h"

#include "lines/frmLineStyle.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "platform/ModalRunner.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <deque>

namespace {

// Works the line dialog each time the window shows it; a dialog left open is closed without OK.
class LineStyleWindow : public FlowTest
{
protected:
    // Taken from the front, one for each dialog shown. With none left, the dialog is simply
    // rejected.
    std::deque<std::function<void(frmLineStyle&)>> steps;
    int shown = 0;
    // Declared after steps and shown, which the lambda uses, so it is destroyed before them.
    ModalRunner::Scope runner{[this](QDialog& d) {
        ++shown;
        d.show();
        if (!steps.empty()) {
            auto step = steps.front();
            // Removed before it runs, so a step that opened another dialog would not be run again
            // for it.
            steps.pop_front();
            // Casting to a reference throws if the dialog is of another type, so a wrong window
            // cannot pass unnoticed.
            step(dynamic_cast<frmLineStyle&>(d));
        }
        if (d.isVisible())
            d.reject();
    }};

    // Lines 0 to n-1, each between its own two objects, all selected.
    void drawSelected(int n)
    {
        for (int k = 0; k < n; ++k)
            draw(obj(2 * k, 1000, 1000 + 2000 * k), obj(2 * k + 1, 6000, 1000 + 2000 * k));
        // With Ctrl down each click adds its line; plain clicks would leave just the last one
        // selected. The slot numbers are right only if the store was empty before.
        flow.setKeyControlDown(true);
        for (int k = 0; k < n; ++k)
            flow.LineClickOperations(k, 1, false);
        flow.setKeyControlDown(false);
    }
    // A real mouse click, so a disabled OK button ignores it as it would for a user.
    static void ok(frmLineStyle& d) { QTest::mouseClick(d.cmdOk, Qt::LeftButton); }
};

} // namespace

TEST_F(LineStyleWindow, NoSelectedLineEditsNothing)
{
    draw(obj(0, 1000, 1000), obj(1, 6000, 1000));
    const FlowLine before = flow.Line(0);
    EXPECT_FALSE(flow.ShowLineStyleWindow(false, false, 0, 0));
    // The window is not even opened when there is nothing to edit.
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(flow.Line(0), before);
}

TEST_F(LineStyleWindow, DefaultsSignalTheNinePropertiesAndChangeNoLine)
{
    // The line is selected on purpose, to show that editing the defaults leaves even a selected
    // line alone.
    drawSelected(1);
    const FlowLine before = flow.Line(0);
    QSignalSpy spy(&flow, &Flow::propertyChanged);
    steps.push_back([](frmLineStyle& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Line Default Style"));
        // isHidden() tells whether the widget itself was hidden; isVisible() would also be false
        // for one that merely sits on a tab not in front.
        EXPECT_TRUE(d.txtLineText->isHidden());
        EXPECT_TRUE(d.chkPreviewColor->isHidden());
        EXPECT_FALSE(d.tabLine->isTabVisible(frmLineStyle::TabAdvanced));
        EXPECT_FALSE(d.tabLine->isTabVisible(frmLineStyle::TabCustomXml));
        d.setBorderWidth(3);
        d.setArrowDestination(2);
        d.chkTransparent->setChecked(true);
        ok(d);
    });
    // Drawing the line has set the flag, so it is cleared to see the dialog set it.
    flow.modified = false;
    EXPECT_TRUE(flow.ShowLineStyleWindow(true, false, 0, 0));
    QStringList keys;
    for (const auto& args : spy)
        keys << args.at(0).toString();
    // The signals come in this fixed order for all nine properties, though the step changed just
    // three.
    EXPECT_EQ(keys, QStringList({"LineBorderStyle", "LineBorderWidth", "LineBorderColor", "LineArrowSource",
                                 "LineArrowDest", "LineTextPosition", "LineTextForeColor",
                                 "LineTextBackColor", "LineTextFillStyle"}));
    EXPECT_TRUE(flow.modified);
    EXPECT_EQ(flow.LineBorderWidth(), 3);
    EXPECT_EQ(flow.LineBorderStyle(), 1);
    EXPECT_EQ(flow.LineArrowDest(), 2);
    EXPECT_EQ(flow.LineTextFillStyle(), 1);
    EXPECT_EQ(flow.Line(0), before);
}

TEST_F(LineStyleWindow, SeveralLinesShareOnlyWhatTheyAgreeOn)
{
    flow.setLineTextFillStyle(1);
    draw(obj(0, 1000, 1000), obj(1, 6000, 1000));
    flow.setLineBorderColor(0x0000FF);
    flow.setLineBorderWidth(3);
    flow.setLineTextFillStyle(0);
    draw(obj(2, 1000, 4000), obj(3, 6000, 4000));
    flow.setKeyControlDown(true);
    flow.LineClickOperations(0, 1, false);
    flow.LineClickOperations(1, 1, false);
    flow.setKeyControlDown(false);
    ASSERT_EQ(flow.GetNumberOfSelectedLines(), 2);
    const ColorValue first = flow.Line(0).LineBorderColor;

    steps.push_back([](frmLineStyle& d) {
        EXPECT_TRUE(d.LineColor->isHidden());
        EXPECT_EQ(d.LineColor->Tag, QStringLiteral("No color"));
        // -1 stands for widths that differ. Left like that, OK gives no line a new width, and the
        // hidden colour swatch protects the colours in the same way.
        EXPECT_EQ(d.borderWidth(), -1);
        EXPECT_FALSE(d.chkTransparent->isChecked());
        EXPECT_TRUE(d.txtLineText->isHidden());
        ok(d);
    });
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0));
    EXPECT_EQ(flow.Line(0).LineBorderColor, first);
    EXPECT_EQ(flow.Line(1).LineBorderColor, 0x0000FFu);
    EXPECT_EQ(flow.Line(0).LineBorderWidth, 1);
    EXPECT_EQ(flow.Line(1).LineBorderWidth, 3);
    EXPECT_EQ(flow.Line(0).LineTextFillStyle, 0); // only some were transparent: now none is

    // The answer for the colour dialog has to be waiting before the palette button is clicked.
    testDoubles().dialogs.colors.push_back(QColor(0, 160, 0));
    steps.push_back([](frmLineStyle& d) {
        QTest::mouseClick(d.cmdPaletteLineColor, Qt::LeftButton);
        d.setBorderWidth(3);
        ok(d);
    });
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0));
    for (int i : {0, 1}) {
        EXPECT_EQ(flow.Line(i).LineBorderColor, Colors::rgb(0, 160, 0));
        EXPECT_EQ(flow.Line(i).LineBorderWidth, 3);
        EXPECT_EQ(flow.Line(i).LineBorderStyle, 1);
    }
}

TEST_F(LineStyleWindow, WideLinesOfDifferentStylesBecomeSolid)
{
    flow.setLineBorderWidth(3);
    flow.setLineBorderStyle(4);
    draw(obj(0, 1000, 1000), obj(1, 6000, 1000));
    flow.setLineBorderStyle(2);
    drawSelected(0);
    draw(obj(2, 1000, 4000), obj(3, 6000, 4000));
    flow.setKeyControlDown(true);
    flow.LineClickOperations(0, 1, false);
    flow.LineClickOperations(1, 1, false);
    flow.setKeyControlDown(false);
    // Makes sure the two lines really hold different styles; otherwise the solid style below would
    // prove nothing.
    ASSERT_NE(flow.Line(0).LineBorderStyle, flow.Line(1).LineBorderStyle);
    steps.push_back([](frmLineStyle& d) {
        EXPECT_EQ(d.borderWidth(), 3);
        // The widths agree on 3 but the styles 4 and 2 do not, so the dialog offers 1, and OK
        // writes it to both lines.
        EXPECT_EQ(d.borderStyle(), 1);
        ok(d);
    });
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0));
    EXPECT_EQ(flow.Line(0).LineBorderStyle, 1);
    EXPECT_EQ(flow.Line(1).LineBorderStyle, 1);
}

TEST_F(LineStyleWindow, OneLineTextAndItsPosition)
{
    flow.setLineTextPosition(0);
    drawSelected(1);
    flow.SetLineText(0, QStringLiteral("ab"));
    struct Case
    {
        QString key;
        QString shown;
        int position;
    };
    // The key that opened the window is typed onto the text: "ab" and "c" give "abc". A carriage
    // return adds nothing, but like the letter it moves the position from 0 to 2 so the text will
    // show. Without a key the position stays 0.
    const Case cases[] = {{QStringLiteral("c"), QStringLiteral("abc"), 2},
                          {QString(QChar(13)), QStringLiteral("ab"), 2},
                          {QString(), QStringLiteral("ab"), 0}};
    for (const Case& c : cases) {
        steps.push_back([&](frmLineStyle& d) {
            EXPECT_EQ(d.lineText(), c.shown);
            EXPECT_EQ(d.txtLineText->textCursor().position(), c.shown.size());
            EXPECT_EQ(d.textPosition(), c.position);
        });
        // The step leaves the dialog open and it is rejected, so the next case starts from "ab"
        // and position 0 again.
        EXPECT_FALSE(flow.ShowLineStyleWindow(false, false, 0, 0, c.key));
    }

    // OK with no text position drops the text; with one it keeps what the box holds.
    steps.push_back([](frmLineStyle& d) { ok(d); });
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0));
    EXPECT_EQ(flow.Line(0).Text, QString());
    steps.push_back([](frmLineStyle& d) {
        d.setTextPosition(3);
        d.setLineText(QStringLiteral("x\r\ny"));
        ok(d);
    });
    // The "q" typed on opening is replaced by the step's own text, so it must not turn up in the
    // result.
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0, QStringLiteral("q")));
    EXPECT_EQ(flow.Line(0).Text, QStringLiteral("x\r\ny"));
    EXPECT_EQ(flow.Line(0).lineTextPosition, 3);
    EXPECT_GT(flow.Label(0).Width, 0); // measured and placed again

    // Character 8 is a backspace and takes one character off the end: "x\r\ny" loses its y and
    // keeps the line break. The single "z" further down leaves an empty text.
    steps.push_back([](frmLineStyle& d) { EXPECT_EQ(d.lineText(), QStringLiteral("x\r\n")); });
    flow.SetLineText(0, QStringLiteral("x\r\ny"));
    flow.ShowLineStyleWindow(false, false, 0, 0, QString(QChar(8)));
    flow.SetLineText(0, QStringLiteral("z"));
    steps.push_back([](frmLineStyle& d) { EXPECT_EQ(d.lineText(), QString()); });
    flow.ShowLineStyleWindow(false, false, 0, 0, QString(QChar(8)));
}

TEST_F(LineStyleWindow, CustomXmlAndGuidOfOneLine)
{
    draw(obj(0, 1000, 1000), obj(1, 6000, 1000));
    // The last argument gives this line a GUID; the one before it has none.
    flow.DrawLine(7, obj(2, 1000, 4000), obj(3, 6000, 4000), false, true);
    flow.LineClickOperations(1, 1, false);
    steps.push_back([](frmLineStyle& d) {
        EXPECT_TRUE(d.tabLine->isTabVisible(frmLineStyle::TabCustomXml));
        EXPECT_TRUE(d.tabLine->isTabVisible(frmLineStyle::TabAdvanced));
        EXPECT_EQ(d.txtGuid->text().size(), 38);
        d.customXml->setText(QStringLiteral("<k>v</k>"));
        ok(d);
    });
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0, {}, true));
    EXPECT_EQ(flow.Line(1).Custom, QStringLiteral("<k>v</k>"));
    steps.push_back([](frmLineStyle& d) {
        // Text of nothing but blanks is stored as empty, which removes the earlier entry.
        d.customXml->setText(QStringLiteral("   "));
        ok(d);
    });
    EXPECT_TRUE(flow.ShowLineStyleWindow(false, false, 0, 0, {}, true));
    EXPECT_EQ(flow.Line(1).Custom, QString());

    // A plain click replaces the selection, so the dialog now gets the line without a GUID, and no
    // custom XML is asked for.
    flow.LineClickOperations(0, 1, false);
    steps.push_back([](frmLineStyle& d) {
        EXPECT_FALSE(d.tabLine->isTabVisible(frmLineStyle::TabAdvanced));
        EXPECT_FALSE(d.tabLine->isTabVisible(frmLineStyle::TabCustomXml));
    });
    EXPECT_FALSE(flow.ShowLineStyleWindow(false, false, 0, 0));
}

TEST_F(LineStyleWindow, CancelAndBrowserModeChangeNothing)
{
    drawSelected(2);
    const FlowLine a = flow.Line(0);
    const FlowLine b = flow.Line(1);
    steps.push_back([](frmLineStyle& d) {
        QTest::mouseClick(d.chkPreviewColor, Qt::LeftButton);
        d.setBorderWidth(5);
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    // Both lines are selected and a plain click on one of several keeps them all, so the dialog
    // still works on both.
    flow.LineClickOperations(0, 1, false);
    EXPECT_FALSE(flow.ShowLineStyleWindow(false, false, 0, 0));
    EXPECT_EQ(flow.colorPreview(), 1);

    // Browser mode is tried for the selected lines and then for the defaults.
    for (bool defaults : {false, true}) {
        steps.push_back([](frmLineStyle& d) {
            EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral(" [Browser Mode]")));
            EXPECT_FALSE(d.cmdOk->isEnabled());
            d.setBorderWidth(5);
            ok(d);
            // Claims an OK result directly, past the disabled button; the call must still return
            // false and change nothing.
            d.bDialogResultOK = -1; // even a dialog closed some other way
        });
        flow.modified = false;
        EXPECT_FALSE(flow.ShowLineStyleWindow(defaults, true, 0, 0));
    }
    EXPECT_EQ(flow.Line(0), a);
    EXPECT_EQ(flow.Line(1), b);
    EXPECT_EQ(flow.LineBorderWidth(), 1);
    EXPECT_FALSE(flow.modified);
}

TEST_F(LineStyleWindow, PlacedBesideTheLine)
{
    // A line from (1000, 1000) to (6000, 4000) on the 12000 x 9000 twip test screen.
    draw(obj(0, 300, 700, 1400, 600), obj(1, 5300, 3700, 1400, 600));
    flow.LineClickOperations(0, 1, false);
    QPoint at;
    QSize size;
    steps.push_back([&](frmLineStyle& d) {
        // Read while the dialog is open, because it is gone when ShowLineStyleWindow returns.
        at = d.pos();
        size = d.size();
    });
    flow.ShowLineStyleWindow(false, false, 0, 0);
    // At 15 twips to the pixel this is 7350 by 6375 twips, the sizes used in the sum below. Its
    // results round to pixels: 1660 / 15 gives 111 and 898 / 15 gives 60.
    EXPECT_EQ(size, QSize(490, 425));
    const PointPair& p = flow.Line(0).points;
    // The drawn ends lie outside the objects: the source's lower edge at 1300 plus 15 gives 1315,
    // and the destination's upper edge at 3700 less 30 gives 3670.
    ASSERT_EQ(p, (PointPair{1500, 1315, 5497, 3670}));
    // Left: centre 3498 less 7350 / 4 gives 1660 twips; top: centre 2492 less 6375 / 4 gives 898.
    EXPECT_EQ(at, QPoint(111, 60));
}
