/*
 * Checks the selection list itself: which entries a click leaves, which one is active, and what
 * handles, marks, host reports and saved properties follow. SelectObject takes a plain or an
 * adding click and changes the list, and SelectObjectEnd then gives the host the menu state. An
 * entry toggled off can stay in the list as deselected, so the entry count and the number of
 * selected objects may differ. The active object carries eight handles and the other selected ones
 * four corner marks, unless their attributes rule that out.
 */
#include "SelectTestSupport.h"

#include "platform/PropertyBag.h"
#include "selection/SizeHandle.h"

#include <QSignalSpy>

namespace {

const ObjectRef A = makeObject(1, 1500, 1200);
const ObjectRef B = makeObject(2, 4500, 1200, 900, 450);
const ObjectRef C = makeObject(3, 1500, 3000, 600, 600);

// The fallback is static because the function returns a reference, which has to outlive the call.
// A slot other than 1, 2 or 3 gives a default object.
const ObjectRef& bySlot(int slot)
{
    static const ObjectRef none;
    return slot == 1 ? A : slot == 2 ? B : slot == 3 ? C : none;
}

// One call of SelectObject: with keyDown the click adds or toggles the object, without it the
// click is a plain one.
struct Click
{
    bool keyDown;
    int slot;
};

// One row of the click table. The expected entries are pairs of slot and state in list order, with
// toggled-off entries included, and an activeSlot of -1 skips the checks of the active object.
struct SelectCase
{
    const char* name;
    std::vector<Click> before; // clicks that set the case up
    Click click;               // the click of the case
    QList<QPair<int, int>> entries;
    int activeSlot;
};

// GoogleTest finds this overload through the argument's namespace and prints the case's name where
// it would otherwise dump the bytes of the struct.
void PrintTo(const SelectCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr int S = EntryState::Selected;
constexpr int D = EntryState::Deselected;

class SelectObjectCases : public SelectFixture, public ::testing::WithParamInterface<SelectCase>
{
};

TEST_P(SelectObjectCases, LeaveTheListAsExpected)
{
    const SelectCase& c = GetParam();
    // The set-up clicks go through the same SelectObject as the click under test, so a case can
    // start only from states that real clicks reach.
    for (const Click& k : c.before)
        select.SelectObject(k.keyDown, bySlot(k.slot));
    EXPECT_EQ(select.SelectObject(c.click.keyDown, bySlot(c.click.slot)), 0);
    EXPECT_EQ(entries(), c.entries);
    if (c.activeSlot >= 0) {
        EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, c.activeSlot), 2);
        EXPECT_EQ(select.GetActiveObject().Bs.Index, c.activeSlot);
    }
    // Deselected entries are in the expected list but must not be counted, hence the filter on the
    // state.
    EXPECT_EQ(select.GetNumberOfSelectedObjects(),
              std::count_if(c.entries.begin(), c.entries.end(), [](const auto& e) { return e.second == S; }));
}

// The cases differ by the clicked object's state and by how many are selected. Toggling off the
// active object of a pair leaves the other one active, but toggling off the active one of three
// empties the whole list. Toggling off another one of three keeps its entry as deselected. A plain
// click on a selected object only makes it active, while on a deselected or new object it starts a
// new selection. The last argument turns the names into test names, so they have to be unique.
INSTANTIATE_TEST_SUITE_P(
    Selection, SelectObjectCases,
    ::testing::Values(
        SelectCase{"c1_PlainClickOnActive", {{false, 1}}, {false, 1}, {{1, S}}, 1},
        SelectCase{"c2_PlainClickOnDeselected",
                   {{false, 1}, {true, 2}, {true, 3}, {true, 1}},
                   {false, 1},
                   {{1, S}},
                   1},
        SelectCase{"c3_PlainClickOnOtherSelected", {{false, 1}, {true, 2}}, {false, 1}, {{1, S}, {2, S}}, 1},
        SelectCase{"c4_ToggleOffOnlyObject", {{false, 1}}, {true, 1}, {}, -1},
        SelectCase{"c4_ToggleOffActiveOfPair", {{false, 1}, {true, 2}}, {true, 2}, {{1, S}}, 1},
        SelectCase{"c4_ToggleOffActiveOfThree", {{false, 1}, {true, 2}, {true, 3}}, {true, 3}, {}, -1},
        SelectCase{"c5_ToggleOffOtherOfPair", {{false, 1}, {true, 2}}, {true, 1}, {{2, S}}, 2},
        SelectCase{"c5_ToggleOffOtherOfThree",
                   {{false, 1}, {true, 2}, {true, 3}},
                   {true, 1},
                   {{1, D}, {2, S}, {3, S}},
                   3},
        SelectCase{"c6_ToggleOnAgain",
                   {{false, 1}, {true, 2}, {true, 3}, {true, 1}},
                   {true, 1},
                   {{1, S}, {2, S}, {3, S}},
                   1},
        SelectCase{"c7_FirstObject", {}, {false, 2}, {{2, S}}, 2},
        SelectCase{"c8_PlainClickOnNewObject", {{false, 1}, {true, 2}}, {false, 3}, {{3, S}}, 3},
        SelectCase{"c9_AddedObject", {{false, 1}, {true, 2}}, {true, 3}, {{1, S}, {2, S}, {3, S}}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectFixture, ToggledOffEntryKeepsItsIndexAndComesBackWithoutANewEntry)
{
    selectAll({A, B, C});
    // B is not the active one of the three, so its entry stays at index 1 as deselected instead of
    // being removed.
    select.SelectObject(true, B);
    EXPECT_FALSE(select.visuals().marksShown(1));
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, 2), 0);
    select.SelectObject(true, B);
    EXPECT_EQ(select.entryCount(), 3);
    EXPECT_EQ(select.activeIndex(), 1);
    // The former active object now shows corner marks on its own rectangle.
    EXPECT_TRUE(select.visuals().marksShown(2));
    EXPECT_EQ(select.visuals().markRect(2, 0).topLeft(), QPoint(C.Pos.Left, C.Pos.Top));
}

TEST_F(SelectFixture, PlaceholderSlotZeroAfterAResetStartsANewSelection)
{
    const ObjectRef zero = makeObject(0, 900, 900);
    selectAll({A});
    select.ClearSelectedObjects();
    // The adding click must be treated as the start of a selection; handled as an ordinary toggle
    // it would act on an entry that stands for no object.
    select.SelectObject(true, zero); // found in the placeholder entry, toggled on with nothing selected
    EXPECT_EQ(entries(), (QList<QPair<int, int>>{{0, S}}));
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, 0), 2);
}

TEST_F(SelectFixture, IsObjectSelectedComparesTypeAndIndex)
{
    selectAll({A, B});
    // The result has three values: 0 for not selected, 1 for selected and 2 for the active object.
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, 1), 1);
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Rectangle, 2), 2);
    EXPECT_EQ(select.IsObjectSelected(ObjectKind::Ellipse, 2), 0);
    // SelectObject finds entries by index alone: another type with the same slot is the same entry.
    ObjectRef sameSlot = B;
    sameSlot.Bs.ObjectType = ObjectKind::Ellipse;
    select.SelectObject(false, sameSlot);
    // The count stays at 2, since the click was matched to B's entry despite the different type.
    EXPECT_EQ(select.entryCount(), 2);
}

TEST_F(SelectFixture, SelectionChangesAreReportedForObjectsThatAskForThem)
{
    const int report = ObjectAttributeFlags::Shape | ObjectAttributeFlags::ReportSelectionChanges;
    const ObjectRef a = makeObject(1, 1500, 1500, 900, 600, report);
    const ObjectRef b = makeObject(2, 4500, 1500, 900, 600, report);
    const ObjectRef c = makeObject(3, 7500, 1500, 900, 600, report);
    // The objects are selected directly because selectAll would take the reports that are checked
    // here.
    select.SelectObject(false, a);
    select.SelectObject(true, b);
    select.SelectObject(true, c);
    EXPECT_EQ(host.take(), (QStringList{"ObjectSelectionChanged(1,true)", "ObjectSelectionChanged(2,true)",
                                        "ObjectSelectionChanged(3,true)"}));
    select.SelectObject(true, a); // toggled off, two stay
    EXPECT_EQ(host.take(), QStringList{"ObjectSelectionChanged(1,false)"});
    select.SelectObject(true, a); // toggled on again: not reported
    EXPECT_EQ(host.take(), QStringList{});
    // Object 1 is reported as deselected a second time here with no report of its selection in
    // between, so a host cannot count on the reports coming in pairs.
    select.ClearSelectedObjects(); // every entry of the list, whatever its state
    EXPECT_EQ(host.take(), (QStringList{"ObjectSelectionChanged(1,false)", "ObjectSelectionChanged(2,false)",
                                        "ObjectSelectionChanged(3,false)", "EnableMenus(0,0,\"\",0)"}));
}

TEST_F(SelectFixture, EnableMenusReportsTheSelectionState)
{
    const ObjectRef link =
        makeObject(4, 9000, 1500, 1215, 1035, ObjectAttributeFlags::LinkWithIcon, ObjectKind::Link);
    struct Row
    {
        QList<ObjectRef> objects;
        QString expected;
    };
    // The last number is the count of selected objects. The first is 1 for a single object, link
    // or not, and 2 for several shapes. With a link among several it is 3, even when the link is
    // not the active one; three plain shapes give 2, as the undo test of the moves shows.
    const std::vector<Row> rows = {
        {{}, "EnableMenus(0,0,\"\",0)"},           {{A}, "EnableMenus(1,0,\"\",1)"},
        {{link}, "EnableMenus(1,0,\"\",1)"},       {{A, B}, "EnableMenus(2,0,\"\",2)"},
        {{A, link, B}, "EnableMenus(3,0,\"\",3)"},
    };
    for (const Row& row : rows) {
        select.ClearSelectedObjects();
        host.take();
        bool add = false;
        for (const ObjectRef& o : row.objects) {
            select.SelectObject(add, o);
            add = true;
        }
        select.SelectObjectEnd();
        // Exactly one menu report is expected for a whole series of clicks, and it comes from
        // SelectObjectEnd.
        EXPECT_EQ(host.takeMenus(), QStringList{row.expected}) << row.expected.toStdString();
    }
}

TEST(SelectLifeCycle, InitReportsNothingSelectedAndNothingToUndo)
{
    // Uses its own host and control, because the shared fixture takes the start-up reports away
    // before a test runs.
    RecordingSelectHost host;
    Select select;
    select.setEvents(&host);
    select.InitProperties();
    EXPECT_EQ(select.size(), QSize(30, 30)); // the logo's size until the page is known
    // Before Init a resize has no effect; the control goes back to its fixed size.
    select.resize(400, 400);
    EXPECT_EQ(select.size(), QSize(30, 30));
    EXPECT_EQ(select.Init(kPlaneWidth, kPlaneHeight), 0);
    EXPECT_EQ(host.take(), (QStringList{"EnableMenus(0,0,\"\",0)", "EnableMenus(-1,0,\"Can't Undo\",0)"}));
    // The page in pixels: 30000 / 15 = 2000 and 18000 / 15 = 1200.
    EXPECT_EQ(select.size(), QSize(2000, 1200));
    EXPECT_TRUE(select.toolTip().isEmpty());
}

TEST_F(SelectFixture, UndoCaptionsFollowEachOperation)
{
    select.SetMinSize(0, 0);
    selectAll({A, B});
    struct Step
    {
        const char* name;
        std::function<void()> run;
        QStringList menus;
    };
    // The steps run in this order on one selection, so the last one undoes the arrangement. A and
    // B already share the top 1200, which means that aligning shifts neither, yet undo is still
    // offered. Only undo rebuilds the selection and so sends three menu reports where the others
    // send one.
    const std::vector<Step> steps = {
        {"align", [&] { select.Align(AlignDirection::Tops); }, {"EnableMenus(-1,2,\"&Undo Align\",0)"}},
        {"same size",
         [&] { select.MakeSameSize(AlignDirection::SameWidth); },
         {"EnableMenus(-1,1,\"&Undo Size\",0)"}},
        {"move", [&] { select.MoveSelectedObjects(3000, 3000); }, {"EnableMenus(-1,3,\"&Undo Move\",0)"}},
        {"arrange",
         [&] { select.ArrangeObjects(kPlaneWidth, kPlaneHeight, 1425, 630); },
         {"EnableMenus(-1,5,\"&Undo Arrange\",0)"}},
        {"undo",
         [&] { select.Undo(); },
         {"EnableMenus(-1,0,\"Can't Undo\",0)", "EnableMenus(0,0,\"\",0)", "EnableMenus(2,0,\"\",2)"}},
    };
    for (const Step& s : steps) {
        s.run();
        EXPECT_EQ(host.takeMenus(), s.menus) << s.name;
    }
}

TEST_F(SelectFixture, ResizeHandlesStandAroundASingleResizableObject)
{
    selectAll({A}); // 1500, 1200, 1425 x 630
    // Handles are 105 twips square and numbered clockwise from the top left. They stand outside:
    // the first is at 1500 - 105 = 1395 and 1200 - 105 = 1095. The middle ones are centred on
    // their side, 1500 + (1425 - 105) / 2 = 2160, and 1200 + 262.5 becomes 1462.
    const std::vector<QPoint> expected = {{1395, 1095}, {2160, 1095}, {2925, 1095}, {2925, 1462},
                                          {2925, 1830}, {2160, 1830}, {1395, 1830}, {1395, 1462}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(select.visuals().handleRect(k), QRect(expected[k], QSize(105, 105))) << "handle " << k;
        // The widget is placed in whole pixels by integer division, so 1462 twips become pixel 97.
        EXPECT_EQ(select.sizeHandle(k)->geometry().topLeft(),
                  QPoint(expected[k].x() / 15, expected[k].y() / 15))
            << "handle " << k;
        EXPECT_TRUE(select.sizeHandle(k)->isShown());
    }
    EXPECT_FALSE(select.handlesFixed());
    EXPECT_FALSE(select.visuals().fixedLook());
    // Opposite corners share a diagonal cursor; 0 is the top left and 6 the bottom left.
    EXPECT_EQ(select.sizeHandle(0)->cursor().shape(), Qt::SizeFDiagCursor);
    EXPECT_EQ(select.sizeHandle(1)->cursor().shape(), Qt::SizeVerCursor);
    EXPECT_EQ(select.sizeHandle(6)->cursor().shape(), Qt::SizeBDiagCursor);
    EXPECT_EQ(select.sizeHandle(7)->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(SelectFixture, ActiveObjectOfSeveralHasFixedHandlesInsideAndTheOthersCornerMarks)
{
    selectAll({B, A}); // A active
    // Fixed handles lie inside the rectangle, so the right column is at 2925 - 105 = 2820 and the
    // bottom row at 1830 - 105 = 1725. The centred coordinates 2160 and 1462 are the same as for
    // resize handles.
    const std::vector<QPoint> expected = {{1500, 1200}, {2160, 1200}, {2820, 1200}, {2820, 1462},
                                          {2820, 1725}, {2160, 1725}, {1500, 1725}, {1500, 1462}};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(select.visuals().handlePos(k), expected[k]) << "handle " << k;
    EXPECT_TRUE(select.handlesFixed());
    EXPECT_EQ(select.sizeHandle(0)->cursor().shape(), Qt::ArrowCursor);
    // B (4500, 1200, 900 x 450) shows its four marks inside its corners.
    EXPECT_TRUE(select.visuals().marksShown(0));
    // Marks run clockwise from the top left as well: 4500 + 900 - 105 = 5295 and 1200 + 450 - 105
    // = 1545.
    EXPECT_EQ(select.visuals().markRect(0, 0), QRect(4500, 1200, 105, 105));
    EXPECT_EQ(select.visuals().markRect(0, 1), QRect(5295, 1200, 105, 105));
    EXPECT_EQ(select.visuals().markRect(0, 2), QRect(5295, 1545, 105, 105));
    EXPECT_EQ(select.visuals().markRect(0, 3), QRect(4500, 1545, 105, 105));
    // The active entry has handles, so its own marks must stay hidden.
    EXPECT_FALSE(select.visuals().marksShown(1));
}

TEST_F(SelectFixture, ObjectsWithoutHandlesAreSelectedButShowNothing)
{
    // The flag suppresses only what is drawn; the object still counts as selected.
    const int noHandles = ObjectAttributeFlags::Shape | ObjectAttributeFlags::NoSizingHandles;
    const ObjectRef bare = makeObject(5, 6000, 6000, 900, 600, noHandles);
    selectAll({bare});
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1);
    EXPECT_FALSE(select.visuals().handlesShown());
    select.SelectObject(true, A); // bare keeps its entry but shows no marks
    EXPECT_FALSE(select.visuals().marksShown(0));
    EXPECT_TRUE(select.visuals().handlesShown());
}

TEST_F(SelectFixture, WithoutEnableResizeASingleObjectGetsFixedHandles)
{
    select.setEnableResize(false);
    selectAll({A});
    EXPECT_TRUE(select.handlesFixed());
    EXPECT_TRUE(select.visuals().handlesShown());
    // A fixed handle begins at the object's own corner, whereas a resize handle would begin 105
    // twips outside it.
    EXPECT_EQ(select.visuals().handlePos(0), QPoint(A.Pos.Left, A.Pos.Top));
    EXPECT_EQ(select.sizeHandle(3)->cursor().shape(), Qt::ArrowCursor);
    // A second object: the first keeps its corner marks, the new active one fixed handles.
    select.SelectObject(true, B);
    EXPECT_TRUE(select.visuals().marksShown(0));
    EXPECT_TRUE(select.visuals().handlesShown());
    EXPECT_EQ(select.visuals().handlePos(0), QPoint(B.Pos.Left, B.Pos.Top));
}

TEST_F(SelectFixture, ClearingWhileHandleDrawingIsOffLeavesTheScreenAsItIs)
{
    selectAll({B, A});
    // From here on the list and the screen may disagree: clearing empties the selection but leaves
    // handles and marks as they were last shown.
    select.setHandleDrawEnabled(false);
    select.ClearSelectedObjects();
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 0);
    EXPECT_TRUE(select.visuals().handlesShown());
    EXPECT_TRUE(select.visuals().marksShown(0));
    // The last active object is still known.
    EXPECT_EQ(select.GetActiveObject(), A);
    select.setHandleDrawEnabled(true);
    select.HideHandles(); // nothing is selected, so nothing is hidden either
    EXPECT_TRUE(select.visuals().handlesShown());
}

TEST_F(SelectFixture, BulkSelectionShowsHandlesOnceAtTheEnd)
{
    // With drawing off the calls below build up the list without showing anything. After drawing
    // is switched on, ShowHandles brings the handles and marks up from the finished list.
    select.setHandleDrawEnabled(false);
    select.SelectObject(true, A);
    select.SelectObject(true, B);
    select.SelectObject(true, C);
    select.SelectObjectEnd();
    EXPECT_FALSE(select.visuals().handlesShown());
    EXPECT_FALSE(select.visuals().marksShown(0));
    select.setHandleDrawEnabled(true);
    select.ShowHandles();
    EXPECT_TRUE(select.visuals().handlesShown());
    EXPECT_TRUE(select.visuals().marksShown(0));
    EXPECT_TRUE(select.visuals().marksShown(1));
    EXPECT_FALSE(select.visuals().marksShown(2)); // the active one has handles instead
}

TEST_F(SelectFixture, GetSelectedObjectsListsSelectedEntriesInListOrder)
{
    // Both outputs are filled beforehand so that a call with nothing selected can be seen to leave
    // them alone.
    QList<ObjectRef> out{makeObject(9, 0, 0)};
    ObjectRef active = makeObject(9, 0, 0);
    EXPECT_EQ(select.GetSelectedObjects(out, &active), 0);
    EXPECT_EQ(out.size(), 1); // untouched
    EXPECT_EQ(active.Bs.Index, 9);

    selectAll({A, B, C});
    select.SelectObject(true, B);
    EXPECT_EQ(select.GetSelectedObjects(out, &active), 2);
    // The earlier content is replaced and not appended to, and B is missing because its entry is
    // only deselected.
    EXPECT_EQ(out, (QList<ObjectRef>{A, C}));
    EXPECT_EQ(active, C);
}

TEST_F(SelectFixture, ObjectChangedUpdatesTheEntryButNotTheHandles)
{
    selectAll({A});
    ObjectRef moved = A;
    moved.Pos.Left = 6000;
    select.ObjectChanged(moved);
    EXPECT_EQ(entryPos(0).Left, 6000);
    EXPECT_EQ(select.GetActiveObject().Pos.Left, 6000);
    // The handles stay around the old rectangle, at 1500 - 105 = 1395, where the new position
    // would give 5895.
    EXPECT_EQ(select.visuals().handlePos(0).x(), A.Pos.Left - 105);
    select.ObjectChanged(makeObject(8, 1, 1)); // no entry: ignored
    EXPECT_EQ(select.entryCount(), 1);
}

TEST_F(SelectFixture, BatchesBeyondFiftyOneObjectsGrowAndReportOnlyTheUsedEntries)
{
    // The objects form a grid of ten columns. Moving its corner from 300 to 3000 shifts everything
    // by 2700, and the rightmost edge, at 13800 + 900 + 2700 = 17400, is still well on the plane.
    QList<ObjectRef> many;
    for (int i = 0; i < 53; ++i)
        many.append(makeObject(i + 1, 300 + (i % 10) * 1500, 300 + (i / 10) * 900, 900, 600));
    struct Row
    {
        int objects;
        int arraySize; // the 51st queued object grows the arrays one entry past the last in use
    };
    // The sizes must go upwards: the arrays do not shrink again, so a small batch after a large
    // one would find the larger size. A host therefore has to go by movedCount and not by the
    // array length.
    for (const Row& row : {Row{50, 51}, Row{51, 52}, Row{53, 54}}) {
        selectAll(many.mid(0, row.objects));
        select.MoveSelectedObjects(3000, 3000);
        EXPECT_EQ(host.movedCount, row.objects);
        EXPECT_EQ(host.movedObj.size(), row.arraySize) << row.objects;
        EXPECT_EQ(host.movedResize.size(), row.arraySize) << row.objects;
    }
    select.Align(AlignDirection::Lefts);
    EXPECT_EQ(host.movedCount, 52);      // all but the active object
    EXPECT_EQ(host.movedObj.size(), 54); // the arrays keep their room
}

TEST_F(SelectFixture, ErrorsInsideSelectObjectAreShownNotThrown)
{
    // The exception comes out of a host callback in the middle of SelectObject, which has to catch
    // it and show it in a message box.
    struct ThrowingHost : RecordingSelectHost
    {
        void ObjectSelectionChanged(const ObjectRef&, bool) override
        {
            throw ZlError(5, "Invalid procedure call");
        }
    } throwing;
    select.setEvents(&throwing);
    const ObjectRef reporting = makeObject(
        6, 900, 900, 900, 600, ObjectAttributeFlags::Shape | ObjectAttributeFlags::ReportSelectionChanges);
    // The return value is 0 even though the call failed inside, so a caller learns of the error
    // only through the message box.
    EXPECT_EQ(select.SelectObject(false, reporting), 0);
    // An ASSERT, because the lines below read element 0.
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text, QStringLiteral("5 Invalid procedure call"));
    EXPECT_EQ(testDoubles().msgBox.shown[0].icon, MsgBox::Icon::Critical);
    EXPECT_EQ(select.GetNumberOfSelectedObjects(), 1); // as far as the call got
}

TEST(SelectProperties, GridAndHandleDrawingArePersistedWithTheirDefaults)
{
    Select select;
    select.InitProperties();
    PropertyBag bag;
    // Values equal to their defaults are not written, so a missing key in the bag stands for the
    // default.
    select.WriteProperties(bag);
    EXPECT_TRUE(bag.values().isEmpty()); // every value at its default

    // One signal is expected for each of the three properties changed below.
    QSignalSpy changed(&select, &Select::propertyChanged);
    select.setGridX(120);
    select.setUseGrid(true);
    select.setHandleDrawEnabled(false);
    EXPECT_EQ(changed.size(), 3);
    select.WriteProperties(bag);
    EXPECT_EQ(bag.values().value("GridX").toInt(), 120);
    EXPECT_FALSE(bag.values().contains("GridY"));

    // A control that has not run InitProperties gets both the stored values and the defaults from
    // ReadProperties: GridY was not in the bag and comes back as 90.
    Select restored;
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.GridX(), 120);
    EXPECT_EQ(restored.GridY(), 90);
    EXPECT_TRUE(restored.UseGrid());
    EXPECT_FALSE(restored.HandleDrawEnabled());
}

} // namespace
