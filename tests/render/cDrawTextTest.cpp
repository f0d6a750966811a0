/*
 * Checks how cDraw measures text and puts it out, with script text and drawn pixels as the
 * evidence. A measurer with a fixed character size stands in for real fonts, so widths and line
 * breaks follow from plain arithmetic. It is either handed to one drawing or swapped in for the
 * whole process. The last test does without it and draws on an image, so it checks bounds for the
 * ink rather than exact positions.
 */
#include "RenderTestUtil.h"
#include "render/cDraw.h"
#include "support/FixedWidthTextMeasurer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RenderTest;

TEST(cDrawText, MeasuresInTwipsOrPixels)
{
    FixedWidthTextMeasurer measurer(8, 13);
    cDraw d;
    d.setTextMeasurer(&measurer);
    ASSERT_TRUE(d.BeginDraw(DrawTargetScript, 0, {}, {}, 0, 0, nullptr, 1.0));
    // Three characters of 8 pixels are 24 pixels, and 24 x 15 twips gives 360. The height is 13 x
    // 15 = 195.
    EXPECT_EQ(d.TextWidth(QStringLiteral("abc")), 360);
    EXPECT_EQ(d.TextHeight(QStringLiteral(" ")), 195);
    d.UseTwips = false;
    EXPECT_EQ(d.TextWidth(QStringLiteral("abc")), 24);
    EXPECT_EQ(d.TextHeight(QStringLiteral(" ")), 13);
    d.EndDraw();

    // On paper the measure is the printer's pixels in twips, rounded.
    QTemporaryDir dir;
    // 600 dots per inch make 1440 / 600 = 2.4 twips per pixel. The drawing gets a bare pointer to
    // this printer, so the printer has to outlive it.
    auto printer = pdfPrinter(dir.filePath(QStringLiteral("m.pdf")), 600);
    cDraw p;
    p.setTextMeasurer(&measurer);
    p.DstPrinter = printer.get();
    ASSERT_TRUE(p.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    EXPECT_EQ(p.TextWidth(QStringLiteral("abc")), 58); // 24 x 2.4 = 57.6
    EXPECT_EQ(p.TextHeight(QStringLiteral("x")), 31);  // 13 x 2.4 = 31.2
    p.UseTwips = false;
    EXPECT_EQ(p.TextWidth(QStringLiteral("abc")), 24);
    p.EndDraw();
}

TEST(cDrawText, TheProcessWideMeasurerCanBeReplaced)
{
    FixedWidthTextMeasurer measurer(10, 20);
    ScopedService<TextMeasurer> scoped(measurer);
    cDraw d;
    // The drawing has no measurer of its own here, so the replaced one answers: 2 x 10 x 15 and 20
    // x 15.
    EXPECT_EQ(d.TextWidth(QStringLiteral("ab")), 300);
    EXPECT_EQ(d.TextHeight(QStringLiteral("ab")), 300);
}

TEST(cDrawText, WrappedTextGoesOutLineByLine)
{
    // "ab " is 360 twips and fits 450; "ab cd" does not. Three measured lines of 195 in a box of
    // 750: the block starts at nearest(375 - 292.5 - 30) = 52 twips.
    FixedWidthTextMeasurer measurer(8, 13);
    cDraw d;
    d.setTextMeasurer(&measurer);
    ASSERT_TRUE(d.BeginDraw(DrawTargetScript, 0, {}, {}, 0, 0, nullptr, 1.0));
    // An empty drawing begun with the same arguments yields the script's fixed part. Its length is
    // cut off below, which leaves just the text calls.
    const QString before = d.EndDraw();
    ASSERT_TRUE(d.BeginDraw(DrawTargetScript, 0, {}, {}, 0, 0, nullptr, 1.0));
    // 52 twips are 3.47 pixels, written as 3. The second line at 52 + 195 = 247 twips is 16.47
    // pixels, written as 16.
    d.PrintTextToCoordinates(QStringLiteral("ab cd"), 0, 0, 450, 750, 0, false, false);
    d.PrintSingleWord(0, 0, 30, QStringLiteral("xyz"), 0, false); // 16 twips a character: nothing fits
    EXPECT_EQ(d.EndDraw().mid(before.size()), QStringLiteral("  d.drawTextOut(0,3,\"ab \");\r\n"
                                                             "  d.drawTextOut(0,16,\"cd\");\r\n"));
}

TEST(cDrawText, TextOutPutsTheTopLeftCornerAtThePoint)
{
    QImage img = whiteImage(120, 60);
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
    d.setForeColor(Colors::rgb(255, 0, 0));
    d.setDrawStyle(5); // no pen: texts keep their own colour
    d.TextOut(150, 150, QStringLiteral("MWH"));
    // An empty text must leave no ink. Anything drawn here, at pixel 40, would break the check on
    // the bottom edge.
    d.TextOut(600, 600, QString());
    d.EndDraw();
    const QRect ink = inkBounds(img);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.top(), 14); // capitals start near the top of the line
    EXPECT_LT(ink.bottom(), 10 + 16);
    int reddish = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            reddish += img.pixelColor(x, y).red() > 200 && img.pixelColor(x, y).green() < 100 ? 1 : 0;
    EXPECT_GT(reddish, 5);
}
