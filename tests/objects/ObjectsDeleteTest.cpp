/*
 * Checks deleting and undoing, what each kind of deletion leaves in a slot, and the stacking order
 * in which objects are written. ObjectsDeleted only marks slots, so Undo can bring them back until
 * UndoOff frees them; DeleteObjectWithoutUndoOption frees a slot at once. The stacking order is
 * observed by writing the page and parsing it again, and a restack does the same before it refills
 * the store.
 */
#include "ObjectPageFixture.h"

#include "base/ZlError.h"
#include "xml/GeneralXMLElements.h"

namespace {

using DeleteUndo = ObjectPage;

// A slot that holds nothing.
ObjectRecord freeRecord()
{
    ObjectRecord r;
    r.State = SlotState::Free;
    return r;
}

XmlDocument writePage(Objects& store)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    EXPECT_TRUE(doc.loadXml(QStringLiteral("<MapPage/>")));
    store.GenerateXMLObjectsDefaultsAndObjects(doc, doc.documentElement(), false, false);
    return doc;
}

// The texts of the written elements, in document order.
QStringList writtenTexts(Objects& store)
{
    XmlDocument doc = writePage(store);
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
    QStringList texts;
    for (const ObjectRecord& r : records)
        texts << r.Text;
    return texts;
}

// What the main window does for Bring to Front and Send to Back: write the page in the new order
// and read it back into the cleared store.
void restack(Objects& store, const std::vector<ObjectRef>& selected, bool toFront, const QString& fileName)
{
    // The chosen order lasts only until BringToXEnd, so the page must be written between the two
    // calls.
    store.BringToXBegin(selected, toFront);
    XmlDocument doc = writePage(store);
    store.BringToXEnd();
    std::vector<ObjectRecord> records;
    store.ParseXMLObjectsToStructure(doc, doc.documentElement(), records);
    // The reset empties the slots, so the records have to be parsed out of the page before it.
    store.Reset();
    std::vector<ObjectRef> fresh;
    if (!records.empty())
        store.PasteData(records, fresh, 0, 0);
    // Set after the reset and the paste, so the result does not depend on what those calls do to
    // the flag.
    store.modified = true;
    // Tells the store the file name again once it is refilled. DocumentFolder is that name up to
    // and including its last backslash.
    store.NotifyLastFileName(fileName);
}

} // namespace

// Deletions pile up until an undo, which restores them together in slot order, whatever order they
// were made in. UndoObjectEnd is raised even when nothing came back. After UndoOff the deleted
// slot 1 is out of reach of a later undo.
TEST_F(DeleteUndo, Sequences)
{
    // Each step: an action, then the events it raises and the live slots after it.
    add(ObjectKind::Rectangle);
    add(ObjectKind::Ellipse);
    add(ObjectKind::Text);
    host.events.clear();
    store.modified = false;
    struct Step
    {
        const char* action;
        QStringList events;
        std::vector<int> live;
    } steps[] = {
        {"undo", {"UndoObjectEnd"}, {0, 1, 2}}, // nothing ever deleted
        {"delete 0 2", {}, {1}},
        {"undo", {"UndoObject 0", "UndoObject 2", "UndoObjectEnd"}, {0, 1, 2}},
        {"undo", {"UndoObjectEnd"}, {0, 1, 2}}, // nothing left to restore
        {"delete 1", {}, {0, 2}},
        {"delete 0", {}, {2}}, // both deletions come back together
        {"undo", {"UndoObject 0", "UndoObject 1", "UndoObjectEnd"}, {0, 1, 2}},
        {"delete 1", {}, {0, 2}},
        {"undooff", {}, {0, 2}},
        {"undo", {"UndoObjectEnd"}, {0, 2}},
    };
    for (const Step& s : steps) {
        // Cleared for each step, so a step is compared with its own events and not with those
        // before it.
        host.events.clear();
        const QString action = QString::fromLatin1(s.action);
        if (action == QLatin1String("undo")) {
            store.Undo();
        } else if (action == QLatin1String("undooff")) {
            store.UndoOff();
        } else {
            std::vector<ObjectRef> selected;
            // The numbers after the word "delete" are slots; mid(1) drops the word itself.
            for (const QString& n : action.split(QLatin1Char(' ')).mid(1))
                selected.push_back(ref(n.toInt()));
            store.ObjectsDeleted(selected, static_cast<int>(selected.size()));
        }
        EXPECT_EQ(host.events, s.events) << s.action;
        EXPECT_EQ(liveSlots(), s.live) << s.action;
    }
    EXPECT_TRUE(store.modified);
    // The slot freed by UndoOff holds nothing and is not handed out again.
    EXPECT_EQ(store.Slot(1).State, SlotState::Free);
    // Equality with an otherwise untouched record shows that the contents were cleared along with
    // the state.
    EXPECT_EQ(store.Slot(1), freeRecord());
    EXPECT_EQ(add(ObjectKind::Rectangle), 3);
}

// Of the calls tried here only ObjectsDeleted sets the flag. Undo does not set it either, even
// when it brings an object back.
TEST_F(DeleteUndo, ModifiedOnlyByDeleting)
{
    add(ObjectKind::Rectangle);
    add(ObjectKind::Rectangle);
    store.modified = false;
    store.Undo();
    store.UndoOff();
    store.DeleteObjectWithoutUndoOption(1);
    EXPECT_FALSE(store.modified);
    store.ObjectsDeleted(refs({0}), 1);
    EXPECT_TRUE(store.modified);
    store.modified = false;
    store.Undo();
    EXPECT_FALSE(store.modified);
}

// A deleted object keeps its record for the undo, so counting, searching, writing and copying each
// have to pass over it by its state.
TEST_F(DeleteUndo, DeletedObjectsAreNeitherCountedFoundPaintedNorWritten)
{
    add(ObjectKind::Rectangle, {0, 0, 500, 500}, QStringLiteral("kept"));
    add(ObjectKind::Rectangle, {0, 0, 500, 500}, QStringLiteral("gone"));
    store.ObjectsDeleted(refs({1}), 1);
    EXPECT_EQ(store.GetNumberOfObjects(), 1);
    ObjectRef out;
    EXPECT_FALSE(store.FindText(QStringLiteral("gone"), out, 0, false, true, false, false));
    EXPECT_EQ(writtenTexts(store), QStringList{"kept"});
    std::vector<ObjectRecord> all;
    EXPECT_EQ(store.GetFullCopyOfData(all), 1);
}

TEST_F(DeleteUndo, OnlyObjectsAreDeleted)
{
    add(ObjectKind::Rectangle);
    // With one object in slot 0, slot 1 is the spare one behind it. Naming it in a deletion must
    // leave it as it is, or an undo would turn it into an object without content.
    ObjectRef spare;
    spare.Bs.Index = 1;
    store.ObjectsDeleted({spare}, 1);
    store.Undo();
    EXPECT_EQ(store.Slot(1).State, SlotState::Spare); // no empty object comes back from it
    ObjectRef outside;
    outside.Bs.Index = 5;
    // The list is worked through in order and not rolled back, so slot 0 is already marked when
    // index 5 throws.
    EXPECT_THROW(store.ObjectsDeleted({ref(0), outside}, 2), ZlError);
    EXPECT_EQ(store.Slot(0).State, SlotState::DeletedForUndo); // the entries before it are marked
}

TEST_F(DeleteUndo, ImmediateDeleteFreesTheSlotForGood)
{
    const int only = add(ObjectKind::Link, {0, 0, 500, 500}, QStringLiteral("text"), QStringLiteral("a.txt"));
    store.SetText(0, only, QStringLiteral("text"));
    ObjectRecord& r = const_cast<ObjectRecord&>(store.Slot(only));
    r.Custom = QStringLiteral("<x/>");
    r.GUID = QStringLiteral("{1}");
    store.DeleteObjectWithoutUndoOption(only);
    EXPECT_EQ(store.Slot(0), freeRecord());
    store.Undo();
    EXPECT_EQ(store.Slot(0).State, SlotState::Free);
    // Slot 0 is used again because it is the only one, unlike the freed slot between others in
    // Sequences. Nothing of the old link may show through, hence the checks field by field.
    EXPECT_EQ(add(ObjectKind::Rectangle), 0); // the only slot is taken again, empty
    EXPECT_TRUE(store.Slot(0).Text.isEmpty());
    EXPECT_TRUE(store.Slot(0).LinkInfo.Target.isEmpty());
    EXPECT_TRUE(store.Slot(0).Custom.isEmpty());
    EXPECT_TRUE(store.Slot(0).GUID.isEmpty());
    store.DeleteObjectWithoutUndoOption(1); // the spare stays the spare
    EXPECT_EQ(store.Slot(1).State, SlotState::Spare);
}

// The selected and the unselected objects form two groups, each kept in slot order. Bringing 0 and
// 2 to the front therefore gives the same page as sending 1 and 3 to the back, and selecting
// everything changes nothing.
TEST_F(DeleteUndo, StackingOrderTheWriterGets)
{
    for (int i = 0; i < 4; ++i)
        add(ObjectKind::Rectangle, {100 * i, 0, 500, 500}, QStringLiteral("o%1").arg(i));
    struct Case
    {
        std::initializer_list<int> selected;
        bool toFront;
        QStringList written;
    } cases[] = {
        {{0, 2}, true, {"o1", "o3", "o0", "o2"}},
        {{2, 0}, true, {"o1", "o3", "o0", "o2"}}, // each group in slot order
        {{1, 3}, false, {"o1", "o3", "o0", "o2"}},
        {{3}, false, {"o3", "o0", "o1", "o2"}},
        {{0, 1, 2, 3}, true, {"o0", "o1", "o2", "o3"}},
    };
    for (const Case& c : cases) {
        store.BringToXBegin(refs(c.selected), c.toFront);
        EXPECT_EQ(writtenTexts(store), c.written);
        // Ends the order of this case before the next one starts; the check below shows that slot
        // order is back.
        store.BringToXEnd();
        EXPECT_EQ(writtenTexts(store), (QStringList{"o0", "o1", "o2", "o3"}));
    }
}

TEST_F(DeleteUndo, BringToFrontMakesTheObjectPaintLastAndWinTheHitTest)
{
    add(ObjectKind::Rectangle, {0, 0, 1000, 1000}, QStringLiteral("under"));
    add(ObjectKind::Rectangle, {500, 500, 1000, 1000}, QStringLiteral("over"));
    ObjectRef out;
    // The squares cover 0 to 1000 and 500 to 1500, so the point 700, 700 lies in both and the
    // later slot wins.
    ASSERT_EQ(store.GetObjectOnXY(700, 700, out), 1);
    restack(store, refs({0}), true, QStringLiteral("C:\\maps\\page.wvm"));
    // The paste numbers the objects in their written order, so "under" has moved from slot 0 to
    // slot 1. References taken before a restack no longer point to the same object.
    EXPECT_EQ(store.GetText(0, 1), QStringLiteral("under"));
    EXPECT_EQ(store.GetObjectOnXY(700, 700, out), 1);
    EXPECT_EQ(store.GetText(0, out.Bs.Index), QStringLiteral("under"));
    EXPECT_TRUE(store.modified);
    EXPECT_EQ(store.DocumentFolder(), QStringLiteral("C:\\maps\\"));
    // Slot 1 now holds "under", so sending it to the back restores the order the test began with.
    restack(store, refs({1}), false, QStringLiteral("C:\\maps\\page.wvm"));
    EXPECT_EQ(store.GetText(0, 0), QStringLiteral("under"));
    EXPECT_EQ(store.GetText(0, 1), QStringLiteral("over"));
}
