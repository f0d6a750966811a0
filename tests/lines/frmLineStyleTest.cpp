/*
 * Exercises the line style dialog through mouse, keyboard and drag events and checks its values
 * and the state of its controls. Colour choices come from the queue of a test double, so no real
 * colour dialog opens. The tests touch the rules that tie controls together: width and dash style,
 * text position and text controls, swatches and the preview in the text box.
 */
#include "lines/frmLineStyle.h"
#include "platform/ColorSwatch.h"
#include "platform/CustomXmlPanel.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LineDialog : public ::testing::Test
{
protected:
    frmLineStyle dlg;
    void SetUp() override
    {
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // Clicks close to the left edge at half height, where the mark of a radio button or check box
    // is. The centre of a wide button may lie beyond its text and miss.
    void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2)); }
    QColor boxBack() const { return dlg.txtLineText->palette().color(QPalette::Base); }
    QColor boxText() const { return dlg.txtLineText->palette().color(QPalette::Text); }
};

} // namespace

// Dashed styles exist for width 1 alone. Choosing width 2 turns style 4 into style 1 and disables
// the choice; going back to width 1 enables it again but does not bring style 4 back.
TEST_F(LineDialog, DashStylesOnlyAtWidthOne)
{
    dlg.tabLine->setCurrentIndex(frmLineStyle::TabLine);
    dlg.setBorderStyle(4);
    click(dlg.radBorderWidth[2]);
    EXPECT_EQ(dlg.borderStyle(), 1);
    EXPECT_FALSE(dlg.picStyle->isEnabled());
    for (QRadioButton* s : dlg.radBorderStyle)
        EXPECT_FALSE(s->isEnabled());
    // Clicks on the style samples do nothing now.
    const QRect dashed = dlg.radBorderStyle[2]->geometry();
    // The point is level with the option for style 2 but 30 pixels to its right, so it falls on
    // the drawn sample and not on the button.
    QTest::mouseClick(dlg.picStyle, Qt::LeftButton, {}, QPoint(dashed.right() + 30, dashed.center().y()));
    EXPECT_EQ(dlg.borderStyle(), 1);

    click(dlg.radBorderWidth[1]);
    EXPECT_EQ(dlg.borderStyle(), 1);
    EXPECT_TRUE(dlg.picStyle->isEnabled());
    for (QRadioButton* s : dlg.radBorderStyle)
        EXPECT_TRUE(s->isEnabled());
}

TEST_F(LineDialog, ClicksOnTheSamplesSelectTheirOption)
{
    dlg.tabLine->setCurrentIndex(frmLineStyle::TabLine);
    struct Case
    {
        QWidget* panel;
        QRadioButton* option;
        std::function<int()> selected;
        int index;
    };
    const Case cases[] = {
        {dlg.picSrc, dlg.chkArrowSource[2], [&] { return dlg.arrowSource(); }, 2},
        {dlg.picDst, dlg.chkArrowDestination[1], [&] { return dlg.arrowDestination(); }, 1},
        {dlg.picWidth, dlg.radBorderWidth[4], [&] { return dlg.borderWidth(); }, 4},
        {dlg.picWidth, dlg.radBorderWidth[1], [&] { return dlg.borderWidth(); }, 1},
        {dlg.picStyle, dlg.radBorderStyle[0], [&] { return dlg.borderStyle(); }, 0},
        {dlg.picStyle, dlg.radBorderStyle[5], [&] { return dlg.borderStyle(); }, 5},
    };
    for (const Case& c : cases) {
        const QRect g = c.option->geometry();
        // The click lands near the right edge of the panel at the height of the option, so the
        // panel has to work out which option is meant.
        QTest::mouseClick(c.panel, Qt::LeftButton, {}, QPoint(c.panel->width() - 5, g.center().y()));
        EXPECT_EQ(c.selected(), c.index);
        EXPECT_TRUE(c.option->hasFocus());
    }
}

TEST_F(LineDialog, WithoutATextPositionTheTextControlsRest)
{
    // Option 0 has no visible button, so a user cannot choose it; the test sets it in code.
    // isHidden() is used because it tells an explicit hide from a widget that merely sits on a tab
    // not in front.
    EXPECT_TRUE(dlg.chkLineTextPosition[0]->isHidden());
    dlg.setTextPosition(0);
    for (QWidget* w :
         std::initializer_list<QWidget*>{dlg.txtLineText, dlg.lblLineText, dlg.lblTextColor, dlg.lblBackColor,
                                         dlg.cmdTextForeColor, dlg.cmdTextBackColor, dlg.chkTransparent})
        EXPECT_FALSE(w->isEnabled());
    // The line colour does not depend on the text and stays available.
    EXPECT_TRUE(dlg.cmdPaletteLineColor->isEnabled());
    click(dlg.chkLineTextPosition[2]);
    EXPECT_EQ(dlg.textPosition(), 2);
    EXPECT_TRUE(dlg.txtLineText->isEnabled());
    EXPECT_TRUE(dlg.chkTransparent->isEnabled());
}

TEST_F(LineDialog, ColoursMarksAndPreview)
{
    auto& fake = testDoubles().dialogs;
    dlg.picTextForeColor->setColor(Colors::rgb(1, 1, 1));
    dlg.picTextForeColor->Tag = QStringLiteral("No color");
    dlg.picTextForeColor->hide();
    // The queue is still empty, and the test double treats that as a cancelled dialog.
    click(dlg.cmdTextForeColor); // cancelled
    fake.colors.push_back(QColor(1, 1, 1));
    click(dlg.cmdTextForeColor); // the same colour
    // Neither cancelling nor picking the colour already set counts as a choice, so the swatch
    // stays hidden and keeps its mark.
    EXPECT_TRUE(dlg.picTextForeColor->isHidden());
    EXPECT_EQ(dlg.picTextForeColor->Tag, QStringLiteral("No color"));

    fake.colors.push_back(QColor(0, 0, 200));
    click(dlg.cmdTextForeColor);
    // A different colour shows the swatch, clears the mark and recolours the text box at once.
    EXPECT_FALSE(dlg.picTextForeColor->isHidden());
    EXPECT_EQ(dlg.picTextForeColor->Tag, QString());
    EXPECT_EQ(boxText(), QColor(0, 0, 200));

    // The line colour dragged onto the text colour.
    dlg.LineColor->setColor(Colors::rgb(200, 0, 0));
    QMimeData mime;
    // A swatch passes its colour as a decimal number in text form, under its own MIME type.
    mime.setData(ColorSwatch::kMimeType, QByteArray::number(dlg.LineColor->color()));
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.picTextForeColor, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dlg.picTextForeColor, &drop);
    EXPECT_EQ(dlg.picTextForeColor->color(), Colors::rgb(200, 0, 0));
    EXPECT_EQ(boxText(), QColor(200, 0, 0));

    // After this click the text box shows plain black on white, although the swatch still holds
    // the red dropped on it.
    click(dlg.chkPreviewColor);
    EXPECT_EQ(boxText(), QColor(Qt::black));
    EXPECT_EQ(boxBack(), QColor(Qt::white));
}

TEST_F(LineDialog, EnterPressesOkExceptInTheCustomXmlAndEscapeCancels)
{
    EXPECT_EQ(dlg.lblValidXML->text(), QStringLiteral("No custom XML data."));
    dlg.txtLineText->setFocus();
    QTest::keyClicks(dlg.txtLineText, QStringLiteral("one"));
    QTest::keyClick(dlg.txtLineText, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(dlg.txtLineText, QStringLiteral("two"));
    // The line break made by Ctrl+Return comes back as a carriage return and a line feed.
    EXPECT_EQ(dlg.lineText(), QStringLiteral("one\r\ntwo"));
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(dlg.txtLineText, Qt::Key_Return);
    EXPECT_EQ(dlg.bDialogResultOK, -1);
    EXPECT_FALSE(dlg.isVisible());

    // The same dialog is shown again, so bDialogResultOK still holds -1 from the first round until
    // Escape sets it to 0.
    dlg.show();
    dlg.tabLine->setCurrentIndex(frmLineStyle::TabCustomXml);
    dlg.txtCustom->setFocus();
    QTest::keyClicks(dlg.txtCustom, QStringLiteral("<a>"));
    QTest::keyClick(dlg.txtCustom, Qt::Key_Return);
    // In the custom XML box Return belongs to the text, so the dialog must stay open.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.lblValidXML->text(), QStringLiteral("XML is not well-formed."));
    QTest::keyClick(dlg.txtCustom, Qt::Key_Escape);
    EXPECT_EQ(dlg.bDialogResultOK, 0);
    EXPECT_FALSE(dlg.isVisible());
}
