/*
 * Drives the options dialog with real clicks, keys and focus events and checks what ends up in its
 * boxes and public members. The grid conversion is tested through static functions that need no
 * window. The other tests share a fixture that builds and shows a new dialog for each test. What
 * the program would supply, such as the current page's address, is assigned straight to the
 * dialog's members before a button is clicked, and the file picker's answer is queued in the
 * shared test doubles.
 */
#include "dialogs/frmOptions.h"
#include "support/TestDoubles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class OptionsDialog : public ::testing::Test
{
protected:
    frmOptions dlg;
    void SetUp() override
    {
        dlg.show();
        // A fatal failure in SetUp skips the test body, so no keys are sent to a window that never
        // appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    }
    // Delivers the focus-out event directly, so the box need not have had the focus. sendEvent
    // returns only after the handler has run, so the text can be checked on the next line.
    static void leave(QLineEdit* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
};

} // namespace

TEST(OptionsGrid, TwipsShowAsPixelsAndComeBackAsWholeTwips)
{
    struct Case
    {
        int twips;
        const char* shown;
    };
    // At 15 twips to the pixel, 100 twips is 100 / 15 = 6.66666666666667 pixels. The shortened
    // fraction times 15 is not exactly 100, yet it has to come back as 100, or opening and
    // confirming the dialog would shift the grid.
    for (const Case& c : {Case{90, "6"}, Case{100, "6.66666666666667"}, Case{15, "1"}, Case{375, "25"}}) {
        EXPECT_EQ(frmOptions::gridToText(c.twips, 15), QString::fromLatin1(c.shown)) << c.twips;
        EXPECT_EQ(frmOptions::gridFromText(QString::fromLatin1(c.shown), 15), c.twips) << c.shown;
    }
    // Whatever the box holds, the grid stays between 1 and 25 pixels.
    struct Back
    {
        const char* text;
        int twips;
    };
    // Text that is no number counts as too small and gives 1 pixel, 15 twips. "40" is cut to 25
    // pixels, 375 twips. "1e9" is read as a number, and 15 times that would not fit an int, so the
    // limit has to apply before the conversion.
    for (const Back& b : {Back{"7", 105}, Back{"", 15}, Back{"0", 15}, Back{"00", 15}, Back{"40", 375},
                          Back{"x1", 15}, Back{"nan", 15}, Back{"1e9", 375}})
        EXPECT_EQ(frmOptions::gridFromText(QString::fromLatin1(b.text), 15), b.twips) << b.text;
}

TEST_F(OptionsDialog, GridBoxesTakeTwoDigitsAndBackspaceOnly)
{
    QLineEdit* box = dlg.txtGridX;
    box->setFocus();
    box->clear();
    QTest::keyClicks(box, QStringLiteral("123"));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    QTest::keyClicks(box, QStringLiteral("a-:.+ "));
    EXPECT_EQ(box->text(), QStringLiteral("12"));
    box->clear();
    // A single digit would fit the empty box, so only a refusal of pasting itself can leave it
    // empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString());
    QTest::keyClicks(box, QStringLiteral("12"));
    // With both digits selected the 9 replaces them, so a full box must still accept a key when
    // there is a selection.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_9);
    EXPECT_EQ(box->text(), QStringLiteral("9"));
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QString());
}

TEST_F(OptionsDialog, LeavingAGridBoxKeepsItBetweenOneAndTwentyFive)
{
    struct Case
    {
        const char* typed;
        const char* after;
    };
    for (const Case& c : {Case{"", "1"}, Case{"40", "25"}, Case{"0", "1"}, Case{"7", "7"},
                          Case{"6.66666666666667", "6.66666666666667"}}) {
        // setText bypasses the key filter, which is how a long fraction can get into the box.
        // Leaving must not round or shorten it, or a grid of 100 twips would change just by
        // passing through the box.
        dlg.txtGridY->setText(QString::fromLatin1(c.typed));
        leave(dlg.txtGridY);
        EXPECT_EQ(dlg.txtGridY->text(), QString::fromLatin1(c.after)) << c.typed;
    }
}

TEST_F(OptionsDialog, HomePageButtons)
{
    dlg.DefaultHomePage = QStringLiteral("/data/zenLattice Home.wvm");
    // This text is no path but stands for the default page, so Use Current has to put
    // DefaultHomePage in the box instead.
    dlg.LinkAddressText = QStringLiteral("ZENLATTICE home");
    dlg.cmdUseCurrent->click();
    EXPECT_EQ(dlg.txtLinkAddress->text(), dlg.DefaultHomePage);
    dlg.LinkAddressText = QStringLiteral("/maps/a.wvm");
    dlg.cmdUseCurrent->click();
    EXPECT_EQ(dlg.txtLinkAddress->text(), QStringLiteral("/maps/a.wvm"));
    dlg.cmdUseBlank->click();
    EXPECT_EQ(dlg.txtLinkAddress->text(), QString());
    dlg.cmdUseDefault->click();
    EXPECT_EQ(dlg.txtLinkAddress->text(), dlg.DefaultHomePage);
}

TEST_F(OptionsDialog, BrowserCommandFollowsTheInternetExplorerBox)
{
    EXPECT_TRUE(dlg.hiddenControls->isHidden());
    dlg.chkInternetExplorer->setChecked(true);
    EXPECT_FALSE(dlg.txtBrowser->isEnabled());
    EXPECT_FALSE(dlg.cmdChooseBrowser->isEnabled());
    dlg.chkInternetExplorer->setChecked(false);
    EXPECT_TRUE(dlg.txtBrowser->isEnabled());
    EXPECT_TRUE(dlg.lblOther->isEnabled());

    dlg.txtBrowser->setText(QStringLiteral("old"));
    // With no file queued the picker counts as cancelled, and the old command must survive
    // unchanged.
    dlg.cmdChooseBrowser->click(); // cancelled
    EXPECT_EQ(dlg.txtBrowser->text(), QStringLiteral("old"));
    testDoubles().dialogs.openFiles = {QStringLiteral("/usr/bin/firefox")};
    dlg.cmdChooseBrowser->click();
    EXPECT_EQ(dlg.txtBrowser->text(), QStringLiteral("/usr/bin/firefox \"%1\""));
}

TEST_F(OptionsDialog, EscDoesNothingCancelLeavesNoTagOkSetsIt)
{
    dlg.txtGridX->setText(QString());
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    dlg.cmdCancel->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.cmdOkTag, QString());

    dlg.show();
    // Enter confirms before the focus has left the box, so the correction made on leaving has not
    // happened yet. The empty box must still end up as "1".
    dlg.txtGridX->setText(QString()); // confirmed with Enter while it still has the focus
    dlg.txtGridX->setFocus();
    QTest::keyClick(dlg.txtGridX, Qt::Key_Return);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.cmdOkTag, QStringLiteral("OK"));
    EXPECT_EQ(dlg.txtGridX->text(), QStringLiteral("1"));
}

TEST_F(OptionsDialog, TheHomePageIsUntrustedOnlyWhileItHoldsTheAddressTakenFromSuchAPage)
{
    const QString taken = QStringLiteral("/maps/from-the-web.wvm");
    dlg.DefaultHomePage = QStringLiteral("/data/zenLattice Home.wvm");
    dlg.UntrustedHomePage = taken; // the stored home page, not trusted
    dlg.txtLinkAddress->setText(taken);
    EXPECT_TRUE(dlg.homePageUntrusted());
    // An address the user types is the user's own.
    dlg.txtLinkAddress->setFocus();
    dlg.txtLinkAddress->selectAll();
    QTest::keyClicks(dlg.txtLinkAddress, QStringLiteral("/maps/mine.wvm"));
    EXPECT_FALSE(dlg.homePageUntrusted());

    struct Case
    {
        bool boxUntrusted; // the page "Use Current" takes
        QPushButton* button;
        bool untrusted;
    };
    const Case cases[] = {
        {true, dlg.cmdUseCurrent, true},
        {false, dlg.cmdUseCurrent, false},
        {true, dlg.cmdUseDefault, false},
        {true, dlg.cmdUseBlank, false},
    };
    // Every case first takes the address as untrusted, so the second click starts from a marked
    // home page. In the second row that click takes the same address with the flag now false: the
    // text stays equal, so the click itself has to drop the mark.
    for (const Case& c : cases) {
        dlg.LinkAddressText = taken;
        dlg.LinkAddressUntrusted = true;
        dlg.cmdUseCurrent->click();
        dlg.LinkAddressUntrusted = c.boxUntrusted;
        c.button->click();
        EXPECT_EQ(dlg.homePageUntrusted(), c.untrusted) << c.button->text().toStdString();
    }
}
