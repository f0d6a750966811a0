#include "MainWinTestSupport.h"

#include "mainwin/ComponentCheck.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/RecentFiles.h"
#include "selection/Select.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString BlockA =
    QStringLiteral("Microsoft Internet Explorer is too old.\r\nRecommendations: Install IE 6 or "
                   "newer.\r\nMinimum version IE 4.01 SP1\r\n\r\n");
const QString BlockC =
    QStringLiteral("Microsoft Scripting Runtime\r\nRecommendations: Install IE 6 or newer\r\n");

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
        if (c.a && c.b && c.c) {
            EXPECT_TRUE(text.startsWith(BlockA));
            EXPECT_LT(text.indexOf(QStringLiteral("Microsoft XML")), text.indexOf(BlockC));
        }
    }
    EXPECT_EQ(ComponentCheck::message(BlockC), QStringLiteral("Some components are missing: ") + CRLF + CRLF +
                                                   BlockC + CRLF +
                                                   QStringLiteral("Unfortuanately we can not continue"));
    EXPECT_TRUE(ComponentCheck::missingComponents(ComponentProbes::real()).isEmpty());
}

TEST(Startup, MissingComponentsEndTheStartWithoutReadingOrWriting)
{
    RecordingHost host;
    auto w = makeWindow(&host, {}, {6, false, true});
    EXPECT_FALSE(w->Load());
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const auto& box = testDoubles().msgBox.shown.front();
    EXPECT_EQ(box.icon, MsgBox::Icon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Some components are missing: ")));
    EXPECT_TRUE(w->state().bStartupFailed);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(host.calls, (QStringList{"Load", "MouseWheel installed", "Component check", "Unload"}));
    EXPECT_FALSE(w->wheelInstalled());
}

TEST(Startup, RunsItsStepsInOrder)
{
    ScopedHome home;
    writeLaterRunOptions();
    RecordingHost host;
    auto w = makeWindow(&host);
    ASSERT_TRUE(w->Load());
    const QStringList expected{"Load",
                               "MouseWheel installed",
                               "Component check",
                               "SelectStorage.Init",
                               "Flow1.Init",
                               "ObjectStorage.Init",
                               "ToolBox1.Init",
                               "CreateBackBuffer",
                               "RenderPage",
                               "LoadRecentFiles",
                               "XMLReadGeneralOptions",
                               "MigrateHomePagePath",
                               "XMLReadFavorites",
                               "Show",
                               "Ready"};
    EXPECT_EQ(host.calls, expected);
    const MainWinState& s = w->state();
    EXPECT_TRUE(s.bRepaintEnabled);
    EXPECT_TRUE(s.bUserInterfaceEnabled);
    EXPECT_EQ(s.iActiveTool, 0);
    EXPECT_EQ(s.sOpenFileFilter, QStringLiteral("zenLattice (*.wvm)|*.wvm|All files (*.*)|*.*"));
    EXPECT_EQ(s.sSaveFileFilter, s.sOpenFileFilter);
    EXPECT_TRUE(w->renderer().hasBackBuffer());
    EXPECT_TRUE(w->isVisible());
    // The direction pad starts disabled under its cover.
    EXPECT_TRUE(w->picDirectionDisabled()->isVisible());
    EXPECT_FALSE(w->tbDirections(0)->ButtonEnabled(1));
    // No home page: no load is started, the empty lined page stays.
    EXPECT_FALSE(w->timerLoadHomePage().isActive());
    EXPECT_FALSE(w->timerLoad().isActive());
}

TEST(Startup, CommandLineLoadsByTimerAfterTheStart)
{
    struct Case
    {
        QString address;
        bool browserMode;
    };
    for (const Case& c : {Case{QStringLiteral("/maps/home.wvm"), false},
                          Case{QStringLiteral("http://example.com/a.wvm"), true}}) {
        RecordingHost host;
        auto w = makeWindow(&host, c.address);
        ASSERT_TRUE(w->Load());
        EXPECT_EQ(w->state().bBrowserMode(), c.browserMode);
        EXPECT_FALSE(host.calls.contains(QStringLiteral("Show"))); // shown when the start returns
        EXPECT_TRUE(w->timerLoad().isActive());
        EXPECT_FALSE(host.calls.contains(QStringLiteral("timerLoad ") + c.address));
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return host.calls.contains(QStringLiteral("timerLoad ") + c.address); }));
    }
}

TEST(Startup, FirstRunAddsTheSamplePageAndLoadsTheHomePage)
{
    ScopedHome home; // no options document yet: the first run, with the default home page
    RecordingHost host;
    auto w = makeWindow(&host);
    ASSERT_TRUE(w->Load());
    EXPECT_TRUE(w->options().ShowSplashScreen);
    EXPECT_EQ(w->options().HomePage, GeneralOptions::GetDefaultHomePagePath());
    // The sample page is the first favourite, saved before the window shows.
    EXPECT_EQ(w->dialogCommands().favorites().names(), QStringList{QStringLiteral("Notes and Styles")});
    const qsizetype fav = host.calls.indexOf(QStringLiteral("XMLSaveFavorites"));
    ASSERT_GE(fav, 0);
    EXPECT_LT(fav, host.calls.indexOf(QStringLiteral("Show")));
    EXPECT_FALSE(w->drawPlane()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.calls.contains(QStringLiteral("timerLoadHomePage")); }));
    EXPECT_TRUE(w->drawPlane()->isVisible());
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
    const Case cases[] = {
        {QString(), false, QStringLiteral("zenLattice")},
        {QStringLiteral("Projects"), false, QStringLiteral("Projects - zenLattice")},
        {QString(), true, QStringLiteral("zenLattice [Browser Mode]")},
        {QStringLiteral("Projects"), true, QStringLiteral("Projects - zenLattice [Browser Mode]")},
    };
    for (const Case& c : cases) {
        w->page().PageGeneralData.Description = c.description;
        w->SetBrowserMode(c.browser);
        w->UpdateCaption();
        EXPECT_EQ(w->windowTitle(), c.caption);
    }
}

TEST(EditingMenus, BrowserModeHidesTheEditingSet)
{
    auto w = startedWindow();
    const QStringList always{"mnuPrintPreview",
                             "mnuSelectLines",
                             "mnuSelectAll",
                             "mnuSelectAllSeparator",
                             "mnuViewSepa1",
                             "mnuAlwaysBrowserMode",
                             "mnuAlwaysBrowserModeSeparator",
                             "mnuMyComputer",
                             "mnuInternetExplorer",
                             "mnToolsSepa1"};
    const QStringList editingOnly{"mnuWebPreviewSVG",    "mnuAutoExportSVG", "mnuAlignMain",
                                  "mnuMakeSameSizeMain", "mnuMakeSame",      "mnuFormatSepa1"};
    for (const QString& n : always + editingOnly)
        EXPECT_TRUE(w->item(n)->isVisible()) << n.toStdString();
    w->page().bBrowserMode = true;
    w->SetEditingMenusVisible(true);
    for (const QString& n : always)
        EXPECT_TRUE(w->item(n)->isVisible()) << n.toStdString();
    for (const QString& n : editingOnly)
        EXPECT_FALSE(w->item(n)->isVisible()) << n.toStdString();
    w->SetEditingMenusVisible(false);
    for (const QString& n : always + editingOnly)
        EXPECT_FALSE(w->item(n)->isVisible()) << n.toStdString();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("zenLattice [Browser Mode]"));
}

} // namespace
