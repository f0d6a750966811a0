#include "MainWinTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/PageView.h"

#include <QComboBox>
#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// What the layout must give for a window of outer width W and client height H (twips), tool bar
// and tool box shown, no status bar, no theme margin.
void expectLayout(const frmMainWin& w, int W, int H)
{
    const PaneGeometry& g = w.geometry();
    EXPECT_EQ(g.DrawBaseLeft, 1080);
    EXPECT_EQ(g.DrawBaseTop, 510);
    EXPECT_EQ(g.picToolBoxTop, 510);
    const int h = H - 510 - 15;
    EXPECT_EQ(g.DrawBaseHeight, h);
    EXPECT_EQ(g.VScrollHeight, h - 240 - 60 + 45 + 30);
    EXPECT_EQ(g.DrawBaseWidth, W - 1220);
    EXPECT_EQ(g.HScrollWidth, W - 1220 - 240 - 60 + 75);
    EXPECT_EQ(g.VScrollLeft, W - 1220 - 240);
    EXPECT_EQ(g.HScrollTop, h - 240);
    EXPECT_EQ(g.VScrollMax, 18000 - h + 240 + 60);
    EXPECT_EQ(g.HScrollMax, 30000 - (W - 1220) + 240 + 60);
    EXPECT_EQ(g.maskLeft, g.HScrollWidth);
    EXPECT_EQ(g.maskTop, g.HScrollTop);
    EXPECT_EQ(g.LinkAddressWidth, W - g.LinkAddressLeft - g.Toolbar2Width - 300 - 180);
    EXPECT_EQ(g.Toolbar2Left, g.LinkAddressLeft + g.LinkAddressWidth + 30);
    EXPECT_EQ(g.picAnimLeft, g.Toolbar2Left + g.Toolbar2Width + 15);
    // The widgets stand where the twips say, at 15 twips per pixel.
    EXPECT_EQ(w.DrawBase()->geometry(), QRect(72, 34, std::lround((W - 1220) / 15.0), std::lround(h / 15.0)));
    EXPECT_EQ(w.DrawBase()->VScroll()->maximum(), g.VScrollMax);
    EXPECT_EQ(w.DrawBase()->HScroll()->maximum(), g.HScrollMax);
    EXPECT_EQ(w.DrawBase()->HScroll()->singleStep(), 195);
    EXPECT_EQ(w.DrawBase()->VScroll()->pageStep(), 750);
    EXPECT_EQ(w.LinkAddress()->width(), std::lround(g.LinkAddressWidth / 15.0));
}

TEST(Layout, PanesFollowTwoWindowSizes)
{
    auto w = startedWindow();
    for (const QSize size : {QSize(1024, 700), QSize(1400, 900)}) {
        w->resize(size);
        w->Layout();
        EXPECT_EQ(w->outerWidthTwips(), w->frameGeometry().width() * 15);
        expectLayout(*w, w->outerWidthTwips(), w->scaleHeightTwips());
    }
}

TEST(Layout, HiddenPanesAndRoomlessWindows)
{
    PaneGeometry g;
    LayoutInput in;
    in.Width = 15360;
    in.ScaleHeight = 9000;
    g.LinkAddressLeft = 6000;
    g.Toolbar2Width = 600;
    PaneLayout::apply(in, g);
    const int addressWidth = g.LinkAddressWidth;
    EXPECT_EQ(addressWidth, 15360 - 6000 - 600 - 300 - 180);

    // Tool box and tool bar hidden, status bar shown.
    in.toolBoxVisible = false;
    in.toolBarVisible = false;
    in.statusBarVisible = true;
    PaneLayout::apply(in, g);
    EXPECT_EQ(g.DrawBaseLeft, 30);
    EXPECT_EQ(g.DrawBaseTop, 30);
    EXPECT_EQ(g.DrawBaseHeight, 9000 - 30 - 15 - 375);
    EXPECT_EQ(g.DrawBaseWidth, 15360 - 1220 + 1050);

    // A window narrower than its toolbar items keeps the address box; one lower than the panes
    // keeps the viewport's height.
    in = LayoutInput{};
    in.Width = 6500;
    in.ScaleHeight = 400;
    const int height = g.DrawBaseHeight;
    PaneLayout::apply(in, g);
    EXPECT_EQ(g.LinkAddressWidth, addressWidth);
    EXPECT_EQ(g.DrawBaseHeight, height);

    // A viewport a little higher than the page (but the window not by 1500 twips): the range
    // would end below its start and is kept at 0 instead.
    in.Width = 15360;
    in.ScaleHeight = 19400;
    PaneLayout::apply(in, g);
    EXPECT_EQ(g.VScrollMax, 0);

    // A window higher than the page by more than 1500 twips, wider by more than 450: no ranges.
    in.Width = 31000;
    in.ScaleHeight = 19600;
    PaneLayout::apply(in, g);
    EXPECT_EQ(g.VScrollMax, 0);
    EXPECT_EQ(g.HScrollMax, 0);
}

TEST(Layout, ThemeMarginKeepsRoomRightOfTheBarAndTheAddressBox)
{
    PaneGeometry g;
    LayoutInput in;
    in.Width = 15360;
    in.ScaleHeight = 9000;
    in.iThemeMargin = 105;
    PaneLayout::apply(in, g);
    EXPECT_EQ(g.VScrollLeft, 15360 - 1220 - 240 - 105);
    EXPECT_EQ(g.LinkAddressWidth, 15360 - g.LinkAddressLeft - g.Toolbar2Width - 300 - 180 - 105);
}

TEST(Layout, MinimisingReleasesTheBackBufferOnce)
{
    auto w = startedWindow();
    ASSERT_TRUE(w->renderer().hasBackBuffer());
    w->setWindowState(Qt::WindowMinimized);
    w->Layout();
    EXPECT_FALSE(w->renderer().hasBackBuffer());
    w->FreeBackBuffer(); // closing while minimised finds none
    EXPECT_FALSE(w->renderer().hasBackBuffer());
    w->setWindowState(Qt::WindowNoState);
    w->Layout();
    EXPECT_TRUE(w->renderer().hasBackBuffer());
}

} // namespace
