/*
 * Checks how Flow stores lines in numbered slots: which slot a new or pasted line takes, when a
 * deleted slot may be reused, and what one level of undo restores. Drawing fills a free slot or
 * grows the store, deletion by object marks slots for Undo, and UndoOff gives those slots up for
 * reuse. Further tests cover the queries for an object's connections, the user data arrays of a
 * line and the measuring of its text. The draw helper returns the slot taken, and most checks rest
 * on that number.
 */
#include "FlowTestSupport.h"

namespace {

// The first argument is the object's index, which the connection queries ask for: A is Rectangle
// 0.
const ObjectRef A = obj(0, 1000, 1000);
const ObjectRef B = obj(1, 4000, 1000);
const ObjectRef C = obj(2, 4000, 4000);

} // namespace

TEST_F(FlowTest, ResetLeavesOneFreeSlotAndTheSpare)
{
    EXPECT_EQ(flow.GetNumberOfLines(), 0);
    // A spare slot closes the store and is not counted as a line, so even an empty store has two
    // slots.
    EXPECT_EQ(flow.SlotCount(), 2);
    EXPECT_EQ(flow.LabelCount(), 1);
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Free);
    EXPECT_EQ(flow.Line(1).Status, LineStatus::Spare);
    EXPECT_FALSE(flow.modified);
}

TEST_F(FlowTest, FirstLineTakesSlotZeroAndTheSecondGrowsEveryArray)
{
    EXPECT_EQ(draw(A, B), 0);
    EXPECT_EQ(flow.SlotCount(), 2);
    EXPECT_EQ(flow.Label(0).FontName, QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(flow.Label(0).FontSize, 8);

    EXPECT_EQ(draw(B, C), 1);
    // The second line takes the old spare and a new one is added behind it: slots 0 and 1 hold
    // lines, slot 2 is the spare.
    EXPECT_EQ(flow.SlotCount(), 3);
    EXPECT_EQ(flow.LabelCount(), 3);
    EXPECT_EQ(flow.Label(1).FontName, QStringLiteral("Arial"));
    EXPECT_EQ(flow.Label(1).FontSize, 8);
    EXPECT_FALSE(flow.Label(1).FontBold);
    EXPECT_EQ(flow.Line(2).Status, LineStatus::Spare);
    EXPECT_EQ(flow.GetNumberOfLines(), 2);
    EXPECT_TRUE(flow.modified);
}

TEST_F(FlowTest, NewLineTakesTheDefaultStyleAndNoUserData)
{
    const int i = draw(A, B);
    // A reference into the store, so it is not read again after the DrawLine below, which adds a
    // slot.
    const FlowLine& l = flow.Line(i);
    EXPECT_EQ(l.UserLineID, 321);
    EXPECT_EQ(l.LineBorderStyle, 1);
    EXPECT_EQ(l.LineBorderWidth, 1);
    EXPECT_EQ(l.LineBorderColor, 0x646464u);
    EXPECT_EQ(l.lineTextPosition, 2);
    EXPECT_EQ(l.LineTextFillStyle, 1);
    EXPECT_EQ(l.lineTextBackColor, 0xFFFFFFu);
    EXPECT_TRUE(l.LongUserData.empty());
    EXPECT_TRUE(l.DoubleUserData.empty());
    EXPECT_TRUE(l.StringUserData.empty());
    EXPECT_TRUE(l.GUID.isEmpty());

    flow.DrawLine(1, A, C, false, true);
    // A GUID in braces has 32 digits, 4 hyphens and 2 braces, 38 characters in all.
    EXPECT_EQ(flow.Line(1).GUID.size(), 38);
}

TEST_F(FlowTest, LineFromAnObjectToItselfIsHiddenButCountedAndListed)
{
    const int i = draw(A, A);
    EXPECT_EQ(flow.Line(i).Status, LineStatus::Hidden);
    EXPECT_EQ(flow.GetNumberOfLines(), 1);
    EXPECT_EQ(flow.GetConnections(ObjectKind::Rectangle, 0, 0), 1);
    // The list starts with a filler element and the slots follow from index 1. A line with both
    // ends on the object is listed once.
    EXPECT_EQ(host.connectionIds, (std::vector<std::int32_t>{0, i}));
}

TEST_F(FlowTest, DrawLineReportsTheUndoStateThenTheSelection)
{
    draw(A, B);
    draw(B, C, true);
    // The first two reports come from the two draws; the third comes from selecting the second
    // line.
    EXPECT_EQ(host.events, QStringList({"EnableMenus -1 0 Can't Undo", "EnableMenus -1 0 Can't Undo",
                                        "EnableMenus 1 4 Undo Delete Line"}));
    EXPECT_EQ(flow.SelectedLines(), std::vector<int>{1});
}

TEST_F(FlowTest, StatusAndUndoTransitions)
{
    // Each step: an action, then the status of slots 0 to 2 and the undo flag.
    const int ab = draw(A, B);
    const int bc = draw(B, C);
    const int aa = draw(A, A); // hidden: its ends overlap
    ASSERT_EQ((std::vector<int>{ab, bc, aa}), (std::vector<int>{0, 1, 2}));

    struct Step
    {
        const char* what;
        std::function<void()> action;
        std::vector<int> status;
        bool undo;
    };
    // The steps run in order on the same three lines. Status 1 is free, 2 shown, 4 hidden and 5
    // deleted. Undo brings the hidden line back as shown, hence 2 and not 4 in slot 2. UndoOff
    // clears the flag but leaves the slots at 5, and a later ObjectDeleted frees them, even when
    // its object has no lines. Such a call leaves the flag as it was.
    const Step steps[] = {
        {"drawn", [] {}, {2, 2, 4}, false},
        {"A deleted", [&] { flow.ObjectDeleted({A}, 1); }, {5, 2, 5}, true},
        {"undone", [&] { flow.Undo(); }, {2, 2, 2}, true},
        {"B deleted", [&] { flow.ObjectDeleted({B}, 1); }, {5, 5, 2}, true},
        {"C deleted: the first deletion is freed", [&] { flow.ObjectDeleted({C}, 1); }, {1, 1, 2}, true},
        {"undo off", [&] { flow.UndoOff(); }, {1, 1, 2}, false},
        {"A and C deleted",
         [&] {
             flow.ObjectDeleted({A, C}, 2);
         },
         {1, 1, 5},
         true},
        {"undo off again", [&] { flow.UndoOff(); }, {1, 1, 5}, false},
        {"undo without the flag", [&] { flow.Undo(); }, {1, 1, 5}, false},
        {"an unknown object frees the last level",
         [&] { flow.ObjectDeleted({obj(9, 0, 0)}, 1); },
         {1, 1, 1},
         false},
    };
    for (const Step& s : steps) {
        s.action();
        std::vector<int> status;
        for (int i = 0; i < 3; ++i)
            status.push_back(flow.Line(i).Status);
        EXPECT_EQ(status, s.status) << s.what;
        EXPECT_EQ(flow.undoAvailable(), s.undo) << s.what;
    }
}

TEST_F(FlowTest, SecondDeletionKeepsOnlyItsOwnLinesForUndo)
{
    draw(A, B);
    draw(B, C);
    flow.ObjectDeleted({A}, 1);
    // The new deletion frees slot 0 before it marks slot 1, so Undo has just slot 1 to restore.
    flow.ObjectDeleted({C}, 1);
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Free);
    flow.Undo();
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Free);
    EXPECT_EQ(flow.Line(1).Status, LineStatus::Shown);
}

TEST_F(FlowTest, DeletedSlotsAreReusedOnlyOnceUndoIsOff)
{
    draw(A, B);
    draw(B, C);
    flow.ObjectDeleted({B}, 1); // both lines deleted for undo
    // While undo is available, slots 0 and 1 still hold what Undo would restore and must not be
    // overwritten.
    EXPECT_EQ(draw(A, C), 2);   // the store grows instead
    flow.UndoOff();
    EXPECT_EQ(draw(A, C), 0); // the lowest deleted slot
}

TEST_F(FlowTest, TheLowestFreeSlotIsTakenWhicheverWasFreedLast)
{
    for (int i = 0; i < 4; ++i)
        draw(A, B);
    // DeleteLine offers no undo, so the slot can be taken again at once without UndoOff.
    flow.DeleteLine(2);
    EXPECT_EQ(draw(A, C), 2);
    flow.DeleteLine(3);
    flow.DeleteLine(0);
    EXPECT_EQ(draw(A, C), 0);
    // Pasted lines fill the remaining free slot first, then grow the store.
    FlowLine record = flow.Line(1);
    // The record is a copy, so it stays valid while pasting grows the store. The first one goes
    // into slot 3, the second into the spare slot 4.
    flow.PasteData({record, record}, {}, {});
    EXPECT_EQ(flow.Line(3).Status, LineStatus::Shown);
    EXPECT_EQ(flow.Line(4).Status, LineStatus::Shown);
    // Five lines in slots 0 to 4 and a new spare in slot 5, which the next draw takes.
    EXPECT_EQ(flow.SlotCount(), 6);
    EXPECT_EQ(draw(A, C), 5);
}

TEST_F(FlowTest, DeleteLineChecksOnlyTheSlotRange)
{
    draw(A, B);
    struct Case
    {
        int index;
        bool result;
    };
    // With one line drawn, index 1 is the spare slot: it exists but is refused. The modified flag
    // is set even when the call returns false.
    for (const Case c : {Case{-1, false}, Case{1, false}, Case{0, true}}) {
        flow.modified = false;
        EXPECT_EQ(flow.DeleteLine(c.index), c.result) << c.index;
        EXPECT_TRUE(flow.modified);
    }
    EXPECT_EQ(flow.Line(0).Status, LineStatus::Deleted);
    EXPECT_FALSE(flow.undoAvailable());
}

TEST_F(FlowTest, ConnectionQueriesByEnd)
{
    draw(A, B);
    draw(C, A);
    draw(B, C);
    struct Case
    {
        int type, index, which;
        std::vector<std::int32_t> ids;
    };
    const Case cases[] = {
        {ObjectKind::Rectangle, 0, 0, {0, 0, 1}}, {ObjectKind::Rectangle, 0, 1, {0, 1}},
        {ObjectKind::Rectangle, 0, 2, {0, 0}},    {ObjectKind::Rectangle, 0, 3, {}},
        {ObjectKind::Ellipse, 0, 0, {}},          {ObjectKind::Rectangle, 7, 0, {}},
    };
    for (const Case& c : cases) {
        // Subtracts the filler element. The empty list is handled apart because its unsigned size
        // less 1 would wrap around.
        const int n = static_cast<int>(c.ids.empty() ? 0 : c.ids.size() - 1);
        EXPECT_EQ(flow.GetNumberOfConnections(c.type, c.index, c.which), n);
        EXPECT_EQ(flow.GetConnections(c.type, c.index, c.which), n);
        EXPECT_EQ(host.connectionIds, c.ids) << c.which;
        EXPECT_EQ(host.srcTypes.size(), c.ids.size());
    }
    // The ends of the two lines at A, both ways.
    flow.GetConnections(ObjectKind::Rectangle, 0, 0);
    EXPECT_EQ(host.srcIndexes, (std::vector<std::int32_t>{0, 2, 0}));
    EXPECT_EQ(host.dstIndexes, (std::vector<std::int32_t>{1, 0, 0}));
    EXPECT_EQ(host.events.last(), QStringLiteral("Connections 0"));
}

TEST_F(FlowTest, UserDataArraysGrowWithOneSpareElement)
{
    draw(A, B);
    flow.UndoOff();
    flow.DeleteLine(0);
    ASSERT_EQ(draw(A, B), 0);                        // a reused slot starts with two empty elements
    EXPECT_EQ(flow.Line(0).LongUserData.size(), 0u); // DrawLine clears the record

    flow.SetLongUserLineData(0, 0, 11);
    EXPECT_EQ(flow.Line(0).LongUserData, (std::vector<std::int32_t>{11, 0}));
    flow.SetLongUserLineData(0, 1, 12);
    // Writing past the end grows the array to the index plus 2, so 5 gives 7 elements with zeros
    // in the gap. Writing inside it keeps the size, and reading past the end gives 0.
    flow.SetLongUserLineData(0, 5, 15);
    EXPECT_EQ(flow.Line(0).LongUserData, (std::vector<std::int32_t>{11, 12, 0, 0, 0, 15, 0}));
    flow.SetLongUserLineData(0, 0, 10);
    EXPECT_EQ(flow.Line(0).LongUserData.size(), 7u);
    EXPECT_EQ(flow.GetLongUserLineData(0, 5), 15);
    EXPECT_EQ(flow.GetLongUserLineData(0, 99), 0);

    flow.SetDoubleUserLineData(0, 2, 2.5);
    flow.SetStringUserLineData(0, 1, QStringLiteral("s"));
    EXPECT_EQ(flow.GetDoubleUserLineData(0, 2), 2.5);
    EXPECT_EQ(flow.GetStringUserLineData(0, 1), QStringLiteral("s"));
    EXPECT_EQ(flow.Line(0).DoubleUserData.size(), 4u);

    // The last element passed is not kept: the numbers and strings get an empty spare in its
    // place, the doubles just end after three.
    flow.SetUserLineData(0, {1, 2, 3, 4}, {"a", "b", "c", "d"}, {1.5, 2.5, 3.5, 4.5});
    EXPECT_EQ(flow.Line(0).LongUserData, (std::vector<std::int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(flow.Line(0).StringUserData, (std::vector<QString>{"a", "b", "c", ""}));
    EXPECT_EQ(flow.Line(0).DoubleUserData, (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST_F(FlowTest, UserLineDataHandlerChangesTheLinesOwnArrays)
{
    draw(A, B);
    flow.SetLongUserLineData(0, 0, 7);
    host.onUserLineData = [&](std::vector<std::int32_t>& l, std::vector<QString>& s, std::vector<double>&) {
        EXPECT_EQ(l.front(), 7);
        l.front() = 8;
        s.push_back(QStringLiteral("added"));
        flow.DrawLine(1, A, C); // the store may grow meanwhile
    };
    flow.GetUserLineData(0);
    EXPECT_EQ(flow.GetLongUserLineData(0, 0), 8);
    EXPECT_EQ(flow.Line(0).StringUserData, std::vector<QString>{QStringLiteral("added")});
}

TEST_F(FlowTest, LineTextIsMeasuredAndPlacedEvenWhereItIsNotShown)
{
    const int i = draw(A, B);
    flow.SetLineText(i, QStringLiteral("abcde"));
    EXPECT_EQ(flow.GetLineText(i), QStringLiteral("abcde"));
    // The test measurer counts 120 twips per character: 5 give 600 and 3 give 360. Halves round
    // up, so a height of 195 gives 98.
    EXPECT_EQ(flow.Label(i).Width, 600);
    EXPECT_EQ(flow.Label(i).Height, 195);
    EXPECT_EQ(flow.Line(i).TextHalfWidth, 300);
    EXPECT_EQ(flow.Line(i).TextHalfHeight, 98);

    // New lines now show no text, yet the label is still measured and filled. The line itself
    // stays visible.
    flow.setLineTextPosition(0);
    const int hidden = draw(A, C);
    flow.SetLineText(hidden, QStringLiteral("abc"));
    EXPECT_EQ(flow.Label(hidden).Width, 360);
    EXPECT_EQ(flow.Label(hidden).Caption, QStringLiteral("abc"));
    EXPECT_EQ(flow.Line(hidden).Status, LineStatus::Shown);
}

TEST_F(FlowTest, ControlKeepsItsDesignSizeUntilInit)
{
    Flow fresh;
    EXPECT_EQ(fresh.size(), QSize(30, 30));
    EXPECT_EQ(fresh.SlotCount(), 2);
    EXPECT_EQ(fresh.LabelCount(), 0);
    EXPECT_EQ(flow.size(), QSize(2000, 1200));
    // A line made before Init still gets its per-line entries.
    fresh.setTextMeasurer(&measurer);
    fresh.DrawLine(1, A, B);
    EXPECT_EQ(fresh.GetNumberOfLines(), 1);
    EXPECT_GE(fresh.LabelCount(), 1);
}
