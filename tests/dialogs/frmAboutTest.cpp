#include "dialogs/frmAbout.h"
#include "dialogs/ProgramVersion.h"
#include "support/TestDoubles.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

TEST(AboutBox, ShowsTheVersionAndClosesWithEscOrOkOnly)
{
    frmAbout about(QStringLiteral("https://maker.example/"), QStringLiteral("https://profile.example/me"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About zenLattice"));
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("v") + ProgramVersion::text());
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.size(), QSize(603, 469)); // 9045 x 7035 twips
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(&about, Qt::Key_Return);
    QTest::keyClick(&about, Qt::Key_Space);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    about.show();
    QTest::mouseClick(about.lblOK, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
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
