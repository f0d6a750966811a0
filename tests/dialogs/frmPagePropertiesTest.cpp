/*
 * Checks how the page properties dialog handles its background colour, how it reports OK or
 * Cancel, and that browser mode only displays. The outcome is left in bDialogResultOK, -1 for OK
 * and 0 otherwise, and stays readable after the dialog closes. The colour tests never show the
 * window; those that send keys show it first.
 */
#include "dialogs/frmPageProperties.h"
#include "platform/ColorSwatch.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

TEST(PagePropertiesDialog, DefaultBackgroundHidesTheColourAndUncheckingStartsFromWhite)
{
    frmPageProperties dlg;
    dlg.chkUseDefault->setChecked(true);
    EXPECT_FALSE(dlg.lblBackgroundColor->isEnabled());
    EXPECT_FALSE(dlg.cmdBackgroundColor->isEnabled());
    // isHidden reports the swatch's own state. isVisible would be false here anyway, because the
    // dialog is not shown.
    EXPECT_TRUE(dlg.picBackgroundColor->isHidden());
    // A colour left over from before must not return when the default is unchecked; the swatch
    // restarts at white.
    dlg.picBackgroundColor->setColor(0x123456);
    dlg.chkUseDefault->setChecked(false);
    EXPECT_TRUE(dlg.cmdBackgroundColor->isEnabled());
    EXPECT_FALSE(dlg.picBackgroundColor->isHidden());
    EXPECT_EQ(dlg.picBackgroundColor->color(), 0xFFFFFFu);
}

TEST(PagePropertiesDialog, PaletteTakesAChosenColourOnly)
{
    frmPageProperties dlg;
    dlg.picBackgroundColor->setColor(0x00FF00);
    dlg.cmdBackgroundColor->click(); // cancelled
    EXPECT_EQ(dlg.picBackgroundColor->color(), 0x00FF00u);
    testDoubles().dialogs.colors = {QColor(0x11, 0x22, 0x33)};
    dlg.cmdBackgroundColor->click();
    EXPECT_EQ(dlg.picBackgroundColor->color(), 0x332211u); // red in the low byte
}

TEST(PagePropertiesDialog, OkAndCancelSetTheFlag)
{
    frmPageProperties dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(dlg.bDialogResultOK, -1);
    EXPECT_FALSE(dlg.isVisible());
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_EQ(dlg.bDialogResultOK, 0);
    // Puts the OK value back, so the 0 below must come from Cancel and not from the Esc before it.
    dlg.bDialogResultOK = -1;
    dlg.show();
    dlg.cmdCancel->click();
    EXPECT_EQ(dlg.bDialogResultOK, 0);
}

TEST(PagePropertiesDialog, BrowserModeOnlyShows)
{
    frmPageProperties dlg;
    dlg.setBrowserMode(true);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Page properties [Browser Mode]"));
    EXPECT_FALSE(dlg.cmdOk->isEnabled());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // OK is disabled in this mode, so Enter must neither close the dialog nor set the flag. Esc
    // still closes it.
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.bDialogResultOK, 0);
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.bDialogResultOK, 0);
}
