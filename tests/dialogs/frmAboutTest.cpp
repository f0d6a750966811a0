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
    EXPECT_EQ(about.size(), QSize(603, 469)); // 9045 x 7035 twips
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::mouseClick(about.lblOK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
}

// "OK" is the box's default button, as in every other box: Return, Enter and Space press it, Esc
// closes the box too, and no other key does anything. Typed as the user types, to the widget that
// has the keyboard in the shown, active box.
TEST(AboutBox, ReturnSpaceAndEscCloseItOtherKeysDoNothing)
{
    struct Case
    {
        Qt::Key key;
        bool closes;
        QDialog::DialogCode result;
    };
    const Case cases[] = {
        {Qt::Key_Return, true, QDialog::Accepted}, {Qt::Key_Enter, true, QDialog::Accepted},
        {Qt::Key_Space, true, QDialog::Accepted},  {Qt::Key_Escape, true, QDialog::Rejected},
        {Qt::Key_A, false, QDialog::Rejected},     {Qt::Key_Tab, false, QDialog::Rejected},
    };
    testDoubles().shell.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        frmAbout about(QStringLiteral("https://maker.example/"),
                       QStringLiteral("https://profile.example/me"));
        const auto closed = qScopeGuard([&] { about.close(); });
        about.show();
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->window(), &about);
        QTest::keyClick(focus, c.key);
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
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].target, QStringLiteral("https://maker.example/"));
    EXPECT_EQ(calls[1].target, QStringLiteral("https://profile.example/me"));
    EXPECT_TRUE(about.isVisible());
}
