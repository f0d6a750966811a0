/*
 * Checks how the pen, brush, font and background properties of cDraw behave across a drawing.
 * Tests open a drawing with BeginDraw on an image, a caller's QPainter, a PDF printer or a script
 * target, call setters, and compare the getters with the state of the painter that TargetDC hands
 * out. That painter has to be inspected before EndDraw, because TargetDC is null afterwards. Two
 * tests look at rendered pixels instead, for dashes and text backgrounds, and one checks how a
 * colour splits into bytes. Coordinates are twips, 15 to a pixel at the default scale, so 150 is
 * pixel 10.
 */
#include "RenderTestUtil.h"
#include "render/cDraw.h"
#include "support/FixedWidthTextMeasurer.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace RenderTest;

namespace {

// Each value differs from the one expectDefaults looks for, so a property that BeginDraw did not
// reset shows up in the next round. Keep the two helpers in step when a property is added.
void changeEverything(cDraw& d)
{
    d.setDrawWidth(3);
    d.setDrawStyle(2);
    d.setForeColor(Colors::rgb(255, 0, 0));
    d.setFontTransparent(false);
    d.setFillColor(Colors::rgb(0, 0, 255));
    d.setFillStyle(1);
    d.setBackColor(Colors::rgb(0, 255, 0));
    d.setFontName(QStringLiteral("Courier"));
    d.setFontSize(14);
    d.setFontBold(true);
    d.setFontItalic(true);
    d.setFontStrikethru(true);
    d.setFontUnderline(true);
}

// EXPECT rather than ASSERT lets one run report every wrong default; the caller's SCOPED_TRACE
// tells which target it was.
void expectDefaults(const cDraw& d)
{
    EXPECT_EQ(d.DrawWidth(), 1);
    EXPECT_EQ(d.DrawStyle(), 0);
    EXPECT_EQ(d.ForeColor(), 0u);
    EXPECT_TRUE(d.FontTransparent());
    EXPECT_EQ(d.FillColor(), 0xFFFFFFu);
    EXPECT_EQ(d.FillStyle(), 0);
    EXPECT_EQ(d.BackColor(), 0xFFFFFFu);
    EXPECT_EQ(d.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(d.FontSize(), 10);
    EXPECT_FALSE(d.FontBold());
    EXPECT_FALSE(d.FontItalic());
    EXPECT_FALSE(d.FontStrikethru());
    EXPECT_FALSE(d.FontUnderline());
}

} // namespace

// One cDraw serves both rounds of a target. Round 0 sees a fresh object, whose constructor could
// have supplied the values; round 1 sees one altered by changeEverything, so there the defaults
// must come from BeginDraw.
TEST(cDrawProperties, EveryBeginDrawAppliesTheDefaultsAgain)
{
    QImage img = whiteImage(20, 20);
    for (int target : {int(DrawTargetDevice), int(DrawTargetScript), int(DrawTargetSvg), 7}) {
        SCOPED_TRACE(target);
        cDraw d;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(d.BeginDraw(target, 0, &img, {}, 10, 10, nullptr, 1.0));
            expectDefaults(d);
            changeEverything(d);
            d.EndDraw();
        }
    }
}

TEST(cDrawProperties, ThePainterMatchesTheDefaultsInEveryDrawing)
{
    QImage img = whiteImage(20, 20);
    cDraw d;
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
        // Fetched again in each round, since the pointer from the last drawing is no longer valid
        // after EndDraw. The ASSERT below stops the test before a null pointer is dereferenced.
        const QPainter* p = d.TargetDC();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->pen().color(), QColor(Qt::black));
        EXPECT_EQ(p->pen().width(), 1);
        EXPECT_EQ(p->pen().style(), Qt::SolidLine);
        EXPECT_EQ(p->brush().style(), Qt::SolidPattern);
        EXPECT_EQ(p->brush().color(), QColor(Qt::white));
        EXPECT_EQ(p->font().family(), QStringLiteral("Arial"));
        // 10 points are 200 twips, and 200 / 15 = 13.33 is rounded to 13.
        EXPECT_EQ(p->font().pixelSize(), 13);
        EXPECT_EQ(p->backgroundMode(), Qt::TransparentMode);
        EXPECT_EQ(p->background().color(), QColor(Qt::white));
        // Leave values equal to the defaults behind, so the next drawing's setters skip them.
        d.setFillColor(Colors::White);
        d.EndDraw();
    }
}

// The height is points * 20 / (screen twips per pixel * ratio), rounded to the nearest pixel
// rather than down: 8 points give 160 / 15 = 10.67, so 11, and at 12 twips per pixel 10 points
// give 16.67, so 17. A ratio of 2 doubles the twips per pixel to 30, which turns 200 twips into
// 6.67, so 7.
TEST(cDrawProperties, FontHeightIsTwentyTwipsPerPointInDevicePixels)
{
    const struct
    {
        double screenTpp;
        double ratio;
        int points;
        int pixels;
    } cases[] = {
        {15, 1, 10, 13}, {15, 1, 9, 12},  {15, 1, 8, 11}, {15, 1, 12, 16},
        {15, 1, 1, 1},   {12, 1, 10, 17}, {15, 2, 10, 7},
    };
    for (const auto& c : cases) {
        cDraw d;
        d.setScreenTwipsPerPixel(c.screenTpp, c.screenTpp);
        ASSERT_TRUE(d.BeginDraw(DrawTargetScript, 0, {}, {}, 0, 0, nullptr, c.ratio));
        d.setFontSize(c.points);
        EXPECT_EQ(d.CurrentFont().pixelSize(), c.pixels) << c.screenTpp << " " << c.ratio << " " << c.points;
        d.EndDraw();
    }
}

TEST(cDrawProperties, PrinterFontIsAsHighOnPaperAsOnTheScreen)
{
    QTemporaryDir dir;
    // cDraw is given the bare pointer from get(), so the owner has to outlive it. Declared in this
    // order, d is destroyed first, then the printer, then the directory that holds its file.
    auto printer = pdfPrinter(dir.filePath(QStringLiteral("f.pdf")), 600);
    cDraw d;
    d.DstPrinter = printer.get();
    ASSERT_TRUE(d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    EXPECT_EQ(d.CurrentFont().pixelSize(), 83); // 200 twips at 2.4 twips per pixel
    // Every font property reaches the font drawn with, which is also the one measured.
    d.setFontName(QStringLiteral("Courier"));
    EXPECT_EQ(d.TargetDC()->font().family(), QStringLiteral("Courier"));
    d.setFontItalic(true);
    EXPECT_TRUE(d.TargetDC()->font().italic());
    d.EndDraw();
}

TEST(cDrawProperties, PrinterPensAreAsWideAsOnTheScreen)
{
    // Widths stay in screen pixels whatever order width and style come in; the pen drawn with
    // is as wide on paper as on the screen, and only a pen of one screen pixel shows dashes,
    // which are counted in pen widths.
    QTemporaryDir dir;
    struct Step
    {
        // "width" and "style" name the setter to call with the value; "begin" calls none and
        // checks the pen as BeginDraw left it.
        const char* what;
        int value;
        qreal penWidth;
        bool dashed;
    };
    const struct
    {
        int dpi;
        std::vector<Step> steps;
    } cases[] = {
        // 2.4 twips per printer pixel: one screen pixel is 6.25 printer pixels.
        {600,
         {{"begin", 0, 6.25, false},
          {"width", 2, 12.5, false},
          {"style", 2, 12.5, false},
          {"width", 1, 6.25, true},
          {"style", 0, 6.25, false},
          {"width", 3, 18.75, false},
          {"width", 0, 6.25, false}}},
        // 1.2 twips per printer pixel: one screen pixel is 12.5 printer pixels. A dashed pen and
        // then a wider one, set width first as the painters do.
        {1200,
         {{"begin", 0, 12.5, false},
          {"width", 1, 12.5, false},
          {"style", 1, 12.5, true},
          {"width", 3, 37.5, false},
          {"style", 0, 37.5, false},
          {"width", 1, 12.5, false}}},
    };
    // The steps depend on each other, because width and style are both remembered. At 600 dpi,
    // style 2 set at width 2 stays solid, and the later change to width 1 must bring the dashes
    // out without another setDrawStyle. At 1200 dpi the reverse happens: width 3 hides the dashes
    // of style 1 and widens the pen to 3 * 12.5 = 37.5.
    for (const auto& c : cases) {
        auto printer = pdfPrinter(dir.filePath(QStringLiteral("w.pdf")), c.dpi);
        cDraw d;
        d.DstPrinter = printer.get();
        ASSERT_TRUE(d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
        for (const Step& s : c.steps) {
            // Wrapped in QByteArray to compare the characters; == on two const char pointers would
            // compare addresses.
            if (QByteArray(s.what) == "width")
                d.setDrawWidth(s.value);
            else if (QByteArray(s.what) == "style")
                d.setDrawStyle(s.value);
            // The getter returns the width as it was set, not the converted pen width. Width 0
            // therefore reads back as 0 although the pen drawn with is one screen pixel, 6.25,
            // wide.
            if (QByteArray(s.what) == "width") {
                EXPECT_EQ(d.DrawWidth(), s.value);
            }
            const QPen pen = d.TargetDC()->pen();
            EXPECT_EQ(pen.widthF(), s.penWidth) << c.dpi << " " << s.what << " " << s.value;
            // QPen reports CustomDashLine once it has been given a dash pattern of its own, so
            // this tells dashed pens from solid ones.
            EXPECT_EQ(pen.style() == Qt::CustomDashLine, s.dashed)
                << c.dpi << " " << s.what << " " << s.value;
        }
        d.EndDraw();
    }
}

TEST(cDrawProperties, DashesShowOnlyOnOnePixelPens)
{
    // A dashed line 60 pixels long at row 10: the one-pixel pen leaves gaps, a wider one none.
    for (int width : {1, 2}) {
        QImage img = whiteImage(80, 20);
        cDraw d;
        ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
        d.setDrawWidth(width);
        d.setDrawStyle(1);
        d.LineFromTo(0, 150, 900, 150);
        d.EndDraw();
        int inked = 0; // columns with ink on the line's rows
        // Three rows are searched because a pen two pixels wide also inks a row beside row 10. The
        // line covers columns 0 to 59, and the loop stops one short of its last pixel, so an
        // unbroken line counts 59.
        for (int x = 0; x < 59; ++x)
            inked += countColor(img, Colors::Black, QRect(x, 9, 1, 3)) > 0 ? 1 : 0;
        if (width == 1) {
            EXPECT_EQ(colorAt(img, 0, 10), Colors::Black);
            EXPECT_EQ(colorAt(img, 20, 10), Colors::White); // the first gap: pixels 18 to 23
            EXPECT_LT(inked, 59);
        } else {
            EXPECT_EQ(inked, 59);
        }
    }
}

// The test keeps its own painter so that it can change the painter behind cDraw's back. A setter
// that skips an equal value leaves the foreign red or "Marker" in place; one that acts overwrites
// it.
TEST(cDrawProperties, EqualValuesAreSkippedButThePenStyleAlwaysMakesANewPen)
{
    QImage img = whiteImage(10, 10);
    QPainter painter(&img);
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &painter, {}, 0, 0, nullptr, 1.0));

    // The pen reaches the device before anything is drawn with it, as TargetDC hands it out.
    painter.setPen(Qt::red); // what the device holds when a setter skips
    d.setForeColor(Colors::Black);
    EXPECT_EQ(d.TargetDC()->pen().color(), QColor(Qt::red));
    // Style 0 is already the current one, yet a new pen is made from the remembered properties,
    // which brings the black fore colour back over the red.
    d.setDrawStyle(0);
    EXPECT_EQ(d.TargetDC()->pen().color(), QColor(Qt::black));

    painter.setFont(QFont(QStringLiteral("Marker")));
    // Names are compared without regard to case, so this counts as equal: the stored spelling
    // stays "Arial" and the painter's font is not touched.
    d.setFontName(QStringLiteral("ARIAL"));
    EXPECT_EQ(d.FontName(), QStringLiteral("Arial"));
    EXPECT_EQ(painter.font().family(), QStringLiteral("Marker"));

    painter.setBrush(Qt::red);
    d.setFillColor(Colors::White);
    EXPECT_EQ(painter.brush().color(), QColor(Qt::red));
    d.setFillStyle(1);
    EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
    d.EndDraw();
}

// The caller's state is two deep: blue saved, green on top. Green after the drawing shows that
// cDraw undid its own changes, and blue after the last restore() shows that it left no extra save
// on the stack, which would have been popped in place of the caller's.
TEST(cDrawProperties, EndDrawGivesTheCallersPainterItsStateBack)
{
    // Ended by EndDraw, or dropped without it: either way the caller's saves stay balanced.
    for (bool endDraw : {true, false}) {
        SCOPED_TRACE(endDraw);
        QImage img = whiteImage(10, 10);
        QPainter painter(&img);
        painter.setPen(Qt::blue);
        painter.save();
        painter.setPen(QPen(Qt::green, 4));
        painter.setBrush(Qt::NoBrush);
        painter.setFont(QFont(QStringLiteral("Marker")));
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setRenderHint(QPainter::Antialiasing, true);
        {
            // The inner scope destroys d while the painter is still alive, so without EndDraw the
            // destructor has to hand the state back.
            cDraw d;
            ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &painter, {}, 0, 0, nullptr, 1.0));
            d.setForeColor(Colors::rgb(255, 0, 0));
            d.Rectangle(0, 0, 150, 150);
            if (endDraw) {
                EXPECT_EQ(d.EndDraw(), QString());
                EXPECT_EQ(d.TargetDC(), nullptr);
            }
        }
        EXPECT_TRUE(painter.isActive());
        EXPECT_EQ(painter.pen().color(), QColor(Qt::green));
        EXPECT_EQ(painter.pen().width(), 4);
        EXPECT_EQ(painter.brush().style(), Qt::NoBrush);
        EXPECT_EQ(painter.font().family(), QStringLiteral("Marker"));
        EXPECT_EQ(painter.backgroundMode(), Qt::OpaqueMode);
        EXPECT_TRUE(painter.testRenderHint(QPainter::Antialiasing));
        painter.restore();
        EXPECT_EQ(painter.pen().color(), QColor(Qt::blue));
    }
}

TEST(cDrawProperties, FontAttributesAndTheFaceNameLimit)
{
    QImage img = whiteImage(10, 10);
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
    // The 40 characters of the name are cut to 31. 9 points give 180 / 15 = 12 pixels.
    d.SetFontProperties(true, true, QString(40, QLatin1Char('x')), 9, true, true);
    const QFont f = d.TargetDC()->font();
    EXPECT_EQ(f.family(), QString(31, QLatin1Char('x')));
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_EQ(f.weight(), QFont::Bold);
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
    EXPECT_TRUE(f.strikeOut());
    EXPECT_EQ(f.styleStrategy() & QFont::PreferAntialias, QFont::PreferAntialias);
    d.EndDraw();

    // Changed between two drawings, so that the next BeginDraw builds its font without the
    // antialiasing preference. The normal weight below also shows that the bold set above did not
    // carry over.
    d.EnableAntialiasing = false;
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
    EXPECT_EQ(d.TargetDC()->font().styleStrategy() & QFont::PreferAntialias, 0);
    EXPECT_EQ(d.TargetDC()->font().weight(), QFont::Normal);
    d.EndDraw();
}

// On these targets both setters leave the property false, so the getters agree with an output that
// has no such attributes.
TEST(cDrawProperties, ScriptAndParameterTargetsDoNotKeepUnderlineOrStrikethrough)
{
    for (int target : {int(DrawTargetScript), int(DrawTargetParamFile)}) {
        cDraw d;
        ASSERT_TRUE(d.BeginDraw(target, 0, {}, {}, 0, 0, nullptr, 1.0));
        d.setFontUnderline(true);
        d.setFontStrikethru(true);
        EXPECT_FALSE(d.FontUnderline()) << target;
        EXPECT_FALSE(d.FontStrikethru()) << target;
        d.EndDraw();
    }
}

// The back colour is set in both passes, but only opaque text may paint it. The exact count is
// left open, above 10, because the glyphs cover part of the background.
TEST(cDrawProperties, OpaqueTextsSitOnTheBackColour)
{
    FixedWidthTextMeasurer measurer;
    for (bool transparent : {true, false}) {
        QImage img = whiteImage(120, 40);
        cDraw d;
        d.setTextMeasurer(&measurer);
        ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
        d.setBackColor(Colors::rgb(0, 255, 0));
        d.setFontTransparent(transparent);
        EXPECT_EQ(d.FontTransparent(), transparent);
        d.TextOut(150, 150, QStringLiteral("Wm Wm"));
        d.EndDraw();
        const int green = countColor(img, Colors::rgb(0, 255, 0), img.rect());
        if (transparent)
            EXPECT_EQ(green, 0);
        else
            EXPECT_GT(green, 10);
    }
}

TEST(cDrawProperties, ColourBytes)
{
    const ColorValue c = Colors::rgb(86, 52, 18);
    EXPECT_EQ(cDraw::GetRedByte(c), 86);
    EXPECT_EQ(cDraw::GetGreenByte(c), 52);
    EXPECT_EQ(cDraw::GetBlueByte(c), 18);
    // n picks the byte: 1 is red, 2 green, 3 blue. Any other n gives -1, and so does a colour
    // above 0xFFFFFF, such as 0x1000000, the first value past the range. A real byte is 0 to 255,
    // so -1 cannot be mistaken for one.
    const struct
    {
        ColorValue color;
        int n;
        int byte;
    } cases[] = {
        {c, 1, 86}, {c, 2, 52},         {c, 3, 18},         {c, 0, -1},
        {c, 4, -1}, {0xFFFFFF, 3, 255}, {0x1000000, 1, -1}, {Colors::WindowText, 1, -1},
    };
    for (const auto& k : cases)
        EXPECT_EQ(cDraw::GetColorByte(k.color, k.n), k.byte) << k.color << " " << k.n;
}
