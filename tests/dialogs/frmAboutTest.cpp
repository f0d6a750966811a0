/*
 * Checks what the about box shows, which input closes it and which pages its pictures open. The
 * page addresses are handed to the constructor, and opened pages are read back from the call list
 * in testDoubles().shell. That list outlives a single box, so the key test empties it before it
 * starts.
 */
#include "dialogs/frmAbout.h"
#include "dialogs/ProgramVersion.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

TEST(AboutBox, ShowsTheVersionAndClosesWithOk)
{
    frmAbout about(QStringLiteral("https://maker.example/"), QStringLiteral("https://profile.example/me"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About zenLattice"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("v") + ProgramVersion::text());
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    // At 15 twips to the pixel, 9045 / 15 = 603 and 7035 / 15 = 469.
    EXPECT_EQ(about.size(), QSize(603, 469)); // 9045 x 7035 twips
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.lblOK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// Esc closes the box, and no other key does anything: not Return, Enter or Space either, since
// "OK" is a link to click. Typed as the user types, to where the keyboard is in the shown, active
// box.
TEST(AboutBox, EscClosesItAndNoOtherKeyDoesAnything)
{
    struct Case
    {
        Qt::Key key;
        bool closes;
        // Compared only where closes is true.
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {Qt::Key_Escape, true, QDialog::Rejected}, {Qt::Key_Return, false, QDialog::Rejected},
        {Qt::Key_Enter, false, QDialog::Rejected}, {Qt::Key_Space, false, QDialog::Rejected},
        {Qt::Key_A, false, QDialog::Rejected},     {Qt::Key_Tab, false, QDialog::Rejected},
    };
    // Emptied once, not for each key, so a page opened by one key also fails the cases after it.
    testDoubles().shell.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        frmAbout about(QStringLiteral("https://maker.example/"),
                       QStringLiteral("https://profile.example/me"));
        // Closes the box at the end of each pass, even when an ASSERT returns early; declared
        // after about, it runs before about is destroyed.
        const auto closed = qScopeGuard([&] { about.close(); });
        about.show();
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
        // With no focused widget the key goes to the active window itself.
        QWidget* to =
            QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->window(), &about);
        QTest::keyClick(to, c.key);
        EXPECT_EQ(about.isVisible(), !c.closes);
        if (c.closes) {
            EXPECT_EQ(about.result(), c.result);
        }
        EXPECT_TRUE(testDoubles().shell.calls.empty());
    }
}

TEST(AboutBox, LogoAndSmallPictureOpenTheirPagesAndTheBoxStays)
{
    frmAbout about(QStringLiteral("https://maker.example/"), QStringLiteral("https://profile.example/me"));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.imgLogo, Qt::LeftButton);
    QTest::mouseClick(about.Image2, Qt::LeftButton);
    const auto& calls = testDoubles().shell.calls;
    // Stops here on a wrong count, since the indexing below needs both entries; they stand in
    // click order.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].target, QStringLiteral("https://maker.example/"));
    EXPECT_EQ(calls[1].target, QStringLiteral("https://profile.example/me"));
    EXPECT_TRUE(about.isVisible());
}
