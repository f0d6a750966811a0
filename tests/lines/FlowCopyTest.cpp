/*
 * Checks how lines between objects are copied, pasted and duplicated. Copying picks the lines
 * whose two ends are both selected; pasting takes such records and ties their ends to new objects
 * by way of two parallel lists, the objects as read and the objects as made; duplicating does both
 * in one call. The tests read the results back by slot number, so the order in which lines are
 * drawn or pasted matters to the numbers they use. The last test sends extreme coordinates through
 * every later stage, from storing to painting and XML.
 */
#include "FlowTestSupport.h"

#include "render/cDraw.h"

#include <QImage>
#include <QRegularExpression>
#include <limits>

TEST_F(FlowTest, CopyTakesOnlyLinesWithBothEndsSelected)
{
    const ObjectRef a = obj(0, 1000, 1000), b = obj(1, 4000, 1000), c = obj(2, 4000, 4000);
    draw(a, b);
    draw(a, c);
    draw(b, b); // to itself, hidden
    draw(c, b);
    // Slot 3 holds the line from c to b. With it gone, selecting all three objects gives no pair
    // {2, 1}, while the hidden line {1, 1} is still copied.
    flow.DeleteLine(3);
    struct Case
    {
        std::vector<ObjectRef> selected;
        std::vector<std::pair<int, int>> ends; // source and destination IDs of the copies
    };
    const Case cases[] = {
        {{a, b}, {{0, 1}, {1, 1}}},
        {{b, a}, {{1, 1}, {0, 1}}}, // by source object, then slot
        {{c}, {}},
        {{}, {}},
        {{a, b, c}, {{0, 1}, {0, 2}, {1, 1}}},
    };
    for (const Case& cs : cases) {
        std::vector<FlowLine> copies;
        EXPECT_EQ(flow.GetFullCopyOfSelectedData(cs.selected, copies), 0);
        std::vector<std::pair<int, int>> ends;
        for (const FlowLine& l : copies)
            ends.emplace_back(l.srcObj.Bs.ID, l.dstObj.Bs.ID);
        EXPECT_EQ(ends, cs.ends);
    }
    // The list starts with one default line, so the two copies land at 1 and 2 and the size
    // becomes 3.
    std::vector<FlowLine> copies{FlowLine{}};
    flow.GetFullCopyOfSelectedData({a, b}, copies); // appended to what the list holds
    EXPECT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[1], flow.Line(0));
}

TEST_F(FlowTest, PasteReattachesLinesToTheNewObjects)
{
    // The fragment's objects were read with the identities 7 and 9; the store made them anew in
    // the slots 3 and 12.
    FlowLine line;
    line.srcObj.Bs.ID = line.srcObj.Bs.Index = 7;
    line.dstObj.Bs.ID = line.dstObj.Bs.Index = 9;
    line.lineTextPosition = 2;
    line.LineBorderStyle = 1;
    line.LineBorderWidth = 2;
    line.Text = QStringLiteral("abcde");
    line.Custom = QStringLiteral("<k/>");
    FlowLine self = line;
    self.dstObj = self.srcObj;
    FlowLine dangling = line;
    dangling.dstObj.Bs.ID = dangling.dstObj.Bs.Index = 42;

    const ObjectRef new7 = obj(3, 1000, 1000), new9 = obj(12, 4000, 1000);
    std::vector<FlowLine> records{line, self, dangling};
    flow.modified = false;
    // The two object lists are matched by position, not by the order of the records: 9 stands
    // first in both, then 7. The line's source 7 thus becomes slot 3 and its destination 9 becomes
    // slot 12.
    flow.PasteData(records, {readObject(9, 0, 0), readObject(7, 0, 0)}, {new9, new7});
    EXPECT_EQ(records[0].srcObj.Bs.ID, 7); // the caller's list is not changed
    EXPECT_TRUE(flow.modified);
    EXPECT_EQ(flow.GetNumberOfLines(), 2) << "a line to an object the fragment lacks is not made";

    const FlowLine& pasted = flow.Line(0);
    EXPECT_EQ(pasted.srcObj, new7);
    EXPECT_EQ(pasted.dstObj, new9);
    EXPECT_EQ(pasted.Status, LineStatus::Shown);
    EXPECT_EQ(pasted.points, (PointPair{2440, 1315, 3970, 1315}));
    // Position 2 is the middle of the line: (2440 + 3970) / 2 = 3205, less half of the label's
    // width of 600, gives 2905.
    EXPECT_EQ(flow.Label(0).Left, 2905); // placed on the computed ends
    EXPECT_EQ(pasted.Custom, QStringLiteral("<k/>"));
    EXPECT_EQ(pasted.LineBorderWidth, 2);

    EXPECT_EQ(flow.Line(1).srcObj, new7);
    EXPECT_EQ(flow.Line(1).dstObj, new7);
    EXPECT_EQ(flow.Line(1).Status, LineStatus::Hidden);
    for (int i = 0; i < flow.SlotCount(); ++i)
        EXPECT_NE(flow.Line(i).dstObj.Bs.ID, 42);
    EXPECT_EQ(flow.GetConnections(ObjectKind::Rectangle, 12, 1), 1);
}

TEST_F(FlowTest, PastedOntoEachOtherTheLineIsHiddenButKept)
{
    FlowLine line;
    line.srcObj.Bs.Index = 0;
    line.dstObj.Bs.Index = 1;
    line.LineBorderStyle = 1;
    // The new objects lie just 20 twips apart and overlap, which leaves no visible line between
    // them. It must keep its slot and its connection all the same, so that it is not lost with the
    // paste.
    flow.PasteData({line}, {readObject(0, 0, 0), readObject(1, 0, 0)}, {obj(0, 500, 500), obj(1, 520, 520)});
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Hidden);
    EXPECT_EQ(flow.GetNumberOfLines(), 1);
    EXPECT_EQ(flow.GetConnections(ObjectKind::Rectangle, 0, 0), 1);
}

TEST_F(FlowTest, DuplicateJoinsTheCopies)
{
    const ObjectRef a = obj(0, 1000, 1000), b = obj(1, 4000, 1000), c = obj(2, 4000, 4000);
    draw(a, b);
    draw(b, c);
    flow.DrawLine(5, a, a, false, true);
    flow.SetLongUserLineData(0, 0, 99);
    const QString keptGuid = flow.Line(2).GUID;

    const ObjectRef a2 = obj(10, 1200, 1200), b2 = obj(11, 4200, 1200);
    flow.modified = false;
    // Slots 0 to 2 hold a to b, b to c and a to a. The first and the last have both ends in {a, b}
    // and are copied to slots 3 and 4; the line to c is left out, which makes five.
    EXPECT_EQ(flow.Duplicate({a, b}, {a2, b2}, false), 0);
    EXPECT_TRUE(flow.modified);
    ASSERT_EQ(flow.GetNumberOfLines(), 5);
    EXPECT_EQ(flow.Line(3).srcObj, a2);
    EXPECT_EQ(flow.Line(3).dstObj, b2);
    EXPECT_EQ(flow.Line(3).LongUserData, flow.Line(0).LongUserData);
    EXPECT_TRUE(flow.Line(3).GUID.isEmpty());
    EXPECT_EQ(flow.Line(4).srcObj, a2); // the line from a to itself
    EXPECT_EQ(flow.Line(4).Status, LineStatus::Hidden);
    EXPECT_TRUE(flow.Line(4).GUID.isEmpty());
    EXPECT_EQ(flow.Line(2).GUID, keptGuid);

    // With true as the last argument the copies get GUIDs, a different one for each, where the
    // call above left them empty.
    flow.Duplicate({a, b}, {obj(20, 1000, 8000), obj(21, 4000, 8000)}, true);
    const QRegularExpression guid(QStringLiteral("^\\{[0-9A-F-]{36}\\}$"));
    EXPECT_TRUE(guid.match(flow.Line(5).GUID).hasMatch());
    EXPECT_NE(flow.Line(5).GUID, flow.Line(6).GUID);

    const int before = flow.GetNumberOfLines();
    flow.Duplicate({c}, {obj(30, 9000, 9000)}, false); // its lines lead to objects not duplicated
    EXPECT_EQ(flow.GetNumberOfLines(), before);
}

TEST_F(FlowTest, PastingTwoRecordsAddsTwoLines)
{
    FlowLine line;
    line.LineBorderStyle = 1;
    line.srcObj = obj(0, 1000, 1000);
    line.dstObj = obj(1, 4000, 1000);
    // With no object lists the ends stay as the records hold them. Equal records are not merged,
    // so the same line given twice takes two slots.
    flow.PasteData({line, line}, {}, {});
    EXPECT_EQ(flow.GetNumberOfLines(), 2);
    EXPECT_TRUE(flow.modified);
    flow.PasteData({}, {}, {});
    EXPECT_EQ(flow.GetNumberOfLines(), 2);
}

TEST_F(FlowTest, LinesFromADocumentMayLieAnywhere)
{
    // Ends read from old children are taken as they stand: the store, the geometry, picking and
    // painting must cope with any 32-bit rectangle.
    const int big = std::numeric_limits<std::int32_t>::max();
    // The smallest value has no positive counterpart in 32 bits, and big - small does not fit
    // either, so plain int arithmetic on these ends would overflow.
    const int small = std::numeric_limits<std::int32_t>::min();
    const ObjectPos extremes[] = {{big, big, big, big}, {small, small, big, big},
                                  {small, 0, 0, small}, {big, small, small, big},
                                  {0, 0, 0, 0},         {1000, 1000, -5000, -5000}};
    std::vector<FlowLine> records;
    // Six rectangles for each end give 36 records, and the fill style alternates so that framed
    // and unframed texts both occur.
    for (const ObjectPos& s : extremes)
        for (const ObjectPos& d : extremes) {
            FlowLine l;
            l.srcObj.Bs.ID = l.srcObj.Bs.Index = 100;
            l.dstObj.Bs.ID = l.dstObj.Bs.Index = 101;
            l.srcObj.Pos = s;
            l.dstObj.Pos = d;
            l.LineBorderStyle = 1;
            l.LineBorderWidth = 1;
            l.LineArrowSource = 2;
            l.LineArrowDest = 2;
            l.lineTextPosition = 3;
            l.LineTextFillStyle = static_cast<int>(records.size() % 2);
            l.Text = QStringLiteral("far");
            records.push_back(l);
        }
    flow.PasteData(records, {}, {});
    EXPECT_EQ(flow.GetNumberOfLines(), static_cast<int>(records.size()));
    // Object 100 is the source of every record, so this one move concerns all the lines. The calls
    // from here to the rendering have no expected result; what counts is that they come back.
    flow.ObjectMovedOrResized({obj(100, small, big)}, 1);
    for (int k = 0; k < 3; ++k) {
        int button = 1, shift = 0;
        float x = k * 1.0e9f, y = -k * 1.0e9f;
        flow.PlaneClick(button, shift, x, y);
    }
    for (int i = 0; i < flow.SlotCount() - 1; ++i)
        flow.LineClickOperations(i, 1, false);
    QImage image(200, 100, QImage::Format_RGB32);
    cDraw d;
    d.setTextMeasurer(&measurer);
    d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&image), QString(), 0, 0, nullptr, 1.0);
    flow.PrintLines(d, false, {}, big, small);
    flow.PrintLines(d, false, {});
    d.EndDraw();
    QImage markers(flow.size(), QImage::Format_ARGB32);
    flow.render(&markers);
    XmlDocument doc;
    doc.loadXml(QStringLiteral("<MapPage/>"));
    flow.GenerateXMLLineDefaultsAndLines(doc, doc.documentElement());
    EXPECT_EQ(doc.documentElement().children().size(), records.size());
}
