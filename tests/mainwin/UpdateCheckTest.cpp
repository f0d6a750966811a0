/*
 * Checks how the program asks a web server for its latest version and what the user then sees,
 * opens or can set. A loopback server replies with a document, a 404, silence or an endless body;
 * the check fetches in the background, and its outcome lands in the message box double, where the
 * tests read and answer it. That double is shared, so an old answer must be answered or reset
 * before the next click, or the click only brings it to the front. The last tests go through a
 * whole window's menus, the web addresses and the shell double.
 */
#include "LoadingTestSupport.h"
#include "MainWinTestSupport.h"

#include "dialogs/ProgramVersion.h"
#include "dialogs/frmAbout.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/HelpLinks.h"
#include "mainwin/UpdateCheck.h"
#include "platform/ModalRunner.h"
#include "platform/Registry.h"

#include <QAction>
#include <QLabel>
#include <QNetworkProxy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Builds the XML as plain text without escaping, so a version or message holding "<" or "&" would
// break it. A null message leaves the Message element out altogether, which is not the same
// document as one with an empty element.
QByteArray updateDocument(const QString& latest, const char* message = nullptr,
                          const char* root = "zenLattice", bool declaration = true)
{
    QByteArray xml = declaration ? "<?xml version='1.0' encoding='UTF-8'?>" : "";
    xml += "<" + QByteArray(root) + "><VersionInformation><LatestVersion>" + latest.toUtf8() +
           "</LatestVersion>";
    if (message)
        xml += "<Message>" + QByteArray(message) + "</Message>";
    xml += "</VersionInformation></" + QByteArray(root) + ">";
    return xml;
}

// A web server on the loopback interface that answers every request with one document, or with
// 404 when there is none, or never when told to stay silent, or with a body that never ends: a
// piece every streamEveryMs.
class UpdateServer
{
public:
    // Empty means 404. It is read when a request arrives, so a test may change it between two
    // checks on the same server.
    std::optional<QByteArray> document;
    bool silent = false;
    // When not empty, this wins over document, and silent wins over both.
    QByteArray stream;
    int streamEveryMs = 0;
    // Counts complete requests, the silent ones included, so a test can tell that a fetch happened
    // and that it was not repeated.
    int requests = 0;

    UpdateServer()
    {
        // Set for the whole application, so that a proxy configured on the machine cannot catch
        // the requests to 127.0.0.1.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { answer(s); });
        });
    }
    // Ends in a slash, and answer() still expects a single one before the file name, so
    // documentUrl() must not add another.
    QString server() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

private:
    // Gathers the request until its blank line has come, since the header may arrive in pieces.
    // The buffer belongs to the server and not to the socket, so requests have to come one after
    // the other: two at once would mix their bytes.
    void answer(QTcpSocket* s)
    {
        m_request += s->readAll();
        if (!m_request.contains("\r\n\r\n"))
            return;
        ++requests;
        EXPECT_TRUE(m_request.startsWith("GET /LatestZenLatticeVersion.xml HTTP/1.1"))
            << m_request.constData();
        // Cleared before any reply, or the next request would be appended to this one and no
        // longer be matched from its own start.
        m_request.clear();
        // The connection stays open without a reply, so the client has to end the wait by its own
        // time limit.
        if (silent)
            return;
        // The head gives no length, so the body lasts as long as the connection. It starts with a
        // whole document for version 1.0.0: a check that judged what it had so far would ask about
        // that version instead of failing.
        if (!stream.isEmpty()) {
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" +
                     updateDocument(QStringLiteral("1.0.0")));
            // The socket owns the timer, so both go together. The piece is captured as a copy, and
            // a later change of stream does not reach a reply already running.
            auto* timer = new QTimer(s);
            QObject::connect(timer, &QTimer::timeout, s, [s, timer, piece = stream] {
                // The 1 MiB mark bounds what waits in memory: with an interval of 0 the timer
                // fires on each turn of the event loop, and a slow client would otherwise let the
                // buffer grow without end.
                if (s->state() != QAbstractSocket::ConnectedState)
                    timer->stop();
                else if (s->bytesToWrite() < 1024 * 1024) // as fast as the client takes it
                    s->write(piece);
            });
            timer->start(streamEveryMs);
            return;
        }
        const QByteArray body = document.value_or("Not found");
        s->write((document ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                 QByteArray("Content-Type: text/xml\r\nConnection: close\r\nContent-Length: ") +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // Closes only after the bytes still waiting are written, so the reply is not cut short.
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QByteArray m_request;
};

// Runs one check against the server and returns the box it ended in.
MsgBox::Request check(UpdateCheck& u, const UpdateServer& server)
{
    testDoubles().msgBox.reset(); // the answer before is closed: one answer at a time
    u.mnuCheckForUpdates_Click(UpdateCheck::documentUrl(server.server()));
    // The click returns while the fetch is still running; the box can only come from the event
    // loop, which the wait below keeps turning.
    EXPECT_TRUE(u.isRunning());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !testDoubles().msgBox.shown.empty(); }, 10000));
    EXPECT_FALSE(u.isRunning());
    // The empty request covers a wait that ran out, where back() on an empty list would be
    // undefined. The box itself is left unanswered for the caller, who may still answer it until
    // the next reset.
    return testDoubles().msgBox.shown.empty() ? MsgBox::Request{} : testDoubles().msgBox.shown.back();
}

const QString kCrLf = QStringLiteral("\r\n");

// A check run by version 10.0.85 against its own server, counting the web sites it opens.
struct OlderVersion
{
    // The order of the members matters: u is built with the address of owner, so owner comes
    // first, and destruction in reverse ends u before the window and the server.
    UpdateServer server;
    QWidget owner;
    UpdateCheck u{&owner};
    int opened = 0;

    OlderVersion()
    {
        // A fixed version keeps the expected texts the same whatever the program's own version is.
        u.versionText = QStringLiteral("10.0.85");
        QObject::connect(&u, &UpdateCheck::OpenWebSite, [this] { ++opened; });
    }
};

} // namespace

// The document carries a message on purpose: the exact comparison of the text shows that it is
// left out when there is nothing new.
TEST(UpdateCheckTest, EqualVersionSaysUpToDate)
{
    UpdateServer server;
    QWidget owner;
    UpdateCheck u(&owner);
    server.document = updateDocument(ProgramVersion::text(), "ignored");
    const MsgBox::Request box = check(u, server);
    EXPECT_EQ(box.text, QStringLiteral("zenLattice is up to date.") + kCrLf + QStringLiteral("Version ") +
                            ProgramVersion::text());
    EXPECT_EQ(box.icon, MsgBox::Icon::Information);
    EXPECT_EQ(box.buttons, MsgBox::Buttons::Ok);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
}

// Versions are compared as text, not by rank: "10.0.085" and the older "9.0.1" both differ from
// "10.0.85" and are offered as new. Only the first case answers Yes, so one web site is opened in
// the whole run.
TEST(UpdateCheckTest, DifferentVersionAsksAndYesOpensTheWebSite)
{
    OlderVersion v;
    UpdateServer& server = v.server;
    UpdateCheck& u = v.u;
    struct Case
    {
        const char* latest;
        const char* message;
        const char* root;
        MsgBox::Answer answer;
    };
    const Case cases[] = {
        {"10.0.86", "Faster drawing.", "zenLattice", MsgBox::Answer::Yes},
        {"10.0.085", "Leading zero.", "Other", MsgBox::Answer::No}, // any root name is read
        {"9.0.1", nullptr, "zenLattice", MsgBox::Answer::No},       // older, without a message
    };
    for (const Case& c : cases) {
        server.document = updateDocument(QString::fromLatin1(c.latest), c.message, c.root);
        // Taken before the check, to show that the box alone opens nothing; only the answer given
        // afterwards may.
        const int before = v.opened;
        const MsgBox::Request box = check(u, server);
        // The question waits for the user, who answers it when it suits.
        EXPECT_EQ(v.opened, before);
        // Must come before the next check(), whose reset would drop the question unanswered.
        EXPECT_TRUE(testDoubles().msgBox.answerWaiting(c.answer));
        // The line for the note stays even without a message, so the "9.0.1" case has an empty
        // line there.
        EXPECT_EQ(box.text, QStringLiteral("New zenLattice version is available.") + kCrLf + kCrLf +
                                QStringLiteral("New version: ") + QString::fromLatin1(c.latest) + kCrLf +
                                QString::fromLatin1(c.message ? c.message : "") + kCrLf + kCrLf +
                                QStringLiteral("Current version: 10.0.85") + kCrLf + kCrLf +
                                QStringLiteral("Would you like to go to the zenLattice web site?"))
            << c.latest;
        EXPECT_EQ(box.icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(box.buttons, MsgBox::Buttons::YesNo);
    }
    EXPECT_EQ(v.opened, 1);
}

// What the server says is shown short and as it is: a version or a note of any length is cut to
// what a version and a short note need, whole characters only, and says so; a character that draws
// nothing or turns the text around is marked, as a run link's question marks it, while the note
// keeps its lines.
TEST(UpdateCheckTest, TheServersTextIsShownShortAndMarked)
{
    QWidget owner;
    UpdateCheck u(&owner);
    u.versionText = QStringLiteral("10.0.85");
    // 921600 characters, far beyond either limit.
    const QString huge(900 * 1024, u'x');
    const QString cut = QChar(0x2026) + QStringLiteral(" (cut short)");
    struct Case
    {
        const char* name;
        QString latest, message;
        QString shownVersion, shownNote;
    };
    // The expected lengths follow from limits of 400 characters for the note and 40 for the
    // version: "Faster. " is 8 and leaves 392, "10." is 3 and leaves 37. In the last case the
    // emoji takes two UTF-16 units, the 400th and 401st, so a cut at 400 would split it; it is
    // dropped whole and 399 letters remain. A line feed in the note comes out as CR LF, while a
    // tab is marked.
    const Case cases[] = {
        {"900 KB note", QStringLiteral("10.0.86"), QStringLiteral("Faster. ") + huge,
         QStringLiteral("10.0.86"), QStringLiteral("Faster. ") + huge.left(392) + cut},
        {"900 KB version", QStringLiteral("10.") + huge, QStringLiteral("Note."),
         QStringLiteral("10.") + huge.left(37) + cut, QStringLiteral("Note.")},
        {"hidden and turning characters", QStringLiteral("10.0.86") + QChar(0x202E) + QStringLiteral("1"),
         QStringLiteral("Read") + QChar(0x202E) + QStringLiteral("txt.exe") + QChar(0x200B) +
             QStringLiteral("\nsecond line\tend"),
         QStringLiteral("10.0.86<U+202E>1"),
         QStringLiteral("Read<U+202E>txt.exe<U+200B>\r\nsecond line<TAB>end")},
        {"a character cut in two", QStringLiteral("10.0.86"),
         QString(399, u'a') + QStringLiteral("\U0001F600") + huge, QStringLiteral("10.0.86"),
         QString(399, u'a') + cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testDoubles().msgBox.shown.clear();
        // Handed straight to report(), without a server, so the box is there as soon as the call
        // returns. The escaping keeps the XML well formed whatever the texts hold.
        u.report(QByteArray("<?xml version='1.0' encoding='UTF-8'?><zenLattice><VersionInformation>"
                            "<LatestVersion>") +
                 c.latest.toHtmlEscaped().toUtf8() + "</LatestVersion><Message>" +
                 c.message.toHtmlEscaped().toUtf8() + "</Message></VersionInformation></zenLattice>");
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        const QString text = testDoubles().msgBox.shown[0].text;
        // Compared with == inside EXPECT_TRUE so that a failure prints at most 1000 characters,
        // and not a note of 900 KB.
        EXPECT_TRUE(text == QStringLiteral("New zenLattice version is available.") + kCrLf + kCrLf +
                                QStringLiteral("New version: ") + c.shownVersion + kCrLf + c.shownNote +
                                kCrLf + kCrLf + QStringLiteral("Current version: 10.0.85") + kCrLf + kCrLf +
                                QStringLiteral("Would you like to go to the zenLattice web site?"))
            << text.left(1000).toStdString();
    }
}

TEST(UpdateCheckTest, MissingOrUnreadableDocumentsFail)
{
    UpdateServer server;
    QWidget owner;
    UpdateCheck u(&owner);
    // The document without a declaration names version 1.0.0, so if it were read after all, the
    // question about a new version would appear instead of the failure.
    const std::optional<QByteArray> documents[] = {
        std::nullopt,                                                          // 404
        updateDocument(QStringLiteral("1.0.0"), nullptr, "zenLattice", false), // no declaration
        updateDocument(QString()),                                             // empty LatestVersion
        QByteArray("<?xml version='1.0'?><zenLattice><Other/></zenLattice>"),
        QByteArray("not xml at all"),
    };
    // One UpdateCheck runs all the documents, which also shows that a failed check does not block
    // the next one.
    for (const auto& doc : documents) {
        server.document = doc;
        const MsgBox::Request box = check(u, server);
        EXPECT_EQ(box.text, QStringLiteral("Check for updates failed."));
        EXPECT_EQ(box.icon, MsgBox::Icon::Exclamation);
    }
}

// The single request counted at the end shows that the check did reach the server, and did not try
// again after the time limit.
TEST(UpdateCheckTest, AServerThatNeverAnswersEndsAtTheTimeLimit)
{
    UpdateServer server;
    server.silent = true;
    QWidget owner;
    UpdateCheck u(&owner);
    u.timeoutMs = 300;
    const MsgBox::Request box = check(u, server);
    EXPECT_EQ(box.text, QStringLiteral("Check for updates failed."));
    EXPECT_EQ(server.requests, 1);
}

TEST(UpdateCheckTest, ADocumentWithoutEndIsCutOffBySizeOrDeadline)
{
    struct Case
    {
        const char* name;
        QByteArray piece;
        int everyMs;
        int deadlineMs;
    };
    // check() waits 10 seconds at most, so a deadline of 60 seconds cannot be what ends the flood
    // in time. The trickle sends a byte every 20 ms, some 25 in its 500 ms, far too few for any
    // limit on size.
    const Case cases[] = {
        // Far more than the limit at once: cut off long before the deadline.
        {"flood", QByteArray(64 * 1024, ' '), 0, 60000},
        // A byte now and then: the deadline ends it.
        {"trickle", " ", 20, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateServer server;
        server.stream = c.piece;
        server.streamEveryMs = c.everyMs;
        QWidget owner;
        UpdateCheck u(&owner);
        u.timeoutMs = 5000; // beyond the deadline: never the limit that ends these
        u.deadlineMs = c.deadlineMs;
        const MsgBox::Request box = check(u, server);
        EXPECT_EQ(box.text, QStringLiteral("Check for updates failed."));
    }
}

// Each folder on the servers stands for one kind of reply: compressed bodies that grow, break or
// are labelled with a coding, and redirects. Only the box and the number of requests are judged,
// so a case passes by how the fetch ends and not by how it gets there.
TEST(UpdateCheckTest, TheFetchKeepsTheBoundsOfEveryDownload)
{
    // Kept for the whole test: the "/down" case expects one request at the TLS server, and that
    // arrives only if the client accepts the server's certificate.
    const TrustedLoopbackCertificate trust;
    LoopbackServer server;
    LoopbackServer secure(loopbackTls());
    const QString document = QStringLiteral("/LatestZenLatticeVersion.xml");
    const auto movedTo = [](const QString& location) {
        LoopbackServer::Route r{"302 Found", {}};
        r.location = location.toUtf8();
        return r;
    };
    server.routes[QStringLiteral("/bomb") + document] = endlessGzipBomb();
    server.routes[QStringLiteral("/empty") + document] = endlessEmptyMembers();
    // The length is given because the bytes contain zeros, and without it the array would end at
    // the first one.
    server.routes[QStringLiteral("/broken") + document] =
        endlessBrokenGzip(QByteArray("\x1f\x8b\x08\0\0\0\0\0\0\x03\x07garbage", 18));
    // Not a case of its own but the target of "/moved" and "/down". It holds a good document, so
    // when "/down" fails, the reason is the step from the TLS server to the plain one and not the
    // content.
    server.routes[QStringLiteral("/here") + document] = {"200 OK", updateDocument(ProgramVersion::text())};
    server.routes[QStringLiteral("/moved") + document] = movedTo(QStringLiteral("/here") + document);
    secure.routes[QStringLiteral("/down") + document] =
        movedTo(server.url(QStringLiteral("/here") + document));
    server.routes[QStringLiteral("/nowhere") + document] = movedTo({});
    const auto coded = [](const QByteArray& body, const QByteArray& encoding) {
        LoopbackServer::Route r{"200 OK", body};
        r.contentEncoding = encoding;
        return r;
    };
    server.routes[QStringLiteral("/br") + document] = coded(noStream(), "br");
    // The body is the plain, readable document, so only the unknown name of its coding can make
    // this fail.
    server.routes[QStringLiteral("/unknown") + document] =
        coded(updateDocument(ProgramVersion::text()), "x-lzma");
    // 16 MiB of spaces shrink to a small fraction on the wire, so a limit on the bytes received
    // would not notice them; the size after inflating has to count.
    server.routes[QStringLiteral("/deflate-bomb") + document] =
        coded(zlibDeflated(QByteArray(16 * 1024 * 1024, ' ')), "deflate");
    server.routes[QStringLiteral("/gzip") + document] =
        coded(gzip(updateDocument(ProgramVersion::text())), "gzip");
    server.routes[QStringLiteral("/deflate") + document] =
        coded(zlibDeflated(updateDocument(ProgramVersion::text())), "deflate");
    // What some servers add after the end of the coding is let go.
    server.routes[QStringLiteral("/gzip-padded") + document] =
        coded(gzip(updateDocument(ProgramVersion::text())) + QByteArray(64, '\0'), "gzip");
    server.routes[QStringLiteral("/deflate-line-break") + document] =
        coded(zlibDeflated(updateDocument(ProgramVersion::text())) + "\r\n", "deflate");
    // Redirects to itself, so nothing but the limit on redirects ends it: the first request and 20
    // redirects make the 21 expected below.
    server.routes[QStringLiteral("/loop") + document] = movedTo(QStringLiteral("/loop") + document);
    server.routes[QStringLiteral("/local") + document] = movedTo(QStringLiteral("file:///etc/passwd"));
    const QString failed = QStringLiteral("Check for updates failed.");
    const QString upToDate = QStringLiteral("zenLattice is up to date.") + kCrLf +
                             QStringLiteral("Version ") + ProgramVersion::text();
    struct Case
    {
        const LoopbackServer& at;
        const char* folder;
        QString box;
        // Requests for the case's own path only: "/moved" expects 1 although the fetch goes on to
        // "/here".
        int requests;
    };
    const Case cases[] = {
        {server, "/bomb", failed, 1},
        {server, "/broken", failed, 1},
        {server, "/br", failed, 1},
        {server, "/unknown", failed, 1},
        {server, "/deflate-bomb", failed, 1},
        {server, "/gzip", upToDate, 1},
        {server, "/deflate", upToDate, 1},
        {server, "/moved", upToDate, 1},
        {secure, "/down", failed, 1},
        {server, "/nowhere", failed, 1},
        {server, "/loop", failed, 21},
        {server, "/local", failed, 1},
        {server, "/empty", failed, 1},
        {server, "/gzip-padded", upToDate, 1},
        {server, "/deflate-line-break", upToDate, 1},
    };
    QWidget owner;
    UpdateCheck u(&owner);
    // Far beyond what any case takes: only the body or the redirect ends it.
    u.timeoutMs = 60000;
    u.deadlineMs = 60000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        testDoubles().msgBox.reset(); // the answer before is closed: one answer at a time
        // Created before the click, so that it covers the start of the fetch, the unpacking and
        // the box.
        const LongestPause pause;
        u.mnuCheckForUpdates_Click(UpdateCheck::documentUrl(c.at.url(QLatin1String(c.folder))));
        // The wait ends well before the limits of 60 seconds, so a case that only those would stop
        // fails here. It is an ASSERT because the lines below read the last box, which must exist.
        ASSERT_TRUE(QTest::qWaitFor([] { return !testDoubles().msgBox.shown.empty(); }, 20000));
        EXPECT_FALSE(u.isRunning());
        EXPECT_EQ(testDoubles().msgBox.shown.back().text, c.box);
        EXPECT_EQ(c.at.requested.count(QLatin1String(c.folder) + document), c.requests);
        EXPECT_TRUE(pause.windowAnswered());
    }
}

// Check For Updates again while the answer is still on screen fetches nothing and puts up no second
// answer, but brings that answer to the front (while the fetch still runs there is none to bring);
// once the answer is closed, whatever closed it, the next check runs.
TEST(UpdateCheckTest, OneAnswerAtATime)
{
    OlderVersion v;
    UpdateServer& server = v.server;
    UpdateCheck& u = v.u;
    const QUrl document = UpdateCheck::documentUrl(server.server());
    struct Case
    {
        const char* name;
        QByteArray document;
        MsgBox::Answer closedBy;
    };
    // None of the answers is Yes, so no web site may have been opened by the end.
    const Case cases[] = {
        {"up to date", updateDocument(QStringLiteral("10.0.85")), MsgBox::Answer::Ok},
        {"a new version", updateDocument(QStringLiteral("10.0.86")), MsgBox::Answer::No},
        {"failed", QByteArray("not xml at all"), MsgBox::Answer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.document = c.document;
        testDoubles().msgBox.reset();
        // The server's count runs on over all the cases, so each one compares with its own
        // starting point.
        const int requests = server.requests;
        u.mnuCheckForUpdates_Click(document);
        // The second click falls into the running fetch: it must neither start another request nor
        // bring anything to the front, as the two checks after the wait show.
        u.mnuCheckForUpdates_Click(document);
        ASSERT_TRUE(QTest::qWaitFor([] { return !testDoubles().msgBox.waiting.empty(); }, 10000));
        EXPECT_TRUE(u.isAnswerShown());
        EXPECT_EQ(server.requests, requests + 1);
        EXPECT_TRUE(testDoubles().msgBox.broughtToFront.empty());

        // The fetch is over and its answer still open, so each of the three clicks must leave one
        // entry in broughtToFront and nothing else.
        for (int again = 0; again < 3; ++again) {
            u.mnuCheckForUpdates_Click(document);
            EXPECT_FALSE(u.isRunning()) << "no second fetch";
        }
        EXPECT_EQ(testDoubles().msgBox.shown.size(), 1u);
        EXPECT_EQ(testDoubles().msgBox.waiting.size(), 1u);
        EXPECT_EQ(server.requests, requests + 1);
        const auto& fronts = testDoubles().msgBox.broughtToFront;
        ASSERT_EQ(fronts.size(), 3u);
        for (const MsgBox::Request& front : fronts)
            EXPECT_EQ(front.text, testDoubles().msgBox.shown[0].text);

        // Answering is what frees the check; the next case could not fetch without it.
        EXPECT_TRUE(testDoubles().msgBox.answerWaiting(c.closedBy));
        EXPECT_FALSE(u.isAnswerShown());
    }
    EXPECT_EQ(v.opened, 0);

    // An answer closed with its window, unanswered, lets the next check run too.
    server.document = updateDocument(QStringLiteral("10.0.85"));
    // The first round drops its box by reset, with no answer given. Only the second round proves
    // the point, as its check runs although the one before was left unanswered.
    for (int round = 0; round < 2; ++round) {
        u.mnuCheckForUpdates_Click(document);
        EXPECT_TRUE(u.isRunning());
        ASSERT_TRUE(QTest::qWaitFor([] { return !testDoubles().msgBox.waiting.empty(); }, 10000));
        testDoubles().msgBox.reset();
        EXPECT_FALSE(u.isAnswerShown());
    }
}

TEST(HelpLinksTest, MenuItemsOpenTheirAddressesAndTheCheckRunsInTheBackground)
{
    // Declared before the window, so it outlives the window and any fetch still running there.
    UpdateServer server;
    server.document = updateDocument(ProgramVersion::text());
    auto w = startedWindow();
    HelpLinks& links = w->dialogCommands().helpLinks();
    links.addresses.UpdateServer = server.server();
    const MainMenus::Items& it = w->items();
    const std::pair<QAction*, QString WebAddresses::*> items[] = {
        {it.mnuIntroductionTozenLattice, &WebAddresses::IntroductionTutorial},
        {it.mnuLinkTutorial, &WebAddresses::LinkTutorial},
        {it.mnuDrawTutorial, &WebAddresses::DrawTutorial},
        {it.mnuSVGExportTutorial, &WebAddresses::SVGExportTutorial},
        {it.mnuWebSite, &WebAddresses::WebSite},
        {it.mnuInternetExplorer, &WebAddresses::WebSearch},
    };
    for (const auto& [item, address] : items) {
        // Each address is made from the item's own name, so an item that opened another one's
        // address would be noticed.
        links.addresses.*address = QStringLiteral("https://example.com/") + item->objectName();
        testDoubles().shell.calls.clear();
        item->trigger();
        ASSERT_EQ(testDoubles().shell.calls.size(), 1u) << item->objectName().toStdString();
        EXPECT_EQ(testDoubles().shell.calls[0].kind, QStringLiteral("openUrl"));
        EXPECT_EQ(testDoubles().shell.calls[0].target, links.addresses.*address);
    }
    EXPECT_FALSE(w->items().mnuHelpTopics->isVisible());

    // The server offers the program's own version, so the check has to end in the "up to date"
    // box.
    w->items().mnuCheckForUpdates->trigger();
    // The window goes on while the document comes.
    EXPECT_TRUE(links.updateCheck().isRunning());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    ASSERT_TRUE(QTest::qWaitFor([] { return !testDoubles().msgBox.shown.empty(); }, 10000));
    EXPECT_TRUE(
        testDoubles().msgBox.shown.back().text.startsWith(QStringLiteral("zenLattice is up to date.")));
}

TEST(HelpLinksTest, YesToANewVersionOpensTheWebSite)
{
    UpdateServer server;
    server.document = updateDocument(QStringLiteral("999.0.0"));
    auto w = startedWindow();
    HelpLinks& links = w->dialogCommands().helpLinks();
    links.addresses.UpdateServer = server.server();
    links.addresses.WebSite = QStringLiteral("https://example.com/site");
    testDoubles().shell.calls.clear();
    w->items().mnuCheckForUpdates->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return !testDoubles().msgBox.waiting.empty(); }, 10000));
    // While the question waits, nothing may be opened; the call to the shell has to come from the
    // answer.
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    testDoubles().msgBox.answerWaiting(MsgBox::Answer::Yes);
    ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
    EXPECT_EQ(testDoubles().shell.calls[0].target, links.addresses.WebSite);
}

TEST(HelpLinksTest, AboutBoxShowsAfreshEachTime)
{
    auto w = startedWindow();
    int shown = 0;
    // Takes the place of the modal loop: the function gets the dialog when the program would run
    // it, and the menu item's trigger returns afterwards. The cast to a reference throws if any
    // dialog but the About box appears.
    ModalRunner::Scope runner([&](QDialog& d) {
        auto& about = dynamic_cast<frmAbout&>(d);
        ++shown;
        // Shown by hand, since the check after Escape would pass for a window that was never
        // visible.
        about.show();
        EXPECT_EQ(about.lblVersion->text(), QStringLiteral("v") + ProgramVersion::text());
        // 243/255 is about 0.953; the tolerance of 0.01 is wider than one step of 1/255, about
        // 0.004, so rounding to such steps does no harm.
        EXPECT_NEAR(about.windowOpacity(), 243.0 / 255.0, 0.01);
        QTest::keyClick(&about, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible());
    });
    w->items().mnuAbout->trigger();
    // The second time shows that closing by Escape leaves the item able to put the box up again.
    w->items().mnuAbout->trigger();
    EXPECT_EQ(shown, 2);
}

TEST(HelpLinksTest, AddressesAreSettings)
{
    // Comes before any setting is read or written, because the first comparison needs settings in
    // which no address has been stored yet.
    ScopedHome home;
    const WebAddresses builtIn = WebAddresses::builtIn();
    EXPECT_EQ(WebAddresses::fromSettings().UpdateServer, builtIn.UpdateServer);
    Registry().setValue(
        {Registry::RootKey::CurrentUser, QStringLiteral("Software\\zenLattice\\WebAddresses")},
        QStringLiteral("UpdateServer"), {Registry::Type::Text, QStringLiteral("http://mirror.example")});
    const WebAddresses set = WebAddresses::fromSettings();
    EXPECT_EQ(set.UpdateServer, QStringLiteral("http://mirror.example"));
    // Each address falls back on its own: storing one leaves the others as built in.
    EXPECT_EQ(set.WebSite, builtIn.WebSite);
    // This address has no slash at its end, unlike the test server's, and documentUrl() supplies
    // the one that is needed.
    EXPECT_EQ(UpdateCheck::documentUrl(set.UpdateServer).toString(),
              QStringLiteral("http://mirror.example/LatestZenLatticeVersion.xml"));
}
