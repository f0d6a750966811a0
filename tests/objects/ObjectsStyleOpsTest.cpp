/*
 * Checks the store operations that copy style between objects, set style defaults, and search or
 * step through the objects of a page. The tests build objects with add, overwrite records in place
 * where a setup needs unusual values, run one operation and compare the slots, the host's event
 * list and the modified flag. Creation itself raises events and marks the store modified, so tests
 * that check either one clear it before the call they examine. Slot numbers follow creation order
 * from 0, which lets the tables name expected indices directly.
 */
#include "ObjectPageFixture.h"

#include "base/ZlError.h"

namespace {

using StyleOps = ObjectPage;

// A record styled apart from every default.
void restyle(Objects& store, int index, int seed)
{
    // Slot hands out a const record, so the cast writes past the store: no event is raised and
    // modified stays as it was. Seed 9 gives size 29, Font9 and fill 0x121212. Up to seed 85 (3 *
    // 85 = 255) no colour channel carries into the next.
    ObjectRecord& r = const_cast<ObjectRecord&>(store.Slot(index));
    r.FontSize = 20 + seed;
    r.FontName = QStringLiteral("Font%1").arg(seed);
    // -1 is the stored form of true; a flag that is off reads 0.
    r.FontBold = r.FontItalic = r.FontStrikethru = r.FontUnderline = -1;
    r.BorderColor = 0x010101u * seed;
    r.BackColor = 0x020202u * seed;
    r.ForeColor = 0x030303u * seed;
    r.BorderWidth = 3;
    r.BorderStyle = 4;
    r.TextAlignment = 1;
    r.TextStyle = 7;
}

} // namespace

// Runs MakeSame once per kind on a fresh page and takes each expected value from one of two
// snapshots: the active object's if the kind covers the field, the target's own if not.
TEST_F(StyleOps, MakeSameCopiesTheFieldsOfItsKind)
{
    struct Case
    {
        int kind;
        // The groups of fields that a kind copies. Kind 0 takes the font, 1 the colours, 2 border
        // width and style, and 3 all of these plus alignment, text style and object type. Kind 7
        // copies nothing, yet raises the same events and sets modified.
        bool font, colors, border, all;
    } cases[] = {
        {0, true, false, false, false}, {1, false, true, false, false},  {2, false, false, true, false},
        {3, true, true, true, true},    {7, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Puts the new objects back in slots 0, 1 and 2, so no style from the previous case
        // carries over.
        store.Reset();
        const int active = add(ObjectKind::Ellipse, {0, 0, 900, 900}, QStringLiteral("active"));
        const int other = add(ObjectKind::Rectangle, {5000, 5000, 100, 200}, QStringLiteral("other"),
                              QStringLiteral("x.txt"));
        const int third = add(ObjectKind::Text);
        restyle(store, active, 9);
        // Both snapshots must be copies. References would follow the slots and compare the changed
        // values with themselves.
        const ObjectRecord before = store.Slot(other);
        const ObjectRecord activeBefore = store.Slot(active);
        host.events.clear();
        store.modified = false;
        // The active object stands between the two targets, so skipping it cannot depend on its
        // being first or last in the list.
        store.MakeSame(c.kind, refs({other, active, third}), ref(active));

        const ObjectRecord& r = store.Slot(other);
        const ObjectRecord& expect = c.font ? activeBefore : before;
        EXPECT_EQ(r.FontSize, expect.FontSize) << c.kind;
        EXPECT_EQ(r.FontName, expect.FontName) << c.kind;
        EXPECT_EQ(r.FontUnderline, expect.FontUnderline) << c.kind;
        EXPECT_EQ(r.BackColor, (c.colors ? activeBefore : before).BackColor) << c.kind;
        EXPECT_EQ(r.ForeColor, (c.colors ? activeBefore : before).ForeColor) << c.kind;
        // The border colour belongs to the colours (kind 1), not to border width and style (kind
        // 2).
        EXPECT_EQ(r.BorderColor, (c.colors ? activeBefore : before).BorderColor) << c.kind;
        EXPECT_EQ(r.BorderWidth, (c.border ? activeBefore : before).BorderWidth) << c.kind;
        EXPECT_EQ(r.BorderStyle, (c.border ? activeBefore : before).BorderStyle) << c.kind;
        EXPECT_EQ(r.TextAlignment, (c.all ? activeBefore : before).TextAlignment) << c.kind;
        EXPECT_EQ(r.TextStyle, (c.all ? activeBefore : before).TextStyle) << c.kind;
        EXPECT_EQ(r.Obj.Bs.ObjectType, c.all ? ObjectKind::Ellipse : ObjectKind::Rectangle) << c.kind;
        // Never the text, the size, the attributes or the link.
        EXPECT_EQ(r.Text, QStringLiteral("other"));
        EXPECT_EQ(r.Obj.Pos, before.Obj.Pos);
        EXPECT_EQ(r.Obj.Bs.Attributes, before.Obj.Bs.Attributes);
        EXPECT_EQ(r.LinkInfo, before.LinkInfo);
        EXPECT_EQ(store.Slot(active), activeBefore);
        // Two ChangeObject events, not for the active object, then one RefreshScreen.
        ASSERT_EQ(host.events.size(), 3) << c.kind;
        // The space after the number keeps index 1 from also matching 10 or 12.
        EXPECT_TRUE(host.events[0].startsWith(QStringLiteral("ChangeObject %1 ").arg(other)));
        EXPECT_TRUE(host.events[1].startsWith(QStringLiteral("ChangeObject %1 ").arg(third)));
        EXPECT_EQ(host.events[2], QStringLiteral("RefreshScreen"));
        EXPECT_TRUE(store.modified);
    }
}

// The active object is no target of its own, so no ChangeObject is raised, but the closing
// RefreshScreen still is.
TEST_F(StyleOps, MakeSameWithOnlyTheActiveObjectRefreshesAlone)
{
    const int a = add(ObjectKind::Rectangle);
    host.events.clear();
    store.MakeSame(3, refs({a}), ref(a));
    EXPECT_EQ(host.events, QStringList{"RefreshScreen"});
}

// Both objects are created and restyled before the defaults change, so the new values can only
// come from UseDefaults. The text takes the object defaults; the link takes its own font, text
// colour and attributes.
TEST_F(StyleOps, UseDefaults)
{
    const int text = add(ObjectKind::Text);
    const int link = add(ObjectKind::Link);
    restyle(store, text, 5);
    restyle(store, link, 6);
    const ObjectRecord linkBefore = store.Slot(link);
    store.setObjectTextBackColor(0x00FF00);
    store.setObjectTextAlignment(0);
    store.setObjectBorderWidth(2);
    store.modified = false;
    host.events.clear();
    store.UseDefaults(refs({text, link}));

    const ObjectRecord& t = store.Slot(text);
    EXPECT_EQ(t.BackColor, 0x00FF00u); // unlike creation, which fills texts white
    EXPECT_EQ(t.BorderWidth, 2);
    EXPECT_EQ(t.TextAlignment, 0);
    EXPECT_EQ(t.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(t.FontUnderline, 0);

    const ObjectRecord& l = store.Slot(link);
    EXPECT_EQ(l.BackColor, linkBefore.BackColor); // border and fill stay
    EXPECT_EQ(l.BorderWidth, linkBefore.BorderWidth);
    EXPECT_EQ(l.BorderColor, linkBefore.BorderColor);
    EXPECT_EQ(l.TextAlignment, 0); // the object default's alignment
    // The link's own defaults, where restyle had left size 26 and text colour 0x121212.
    EXPECT_EQ(l.FontSize, 9);
    EXPECT_EQ(l.ForeColor, 0u);
    EXPECT_EQ(l.Obj.Bs.Attributes, 25);
    EXPECT_TRUE(store.modified);
    // Unlike MakeSame, UseDefaults marks the store modified without telling the host.
    EXPECT_TRUE(host.events.isEmpty());
}

// Links and other objects have separate defaults, and the type of the object passed in decides
// which set is replaced. Values changed by hand on a link must turn up on the next link created.
TEST_F(StyleOps, ObjectAsDefaults)
{
    const int link = add(ObjectKind::Link);
    const int rect = add(ObjectKind::Rectangle);
    restyle(store, rect, 4);
    ObjectRecord& l = const_cast<ObjectRecord&>(store.Slot(link));
    l.Obj.Bs.Attributes = 17;
    l.FontSize = 14;
    l.LinkInfo.TargetAction = 3;
    l.LinkInfo.TargetFrame = QStringLiteral("side");
    store.modified = false;

    store.UseObjectAsDefaultsForOtherObjects(link);
    EXPECT_EQ(store.LinkAttribute(), 17); // later links draw no icon either
    const int next = add(ObjectKind::Link);
    EXPECT_EQ(store.Slot(next).Obj.Bs.Attributes, 17);
    EXPECT_EQ(store.Slot(next).FontSize, 14);
    EXPECT_EQ(store.Slot(next).LinkInfo.TargetFrame, QStringLiteral("side"));
    EXPECT_EQ(store.ObjectFontSize(), 10); // the object defaults stay

    // Creating the second link set the flag again. Taking defaults from an object must leave it
    // false.
    store.modified = false;
    store.UseObjectAsDefaultsForOtherObjects(rect);
    // From restyle with seed 4: size 20 + 4 = 24, fill 4 * 0x020202 = 0x080808, text colour 4 *
    // 0x030303 = 0x0C0C0C.
    EXPECT_EQ(store.ObjectFontSize(), 24);
    EXPECT_EQ(store.ObjectFontName(), QStringLiteral("Font4"));
    EXPECT_TRUE(store.ObjectFontBold());
    EXPECT_EQ(store.ObjectTextBackColor(), 0x080808u);
    EXPECT_EQ(store.ObjectTextForeColor(), 0x0C0C0Cu);
    EXPECT_EQ(store.ObjectBorderStyle(), 4);
    EXPECT_EQ(store.ObjectTextAlignment(), 1);
    EXPECT_EQ(store.ObjectTextStyle(), 7);
    EXPECT_EQ(store.ObjectDefaultWidth(), 1425);
    EXPECT_FALSE(store.modified);

    // Slot 1 lies between two live objects, yet once deleted its index counts as missing. The
    // error text names GetObjectData, not the method called here.
    store.ObjectsDeleted(refs({rect}), 1);
    try {
        store.UseObjectAsDefaultsForOtherObjects(rect);
        FAIL();
    } catch (const ZlError& e) {
        EXPECT_EQ(e.number, 522);
        EXPECT_EQ(e.description,
                  QStringLiteral("Critical error: Index does not exist. Index:1, GetObjectData"));
    }
}

// The search begins at the start index itself. Alpha with matching case from 1 passes "beta
// gamma", rejects "alphabet" for its small a and wraps to 0. A start past the end searches from 0,
// while a negative start finds nothing.
TEST_F(StyleOps, FindTextWrapsRound)
{
    add(ObjectKind::Rectangle, {}, QStringLiteral("Alpha"), QStringLiteral("C:\\Docs\\plan.TXT")); // 0
    add(ObjectKind::Rectangle, {}, QStringLiteral("beta gamma"));                                  // 1
    add(ObjectKind::Rectangle, {}, QStringLiteral("alphabet"));                                    // 2
    const_cast<ObjectRecord&>(store.Slot(1)).Custom = QStringLiteral("<tag>Needle</tag>");
    struct Case
    {
        const char* text;
        int from;
        bool matchCase, inText, inAddress, inCustom;
        int found; // -1 none
    } cases[] = {
        {"alpha", 0, false, true, false, false, 0},
        {"alpha", 1, false, true, false, false, 2},
        {"alpha", 3, false, true, false, false, 0}, // beyond the last object: the whole page
        {"gamma", 3, false, true, false, false, 1},
        {"Alpha", 1, true, true, false, false, 0}, // wraps round
        {"ALPHA", 0, true, true, false, false, -1},
        {"plan.txt", 0, false, false, true, false, 0},
        {"plan.txt", 0, false, true, false, false, -1},
        {"needle", 0, false, false, false, true, 1},
        {"needle", 0, false, false, false, false, -1}, // nothing enabled
        {"alpha", -1, false, true, false, false, -1},
        {"alpha", 50, false, true, false, false, 0},
    };
    for (const Case& c : cases) {
        ObjectRef out;
        // 42 is no index on this page, so it reveals whether a failed search leaves the output
        // alone.
        out.Bs.Index = 42;
        const bool found = store.FindText(QString::fromLatin1(c.text), out, c.from, c.matchCase, c.inText,
                                          c.inAddress, c.inCustom);
        EXPECT_EQ(found, c.found >= 0) << c.text << " from " << c.from;
        EXPECT_EQ(out.Bs.Index, c.found >= 0 ? c.found : 42) << c.text << " from " << c.from;
    }
}

TEST_F(StyleOps, NextObjectAndLinkExist)
{
    ObjectRef out;
    add(ObjectKind::Rectangle);
    EXPECT_FALSE(store.GetNextObject(0, out)); // the only object is never its own next
    add(ObjectKind::Link, {}, {}, QStringLiteral("a.txt"));
    add(ObjectKind::Rectangle);
    add(ObjectKind::Rectangle);
    // Slot 3 no longer holds an object, so a walk from 2 must pass over it, and one from 3 itself
    // must go on to 0.
    store.ObjectsDeleted(refs({3}), 1);
    struct Case
    {
        // A negative start succeeds here and leads to object 0, unlike in FindText.
        int from, next;
    } cases[] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {-1, 0}, {99, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(store.GetNextObject(c.from, out)) << c.from;
        EXPECT_EQ(out.Bs.Index, c.next) << c.from;
    }
    // The stored target is the bare name a.txt; joined to the given folder it equals the full path
    // asked for.
    EXPECT_TRUE(store.LinkExist(QStringLiteral("C:\\Maps\\a.txt"), QStringLiteral("C:\\Maps\\")));
    // Writes the target in capitals; the lower-case lookups that follow must still match.
    store.SetLink(0, 1, QStringLiteral("A.TXT"));
    EXPECT_TRUE(store.LinkExist(QStringLiteral("C:\\Maps\\a.txt"), QStringLiteral("C:\\Maps\\")));
    // A bare name matches the stored target as it stands, although the folder is a different one.
    EXPECT_TRUE(store.LinkExist(QStringLiteral("a.txt"), QStringLiteral("C:\\Other\\")));
    EXPECT_FALSE(store.LinkExist(QStringLiteral("C:\\Maps\\b.txt"), QStringLiteral("C:\\Maps\\")));
}
