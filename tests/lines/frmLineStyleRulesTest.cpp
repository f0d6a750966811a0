/*
 * Checks finer rules of the line style dialog: which option a mouse release on a sample panel
 * selects, how the width limits the style, and how the tabs steer focus and the default button.
 * The tests drive the real widgets of one shown dialog, which must be the active window because
 * the focus is checked.
 */
#include "lines/frmLineStyle.h"
#include "platform/CustomXmlPanel.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class LineDialogRules : public ::testing::Test
{
protected:
    frmLineStyle dlg;
    void SetUp() override
    {
        dlg.show();
        dlg.activateWindow();
        // Focus events reach only the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.tabLine->setCurrentIndex(frmLineStyle::TabLine);
    }
    // Sends a release without a press, five pixels from the right edge, so y alone decides which
    // option is hit.
    static void releaseAt(QWidget* panel, int y)
    {
        QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(panel->width() - 5, y));
    }
};

} // namespace

TEST_F(LineDialogRules, ABandReachesFromItsTopToItsTopPlusItsHeight)
{
    const QRect first = dlg.chkArrowSource[0]->geometry();
    const QRect second = dlg.chkArrowSource[1]->geometry();
    // The cases below depend on this: with a gap between the options, first.top() + first.height()
    // would not belong to the second one.
    ASSERT_LE(second.top(), first.top() + first.height()); // the bands touch
    struct Case
    {
        int y;
        int selected;
    };
    const Case cases[] = {
        {first.top(), 0},
        {second.top() - 1, 0},
        // Where the bands share a point the later option wins.
        {first.top() + first.height(), 1},
        {second.top() + second.height() / 2, 1},
    };
    for (const Case& c : cases) {
        // Starts from an option that no case expects, so 0 or 1 can come only from the release.
        dlg.setArrowSource(2);
        releaseAt(dlg.picSrc, c.y);
        EXPECT_EQ(dlg.arrowSource(), c.selected) << c.y;
        EXPECT_TRUE(dlg.chkArrowSource[c.selected]->hasFocus()) << c.y;
    }
}

TEST_F(LineDialogRules, EveryWidthAboveOneSelectsSolidAndGoingBackKeepsIt)
{
    for (int width = 2; width <= 5; ++width) {
        // Width 1 has to come first, since the styles are disabled at greater widths and the click
        // on style 3 would do nothing.
        dlg.radBorderWidth[1]->click();
        dlg.radBorderStyle[3]->click();
        dlg.radBorderWidth[static_cast<size_t>(width)]->click();
        EXPECT_EQ(dlg.borderStyle(), 1) << width;
        EXPECT_FALSE(dlg.radBorderStyle[0]->isEnabled()) << width;
        dlg.radBorderWidth[1]->click();
        EXPECT_EQ(dlg.borderStyle(), 1) << width;
        EXPECT_TRUE(dlg.radBorderStyle[3]->isEnabled()) << width;
    }
}

TEST_F(LineDialogRules, CustomXmlVerdictsAndTheDefaultButton)
{
    const std::pair<QString, QString> cases[] = {
        {"", "No custom XML data."},
        {"<Note a=\"1\">text</Note><More/>", "OK"},
        {"plain words", "OK"},
        {"<Note>", "XML is not well-formed."},
        {"<a></b>", "XML is not well-formed."},
    };
    for (const auto& [fragment, verdict] : cases) {
        dlg.customXml->setText(fragment);
        EXPECT_EQ(dlg.lblValidXML->text(), verdict) << fragment.toStdString();
    }

    // The tabs move the focus; OK is not the default button while the fragment has it.
    dlg.setArrowSource(2);
    dlg.tabLine->setCurrentIndex(frmLineStyle::TabCustomXml);
    EXPECT_TRUE(dlg.txtCustom->hasFocus());
    EXPECT_FALSE(dlg.cmdOk->isDefault());
    dlg.tabLine->setCurrentIndex(frmLineStyle::TabLine);
    EXPECT_TRUE(dlg.chkArrowSource[2]->hasFocus());
    EXPECT_TRUE(dlg.cmdOk->isDefault());
    dlg.tabLine->setCurrentIndex(frmLineStyle::TabTextAndColor);
    EXPECT_TRUE(dlg.txtLineText->hasFocus());
    // A not well-formed fragment does not keep OK from closing the window.
    dlg.customXml->setText(QStringLiteral("<a>"));
    QTest::keyClick(dlg.txtLineText, Qt::Key_Return);
    // -1 is the result for OK; cancelling gives 0.
    EXPECT_EQ(dlg.bDialogResultOK, -1);
}
