/*
 * Sends drag and drop events straight to the widgets of a main window and checks what becomes of
 * the dropped text and files. textData and fileData build what is dragged, dragAndDrop plays the
 * enter, move and drop, and the fixture's helpers read back the live objects, the note and the
 * tool state. On the page, text and files become objects or update the one they land on; on the
 * toolbar, files are opened as pages. The last tests cover the refusals: other targets, an open
 * modal window and browser mode. Drop points are in pixels while object positions are in finer
 * units, so Tpp converts between the two throughout.
 */
#include "LoadingTestSupport.h"
#include "NavigationTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageView.h"

#include "base/GeneralFunctions.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/frmQuickNote.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

constexpr int Tpp = MainWinState::TwipsPerPixel;

std::unique_ptr<QMimeData> textData(const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

std::unique_ptr<QMimeData> fileData(const QStringList& paths, const QString& text = {})
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    // Without a text the data gets no plain text entry of its own, which is how a drag of files
    // alone is told from one that brings words as well.
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

// The two answers are kept apart because a target can take the drag and still refuse the drop.
struct DropAnswer
{
    bool enterAccepted = false;
    bool dropAccepted = false;
};

// A drag that enters a widget, moves over it and is dropped at a point of it (pixels).
DropAnswer dragAndDrop(QWidget* target, QPoint at, const QMimeData* data)
{
    DropAnswer answer;
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent returns after the handlers have run, so the event can be read straight away. The
    // data stays the caller's and must outlive all three events.
    QCoreApplication::sendEvent(target, &enter);
    // An accepted event whose action is IgnoreAction counts as a refusal.
    answer.enterAccepted = enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction;
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // The move and the drop are sent even after a refused enter, so dropAccepted comes from the
    // drop event alone.
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    answer.dropAccepted = drop.isAccepted();
    return answer;
}

class DropTest : public LoadingWindow
{
protected:
    // These are set while the fixture is being constructed, before SetUp runs, so the base class
    // must already have made w by then.
    Objects& objects = w->ObjectStorage();
    int W = PageMediator::LinkIconWidth();
    int H = PageMediator::LinkIconHeight();

    void SetUp() override
    {
        // A note still up from an earlier test would be read by noteText as if this test had
        // caused it.
        if (frmQuickNote* note = frmQuickNote::current())
            note->close();
    }

    // Returns copies in slot order, so a list taken before a drop can be compared with the state
    // after it. Deleted slots are left out.
    std::vector<ObjectRecord> live() const
    {
        std::vector<ObjectRecord> out;
        for (int i = 0; i < objects.SlotCount(); ++i)
            if (objects.Slot(i).State == SlotState::Live)
                out.push_back(objects.Slot(i));
        return out;
    }
    DropAnswer dropOnPage(QPoint pixels, const QMimeData* data)
    {
        return dragAndDrop(w->drawPlane(), pixels, data);
    }
    QString file(const QString& name) const
    {
        const QString p = dir.filePath(name);
        TestPages::write(p, "x");
        return p;
    }
    // The rectangle a dropped text gets when centred on a pixel point.
    ObjectPos cellAt(QPoint pixels) const
    {
        // Goes from the pixel to object units and then back by half a cell. Dividing by 2.0 keeps
        // the half that an odd W or H leaves, so that the rounding function decides it; an integer
        // division would drop it first.
        return {GeneralFunctions::roundHalfEven(pixels.x() * Tpp - W / 2.0),
                GeneralFunctions::roundHalfEven(pixels.y() * Tpp - H / 2.0), W, H};
    }
    // The state a drop must leave behind when it makes objects, or tries to and fails. The active
    // tool is asked for twice because the window state and the toolbox each report one, and the
    // two must agree.
    void expectCleanedUp() const
    {
        EXPECT_EQ(w->state().iActiveTool, 0);
        EXPECT_EQ(w->ToolBox1()->ActiveTool(), 0);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
    }
    static QString noteText()
    {
        const frmQuickNote* note = frmQuickNote::current();
        // No note and a note without words both give an empty string.
        return note ? note->lblNote()->text() : QString();
    }
};

TEST_F(DropTest, WebAddressOnAnEmptySpotBecomesALink)
{
    const struct
    {
        QString dropped, address;
    } cases[] = {
        {QStringLiteral("www.example.org/notes"), QStringLiteral("http://www.example.org/notes")},
        {QStringLiteral("HTTPS://X.ORG"), QStringLiteral("HTTPS://X.ORG")},
        {QStringLiteral("https:/bank.example.com/login"), QStringLiteral("https:/bank.example.com/login")}};
    QPoint at(300, 200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped.toStdString());
        const auto data = textData(c.dropped);
        const DropAnswer answer = dropOnPage(at, data.get());
        EXPECT_TRUE(answer.enterAccepted);
        EXPECT_TRUE(answer.dropAccepted);
        const std::vector<ObjectRecord> made = live();
        ASSERT_FALSE(made.empty());
        // The object just made is expected in the last live slot.
        const ObjectRecord& r = made.back();
        EXPECT_EQ(r.Obj.Bs.ObjectType, ObjectKind::Link);
        EXPECT_EQ(r.LinkInfo.Target, c.address);
        EXPECT_EQ(r.Text, CPath::UseFileNameOrUrlAsDescription(c.address));
        EXPECT_EQ(r.Obj.Pos, cellAt(at));
        expectCleanedUp();
        // The next drop goes 300 pixels further right, at x 300, 600 and then 900. On the same
        // spot it would land on the link just made and update that instead of making a new one.
        at += QPoint(300, 0);
    }
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(DropTest, PlainTextBecomesASelectedTextObjectOfTheLinkCellSize)
{
    const auto data = textData(QStringLiteral("Buy milk today"));
    dropOnPage({401, 300}, data.get());
    const std::vector<ObjectRecord> made = live();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].Obj.Bs.ObjectType, ObjectKind::Text);
    EXPECT_EQ(made[0].Text, QStringLiteral("Buy milk today"));
    EXPECT_EQ(made[0].Obj.Pos, cellAt({401, 300}));
    QList<ObjectRef> selected;
    w->SelectStorage()->GetSelectedObjects(selected);
    // The new object is the whole selection, and the index shows that it is this object and not
    // merely one object.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].Bs.Index, made[0].Obj.Bs.Index);
    expectCleanedUp();
}

TEST_F(DropTest, TextDroppedOnAnObjectUpdatesItWithANote)
{
    PageMediator& m = w->mediator();
    const int rect = m.CreateNewObject({1500, 1500, 1500, 1500}, 2, false);
    const int link = m.CreateNewObject({6000, 1500, W, H}, 6, true);
    objects.SetLink(ObjectKind::Link, link, QStringLiteral("http://old.example.com/"));
    // A tool other than 0 shows that an update leaves the tool alone; a drop that makes objects
    // sets it back to 0, as expectCleanedUp checks.
    w->state().iActiveTool = 4;
    const std::size_t before = live().size();

    const auto address = textData(QStringLiteral("www.example.com"));
    // The rectangle spans 1500 to 3000 both ways. At 15 units to the pixel, the divisor the dialog
    // frame tests use, pixel 150 is 2250, its middle.
    dropOnPage({150, 150}, address.get());
    EXPECT_EQ(objects.Slot(rect).LinkInfo.Target, QStringLiteral("http://www.example.com"));
    EXPECT_EQ(noteText(), QStringLiteral("Link updated"));

    const auto text = textData(QStringLiteral("Quarterly figures"));
    // The middle of the link, worked out in object units and then turned into pixels.
    dropOnPage({(6000 + W / 2) / Tpp, (1500 + H / 2) / Tpp}, text.get());
    EXPECT_EQ(objects.Slot(link).Text, QStringLiteral("Quarterly figures"));
    // Plain words replace what the link shows and leave its target, while the address dropped
    // above changed the target of an object that was not even a link.
    EXPECT_EQ(objects.Slot(link).LinkInfo.Target, QStringLiteral("http://old.example.com/"));
    EXPECT_EQ(noteText(), QStringLiteral("Text Updated"));

    // Nothing made, and the tool and the selection are left as they were.
    EXPECT_EQ(live().size(), before);
    EXPECT_EQ(w->state().iActiveTool, 4);
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
}

TEST_F(DropTest, TextNearTheBottomIsPulledUpAboveTheEdge)
{
    const auto data = textData(QStringLiteral("Near the bottom"));
    // Ten pixels above the lower edge of the plane, where a cell centred on the point is too low
    // to be left there.
    const int y = MainWinState::PlaneHeight / Tpp - 10;
    dropOnPage({500, y}, data.get());
    const std::vector<ObjectRecord> made = live();
    ASSERT_EQ(made.size(), 1u);
    // The cell ends 12 pixels above the edge. Just the height is corrected: the left side stays
    // where centring puts it.
    EXPECT_EQ(made[0].Obj.Pos.Top, MainWinState::PlaneHeight - H - 12 * Tpp);
    EXPECT_EQ(made[0].Obj.Pos.Left, cellAt({500, y}).Left);
}

TEST_F(DropTest, FilesTooNearTheLeftRightOrTopEdgeBeepAndMakeNothing)
{
    const QStringList files{file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt"))};
    // Half a cell plus a margin of 5 pixels, in whole pixels. With a W of 1215 and a Tpp of 15
    // this would be (607 + 75) / 15 = 45, so 44 is refused and 46 accepted. The division rounds
    // down, which is why the accepted point further on lies one pixel beyond the result and not on
    // it.
    const int halfW = (W / 2 + 5 * Tpp) / Tpp, halfH = (H / 2 + 5 * Tpp) / Tpp;
    const int right = MainWinState::PlaneWidth / Tpp;
    // One pixel too near the left, the right and the top edge in turn; the other coordinate is
    // well inside, so that a single edge is at fault each time.
    const QPoint points[] = {{halfW - 1, 300}, {right - halfW + 1, 300}, {500, halfH - 1}};
    int beeps = 0;
    for (const QPoint& p : points) {
        // Puts both coordinates in one number: the point 500, 40 reads 5000040.
        SCOPED_TRACE(p.x() * 10000 + p.y());
        const auto data = fileData(files);
        dropOnPage(p, data.get());
        // One beep for the whole drop, not one for each of the two files.
        EXPECT_EQ(testDoubles().sound.beeps, ++beeps);
        EXPECT_TRUE(live().empty());
        expectCleanedUp();
    }
    // Just inside the edges the links are made.
    const auto data = fileData(files);
    dropOnPage({halfW + 1, halfH + 1}, data.get());
    // The count is still that of the three refused drops, so the accepted one was silent.
    EXPECT_EQ(testDoubles().sound.beeps, beeps);
    EXPECT_EQ(live().size(), 2u);
}

TEST_F(DropTest, SeveralFilesBecomeAGridOfSelectedLinks)
{
    // Something to undo before the drop: its undo data goes with the drop.
    const int old = w->mediator().CreateNewObject({20000, 9000, 1500, 1500}, 2, false);
    // Deleting with undo keeps the record in its slot as DeletedForUndo. The check near the end
    // finds that state gone, so the deletion can no longer be undone after the drop.
    objects.ObjectsDeleted({objects.Slot(old).Obj}, 1);
    ASSERT_EQ(objects.Slot(old).State, SlotState::DeletedForUndo);
    // Set so that expectCleanedUp has a tool to find put back to 0.
    w->state().iActiveTool = 3;

    const QStringList files{file(QStringLiteral("one.txt")), file(QStringLiteral("two.txt")),
                            file(QStringLiteral("three.txt")), file(QStringLiteral("four.txt"))};
    const auto data = fileData(files);
    const DropAnswer answer = dropOnPage({400, 300}, data.get());
    EXPECT_TRUE(answer.enterAccepted);
    const std::vector<ObjectRecord> made = live();
    ASSERT_EQ(made.size(), 4u);
    QStringList texts;
    for (const ObjectRecord& r : made) {
        EXPECT_EQ(r.Obj.Bs.ObjectType, ObjectKind::Link);
        EXPECT_EQ(r.Obj.Pos.Width, W);
        texts << r.Text;
    }
    // Sorted because the test does not fix which file gets which slot; the expected list is
    // therefore in alphabetical order.
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("four.txt"), QStringLiteral("one.txt"),
                                  QStringLiteral("three.txt"), QStringLiteral("two.txt")}));
    // The first cell is centred on the drop point.
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [&](const ObjectRecord& r) {
        // Some link must sit exactly on the drop point, whichever file it stands for.
        return r.Obj.Pos == cellAt({400, 300});
    }));
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 4);
    EXPECT_NE(objects.Slot(old).State, SlotState::DeletedForUndo);
    expectCleanedUp();
}

TEST_F(DropTest, TextAndFilesTogetherPlaceTheTextThenTheLinks)
{
    // One drag with both kinds of content must give one object for each: a text and a link.
    const auto data = fileData({file(QStringLiteral("report.txt"))}, QStringLiteral("See the report"));
    dropOnPage({600, 400}, data.get());
    const std::vector<ObjectRecord> made = live();
    ASSERT_EQ(made.size(), 2u);
    const auto text = std::find_if(made.begin(), made.end(), [](const ObjectRecord& r) {
        return r.Obj.Bs.ObjectType == ObjectKind::Text;
    });
    ASSERT_NE(text, made.end());
    EXPECT_EQ(text->Text, QStringLiteral("See the report"));
    EXPECT_EQ(std::count_if(made.begin(), made.end(),
                            [](const ObjectRecord& r) { return r.Obj.Bs.ObjectType == ObjectKind::Link; }),
              1);
    expectCleanedUp();

    // A file manager's plain-text copy of the same list is no text of its own.
    const QString extra = file(QStringLiteral("extra.txt"));
    // The text here is the file's own address with a line end, as a list of addresses has it. It
    // must be recognised despite the line end, so the count goes from 2 to 3 and not to 4.
    const auto same = fileData({extra}, QUrl::fromLocalFile(extra).toString() + QStringLiteral("\r\n"));
    dropOnPage({900, 400}, same.get());
    EXPECT_EQ(live().size(), 3u);
}

TEST_F(DropTest, FilesOnTheToolbarOpenTheFirstHereAndTheOthersInNewInstances)
{
    PageFolder pages;
    const QStringList files{pages.page(QStringLiteral("first.wvm")), pages.page(QStringLiteral("second.wvm")),
                            pages.page(QStringLiteral("third.wvm"))};
    // A hidden window of the program does not stop the drop.
    QWidget hidden;
    hidden.hide();
    const auto data = fileData(files);
    const DropAnswer answer = dragAndDrop(w->picToolBar(), {10, 10}, data.get());
    EXPECT_TRUE(answer.enterAccepted);
    // The pages may be opened after the drop event has returned, so the test waits for both
    // program starts before it looks at anything.
    ASSERT_TRUE(QTest::qWaitFor([&] { return testDoubles().shell.calls.size() == 2; }, 5000));
    // The first file is opened in this window, so two starts remain for three files.
    EXPECT_EQ(w->state().sCurrentDocument(), files[0]);
    for (int i = 0; i < 2; ++i) {
        const FakeShell::Call& call = testDoubles().shell.calls[std::size_t(i)];
        EXPECT_EQ(call.kind, QStringLiteral("run"));
        EXPECT_EQ(call.target, QCoreApplication::applicationFilePath());
        // Call 0 carries the second file and call 1 the third, each as the one argument of this
        // same program.
        EXPECT_EQ(call.arguments, QStringList{files[i + 1]});
    }
}

TEST_F(DropTest, OtherTargetsTakeFileListsOnlyAndNothingWhileAModalWindowIsOpen)
{
    const QString path = file(QStringLiteral("note.txt"));
    const auto text = textData(QStringLiteral("Just words"));
    const QList<QWidget*> targets{w.get(), w->picToolBox(), w->lblClearClipboard(),
                                  w->findChild<QLabel*>(QStringLiteral("lblAddress"))};
    for (QWidget* target : targets) {
        ASSERT_NE(target, nullptr);
        SCOPED_TRACE(target->objectName().toStdString());
        // The same point refuses the text and takes the files, so it is the content that decides
        // and not the place.
        EXPECT_FALSE(dragAndDrop(target, {2, 2}, text.get()).enterAccepted);
        const auto files = fileData({path});
        EXPECT_TRUE(dragAndDrop(target, {2, 2}, files.get()).enterAccepted);
    }

    QDialog modal(w.get());
    modal.setModal(true);
    modal.show();
    // Makes sure the dialog really counts as modal; without that the drop below would prove
    // nothing.
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    PageFolder pages;
    const auto files = fileData({pages.page(QStringLiteral("a.wvm")), pages.page(QStringLiteral("b.wvm"))});
    dragAndDrop(w->picToolBox(), {2, 2}, files.get());
    // Leaves time for an opening put off until after the drop, and does so while the dialog is
    // still up.
    QTest::qWait(20);
    modal.hide();
    // No call since the start of the test, so this covers the drops of note.txt in the loop as
    // well.
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    EXPECT_TRUE(w->state().sCurrentDocument().isEmpty());
}

TEST_F(DropTest, TextOnTheAddressBoxIsTakenButChangesNothing)
{
    QLineEdit* box = w->LinkAddress()->lineEdit();
    box->setText(QStringLiteral("/some/page.wvm"));
    const auto data = textData(QStringLiteral("www.example.com"));
    const DropAnswer answer = dragAndDrop(box, {5, 5}, data.get());
    // The box takes the drag, yet neither its text nor the page may change, even after a short
    // wait for work done later.
    EXPECT_TRUE(answer.enterAccepted);
    QTest::qWait(20);
    EXPECT_EQ(box->text(), QStringLiteral("/some/page.wvm"));
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    EXPECT_TRUE(w->state().sCurrentDocument().isEmpty());
    EXPECT_TRUE(live().empty());
    // Text can still be dragged out of the box, whatever is done with text dropped on it.
    EXPECT_TRUE(box->dragEnabled());
}

TEST_F(DropTest, BrowserModeRefusesThePageDrop)
{
    w->browserMode().SetBrowserMode(true);
    const auto text = textData(QStringLiteral("Buy milk today"));
    const auto files = fileData({file(QStringLiteral("x.txt"))});
    for (const QMimeData* data :
         {static_cast<const QMimeData*>(text.get()), static_cast<const QMimeData*>(files.get())}) {
        const DropAnswer answer = dropOnPage({300, 300}, data);
        EXPECT_FALSE(answer.enterAccepted);
        EXPECT_FALSE(answer.dropAccepted);
        // Nor does the window take it over the page's view.
        const QPoint overView = w->DrawBase()->mapTo(w.get(), QPoint(300, 300));
        EXPECT_FALSE(dragAndDrop(w.get(), overView, data).enterAccepted);
    }
    EXPECT_TRUE(live().empty());
    w->browserMode().SetBrowserMode(false);
    // The same text at the same point now makes an object, so it was the mode that refused it
    // before.
    dropOnPage({300, 300}, text.get());
    ASSERT_EQ(live().size(), 1u);

    // The drop itself asks whether the page may change, whatever let the drag onto the page: text
    // on the object, or beside it, changes nothing in browser mode.
    w->browserMode().SetBrowserMode(true);
    // Forces the page to let the drag in, so that the drop handler is reached and has to refuse by
    // itself.
    w->drawPlane()->setAcceptDrops(true);
    const ObjectRecord before = live().front();
    // A point 100 units inside the upper left corner, which leaves room for the rounding to whole
    // pixels.
    const QPoint onObject = QPoint(before.Obj.Pos.Left + 100, before.Obj.Pos.Top + 100) / Tpp;
    const auto other = textData(QStringLiteral("Changed text"));
    for (const QPoint at : {onObject, QPoint(600, 500)}) {
        const DropAnswer answer = dropOnPage(at, other.get());
        EXPECT_FALSE(answer.dropAccepted);
        ASSERT_EQ(live().size(), 1u);
        EXPECT_EQ(live().front().Text, before.Text);
        // A note would mean that the text had been taken as an update of the object.
        EXPECT_TRUE(noteText().isEmpty());
    }
    w->browserMode().SetBrowserMode(false);
}

} // namespace
