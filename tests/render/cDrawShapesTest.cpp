/*
 * Checks what the shape methods of cDraw put on each kind of target. The pixel tests draw into a
 * small white image, end the drawing, and then compare single pixels, colour counts and the bounds
 * of all ink; the last two tests compare the complete text that EndDraw returns for the script and
 * parameter targets. Coordinates are twips at 15 to the pixel unless UseTwips is turned off, so
 * 1500 by 750 is a box of 100 by 50 pixels. Several tests also check that small extras, the
 * connector handle and the link marker, give the caller's pen and fill back.
 */
#include "RenderTestUtil.h"
#include "render/RoundCorner.h"
#include "render/cDraw.h"

#include <QFile>
#include <QPainter>
#include <gtest/gtest.h>

using namespace RenderTest;

namespace {

const ColorValue Red = Colors::rgb(255, 0, 0);
const ColorValue Blue = Colors::rgb(0, 0, 255);
const ColorValue Yellow = Colors::rgb(255, 255, 0);
// The same grey that handleByPen uses for its pen; the shapes here are drawn in other colours, so
// counting it finds the handle alone.
const ColorValue HandleGrey = Colors::rgb(220, 220, 220);
const ColorValue MarkerBlue = Colors::rgb(89, 160, 232);

// Draws on a white image with a red pen and a blue brush.
class ShapeCanvas
{
public:
    explicit ShapeCanvas(int w = 200, int h = 120) : img(whiteImage(w, h))
    {
        // EXPECT, because a fatal ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &img, {}, 0, 0, nullptr, 1.0));
        d.setForeColor(Red);
        d.setFillColor(Blue);
    }
    // Ends the drawing before the pixels are read. The reference points into this object, so it is
    // valid only while the canvas lives, and anything asked of TargetDC must be asked before this
    // call.
    const QImage& finish()
    {
        d.EndDraw();
        return img;
    }
    // Declared before d, so the image exists when BeginDraw receives its address and is destroyed
    // after d.
    QImage img;
    cDraw d;
};

} // namespace

TEST(cDrawShapes, RectangleCoversItsLeftAndTopEdgesButNotItsRightAndBottom)
{
    ShapeCanvas c;
    c.d.Rectangle(0, 0, 1500, 750);
    const QImage& img = c.finish();
    // 1500 / 15 = 100 and 750 / 15 = 50 are the first column and row outside, so the red outline
    // ends at 99 and 49.
    EXPECT_EQ(inkBounds(img), QRect(0, 0, 100, 50));
    for (const QPoint p :
         {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49), QPoint(50, 0), QPoint(99, 25)})
        EXPECT_EQ(colorAt(img, p.x(), p.y()), Red) << p.x() << "," << p.y();
    for (const QPoint p : {QPoint(1, 1), QPoint(50, 25), QPoint(98, 48)})
        EXPECT_EQ(colorAt(img, p.x(), p.y()), Blue) << p.x() << "," << p.y();
}

TEST(cDrawShapes, PixelCoordinatesDrawTheSameShapes)
{
    ShapeCanvas c;
    c.d.UseTwips = false;
    c.d.Rectangle(0, 0, 100, 50);
    c.d.LineFromTo(0, 60, 50, 60); // lines are drawn only in twips
    // Had this line been drawn, it would leave ink right of and below the rectangle, as the one
    // before would at row 60. The ink bounds below therefore prove that both were ignored.
    c.d.LineFromTo(0, 0, 150, 100);
    const QImage& img = c.finish();
    EXPECT_EQ(inkBounds(img), QRect(0, 0, 100, 50));
    EXPECT_EQ(colorAt(img, 99, 49), Red);
    EXPECT_EQ(colorAt(img, 50, 25), Blue);
}

TEST(cDrawShapes, EllipseStaysInsideTheSameBox)
{
    ShapeCanvas c;
    c.d.Ellipse(0, 0, 1500, 750);
    const QImage& img = c.finish();
    EXPECT_EQ(inkBounds(img), QRect(0, 0, 100, 50));
    for (const QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49)})
        EXPECT_EQ(colorAt(img, p.x(), p.y()), Colors::White) << p.x() << "," << p.y();
    EXPECT_EQ(colorAt(img, 50, 25), Blue);
    // A stretch of the edge is searched rather than one pixel, since it is not fixed which pixels
    // the curve touches where it meets the box.
    EXPECT_GT(countColor(img, Red, QRect(45, 0, 10, 1)), 0);
    EXPECT_GT(countColor(img, Red, QRect(0, 20, 1, 10)), 0);
}

// The expected values fit a fifth of the diagonal, times the short side over the long one, plus 15
// pixels. For 1425 x 630 that is 311.6 * 0.442 = 137.8, plus 225 = 362.8, and times 0.9 = 326.49.
// A side of zero leaves just the 225, so 202.5, and 0 x 0 must give the same without a division by
// zero.
TEST(cDrawShapes, RoundedCornerFollowsTheShapesSizeAndProportion)
{
    const struct
    {
        int w, h;
        double twips;
    } cases[] = {
        {1425, 630, 326.49}, {1500, 1500, 584.34}, {0, 750, 202.5}, {750, 0, 202.5},
        {0, 0, 202.5},       {100, 100, 227.96}, // 28.28 + 225 is above 200, so times 0.9
    };
    for (const auto& k : cases)
        EXPECT_NEAR(RoundCorner::twips(k.w, k.h, 15), k.twips, 0.01) << k.w << "x" << k.h;
    // The screen's own scale adds its 15 pixels; 12 twips per pixel add 180 twips.
    EXPECT_NEAR(RoundCorner::twips(0, 750, 12), 180.0, 1e-9);
    // In pixels the threshold is 20: 95 x 42 pixels gets 9.18 + 15 = 24.18, times 0.9.
    EXPECT_NEAR(RoundCorner::pixels(95, 42), 21.77, 0.01);
    EXPECT_NEAR(RoundCorner::pixels(0, 42), 15.0, 1e-9); // 15 is not above 20
}

TEST(cDrawShapes, RoundedRectangleCutsItsCorners)
{
    ShapeCanvas c(120, 120);
    c.d.RoundRect(0, 0, 1500, 1500); // corner ellipse 39 x 39 pixels
    const QImage& img = c.finish();
    EXPECT_EQ(inkBounds(img), QRect(0, 0, 100, 100));
    // The corner arc has a radius of 19.5 pixels. The middle of pixel 4,4 is 15 pixels from the
    // arc's centre both ways, 21.2 along the diagonal, so it lies outside and stays white.
    for (const QPoint p : {QPoint(0, 0), QPoint(4, 4), QPoint(99, 0), QPoint(0, 99), QPoint(95, 95)})
        EXPECT_EQ(colorAt(img, p.x(), p.y()), Colors::White) << p.x() << "," << p.y();
    EXPECT_EQ(colorAt(img, 50, 0), Red);
    EXPECT_EQ(colorAt(img, 0, 50), Red);
    EXPECT_EQ(colorAt(img, 50, 50), Blue);
    // The straight part of the top edge starts about half a corner (19.5 pixels) in.
    EXPECT_EQ(colorAt(img, 25, 0), Red);
    EXPECT_EQ(colorAt(img, 12, 0), Colors::White);
}

TEST(cDrawShapes, LinesLeaveOutTheirLastPixel)
{
    ShapeCanvas c;
    c.d.LineFromTo(0, 150, 1500, 150);
    c.d.LineFromTo(1800, 0, 1800, 750);
    const QImage& img = c.finish();
    // The strip runs ten pixels past the line's end, so a line that is too long raises the count
    // above 100 just as a gap lowers it.
    EXPECT_EQ(countColor(img, Red, QRect(0, 10, 110, 1)), 100);
    EXPECT_EQ(colorAt(img, 100, 10), Colors::White);
    EXPECT_EQ(countColor(img, Red, QRect(120, 0, 1, 120)), 50);
    EXPECT_EQ(colorAt(img, 120, 50), Colors::White);
}

TEST(cDrawShapes, ConnectorHandleSitsAboveTheBottomEdgeAndThePenComesBack)
{
    ShapeCanvas c;
    c.d.bDrawScreenTipsAndShortcuts = true;
    // A style other than the default makes two things visible: the handle must still be a solid
    // outline, and the style must be back afterwards.
    c.d.setDrawStyle(2);
    c.d.Rectangle(0, 0, 1500, 750);
    EXPECT_EQ(c.d.ForeColor(), Red);
    EXPECT_EQ(c.d.DrawStyle(), 2);
    EXPECT_EQ(c.d.DrawWidth(), 1);
    EXPECT_EQ(c.d.TargetDC()->pen().color(), QColor(Qt::red));
    const QImage& img = c.finish();
    // The handle's box: 47 to 53 across and 43 to 49 down, right and bottom excluded.
    EXPECT_EQ(countColor(img, HandleGrey, img.rect()), 20); // a 6 x 6 outline
    for (const QPoint p : {QPoint(47, 43), QPoint(52, 43), QPoint(47, 48), QPoint(52, 48)})
        EXPECT_EQ(colorAt(img, p.x(), p.y()), HandleGrey) << p.x() << "," << p.y();
    EXPECT_EQ(colorAt(img, 50, 45), Blue); // filled with the shape's brush
}

// The handle drawn the way a grey one-pixel pen outlines a rectangle over the current brush.
QImage handleByPen(const QBrush& brush, const QRect& clip, int left, int top)
{
    QImage img = whiteImage(40, 30);
    QPainter p(&img);
    p.setClipRect(clip);
    p.setPen(QPen(QColor(220, 220, 220), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(brush);
    // A one-pixel pen adds a column and a row to the rectangle's size, so 5 x 5 covers 6 x 6
    // pixels.
    p.drawRect(QRect(left, top, 5, 5));
    return img;
}

TEST(cDrawShapes, HandleHasThePixelsOfAPenOutline)
{
    struct Case
    {
        int fillStyle; // solid, hollow, hatched
        QBrush brush;
        QRect clip;
    };
    // The whole image, so these cases are not clipped; the other two clips cut through the handle
    // at 15,10 from opposite sides.
    const QRect all(0, 0, 40, 30);
    const Case cases[] = {
        {0, QBrush(QColor(0, 0, 255)), all},
        {1, QBrush(Qt::NoBrush), all},
        {2, QBrush(QColor(0, 0, 255), Qt::HorPattern), all},
        {0, QBrush(QColor(0, 0, 255)), QRect(0, 0, 19, 12)}, // cuts through the handle
        {1, QBrush(Qt::NoBrush), QRect(19, 12, 10, 10)},
    };
    for (const Case& k : cases) {
        // The corners cover a handle well inside, flush with the top left, flush with the bottom
        // right (34 + 6 = 40, 24 + 6 = 30), and hanging over the left and the bottom right edges.
        for (const QPoint corner :
             {QPoint(15, 10), QPoint(0, 0), QPoint(34, 24), QPoint(-3, 8), QPoint(36, 26)}) {
            QImage img = whiteImage(40, 30);
            {
                cDraw d;
                QPainter painter(&img);
                painter.setClipRect(k.clip);
                ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 1, &painter, {}, 0, 0, nullptr, 1.0));
                d.bDrawScreenTipsAndShortcuts = true;
                // With pixels as the unit, the corners above can be used directly and no rounding
                // from twips gets in between.
                d.UseTwips = false;
                d.setForeColor(Red);
                d.setFillColor(Blue);
                d.setFillStyle(k.fillStyle);
                // The handle's left is the middle less three, its top seven above the bottom.
                d.FlowStart(corner.x() - 7, 0, corner.x() + 13, corner.y() + 7);
                EXPECT_EQ(d.ForeColor(), Red);
                EXPECT_EQ(d.TargetDC()->pen().color(), QColor(Qt::red));
                d.EndDraw();
            }
            // The reference image holds nothing but the handle, so the comparison also demands
            // that FlowStart paints no shape of its own.
            const QImage expected = handleByPen(k.brush, k.clip, corner.x(), corner.y());
            // Collects every differing pixel, so a failure shows the pattern of the error and not
            // just its first pixel.
            QString differs;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixel(x, y) != expected.pixel(x, y))
                        differs += QStringLiteral(" %1,%2").arg(x).arg(y);
            EXPECT_TRUE(differs.isEmpty())
                << k.fillStyle << " at " << corner.x() << "," << corner.y() << ":" << differs.toStdString();
        }
    }
}

TEST(cDrawShapes, ShapeAfterTextHasItsOwnPen)
{
    // Texts are drawn with a pen of their own colour; the next shape gets its pen back.
    ShapeCanvas c;
    c.d.setDrawWidth(3);
    c.d.TextOut(150, 150, QStringLiteral("Wide"), false);
    c.d.setFillColor(Colors::White);
    // The top edge is at 900 / 15 = row 60, and a pen three wide covers rows 59 to 61. Row 63
    // already shows the white fill.
    c.d.Rectangle(0, 900, 1500, 1650);
    const QImage& img = c.finish();
    for (int x : {0, 1, 50})
        EXPECT_EQ(colorAt(img, x, 60), Red) << x;
    EXPECT_EQ(colorAt(img, 50, 61), Red); // three pixels wide about the top edge
    EXPECT_EQ(colorAt(img, 50, 63), Colors::White);
}

// Both calls would draw a handle if bDrawScreenTipsAndShortcuts were set; here it keeps its
// initial value.
TEST(cDrawShapes, NoHandleWithoutScreenAids)
{
    ShapeCanvas c;
    c.d.Rectangle(0, 0, 1500, 750);
    c.d.FlowStart(0, 0, 1500, 750);
    EXPECT_EQ(countColor(c.finish(), HandleGrey, QRect(0, 0, 200, 120)), 0);
}

TEST(cDrawShapes, LinkMarkerIsTwoBlueCirclesAboveTheShape)
{
    ShapeCanvas c;
    c.d.bDrawScreenTipsAndShortcuts = true;
    c.d.setFillColor(Yellow);
    c.d.DrawLinkMarker(1500, 1500, 3000, 2250);
    EXPECT_EQ(c.d.FillColor(), Yellow);
    EXPECT_EQ(c.d.ForeColor(), Red);
    // The flag is still on afterwards, yet the count of HandleGrey below is 0: the marker's
    // circles must not get connector handles of their own.
    EXPECT_TRUE(c.d.bDrawScreenTipsAndShortcuts);
    const QImage& img = c.finish();
    // Circles of 75 twips from x 1530 and 1605, y 1395 to 1470: pixels 102-106 and 107-111, 93-97.
    EXPECT_EQ(inkBounds(img), QRect(102, 93, 10, 5));
    EXPECT_GT(countColor(img, MarkerBlue, QRect(102, 93, 5, 5)), 0);
    EXPECT_GT(countColor(img, MarkerBlue, QRect(107, 93, 5, 5)), 0);
    EXPECT_EQ(countColor(img, HandleGrey, img.rect()), 0);
    EXPECT_EQ(countColor(img, Yellow, img.rect()), 0);
}

// The first three lines come from BeginDraw, before any call of the test. Shapes are written with
// right and bottom one past the pixel value: 1500 twips are 100, written as 101. The line gets the
// same on both end coordinates, hence 101,11. The rounded corner of 95 x 42 pixels is 21.77,
// written as 22.
TEST(cDrawShapes, ScriptLinesUseTargetPixels)
{
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetScript, 0, {}, {}, 0, 0, nullptr, 1.0));
    d.Rectangle(150, 300, 1500, 900);
    d.Ellipse(0, 0, 1500, 750);
    d.RoundRect(0, 0, 1425, 630);
    d.LineFromTo(0, 150, 1500, 150);
    d.setForeColor(Colors::rgb(255, 0, 128));
    d.setDrawWidth(3);
    d.setFontBold(true);
    d.setFontItalic(true);
    d.setFontName(QStringLiteral("Courier")); // no line
    d.setBackColor(Red);                      // no line
    d.TextOut(150, 300, QStringLiteral("C:\\x \"y\""));
    EXPECT_EQ(d.EndDraw(), QStringLiteral("  d.setDrawWidth(1);\r\n"
                                          "  d.setFillColor( 255, 255, 255);\r\n"
                                          "  d.setFontSize(10);\r\n"
                                          "  d.drawRectangle(10,20,101,61);\r\n"
                                          "  d.drawEllipse(0,0,101,51);\r\n"
                                          "  d.drawRoundRect(0,0,96,43,22,22);\r\n"
                                          "  d.drawLineFromTo(0,10,101,11);\r\n"
                                          "  d.setForeColor( 255, 0, 128);\r\n"
                                          "  d.setDrawWidth(3);\r\n"
                                          "  d.setFontBold(true);\r\n"
                                          "  d.setFontItalic(true);\r\n"
                                          "  d.drawTextOut(10,20,\"C:\\\\x \"y\"\");\r\n"));
}

// The numbers run on without a gap, so the empty text must not use one up. A bar separates the
// fields of a value, which is why the one inside the text becomes an exclamation mark. Unlike in
// the script, the line's end is written as it is, 100|10, while the rectangles still get one more.
TEST(cDrawShapes, ParameterLinesAreNumberedHtmlParams)
{
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetParamFile, 0, {}, {}, 0, 0, nullptr, 1.0));
    d.Rectangle(150, 300, 1500, 900);
    d.RoundRect(0, 0, 1425, 630);
    d.LineFromTo(0, 150, 1500, 150);
    d.setFillColor(Colors::rgb(1, 2, 3));
    d.TextOut(0, 0, QString());                             // nothing for an empty text
    d.TextOut(15, 30, QStringLiteral("a|b \"c\" <d> & e")); // kept inside its attribute
    // Writes just the size and the bold flag: italic is unchanged, the font name has no line here,
    // and underline and strikethrough are not kept on this target.
    d.SetFontProperties(true, false, QStringLiteral("Courier"), 12, true, true);
    EXPECT_EQ(d.EndDraw(), QStringLiteral("<param name=\"1\" value=\"DW|1\" />\r\n"
                                          "<param name=\"2\" value=\"FiC|255|255|255\" />\r\n"
                                          "<param name=\"3\" value=\"FS|10\" />\r\n"
                                          "<param name=\"4\" value=\"R|10|20|101|61\" />\r\n"
                                          "<param name=\"5\" value=\"RR|0|0|96|43|22|22\" />\r\n"
                                          "<param name=\"6\" value=\"L|0|10|100|10\" />\r\n"
                                          "<param name=\"7\" value=\"FiC|1|2|3\" />\r\n"
                                          "<param name=\"8\" value=\"T|1|2|a!b 'c' &lt;d&gt; &amp; e\" />\r\n"
                                          "<param name=\"9\" value=\"FS|12\" />\r\n"
                                          "<param name=\"10\" value=\"FB|true\" />\r\n"));
    EXPECT_FALSE(d.FontUnderline());
}
