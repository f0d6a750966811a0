/*
 * Drives a page loader inside a real window and checks what the user would see after each load:
 * the open document, the title, the status lamp, message boxes and the notice for addresses that
 * do not open. Local files give their result as the return value of the load call, while web
 * addresses return at once and finish later. Web tests therefore put answers on a loopback server,
 * attach a result watcher, start the load and wait. Message boxes are recorded by a shared test
 * double, which loops reset between cases so that counts start at zero. A separate test at the end
 * drives the lamp alone through its pulse and its two fades.
 */
#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "mainwin/MainWinDocuments.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/frmOpenError.h"

#include "files/LocalFs.h"
#include "lines/Flow.h"
#include "support/FileModes.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSslServer>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Ends in a line break because the tests append the path or URL asked for, which gives the
// complete text expected in the box.
const QString kNotAPage =
    QStringLiteral("The file is not a zenLattice MapPage or file can not be found.\r\n");

// GoogleTest builds a new fixture object for each test, so routes and recorded requests do not
// carry over from one test to the next.
class PageLoaderTest : public LoadingWindow
{
protected:
    // Speaks plain HTTP. Tests that need TLS build a second server of their own with
    // loopbackTls().
    LoopbackServer server;

    // A reference to the live record, so it follows resets and new boxes. Check the size with an
    // ASSERT before indexing: shown()[0] on an empty vector is undefined behaviour.
    const std::vector<MsgBox::Request>& shown() const { return testDoubles().msgBox.shown; }
};

// A local load is complete when LoadAddress returns, so its return value is the result and no
// LoadResult is needed.
TEST_F(PageLoaderTest, LocalPageOpensResolvedAgainstTheOpenPage)
{
    TestPages::write(path(QStringLiteral("a.wvm")), TestPages::page({}, QStringLiteral("A")));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    TestPages::write(path(QStringLiteral("sub/b.wvm")), TestPages::page({}, QStringLiteral("B")));
    ASSERT_TRUE(loader.LoadAddress(QStringLiteral("file://") + path(QStringLiteral("a.wvm")),
                                   PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("a.wvm")));
    EXPECT_EQ(w->LinkAddress()->currentText(), path(QStringLiteral("a.wvm")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("A - zenLattice"));
    EXPECT_FALSE(loader.untrusted());
    // Full green is what a success sets before fading. It can be compared exactly because no event
    // loop has run since the load, so no fade step has been taken.
    EXPECT_EQ(w->lamp().color(), QColor(0, 255, 0));
    EXPECT_TRUE(w->state().bUserInterfaceEnabled);
    EXPECT_TRUE(w->state().bRepaintEnabled);
    // Relative to the open page's folder, never to the process's current directory.
    ASSERT_TRUE(
        loader.LoadAddress(QStringLiteral("sub\\b.wvm"), PageTrust::Trusted, FolderMaps::NotApplicable));
    // The backslash was taken as a folder separator, and the result lies beside a.wvm, the page
    // that was open.
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("sub/b.wvm")));
    EXPECT_TRUE(shown().empty());
}

// Failure is reported in two ways: an address that leads to no file raises the notice, while a
// file that is there but is not a page raises a message box naming it. Both leave the page that
// was open as it was.
TEST_F(PageLoaderTest, MissingOrUnreadablePagesShowTheOpenErrorNotice)
{
    TestPages::write(path(QStringLiteral("a.wvm")), TestPages::page({}, QStringLiteral("A")));
    ASSERT_TRUE(
        loader.LoadAddress(path(QStringLiteral("a.wvm")), PageTrust::Trusted, FolderMaps::NotApplicable));
    // Two ways of being no page: this one breaks off before its closing tags, while other.xml
    // below is well formed but has the wrong root element.
    TestPages::write(path(QStringLiteral("broken.wvm")), "<MapPage><General><Version>2.0</Version>");
    TestPages::write(path(QStringLiteral("other.xml")), "<?xml version=\"1.0\"?><html/>");
    struct Case
    {
        QString address;
        QString box; // empty: the Open Error notice
    };
    const Case cases[] = {
        {path(QStringLiteral("missing.wvm")), {}},
        // The prefix is stripped only as written: in capitals it stays and the file is not there.
        {QStringLiteral("FILE://") + path(QStringLiteral("a.wvm")), {}},
        {QStringLiteral("C:\\Maps\\a.wvm"), {}},
        // A scheme is never read as a host: this names no web page at all.
        {QStringLiteral("https:/bank.example.com/login.wvm"), {}},
        {path(QStringLiteral("broken.wvm")), kNotAPage + path(QStringLiteral("broken.wvm"))},
        {path(QStringLiteral("other.xml")), kNotAPage + path(QStringLiteral("other.xml"))},
    };
    for (const Case& c : cases) {
        testDoubles().msgBox.reset();
        // A notice left from the previous case would still be current() and would satisfy the
        // non-null check below without this case having raised one.
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        EXPECT_FALSE(loader.LoadAddress(c.address, PageTrust::Trusted, FolderMaps::NotApplicable))
            << c.address.toStdString();
        // Still a.wvm, opened before the loop: a failed load replaces neither the document nor the
        // title.
        EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("a.wvm")));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("A - zenLattice"));
        EXPECT_EQ(w->lamp().color(), QColor(255, 0, 0));
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
        // The two reports exclude each other here: when the notice is expected, no box may have
        // been shown.
        if (c.box.isEmpty()) {
            EXPECT_TRUE(shown().empty());
            ASSERT_NE(frmOpenError::current(), nullptr) << c.address.toStdString();
            EXPECT_FALSE(frmOpenError::current()->lblAddress()->text().isEmpty());
        } else {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].text, c.box);
        }
    }
    // An address of any length: the notice takes only the beginning it has room for, whole
    // characters, and says there is more.
    const QString huge = path(QStringLiteral("missing-")) +
                         QStringLiteral("\U0001F600").repeated(512 * 1024) + QStringLiteral(".wvm");
    // The emoji takes two UTF-16 units, so 512 * 1024 of them make 1,048,576 units, and a cut at a
    // fixed number of units can fall inside a pair.
    EXPECT_FALSE(loader.LoadAddress(huge, PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_NE(frmOpenError::current(), nullptr);
    const QString shownAddress = frmOpenError::current()->lblAddress()->text();
    // At most 1000 units of the address plus one for the ellipsis, U+2026.
    EXPECT_LE(shownAddress.size(), 1001);
    EXPECT_TRUE(shownAddress.endsWith(QChar(0x2026)));
    // Without the ellipsis the rest must be an unaltered beginning of the address.
    EXPECT_TRUE(huge.startsWith(shownAddress.chopped(1)));
    // A high surrogate in last place would mean that the cut had split a pair and left half a
    // character.
    EXPECT_FALSE(shownAddress.chopped(1).back().isHighSurrogate());
    // The notice closes itself after two seconds, or at once on Esc.
    frmOpenError* notice = frmOpenError::showFor(QStringLiteral("x"), w.get());
    // The interval is read rather than waited for, which spares the test two seconds.
    EXPECT_EQ(notice->timerCloseWindow().interval(), 2000);
    QTest::keyClick(notice, Qt::Key_Escape);
    EXPECT_EQ(frmOpenError::current(), nullptr);
}

// A page that is there but may not be read says why, under its name, instead of calling itself no
// page.
TEST_F(PageLoaderTest, AnUnreadablePageSaysWhy)
{
    TestPages::write(path(QStringLiteral("a.wvm")), TestPages::page({}, QStringLiteral("A")));
    ASSERT_TRUE(
        loader.LoadAddress(path(QStringLiteral("a.wvm")), PageTrust::Trusted, FolderMaps::NotApplicable));
    const QString locked = path(QStringLiteral("locked.wvm"));
    TestPages::write(locked, TestPages::page({}, QStringLiteral("Locked")));
    // Leaves the owner write permission only, so the file exists and is a sound page but cannot be
    // opened for reading.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    const PermissionBitsBind bind;
    // Some accounts, root among them, read files whatever their mode. If the file still opens, the
    // situation cannot be set up and the test is skipped rather than failed.
    if (QFile file(locked); file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "permission bits do not bind here";
    // Closes any notice already up, so that the one examined below comes from this load.
    if (frmOpenError* n = frmOpenError::current())
        n->close();
    EXPECT_FALSE(loader.LoadAddress(locked, PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("a.wvm")));
    EXPECT_EQ(w->lamp().color(), QColor(255, 0, 0));
    EXPECT_TRUE(shown().empty());
    ASSERT_NE(frmOpenError::current(), nullptr);
    EXPECT_EQ(frmOpenError::current()->lblAddress()->text(), LocalFs::displayName(locked));
    // The expected reason is built from the system's own text for EACCES, because its wording
    // differs between platforms and locales.
    EXPECT_EQ(frmOpenError::current()->lblReason()->text(), QString::fromLocal8Bit(std::strerror(EACCES)));
    frmOpenError::current()->close();
}

// A page torn by a save cut short, with a whole backup beside it, says where its previous version
// is; a backup that is not whole, a link, or one that others may have changed is not named.
TEST_F(PageLoaderTest, ATornPageSaysWhereItsPreviousVersionIs)
{
    // The backup's name is the full page name with .bak added, so torn.wvm has torn.wvm.bak beside
    // it.
    const QString page = path(QStringLiteral("torn.wvm"));
    const QString backup = page + QStringLiteral(".bak");
    const QString elsewhere = path(QStringLiteral("elsewhere.wvm"));
    const QByteArray whole = TestPages::page({}, QStringLiteral("Plan"));
    struct Case
    {
        const char* name;
        // Run once per case, after the leftovers of the case before have been removed, to put the
        // backup in place.
        std::function<void()> backUp;
        // Whether the message is expected to end with the backup's path.
        bool named;
    };
    const Case cases[] = {
        {"a whole backup", [&] { TestPages::write(backup, whole); }, true},
        {"no backup", [] {}, false},
        {"a torn backup", [&] { TestPages::write(backup, whole.left(whole.size() / 2)); }, false},
        {"a link to a whole page",
         [&] {
             // The link's target is a complete page, so being a link is the one thing that can
             // keep this backup from being named.
             TestPages::write(elsewhere, whole);
             // A failing ASSERT inside a lambda returns from the lambda only. The failure is
             // recorded, but the loop goes on with the rest of the case.
             ASSERT_TRUE(QFile::link(elsewhere, backup));
         },
         false},
        {"a backup others may change",
         [&] {
             TestPages::write(backup, whole);
             // Mode 0666 lets group and others write. The content is whole, so the mode alone
             // decides this case.
             ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0666), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case made. If the backup is a link, the link itself goes and
        // not its target. QFile::link does not overwrite, so a leftover backup would make the link
        // case fail.
        QFile::remove(backup);
        QFile::remove(elsewhere);
        // Twenty bytes off the end tear the closing markup, while the full content stays in whole
        // for the backups.
        TestPages::write(page, whole.chopped(20));
        // A fixed mode makes the page independent of the umask, so the cases differ in their
        // backup and not in the page's own permissions.
        ASSERT_EQ(::chmod(QFile::encodeName(page).constData(), 0644), 0);
        c.backUp();
        testDoubles().msgBox.reset();
        EXPECT_FALSE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_EQ(shown().size(), 1u);
        // The whole text is compared, so an unnamed backup must leave no trace: the message then
        // ends right after the page's path.
        EXPECT_EQ(shown()[0].text,
                  kNotAPage + page +
                      (c.named ? QStringLiteral("\r\n\r\nThe previous version of the page is in ") + backup
                               : QString()));
    }
}

// For a web address LoadAddress returns false because nothing is loaded yet. The outcome arrives
// through LoadResult once the event loop has run.
TEST_F(PageLoaderTest, WebAnswersAreLoadedOrRefusedWithoutBlockingTheWindow)
{
    server.routes[QStringLiteral("/page.wvm")] = {"200 OK", TestPages::page({}, QStringLiteral("Web"))};
    server.routes[QStringLiteral("/html")] = {"200 OK", "<html><body><p>hello<br></body></html>",
                                              "text/html"};
    server.routes[QStringLiteral("/empty")] = {"200 OK", {}};
    // One byte over the limit is the smallest size that has to be refused.
    server.routes[QStringLiteral("/huge")] = {"200 OK", "<MapPage>", "text/xml",
                                              PageLoader::kMaxPageBytes + 1};
    struct Case
    {
        QString path;
        bool loaded;
        QString box;
    };
    // The page that loads has to stay first: the refused cases after it expect to find it still
    // open. "/missing" has no route on the server.
    const Case cases[] = {
        {QStringLiteral("/page.wvm"), true, {}},
        {QStringLiteral("/html"), false, kNotAPage + server.url(QStringLiteral("/html"))},
        {QStringLiteral("/missing"), false, kNotAPage + server.url(QStringLiteral("/missing"))},
        {QStringLiteral("/empty"), false, kNotAPage + server.url(QStringLiteral("/empty"))},
        {QStringLiteral("/huge"), false,
         QStringLiteral("The page is larger than 64 MB and was not loaded:\r\n") +
             server.url(QStringLiteral("/huge"))},
    };
    for (const Case& c : cases) {
        testDoubles().msgBox.reset();
        // Created before the load starts, so the end of the download cannot pass unobserved.
        LoadResult r(loader);
        const QString url = server.url(c.path);
        EXPECT_FALSE(loader.LoadAddress(url, PageTrust::Trusted, FolderMaps::NotApplicable));
        // The download runs while the window goes on: busy, pulsing, not closable.
        EXPECT_TRUE(loader.isDownloading());
        EXPECT_TRUE(w->lamp().isPulsing());
        EXPECT_FALSE(w->state().bUserInterfaceEnabled);
        // close() returns false while a download is running, so the window is still there for the
        // rest of the case.
        EXPECT_FALSE(w->close());
        ASSERT_TRUE(r.wait()) << c.path.toStdString();
        EXPECT_EQ(r.loaded, c.loaded) << c.path.toStdString();
        EXPECT_FALSE(loader.isDownloading());
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
        if (c.loaded) {
            EXPECT_TRUE(shown().empty());
            EXPECT_EQ(w->page().sCurrentDocument, url);
            EXPECT_TRUE(w->state().bBrowserMode());
            // The load was asked for with PageTrust::Trusted, yet a page from the web ends up
            // untrusted and in Browser Mode.
            EXPECT_TRUE(loader.untrusted());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Web - zenLattice [Browser Mode]"));
            EXPECT_EQ(w->lamp().color(), QColor(0, 255, 0));
        } else {
            ASSERT_EQ(shown().size(), 1u) << c.path.toStdString();
            EXPECT_EQ(shown()[0].text, c.box);
            // The page of the first case is still open: a refusal changes the lamp and shows a
            // box, but keeps the document.
            EXPECT_EQ(w->page().sCurrentDocument, server.url(QStringLiteral("/page.wvm")));
            EXPECT_EQ(w->lamp().color(), QColor(255, 0, 0));
        }
    }
    // A relative address on a web page is fetched from beside it.
    LoadResult r(loader);
    // The refusals left /page.wvm open, so the relative name resolves against the server's root
    // and gives /page.wvm again.
    loader.LoadAddress(QStringLiteral("page.wvm"), PageTrust::Trusted, FolderMaps::NotApplicable);
    ASSERT_TRUE(r.wait());
    EXPECT_TRUE(r.loaded);
    EXPECT_EQ(server.requested.last(), QStringLiteral("/page.wvm"));
}

TEST_F(PageLoaderTest, ABodyGrowingPastTheLimitIsRefused)
{
    // The limit is a member that tests can lower. The 20,000 bytes served below are almost five
    // times as many as this allows.
    loader.maxPageBytes = 4096;
    server.routes[QStringLiteral("/stream")] = {"200 OK", QByteArray(20000, 'x'), "text/xml", -2};
    LoadResult r(loader);
    loader.LoadAddress(server.url(QStringLiteral("/stream")), PageTrust::Trusted, FolderMaps::NotApplicable);
    ASSERT_TRUE(r.wait());
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(shown().size(), 1u);
    // Compares only the beginning, so the way a limit of 4,096 bytes is worded is left open here.
    EXPECT_TRUE(shown()[0].text.startsWith(QStringLiteral("The page is larger than")));
}

// Stop ends a download that is running: the result is "not loaded", no box appears, and the loader
// can be used again at once.
TEST_F(PageLoaderTest, StopEndsASlowDownloadWithoutAWordAndTheNextOneIsUnaffected)
{
    server.routes[QStringLiteral("/slow")] = {"200 OK", {}, "text/xml", -1, true};
    server.routes[QStringLiteral("/page.wvm")] = {"200 OK", TestPages::page({}, QStringLiteral("Web"))};
    // A Stop before a download is not meant for it.
    loader.mnuStop_Click();
    // Created after the early Stop, so it watches the download that follows.
    LoadResult slow(loader);
    loader.LoadAddress(server.url(QStringLiteral("/slow")), PageTrust::Trusted, FolderMaps::NotApplicable);
    // Runs the event loop for 300 ms and expects no end. Had the Stop given earlier been
    // remembered, the download would have finished in that time.
    EXPECT_FALSE(QTest::qWaitFor([&] { return slow.finished; }, 300));
    EXPECT_TRUE(loader.isDownloading());
    loader.mnuStop_Click();
    // The end is waited for rather than checked directly after the Stop, so it may also arrive
    // through the event loop.
    ASSERT_TRUE(slow.wait());
    EXPECT_FALSE(slow.loaded);
    EXPECT_TRUE(shown().empty());
    EXPECT_TRUE(w->state().bUserInterfaceEnabled);
    EXPECT_FALSE(w->state().bDownloading); // the window may close again

    // A Stop still in force would end this download as well.
    LoadResult next(loader);
    loader.LoadAddress(server.url(QStringLiteral("/page.wvm")), PageTrust::Trusted,
                       FolderMaps::NotApplicable);
    ASSERT_TRUE(next.wait());
    EXPECT_TRUE(next.loaded);
}

TEST_F(PageLoaderTest, AServerThatNeverAnswersRunsIntoTheTransferTimeout)
{
    server.routes[QStringLiteral("/slow")] = {"200 OK", {}, "text/xml", -1, true};
    // 200 ms is worded as "0.2 seconds" in the message expected below. Change both together.
    loader.transferTimeoutMs = 200;
    LoadResult r(loader);
    loader.LoadAddress(server.url(QStringLiteral("/slow")), PageTrust::Trusted, FolderMaps::NotApplicable);
    // Far longer than the timeout under test, so a slow machine does not fail the test, yet the
    // wait still ends if the timeout does not fire.
    ASSERT_TRUE(r.wait(5000));
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text, QStringLiteral("The server sent nothing for 0.2 seconds and the page was not "
                                              "loaded:\r\n") +
                                   server.url(QStringLiteral("/slow")));
    // The message came on its own: it blocks nothing and waits for the user's answer.
    EXPECT_EQ(testDoubles().msgBox.waiting.size(), 1u);
    EXPECT_EQ(w->lamp().color(), QColor(255, 0, 0));
}

// A map page of about a megabyte that packs to about a twentieth: two words in a comment, in an
// order of their own.
QByteArray pageOfAMegabyte(const QString& description)
{
    QByteArray comment;
    // A fixed seed gives the same bytes, and so the same packed size, in each run.
    quint32 x = 2024;
    // Ends with the first word that reaches 1 MiB, so the comment is at most 4 bytes longer, for
    // example when "page " is added at 1,048,575.
    while (comment.size() < 1024 * 1024) {
        // Unsigned arithmetic wraps modulo 2^32, which is well defined and is what this generator
        // relies on.
        x = x * 1103515245u + 12345u;
        // Decides by bit 16, not the lowest bit: with this odd multiplier and odd increment the
        // lowest bit merely alternates, and the words would pack to almost nothing.
        comment += (x >> 16) % 2 ? "map " : "page ";
    }
    // Inside an XML comment the words add size without adding anything to the page's content.
    return TestPages::page(QStringLiteral("<!--") + QString::fromLatin1(comment) + QStringLiteral("-->"),
                           description);
}

// Three limits are told apart: the pause between data, the total time and the size. Each case sets
// its size limit and its deadline so that just one of them can end it, and the message must name
// that one.
TEST_F(PageLoaderTest, DownloadsThatNeverEndStopAtTheirLimitAndSayWhich)
{
    const QByteArray page = TestPages::page({}, QStringLiteral("Packed"));
    LoopbackServer::Route trickle{"200 OK", "<MapPage>"};
    trickle.stream = " ";
    // A blank every 20 ms keeps each pause far below the transfer timeout of 5000 ms, so only the
    // total time of 500 ms can end this route.
    trickle.streamEveryMs = 20;
    LoopbackServer::Route endless{"200 OK", {}};
    // 512 bytes every 5 ms come to about 50 KB within the deadline of 500 ms, nowhere near the 64
    // MB limit.
    endless.stream = QByteArray(512, ' ');
    endless.streamEveryMs = 5;
    endless.chunked = true;
    LoopbackServer::Route flood{"200 OK", {}};
    // Chunks that add up to the limit exactly, then pass it.
    flood.stream = QByteArray(64 * 1024, ' ');
    // Sixteen pieces of 64 KiB make exactly 1 MiB, the limit of this case, and the seventeenth
    // passes it.
    flood.chunked = true;
    // Blanks pack to a small fraction of their 24 MiB, so only a count of the decoded bytes can
    // pass the 16 MiB limit.
    LoopbackServer::Route bomb{"200 OK", gzip(QByteArray(24 * 1024 * 1024, ' ')), "text/xml"};
    bomb.contentEncoding = "gzip";
    LoopbackServer::Route packed{"200 OK", gzip(page)};
    packed.contentEncoding = "gzip";
    // A packed page in pieces of 128 bytes, one after the other.
    LoopbackServer::Route trickled{"200 OK", gzip(pageOfAMegabyte(QStringLiteral("Packed")))};
    trickled.contentEncoding = "gzip";
    // Such small pieces show whether memory grows with the number of pieces instead of the size of
    // the body.
    trickled.pieceBytes = 128;
    server.routes[QStringLiteral("/trickle")] = trickle;
    server.routes[QStringLiteral("/endless")] = endless;
    server.routes[QStringLiteral("/flood")] = flood;
    server.routes[QStringLiteral("/bomb")] = bomb;
    server.routes[QStringLiteral("/packed")] = packed;
    // Nothing decoded: only the bytes that came can end it.
    server.routes[QStringLiteral("/empty-members")] = endlessEmptyMembers();
    server.routes[QStringLiteral("/trickled")] = trickled;
    // "0.5 seconds" is the deadline of 500 ms given in the cases that use this text.
    const QString late = QStringLiteral("The page took longer than 0.5 seconds and was not loaded:\r\n");
    struct Case
    {
        QString path;
        qint64 maxBytes;
        int deadlineMs;
        QString box; // empty: loaded
    };
    const Case cases[] = {
        // Data keeps coming: the deadline ends them.
        {QStringLiteral("/trickle"), PageLoader::kMaxPageBytes, 500, late},
        {QStringLiteral("/endless"), PageLoader::kMaxPageBytes, 500, late},
        // Past the limit at once, long before the deadline.
        {QStringLiteral("/flood"), 1024 * 1024, 60000,
         QStringLiteral("The page is larger than 1 MB and was not loaded:\r\n")},
        {QStringLiteral("/bomb"), 16 * 1024 * 1024, 60000,
         QStringLiteral("The page is larger than 16 MB and was not loaded:\r\n")},
        {QStringLiteral("/empty-members"), 1024 * 1024, 60000,
         QStringLiteral("The page is larger than 1 MB and was not loaded:\r\n")},
        {QStringLiteral("/packed"), 1024, 60000, {}},
        {QStringLiteral("/trickled"), 2 * 1024 * 1024, 60000, {}},
    };
    // Well beyond the deadlines, so a busy machine cannot make it the limit that ends them.
    loader.transferTimeoutMs = 5000;
    // The limits are set on the loader before each load, and the largest body held is checked
    // against the limit of the same case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testDoubles().msgBox.reset();
        loader.maxPageBytes = c.maxBytes;
        loader.transferDeadlineMs = c.deadlineMs;
        LoadResult r(loader);
        loader.LoadAddress(server.url(c.path), PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait(20000));
        EXPECT_FALSE(loader.isDownloading());
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
        // However small the pieces it came in, the body held no more than its limit and the
        // decoder's working room.
        EXPECT_LE(loader.largestBodyHeld(), c.maxBytes + kHeldBeyondTheLimit);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(r.loaded);
            EXPECT_TRUE(shown().empty());
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Packed - zenLattice [Browser Mode]"));
            continue;
        }
        EXPECT_FALSE(r.loaded);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.box + server.url(c.path));
        EXPECT_EQ(w->lamp().color(), QColor(255, 0, 0));
    }
}

// A body of several blocks is put in one piece block by block, each let go once copied: what is
// held at most is the room of the body's blocks (4 MiB each) and one block more, and it is said
// so, never twice the body.
TEST_F(PageLoaderTest, ALargeBodyIsHeldOnceAndABlock)
{
    // Has to agree with the size of the blocks the loader collects a body in, since the bounds
    // below are worked out from it.
    constexpr qint64 kBlock = 4 * 1024 * 1024;
    struct Case
    {
        QString path;
        qint64 size; // of the page's comment
    };
    // The first body fits in one block. The second has a comment of 12,577,912 characters, which
    // leaves 5,000 bytes of three blocks for the comment marks and the rest of the page.
    const Case cases[] = {
        {QStringLiteral("/small.wvm"), 1000},
        {QStringLiteral("/three-blocks.wvm"), 3 * kBlock - 5000},
    };
    // Generous times for a body of about 12 MB, so that neither time limit decides the result.
    loader.transferTimeoutMs = 20000;
    loader.transferDeadlineMs = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QByteArray body =
            TestPages::page(QStringLiteral("<!--") + QString(qsizetype(c.size), u'x') + QStringLiteral("-->"),
                            QStringLiteral("Large"));
        server.routes[c.path] = {"200 OK", body};
        LoadResult r(loader);
        loader.LoadAddress(server.url(c.path), PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait(30000));
        EXPECT_TRUE(r.loaded);
        // Division rounded up: a body of 12,580,000 bytes gives (12,580,000 + 4,194,303) /
        // 4,194,304 = 3 blocks, and one byte gives 1.
        const qint64 blocks = (body.size() + kBlock - 1) / kBlock;
        // At some moment the entire body must be held, so a smaller figure would mean that the
        // measure misses part of it.
        EXPECT_GE(loader.largestBodyHeld(), body.size());
        // For three blocks the bound is 4 * 4 MiB = 16 MiB, whereas two copies of the body would
        // take about 24 MiB.
        EXPECT_LE(loader.largestBodyHeld(), (blocks + 1) * kBlock);
        // With a single block the bound of 8 MiB is far more than twice a small body, so the
        // comparison says something only for larger ones.
        if (blocks > 2) {
            EXPECT_LT(loader.largestBodyHeld(), 2 * body.size());
        }
    }
}

// Redirects may stay on HTTP or go up to HTTPS. Going down from HTTPS, or to a local file, ends in
// an error, and so does a chain that does not stop.
TEST_F(PageLoaderTest, RedirectsAreFollowedToWebPagesOnlyAndNotWithoutEnd)
{
    // Must be in place before the first secure load. Without it the handshake with the loopback
    // certificate fails, as ACertificateThatIsNotTrustedEndsTheDownload shows.
    const TrustedLoopbackCertificate trust;
    LoopbackServer secure(loopbackTls());
    // Builds a redirect answer with an empty body. The location is sent as given, so it can be
    // relative, absolute or empty.
    const auto movedTo = [](const QString& location) {
        LoopbackServer::Route r{"302 Found", {}};
        r.location = location.toUtf8();
        return r;
    };
    const QString page = server.url(QStringLiteral("/page.wvm"));
    const QString securePage = secure.url(QStringLiteral("/page.wvm"));
    server.routes[QStringLiteral("/page.wvm")] = {"200 OK", TestPages::page({}, QStringLiteral("Moved"))};
    secure.routes[QStringLiteral("/page.wvm")] = server.routes[QStringLiteral("/page.wvm")];
    // A relative location, resolved against the address that sent it.
    server.routes[QStringLiteral("/moved.wvm")] = movedTo(QStringLiteral("page.wvm"));
    server.routes[QStringLiteral("/up.wvm")] = movedTo(securePage);
    secure.routes[QStringLiteral("/down.wvm")] = movedTo(page);
    // Redirects to itself, so only the limit on the number of redirects can end it.
    server.routes[QStringLiteral("/loop.wvm")] = movedTo(server.url(QStringLiteral("/loop.wvm")));
    // Expected to fail with the same message as the step down to HTTP: neither target is allowed,
    // and the file is not opened.
    server.routes[QStringLiteral("/local.wvm")] = movedTo(QStringLiteral("file:///etc/passwd"));
    // A redirect that names no address is the final answer: not a page.
    server.routes[QStringLiteral("/nowhere.wvm")] = movedTo({});
    const auto accessError = [](QNetworkReply::NetworkError e, const char* text) {
        // The number is taken from Qt's enum instead of being written out, so the expectation
        // follows the enum.
        return QStringLiteral("Can not access data:\r\n%1 %2").arg(int(e)).arg(QLatin1String(text));
    };
    const QString insecure = accessError(QNetworkReply::InsecureRedirectError, "Insecure redirect");
    struct Case
    {
        QString address;
        QString at;  // where the page opened, or empty
        QString box; // the message when it did not
    };
    const Case cases[] = {
        {server.url(QStringLiteral("/moved.wvm")), page, {}},
        {server.url(QStringLiteral("/up.wvm")), securePage, {}},
        {secure.url(QStringLiteral("/down.wvm")), {}, insecure},
        {server.url(QStringLiteral("/local.wvm")), {}, insecure},
        {server.url(QStringLiteral("/loop.wvm")),
         {},
         accessError(QNetworkReply::TooManyRedirectsError, "Too many redirects")},
        {server.url(QStringLiteral("/nowhere.wvm")),
         {},
         kNotAPage + server.url(QStringLiteral("/nowhere.wvm"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        testDoubles().msgBox.reset();
        LoadResult r(loader);
        loader.LoadAddress(c.address, PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        // The two expectations exclude each other: an address in at means that the page opened,
        // and an empty one that a box was shown.
        EXPECT_EQ(r.loaded, !c.at.isEmpty());
        if (!c.at.isEmpty()) {
            // The page has the address it came from.
            EXPECT_EQ(w->page().sCurrentDocument, c.at);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Moved - zenLattice [Browser Mode]"));
        } else {
            ASSERT_EQ(shown().size(), 1u);
            EXPECT_EQ(shown()[0].text, c.box);
        }
    }
    // The first request and twenty redirects followed make 21; the next redirect is the one
    // refused.
    EXPECT_EQ(server.requested.count(QStringLiteral("/loop.wvm")), 21);
    // Asked for once: an empty location is not read as a redirect back to the same address.
    EXPECT_EQ(server.requested.count(QStringLiteral("/nowhere.wvm")), 1);
}

// After a redirect the final address has to replace the typed one wherever the window keeps it, or
// relative links and later visits would start from the wrong folder.
TEST_F(PageLoaderTest, ARedirectedPageIsWhereItWasSentEverywhere)
{
    LoopbackServer::Route moved{"301 Moved Permanently", {}};
    // A path without a host, so the page stays on the same server but moves from /old to /new.
    moved.location = "/new/start.wvm";
    server.routes[QStringLiteral("/old/start.wvm")] = moved;
    server.routes[QStringLiteral("/new/start.wvm")] = {
        "200 OK",
        TestPages::page(TestPages::link(0, QStringLiteral("next.wvm"), 2), QStringLiteral("Start"))};
    server.routes[QStringLiteral("/new/next.wvm")] = {"200 OK", TestPages::page({}, QStringLiteral("Next"))};
    // The window must be active before the simulated double click further down.
    ASSERT_TRUE(FocusKeys::activate(*w));
    LoadResult start(loader);
    // Goes through navigation() instead of straight to the loader, because the history and the
    // recent files are checked as well.
    w->navigation().NavigateTo(server.url(QStringLiteral("/old/start.wvm")), PageTrust::Trusted,
                               FolderMaps::NotApplicable);
    ASSERT_TRUE(start.wait());
    ASSERT_TRUE(start.loaded);
    const QString at = server.url(QStringLiteral("/new/start.wvm"));
    EXPECT_EQ(w->page().sCurrentDocument, at);
    EXPECT_EQ(w->LinkAddress()->currentText(), at);
    EXPECT_EQ(w->navigation().history().BackList.last()->sLink, at);
    EXPECT_EQ(w->navigation().recentFiles().caption(0), at);
    // Its relative link is beside it there.
    LoadResult next(loader);
    // This point lies on the page's link to next.wvm. Only /new/next.wvm has a route; resolved
    // against the typed address it would be /old/next.wvm, and the load would fail.
    doubleClickOnPlane(*w, QPoint(50, 44));
    ASSERT_TRUE(next.wait());
    EXPECT_TRUE(next.loaded);
    EXPECT_EQ(w->page().sCurrentDocument, server.url(QStringLiteral("/new/next.wvm")));
}

// Bodies that go on without end, so each case passes only if the loader stops by itself, at the
// size limit or at the first data it cannot decode.
TEST_F(PageLoaderTest, ACompressedBodyEndsAtTheLimitOrAtItsFaultWithTheWindowAnswering)
{
    server.routes[QStringLiteral("/bomb")] = endlessGzipBomb();
    // A gzip member whose first block is of no known type, alone or after a sound member.
    const QByteArray broken("\x1f\x8b\x08\0\0\0\0\0\0\x03\x07garbage", 18);
    server.routes[QStringLiteral("/broken")] = endlessBrokenGzip(broken);
    // Gzip allows members one after another. Here the fault comes after a sound member has already
    // produced output, so a good beginning must not be taken for a whole page.
    server.routes[QStringLiteral("/broken-later")] = endlessBrokenGzip(gzip(TestPages::page()) + broken);
    const QString undecodable = QStringLiteral("The page could not be decompressed and was not loaded:\r\n");
    struct Case
    {
        QString path;
        QString box;
    };
    const Case cases[] = {
        {QStringLiteral("/bomb"), QStringLiteral("The page is larger than 64 MB and was not loaded:\r\n")},
        {QStringLiteral("/broken"), undecodable},
        {QStringLiteral("/broken-later"), undecodable},
    };
    // Far beyond what any case takes: only its body can end it.
    loader.transferTimeoutMs = 60000;
    // Both times are three times the 20 seconds waited below, so a body that is not refused fails
    // the wait instead of running into a time limit.
    loader.transferDeadlineMs = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testDoubles().msgBox.reset();
        LoadResult r(loader);
        // Starts measuring before the load, so the first pieces of work are covered too.
        const LongestPause pause;
        loader.LoadAddress(server.url(c.path), PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait(20000));
        EXPECT_FALSE(r.loaded);
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.box + server.url(c.path));
        // Each turn inflates a few megabytes at most.
        EXPECT_TRUE(pause.windowAnswered());
        EXPECT_LE(loader.largestBodyHeld(), PageLoader::kMaxPageBytes + kHeldBeyondTheLimit);
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
    }
}

// The blanks of a gigabyte in about a megabyte, gzip members one after another.
QByteArray gzipBomb()
{
    // Packs 8 MiB once and repeats the result: 128 * 8 MiB = 1 GiB when decoded, without a
    // gigabyte ever being in memory here. Eight members reach the 64 MiB limit and the ninth
    // passes it.
    return gzip(QByteArray(8 * 1024 * 1024, ' ')).repeated(128);
}

// The same refusal has to hold however the address was reached, so the real input paths are used:
// typing in the address box and a double click on a link.
TEST_F(PageLoaderTest, ACompressedBombIsRefusedAtThePageLimitTypedOrBehindALink)
{
    LoopbackServer::Route bomb{"200 OK", gzipBomb()};
    bomb.contentEncoding = "gzip";
    server.routes[QStringLiteral("/bomb")] = bomb;
    // A map page that the server sends on to the bomb.
    LoopbackServer::Route moved{"302 Found", {}};
    // The address asked for ends in .wvm and looks like a page; the large body shows up only
    // behind the redirect.
    moved.location = server.url(QStringLiteral("/bomb")).toUtf8();
    server.routes[QStringLiteral("/report.wvm")] = moved;
    const QString links = server.url(QStringLiteral("/links.wvm"));
    server.routes[QStringLiteral("/links.wvm")] = {
        "200 OK", TestPages::page(TestPages::link(0, QStringLiteral("report.wvm"), 2))};
    ASSERT_TRUE(FocusKeys::activate(*w));
    QLineEdit* edit = w->LinkAddress()->lineEdit();
    // Enters an address as a user would. The ASSERT inside returns from this lambda only, so if
    // focus does not arrive nothing is typed and the wait in the loop fails.
    const auto type = [&](const QString& address) {
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        // Without this the typed characters would be added to the address already in the box.
        edit->selectAll();
        FocusKeys::type(address);
        FocusKeys::click(Qt::Key_Return);
    };
    struct Way
    {
        const char* name;
        // The address the message has to name.
        QString address;
        std::function<void()> go;
    };
    const QString report = server.url(QStringLiteral("/report.wvm"));
    const Way ways[] = {
        {"typed", server.url(QStringLiteral("/bomb")), [&] { type(server.url(QStringLiteral("/bomb"))); }},
        {"typed, redirected", report, [&] { type(report); }},
        // The page's link to report.wvm, a double click as the user gives it.
        {"link, redirected", report, [&] { doubleClickOnPlane(*w, QPoint(50, 44)); }},
    };
    // Each way starts from the page of links, loaded anew, so that the link is under the pointer
    // and the same document is expected to remain after the refusal.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        LoadResult page(loader);
        w->navigation().NavigateTo(links, PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(page.wait());
        ASSERT_TRUE(page.loaded);
        // Resets the record after the links page has loaded, so the count below covers only the
        // refused load.
        testDoubles().msgBox.reset();
        LoadResult r(loader);
        way.go();
        ASSERT_TRUE(r.wait(20000));
        EXPECT_FALSE(r.loaded);
        ASSERT_EQ(shown().size(), 1u);
        // For a redirected load the message names the address asked for, /report.wvm, not /bomb,
        // where the body was.
        EXPECT_EQ(shown()[0].text,
                  QStringLiteral("The page is larger than 64 MB and was not loaded:\r\n") + way.address);
        // Refused from what was counted: the loader never held more than the limit and the
        // decoder's working room.
        EXPECT_LE(loader.largestBodyHeld(), PageLoader::kMaxPageBytes + kHeldBeyondTheLimit);
        EXPECT_EQ(w->page().sCurrentDocument, links);
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
    }
}

// A route that sends body labelled with the content coding named.
LoopbackServer::Route coded(const QByteArray& body, const QByteArray& encoding,
                            const QByteArray& status = "200 OK", bool chunked = false)
{
    // The status and body are set here; the coding is a label only, and the body need not match
    // it. Several cases below depend on that mismatch.
    LoopbackServer::Route r{status, body};
    r.contentEncoding = encoding;
    r.chunked = chunked;
    return r;
}

// Ends in a line break like the other messages, so the callers append the URL to get the full
// text.
QString notRead(const QString& encoding)
{
    return QStringLiteral(
               "The page was sent in an encoding the program does not read (%1) and was not loaded:\r\n")
        .arg(encoding);
}

// The label decides first: a coding that is not supported is refused by name, whatever the body
// holds. A supported one is decoded, with faults, cut streams and oversize each giving their own
// message. After each refusal a plain page must load.
TEST_F(PageLoaderTest, EachCodingIsUndoneHereOrRefusedWithItsMessageAndTheNextPageLoads)
{
    const QByteArray page = TestPages::page({}, QStringLiteral("Sound"));
    server.routes[QStringLiteral("/page.wvm")] = {"200 OK", page};
    server.routes[QStringLiteral("/br")] = coded(noStream(), "br");
    server.routes[QStringLiteral("/br-chunked")] = coded(noStream(), "br", "200 OK", true);
    server.routes[QStringLiteral("/br-399")] = coded(noStream(), "br", "399 Whatever");
    // The body is a readable page, but the label alone refuses it. The message repeats the label
    // in the server's capitals.
    server.routes[QStringLiteral("/br-page")] = coded(page, "BR");
    LoopbackServer::Route endless = coded(noStream().left(4096), "br", "200 OK", true);
    // More data keeps coming every 5 ms, so the refusal must not wait for the end of the body.
    endless.stream = noStream().left(4096);
    endless.streamEveryMs = 5;
    server.routes[QStringLiteral("/br-endless")] = endless;
    server.routes[QStringLiteral("/zstd")] = coded(noStream(), "zstd");
    server.routes[QStringLiteral("/compress")] = coded(noStream(), "compress");
    // The label has 5 + 100 + 4 = 109 characters. The message is expected to show the first 40,
    // "x-<b>" and 35 times q, followed by three dots.
    server.routes[QStringLiteral("/unknown")] = coded(page, "x-<b>" + QByteArray(100, 'q') + "</b>");
    // Each layer is gzip, which is supported alone; two codings on one body are refused with the
    // whole list as the name.
    server.routes[QStringLiteral("/stack")] = coded(gzip(gzip(page)), "gzip, gzip");
    server.routes[QStringLiteral("/gzip-garbage")] = coded(noStream(), "gzip");
    server.routes[QStringLiteral("/deflate-garbage")] = coded(noStream(), "deflate");
    // The gzip trailer, a checksum and a length, takes 8 bytes. Without the last 6 the page's data
    // is complete but cannot be verified, and that counts as undecodable.
    server.routes[QStringLiteral("/gzip-cut")] = coded(gzip(page).chopped(6), "gzip");
    // 9 * 8 MiB = 72 MiB spread over several members. The deflate case below reaches the same size
    // in a single stream, so the count has to work both across members and within one.
    server.routes[QStringLiteral("/gzip-bomb")] =
        coded(gzip(QByteArray(8 * 1024 * 1024, ' ')).repeated(9), "gzip");
    server.routes[QStringLiteral("/deflate-bomb")] =
        coded(zlibDeflated(QByteArray(72 * 1024 * 1024, ' ')), "deflate");
    server.routes[QStringLiteral("/x-gzip")] = coded(gzip(page), "x-gzip");
    server.routes[QStringLiteral("/deflate")] = coded(zlibDeflated(page), "deflate");
    // Servers send "deflate" both with and without the zlib wrapper, and both must load. The
    // capital letter checks that the label is matched without regard to case.
    server.routes[QStringLiteral("/raw-deflate")] = coded(rawDeflated(page), "Deflate", "200 OK", true);
    server.routes[QStringLiteral("/identity")] = coded(page, "identity");
    // What some servers add after the end of the coding: a line break, padding.
    server.routes[QStringLiteral("/gzip-line-break")] = coded(gzip(page) + "\r\n", "gzip");
    // Padding of 512 zero bytes after a complete member must be ignored and not read as the start
    // of a broken one.
    server.routes[QStringLiteral("/gzip-padding")] =
        coded(gzip(page) + QByteArray(512, '\0'), "gzip", "200 OK", true);
    server.routes[QStringLiteral("/deflate-line-break")] = coded(zlibDeflated(page) + "\n", "deflate");
    server.routes[QStringLiteral("/raw-deflate-padding")] =
        coded(rawDeflated(page) + QByteArray(512, '\0'), "deflate");
    const QString undecodable = QStringLiteral("The page could not be decompressed and was not loaded:\r\n");
    const QString tooLarge = QStringLiteral("The page is larger than 64 MB and was not loaded:\r\n");
    struct Case
    {
        const char* path;
        QString box; // empty: loaded
    };
    // Hides the function of the same name to spare the conversion. The :: is required, since the
    // plain name would mean the lambda being defined.
    const auto notRead = [](const char* encoding) { return ::notRead(QLatin1String(encoding)); };
    const Case cases[] = {
        {"/br", notRead("br")},
        {"/br-chunked", notRead("br")},
        {"/br-399", notRead("br")},
        {"/br-page", notRead("BR")},
        {"/br-endless", notRead("br")},
        {"/zstd", notRead("zstd")},
        {"/compress", notRead("compress")},
        // The server's name as plain text, cut short.
        {"/unknown",
         ::notRead(QStringLiteral("x-<b>") + QString(35, QLatin1Char('q')) + QStringLiteral("..."))},
        {"/stack", notRead("gzip, gzip")},
        {"/gzip-garbage", undecodable},
        {"/deflate-garbage", undecodable},
        {"/gzip-cut", undecodable},
        {"/gzip-bomb", tooLarge},
        {"/deflate-bomb", tooLarge},
        {"/x-gzip", {}},
        {"/deflate", {}},
        {"/raw-deflate", {}},
        {"/identity", {}},
        {"/gzip-line-break", {}},
        {"/gzip-padding", {}},
        {"/deflate-line-break", {}},
        {"/raw-deflate-padding", {}},
    };
    // Far beyond what any case takes: only its body can end it.
    loader.transferTimeoutMs = 60000;
    loader.transferDeadlineMs = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString url = server.url(QLatin1String(c.path));
        testDoubles().msgBox.reset();
        LoadResult r(loader);
        const LongestPause pause;
        // Asked for as untrusted here, whereas most other tests pass Trusted; a page that loads is
        // in Browser Mode either way.
        loader.LoadAddress(url, PageTrust::Untrusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait(20000));
        EXPECT_TRUE(pause.windowAnswered());
        EXPECT_LE(loader.largestBodyHeld(), PageLoader::kMaxPageBytes + kHeldBeyondTheLimit);
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
        EXPECT_EQ(r.loaded, c.box.isEmpty());
        if (c.box.isEmpty()) {
            EXPECT_TRUE(shown().empty());
            EXPECT_EQ(w->page().sCurrentDocument, url);
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Sound - zenLattice [Browser Mode]"));
            continue;
        }
        ASSERT_EQ(shown().size(), 1u);
        EXPECT_EQ(shown()[0].text, c.box + url);
        EXPECT_EQ(w->lamp().color(), QColor(255, 0, 0));
        // The window goes on: the next sound page loads.
        testDoubles().msgBox.reset();
        LoadResult next(loader);
        loader.LoadAddress(server.url(QStringLiteral("/page.wvm")), PageTrust::Untrusted,
                           FolderMaps::NotApplicable);
        ASSERT_TRUE(next.wait());
        EXPECT_TRUE(next.loaded);
        EXPECT_TRUE(shown().empty());
    }
    // Every request asked for the codings undone here and no others.
    ASSERT_FALSE(server.heads.isEmpty());
    // The head is put in lower case because header names ignore case. The line breaks on both
    // sides make it match the entire line, so an added ", br" would fail. as_const keeps the loop
    // from detaching the Qt list.
    for (const QByteArray& head : std::as_const(server.heads))
        EXPECT_TRUE(head.toLower().contains("\r\naccept-encoding: gzip, deflate\r\n")) << head.constData();
}

// The same refusal and decoding as over plain HTTP, now through TLS.
TEST_F(PageLoaderTest, OverHttpsTooTheBodyComesAsSentAndIsUndoneHere)
{
    const TrustedLoopbackCertificate trust;
    // The server takes HTTP/2 when it is offered, but speaks HTTP/1.1 only: a download that
    // offered it would fail.
    QSslConfiguration tls = loopbackTls();
    // The server would agree to HTTP/2 if the client offered it, so a successful load shows that
    // the client did not.
    tls.setAllowedNextProtocols(
        {QSslConfiguration::ALPNProtocolHTTP2, QSslConfiguration::NextProtocolHttp1_1});
    LoopbackServer secure(tls);
    secure.routes[QStringLiteral("/br")] = coded(noStream(), "br");
    secure.routes[QStringLiteral("/page.wvm")] =
        coded(gzip(TestPages::page({}, QStringLiteral("Secure"))), "gzip");
    const QString br = secure.url(QStringLiteral("/br"));
    LoadResult refused(loader);
    loader.LoadAddress(br, PageTrust::Trusted, FolderMaps::NotApplicable);
    ASSERT_TRUE(refused.wait());
    EXPECT_FALSE(refused.loaded);
    ASSERT_EQ(shown().size(), 1u);
    // The refusal names the coding as usual, which shows that the answer was read and the
    // connection itself was not what failed.
    EXPECT_EQ(shown()[0].text, notRead(QStringLiteral("br")) + br);
    LoadResult next(loader);
    loader.LoadAddress(secure.url(QStringLiteral("/page.wvm")), PageTrust::Trusted,
                       FolderMaps::NotApplicable);
    ASSERT_TRUE(next.wait());
    EXPECT_TRUE(next.loaded);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Secure - zenLattice [Browser Mode]"));
}

// There is no TrustedLoopbackCertificate in this test, and that is its point: adding one would let
// the handshake succeed.
TEST_F(PageLoaderTest, ACertificateThatIsNotTrustedEndsTheDownload)
{
    // Needs no routes, because the download ends during the handshake, before any request is
    // answered.
    QSslServer https;
    https.setSslConfiguration(loopbackTls());
    ASSERT_TRUE(https.listen(QHostAddress::LocalHost));
    LoadResult r(loader);
    loader.LoadAddress(QStringLiteral("https://127.0.0.1:%1/page.wvm").arg(https.serverPort()),
                       PageTrust::Trusted, FolderMaps::NotApplicable);
    ASSERT_TRUE(r.wait());
    EXPECT_FALSE(r.loaded);
    ASSERT_EQ(shown().size(), 1u);
    // The error number is checked, but not the text after it, which comes from the TLS layer and
    // may vary.
    EXPECT_TRUE(shown()[0].text.startsWith(
        QStringLiteral("Can not access data:\r\n%1 ").arg(int(QNetworkReply::SslHandshakeFailedError))))
        << shown()[0].text.toStdString();
}

// Both commands can throw away unsaved changes, so each asks first, and each answer must lead to
// exactly what it says.
TEST_F(PageLoaderTest, NewEmptiesThePageAndRefreshReloadsIt)
{
    const QString a = path(QStringLiteral("a.wvm"));
    // The single link gives the page one object, which the checks below count to tell whether the
    // page is still there.
    TestPages::write(a, TestPages::page(TestPages::link(0, QStringLiteral("x"), 2), QStringLiteral("A")));
    ASSERT_TRUE(loader.LoadAddress(a, PageTrust::Trusted, FolderMaps::NotApplicable));
    w->ObjectStorage().modified = true;

    // Refresh with changes asks, No being the default; only Yes reloads.
    testDoubles().msgBox.script = {MsgBox::Answer::No};
    // The answer is scripted beforehand because the question is asked and answered while the
    // action runs.
    w->items().mnuRefresh->trigger();
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].text,
              QStringLiteral(
                  "The document has been changed.\n\rDo you really want to discard changes and refresh?"));
    EXPECT_EQ(shown()[0].defaultButton, 1);
    // The answer No left the changes in place; a reload would have cleared this flag.
    EXPECT_TRUE(w->ObjectStorage().modified);
    // A new answer is scripted for the second question; the script before held just one.
    testDoubles().msgBox.script = {MsgBox::Answer::Yes};
    w->items().mnuRefresh->trigger();
    EXPECT_FALSE(w->ObjectStorage().modified);
    // The object was read again from the file: one, neither lost nor doubled.
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 1);

    // New with unsaved changes and Cancel keeps everything.
    w->ObjectStorage().modified = true;
    // Clears the two questions about Refresh from the record before the part about New.
    testDoubles().msgBox.reset();
    testDoubles().msgBox.script = {MsgBox::Answer::Cancel};
    w->items().mnuNew->trigger();
    EXPECT_EQ(w->page().sCurrentDocument, a);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 1);
    // No means do not save but go on, so the page is emptied; Cancel above stopped the command
    // altogether.
    testDoubles().msgBox.script = {MsgBox::Answer::No};
    w->items().mnuNew->trigger();
    EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 0);
    EXPECT_TRUE(w->LinkAddress()->currentText().isEmpty());
    EXPECT_FALSE(w->state().bBrowserMode());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("zenLattice"));
    // Refresh of a page never saved only repaints.
    testDoubles().msgBox.reset();
    // The page has no document name now, so there is no file to reload and nothing to ask.
    w->items().mnuRefresh->trigger();
    EXPECT_TRUE(shown().empty());
}

// Runs the lamp by itself, without a window. Its timers fire while qWaitFor runs the event loop,
// so between waits the colour stands still and can be compared exactly.
TEST(StatusLamp, PulsesThenFadesGreenOrRed)
{
    StatusLamp lamp;
    lamp.startPulse();
    EXPECT_TRUE(lamp.isPulsing());
    EXPECT_EQ(lamp.TimerAnimate.interval(), 25);
    // Each wait is bounded far above the animation's own time: a busy machine runs timers late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp.color().red() > 100; }, 10000));
    // Equal red and green with no blue is a shade of yellow. No event is handled between the two
    // reads, so both belong to the same step.
    EXPECT_EQ(lamp.color().red(), lamp.color().green());
    EXPECT_EQ(lamp.color().blue(), 0);
    lamp.success();
    EXPECT_FALSE(lamp.isPulsing());
    EXPECT_EQ(lamp.color(), QColor(0, 255, 0));
    // 225 is 30 below full green: an exact step on the way down, which shows that the colour fades
    // gradually instead of jumping to black.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp.color() == QColor(0, 225, 0); }, 10000));
    // The timer stopping marks the end of the fade, and by then the lamp must be fully black.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lamp.TimerAnimateGreen.isActive(); }, 30000));
    EXPECT_EQ(lamp.color(), QColor(Qt::black));
    lamp.failure();
    EXPECT_EQ(lamp.color(), QColor(255, 0, 0));
    // 230 is 25 below full red. The fade is still under way at this point, which the check after
    // it needs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return lamp.color() == QColor(230, 0, 0); }, 10000));
    // A pulse started while a fade runs stops the fade.
    lamp.startPulse();
    // Left running, the red fade would go on changing the colour underneath the new pulse.
    EXPECT_FALSE(lamp.TimerAnimateRed.isActive());
}

} // namespace
