/*
 * Runs a whole main window through opening, saving, closing and reordering pages and checks what
 * the user would see: title, address box, menus, message boxes and the file on disk. Answers to
 * boxes and file dialogs are put into testDoubles() before an action, and what was asked is read
 * back from there after it. Tests that save a page work on a copy in a temporary folder, and tests
 * about settings give the windows a settings folder of their own, through which one window hands
 * its options to the next. Whole pages are compared as the text the page writer makes of them.
 */
#include "MainWinTestSupport.h"

#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MainWinDocuments.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageLoader.h"
#include "mainwin/PageRenderer.h"
#include "mainwin/PageView.h"
#include "mainwin/PaintSuspender.h"
#include "mainwin/SettingsDocuments.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmOpenError.h"

#include "lines/Flow.h"
#include "objects/Objects.h"
#include "selection/Select.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// Neighbouring string literals are joined at compile time, so ZL_FIXTURES has to be a string
// literal and not a variable.
#define ZL_MAINWIN_TESTS ZL_FIXTURES "/../mainwin"

namespace {

// Many checks count on what this page holds: the title Sample, five objects with Plan as the
// first, and two lines. A change to the file means changing those numbers too.
const QString kSample = QStringLiteral(ZL_MAINWIN_TESTS "/sample-page.wvm");

// A file that cannot be opened reads as empty, so the caller cannot tell it from an empty file.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample page copied where the test may write it.
QString samplePageIn(const QTemporaryDir& dir)
{
    const QString copy = dir.filePath(QStringLiteral("sample.wvm"));
    // The result is not looked at here; a copy that failed shows when the caller asserts that the
    // page loads.
    QFile::copy(kSample, copy);
    // QFile::copy takes over the permissions of the source, so a sample kept read-only would give
    // a copy that Save could not write to.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// The page as the writer puts it into a text, without touching it.
QString pageText(MapPageDocuments& docs)
{
    QString xml;
    // The fatal ASSERT macros need a function that returns void, so this has to be an EXPECT;
    // after a failure the caller goes on with whatever text there is.
    EXPECT_EQ(docs.WriteMapPageXml(QString(), false, true, &xml), MapPageDocuments::kWritten);
    return xml;
}

// The live object with this text.
ObjectRef objectWithText(const Objects& objects, const QString& text)
{
    // SlotCount also covers spare slots, which have to be skipped because they hold no live
    // object. If two objects share a text, the one in the lower slot is taken.
    for (int i = 0; i < objects.SlotCount(); ++i)
        if (objects.Slot(i).State != SlotState::Spare && objects.Slot(i).Text == text)
            return objects.Slot(i).Obj;
    // Nothing matched: the caller gets a default-made reference, not an error.
    return {};
}

// The texts come in slot order, which is what the tests of Bring to Front and Send to Back
// compare.
QStringList objectTexts(const Objects& objects)
{
    QStringList out;
    for (int i = 0; i < objects.SlotCount(); ++i)
        if (objects.Slot(i).State != SlotState::Spare)
            out << objects.Slot(i).Text;
    return out;
}

TEST(MainWinDocuments, CommandLinePageOpensWithItsObjectsAndLines)
{
    // Declared first and so destroyed last: the settings and the window are gone before the folder
    // is removed and the environment variable put back.
    ScopedHome home;
    SettingsDocuments settings;
    auto w = makeWindow(&settings, kSample);
    ASSERT_TRUE(w->Load());
    w->show();
    // The page may come in only after Load has returned, so the event loop is run until all five
    // objects are there. Without the wait the checks below could look at an empty page.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->ObjectStorage().GetNumberOfObjects() == 5; }));
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sample - zenLattice"));
    EXPECT_EQ(w->page().sCurrentDocument, kSample);
    EXPECT_EQ(w->LinkAddress()->currentText(), kSample);
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(w->items().mnuSave->isEnabled());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    // The first object is painted with its fill: pale yellow inside the rectangle at 60, 40 pixels.
    EXPECT_EQ(w->renderer().backBuffer().pixel(70, 50), qRgb(255, 255, 204));
    w->state().bStartupFailed = true; // leave without writing settings
}

TEST(MainWinDocuments, AFailedReadLeavesThePageAndSaysWhy)
{
    QTemporaryDir dir;
    const QString newer = dir.filePath(QStringLiteral("newer.wvm"));
    {
        // The block ends the life of the file object, which flushes and closes the file before a
        // window reads it.
        QFile f(newer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text is well-formed and holds one object, so if it were taken in despite its
        // version, the object count below would no longer be 5.
        f.write("<?xml version=\"1.0\"?><MapPage><General><Version>3.0</Version></General>"
                "<Object><ID>0</ID><Type>0</Type><X>1</X><Y>1</Y><Width>9</Width><Height>9</Height></Object>"
                "</MapPage>");
    }
    struct Case
    {
        QString address;
        QString message;
    };
    const Case cases[] = {
        // A missing file: the Open Error notice names it, no box.
        {QStringLiteral("/no/such/page.wvm"), QString()},
        {newer, QStringLiteral("The file version is incompatible.\r\nThe version is 3.0")},
    };
    // Each case gets a new window, so a notice or a flag from one case does not carry over in the
    // window of the next.
    for (const Case& c : cases) {
        auto w = startedWindow();
        ASSERT_TRUE(w->loader().LoadAddress(kSample, PageTrust::Trusted, FolderMaps::NotApplicable));
        // Raised by hand to see that a failed read does not clear it: the user's unsaved changes
        // must still count as unsaved.
        w->ObjectStorage().modified = true;
        const QString before = pageText(w->page());
        // Emptied after the good load and just before the bad one, so the count below covers the
        // failing read alone.
        testDoubles().msgBox.reset();

        EXPECT_FALSE(w->loader().LoadAddress(c.address, PageTrust::Trusted, FolderMaps::NotApplicable));
        // An empty message in the table stands for no box at all. The assert has to stop the test
        // here, since front() on an empty list is undefined.
        ASSERT_EQ(testDoubles().msgBox.shown.size(), c.message.isEmpty() ? 0u : 1u)
            << c.address.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(testDoubles().msgBox.shown.front().text, c.message);
            EXPECT_EQ(testDoubles().msgBox.shown.front().icon, MsgBox::Icon::Exclamation);
        }
        // Both failures bring up the notice with the address; for the incompatible version it
        // comes in addition to the box.
        ASSERT_NE(frmOpenError::current(), nullptr);
        EXPECT_EQ(frmOpenError::current()->lblAddress()->text(), c.address);
        // The written text covers the page's content, while the checks after it cover what the
        // text may not show: the modified flag, the current document and the title.
        EXPECT_EQ(pageText(w->page()), before);
        EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 5);
        EXPECT_TRUE(w->ObjectStorage().modified);
        EXPECT_EQ(w->page().sCurrentDocument, kSample);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Sample - zenLattice"));
    }
}

TEST(MainWinDocuments, SaveWritesAPageThatReadsBackTheSame)
{
    QTemporaryDir dir;
    const QString file = samplePageIn(dir);
    auto w = startedWindow();
    ASSERT_TRUE(w->loader().LoadAddress(file, PageTrust::Trusted, FolderMaps::NotApplicable));
    // A value the copied file does not hold, so finding it again after the save proves that the
    // file was rewritten.
    w->page().PageGeneralData.Description = QStringLiteral("Saved sample");
    w->ObjectStorage().modified = true;
    // The toolbar's Save button is File > Save.
    qvtToolbar* bar = w->Toolbar1();
    // Buttons are numbered from 1, so 0 can stand for not found.
    int save = 0;
    for (int i = 1; i <= bar->ButtonCount(); ++i)
        if (bar->ButtonKey(i) == QLatin1String("Save"))
            save = i;
    ASSERT_GT(save, 0);
    ASSERT_TRUE(bar->ButtonEnabled(save));
    // The signal is raised directly with the button's number and key, so the test does not depend
    // on where the button lies on the screen.
    emit bar->ButtonClick(save, QStringLiteral("Save"));
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_TRUE(testDoubles().dialogs.calls.empty()); // a page with its own file is saved in place
    EXPECT_FALSE(w->page().isModified());
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_TRUE(readAll(file).startsWith("\xFF\xFE"));

    // The file is read into stores of their own, apart from the window's, so what is checked below
    // can only have come from the file.
    Objects objects;
    Flow flow;
    objects.Init(30000, 18000);
    flow.Init(30000, 18000);
    GeneralOptions options;
    MapPageDocuments again(objects, flow, options);
    ASSERT_TRUE(again.ReadMapPageXml(file, QString(), false));
    EXPECT_EQ(again.PageGeneralData.Description, QStringLiteral("Saved sample"));
    EXPECT_EQ(objects.GetNumberOfObjects(), 5);
    EXPECT_EQ(flow.GetNumberOfLines(), 2);
    EXPECT_EQ(pageText(again), pageText(w->page()));
}

TEST(MainWinDocuments, SaveOfAPageWithoutFileAsksForOne)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.wvm"));
    auto w = startedWindow();
    // The answers are used up in order: no file name for the first dialog, which cancels it, then
    // the path for the second.
    testDoubles().dialogs.saveFiles = {std::nullopt, file};
    w->items().mnuSave->trigger(); // cancelled: nothing happens
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());

    w->items().mnuSave->trigger();
    // One dialog for each trigger: the cancelled save left the page without a file, so the second
    // one had to ask again.
    EXPECT_EQ(testDoubles().dialogs.calls, (std::vector<QString>{"saveFile", "saveFile"}));
    EXPECT_EQ(testDoubles().dialogs.fileRequests.back().filter,
              QStringLiteral("zenLattice (*.wvm);;All files (*.*)"));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(w->page().sCurrentDocument, file);
    EXPECT_EQ(w->LinkAddress()->currentText(), file);
}

TEST(MainWinDocuments, SavingLeavesBrowserModeInTheWholeWindow)
{
    QTemporaryDir dir;
    const QString file = samplePageIn(dir);
    auto w = startedWindow();
    ASSERT_TRUE(w->loader().LoadAddress(file, PageTrust::Trusted, FolderMaps::NotApplicable));
    w->browserMode().SetBrowserMode(true);
    ASSERT_EQ(w->windowTitle(), QStringLiteral("Sample - zenLattice [Browser Mode]"));
    // isVisibleTo tells whether the tool box would show along with the window, so the check does
    // not hang on the window itself being on the screen.
    ASSERT_FALSE(w->picToolBox()->isVisibleTo(w.get()));
    testDoubles().dialogs.saveFiles = {file}; // in browser mode Save asks for the name
    w->items().mnuSave->trigger();
    EXPECT_EQ(testDoubles().dialogs.calls, std::vector<QString>{"saveFile"});
    // The mode shows in several places, and the save has to end it in all those checked here: the
    // state flags, the title, the tool box and the menu tick.
    EXPECT_FALSE(w->state().bBrowserMode());
    EXPECT_FALSE(w->state().bReadOnly);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sample - zenLattice"));
    EXPECT_TRUE(w->picToolBox()->isVisibleTo(w.get()));
    EXPECT_FALSE(w->items().mnuBrowserMode->isChecked());
}

TEST(MainWinDocuments, ClosingAModifiedPageAsks)
{
    struct Case
    {
        MsgBox::Answer answer;
        bool closes;
        bool written;
    };
    const Case cases[] = {
        {MsgBox::Answer::Cancel, false, false},
        {MsgBox::Answer::No, true, false},
        {MsgBox::Answer::Yes, true, true},
    };
    for (const Case& c : cases) {
        // A new folder and a new copy for each answer, so the file written after Yes does not
        // reach another case.
        QTemporaryDir dir;
        const QString file = samplePageIn(dir);
        const QByteArray original = readAll(file);
        auto w = startedWindow();
        ASSERT_TRUE(w->loader().LoadAddress(file, PageTrust::Trusted, FolderMaps::NotApplicable));
        w->ObjectStorage().modified = true;
        testDoubles().msgBox.reset();
        testDoubles().msgBox.script = {c.answer};

        // close() returns false when the window refuses the close event, which is what Cancel has
        // to bring about.
        EXPECT_EQ(w->close(), c.closes);
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        EXPECT_EQ(testDoubles().msgBox.shown.front().text,
                  QStringLiteral("The document has been changed.\n\rDo you want to save the changes?"));
        EXPECT_EQ(w->isVisible(), !c.closes);
        // Only the modified flag was raised and the content is as loaded, so this counts on the
        // writer producing other bytes than those of the sample file.
        EXPECT_EQ(readAll(file) != original, c.written);
        // Answering No closes the window but leaves the flag up; only a real save clears it.
        EXPECT_EQ(w->page().isModified(), !c.written);
    }
}

TEST(MainWinDocuments, OptionsWrittenAtShutdownAreReadAtTheNextStart)
{
    ScopedHome home;
    {
        // The first run is kept in a block, so its window and settings are gone before the second
        // run starts and can pass values on only through the file.
        SettingsDocuments settings;
        auto w = startedWindow(&settings);
        w->resize(640, 480);
        w->SelectStorage()->setGridX(120);
        w->items().mnuToolbox->setChecked(false);
        w->items().mnuAutoSave->setChecked(true);
        EXPECT_TRUE(w->close());
    }
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/GeneralOptions") + testDoubles().system.user +
                              QStringLiteral(".xml")));
    SettingsDocuments settings;
    // Not startedWindow(), which would resize the window to 1024 x 700 and cover up the size read
    // from the options.
    auto w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(w->size(), QSize(640, 480));
    EXPECT_FALSE(w->isMaximized());
    EXPECT_EQ(w->SelectStorage()->GridX(), 120);
    EXPECT_FALSE(w->options().ToolBox);
    EXPECT_FALSE(w->items().mnuToolbox->isChecked());
    EXPECT_FALSE(w->picToolBox()->isVisibleTo(w.get()));
    EXPECT_TRUE(w->items().mnuAutoSave->isChecked());
    w->state().bStartupFailed = true;
}

// Shrunk as far as it goes and closed, or kept tiny and off the screen by an earlier run, the
// window opens on the screen at a size where its panes are whole and the page shows.
TEST(MainWinDocuments, AWindowKeptTinyOrOffTheScreenOpensUsable)
{
    ScopedHome home;
    {
        SettingsDocuments settings;
        auto w = startedWindow(&settings);
        // Qt does not let a window be resized below its minimum size, so 1 x 1 ends at that
        // minimum.
        w->resize(1, 1);
        EXPECT_EQ(w->size(), w->minimumSize());
        EXPECT_TRUE(w->close());
    }
    const auto expectUsable = [](frmMainWin& w) {
        const QSize minimum = w.minimumSize();
        EXPECT_GE(minimum.width(), 400);
        EXPECT_GE(minimum.height(), 250);
        EXPECT_GE(w.width(), minimum.width());
        EXPECT_GE(w.height(), minimum.height());
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        EXPECT_TRUE(screen.contains(static_cast<QWidget&>(w).geometry())) << w.x() << ',' << w.y();
        // The toolbar strip holds the address box whole, with room to read an address, and the
        // page shows beside the tool box.
        const QRect strip = w.LinkAddress()->parentWidget()->rect();
        // A child's geometry is given in the coordinates of its parent, as is the parent's rect(),
        // so the two can be compared directly.
        EXPECT_TRUE(strip.contains(w.LinkAddress()->geometry()));
        EXPECT_GE(w.LinkAddress()->width(), 150);
        EXPECT_TRUE(w.Toolbar2()->isVisible());
        EXPECT_TRUE(strip.contains(w.Toolbar2()->geometry()));
        EXPECT_GE(w.DrawBase()->width(), 200);
        EXPECT_GE(w.DrawBase()->height(), 150);
    };
    // The next start, from what the last one kept, opens a usable window on the screen.
    const auto startsUsable = [&] {
        SettingsDocuments settings;
        auto w = makeWindow(&settings);
        // Within a lambda a failed assert leaves only the lambda; the test itself goes on.
        ASSERT_TRUE(w->Load());
        w->show();
        expectUsable(*w);
        // Set before the close so that this window writes no settings, and the options under test
        // are not replaced by its own usable size.
        w->state().bStartupFailed = true;
        w->close();
    };
    startsUsable();
    // A frame 1 pixel wide from an older version, left of and below the screen.
    GeneralOptions kept;
    kept.ShowSplashScreen = false;
    kept.WindowState = 0;
    // At 15 twips a pixel this is a frame 1 pixel wide and 19 high, at 6000 pixels left of the
    // origin and 6000 below it.
    kept.WindowTwips = {-90000, 90000, 15, 285};
    kept.XMLSaveGeneralOptions();
    startsUsable();
}

TEST(MainWinDocuments, BringToFrontRewritesThePageInItsNewOrder)
{
    auto w = startedWindow();
    ASSERT_TRUE(w->loader().LoadAddress(kSample, PageTrust::Trusted, FolderMaps::NotApplicable));
    const QStringList before = objectTexts(w->ObjectStorage());
    ASSERT_EQ(before.front(), QStringLiteral("Plan"));
    Select* sel = w->SelectStorage();
    sel->SelectObject(true, objectWithText(w->ObjectStorage(), QStringLiteral("Plan")));
    // Ends the selection begun by SelectObject; the order menu is checked only after this call.
    sel->SelectObjectEnd();
    ASSERT_TRUE(w->items().mnuOrder->isEnabled());

    w->items().mnuBringToFront->trigger();
    // Plan moves from the first place to the last and the others keep their order: Plan, b, c
    // becomes b, c, Plan.
    QStringList expected = before.mid(1);
    expected << QStringLiteral("Plan");
    EXPECT_EQ(objectTexts(w->ObjectStorage()), expected);
    // The lines have to survive although the objects they join now lie in other slots.
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 2);
    EXPECT_TRUE(w->ObjectStorage().modified);
    EXPECT_EQ(w->page().sCurrentDocument, kSample);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sample - zenLattice"));

    // Looked up again by its text, because the reference taken before the move names the old
    // place.
    sel->SelectObject(true, objectWithText(w->ObjectStorage(), QStringLiteral("Plan")));
    sel->SelectObjectEnd();
    w->items().mnuSendToBack->trigger();
    // Sending the same object back undoes the move exactly, since the other four never changed
    // their order among themselves.
    EXPECT_EQ(objectTexts(w->ObjectStorage()), before);
}

TEST(MainWinDocuments, BringToFrontLeavesPaintingAsItFoundIt)
{
    auto w = startedWindow();
    ASSERT_TRUE(w->loader().LoadAddress(kSample, PageTrust::Trusted, FolderMaps::NotApplicable));
    const QString plan = QStringLiteral("Plan");
    Select* sel = w->SelectStorage();
    sel->SelectObject(true, objectWithText(w->ObjectStorage(), plan));
    sel->SelectObjectEnd();
    ASSERT_TRUE(w->state().bRepaintEnabled);
    {
        // Inside another suspension the page stays frozen until that one ends.
        PaintSuspender outer(w->state());
        w->documents().BringToX(true);
        // The order changes at once even while painting is suspended; only the painting waits.
        EXPECT_EQ(objectTexts(w->ObjectStorage()).back(), plan);
        EXPECT_FALSE(w->state().bRepaintEnabled);
    }
    EXPECT_TRUE(w->state().bRepaintEnabled);

    // The same again without an outer suspension, this time to the back: painting was on before
    // the call and has to be on after it.
    sel->SelectObject(true, objectWithText(w->ObjectStorage(), plan));
    sel->SelectObjectEnd();
    w->documents().BringToX(false);
    EXPECT_EQ(objectTexts(w->ObjectStorage()).front(), plan);
    EXPECT_TRUE(w->state().bRepaintEnabled);
}

} // namespace
