#include "EditingTestSupport.h"

#include "mainwin/SearchFilter.h"

#include <QLineEdit>

namespace {

class Edit : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        a = make(ObjectKind::Rectangle, {1500, 1500, 1425, 630}, QStringLiteral("xxABxxCD"));
        b = make(ObjectKind::Ellipse, {4500, 3000, 2000, 900}, QStringLiteral("CDxxAB"));
        c = make(ObjectKind::Text, {9000, 6000, 1425, 630});
        flow().DrawLine(321, ref(a), ref(b), false, false);
        flow().DrawLine(321, ref(b), ref(c), false, false);
    }
    void trigger(const char* name) { w->item(QString::fromLatin1(name))->trigger(); }
    int a = 0, b = 0, c = 0;
};

TEST_F(Edit, UndoCaptionFollowsEachCommand)
{
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    selectOnly({a, b});
    trigger("mnuAlignLefts");
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Align"));
    trigger("mnuSameBoth");
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Size"));
    trigger("mnuArrange");
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Arrange"));
    trigger("mnuUndo");
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    trigger("mnuSameColors");
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));

    // Objects with their lines go, and come back selected.
    selectOnly({b});
    trigger("mnuDelete");
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Delete"));
    EXPECT_EQ(store().GetNumberOfObjects(), 2);
    EXPECT_EQ(liveLines(), 0);
    trigger("mnuUndo");
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
    EXPECT_EQ(store().GetNumberOfObjects(), 3);
    EXPECT_EQ(liveLines(), 2);
    EXPECT_EQ(selectedIndexes(), std::vector<int>{b});

    // Selected lines alone.
    select().ClearSelectedObjects();
    flow().setKeyControlDown(false);
    flow().LineClickOperations(0, 1, false);
    edit().Delete();
    EXPECT_EQ(undoCaption(), QStringLiteral("Undo Delete Line"));
    EXPECT_EQ(liveLines(), 1);
    trigger("mnuUndo");
    EXPECT_EQ(liveLines(), 2);
}

TEST_F(Edit, UndoSwitchedOffStaysOffThroughABusySpell)
{
    selectOnly({b});
    trigger("mnuDelete");
    ASSERT_TRUE(w->item(QStringLiteral("mnuUndo"))->isEnabled());
    edit().UndoOff();
    w->busy().EnableUserInterface(false);
    w->busy().EnableUserInterface(true);
    EXPECT_FALSE(w->item(QStringLiteral("mnuUndo"))->isEnabled());
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));
}

TEST_F(Edit, AlignAndMakeSameFollowTheActiveObject)
{
    selectOnly({a, b}); // b is active
    trigger("mnuAlignLefts");
    EXPECT_EQ(ref(a).Pos.Left, 4500);
    trigger("mnuAlignTops");
    EXPECT_EQ(ref(a).Pos.Top, 3000);
    trigger("mnuSameBoth");
    EXPECT_EQ(ref(a).Pos.Width, 2000);
    EXPECT_EQ(ref(a).Pos.Height, 900);

    w->ObjectStorage().setObjectTextBackColor(0x123456);
    const int d = make(ObjectKind::Rectangle, {12000, 1500, 1425, 630});
    selectOnly({a, d}); // d is active, with the new fill
    trigger("mnuSameColors");
    EXPECT_EQ(store().Slot(a).BackColor, 0x123456u);
    EXPECT_EQ(store().Slot(a).Obj.Bs.ObjectType, ObjectKind::Rectangle);
    selectOnly({a, b});
    trigger("mnuSameAll");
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
    trigger("mnuSelectAll");
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{a, b, c}));
    QLineEdit* box = w->filter().txtFilter();
    ASSERT_TRUE(box->isEnabled());
    box->setText(QStringLiteral("ab*cd"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{a});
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
    trigger("mnuBringToFront");
    ASSERT_EQ(store().GetNumberOfObjects(), 3);
    EXPECT_EQ(liveLines(), 2);
    EXPECT_EQ(store().Slot(2).Text, QStringLiteral("xxABxxCD"));
    EXPECT_TRUE(w->item(QStringLiteral("mnuWebViewSVG"))->isEnabled());
    // The line from the moved object still starts at it.
    bool found = false;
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
    selectOnly({a});
    edit().DrawLines(1);
    EXPECT_EQ(liveLines(), before + 2);
}

TEST_F(Edit, DuplicateCopiesObjectsAndTheLinesBetweenThem)
{
    selectOnly({a, b});
    edit().DuplicateSelection();
    EXPECT_EQ(store().GetNumberOfObjects(), 5);
    EXPECT_EQ(liveLines(), 3);
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(ref(3).Pos.Left, 1575);
}

} // namespace
