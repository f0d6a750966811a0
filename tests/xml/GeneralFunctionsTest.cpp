/*
 * Checks the edges of the unit, colour and number conversions, mostly by running tables of inputs
 * against expected results. Ties that go to the even integer recur throughout: they decide the
 * centres, the pixel counts and the numbers parsed from text. Where no result fits, the tests
 * expect a ZlError and look at its number, which separates a value out of range from text that is
 * no number. Each test builds its own data, so they can run in any order; the one shared state
 * touched is the floating-point rounding mode, which its test puts back.
 */
#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "xml/GeneralXMLElements.h"

#include "support/QtPrinters.h"

#include <cfenv>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace GeneralFunctions;
using namespace GeneralXMLElements;

TEST(Units, RoundingCentresAndPixelConversions)
{
    struct Case
    {
        const char* what;
        int got;
        int expected;
    };
    // Ties show the rule: the centre of 100 and 15 is 107.5 and goes up to 108, while 100 and 45
    // give 122.5 and go down to 122. Adding 0.5 and taking the floor would fail here, also for
    // 0.49999999999999994, where the sum itself rounds to 1. A scale that is zero, negative or NaN
    // falls back to 15, so 150 twips still make 10 pixels. Red is the lowest byte of a colour and
    // blue the third.
    const Case cases[] = {
        {"round 7.5", roundHalfEven(7.5), 8},
        {"round 22.5", roundHalfEven(22.5), 22},
        {"round 1.5", roundHalfEven(1.5), 2},
        {"round 0.5", roundHalfEven(0.5), 0},
        {"round -7.5", roundHalfEven(-7.5), -8},
        {"centre 100,15", GetCenter(100, 15), 108},
        {"centre 100,45", GetCenter(100, 45), 122},
        {"centre 0,1425", GetCenter(0, 1425), 712},
        {"centre 0,630", GetCenter(0, 630), 315},
        {"centre 0,15", GetCenter(0, 15), 8},
        {"centre 0,45", GetCenter(0, 45), 22},
        {"centre -10,5", GetCenter(-10, 5), -8},
        {"22 twips at 15", TwipsToPixelsX(22), 1},
        {"23 twips at 15", TwipsToPixelsX(23), 2},
        {"1430 twips at 15", TwipsToPixelsX(1430), 95},
        {"1432 twips at 15", TwipsToPixelsY(1432), 95},
        {"95 px at 15", PixelsToTwipsY(95), 1425},
        {"6 twips at 12", TwipsToPixelsX(6, 12), 0},
        {"18 twips at 12", TwipsToPixelsX(18, 12), 2},
        {"95 px at 12", PixelsToTwipsY(95, 12), 1140},
        {"red of 80000008", GetRed(0x80000008u), 8},
        {"green of FF8000", GetGreen(0xFF8000u), 128},
        {"blue of FF8000", GetBlue(0xFF8000u), 255},
        {"round 2.5", roundHalfEven(2.5), 2},
        {"round -2.5", roundHalfEven(-2.5), -2},
        {"round -1.5", roundHalfEven(-1.5), -2},
        {"round 0.49999999999999994", roundHalfEven(0.49999999999999994), 0},
        {"round 2147483647.4", roundHalfEven(2147483647.4), 2147483647},
        {"round -2147483648.5", roundHalfEven(-2147483648.5), std::numeric_limits<int>::min()},
        {"150 twips at 0", TwipsToPixelsX(150, 0), 10},
        {"150 twips at -12", TwipsToPixelsY(150, -12), 10},
        {"150 twips at NaN", TwipsToPixelsX(150, std::nan("")), 10},
        {"10 px at 0", PixelsToTwipsX(10, 0), 150},
        {"10 px at -1", PixelsToTwipsY(10, -1), 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}

// The limit applies to the rounded value, not the input: 2147483647.5 ties to 2147483648 and
// overflows, whereas -2147483648.5 ties to the smallest int and is accepted in the table above.
// The conversions share this check: 200000000 pixels at 15 would be 3000000000 twips.
TEST(Units, RoundingRefusesWhatNoIntegerHolds)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        // The call is stored rather than its result, because it throws: evaluated in the table, it
        // would end the test before the try block is reached.
        std::function<int()> call;
    } cases[] = {
        {"NaN", [] { return roundHalfEven(std::nan("")); }},
        {"inf", [=] { return roundHalfEven(inf); }},
        {"-inf", [=] { return roundHalfEven(-inf); }},
        {"2147483647.5", [] { return roundHalfEven(2147483647.5); }},
        {"-2147483648.51", [] { return roundHalfEven(-2147483648.51); }},
        {"1e10", [] { return roundHalfEven(1e10); }},
        {"200000000 px at 15", [] { return PixelsToTwipsX(200000000); }},
        {"-200000000 px at 15", [] { return PixelsToTwipsY(-200000000); }},
        {"1 twip at 1e-300", [] { return TwipsToPixelsX(1, 1e-300); }},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached when nothing was thrown; without it an accepted value would pass unnoticed.
            // It does not stop the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, ZlErrorNumber::Overflow) << c.what;
            EXPECT_EQ(e.description, QStringLiteral("Overflow")) << c.what;
        }
    }
}

TEST(Units, RoundingIgnoresTheFloatingPointMode)
{
    // Values off the tie matter too: a rounding that followed the current mode would turn 2.4 into
    // 3 under FE_UPWARD and 2.6 into 2 under FE_DOWNWARD.
    const struct
    {
        double value;
        int expected;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4, 2}, {2.6, 3}, {-2.6, -3}, {0.5, 0}};
    const int saved = std::fegetround();
    for (int mode : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const auto& c : cases)
            EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value << " in mode " << mode;
    }
    // The mode belongs to the thread, not to this test, so leaving the last one set would change
    // the arithmetic of tests run afterwards.
    std::fesetround(saved);
}

// The round trip lands on the pixel grid instead of giving the input back: 1432 / 15 is 95.47,
// which becomes 95 pixels and then 1425 twips.
TEST(Units, DocumentPixelsDoNotDependOnTheScreen)
{
    // Whatever the display, a page is stored and read at one scale.
    EXPECT_EQ(PixelsToTwipsX(TwipsToPixelsX(1432)), 1425);
    EXPECT_EQ(kDocumentTwipsPerPixel, 15.0);
}

TEST(Units, PointInLineBoundsToleranceBelongsToTheFirstCorner)
{
    struct Case
    {
        int x, y, X1, Y1, X2, Y2;
        bool inside;
        int X1after, Y1after;
    };
    // A first-corner coordinate less than 15 away from the point moves onto it before the bounds
    // are compared. For the point 986,10 and the segment from 1000,0 to 1000,3000, X1 becomes 986
    // and Y1 becomes 10, so the point lies on the corner. At 985 the distance is 15 and X1 stays.
    const Case cases[] = {
        {100, 50, 110, 0, 500, 100, true, 100, 0},        // X1 snaps to the point
        {510, 50, 100, 0, 500, 100, false, 100, 0},       // the X2 side is exact
        {986, 10, 1000, 0, 1000, 3000, true, 986, 10},    // vertical segment, 14 to the left
        {1014, 3000, 1000, 0, 1000, 3000, true, 1014, 0}, // and to the right
        {985, 10, 1000, 0, 1000, 3000, false, 1000, 10},  // the vertical snap happens anyway
        {1015, 10, 1000, 0, 1000, 3000, false, 1000, 10}, {1010, 10, 1000, 0, 1000, 3000, true, 1010, 10},
        {300, 50, 500, 100, 100, 0, true, 500, 100}, // corners in reverse order, strictly inside
        {90, 50, 500, 100, 100, 0, false, 500, 100}, // tolerant side moved with the first corner
    };
    for (const Case& c : cases) {
        // The function writes the snapped corner back into its arguments, so it gets copies and
        // the table row stays as the reference.
        int X1 = c.X1, Y1 = c.Y1;
        EXPECT_EQ(IsPointInLineBounds(c.x, c.y, X1, Y1, c.X2, c.Y2), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(X1, c.X1after) << c.x << "," << c.y;
        EXPECT_EQ(Y1, c.Y1after) << c.x << "," << c.y;
    }
}

TEST(Units, DocumentNumbersConvertOrFail)
{
    EXPECT_EQ(parseDocumentInt(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(parseDocumentInt(QStringLiteral("-7")), -7);
    // Fractions round as elsewhere, with ties to even, and the range is checked afterwards:
    // -32768.5 becomes -32768 and still fits 16 bits.
    EXPECT_EQ(parseDocumentInt(QStringLiteral("2.5")), 2);
    EXPECT_EQ(parseDocumentInt(QStringLiteral("32767"), 16), 32767);
    EXPECT_EQ(parseDocumentInt(QStringLiteral("-32768.5"), 16), -32768);
    EXPECT_EQ(parseDocumentInt(QStringLiteral("200000000")), 200000000);
    const struct
    {
        const char* text;
        int bits;
        // 13 stands for text that is not a finite number, including the words nan and inf; 6 for a
        // number outside the requested width. 1e400 is too large even for a double, yet it counts
        // as out of range, unlike the text inf.
        long error;
    } failures[] = {
        {"abc", 32, 13},  {"nan", 32, 13},         {"NaN", 16, 13},  {"inf", 32, 13},
        {"-inf", 32, 13}, {"32768", 16, 6},        {"1e10", 32, 6},  {"-1e10", 32, 6},
        {"1e400", 32, 6}, {"2147483647.5", 32, 6}, {"40000", 16, 6}, {"-32769", 16, 6},
    };
    for (const auto& f : failures) {
        try {
            parseDocumentInt(QString::fromLatin1(f.text), f.bits);
            ADD_FAILURE() << f.text << " was accepted";
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, f.error) << f.text;
        }
    }
}

TEST(XmlElements, ColourElementsWriteAndReadTheirBytes)
{
    XmlDocument doc = CreateXMLDocument();
    XmlNode root = doc.node().appendElement(QStringLiteral("r"));
    struct Case
    {
        ColorValue color;
        const char* markup;
    };
    const Case cases[] = {
        {0x0000FF, "<c R=\"255\" G=\"0\" B=\"0\"/>"},
        {0xFF8000, "<c R=\"0\" G=\"128\" B=\"255\"/>"},
        {0x80000008u, "<c R=\"8\" G=\"0\" B=\"0\"/>"},
    };
    for (const Case& c : cases) {
        const XmlNode e = AppendColorElement(doc, root, QStringLiteral("c"), c.color);
        EXPECT_EQ(e.xml(), QString::fromLatin1(c.markup));
        // The top byte is not stored in the element, so 0x80000008 comes back as 8.
        EXPECT_EQ(ReadColorElement(e), c.color & 0xFFFFFFu);
    }

    XmlDocument in;
    ASSERT_TRUE(in.loadXml(QStringLiteral(
        "<r><a R='255' G='128' B='0'/><b R='300' G='0' B='0'/><c R='1' G='x' B='0'/><d R='1' B='0'/>"
        "<e R='1e10' G='-1e10' B='1e400'/><f R='nan' G='0' B='0'/><g R='0' G='inf' B='0'/></r>")));
    const auto kids = in.documentElement().children();
    // Red is the low byte: 255 + 128 * 256 + 0 * 65536 = 33023.
    EXPECT_EQ(ReadColorElement(kids[0]), 33023u);
    EXPECT_EQ(ReadColorElement(kids[1]), 255u);
    EXPECT_THROW(ReadColorElement(kids[2]), ZlError);
    // A missing G attribute is an error and is not read as zero.
    EXPECT_THROW(ReadColorElement(kids[3]), ZlError);
    // Out-of-range values are clamped before they become integers; nan and inf are not numbers.
    EXPECT_EQ(ReadColorElement(kids[4]), 0xFF00FFu);
    for (int i : {5, 6}) {
        try {
            ReadColorElement(kids[i]);
            ADD_FAILURE() << i;
        } catch (const ZlError& e) {
            EXPECT_EQ(e.number, ZlErrorNumber::TypeMismatch) << i;
        }
    }
}

TEST(XmlElements, GuidsHaveTheRegistryForm)
{
    const QString a = CreateGuidString();
    const QString b = CreateGuidString();
    // 32 hex digits, four hyphens and two braces make 38. This must hold before the characters are
    // indexed, hence an assertion that ends the test.
    ASSERT_EQ(a.size(), 38);
    EXPECT_EQ(a.front(), QLatin1Char('{'));
    EXPECT_EQ(a.back(), QLatin1Char('}'));
    // Groups of 8, 4, 4, 4 and 12 digits after the opening brace put the hyphens at 1 + 8 = 9 and
    // then every fifth position up to 24.
    for (int i : {9, 14, 19, 24})
        EXPECT_EQ(a[i], QLatin1Char('-'));
    EXPECT_EQ(a, a.toUpper());
    EXPECT_NE(a, b);
}
