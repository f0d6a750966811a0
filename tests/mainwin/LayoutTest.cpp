#include "MainWinTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/PageView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Two windows with tool bar and tool box shown, no status bar: every pane where it stands.
TEST(Layout, PaneRectanglesForTwoWindowSizes)
{
    struct Case
    {
        int width, scaleHeight;
        QRect drawBase, vScroll, hScroll;
        int vMax, hMax, addressWidth, toolbar2Left, animLeft;
    } cases[] = {
        {15360, 9000, QRect(1080, 510, 14140, 8475), QRect(13900, 0, 240, 8250), QRect(0, 8235, 13915, 240),
         9825, 16160, 8280, 14310, 14925},
        {21000, 13500, QRect(1080, 510, 19780, 12975), QRect(19540, 0, 240, 12750),
         QRect(0, 12735, 19555, 240), 5325, 10520, 13920, 19950, 20565},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        PaneGeometry g;
        g.LinkAddressLeft = 6000;
        g.Toolbar2Width = 600;
        LayoutInput in;
        in.Width = c.width;
        in.ScaleHeight = c.scaleHeight;
        PaneLayout::apply(in, g);
        EXPECT_EQ(QRect(g.DrawBaseLeft, g.DrawBaseTop, g.DrawBaseWidth, g.DrawBaseHeight), c.drawBase);
        EXPECT_EQ(g.picToolBoxTop, 510);
        EXPECT_EQ(QRect(g.VScrollLeft, g.VScrollTop, g.VScrollWidth, g.VScrollHeight), c.vScroll);
        EXPECT_EQ(QRect(g.HScrollLeft, g.HScrollTop, g.HScrollWidth, g.HScrollHeight), c.hScroll);
        EXPECT_EQ(QPoint(g.maskLeft, g.maskTop), c.hScroll.topRight() + QPoint(1, 0));
        EXPECT_EQ(g.VScrollMax, c.vMax);
        EXPECT_EQ(g.HScrollMax, c.hMax);
        EXPECT_EQ(g.LinkAddressWidth, c.addressWidth);
        EXPECT_EQ(g.Toolbar2Left, c.toolbar2Left);
        EXPECT_EQ(g.picAnimLeft, c.animLeft);
    }
}

// The window's own panes follow its size, at 15 twips per pixel. The layout counts the outer width,
// which the offscreen frame makes 4 pixels wider than the window.
TEST(Layout, PanesFollowTwoWindowSizes)
{
    auto w = startedWindow();
    struct Case
    {
        QSize size;
        int drawBaseWidth, hMax;
    } cases[] = {{QSize(1024, 700), 947, 16100}, {QSize(1400, 900), 1323, 10460}};
    for (const Case& c : cases) {
        w->resize(c.size);
        w->Layout();
        const PaneGeometry& g = w->geometry();
        EXPECT_EQ(w->DrawBase()->geometry().topLeft(), QPoint(72, 34));
        EXPECT_EQ(w->DrawBase()->width(), c.drawBaseWidth);
        EXPECT_EQ(w->DrawBase()->height(), std::lround(g.DrawBaseHeight / 15.0));
        EXPECT_EQ(w->DrawBase()->HScroll()->maximum(), c.hMax);
        EXPECT_EQ(w->DrawBase()->VScroll()->maximum(), g.VScrollMax);
        EXPECT_EQ(w->DrawBase()->HScroll()->singleStep(), 195);
        EXPECT_EQ(w->DrawBase()->VScroll()->pageStep(), 750);
        EXPECT_EQ(w->LinkAddress()->width(), std::lround(g.LinkAddressWidth / 15.0));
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

// The tool bar's "Address" reads whole in the desktop's font, at its own size and at a larger one,
// and the address box begins after it.
TEST(Layout, TheAddressLabelReadsWholeInALargerFont)
{
    const QFont desktop = QApplication::font();
    for (const int pixels : {0, 24}) {
        SCOPED_TRACE(pixels);
        struct RestoreFont
        {
            QFont font;
            ~RestoreFont() { QApplication::setFont(font); }
        } restore{desktop};
        if (pixels > 0) {
            QFont larger = desktop;
            larger.setPixelSize(pixels);
            QApplication::setFont(larger);
        }
        auto w = startedWindow();
        const auto* label = w->findChild<QLabel*>(QStringLiteral("lblAddress"));
        ASSERT_NE(label, nullptr);
        if (pixels > 0) {
            EXPECT_EQ(label->font().pixelSize(), pixels);
        }
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()));
        EXPECT_LT(label->geometry().right(), w->LinkAddress()->geometry().left());
        EXPECT_TRUE(label->isVisible());
    }
}

} // namespace
