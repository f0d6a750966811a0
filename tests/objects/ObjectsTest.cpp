/*
 * Pins down how the object store allocates slots, fills new records from its defaults, answers
 * queries and reports to its host. A new object takes a free slot, or the store grows: then the
 * host gets LoadObject first and ChangeObject with the style after it. The slot array ends in a
 * spare slot that holds no object. The last two tests call back into the store from these events,
 * so it has to stay consistent in the middle of a creation.
 */
#include "RecordingObjectsHost.h"

#include "base/ZlError.h"
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

namespace {

// host is declared before store because store is built with its address; destruction in reverse
// order also lets host outlive store. SetUp runs Init before each test body.
class ObjectStore : public ::testing::Test
{
protected:
    RecordingObjectsHost host;
    Objects store{&host};
    void SetUp() override { store.Init(30000, 18000); }
    int create(int kind, ObjectPos pos = {100, 200, 1425, 630})
    {
        // The last argument asks for a GUID; false leaves it empty.
        return store.CreateObject(kind, ObjectAttributeFlags::Shape, pos, false);
    }
};

} // namespace

// An empty store still has two slots, 0 free for the first object and 1 as the spare, so SlotCount
// cannot serve as the number of objects.
TEST_F(ObjectStore, StartsEmpty)
{
    EXPECT_EQ(store.SlotCount(), 2);
    EXPECT_EQ(store.Slot(0).State, SlotState::Free);
    EXPECT_EQ(store.Slot(1).State, SlotState::Spare);
    EXPECT_EQ(store.GetNumberOfObjects(), 0);
    EXPECT_EQ(store.GetMinMaxCoordinates(), SelectionRect{});
    EXPECT_FALSE(store.modified);
    EXPECT_EQ(store.LinkAttribute(), 25);
    EXPECT_EQ(store.ObjectDefaultWidth(), 1425);
    EXPECT_EQ(store.ObjectDefaultHeight(), 630);
}

// The first object fills free slot 0 and raises no LoadObject. The second and third need the store
// to grow, so LoadObject with type and index comes before their ChangeObject.
TEST_F(ObjectStore, CreationRaisesItsEventsInOrder)
{
    EXPECT_EQ(create(ObjectKind::Rectangle), 0);
    EXPECT_EQ(create(ObjectKind::Ellipse), 1);
    // Changed before the link is created to show that links do not follow these defaults: its
    // event has fore=0 and no font flags.
    store.setObjectTextForeColor(0xFF);
    store.setObjectFontBold(true);
    EXPECT_EQ(store.CreateObject(ObjectKind::Link, 1, {0, 0, 500, 500}, false), 2);
    EXPECT_EQ(host.events,
              (QStringList{
                  "ChangeObject 0 type=0 border=1/1/646464 text='' back=ffffff fore=80000008 align=2 style=0 "
                  "font=Arial/10 flags=0000",
                  "LoadObject 2 1",
                  "ChangeObject 1 type=2 border=1/1/646464 text='' back=ffffff fore=80000008 align=2 style=0 "
                  "font=Arial/10 flags=0000",
                  "LoadObject 6 2",
                  "ChangeObject 2 type=6 border=1/1/646464 text='' back=ffffff fore=0 align=2 style=0 "
                  "font=Arial/9 flags=0000",
              }));
    // Three live objects plus the spare.
    EXPECT_EQ(store.SlotCount(), 4);
    EXPECT_EQ(store.Slot(3).State, SlotState::Spare);
    EXPECT_TRUE(store.modified);
    for (int i = 0; i < 3; ++i) {
        // Keys count down from -1 while ID and Index count up from 0, so slot 2 has key -3.
        EXPECT_EQ(store.Slot(i).CreationKey, -1 - i);
        EXPECT_EQ(store.Slot(i).Obj.Bs.ID, i);
        EXPECT_EQ(store.Slot(i).Obj.Bs.Index, i);
    }
}

// Moves four object defaults off their starting values, then creates three kinds of object to see
// which values each takes. The rectangle follows the changed defaults, the text keeps its own
// fill, and the link keeps its own alignment and font.
TEST_F(ObjectStore, KindsTakeTheirOwnDefaults)
{
    store.setObjectTextBackColor(0x00FF00);
    store.setObjectTextAlignment(0);
    store.setObjectFontUnderline(true);
    store.setObjectBorderColor(0x123456);
    const int rect = create(ObjectKind::Rectangle);
    const int text = create(ObjectKind::Text);
    const int link = store.CreateObject(ObjectKind::Link, 1, {0, 0, 100, 100}, true);

    EXPECT_EQ(store.Slot(rect).BackColor, 0x00FF00u);
    EXPECT_EQ(store.Slot(rect).TextAlignment, 0);
    // True is stored as -1, so a comparison with 1 would miss it.
    EXPECT_EQ(store.Slot(rect).FontUnderline, -1.0f);
    EXPECT_EQ(store.Slot(rect).GUID, QString());
    EXPECT_EQ(store.Slot(text).BackColor, 0xFFFFFFu);  // texts are always white
    EXPECT_EQ(store.Slot(link).Obj.Bs.Attributes, 25); // the argument is ignored for links
    EXPECT_EQ(store.Slot(link).TextAlignment, 2);
    EXPECT_EQ(store.Slot(link).FontUnderline, 0.0f);
    EXPECT_EQ(store.Slot(link).BorderColor, 0x123456u); // borders follow the object defaults for every kind
    EXPECT_EQ(store.Slot(link).LinkInfo.Type, 2);
    // 32 hex digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(store.Slot(link).GUID.size(), 38);

    // If no GUID can be made, the object is still created and its GUID stays empty.
    testDoubles().system.guidFails = true;
    EXPECT_EQ(store.Slot(store.CreateObject(ObjectKind::Rectangle, 1, {}, true)).GUID, QString());
}

TEST_F(ObjectStore, QueriesAndTheirErrors)
{
    create(ObjectKind::Link, {300, 400, 100, 100});
    create(ObjectKind::Ellipse, {-50, 1000, 200, 100});
    store.SetText(0, 1, QStringLiteral("hi"));
    store.SetLink(0, 0, QStringLiteral("a.wvm"));
    EXPECT_EQ(store.GetText(0, 1), QStringLiteral("hi"));
    EXPECT_EQ(store.GetLink(0).Target, QStringLiteral("a.wvm"));
    EXPECT_EQ(store.GetObjectType(1), ObjectKind::Ellipse);

    // The 7s tell entries that were written from those left alone.
    std::vector<int> found{7, 7, 7};
    // Two objects exist, but -1 leaves out the link and reports just the ellipse in slot 1.
    EXPECT_EQ(store.GetObjectIndexies(-1, found), 1);
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(store.GetObjectIndexies(ObjectKind::Rectangle, found), 0);
    EXPECT_EQ(found[0], 1); // left as it was
    // Left is min(300, -50) = -50, top min(400, 1000) = 400, right max(300 + 100, -50 + 200) =
    // 400, bottom max(400 + 100, 1000 + 100) = 1100.
    EXPECT_EQ(store.GetMinMaxCoordinates(), (SelectionRect{-50, 400, 400, 1100}));

    try {
        ObjectRef out;
        store.GetObjectData(2, out); // the spare slot
        FAIL();
    } catch (const ZlError& e) {
        EXPECT_EQ(e.number, 522);
        EXPECT_EQ(e.description,
                  QStringLiteral("Critical error: Index does not exist. Index:2, GetObjectData"));
    }
    EXPECT_THROW(store.GetLink(2), ZlError);
    try {
        // Only slots 0 to 2 exist, and 99 fails here with number 9 instead of the 522 that the
        // spare slot gives.
        store.GetText(0, 99);
        FAIL();
    } catch (const ZlError& e) {
        EXPECT_EQ(e.number, 9);
    }
}

// The folder runs up to and including the last slash or backslash, and is empty if there is none.
// A web address with just a host is the exception: its last slash is one of the pair after the
// colon, so the whole text is kept and gets a closing slash.
TEST_F(ObjectStore, RemembersTheDocumentFolder)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\\\\srv\\share\\a.wvm", "\\\\srv\\share\\"},
        {"D:\\maps\\a.wvm", "D:\\maps\\"},
        {"/home/ann/maps/a.wvm", "/home/ann/maps/"},
        {"a.wvm", ""},
        {"http://example.com", "http://example.com/"},
        {"http://example.com/maps/a.wvm", "http://example.com/maps/"},
    };
    for (const auto& [file, folder] : cases) {
        store.NotifyLastFileName(QString::fromLatin1(file));
        EXPECT_EQ(store.DocumentFolder(), QString::fromLatin1(folder)) << file;
    }
}

// Font size 14, set before Reset, must show on an object created after it. Keys start again at -1,
// so they tell objects apart only between two resets.
TEST_F(ObjectStore, ResetKeepsTheDefaultsAndStartsTheKeysAgain)
{
    store.setObjectFontSize(14);
    create(ObjectKind::Rectangle);
    create(ObjectKind::Rectangle);
    store.Reset();
    EXPECT_EQ(store.SlotCount(), 2);
    EXPECT_FALSE(store.modified);
    // Without this, front() would return an event from before the Reset.
    host.events.clear();
    EXPECT_EQ(create(ObjectKind::Rectangle), 0);
    EXPECT_TRUE(host.events.front().startsWith(QStringLiteral("ChangeObject 0"))); // slot 0 again, no growth
    EXPECT_EQ(store.Slot(0).CreationKey, -1);
    EXPECT_EQ(store.Slot(0).FontSize, 14);
}

// Signed 16-bit numbers run from -32768 to 32767. Index 32768 and key -1 - 32768 = -32769 lie just
// past either end, so a field of that width would wrap.
TEST_F(ObjectStore, SlotsBeyondSixteenBitsKeepTheirIdentity)
{
    for (int i = 0; i < 32770; ++i)
        create(ObjectKind::Rectangle, {i % 1000, 0, 15, 15});
    ObjectRef obj;
    store.GetObjectData(32768, obj);
    EXPECT_EQ(obj.Bs.Index, 32768);
    EXPECT_EQ(obj.Bs.ID, 32768);
    EXPECT_EQ(store.Slot(32768).CreationKey, -32769);
    EXPECT_EQ(store.GetNumberOfObjects(), 32770);
}

// A handler that creates an object while the store reports another must not disturb the report.
TEST_F(ObjectStore, HandlersMayCallBackIntoTheStore)
{
    struct Reentrant : RecordingObjectsHost
    {
        Objects* store = nullptr;
        int seen = -1;
        void ChangeObject(ObjectRef& Obj, int, int, ColorValue, const QString&, ColorValue, ColorValue, int,
                          int, const QString&, int, bool, bool, bool, bool) override
        {
            // The nested creation reports index 1 and skips this block, which ends the recursion.
            if (Obj.Bs.Index == 0) {
                store->CreateObject(ObjectKind::Ellipse, 1, {}, false);
                // The nested creation made the store grow while Obj was still in use, so the
                // reference has to survive that growth.
                seen = Obj.Bs.Index; // still the store's own, still valid
                ObjectRef copy;
                store->GetObjectData(0, copy);
                EXPECT_EQ(copy, Obj);
            }
        }
    } reentrant;
    Objects s(&reentrant);
    // Must be set before the first creation, because the handler goes through this pointer.
    reentrant.store = &s;
    s.Init(0, 0);
    s.CreateObject(ObjectKind::Rectangle, 1, {10, 10, 100, 100}, false);
    EXPECT_EQ(reentrant.seen, 0);
    EXPECT_EQ(s.GetNumberOfObjects(), 2);
}

// A handler that empties the store while a slot is being allocated gets a consistent store back:
// the object takes a slot that exists, and the last slot is still the spare.
TEST_F(ObjectStore, HandlersMayResetTheStoreWhileItGrows)
{
    struct Resetting : RecordingObjectsHost
    {
        Objects* store = nullptr;
        int resets = 0;
        void LoadObject(int type, int index) override
        {
            RecordingObjectsHost::LoadObject(type, index);
            // The counter drops on each call, even below zero, so each case sets it afresh. A
            // value of 1 allows a single Reset.
            if (resets-- > 0)
                store->Reset();
        }
    } resetting;
    Objects s(&resetting);
    resetting.store = &s;
    s.Init(0, 0);
    // Fills slots 0 to 5, so the next creation has to grow the store.
    for (int i = 0; i < 6; ++i)
        s.CreateObject(ObjectKind::Rectangle, 1, {}, false);
    struct Case
    {
        int resets;
        int slot;
        int slotCount;
    };
    // The cases share one store and depend on their order. In the first, growth raises LoadObject,
    // the handler's Reset cuts the store to two slots, and the object lands in slot 0 instead of
    // 6. The next two grow normally into slots 1 and 2, and the last resets again from there.
    const Case cases[] = {{1, 0, 2}, {0, 1, 3}, {0, 2, 4}, {1, 0, 2}};
    for (const Case& c : cases) {
        resetting.resets = c.resets;
        const int index = s.CreateObject(ObjectKind::Ellipse, 1, {}, false);
        EXPECT_EQ(index, c.slot) << c.resets;
        EXPECT_EQ(s.SlotCount(), c.slotCount) << c.resets;
        EXPECT_EQ(s.Slot(index).State, SlotState::Live);
        EXPECT_EQ(s.Slot(s.SlotCount() - 1).State, SlotState::Spare);
    }
}
