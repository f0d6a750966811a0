/*
 * Pins down the conversions between twips and pixels that cDraw makes in both directions. Without
 * a drawing the scale is 15 twips per pixel; BeginDraw changes it through the ratio or the
 * printer's resolution. The tests therefore convert between BeginDraw and EndDraw where a target
 * matters. The metafile frame is a separate static calculation and needs no instance.
 */
#include "RenderTestUtil.h"
#include "render/cDraw.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RenderTest;

TEST(cDrawUnits, FreshInstanceState)
{
    cDraw d;
    EXPECT_TRUE(d.UseTwips);
    EXPECT_TRUE(d.EnableAntialiasing);
    EXPECT_FALSE(d.bDrawScreenTipsAndShortcuts);
    EXPECT_EQ(d.CurrentTarget, 0);
    EXPECT_EQ(d.CurrentSubTarget, 0);
    EXPECT_EQ(d.DstPrinter, nullptr);
    EXPECT_TRUE(d.DefaultTargetFrame.isEmpty());
    EXPECT_EQ(d.DrawWidth(), 0);
    EXPECT_EQ(d.FillColor(), 0u);
    EXPECT_TRUE(d.FontName().isEmpty());
    EXPECT_EQ(d.FontSize(), 0);
    EXPECT_FALSE(d.FontTransparent());
    EXPECT_EQ(d.TargetDC(), nullptr);
}

TEST(cDrawUnits, TwipsBecomePixelsAtFifteenRoundedHalfEven)
{
    cDraw d;
    const struct
    {
        // The pairs sit on both sides of the rounding step: 7 / 15 = 0.47 gives 0 and 8 / 15 =
        // 0.53 gives 1, with the same pattern below zero.
        int twips, pixels;
    } cases[] = {
        {1500, 100}, {7, 0}, {8, 1}, {22, 1}, {23, 2}, {-8, -1}, {0, 0}, {-7, 0}, {30000, 2000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d.TToPX(c.twips), c.pixels) << c.twips;
        EXPECT_EQ(d.TToPY(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(d.PToTX(100), 1500);
    EXPECT_EQ(d.PToTY(100), 1500);
}

TEST(cDrawUnits, PixelsBecomeTwipsAtTheScreensOwnScale)
{
    cDraw d;
    d.setScreenTwipsPerPixel(12, 12);
    EXPECT_EQ(d.TToPX(1500), 100); // the drawing scale stays 15
    // Only this direction follows the screen's scale: 100 x 12 = 1200.
    EXPECT_EQ(d.PToTX(100), 1200);
    EXPECT_EQ(d.PToTY(100), 1200);
}

TEST(cDrawUnits, RatioScalesScreenLikeTargetsAndNonPositiveRatiosAreIgnored)
{
    QImage img = whiteImage(10, 10);
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 2.0));
    // A ratio of 2 doubles the twips per pixel to 30, so 1500 / 30 = 50, and the way back
    // multiplies by the same 30.
    EXPECT_EQ(d.TToPX(1500), 50);
    EXPECT_EQ(d.PToTX(50), 1500);
    d.EndDraw();

    // The ratio of 2 from the drawing before must not linger: a ratio of 0 gives the plain 15
    // twips per pixel again.
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 0.0));
    EXPECT_EQ(d.TToPX(1500), 100);
    d.EndDraw();
}

TEST(cDrawUnits, PrinterConvertsAtItsResolution)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath(QStringLiteral("u.pdf")), 600);
    cDraw d;
    // The printer has to be set before BeginDraw, which takes the resolution for the conversions
    // from it.
    d.DstPrinter = printer.get();
    ASSERT_TRUE(d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    EXPECT_EQ(d.TToPX(1440), 600);
    EXPECT_EQ(d.TToPY(1440), 600);
    EXPECT_EQ(d.TToPX(3), 1); // 1.25
    EXPECT_EQ(d.PToTX(600), 1440);
    // 5 pixels x 2.4 twips = 12.
    EXPECT_EQ(d.PToTY(5), 12);
    d.EndDraw();
}

TEST(cDrawUnits, MetafileFrameIsWholeHundredthsOfAMillimetrePerPixel)
{
    // 320 mm over 1280 pixels: 25 hundredths per pixel, so 1000 pixels are 25000 hundredths.
    EXPECT_EQ(cDraw::metafileFrame(QSize(1280, 1024), QSize(320, 256), QSize(1000, 500)),
              QSize(25000, 12500));
    // 344 mm over 1366 pixels is 25.18, rounded to 25.
    EXPECT_EQ(cDraw::metafileFrame(QSize(1366, 768), QSize(344, 194), QSize(10, 10)), QSize(250, 250));
    // A screen without a size gives an empty frame, although the pixel count would otherwise be a
    // divisor.
    EXPECT_EQ(cDraw::metafileFrame(QSize(0, 0), QSize(0, 0), QSize(10, 10)), QSize(0, 0));
}
