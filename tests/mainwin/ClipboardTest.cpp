/*
 * Drives copy, cut and paste through the real system clipboard and checks the fragment, the page,
 * the selection, the menu items and the rendered pixels. The first fixture builds three objects
 * joined by two lines; its tests copy from that page or put hand-written data on the clipboard,
 * then paste and compare. The second fixture builds a denser page and compares the back buffer
 * after a paste with a full render of the same page. The clipboard is shared by all windows of the
 * process, so several tests open a second window to see that a copy reaches it.
 */
#include "EditingTestSupport.h"
#include "FocusKeys.h"

#include "mainwin/DrawPlane.h"

#include "base/ZlError.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageRenderer.h"
#include "platform/CClipboard.h"
#include "xml/XmlDocument.h"

#include <QMimeData>

namespace {

const QString kMime = QStringLiteral("application/x-zenlattice");

// Yields an empty string when the clipboard holds no data in this format, which is why the tests
// use isEmpty() to tell whether a copy arrived.
QString fragmentOnClipboard()
{
    return QString::fromUtf8(QGuiApplication::clipboard()->mimeData()->data(kMime));
}

// Encodes as UTF-8, the encoding fragmentOnClipboard reads back. The clipboard takes ownership of
// the QMimeData, so it must not be deleted here.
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
        // Positions are in twips, 15 to a pixel: 1425 by 630 is the 95 by 42 pixels that the
        // hand-written fragments use.
        a = make(ObjectKind::Rectangle, {1500, 900, 1425, 630}, QStringLiteral("one"));
        b = make(ObjectKind::Ellipse, {4500, 3000, 1425, 630}, QStringLiteral("two"));
        c = make(ObjectKind::Rectangle, {9000, 6000, 1425, 630});
        flow().DrawLine(321, ref(a), ref(b), false, false);
        flow().DrawLine(321, ref(b), ref(c), false, false);
    }
    // A full copy of the records, so that a later comparison catches a change to any compared part
    // of an object and not just to the count.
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
    // The third object stays unselected, so the line from the second object to it has an end
    // outside the fragment and must be left out. Only one of the two lines is expected.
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
        // Page settings do not travel with a fragment; it holds objects and lines only.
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
    EXPECT_TRUE(w->items().mnuPaste->isEnabled());
}

TEST_F(Clipboard, PasteLandsAtTheScrollPositionSelectedAndInAnotherWindowToo)
{
    selectOnly({a, b});
    clip().Copy();
    // The paste offset is the scroll position plus the fragment's 4 pixel margin: 3000 + 4 * 15 =
    // 3060 and 1500 + 60 = 1560. The second object keeps its distance from the first, 4500 - 1500
    // = 3000 across and 3000 - 900 = 2100 down.
    scrollTo(3000, 1500);
    w->items().mnuPaste->trigger();
    ASSERT_EQ(store().GetNumberOfObjects(), 5);
    EXPECT_EQ(ref(3).Pos, (ObjectPos{3060, 1560, 1425, 630}));
    EXPECT_EQ(ref(4).Pos, (ObjectPos{3060 + 3000, 1560 + 2100, 1425, 630}));
    EXPECT_EQ(store().Slot(4).Text, QStringLiteral("two"));
    // The two lines of the page plus the one pasted between the copies.
    EXPECT_EQ(liveLines(), 3);
    EXPECT_EQ(selectedIndexes(), (std::vector<int>{3, 4}));
    EXPECT_EQ(undoCaption(), QStringLiteral("Can't Undo"));

    auto other = startedWindow();
    other->items().mnuPaste->trigger();
    ASSERT_EQ(other->ObjectStorage().GetNumberOfObjects(), 2);
    ObjectRef r;
    other->ObjectStorage().GetObjectData(0, r);
    // The new window is not scrolled, so only the margin of 60 twips remains.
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
    // Plain text and addresses land 10 pixels inside the scroll position, not 4: 1500 + 150 = 1650
    // and 750 + 150 = 900.
    EXPECT_EQ(ref(3).Pos, (ObjectPos{1650, 900, 81 * 15, 69 * 15}));

    QGuiApplication::clipboard()->setText(QStringLiteral("just a note"));
    clip().Paste();
    EXPECT_EQ(store().Slot(4).Obj.Bs.ObjectType, ObjectKind::Text);
    EXPECT_EQ(store().Slot(4).Text, QStringLiteral("just a note"));
    EXPECT_EQ(selectedIndexes(), std::vector<int>{4});

    // Not while the filter or address box has the focus.
    w->state().bTextBoxHasFocus = true;
    // The clipboard still holds the note, so without the focus check this would add a sixth
    // object.
    clip().Paste();
    EXPECT_EQ(store().GetNumberOfObjects(), 5);
}

TEST_F(Clipboard, AFragmentThatCannotBePastedWholeLeavesThePageAsItWas)
{
    const std::vector<ObjectRecord> before = page();
    const int linesBefore = liveLines();
    // Several fragments begin with a valid object and fail on a later element. They show that
    // nothing is added before the whole fragment has been accepted.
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
        // Reset for each fragment, so that the count of one message below belongs to this paste
        // alone.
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
    // Replaces the step that fills the clipboard with one that fails. Cut must then report the
    // error and keep the object, since deleting it would lose the only copy.
    clip().putOnClipboard = [](const QString&, std::function<QByteArray()>) {
        throw ZlError(7, QStringLiteral("Out"));
    };
    w->items().mnuCut->trigger();
    EXPECT_EQ(store().GetNumberOfObjects(), 3);
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(QStringLiteral("System resources are low.")));

    // With the real function back, the same cut goes through: the object is deleted, the deletion
    // can be undone and the fragment is on the clipboard.
    clip().putOnClipboard = ClipboardCommands::putOnSystemClipboard;
    selectOnly({a});
    w->items().mnuCut->trigger();
    EXPECT_EQ(store().GetNumberOfObjects(), 2);
    EXPECT_EQ(undoCaption(), QStringLiteral("&Undo Delete"));
    EXPECT_FALSE(fragmentOnClipboard().isEmpty());
}

TEST_F(Clipboard, PasteIsOffInBrowserMode)
{
    // Text on the clipboard makes Paste available first, so that browser mode is the only thing
    // that can turn it off afterwards.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    clip().UpdatePasteMenu();
    EXPECT_TRUE(w->items().mnuPaste->isEnabled());
    w->browserMode().SetBrowserMode(true);
    clip().UpdatePasteMenu();
    EXPECT_FALSE(w->items().mnuPaste->isEnabled());
}

// Ctrl+V sits on the Paste item: a copy made in one window must reach a window that opened on an
// empty clipboard without any menu of it opening in between, and an emptied clipboard turns Paste
// off in both.
TEST_F(Clipboard, CtrlVInAnotherWindowPastesWhatWasJustCopied)
{
    // Opened before the copy and on an empty clipboard, so its Paste item starts disabled and must
    // be enabled by the clipboard change itself.
    auto other = startedWindow();
    ASSERT_FALSE(other->items().mnuPaste->isEnabled());
    ASSERT_TRUE(FocusKeys::activate(*w));
    // Clicks an empty spot, 300 twips from the page's corner and clear of the object at (1500,
    // 900), so that the plane has the keyboard and Ctrl+A selects objects.
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(20, 20));
    FocusKeys::click(Qt::Key_A, Qt::ControlModifier);
    FocusKeys::click(Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(selectedIndexes(), (std::vector<int>{a, b, c}));
    ASSERT_FALSE(fragmentOnClipboard().isEmpty());

    ASSERT_TRUE(FocusKeys::activate(*other));
    QTest::mouseClick(other->drawPlane(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_TRUE(other->items().mnuPaste->isEnabled());
    FocusKeys::click(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other->ObjectStorage().GetNumberOfObjects(), 3);
    EXPECT_EQ(other->Flow1().GetNumberOfLines(), 2);

    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(w->items().mnuPaste->isEnabled());
    EXPECT_FALSE(other->items().mnuPaste->isEnabled());
    FocusKeys::click(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(other->ObjectStorage().GetNumberOfObjects(), 3);
}

// A page whose lines run where a pasted copy lands. The paste draws only what it adds, over the
// page as it stands, and must leave the pixels a full render gives; where that cannot hold it
// renders the whole page.
class PasteRendering : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        const int kinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                             ObjectKind::Text,      ObjectKind::Link,    ObjectKind::Rectangle};
        // Two rows of three: index 4 lies at 600 + 1 * 2100 = 2700 across and 600 + 1 * 1200 =
        // 1800 down. The last one has no text.
        for (int i = 0; i < 6; ++i)
            objects.push_back(make(kinds[i], {600 + (i % 3) * 2100, 600 + (i / 3) * 1200, 1425, 630},
                                   i == 5 ? QString() : QStringLiteral("text %1").arg(i)));
        const auto join = [&](int from, int to) {
            lines.push_back(flow().DrawLine(321, ref(objects[from]), ref(objects[to]), false, false));
        };
        join(0, 1);
        flow().setLineBorderStyle(2);
        join(1, 2);
        flow().setLineBorderStyle(1);
        flow().setLineBorderWidth(3);
        flow().setLineArrowDest(1);
        join(0, 4);
        join(3, 5);
        flow().setLineArrowSource(1);
        join(2, 5);
        // A line from under the copy crossing, far from it, a later line that stays away from it.
        const int farLeft = make(ObjectKind::Rectangle, {600, 7200, 1425, 630});
        const int farRight = make(ObjectKind::Rectangle, {8400, 7200, 1425, 630});
        const int farTop = make(ObjectKind::Rectangle, {8400, 3000, 1425, 630});
        flow().setLineArrowSource(0);
        flow().setLineArrowDest(0);
        flow().setLineBorderColor(0x0000FFu);
        // The two long lines differ in colour, so drawing them in the wrong order where they cross
        // changes pixels. Measured between object centres they cross near (6080, 4950), well below
        // the pasted copy, which ends at 2230.
        flow().DrawLine(321, ref(objects[0]), ref(farRight), false, false);
        flow().setLineBorderColor(0xFF0000u);
        flow().DrawLine(321, ref(farLeft), ref(farTop), false, false);
        flow().UndoOff();
    }

    // Copies the six objects and pastes the copy 200 twips up and left of them, with its lines. Says
    // whether the page was left standing, from a pixel no paste reaches, set behind the page's back.
    bool pasteOverThePage()
    {
        // Brings the buffer up to date first; the marker pixel set next would be overwritten by
        // any later full render, which is how one is detected.
        w->RenderPage();
        const QPoint untouched(1999, 1199);
        auto& back = const_cast<QImage&>(w->renderer().backBuffer());
        back.setPixel(untouched, qRgb(1, 2, 3));
        select().ClearSelectedObjects();
        for (int i : objects)
            select().SelectObject(true, ref(i));
        select().SelectObjectEnd();
        EXPECT_TRUE(clip().Copy());
        // 340 plus the 60 twip margin puts the copy at 400, against 600 for the originals.
        scrollTo(340, 340);
        w->items().mnuPaste->trigger();
        // Six originals, three far objects and six copies.
        EXPECT_EQ(store().GetNumberOfObjects(), 15);
        const bool leftStanding = back.pixel(untouched) == qRgb(1, 2, 3);
        // The copy must be taken before the full render below, which draws into the same buffer.
        pasted = back.copy();
        w->RenderPage();
        // The marker was set by the test, so it is evened out here and cannot count as a
        // difference.
        pasted.setPixel(untouched, back.pixel(untouched));
        return leftStanding;
    }
    QImage pasted;
    std::vector<int> objects, lines;
};

TEST_F(PasteRendering, DrawsOnlyWhatItAddsAndGivesTheFullRendersPixels)
{
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        bool onlyWhatItAdds;
    } cases[] = {
        {"lined paper", [] {}, true},
        {"page colour",
         [this] {
             w->page().PageGeneralData.UseDefaultBackground = false;
             w->page().PageGeneralData.PageBackColor = 0x80C0FFu;
         },
         true},
        {"a line's text under the copy", [this] { flow().SetLineText(lines[0], QStringLiteral("label")); },
         false},
        {"a pasted line in an earlier slot",
         [this] {
             // Frees a slot in front of other lines. A pasted line that takes it belongs beneath
             // the later ones, which drawing on top of the finished page cannot give.
             flow().DeleteLine(lines[1]);
             flow().UndoOff();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework sets the fixture up once per test, so each case rebuilds it by hand. Both
        // lists must be emptied because SetUp appends to them, and old indexes would otherwise
        // stay in front.
        TearDown();
        objects.clear();
        lines.clear();
        SetUp();
        // Runs before the first render in pasteOverThePage, so the change is already part of the
        // page the paste draws over.
        c.prepare();
        EXPECT_EQ(pasteOverThePage(), c.onlyWhatItAdds);
        const QImage& full = w->renderer().backBuffer();
        // Stops on a size mismatch, since the loop reads both images with the same coordinates.
        ASSERT_EQ(pasted.size(), full.size());
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                differing += pasted.pixel(x, y) != full.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
