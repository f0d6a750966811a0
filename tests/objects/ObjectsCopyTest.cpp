/*
 * Checks the copies of records that a store hands out and the objects it makes from them. Copying
 * reads the slots, while PasteData and Duplicate put records into further slots, number them anew
 * and report each step to the host, whose recorded events the tests compare. Slot numbers follow
 * from the order of the add calls, so expected indices depend on what a test added before.
 */
#include "ObjectPageFixture.h"

#include "base/ZlError.h"

namespace {

using Copies = ObjectPage;

// ID, Index and CreationKey get values that a paste has to replace. The GUID, Custom and link
// target are built from the text, so a field that ends up in the wrong object can be told by its
// content.
ObjectRecord record(int kind, ObjectPos pos, const QString& text)
{
    ObjectRecord r;
    r.State = SlotState::Live;
    r.Obj.Bs = {99, kind, 99, ObjectAttributeFlags::Shape};
    r.Obj.Pos = pos;
    r.Text = text;
    r.GUID = QStringLiteral("{GUID-%1}").arg(text);
    r.Custom = QStringLiteral("<c>%1</c>").arg(text);
    r.LinkInfo.Target = QStringLiteral("t\\%1.txt").arg(text);
    r.CreationKey = 5;
    return r;
}

} // namespace

TEST_F(Copies, SelectedCopiesKeepTheStackingOrder)
{
    for (int i = 0; i < 6; ++i)
        add(ObjectKind::Rectangle, {1000 + i, 2000 + i, 500, 500}, QStringLiteral("o%1").arg(i));
    std::vector<ObjectRecord> out(9);
    // The selection is given as 5, 1, 3 but comes out in slot order, and the nine entries of the
    // vector shrink to three. The last two arguments are subtracted from the positions: slot 1
    // goes from 1001, 2001 to 901, 1801.
    store.GetFullCopyOfSelectedData(refs({5, 1, 3}), out, 100, 200);
    ASSERT_EQ(out.size(), 3u);
    const int sourceSlot[] = {1, 3, 5};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(out[k].Text, QStringLiteral("o%1").arg(sourceSlot[k]));
        EXPECT_EQ(out[k].Obj.Pos.Left, 900 + sourceSlot[k]);
        EXPECT_EQ(out[k].Obj.Pos.Top, 1800 + sourceSlot[k]);
    }
    out[0].Text = QStringLiteral("changed");
    EXPECT_EQ(store.GetText(0, 1), QStringLiteral("o1")); // copies are independent
    ObjectRef outside;
    outside.Bs.Index = 40;
    // Only six objects exist, so an index of 40 is refused with an exception and not skipped.
    EXPECT_THROW(store.GetFullCopyOfSelectedData({outside}, out, 0, 0), ZlError);
}

TEST_F(Copies, FullCopy)
{
    std::vector<ObjectRecord> out(2, record(0, {}, QStringLiteral("x")));
    // With no objects the vector is not cleared, so a caller has to go by the returned count and
    // not by the size.
    EXPECT_EQ(store.GetFullCopyOfData(out), 0);
    EXPECT_EQ(out.size(), 2u); // left as it was
    add(ObjectKind::Rectangle, {}, QStringLiteral("a"));
    add(ObjectKind::Rectangle, {}, QStringLiteral("b"));
    add(ObjectKind::Rectangle, {}, QStringLiteral("c"));
    // The deleted slot is left out without a gap, so positions in the copy no longer match slot
    // numbers.
    store.ObjectsDeleted(refs({1}), 1);
    EXPECT_EQ(store.GetFullCopyOfData(out), 2);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].Text, QStringLiteral("a"));
    EXPECT_EQ(out[1].Text, QStringLiteral("c"));
}

TEST_F(Copies, PasteRenumbersAndRaisesItsEventsInOrder)
{
    for (int i = 0; i < 7; ++i)
        add(ObjectKind::Rectangle);
    store.ObjectsDeleted(refs({6}), 1); // the last object slot is 6, whatever its state
    host.events.clear();
    store.modified = false;
    const std::vector<ObjectRecord> copies = {
        record(ObjectKind::Ellipse, {10, 20, 300, 400}, QStringLiteral("a")),
        record(ObjectKind::Link, {30, 40, 500, 600}, QStringLiteral("b"))};
    std::vector<ObjectRef> made;
    store.PasteData(copies, made, 1000, 2000);
    // Each object is finished before the next begins. LoadObject reports the kind and then the
    // slot, so the ellipse is "2 7" and the link "6 8".
    EXPECT_EQ(
        host.only({"LoadObject", "SetObjectID", "MoveResizeObject", "ShowObject"}),
        (QStringList{"LoadObject 2 7", "SetObjectID 7 id=7", "MoveResizeObject 7 1 0", "ShowObject 7 1",
                     "LoadObject 6 8", "SetObjectID 8 id=8", "MoveResizeObject 8 1 0", "ShowObject 8 1"}));
    // ChangeObject comes third of the four, with the pasted record's own values.
    ASSERT_EQ(host.events.size(), 10);
    // Each object raises five events, which puts its ChangeObject at 3 and 8 of the ten.
    EXPECT_TRUE(host.events[3].startsWith(QStringLiteral("ChangeObject 7 type=2 ")));
    EXPECT_TRUE(host.events[3].contains(QStringLiteral("text='a'")));
    EXPECT_TRUE(host.events[8].startsWith(QStringLiteral("ChangeObject 8 type=6 ")));
    ASSERT_EQ(made.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const ObjectRecord& r = store.Slot(7 + k);
        EXPECT_EQ(made[k], r.Obj);
        EXPECT_EQ(r.Obj.Bs.Index, 7 + k);
        EXPECT_EQ(r.Obj.Bs.ID, 7 + k);
        EXPECT_EQ(r.State, SlotState::Live);
        // Keys count down from -1 for slot 0, so slot 7 gets -8, and the 5 in the copied record is
        // not taken over.
        EXPECT_EQ(r.CreationKey, -8 - k); // newer than everything before
        // A paste keeps the GUID, unlike Duplicate, which leaves it empty or makes another.
        EXPECT_EQ(r.GUID, copies[k].GUID);
        EXPECT_EQ(r.Custom, copies[k].Custom);
        EXPECT_EQ(r.LinkInfo, copies[k].LinkInfo);
        EXPECT_EQ(r.Obj.Bs.Attributes, copies[k].Obj.Bs.Attributes);
    }
    EXPECT_EQ(store.Slot(7).Obj.Pos, (ObjectPos{1010, 2020, 300, 400}));
    EXPECT_EQ(store.Slot(8).Obj.Pos, (ObjectPos{1030, 2040, 500, 600}));
    EXPECT_TRUE(store.modified);
    ObjectRef out;
    // The point lies inside both pasted objects, and the one in the later slot wins.
    EXPECT_EQ(store.GetObjectOnXY(1050, 2050, out), 8);
}

TEST_F(Copies, LoadingAPageFillsTheSlotsInDocumentOrder)
{
    std::vector<ObjectRecord> page;
    for (int i = 0; i < 4; ++i)
        page.push_back(record(ObjectKind::Rectangle, {i * 10, 0, 5, 5}, QString::number(i)));
    std::vector<ObjectRef> made;
    store.PasteData(page, made, 0, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(store.Slot(i).Text, QString::number(i));
        EXPECT_EQ(store.Slot(i).CreationKey, -1 - i);
    }
    EXPECT_EQ(host.only({"LoadObject"}).size(), 3); // slot 0 needs no growth
}

// The host is called in the middle of a paste and may change the store. After the reset no
// ChangeObject or ShowObject follows for the first record, and the second is not started.
TEST_F(Copies, AHandlerThatEmptiesTheStoreEndsThePaste)
{
    struct Clearing : RecordingObjectsHost
    {
        Objects* store = nullptr;
        void MoveResizeObject(ObjectRef& Obj, bool& Resize, bool& AlreadyLoaded) override
        {
            // The base class records the event first, so the list still shows the call during
            // which the store was emptied.
            RecordingObjectsHost::MoveResizeObject(Obj, Resize, AlreadyLoaded);
            store->Reset();
        }
    } clearing;
    clearing.store = &store;
    store.setHost(&clearing);
    std::vector<ObjectRef> made;
    store.PasteData({record(0, {}, QStringLiteral("a")), record(0, {}, QStringLiteral("b"))}, made, 0, 0);
    EXPECT_EQ(clearing.events, (QStringList{"SetObjectID 0 id=0", "MoveResizeObject 0 1 0"}));
    EXPECT_EQ(store.GetNumberOfObjects(), 0);
}

TEST_F(Copies, DuplicateOffsetAndGuids)
{
    const int o =
        add(ObjectKind::Link, {1000, 500, 1425, 630}, QStringLiteral("text"), QStringLiteral("a.txt"));
    // Slot() gives read-only access, so the const is cast away to plant values directly in the
    // stored record.
    ObjectRecord& r = const_cast<ObjectRecord&>(store.Slot(o));
    r.GUID = QStringLiteral("{ORIGINAL}");
    r.Custom = QStringLiteral("<c/>");
    const int e = add(ObjectKind::Ellipse, {0, 0, 10, 10});
    host.events.clear();
    store.modified = false;

    std::vector<ObjectRef> made;
    // The ellipse is named first and so becomes slot 2, although its original sits after the
    // link's.
    EXPECT_EQ(store.Duplicate(refs({e, o}), made, false), 0); // in the order given, not sorted
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].Bs.Index, 2);
    EXPECT_EQ(made[1].Bs.Index, 3);
    const ObjectRecord& copy = store.Slot(3);
    // A duplicate is moved by 75 twips, five pixels, to the right and down, so 1000, 500 becomes
    // 1075, 575.
    EXPECT_EQ(copy.Obj.Pos, (ObjectPos{1075, 575, 1425, 630}));
    EXPECT_EQ(copy.Text, QStringLiteral("text"));
    EXPECT_EQ(copy.LinkInfo.Target, QStringLiteral("a.txt"));
    EXPECT_EQ(copy.Custom, QStringLiteral("<c/>"));
    EXPECT_EQ(copy.BorderColor, store.Slot(o).BorderColor);
    EXPECT_TRUE(copy.GUID.isEmpty());
    EXPECT_EQ(store.Slot(2).Obj.Pos, (ObjectPos{75, 75, 10, 10}));
    EXPECT_EQ(host.only({"SetObjectID", "MoveResizeObject", "ShowObject"}),
              (QStringList{"SetObjectID 2 id=2", "MoveResizeObject 2 1 0", "ShowObject 2 1",
                           "SetObjectID 3 id=3", "MoveResizeObject 3 1 0", "ShowObject 3 1"}));
    EXPECT_TRUE(store.modified);

    // The last argument asks for a GUID. The copy gets one of its own, so it cannot be mistaken
    // for the original, which keeps its GUID.
    store.Duplicate(refs({o}), made, true);
    const QString guid = store.Slot(4).GUID;
    EXPECT_FALSE(guid.isEmpty());
    EXPECT_NE(guid, QStringLiteral("{ORIGINAL}"));
    EXPECT_EQ(store.Slot(o).GUID, QStringLiteral("{ORIGINAL}"));
}

// 2147483600 + 1000 would pass the 32-bit limit. The sum stops at the largest or smallest value
// and does not wrap round to the opposite side of the page.
TEST_F(Copies, FarCoordinatesStayWithin32Bits)
{
    std::vector<ObjectRef> made;
    store.PasteData({record(0, {2147483600, -2147483600, 5, 5}, QStringLiteral("far"))}, made, 1000, -1000);
    EXPECT_EQ(store.Slot(0).Obj.Pos.Left, 2147483647);
    EXPECT_EQ(store.Slot(0).Obj.Pos.Top, -2147483647 - 1);
}
