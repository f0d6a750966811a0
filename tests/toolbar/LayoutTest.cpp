/*
 * Checks where layout puts buttons and how long each one becomes, using exact cell coordinates and
 * pixels of the painted surface. A control wider than high, or square, is laid out as a row and a
 * higher one as a column; buttons follow each other along that direction and fill the other one
 * between the margins. Property setters lay out again by themselves, whereas a change written
 * directly on a button's record waits for the next layout. AutoSize builds on the resulting
 * length, and its done flag decides whether the control may still be resized.
 */
#include "ToolbarTestSupport.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Cell
{
    float left, top, width, height;
    // Compares the four floats exactly, which works because the expected cells are small whole
    // numbers.
    bool operator==(const Cell&) const = default;
};

// Copies the cell at the time of the call, so it must be taken again after a new layout. Button
// positions count from 1.
Cell cellOf(qvtToolbar& tb, int i)
{
    const auto b = tb.Button(i);
    return {b->ClientLeft, b->ClientTop, b->ClientWidth, b->ClientHeight};
}

TEST(ToolbarLayout, NavigationBarWorkedExample)
{
    auto tb = makeToolbar(236, 33);
    tb->setBorderStyle(tbbsNone);
    for (int i = 0; i < 8; ++i)
        tb->AddButton();
    // With margins of 2 the inner area is 236 - 4 = 232 by 33 - 4 = 29. Square buttons of 29 fill
    // it exactly, as 8 * 29 = 232, and each starts 29 after the one before.
    const float xs[] = {2, 31, 60, 89, 118, 147, 176, 205};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(cellOf(*tb, i + 1), (Cell{xs[i], 2, 29, 29})) << "button " << i + 1;
    // The needed length is the toolbar's own width: AutoSize changes nothing.
    tb->setAutoSize(true);
    EXPECT_EQ(tb->width(), 236);
    // No resize took place, so the flag stays clear.
    EXPECT_FALSE(tb->AutoSizeDone());
}

TEST(ToolbarLayout, MarginsOfEachSide)
{
    auto tb = makeToolbar(100, 30);
    struct Case
    {
        const char* what;
        int style;
        bool sides;
        bool doubleTop;
        int left, top, right, bottom;
    } cases[] = {
        {"none, default sides", tbbsNone, true, false, 2, 2, 2, 2},
        {"frame", tbbsFrame, true, false, 3, 3, 3, 3},
        {"raised with double top", tbbsRaised, true, true, 2, 3, 2, 2},
        {"inset button without sides", tbbsInsetButton, false, false, 2, 2, 2, 2},
        {"none without sides", tbbsNone, false, false, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The order of these calls matters. A frame left by the previous case would refuse changes
        // to sides and double borders, so the style goes to none first. The case's own style comes
        // after the sides, and the double top border last, because entering a frame clears it.
        tb->setBorderStyle(tbbsNone);
        tb->setDoubleTopBorder(false);
        for (auto set : {&qvtToolbar::setBorderLeft, &qvtToolbar::setBorderTop, &qvtToolbar::setBorderRight,
                         &qvtToolbar::setBorderBottom})
            (tb.get()->*set)(c.sides);
        tb->setBorderStyle(c.style);
        if (c.doubleTop)
            tb->setDoubleTopBorder(true);
        // The index selects left, top, right, bottom. A frame gives 3 on each side, a double top
        // border adds 1 to the top alone, and the inset button style keeps 2 even with its sides
        // off, where the style none drops to 1.
        EXPECT_EQ(tb->BorderWidth(0), c.left) << c.what;
        EXPECT_EQ(tb->BorderWidth(1), c.top) << c.what;
        EXPECT_EQ(tb->BorderWidth(2), c.right) << c.what;
        EXPECT_EQ(tb->BorderWidth(3), c.bottom) << c.what;
    }
    // An index outside 0 to 3 gives 1.
    EXPECT_EQ(tb->BorderWidth(4), 1);
    EXPECT_EQ(tb->BorderWidth(-1), 1);
}

TEST(ToolbarLayout, LengthOfEachKindOfButton)
{
    // A 200 x 28 row: cross 24; captions are 7 pixels a character.
    struct Case
    {
        const char* what;
        int sizeStyle;
        float fixedSize;
        int captionOptions;
        int buttonStyle;
        float placeholder;
        QString caption;
        bool alwaysShow;
        float length;
    } cases[] = {
        {"square button", tbtsVariable, 0, iftoShowLabels, tbbsButton, 0, {}, false, 24},
        {"captioned button", tbtsVariable, 0, iftoShowLabels, tbbsButton, 0, QStringLiteral("Back"), false,
         24 + 28 + 5},
        {"caption hidden", tbtsVariable, 0, iftoNoLabels, tbbsButton, 0, QStringLiteral("Back"), false, 24},
        {"selected, not chosen", tbtsVariable, 0, iftoSelectedLabels, tbbsButton, 0, QStringLiteral("Back"),
         false, 24},
        {"selected, chosen", tbtsVariable, 0, iftoSelectedLabels, tbbsButton, 0, QStringLiteral("Back"), true,
         57},
        {"square placeholder", tbtsVariable, 0, iftoShowLabels, tbbsPlaceholder, 0, {}, false, 24},
        {"placeholder 40", tbtsVariable, 0, iftoShowLabels, tbbsPlaceholder, 40, {}, false, 40},
        {"separator", tbtsVariable, 0, iftoShowLabels, tbbsSeparator, 40, {}, false, 6},
        {"captioned separator", tbtsVariable, 0, iftoShowLabels, tbbsSeparator, 0, QStringLiteral("ab"),
         false, 6 + 14 + 5},
        {"fixed", tbtsFixed, 33, iftoShowLabels, tbbsButton, 0, QStringLiteral("Back"), false, 33},
        {"fixed separator", tbtsFixed, 33, iftoShowLabels, tbbsSeparator, 0, {}, false, 33},
        {"fixed 0", tbtsFixed, 0, iftoShowLabels, tbbsButton, 0, {}, false, 0},
    };
    // A variable button starts from the cross size 24, and a shown caption adds its text width
    // plus 5: "Back" gives 24 + 28 + 5 = 57. A separator starts from 6 and ignores the placeholder
    // width, so "ab" gives 6 + 14 + 5 = 25. The fixed style replaces the whole calculation, for
    // separators too, and accepts 0.
    for (const Case& c : cases) {
        auto tb = makeToolbar(200, 28);
        tb->setStyle(c.sizeStyle);
        tb->setFixedSize(c.fixedSize);
        tb->setCaptionOptions(c.captionOptions);
        tb->AddButtonEx({}, c.buttonStyle, {}, {}, 0xFF00FF, true, c.caption, false, true, c.placeholder);
        tb->setButtonAlwaysShowCaption(1, c.alwaysShow);
        // The second button shows that the length is also used for positioning: after a length of
        // 57 it starts at 2 + 57 = 59.
        tb->AddButton();
        EXPECT_EQ(tb->Button(1)->ClientWidth, c.length) << c.what;
        EXPECT_EQ(tb->Button(1)->ClientHeight, 24.0f) << c.what;
        EXPECT_EQ(tb->Button(2)->ClientLeft, 2 + c.length) << c.what;
    }
}

// The measurer makes bold text 9 wide per character instead of 7. With BoldOnChecked on, the
// unchecked button is measured in bold as well, so both go from 24 + 21 + 5 = 50 to 24 + 27 + 5 =
// 56, and checking one does not shift its neighbours.
TEST(ToolbarLayout, BoldOnCheckedMeasuresEveryButtonTheSame)
{
    class BoldWider : public TextMeasurer
    {
    public:
        int width(const QFont& f, const QString& t) const override
        {
            return static_cast<int>(t.size()) * (f.bold() ? 9 : 7);
        }
        int height(const QFont&, const QString&) const override { return 13; }
    };
    auto tb = makeToolbar(300, 28);
    tb->setTextMeasurer(std::make_shared<BoldWider>());
    tb->AddButtonEx({}, tbbsButton, {}, {}, 0xFF00FF, true, QStringLiteral("abc"));
    tb->AddButtonEx({}, tbbsButton, {}, {}, 0xFF00FF, true, QStringLiteral("abc"), true);
    EXPECT_EQ(tb->Button(1)->ClientWidth, 24 + 21 + 5);
    tb->setBoldOnChecked(true);
    EXPECT_EQ(tb->Button(1)->ClientWidth, 24 + 27 + 5);
    EXPECT_EQ(tb->Button(2)->ClientWidth, 24 + 27 + 5);
}

TEST(ToolbarLayout, ColumnStacksButtonsAndAddsThreeForCaptions)
{
    auto tb = makeToolbar(28, 200);
    tb->AddButton();
    tb->AddButtonEx({}, tbbsButton, {}, {}, 0xFF00FF, true, QStringLiteral("Up"));
    tb->AddButtonEx({}, tbbsSeparator);
    EXPECT_EQ(cellOf(*tb, 1), (Cell{2, 2, 24, 24}));
    // In a column the caption extends the height: 24 + 14 + 3 = 41, where a row would add 5. The
    // separator therefore starts at 26 + 41 = 67.
    EXPECT_EQ(cellOf(*tb, 2), (Cell{2, 26, 24, 24 + 14 + 3}));
    EXPECT_EQ(cellOf(*tb, 3), (Cell{2, 67, 24, 6}));
}

TEST(ToolbarLayout, SquareControlIsARow)
{
    auto tb = makeToolbar(40, 40);
    tb->AddButton();
    tb->AddButton();
    // Equal width and height count as a row: the second button lies to the right at 2 + 36 = 38,
    // not below.
    EXPECT_EQ(cellOf(*tb, 2), (Cell{38, 2, 36, 36}));
}

// The pixels of one column of the gap after a button, top to bottom row 10 of a flat row.
TEST(ToolbarLayout, SeparatorLinesSitInTheGap)
{
    struct Case
    {
        int gap;
        int shadowX; // -1: no lines
    } cases[] = {{3, -1}, {4, 2 + 24 + 1}, {9, 2 + 24 + 3}};
    // A gap under 4 gets no lines. Otherwise a shadow line and a highlight line stand side by side
    // in the middle, with the odd pixel falling after them: offsets 1 and 2 in a gap of 4, offsets
    // 3 and 4 in a gap of 9.
    for (const Case& c : cases) {
        auto tb = makeToolbar(200, 28);
        tb->setAppearance(ifcaFlat);
        tb->setShowSeparators(true);
        tb->setButtonGap(static_cast<std::int16_t>(c.gap));
        tb->AddButton();
        tb->AddButton();
        const QImage& img = tb->hDC();
        const int afterFirst = 2 + 24;
        const int afterLast = 2 + 24 + c.gap + 24;
        for (int x = 0; x < c.gap; ++x) {
            ColorValue want = tbc::Back;
            if (c.shadowX >= 0 && afterFirst + x == c.shadowX)
                want = tbc::Shadow;
            if (c.shadowX >= 0 && afterFirst + x == c.shadowX + 1)
                want = tbc::Highlight;
            EXPECT_EQ(pixelAt(img, afterFirst + x, 10), want) << "gap " << c.gap << " x " << x;
            // after the last button too
            EXPECT_EQ(pixelAt(img, afterLast + x, 10), want) << "gap " << c.gap << " last x " << x;
        }
        if (c.shadowX >= 0) {
            // The lines run the thickness of the buttons: rows 2 to 25.
            EXPECT_EQ(pixelAt(img, c.shadowX, 2), tbc::Shadow);
            EXPECT_EQ(pixelAt(img, c.shadowX, 25), tbc::Shadow);
            // The buttons are 24 thick and start at row 2, so row 26 is the first one below the
            // lines.
            EXPECT_EQ(pixelAt(img, c.shadowX, 26), tbc::Back);
        }
    }
}

TEST(ToolbarLayout, StandardAppearanceDrawsNoSeparators)
{
    auto tb = makeToolbar(200, 28);
    tb->setShowSeparators(true);
    tb->setButtonGap(4);
    tb->AddButton();
    // Column 27 is where a flat toolbar with a gap of 4 has its shadow line (2 + 24 + 1).
    EXPECT_EQ(pixelAt(tb->hDC(), 27, 10), tbc::Back);
}

TEST(ToolbarLayout, AutoSizeFitsTheLengthOnce)
{
    auto tb = makeToolbar(300, 28);
    tb->AddButtonEx({}, tbbsButton, {}, {}, 0xFF00FF, true, QStringLiteral("abc"));
    tb->setAutoSize(true);
    // Margins, button and caption add up to 2 + 24 + 21 + 5 + 2 = 54.
    EXPECT_EQ(tb->width(), 2 + 24 + 21 + 5 + 2);
    EXPECT_TRUE(tb->AutoSizeDone());
    // A longer caption set on the record: laid out, but the control keeps its size.
    tb->Button(1)->Caption = QStringLiteral("abcdef");
    tb->Refresh();
    EXPECT_EQ(tb->Button(1)->ClientWidth, 24 + 42 + 5);
    EXPECT_EQ(tb->width(), 54);
    // Adding a button clears the flag: one more fit.
    tb->AddButton();
    EXPECT_EQ(tb->width(), 2 + 71 + 24 + 2);
    // Moving one does not.
    tb->Button(2)->Caption = QStringLiteral("x");
    tb->SwapButton(1, 2);
    // The caption "x" would lengthen the row by 7 + 5 to 111, but the flag is still set after the
    // swap, so the width stays 99.
    EXPECT_EQ(tb->width(), 99);
}

TEST(ToolbarLayout, AutoSizeWithoutVisibleButtonsGivesLengthZero)
{
    auto tb = makeToolbar(300, 28);
    tb->AddButton();
    tb->setButtonVisible(1, false);
    tb->setAutoSize(true);
    // With no visible button the margins are not counted either.
    EXPECT_EQ(tb->width(), 0);
}

TEST(ToolbarLayout, AlignedHostNeverHasItsSizeChanged)
{
    auto tb = makeToolbar(300, 28);
    tb->AddButton();
    tb->setAutoSize(true);
    tb->setAlign(1);
    tb->AddButton();
    // AutoSize had fitted the single button at 2 + 24 + 2 = 28. Once aligned, the toolbar keeps
    // that width although two buttons need 52.
    EXPECT_EQ(tb->width(), 28);
}

TEST(ToolbarLayout, RefreshPaintsTheWholeSurface)
{
    auto tb = makeToolbar(50, 20);
    tb->AddButton();
    tb->hDC().fill(Qt::red);
    tb->Refresh();
    EXPECT_EQ(pixelAt(tb->hDC(), 49, 19), tbc::Back);
    EXPECT_EQ(pixelAt(tb->hDC(), 0, 0), tbc::Back);
}

TEST(ToolbarLayout, HostileSizesStayOnTheSurface)
{
    auto tb = makeToolbar(100, 28);
    tb->setStyle(tbtsFixed);
    // Each length fits a float, but the sum of two exceeds its range, so positions after the first
    // button overflow. Adding the buttons has to get through layout and painting with such values.
    tb->setFixedSize(3.0e38f);
    tb->AddButton();
    tb->AddButton();
    tb->setFixedSize(std::numeric_limits<float>::quiet_NaN());
    // NaN and infinity are stored as 0, which keeps them out of later layout sums.
    EXPECT_EQ(tb->FixedSize(), 0.0f);
    tb->setButtonPlaceholderWidth(1, std::numeric_limits<float>::infinity());
    EXPECT_EQ(tb->ButtonPlaceholderWidth(1), 0.0f);
}

} // namespace
