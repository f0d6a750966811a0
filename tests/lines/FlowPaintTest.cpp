#include "FlowTestSupport.h"

#include "render/cDraw.h"

#include <QImage>
#include <QPainter>

namespace {

constexpr ColorValue Red = 0x0000FF;
constexpr ColorValue Blue = 0xFF0000;
constexpr ColorValue Green = 0x00FF00;

// The horizontal line (1000, 500)-(4000, 500) and one 1000 twips lower.
const ObjectRef TopSrc = obj(0, 985, 500, 0, 0);
const ObjectRef TopDst = obj(1, 4030, 500, 0, 0);
const ObjectRef LowSrc = obj(2, 985, 1500, 0, 0);
const ObjectRef LowDst = obj(3, 4030, 1500, 0, 0);

ColorValue at(const QImage& img, int x, int y)
{
    return Colors::fromQColor(img.pixelColor(x, y));
}

} // namespace

class FlowPaint : public FlowTest
{
protected:
    QImage image{400, 200, QImage::Format_RGB32};
    void SetUp() override
    {
        FlowTest::SetUp();
        image.fill(Qt::white);
        flow.setLineBorderColor(Red);
    }
    void paint(bool onlySelected = false, const std::vector<ObjectRef>& selected = {}, const QRect& clip = {})
    {
        QPainter painter(&image);
        if (!clip.isNull())
            painter.setClipRect(clip);
        cDraw d;
        d.setTextMeasurer(&measurer);
        d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
        flow.PrintLines(d, onlySelected, selected);
        d.EndDraw();
    }
    // What the lines add to a script drawing, after the drawing's own start.
    QString script(bool onlySelected, const std::vector<ObjectRef>& selected, bool tips = true)
    {
        cDraw empty;
        empty.BeginDraw(DrawTargetScript, 0, nullptr, QString(), 0, 0, nullptr, 1.0);
        const QString start = empty.EndDraw();
        cDraw d;
        d.setTextMeasurer(&measurer);
        d.BeginDraw(DrawTargetScript, 0, nullptr, QString(), 0, 0, nullptr, 1.0);
        d.bDrawScreenTipsAndShortcuts = tips;
        flow.PrintLines(d, onlySelected, selected);
        EXPECT_EQ(d.bDrawScreenTipsAndShortcuts, tips);
        return d.EndDraw().mid(start.size());
    }
};

TEST_F(FlowPaint, LinesAreDrawn15TwipsToTheLeft)
{
    draw(TopSrc, TopDst); // ends (1000, 500) and (4000, 500), drawn from (985, 500) to (3985, 500)
    paint();
    EXPECT_EQ(at(image, 66, 33), Red); // 985 / 15 rounds to 66
    EXPECT_EQ(at(image, 65, 33), Colors::White);
    EXPECT_EQ(at(image, 200, 33), Red);
    EXPECT_EQ(at(image, 200, 34), Colors::White);
}

TEST_F(FlowPaint, TransparentTextGetsATightBoxOfTheBackColour)
{
    flow.setLineTextBackColor(Blue);
    const int i = draw(TopSrc, TopDst);
    flow.SetLineText(i, QStringLiteral("abcde")); // label 600 x 195 at (2200, 402)
    ASSERT_EQ(flow.Label(i).Left, 2200);
    ASSERT_EQ(flow.Label(i).Top, 402);
    paint();
    // Written at (2185, 402): the box runs from 3 pixels left of the text (2140) to 2 pixels right
    // of it (2815), from 402 to 597 high; right and bottom edges excluded.
    struct Probe
    {
        int x, y;
        ColorValue color;
    };
    const Probe probes[] = {{143, 27, Blue},          {144, 38, Blue}, {141, 30, Colors::White},
                            {142, 30, Colors::White}, {187, 27, Blue}, {188, 30, Colors::White},
                            {150, 26, Colors::White}, {186, 39, Blue}, {186, 40, Colors::White}};
    for (const Probe& p : probes)
        EXPECT_EQ(at(image, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST_F(FlowPaint, FramedTextHasASolidOutlineInTheDefaultWidth)
{
    flow.setLineTextFillStyle(0);
    flow.setLineTextBackColor(Blue);
    flow.setLineBorderWidth(3);
    const int i = draw(TopSrc, TopDst);
    flow.SetLineText(i, QStringLiteral("abcde"));
    flow.setLineBorderWidth(1); // the frame takes the default width at painting time
    ASSERT_EQ(flow.Frame(i), (LineTextFrame{2155, 357, 690, 285}));
    paint();
    // Frame (2140, 357)-(2830, 642) after the offset: pixels 143..188 by 24..42.
    EXPECT_EQ(at(image, 143, 30), Red);  // outline in the line's colour
    EXPECT_EQ(at(image, 144, 30), Blue); // one pixel wide
    EXPECT_EQ(at(image, 142, 30), Colors::White);
    EXPECT_EQ(at(image, 150, 24), Red);
    EXPECT_EQ(at(image, 150, 25), Blue);
}

TEST_F(FlowPaint, WhatIsNotShownIsNotDrawn)
{
    struct Case
    {
        const char* what;
        std::function<void()> setup;
        bool anyInk;
    };
    const Case cases[] = {
        {"style 0 without heads or text", [&] { flow.setLineBorderStyle(0), draw(TopSrc, TopDst); }, false},
        {"style 0 with a head",
         [&] {
             flow.setLineBorderStyle(0);
             flow.setLineArrowDest(1);
             draw(TopSrc, TopDst);
         },
         true},
        {"text at position 0",
         [&] {
             flow.setLineBorderStyle(0);
             flow.setLineTextPosition(0);
             flow.SetLineText(draw(TopSrc, TopDst), QStringLiteral("abcde"));
         },
         false},
        {"hidden: objects overlap", [&] { draw(obj(0, 1000, 500), obj(1, 1100, 600)); }, false},
        {"deleted", [&] { flow.DeleteLine(draw(TopSrc, TopDst)); }, false},
        {"shown", [&] { draw(TopSrc, TopDst); }, true},
    };
    for (const Case& c : cases) {
        flow.Reset();
        flow.InitProperties();
        flow.setLineBorderColor(Red);
        image.fill(Qt::white);
        c.setup();
        paint();
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = image.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_EQ(ink, c.anyInk) << c.what;
    }
}

TEST_F(FlowPaint, HeadsAndFrameAreSolidOnADashedLine)
{
    flow.setLineBorderStyle(2); // dashes
    flow.setLineArrowDest(ArrowStyle::One);
    flow.setLineTextFillStyle(0);
    flow.SetLineText(draw(TopSrc, TopDst), QStringLiteral("abcde"));
    paint();
    int gaps = 0;
    for (int x = 70; x < 140; ++x)
        gaps += at(image, x, 33) == Colors::White;
    EXPECT_GT(gaps, 0);
    for (int x = 143; x <= 188; ++x)
        ASSERT_EQ(at(image, x, 24), Red) << x; // the frame's top edge
    // Each column of the upper wing, from (3985, 500) to (3802, 419), holds a pixel of it.
    for (int x = 254; x <= 264; ++x) {
        bool inked = false;
        for (int y = 27; y <= 32; ++y)
            inked = inked || at(image, x, y) == Red;
        EXPECT_TRUE(inked) << x;
    }
}

TEST_F(FlowPaint, OnlyTheLinesBetweenSelectedObjects)
{
    const ObjectRef a = obj(10, 1000, 1000), b = obj(11, 4000, 1000), c = obj(12, 4000, 4000);
    draw(a, b);
    draw(a, c);
    EXPECT_EQ(script(true, {a, b}).count(QStringLiteral("drawLineFromTo")), 1);
    EXPECT_EQ(script(true, {a}, true), QString()); // nothing drawn, the setting untouched
    EXPECT_EQ(script(true, {a}, false), QString());
    EXPECT_EQ(script(false, {}).count(QStringLiteral("drawLineFromTo")), 2);
}

TEST_F(FlowPaint, LinesOutsideTheClipAreSkippedWithTheSamePixels)
{
    // A mix whose state carries from line to line: a styled line with a head, framed texts, a
    // line of style 0 whose frame takes the colour the line before left behind.
    flow.setLineArrowSource(1);
    flow.setLineTextFillStyle(0);
    flow.setLineBorderColor(Green);
    flow.SetLineText(draw(TopSrc, TopDst), QStringLiteral("abcde"));
    flow.setLineBorderStyle(0);
    flow.setLineArrowSource(0);
    flow.setLineBorderColor(Red);
    flow.SetLineText(draw(LowSrc, LowDst), QStringLiteral("fghij"));
    flow.setLineBorderStyle(1);
    draw(obj(4, 6000, 300, 0, 0), obj(5, 6000, 2800, 0, 0));

    const QRect clip(100, 80, 300, 120); // holds the lower line and not the upper one
    paint(false, {}, clip);
    const QImage clipped = image;
    image.fill(Qt::white);
    paint();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb expected = clip.contains(x, y) ? image.pixel(x, y) : qRgb(255, 255, 255);
            ASSERT_EQ(clipped.pixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(at(clipped, 143, 95), Green); // the lower frame's outline kept the upper line's colour
}
