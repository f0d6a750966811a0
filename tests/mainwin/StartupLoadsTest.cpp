#include "FocusKeys.h"
#include "LoadingTestSupport.h"

#include "mainwin/DialogCommands.h"
#include "mainwin/Favorites.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/SettingsDocuments.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/frmOpenError.h"

#include "mainwin/DrawPlane.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

TEST(StartupLoads, CommandLineForms)
{
    struct Case
    {
        QString given, address;
        bool ownScheme;
    };
    const Case cases[] = {
        {"zenlattice:http:\\\\example.com\\maps\\a.wvm", "http://example.com/maps/a.wvm", true},
        {"zenlattice:https:\\\\example.com\\a.wvm", "https://example.com/a.wvm", true},
        {"/maps/my%20page%20one.wvm", "/maps/my page one.wvm", false},
        {"zenlattice:/maps/a.wvm", "/maps/a.wvm", true},
        // Only the lower-case form is the program's scheme.
        {"ZENLATTICE:/maps/a.wvm", "ZENLATTICE:/maps/a.wvm", false},
        {"http://example.com/a\\b.wvm", "http://example.com/a\\b.wvm", false},
        // One address: neither split at blanks nor unquoted.
        {"\"/maps/a b.wvm\"", "\"/maps/a b.wvm\"", false},
    };
    for (const Case& c : cases) {
        const StartupLoads::CommandLine got = StartupLoads::commandLineAddress(c.given);
        EXPECT_EQ(got.address, c.address) << c.given.toStdString();
        EXPECT_EQ(got.ownScheme, c.ownScheme) << c.given.toStdString();
    }
}

// "--" ends the options: Qt reads its own only before it, and the argument after it is a page's
// name whatever it begins with. A name relative to the folder the program started in is made
// absolute where it names something there.
TEST(StartupLoads, CommandLineArguments)
{
    QTemporaryDir dir;
    const QString dash = dir.filePath(QStringLiteral("-dash.wvm"));
    TestPages::write(dash, TestPages::page({}, QStringLiteral("Dash")));
    TestPages::write(dir.filePath(QStringLiteral("a.wvm")), TestPages::page({}, QStringLiteral("A")));
    struct Case
    {
        QStringList args;
        int optionsEnd;
        QString address;
    };
    const Case cases[] = {
        {{"zenlattice"}, 1, {}},
        {{"zenlattice", "--"}, 1, {}},
        {{"zenlattice", "--", "-dash.wvm"}, 1, dash},
        {{"zenlattice", "--", "--"}, 1, "--"},
        {{"zenlattice", "--", "-reverse"}, 1, "-reverse"},
        {{"zenlattice", "a.wvm"}, 2, dir.filePath(QStringLiteral("a.wvm"))},
        {{"zenlattice", "a.wvm", "--", "b.wvm"}, 2, dir.filePath(QStringLiteral("a.wvm"))},
        {{"zenlattice", "missing.wvm"}, 2, "missing.wvm"},
        {{"zenlattice", "/maps/a.wvm"}, 2, "/maps/a.wvm"},
        {{"zenlattice", "http://example.com/a.wvm"}, 2, "http://example.com/a.wvm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(StartupLoads::optionsEnd(c.args), c.optionsEnd);
        EXPECT_EQ(StartupLoads::commandLineArgument(c.args, dir.path()), c.address);
    }
    // The page after "--" is what opens, not a page named "--".
    testDoubles().msgBox.reset();
    auto w = makeWindow(
        nullptr,
        StartupLoads::commandLineArgument(
            {QStringLiteral("zenlattice"), QStringLiteral("--"), QStringLiteral("-dash.wvm")}, dir.path()));
    ASSERT_TRUE(w->Load());
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->timerLoad().isActive(); }));
    EXPECT_EQ(w->page().sCurrentDocument, dash);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dash - zenLattice"));
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    w->state().bStartupFailed = true;
}

// A name given on the command line, or chosen in the Open dialog, is the system's, used as it is
// written: a ".." after a linked folder is the folder above the link's target, never the linked name
// dropped as text. With "lnk" -> "f/sub", "lnk/../p.wvm" opens "f/p.wvm", and a page named relative
// to it is the one beside it there.
TEST(StartupLoads, ANameThroughALinkedFolderIsTheFileTheSystemMeans)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("f/sub")));
    TestPages::write(d + QStringLiteral("/f/p.wvm"), TestPages::page({}, QStringLiteral("F")));
    TestPages::write(d + QStringLiteral("/f/q.wvm"), TestPages::page({}, QStringLiteral("Beside F")));
    TestPages::write(d + QStringLiteral("/p.wvm"), TestPages::page({}, QStringLiteral("Start")));
    TestPages::write(d + QStringLiteral("/q.wvm"), TestPages::page({}, QStringLiteral("Beside start")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/f/sub"), d + QStringLiteral("/lnk")));
    struct Case
    {
        QString given;   // on the command line, started in d; empty: chosen in the Open dialog
        QString address; // the page's address
    };
    const Case cases[] = {
        {QStringLiteral("lnk/../p.wvm"), d + QStringLiteral("/lnk/../p.wvm")},
        {QStringLiteral("./lnk/../p.wvm"), d + QStringLiteral("/./lnk/../p.wvm")},
        {d + QStringLiteral("/lnk/../p.wvm"), d + QStringLiteral("/lnk/../p.wvm")},
        {QString(), d + QStringLiteral("/lnk/../p.wvm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.isEmpty() ? std::string("Open") : c.given.toStdString());
        testDoubles().msgBox.reset();
        testDoubles().dialogs.reset();
        QString commandLine;
        if (!c.given.isEmpty()) {
            commandLine = StartupLoads::commandLineArgument({QStringLiteral("zenlattice"), c.given}, d);
            EXPECT_EQ(commandLine, c.address);
        }
        auto w = makeWindow(nullptr, commandLine);
        const auto done = qScopeGuard([&] { w->state().bStartupFailed = true; });
        ASSERT_TRUE(w->Load());
        w->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->timerLoad().isActive(); }));
        if (c.given.isEmpty()) {
            testDoubles().dialogs.openFiles = {c.address};
            w->items().mnuOpen->trigger();
        }
        EXPECT_EQ(w->page().sCurrentDocument, c.address);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("F - zenLattice"));
        ASSERT_TRUE(
            w->loader().LoadAddress(QStringLiteral("q.wvm"), PageTrust::Trusted, FolderMaps::NotApplicable));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Beside F - zenLattice"));
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    }
}

TEST(StartupLoads, CommandLineLoadsTheAddressAndTheOwnSchemeIsNotTrusted)
{
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("my page.wvm"));
    TestPages::write(page, TestPages::page({}, QStringLiteral("Mine")));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    LoopbackServer server;
    server.routes[QStringLiteral("/web.wvm")] = {"200 OK", TestPages::page({}, QStringLiteral("Web"))};
    const QString web = server.url(QStringLiteral("/web.wvm"));
    QString backslashed = web;
    backslashed.replace(QStringLiteral("http://"), QStringLiteral("http:\\\\"));
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));

    struct Case
    {
        QString commandLine;
        QString opened; // empty: nothing opens
        bool untrusted;
        bool browserMode;
    };
    QString spaced = page;
    spaced.replace(QLatin1Char(' '), QStringLiteral("%20"));
    // A file whose name holds "%20" itself opens as it is, even beside one with a blank.
    const QString literal = dir.filePath(QStringLiteral("a%20b.wvm"));
    TestPages::write(literal, TestPages::page({}, QStringLiteral("Literal")));
    TestPages::write(dir.filePath(QStringLiteral("a b.wvm")), TestPages::page({}, QStringLiteral("Blank")));
    // A name of this system is taken as written: a backslash in it is never read as a separator.
    QDir(dir.path()).mkpath(QStringLiteral("a"));
    QDir(dir.path()).mkpath(QStringLiteral("c"));
    TestPages::write(dir.filePath(QStringLiteral("a/b.wvm")), TestPages::page({}, QStringLiteral("Slashed")));
    TestPages::write(dir.filePath(QStringLiteral("c/d.wvm")), TestPages::page({}, QStringLiteral("Other")));
    const QString backslashName = dir.filePath(QStringLiteral("c\\d.wvm"));
    TestPages::write(backslashName, TestPages::page({}, QStringLiteral("Backslashed")));
    const QString missingBackslashName = dir.filePath(QStringLiteral("a\\b.wvm"));
    const Case cases[] = {
        {spaced, page, false, false},
        {literal, literal, false, false},
        {backslashName, backslashName, false, false},
        {missingBackslashName, QString(), false, false},
        {QStringLiteral("zenlattice:") + page, page, true, false},
        {QStringLiteral("zenlattice:") + backslashed, web, true, true},
        // Given as it is, the scheme's address looks like a web address: browser mode from the start.
        {QStringLiteral("zenlattice:") + dir.filePath(QStringLiteral("folder")), QString(), true, true},
    };
    for (const Case& c : cases) {
        testDoubles().shell.reset();
        testDoubles().msgBox.reset();
        auto w = makeWindow(nullptr, c.commandLine);
        ASSERT_TRUE(w->Load());
        w->show();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !w->timerLoad().isActive() && !w->loader().isDownloading(); }));
        EXPECT_EQ(w->page().sCurrentDocument, c.opened) << c.commandLine.toStdString();
        EXPECT_EQ(w->loader().untrusted(), c.untrusted && !c.opened.isEmpty());
        EXPECT_EQ(w->state().bBrowserMode(), c.browserMode) << c.commandLine.toStdString();
        if (c.commandLine == missingBackslashName) {
            // It names no file, whatever another reading of its backslash would find.
            ASSERT_NE(frmOpenError::current(), nullptr);
            EXPECT_TRUE(testDoubles().msgBox.shown.empty());
            frmOpenError::current()->close();
        } else if (c.opened.isEmpty()) {
            // A folder reached through the scheme gets no folder map; the file manager shows it only
            // when the user says so, and the default No opens nothing.
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("folder/zenLattice.wvm"))));
            EXPECT_TRUE(testDoubles().shell.calls.empty());
            ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
            EXPECT_TRUE(testDoubles().msgBox.shown[0].text.contains(dir.filePath(QStringLiteral("folder"))));
        }
        w->state().bStartupFailed = true;
    }
}

TEST(StartupLoads, FirstRunAddsTheSampleLoadsTheHomePageAndHappensOnce)
{
    ScopedHome home;
    if (frmOpenError* n = frmOpenError::current()) // an earlier test's
        n->close();
    {
        SettingsDocuments settings;
        auto w = makeWindow(&settings);
        ASSERT_TRUE(w->Load());
        EXPECT_TRUE(w->options().ShowSplashScreen);
        EXPECT_FALSE(w->drawPlane()->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->timerLoadHomePage().isActive(); }));
        EXPECT_TRUE(w->drawPlane()->isVisible());
        EXPECT_FALSE(w->options().ShowSplashScreen);
        // The program never makes the default home page: without one the first start stays on the
        // empty page, with no notice and no red lamp.
        EXPECT_EQ(frmOpenError::current(), nullptr);
        EXPECT_FALSE(w->lamp().TimerAnimateRed.isActive());
        EXPECT_EQ(w->lamp().color().red(), 0);
        EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
        EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 0);
        EXPECT_TRUE(w->LinkAddress()->currentText().isEmpty());
        GeneralOptions saved;
        saved.XMLReadGeneralOptions(false, false);
        EXPECT_FALSE(saved.ShowSplashScreen);
        w->state().bStartupFailed = true;
    }
    RecordingHost host;
    auto w = makeWindow(&host);
    ASSERT_TRUE(w->Load());
    EXPECT_FALSE(w->options().ShowSplashScreen);
    // The sample went into the favourites on the first run only.
    EXPECT_EQ(w->dialogCommands().favorites().names(), QStringList{QStringLiteral("Notes and Styles")});
    EXPECT_TRUE(w->drawPlane()->isVisible());
    w->state().bStartupFailed = true;
}

TEST(StartupLoads, AFirstStartWithAHomePageOnDiskOpensIt)
{
    ScopedHome home;
    TestPages::write(GeneralOptions::GetDefaultHomePagePath(), TestPages::page({}, QStringLiteral("Home")));
    SettingsDocuments settings;
    auto w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->timerLoadHomePage().isActive(); }));
    EXPECT_EQ(w->page().sCurrentDocument, GeneralOptions::GetDefaultHomePagePath());
    EXPECT_EQ(w->LinkAddress()->currentText(), QStringLiteral("zenLattice Home"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Home - zenLattice"));
    w->state().bStartupFailed = true;
}

// A Home that ends without its page leaves the address box naming the page still shown, whether
// its file is missing, its server has none, or the save question was cancelled.
TEST(StartupLoads, AFailedHomeLeavesTheBoxNamingTheShownPage)
{
    QTemporaryDir dir;
    const QString shown = dir.filePath(QStringLiteral("shown.wvm"));
    const QString other = dir.filePath(QStringLiteral("other.wvm"));
    TestPages::write(shown,
                     TestPages::page(TestPages::link(0, QStringLiteral("x"), 2), QStringLiteral("Shown")));
    TestPages::write(other, TestPages::page({}, QStringLiteral("Other")));
    LoopbackServer server;
    struct Case
    {
        QString homePage;
        bool modified; // the page has changes and the save question is cancelled
    };
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.wvm")), false},
        {server.url(QStringLiteral("/missing.wvm")), false},
        {other, true},
    };
    auto w = startedWindow();
    for (const Case& c : cases) {
        ASSERT_TRUE(w->loader().LoadAddress(shown, PageTrust::Trusted, FolderMaps::NotApplicable));
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        w->options().HomePage = c.homePage;
        w->options().AutoSaveChanges = false;
        w->ObjectStorage().modified = c.modified;
        testDoubles().msgBox.reset();
        testDoubles().msgBox.script = {MsgBox::Answer::Cancel};
        ASSERT_TRUE(FocusKeys::activate(*w));
        QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(600, 400));
        FocusKeys::click(Qt::Key_Home);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->loader().isDownloading(); }));
        EXPECT_EQ(w->page().sCurrentDocument, shown) << c.homePage.toStdString();
        EXPECT_EQ(w->LinkAddress()->currentText(), shown) << c.homePage.toStdString();
        if (c.modified) {
            ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
            EXPECT_EQ(testDoubles().msgBox.shown[0].buttons, MsgBox::Buttons::YesNoCancel);
        }
    }
    if (frmOpenError* n = frmOpenError::current())
        n->close();
    w->ObjectStorage().modified = false;
    w->state().bStartupFailed = true;
}

TEST(StartupLoads, HomeMigratesTheOldPathAndSavesOrAsksFirst)
{
    QTemporaryDir dir;
    const QString homePage = dir.filePath(QStringLiteral("home.wvm"));
    const QString other = dir.filePath(QStringLiteral("other.wvm"));
    TestPages::write(homePage, TestPages::page({}, QStringLiteral("Home")));
    TestPages::write(other,
                     TestPages::page(TestPages::link(0, QStringLiteral("x"), 2), QStringLiteral("Other")));
    auto w = startedWindow();
    StartupLoads& startup = w->startup();

    w->options().HomePage = StartupLoads::oldHomePagePath();
    startup.MigrateHomePagePath();
    EXPECT_EQ(w->options().HomePage, GeneralOptions::GetDefaultHomePagePath());

    w->options().HomePage = homePage;
    for (const bool autoSave : {true, false}) {
        ASSERT_TRUE(w->loader().LoadAddress(other, PageTrust::Trusted, FolderMaps::NotApplicable));
        w->items().mnuAutoSave->setChecked(autoSave);
        w->options().AutoSaveChanges = autoSave;
        w->ObjectStorage().modified = true;
        testDoubles().msgBox.reset();
        testDoubles().msgBox.script = {MsgBox::Answer::No};
        w->items().mnuHomePage->trigger();
        EXPECT_EQ(w->page().sCurrentDocument, homePage);
        EXPECT_EQ(testDoubles().msgBox.shown.size(), autoSave ? 0u : 1u);
    }
    // No home page: Home starts a new page.
    w->options().HomePage.clear();
    w->items().mnuHomePage->trigger();
    EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
    w->state().bStartupFailed = true;
}

TEST(StartupLoads, TheVersionGateClosesTheWindowCleanlyOnARefusedSystem)
{
    for (const QString& version : {QStringLiteral("10.0.22631"), QStringLiteral("6.1.7601")}) {
        ScopedHome home;
        writeLaterRunOptions();
        const QDateTime written = QFileInfo(GeneralOptions::fileName()).lastModified();
        testDoubles().system.version = version;
        testDoubles().msgBox.reset();
        SettingsDocuments settings;
        auto w = makeWindow(&settings);
        ASSERT_TRUE(w->Load());
        w->show();
        QTimer& gate = w->startup().TimerWindowsVersionCheck;
        EXPECT_TRUE(gate.isActive());
        EXPECT_EQ(gate.interval(), 4000);
        w->startup().TimerWindowsVersionCheck_Timer();
        if (version.startsWith(QLatin1String("10."))) {
            EXPECT_FALSE(w->state().bOsGateFired);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(testDoubles().msgBox.shown.empty());
            w->state().bStartupFailed = true;
            continue;
        }
        EXPECT_TRUE(w->state().bOsGateFired);
        EXPECT_FALSE(w->isVisible());
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        EXPECT_EQ(testDoubles().msgBox.shown[0].text,
                  QStringLiteral("Sorry, zenLattice 10 only supports Windows 10 or newer.\r\n\r\n"
                                 "Older zenLattice versions are no longer available or supported on any OS. "
                                 "Do not download old versions from unofficial Web Sites.\r\n\r\n"
                                 "zenLattice will now terminate."));
        EXPECT_EQ(testDoubles().msgBox.shown[0].icon, MsgBox::Icon::Exclamation);
        // Closed without a question and without writing any settings; the process lives on.
        EXPECT_TRUE(w->state().bStartupFailed);
        EXPECT_EQ(QFileInfo(GeneralOptions::fileName()).lastModified(), written);
        EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("Favoritestester.xml"))));
    }
}

} // namespace
