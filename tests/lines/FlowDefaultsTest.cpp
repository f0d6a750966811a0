/*
 * Checks the control's default line style: its built-in values, its way into a property bag and
 * back, and its exchange with drawn lines. A new line takes the defaults of the moment, a selected
 * line can hand its style back to them, and the defaults can be laid over the selected lines. The
 * tests call InitProperties between drawing and taking over, so that a value found afterwards must
 * have come from the call under test.
 */
#include "FlowTestSupport.h"

#include "platform/PropertyBag.h"

TEST_F(FlowTest, FreshControlHasTheBuiltInStyle)
{
    Flow fresh;
    EXPECT_EQ(fresh.LineBorderWidth(), 1);
    // 6579300 is 0x646464, a grey with 100 in each channel; the text's back colour 16777215 is
    // 0xFFFFFF, white.
    EXPECT_EQ(fresh.LineBorderColor(), 6579300u);
    EXPECT_EQ(fresh.LineBorderStyle(), 1);
    EXPECT_EQ(fresh.lineTextStyle(), 0);
    EXPECT_EQ(fresh.lineTextForeColor(), 0u);
    EXPECT_EQ(fresh.lineTextBackColor(), 16777215u);
    EXPECT_EQ(fresh.lineTextPosition(), 2);
    EXPECT_EQ(fresh.LineArrowSource(), 0);
    EXPECT_EQ(fresh.LineArrowDest(), 0);
    EXPECT_EQ(fresh.LineTextFillStyle(), 1);
    EXPECT_EQ(fresh.DrawPlane(), 0);
    EXPECT_FALSE(fresh.KeyControlDown());
    EXPECT_EQ(fresh.colorPreview(), 1);
}

TEST_F(FlowTest, PropertiesAreStoredUnderTheirKeysOnlyWhenChanged)
{
    PropertyBag bag;
    flow.WriteProperties(bag);
    EXPECT_TRUE(bag.values().isEmpty());
    flow.setLineBorderColor(255);
    flow.WriteProperties(bag);
    EXPECT_EQ(bag.values().keys(), QStringList{"LineBorderColor"});

    // Every property under its key, and back.
    QStringList changed;
    QObject::connect(&flow, &Flow::propertyChanged, [&](const QString& key) { changed << key; });
    flow.setLineBorderWidth(2);
    flow.setLineBorderStyle(3);
    flow.setLineTextStyle(4);
    flow.setLineTextForeColor(5);
    flow.setLineTextBackColor(6);
    flow.setLineTextPosition(3);
    flow.setLineArrowSource(1);
    flow.setLineArrowDest(2);
    flow.setLineTextFillStyle(0);
    flow.setDrawPlane(7);
    flow.setKeyControlDown(true);
    EXPECT_EQ(changed,
              QStringList({"LineBorderWidth", "LineBorderStyle", "LineTextStyle", "LineTextForeColor",
                           "LineTextBackColor", "LineTextPosition", "LineArrowSource", "LineArrowDest",
                           "LineTextFillStyle", "DrawPlane", "KeyControlDown"}));
    flow.WriteProperties(bag);
    // The eleven properties set above and LineBorderColor, which was changed before the signal was
    // connected, make twelve.
    EXPECT_EQ(bag.values().size(), 12);
    Flow other;
    other.ReadProperties(bag);
    EXPECT_EQ(other.defaultStyle(), flow.defaultStyle());
    // A key missing from the bag means the built-in value, so reading an empty bag resets other
    // instead of leaving it as it was.
    other.ReadProperties(PropertyBag{});
    EXPECT_EQ(other.defaultStyle(), LineDefaultStyle{});
    flow.InitProperties();
    EXPECT_EQ(flow.defaultStyle(), LineDefaultStyle{});
}

TEST_F(FlowTest, LineStyleBecomesTheDefaultForTheNextLine)
{
    flow.setLineBorderColor(0x0000FF);
    flow.setLineBorderStyle(2);
    flow.setLineArrowDest(ArrowStyle::Two);
    const int red = draw(obj(0, 1000, 1000), obj(1, 4000, 1000), true);
    // The defaults go back to the built-in style while the drawn line keeps its own. Without this
    // the next line would be red even if nothing were taken over.
    flow.InitProperties();
    flow.modified = false;
    flow.UseLineAsDefaultsForOtherLines();
    EXPECT_FALSE(flow.modified);
    const int next = draw(obj(2, 1000, 3000), obj(3, 4000, 3000));
    EXPECT_EQ(flow.Line(next).LineBorderColor, 0x0000FFu);
    EXPECT_EQ(flow.Line(next).LineBorderStyle, 2);
    EXPECT_EQ(flow.Line(next).LineArrowDest, ArrowStyle::Two);
    EXPECT_NE(red, next);

    // A 32-bit field keeps its low 16 bits in the default.
    flow.ClearSelectedLines();
    FlowLine w = flow.Line(next);
    // 0x12345 & 0xFFFF is 0x2345. The pasted line lands in slot 2, after the two drawn ones, and
    // is selected there by a click.
    w.lineTextStyle = 0x12345;
    flow.PasteData({w}, {}, {});
    flow.LineClickOperations(2, 1, false);
    flow.UseLineAsDefaultsForOtherLines();
    EXPECT_EQ(flow.lineTextStyle(), 0x2345);

    flow.ClearSelectedLines();
    flow.setLineBorderWidth(9);
    flow.UseLineAsDefaultsForOtherLines(); // nothing selected: nothing taken
    EXPECT_EQ(flow.LineBorderWidth(), 9);
}

TEST_F(FlowTest, DefaultsGoToTheSelectedLinesOnly)
{
    flow.setLineBorderColor(0x0000FF);
    flow.setLineBorderWidth(4);
    flow.setLineTextFillStyle(0);
    for (int k = 0; k < 4; ++k)
        draw(obj(2 * k, 1000, 1000 + 2000 * k), obj(2 * k + 1, 4000, 1000 + 2000 * k));
    flow.SetLineText(0, QStringLiteral("abcde"));
    flow.InitProperties();
    flow.setLineArrowDest(ArrowStyle::One);
    flow.setLineTextPosition(1);
    flow.setKeyControlDown(true);
    for (const int i : {0, 1, 2, 3})
        flow.LineClickOperations(i, 1, false);
    // With Ctrl down a second click takes a line out of the selection, leaving 0, 1 and 2.
    flow.LineClickOperations(3, 1, false); // taken out with Ctrl: keeps its style
    flow.modified = false;
    flow.UseDefaultsForSelectedLines();
    EXPECT_TRUE(flow.modified);
    for (const int i : {0, 1, 2}) {
        EXPECT_EQ(flow.Line(i).LineBorderColor, 0x646464u) << i;
        EXPECT_EQ(flow.Line(i).LineBorderWidth, 1) << i;
        EXPECT_EQ(flow.Line(i).LineArrowDest, 1) << i;
        EXPECT_EQ(flow.Strokes(i).DstHeadStroke1.X1, flow.Line(i).points.X2) << i; // recomputed
    }
    EXPECT_EQ(flow.Line(3).LineBorderColor, 0x0000FFu);
    EXPECT_EQ(flow.Line(3).LineArrowDest, 0);
    // The text is placed again at once, at its new position.
    EXPECT_EQ(flow.Label(0).Left, 2714);

    flow.ClearSelectedLines();
    EXPECT_FALSE(flow.KeyControlDown());
    flow.modified = false;
    flow.UseDefaultsForSelectedLines();
    // The call marks the page as modified even with nothing selected, unlike
    // UseLineAsDefaultsForOtherLines, which leaves the flag alone.
    EXPECT_TRUE(flow.modified);
}
