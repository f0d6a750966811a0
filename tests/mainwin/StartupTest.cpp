/*
 * Starts the main window under controlled conditions and checks what the start leaves behind in
 * widgets, state flags, timers and settings files. makeWindow builds a window from a settings
 * host, a command line address and component probes, and Load() then runs the start. A failed
 * component check ends Load() early; otherwise it goes on to the page plane, the settings and,
 * where there is a page to open, a timer that loads it later. Message boxes land in the shared
 * testDoubles(), where the tests read them. The caption and menu tests begin with an already
 * started window and switch browser mode on it.
 */
#include "MainWinTestSupport.h"

#include "lines/Flow.h"
#include "mainwin/ComponentCheck.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/Favorites.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/NewObjects.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/SettingsDocuments.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");
// The page plane in pixels: 30000 x 18000 twips.
const QSize kPlanePixels(2000, 1200);

// One line per file with name, size and time of change to the millisecond. entryInfoList sorts by
// name by default, so two calls give equal lists as long as no file was added, removed or written
// between them. A file rewritten with the same bytes still shows through its time.
QStringList settingsFiles(const ScopedHome& home)
{
    QStringList out;
    for (const QFileInfo& f : QDir(home.path()).entryInfoList(QDir::Files))
        out << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                   f.lastModified().toString(Qt::ISODateWithMs);
    return out;
}

QStringList recentFilesMenu(frmMainWin& w)
{
    QStringList out;
    for (QAction* a : w.items().mnuRecentFiles->menu()->actions())
        out << a->text();
    return out;
}

// Ends with an empty line, which sets it off from the block that follows, while BlockC has a
// single line break because it comes last.
const QString BlockA =
    QStringLiteral("Microsoft Internet Explorer is too old.\r\nRecommendations: Install IE 6 or "
                   "newer.\r\nMinimum version IE 4.01 SP1\r\n\r\n");
const QString BlockC =
    QStringLiteral("Microsoft Scripting Runtime\r\nRecommendations: Install IE 6 or newer\r\n");

// Runs the check on made-up probes, so the machine's real components play no part. The first probe
// is a number: 4 still passes, 3 and 0 bring in BlockA. The other two are flags, and false brings
// in the XML block or BlockC.
TEST(ComponentCheck, ListsWhatIsMissingInOrder)
{
    struct Case
    {
        ComponentProbes probes;
        bool a, b, c;
    };
    const Case cases[] = {
        {{6, true, true}, false, false, false}, {{4, true, true}, false, false, false},
        {{3, true, true}, true, false, false},  {{0, true, true}, true, false, false},
        {{6, false, true}, false, true, false}, {{6, true, false}, false, false, true},
        {{0, false, false}, true, true, true},
    };
    for (const Case& c : cases) {
        const QString text = ComponentCheck::missingComponents(c.probes);
        EXPECT_EQ(text.contains(BlockA), c.a);
        EXPECT_EQ(text.contains(QStringLiteral(
                      "Microsoft XML, version 2.0 or 3.0\r\nRecommendations: Install IE 5.x\r\n"
                      "If you are using IE 4.x then you can also download MSXML parser "
                      "from:\r\n")),
                  c.b);
        EXPECT_EQ(text.endsWith(BlockC), c.c);
        // The order shows only where all three blocks are present, as with {0, false, false}: the
        // text starts with BlockA, the XML block comes before BlockC, and BlockC was found at the
        // end above.
        if (c.a && c.b && c.c) {
            EXPECT_TRUE(text.startsWith(BlockA));
            EXPECT_LT(text.indexOf(QStringLiteral("Microsoft XML")), text.indexOf(BlockC));
        }
    }
    // BlockC brings its own line break, so the one added after it makes an empty line before the
    // closing sentence.
    EXPECT_EQ(ComponentCheck::message(BlockC), QStringLiteral("Some components are missing: ") + CRLF + CRLF +
                                                   BlockC + CRLF +
                                                   QStringLiteral("Unfortuanately we can not continue"));
}

TEST(Startup, MissingComponentsEndTheStartWithoutReadingOrWriting)
{
    ScopedHome home;
    writeLaterRunOptions(); // a 700 x 500 window, were the options read
    // Taken after the options were written and before the window exists, so that a difference at
    // the end can only come from the start under test.
    const QStringList settingsBefore = settingsFiles(home);
    SettingsDocuments settings;
    // Only the second probe fails, which is enough to end the start.
    auto w = makeWindow(&settings, {}, {6, false, true});
    const QSize sizeBefore = w->size();
    EXPECT_FALSE(w->Load());
    // Has to stop the test when no box was shown, since front() below needs an entry.
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const auto& box = testDoubles().msgBox.shown.front();
    EXPECT_EQ(box.icon, MsgBox::Icon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Some components are missing: ")));
    // Load() sets this flag itself here; other tests set it by hand to leave without writing.
    EXPECT_TRUE(w->state().bStartupFailed);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->wheelInstalled());
    // Nothing after the check ran: no page, no bitmap, no settings read or written.
    EXPECT_NE(w->SelectStorage()->size(), kPlanePixels);
    EXPECT_FALSE(w->renderer().hasBackBuffer());
    EXPECT_EQ(w->size(), sizeBefore);
    EXPECT_EQ(settingsFiles(home), settingsBefore);
}

// What each step of the start leaves behind, on a later run with settings of an earlier one.
TEST(Startup, EachStepLeavesItsEffect)
{
    ScopedHome home;
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("earlier.wvm"));
    ASSERT_TRUE(QFile::copy(NewObjects::templatePath(), page));
    {
        // The earlier run has a scope of its own, so its window and settings are gone before the
        // second window is made. What the second one knows of it can come only from the files in
        // home.
        SettingsDocuments settings;
        auto earlier = startedWindow(&settings);
        earlier->navigation().recentFiles().AddRecentFile(page, PageTrust::Trusted);
        earlier->dialogCommands().favorites().AddFavoriteMenuItem(QStringLiteral("Earlier"), page,
                                                                  PageTrust::Trusted);
        // bStartupFailed is left unset before this close, because the next window must find this
        // run's recent file and favourite.
        ASSERT_TRUE(earlier->close());
    }
    // Written once the earlier window has closed, so nothing that window saves can replace the 700
    // x 500 checked below.
    writeLaterRunOptions(); // a 700 x 500 window, no home page
    SettingsDocuments settings;
    auto w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    EXPECT_TRUE(w->wheelInstalled());
    // The page components know the plane; the pointer is the active tool.
    EXPECT_EQ(w->SelectStorage()->size(), kPlanePixels);
    EXPECT_EQ(w->Flow1().size(), kPlanePixels);
    EXPECT_EQ(w->ObjectStorage().ObjectBorderColor(), 0x646464u);
    EXPECT_EQ(w->ToolBox1()->ActiveTool(), 0);
    // The empty page is rendered into the bitmap: the lined paper, not a blank.
    ASSERT_TRUE(w->renderer().hasBackBuffer());
    const QImage& back = w->renderer().backBuffer();
    QSet<QRgb> colours;
    // Goes down a single column, which horizontal lines must cross: plain paper would leave one
    // colour in the set, lined paper at least two. The limit keeps y inside a bitmap of fewer than
    // 300 rows.
    for (int y = 0; y < std::min(back.height(), 300); ++y)
        colours.insert(back.pixel(10, y));
    EXPECT_GT(colours.size(), 1);
    // The settings of the earlier run.
    EXPECT_EQ(w->size(), QSize(700, 500));
    EXPECT_TRUE(recentFilesMenu(*w).contains(page));
    EXPECT_TRUE(w->dialogCommands().favorites().names().contains(QStringLiteral("Earlier")));
    const MainWinState& s = w->state();
    EXPECT_TRUE(s.bRepaintEnabled);
    EXPECT_TRUE(s.bUserInterfaceEnabled);
    EXPECT_EQ(s.iActiveTool, 0);
    EXPECT_EQ(s.sOpenFileFilter, QStringLiteral("zenLattice (*.wvm)|*.wvm|All files (*.*)|*.*"));
    EXPECT_EQ(s.sSaveFileFilter, s.sOpenFileFilter);
    EXPECT_TRUE(w->isVisible());
    // The direction pad starts disabled under its cover.
    EXPECT_TRUE(w->picDirectionDisabled()->isVisible());
    EXPECT_FALSE(w->tbDirections(0)->ButtonEnabled(1));
    // No home page: no load is started, the empty lined page stays.
    EXPECT_FALSE(w->timerLoadHomePage().isActive());
    // Idle because makeWindow was given no command line address.
    EXPECT_FALSE(w->timerLoad().isActive());
    w->state().bStartupFailed = true; // leave without writing
    w->close();
}

// The load itself is shown by the start-up loads' own tests; here, that it waits for the start.
TEST(Startup, CommandLineLoadsByTimerAfterTheStart)
{
    struct Case
    {
        QString address;
        bool browserMode;
    };
    // Neither address has to exist: the test never waits for events after Load(), so the timer is
    // still pending when the round ends. The web address turns browser mode on before its page is
    // loaded, the file path does not.
    for (const Case& c : {Case{QStringLiteral("/maps/home.wvm"), false},
                          Case{QStringLiteral("http://example.com/a.wvm"), true}}) {
        auto w = makeWindow(nullptr, c.address);
        ASSERT_TRUE(w->Load());
        EXPECT_EQ(w->state().bBrowserMode(), c.browserMode);
        EXPECT_FALSE(w->isVisible()); // shown when the start returns
        EXPECT_TRUE(w->timerLoad().isActive());
        EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
        w->state().bStartupFailed = true;
    }
}

TEST(Startup, FirstRunAddsTheSamplePageAndLoadsTheHomePage)
{
    ScopedHome home; // no options document yet: the first run, with the default home page
    SettingsDocuments settings;
    auto w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    EXPECT_TRUE(w->options().ShowSplashScreen);
    EXPECT_EQ(w->options().HomePage, GeneralOptions::GetDefaultHomePagePath());
    // The sample page is the first favourite, already in the favourites document.
    EXPECT_EQ(w->dialogCommands().favorites().names(), QStringList{QStringLiteral("Notes and Styles")});
    // The user's name is part of the file name: for a user "tester" it is Favoritestester.xml.
    QFile favorites(home.path() + QStringLiteral("/Favorites") + testDoubles().system.user +
                    QStringLiteral(".xml"));
    ASSERT_TRUE(favorites.open(QIODevice::ReadOnly));
    const QByteArray bytes = favorites.readAll();
    // The bytes FF FE mark UTF-16. They are skipped and the rest counted in units of two bytes, so
    // a file of 42 bytes gives 20 units. Without the mark the text is read as UTF-8.
    const QString text = bytes.startsWith("\xFF\xFE")
                             ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                  (bytes.size() - 2) / 2)
                             : QString::fromUtf8(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("Notes and Styles")));
    EXPECT_FALSE(w->drawPlane()->isVisible());
    // The wait runs the event loop, without which the timer could not fire. The plane is hidden
    // before it and visible after it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->timerLoadHomePage().isActive(); }));
    EXPECT_TRUE(w->drawPlane()->isVisible());
    w->state().bStartupFailed = true;
}

TEST(Caption, FollowsDescriptionAndBrowserMode)
{
    auto w = startedWindow();
    struct Case
    {
        QString description;
        bool browser;
        QString caption;
    };
    // The parts are independent: an empty description drops its " - " as well, and the browser
    // mode suffix follows whatever stands before it.
    const Case cases[] = {
        {QString(), false, QStringLiteral("zenLattice")},
        {QStringLiteral("Projects"), false, QStringLiteral("Projects - zenLattice")},
        {QString(), true, QStringLiteral("zenLattice [Browser Mode]")},
        {QStringLiteral("Projects"), true, QStringLiteral("Projects - zenLattice [Browser Mode]")},
    };
    for (const Case& c : cases) {
        // Each round sets both inputs before the caption is rebuilt, so nothing carries over from
        // the round before in the shared window.
        w->page().PageGeneralData.Description = c.description;
        w->browserMode().SetBrowserMode(c.browser);
        w->UpdateCaption();
        EXPECT_EQ(w->windowTitle(), c.caption);
    }
}

TEST(EditingMenus, BrowserModeHidesTheEditingSet)
{
    auto w = startedWindow();
    const MainMenus::Items& it = w->items();
    // These follow the argument of SetEditingMenusVisible even in browser mode, so false hides
    // them too.
    const QList<QAction*> always{it.mnuPrintPreview,
                                 it.mnuSelectLines,
                                 it.mnuSelectAll,
                                 it.mnuSelectAllSeparator,
                                 it.mnuViewSepa1,
                                 it.mnuAlwaysBrowserMode,
                                 it.mnuAlwaysBrowserModeSeparator,
                                 it.mnuMyComputer,
                                 it.mnuInternetExplorer,
                                 it.mnToolsSepa1};
    // These need more than the argument: in browser mode they stay hidden even when it is true.
    const QList<QAction*> editingOnly{it.mnuWebPreviewSVG,    it.mnuAutoExportSVG, it.mnuAlignMain,
                                      it.mnuMakeSameSizeMain, it.mnuMakeSame,      it.mnuFormatSepa1};
    for (QAction* a : always + editingOnly)
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    // Set directly on the page, so that the calls below are tested apart from SetBrowserMode.
    w->page().bBrowserMode = true;
    w->browserMode().SetEditingMenusVisible(true);
    for (QAction* a : always)
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
    for (QAction* a : editingOnly)
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    w->browserMode().SetEditingMenusVisible(false);
    for (QAction* a : always + editingOnly)
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    // The test calls neither UpdateCaption nor SetBrowserMode, so the new caption comes from
    // SetEditingMenusVisible.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("zenLattice [Browser Mode]"));
}

} // namespace
