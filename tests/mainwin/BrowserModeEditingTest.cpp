/*
 * Opens one small page in two ways, puts it into browser mode and then tries a table of editing
 * gestures on it, each of which must leave no trace. The fixture's SetUp loads the page, makes
 * sure browser mode is on and only then records the baseline: the page as XML and a hash of every
 * file in the test's folder. After each gesture the test compares both with the baseline and looks
 * at the recorded message boxes and dialogs, the modified flag and the active tool. The gestures
 * share one window, so a gesture that fails has its effects undone before the next begins.
 */
#include "EditingTestSupport.h"
#include "FocusKeys.h"
#include "LoadingTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageMediator.h"
#include "platform/ModalRunner.h"
#include "selection/ToolBox.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QMenu>
#include <functional>

namespace {

// Two rectangles, one above the other, joined by a line (places in pixels).
QByteArray twoJoinedBoxes()
{
    // The line names its ends by the ID values of the two objects, so the IDs and the srcID and
    // dstID must change together.
    return TestPages::page(QStringLiteral(
        "<Object><ID>0</ID><Type>0</Type><X>100</X><Y>100</Y><Width>95</Width><Height>42</Height>"
        "<Text>top</Text></Object>"
        "<Object><ID>1</ID><Type>0</Type><X>100</X><Y>300</Y><Width>95</Width><Height>42</Height>"
        "<Text>bottom</Text></Object>"
        "<Line><srcID>0</srcID><dstID>1</dstID></Line>"));
}

// The same page opened from the disk and put into browser mode by the View menu, or read from
// the web, which shows it in browser mode by itself. Every editing way in is then tried as a
// user reaches it.
class BrowserModeEditing : public LoadingWindow, public ::testing::WithParamInterface<bool>
{
protected:
    LoopbackServer server;
    // The boxes cover x 100 to 195. The upper one covers y 100 to 142, so its middle is near 147,
    // 121. The lower one starts at y 300, which puts the middle of the visible line at (142 + 300)
    // / 2 = 221. Moving a box in twoJoinedBoxes() means working these points out again.
    const QPoint top{147, 121};    // the middle of the upper box, in pixels
    const QPoint empty{600, 400};  // nothing there
    const QPoint onLine{147, 221}; // the line between the boxes

    void SetUp() override
    {
        // The doubles and the clipboard outlive a single test, so both are emptied before anything
        // is recorded or pasted here.
        testDoubles().reset();
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(FocusKeys::activate(*w));
        // The pop-up is replaced by a function that shows nothing. The test then triggers the
        // menu's actions itself and reports the closing with menuClosed().
        w->contextMenus().popup = [](QMenu&, const QPoint&) {};
        // The file is written for the web run too, so the folder holds the same page in both runs.
        TestPages::write(path(QStringLiteral("page.wvm")), twoJoinedBoxes());
        server.routes[QStringLiteral("/page.wvm")] = {"200 OK", twoJoinedBoxes()};
        const bool fromWeb = GetParam();
        const QString address =
            fromWeb ? server.url(QStringLiteral("/page.wvm")) : path(QStringLiteral("page.wvm"));
        // The result object is tied to the loader before the navigation starts, so that it is
        // there when the load ends.
        LoadResult r(loader);
        w->navigation().NavigateTo(address, PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
        ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 2);
        if (!fromWeb)
            w->items().mnuBrowserMode->trigger();
        ASSERT_TRUE(w->state().bBrowserMode());
        w->drawPlane()->setFocus();
        // The baseline comes last: taken any earlier, it would miss what loading and the change of
        // mode do, and each gesture would be blamed for that.
        page = pageNow();
        files = filesNow();
    }

    // The page as it would be saved.
    QString pageNow()
    {
        // The XML comes back through the pointer, and the file name is left empty.
        QString xml;
        EXPECT_EQ(w->page().WriteMapPageXml(QString(), false, true, &xml, true), MapPageDocuments::kWritten);
        return xml;
    }
    // Every file of the test's folder with its contents.
    QStringList filesNow() const
    {
        // Each entry is the path followed by the SHA-1 of the contents, so a new, removed, renamed
        // or rewritten file all make the lists differ. A file that can't be opened still gets an
        // entry. The list is sorted because QDirIterator promises no order.
        QStringList out;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            out << f.fileName() + QLatin1Char(' ') +
                       QString::fromLatin1(
                           f.open(QIODevice::ReadOnly)
                               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()
                               : QByteArray("unreadable"));
        }
        out.sort();
        return out;
    }
    void click(const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(w->drawPlane(), button, {}, at);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { FocusKeys::click(k, mods); }

    QString page;
    QStringList files;
};

TEST_P(BrowserModeEditing, NoWayInChangesThePageAsksOrWrites)
{
    // Had the new-page-link tool asked, the user would have named a new page.
    testDoubles().dialogs.saveFiles = {path(QStringLiteral("new.wvm"))};
    const ContextMenus::Items& pop = w->contextMenus().items();
    // The returned function keeps its own copy of the items, because the parameter is gone by the
    // time the function runs. The left click selects the box before the right click asks for its
    // menu, and all the items are triggered during that one opening.
    const auto objectPopup = [&](std::vector<QAction*> items) {
        return [&, items] {
            click(top);
            click(top, Qt::RightButton);
            for (QAction* a : items)
                a->trigger();
            w->contextMenus().menuClosed();
        };
    };
    const auto linePopup = [&](std::vector<QAction*> items) {
        return [&, items] {
            click(onLine);
            click(onLine, Qt::RightButton);
            // Without a selected line the items would have nothing to act on and the check would
            // pass for the wrong reason. A failed ASSERT leaves only this inner function, so the
            // loop over the ways still goes on.
            ASSERT_EQ(w->Flow1().GetNumberOfSelectedLines(), 1);
            for (QAction* a : items)
                a->trigger();
            w->contextMenus().menuClosed();
        };
    };
    // The keypad modifier is what tells Qt that the digit comes from the keypad and not from the
    // row above the letters.
    const auto keypadAround = [&] {
        click(top);
        for (Qt::Key k : {Qt::Key_2, Qt::Key_4, Qt::Key_6, Qt::Key_8, Qt::Key_9})
            key(k, Qt::ControlModifier | Qt::KeypadModifier);
    };
    struct Way
    {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"Ctrl with the keypad", keypadAround},
        {"Shift+F8, then Ctrl with the keypad",
         [&] {
             // Shift+F8 is the key of tool 7, the last one in the loop of the next way.
             key(Qt::Key_F8, Qt::ShiftModifier);
             keypadAround();
         }},
        {"the tool keys, then a click and a drag on the page",
         [&] {
             // Tool 1 has Shift+F2 and tool 7 has Shift+F8. The key must leave tool 0 active both
             // in the window's state and in the palette, which are held separately.
             for (int tool = 1; tool < 8; ++tool) {
                 key(Qt::Key(Qt::Key_F1 + tool), Qt::ShiftModifier);
                 EXPECT_EQ(w->state().iActiveTool, 0) << tool;
                 EXPECT_EQ(w->ToolBox1()->ActiveTool(), 0) << tool;
                 click(empty);
                 // The press lands at 147, 140, in the lowest rows of the upper box, where a press
                 // while editing picks the line tool. The drag ends at 147, 321, in the middle of
                 // the lower box, so a line would join the two if the press were let through.
                 QTest::mousePress(w->drawPlane(), Qt::LeftButton, {}, top + QPoint(0, 19));
                 QTest::mouseMove(w->drawPlane(), top + QPoint(0, 200));
                 QTest::mouseRelease(w->drawPlane(), Qt::LeftButton, {}, top + QPoint(0, 200));
             }
         }},
        {"the object pop-up's style items",
         objectPopup({pop.mnuPU1UseDefaults, pop.mnuPU1UseAsObjectDefaults, pop.mnuPU1UseAsDefaultSize})},
        {"the object pop-up's editing items",
         objectPopup({pop.mnuNewObject2, pop.mnuNewObject101, pop.mnuObjectCut, pop.mnuPU1Paste,
                      pop.mnuPU1Delete, pop.mnuPU1BringtoX[0], pop.mnuPU1BringtoX[1], pop.mnuPU1Arrange,
                      pop.mnuPU1DrawLinesToOtherObjectsFromTo[0],
                      pop.mnuPU1DrawLinesToOtherObjectsFromTo[1]})},
        {"the line pop-up",
         linePopup({pop.mnuPU2UseDefaults, pop.mnuPU2UseAsLineDefaults, pop.mnuPU2Delete})},
        {"the editing keys",
         [&] {
             click(top);
             key(Qt::Key_C, Qt::ControlModifier); // a copy is allowed, and gives Paste something
             // The modifiers are spelled out as KeyboardModifiers so that all the pairs have one
             // type, which the braced list needs.
             for (auto [k, mods] : {std::pair{Qt::Key_Delete, Qt::KeyboardModifiers{}},
                                    std::pair{Qt::Key_X, Qt::KeyboardModifiers{Qt::ControlModifier}},
                                    std::pair{Qt::Key_V, Qt::KeyboardModifiers{Qt::ControlModifier}},
                                    std::pair{Qt::Key_Z, Qt::KeyboardModifiers{Qt::ControlModifier}},
                                    std::pair{Qt::Key_J, Qt::KeyboardModifiers{Qt::ControlModifier}},
                                    std::pair{Qt::Key_K, Qt::KeyboardModifiers{Qt::ControlModifier}}}) {
                 key(k, mods);
                 // Selects the box again, so that each key finds an object to act on whatever the
                 // one before it did.
                 click(top);
             }
         }},
        {"the Edit and Format menus' commands",
         [&] {
             // Aligning and making the same size need more than one object, so everything is
             // selected first. The clipboard still holds the copy made by the way above, which
             // gives mnuPaste something.
             key(Qt::Key_A, Qt::ControlModifier);
             const MainMenus::Items& it = w->items();
             for (QAction* a :
                  {it.mnuDelete, it.mnuCut, it.mnuPaste, it.mnuUndo, it.mnuBringToFront, it.mnuSendToBack,
                   it.mnuArrange, it.mnuAlignLefts, it.mnuSameWidth, it.mnuSameAll})
                 a->trigger();
         }},
        {"dragging an object",
         [&] {
             QTest::mousePress(w->drawPlane(), Qt::LeftButton, {}, top);
             // Ten steps of 20 by 10 pixels end at the offset 200, 100, where the button is
             // released.
             for (int y = 1; y <= 10; ++y)
                 QTest::mouseMove(w->drawPlane(), top + QPoint(20 * y, 10 * y));
             QTest::mouseRelease(w->drawPlane(), Qt::LeftButton, {}, top + QPoint(200, 100));
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        w->drawPlane()->setFocus();
        way.act();
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(pageNow(), page);
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_TRUE(testDoubles().dialogs.calls.empty());
        EXPECT_EQ(filesNow(), files);
        EXPECT_EQ(w->state().iActiveTool, 0);
        // A way that got through leaves the next one the page it began with.
        if (HasFailure()) {
            // HasFailure() stays true for the rest of the test once a check has failed, so from
            // the first failure on this runs after each way.
            w->page().ReadMapPageXml(QString(), page, true);
            QFile::remove(path(QStringLiteral("new.wvm")));
            testDoubles().msgBox.reset();
            testDoubles().dialogs.calls.clear();
            w->mediator().selectTool(0);
        }
    }
    // File > Exit has nothing to ask about.
    w->items().mnuExit->trigger();
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    // The closed window shows that the exit really went through and was not just silent.
    EXPECT_FALSE(w->isVisible());
}

// Bool() gives false and then true, and GetParam() reads true as the web page; the names here must
// follow the same sense.
INSTANTIATE_TEST_SUITE_P(LocalAndWebPages, BrowserModeEditing, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "FromTheWeb" : "FromTheDisk";
                         });

} // namespace
