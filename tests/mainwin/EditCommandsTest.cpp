/*
 * Runs the edit commands on a started window and checks what they leave in the object store, the
 * line store, the selection and the Undo menu entry. Each test starts from the same page of three
 * objects chained by two lines, picks a selection, then triggers a menu action, types in the
 * filter box or calls the edit object directly. The order of the selection matters, because the
 * object selected last is the active one that the others follow or are joined to.
 */
#include "EditingTestSupport.h"

#include "mainwin/SearchFilter.h"

#include <QLineEdit>

namespace {

class Edit : public EditingTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it creates the window that make and flow work on.
        EditingTest::SetUp();
        // The first two texts hold the same letter pairs in opposite order, so an ordered filter
        // can tell them apart; the third object has no text.
        a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630}, QStringLiteral("xxABxxCD"));
        b = make(ObjectKind::Ellipse, {4500, 3000, 2000, 900}, QStringLiteral("CDxxAB"));
        c = make(ObjectKind::Text, {9000, 6000, 1425, 630});
        flow().DrawLine(321, ref(a), ref(b), false, false);
        flow().DrawLine(321, ref(b), ref(c), false, false);
    }
    // These are store indexes, so a command that reorders the store leaves them pointing at other
    // objects.
    int a = 0, b = 0, c = 0;
};

TEST_F(Edit, UndoCaptionFollowsEachCommand)
{
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    selectOnly({a, b});
    w->items().mnuAlignLefts->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Align"));
    w->items().mnuSameBoth->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Size"));
    w->items().mnuArrange->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Arrange"));
    // One undo after three commands already leaves nothing to undo: only the last command is kept.
    w->items().mnuUndo->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    w->items().mnuSameColors->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));

    // Objects with their lines go, and come back selected.
    selectOnly({b});
    // Both lines end at b, so deleting it takes the live lines from 2 to 0.
    w->items().mnuDelete->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Delete"));
    EXPECT_EQ(store().GetNumberOfObjects(), 2);
    EXPECT_EQ(liveLines(), 0);
    w->items().mnuUndo->trigger();
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    EXPECT_EQ(store().GetNumberOfObjects(), 3);
    EXPECT_EQ(liveLines(), 2);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});

    // Selected lines alone.
    select().ClearSelectedObjects();
    flow().setKeyControlDown(false);
    flow().LineClickOperations(0, 1, false);
    edit().Delete();
    // This caption has no ampersand, unlike those of the object commands.
    EXPECT_EQ(undoCaption(), QStringLiteral("Undo Delete Line"));
    EXPECT_EQ(liveLines(), 1);
    w->items().mnuUndo->trigger();
    EXPECT_EQ(liveLines(), 2);
}

TEST_F(Edit, UndoSwitchedOffStaysOffThroughABusySpell)
{
    selectOnly({b});
    w->items().mnuDelete->trigger();
    ASSERT_TRUE(w->items().mnuUndo->isEnabled());
    edit().UndoOff();
    // Ending the busy spell must not bring back the enabled state the entry had after the delete.
    w->busy().EnableUserInterface(false);
    w->busy().EnableUserInterface(true);
    EXPECT_FALSE(w->items().mnuUndo->isEnabled());
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
}

TEST_F(Edit, AlignAndMakeSameFollowTheActiveObject)
{
    selectOnly({a, b}); // b is active
    w->items().mnuAlignLefts->trigger();
    EXPECT_EQ(ref(a).Pos.Left, 4500);
    w->items().mnuAlignTops->trigger();
    EXPECT_EQ(ref(a).Pos.Top, 3000);
    w->items().mnuSameBoth->trigger();
    EXPECT_EQ(ref(a).Pos.Width, 2000);
    EXPECT_EQ(ref(a).Pos.Height, 900);

    // Set after a was made, so only d gets this fill and a can have it only by copying.
    w->ObjectStorage().setObjectTextBackColor(0x123456);
    const int d = make(ObjectKind::Rectangle, {12000, 1500, 1425, 630});
    selectOnly({a, d}); // d is active, with the new fill
    w->items().mnuSameColors->trigger();
    EXPECT_EQ(store().Slot(a).BackColor, 0x123456u);
    EXPECT_EQ(store().Slot(a).Obj.Bs.ObjectType, ObjectKind::Rectangle);
    selectOnly({a, b});
    w->items().mnuSameAll->trigger();
    EXPECT_EQ(store().Slot(a).Obj.Bs.ObjectType, ObjectKind::Ellipse);
}

TEST_F(Edit, FilterRules)
{
    struct Case
    {
        const char* text;
        const char* filter;
        bool match;
    };
    // Case is ignored and the parts must come in order: "ab*cd" finds AB then CD in "xxABxxCD",
    // but in "CDxxAB" no CD follows AB. A lone star needs some text, while an empty filter matches
    // even an empty one.
    const Case cases[] = {
        {"xxABxxCD", "ab*cd", true},
        {"CDxxAB", "ab*cd", false},
        {"anything", "*", true},
        {"", "*", false},
        {"", "", true},
        {"xaxx", "a*b*c", true},
        {"xbxc", "a*b*c", false},
        {"Note", "NOTE", true},
        {"ab", "ab*", true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(EditCommands::filterMatches(QString::fromUtf8(k.text), QString::fromUtf8(k.filter)),
                  k.match)
            << k.text << " / " << k.filter;
}

TEST_F(Edit, FilterBoxNarrowsEvenAFullSelectionAndEmptyClearsObjectsOnly)
{
    w->items().mnuSelectAll->trigger();
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{a, b, c}));
    QLineEdit* box = w->filter().txtFilter();
    ASSERT_TRUE(box->isEnabled());
    box->setText(QStringLiteral("ab*cd"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
    // Going from one match back to two shows that the filter looks beyond the objects the previous
    // one left selected.
    box->setText(QStringLiteral("ab"));
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{a, b}));
    flow().LineClickOperations(1, 1, false);
    box->setText(QString());
    EXPECT_TRUE(selectedIndexes().empty());
    EXPECT_EQ(flow().GetNumberOfSelectedLines(), 1);
}

TEST_F(Edit, BringToFrontKeepsEveryObjectAndLineAndMovesTheSelectionLast)
{
    selectOnly({a});
    w->items().mnuBringToFront->trigger();
    ASSERT_EQ(store().GetNumberOfObjects(), 3);
    EXPECT_EQ(liveLines(), 2);
    EXPECT_EQ(store().Slot(2).Text, QStringLiteral("xxABxxCD"));
    EXPECT_TRUE(w->items().mnuWebViewSVG->isEnabled());
    // The line from the moved object still starts at it.
    bool found = false;
    // With a moved from 0 to 2, b drops from 1 to 0, so the line from a to b now reads 2 to 0. The
    // last slot is skipped, as in liveLines.
    for (int i = 0; i < flow().SlotCount() - 1; ++i)
        found |= flow().Line(i).srcObj.Bs.Index == 2 && flow().Line(i).dstObj.Bs.Index == 0;
    EXPECT_TRUE(found);
}

TEST_F(Edit, DrawLinesJoinTheActiveObjectToTheOthers)
{
    selectOnly({b, c, a}); // a active
    const int before = liveLines();
    edit().DrawLines(0);
    EXPECT_EQ(liveLines(), before + 2);
    const FlowLine& l = flow().Line(flow().SlotCount() - 2);
    EXPECT_EQ(l.srcObj.Bs.Index, a);
    // With a alone there is no other object to join, so the count stays at the earlier total.
    selectOnly({a});
    edit().DrawLines(1);
    EXPECT_EQ(liveLines(), before + 2);
}

TEST_F(Edit, DuplicateCopiesObjectsAndTheLinesBetweenThem)
{
    selectOnly({a, b});
    edit().DuplicateSelection();
    EXPECT_EQ(store().GetNumberOfObjects(), 5);
    // Only the line from a to b is copied, giving 2 + 1 = 3; the one from b to c has an end
    // outside the selection.
    EXPECT_EQ(liveLines(), 3);
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{3, 4}));
    // The copy is shifted by 75 from the original's left edge at 1500.
    EXPECT_EQ(ref(3).Pos.Left, 1575);
}

} // namespace
