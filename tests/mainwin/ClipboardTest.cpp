#include "EditingTestSupport.h"

#include "platform/CClipboard.h"
#include "platform/XmlDocument.h"
#include "platform/ZlError.h"

#include <QMimeData>

namespace {

const QString kMime = QStringLiteral("application/x-zenlattice");

QString fragmentOnClipboard()
{
    return QString::fromUtf8(QGuiApplication::clipboard()->mimeData()->data(kMime));
}

void putFragment(const QString& xml)
{
    auto* data = new QMimeData;
    data->setData(kMime, xml.toUtf8());
    QGuiApplication::clipboard()->setMimeData(data);
}

class Clipboard : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        a = make(ObjectKind::Rectangle, {1500, 900, 1425, 630}, QStringLiteral("one"));
        b = make(ObjectKind::Ellipse, {4500, 3000, 1425, 630}, QStringLiteral("two"));
        c = make(ObjectKind::Rectangle, {9000, 6000, 1425, 630});
        flow().DrawLine(321, ref(a), ref(b), false, false);
        flow().DrawLine(321, ref(b), ref(c), false, false);
    }
    std::vector<ObjectRecord> page()
    {
        std::vector<ObjectRecord> all;
        store().GetFullCopyOfData(all);
        return all;
    }
    int a = 0, b = 0, c = 0;
};

TEST_F(Clipboard, CopiedSelectionIsAFragmentWithItsObjectsAndTheLinesBetweenThem)
{
    selectOnly({a, b});
    ASSERT_TRUE(clip().Copy());
    const QString text = fragmentOnClipboard();
    XmlDocument doc;
    ASSERT_TRUE(doc.loadXml(text));
    const XmlNode root = doc.documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("MapPage"));
    int objects = 0, lines = 0;
    for (XmlNode n = root.firstChild(); n; n = n.nextSibling()) {
        objects += n.name() == QLatin1String("Object");
        lines += n.name() == QLatin1String("Line");
        EXPECT_NE(n.name(), QStringLiteral("General"));
    }
    EXPECT_EQ(objects, 2);
    EXPECT_EQ(lines, 1);
    // The leftmost and topmost object lies 4 pixels inside the fragment.
    const XmlNode first = root.firstChildElement(QStringLiteral("Object"));
    EXPECT_EQ(first.firstChildElement(QStringLiteral("X")).text(), QStringLiteral("4"));
    EXPECT_EQ(first.firstChildElement(QStringLiteral("Y")).text(), QStringLiteral("4"));
    // The picture is drawn when asked for: the two objects and their line on the lined default page.
    const QByteArray svg = QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("one"));
    EXPECT_TRUE(svg.contains("two"));
    EXPECT_TRUE(w->item(QStringLiteral("mnuPaste"))->isEnabled());
}

TEST_F(Clipboard, PasteLandsAtTheScrollPositionSelectedAndInAnotherWindowToo)
{
    selectOnly({a, b});
    clip().Copy();
    scrollTo(3000, 1500);
    w->item(QStringLiteral("mnuPaste"))->trigger();
    ASSERT_EQ(store().GetNumberOfObjects(), 5);
    EXPECT_EQ(ref(3).Pos, (ObjectPos{3060, 1560, 1425, 630}));
    EXPECT_EQ(ref(4).Pos, (ObjectPos{3060 + 3000, 1560 + 2100, 1425, 630}));
    EXPECT_EQ(store().Slot(4).Text, QStringLiteral("two"));
    EXPECT_EQ(liveLines(), 3);
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));

    auto other = startedWindow();
    other->item(QStringLiteral("mnuPaste"))->trigger();
    ASSERT_EQ(other->ObjectStorage().GetNumberOfObjects(), 2);
    ObjectRef r;
    other->ObjectStorage().GetObjectData(0, r);
    EXPECT_EQ(r.Pos, (ObjectPos{60, 60, 1425, 630}));
    EXPECT_EQ(other->Flow1().GetNumberOfLines(), 1);
}

TEST_F(Clipboard, TextBecomesATextObjectAndAWebAddressALink)
{
    scrollTo(1500, 750);
    QGuiApplication::clipboard()->setText(QStringLiteral("www.x.org"));
    clip().Paste();
    ASSERT_EQ(store().GetNumberOfObjects(), 4);
    EXPECT_EQ(store().Slot(3).Obj.Bs.ObjectType, ObjectKind::Link);
    EXPECT_EQ(store().GetLink(3).Target, QStringLiteral("http://www.x.org"));
    EXPECT_EQ(ref(3).Pos, (ObjectPos{1650, 900, 81 * 15, 69 * 15}));

    QGuiApplication::clipboard()->setText(QStringLiteral("just a note"));
    clip().Paste();
    EXPECT_EQ(store().Slot(4).Obj.Bs.ObjectType, ObjectKind::Text);
    EXPECT_EQ(store().Slot(4).Text, QStringLiteral("just a note"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{4});

    // Not while the filter or address box has the focus.
    w->state().bTextBoxHasFocus = true;
    clip().Paste();
    EXPECT_EQ(store().GetNumberOfObjects(), 5);
}

TEST_F(Clipboard, AFragmentThatCannotBePastedWholeLeavesThePageAsItWas)
{
    const std::vector<ObjectRecord> before = page();
    const int linesBefore = liveLines();
    const char* const fragments[] = {
        "not xml",
        "<MapPage><Object><ID>0</ID><X>4</X><Y>4</Y><Width>95</Width><Height>42</Height></Object>"
        "<Object><ID>1</ID><X>2000</X><Y>4</Y><Width>95</Width><Height>42</Height></Object></MapPage>",
        "<MapPage><Object><ID>0</ID><X>-20</X><Y>4</Y><Width>95</Width><Height>42</Height></Object></"
        "MapPage>",
        "<MapPage><Object><ID>0</ID><X>4</X><Y>4</Y><Width>95</Width><Height>42</Height></Object>"
        "<Line><srcID>0</srcID><dstID>1</dstID></Line></MapPage>",
        "<MapPage><Object><ID>0</ID><Type>2502</Type><X>4</X><Y>4</Y></Object></MapPage>",
        "<MapPage><Line><srcID>0</srcID><dstID>1</dstID></Line></MapPage>", // lines without their objects
    };
    for (const char* f : fragments) {
        SCOPED_TRACE(f);
        testDoubles().msgBox.reset();
        putFragment(QString::fromLatin1(f));
        clip().Paste();
        EXPECT_EQ(page(), before);
        EXPECT_EQ(liveLines(), linesBefore);
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(QStringLiteral("Paste failed: ")));
    }
}

TEST_F(Clipboard, CutDeletesOnlyWhatReachedTheClipboard)
{
    selectOnly({a});
    clip().putOnClipboard = [](const QString&, std::function<QByteArray()>) {
        throw ZlError(7, QStringLiteral("Out"));
    };
    w->item(QStringLiteral("mnuCut"))->trigger();
    EXPECT_EQ(store().GetNumberOfObjects(), 3);
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(QStringLiteral("System resources are low.")));

    clip().putOnClipboard = ClipboardCommands(*w).putOnClipboard;
    selectOnly({a});
    w->item(QStringLiteral("mnuCut"))->trigger();
    EXPECT_EQ(store().GetNumberOfObjects(), 2);
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Delete"));
    EXPECT_FALSE(fragmentOnClipboard().isEmpty());
}

TEST_F(Clipboard, PasteIsOffInBrowserMode)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    clip().UpdatePasteMenu();
    EXPECT_TRUE(w->item(QStringLiteral("mnuPaste"))->isEnabled());
    w->SetBrowserMode(true);
    clip().UpdatePasteMenu();
    EXPECT_FALSE(w->item(QStringLiteral("mnuPaste"))->isEnabled());
}

} // namespace
