#include "base/ZlError.h"
#include "files/LocalFs.h"
#include "platform/CPath.h"
#include "platform/UntrustedLinks.h"

#include "support/FileSizeLimit.h"
#include "support/FollowLink.h"
#include "support/SearchPath.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user and group the planted files belong to.
constexpr uid_t kOther = 65534;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString ownerName(uid_t uid)
{
    const passwd* pw = ::getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("uid %1").arg(uid);
}

QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The run question of a trusted page: not the web's, and it says why it asks.
const QString kLocalQuestion =
    QStringLiteral("SECURITY WARNING:\r\nThis command may run or read a file that another user has put there "
                   "or changed.\r\n\r\nDo you really want to run \r\n");

// What following one run link of a trusted page did.
struct Outcome
{
    QString question;    // the run question, when one was asked
    QStringList started; // the program and its arguments, when one started
    QString workingDir;
    QString refused;      // the message of a command that did not start
    QStringList byHandle; // the arguments handed on by their handles
};

// Follows a run link as the window does; the question, if any, gets `answer`, and `whileAsked`
// happens while it is on screen.
Outcome followRun(const QString& link, const QString& page, MsgBox::Answer answer = MsgBox::Answer::No,
                  const std::function<void()>& whileAsked = {})
{
    const Followed f = follow(link, page, answer, false, whileAsked);
    for (const MsgBox::Request& r : testDoubles().msgBox.shown) {
        EXPECT_TRUE(r.text.startsWith(kLocalQuestion)) << r.text.toStdString();
        EXPECT_EQ(r.defaultButton, 1); // No
    }
    EXPECT_LE(testDoubles().shell.calls.size(), 1u);
    Outcome out;
    out.question = f.question;
    out.refused = f.refused;
    if (f.started) {
        out.started = QStringList(f.started->target) + f.started->arguments;
        out.workingDir = f.started->workingDir;
        out.byHandle = f.started->byHandle;
    }
    return out;
}

// Folders of a test's own, each with a page, beside the page the user's own `run.sh` and `bin/tool`,
// and a search path that holds none of the names the links use unless a test puts them there.
class SharedFolderRunLinks : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root;
    QString bin; // the search path

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = canonical(dir.path());
        ASSERT_EQ(::chmod(native(root).constData(), 0755), 0);
        bin = at("path");
        ASSERT_TRUE(QDir().mkpath(bin));
    }
    QString at(const QString& name) const { return root + u'/' + name; }
    // A folder with the given mode (set as it stands, whatever the umask), its page, and the user's
    // own scripts beside the page.
    QString pageIn(const QString& folder, mode_t mode)
    {
        const QString f = at(folder);
        EXPECT_TRUE(QDir().mkpath(f + QStringLiteral("/bin")));
        EXPECT_EQ(::chmod(native(f).constData(), mode), 0);
        EXPECT_EQ(::chmod(native(f + QStringLiteral("/bin")).constData(), 0755), 0);
        ScopedSearchPath::make(f + QStringLiteral("/run.sh"), true);
        ScopedSearchPath::make(f + QStringLiteral("/bin/tool"), true);
        QFile page(f + QStringLiteral("/p.wvm"));
        EXPECT_TRUE(page.open(QIODevice::WriteOnly));
        return page.fileName();
    }
};

// Only root can give a file to another user; the tests that need one say so elsewhere.
#define NEEDS_ANOTHER_USER()                                                                                 \
    if (::geteuid() != 0)                                                                                    \
    GTEST_SKIP() << "files of another user can only be made by root; this test runs as uid " << ::geteuid()

} // namespace

// The user's own programs beside a trusted page start as before, with no question, in the page's
// folder: in a plain folder and in one whose name holds a backslash, which only the user may change.
// A relative path leaves its ".." to the system, which goes up from a linked folder's target; a
// leading "\" is the root, as in a link to a file.
TEST_F(SharedFolderRunLinks, TheUsersOwnProgramsStartUnasked)
{
    const ScopedSearchPath searchPath(native(bin), root);
    struct Folder
    {
        const char* name;
        mode_t mode;
    };
    for (const Folder folder : {Folder{"plain", 0755}, Folder{"a\\b", 0700}}) {
        const QString page = pageIn(QLatin1String(folder.name), folder.mode);
        const QString f = at(QLatin1String(folder.name));
        struct Case
        {
            QString link;
            QStringList started;
        };
        const Case cases[] = {
            {QStringLiteral("run.sh"), {f + QStringLiteral("/run.sh")}},
            {QStringLiteral("./run.sh"), {f + QStringLiteral("/run.sh")}},
            {QStringLiteral("run.sh a b"),
             {f + QStringLiteral("/run.sh"), QStringLiteral("a"), QStringLiteral("b")}},
            {QStringLiteral("bin/tool arg"), {f + QStringLiteral("/bin/tool"), QStringLiteral("arg")}},
            {QStringLiteral("bin\\tool arg"), {f + QStringLiteral("/bin/tool"), QStringLiteral("arg")}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(folder.name) + ": " + c.link.toStdString());
            const Outcome o = followRun(c.link, page, MsgBox::Answer::Yes);
            EXPECT_TRUE(o.question.isEmpty()) << o.question.toStdString();
            EXPECT_EQ(o.started, c.started);
            EXPECT_EQ(o.workingDir, f);
            EXPECT_TRUE(o.refused.isEmpty()) << o.refused.toStdString();
        }
    }
}

TEST_F(SharedFolderRunLinks, DotDotAndARootedBackslashAreReadAsTheSystemAndAFileLinkReadThem)
{
    const ScopedSearchPath searchPath(native(bin), root);
    const QString page = pageIn(QStringLiteral("p"), 0755);
    // "sub" leads two folders down: the system's "sub/../.." is the page's folder, the text's the
    // one above it. Each holds a "tool", and the page's folder a "bin/sh".
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("p/f/g"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("f/g"), at(QStringLiteral("p/sub"))));
    ScopedSearchPath::make(at(QStringLiteral("p/tool")), true);
    ScopedSearchPath::make(at(QStringLiteral("tool")), true);
    ScopedSearchPath::make(at(QStringLiteral("p/bin/sh")), true);
    struct Case
    {
        QString link;
        QString program; // the file that starts
        QStringList arguments;
        bool asFileLink; // a link to a file of that text leads to the same file
    };
    const Case cases[] = {
        {QStringLiteral("sub/../../tool"), at(QStringLiteral("p/tool")), {}, false},
        {QStringLiteral("sub\\..\\..\\tool x"), at(QStringLiteral("p/tool")), {QStringLiteral("x")}, false},
        {QStringLiteral("\\bin\\sh -c true"),
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("true")},
         true},
        {QStringLiteral(".\\bin\\sh"), QStringLiteral("/bin/sh"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const Outcome o = followRun(c.link, page, MsgBox::Answer::Yes);
        EXPECT_TRUE(o.question.isEmpty()) << o.question.toStdString();
        ASSERT_FALSE(o.started.isEmpty()) << o.refused.toStdString();
        EXPECT_EQ(canonical(o.started[0]), canonical(c.program)) << o.started[0].toStdString();
        EXPECT_EQ(o.started.mid(1), c.arguments);
        EXPECT_EQ(o.workingDir, at(QStringLiteral("p")));
        if (c.asFileLink) {
            EXPECT_EQ(LocalFs::nativePath(CPath::GetAnyAbsolutePath(page, c.link.section(u' ', 0, 0))),
                      o.started[0]);
        }
    }
}

// Another user's files in a sticky folder beside the user's page: a bare name is the program on the
// search path; only when the search path has none is the one beside the page taken. Every command
// of a page in a folder others may add files to asks first, the question naming the folder and who
// may add files to it, and a program others put there or may change by its file and owner too; No
// starts nothing, Yes that very file. So for a program the user owns in a folder others may change,
// or that others may write.
TEST_F(SharedFolderRunLinks, AProgramOthersPutOrMayChangeBesideThePageStartsOnlyAfterTheQuestion)
{
    NEEDS_ANOTHER_USER();
    const QString page = pageIn(QStringLiteral("shared"), 01777);
    const QString shared = at(QStringLiteral("shared"));
    // Planted: an executable "sort" and a link "gzip" to the system's shell.
    const QString sort = shared + QStringLiteral("/sort"), gzip = shared + QStringLiteral("/gzip");
    ScopedSearchPath::make(sort, true);
    ASSERT_EQ(::chmod(native(sort).constData(), 0755), 0);
    ASSERT_EQ(::chown(native(sort).constData(), kOther, kOther), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), gzip));
    ASSERT_EQ(::lchown(native(gzip).constData(), kOther, kOther), 0);
    // The user's own programs in a folder a group may write, in one everyone may, and one everyone
    // may write itself.
    pageIn(QStringLiteral("group"), 0770);
    ASSERT_EQ(::chown(native(at(QStringLiteral("group"))).constData(), uid_t(-1), kOther), 0);
    pageIn(QStringLiteral("world"), 0777);
    ScopedSearchPath::make(shared + QStringLiteral("/bin/open"), true);
    ASSERT_EQ(::chmod(native(shared + QStringLiteral("/bin/open")).constData(), 0777), 0);
    // The kernel may refuse to follow another user's link in a sticky folder others may write.
    const bool linkFollowed = ::access(native(gzip).constData(), X_OK) == 0;
    const QString other = ownerName(kOther), me = ownerName(::geteuid());
    const QString sh = canonical(QStringLiteral("/bin/sh"));
    const QString folder = QStringLiteral("The page's folder ") + shared + QStringLiteral(" belongs to ") +
                           me + QStringLiteral(", and others may add files to it.");
    // A script handed on by its handle starts as the system starts it, through the interpreter its
    // first line names.
    const QString interpreter = QStringLiteral("/bin/sh");

    struct Case
    {
        QString link;
        bool onSearchPath;     // the search path holds "sort" and "gzip"
        QStringList named;     // the question names these (the file, its owner, ...)
        QStringList startsYes; // and Yes starts this; empty: refused, nothing asked
    };
    const std::vector<Case> cases = {
        {QStringLiteral("sort notes.txt"),
         true,
         {bin + QStringLiteral("/sort notes.txt ?"), folder},
         {bin + QStringLiteral("/sort"), QStringLiteral("notes.txt")}},
        {QStringLiteral("gzip -d notes.gz"),
         true,
         {folder},
         {bin + QStringLiteral("/gzip"), QStringLiteral("-d"), QStringLiteral("notes.gz")}},
        {QStringLiteral("sort notes.txt"),
         false,
         {sort + QStringLiteral(" notes.txt ?"), sort + QStringLiteral(" belongs to ") + other + u'.',
          folder},
         {interpreter, sort, QStringLiteral("notes.txt")}},
        {QStringLiteral("./sort"),
         false,
         {sort + QStringLiteral(" belongs to ") + other + u'.'},
         {interpreter, sort}},
        {QStringLiteral("gzip -d notes.gz"),
         false,
         {gzip + QStringLiteral(" -d notes.gz ?"), gzip + QStringLiteral(" is the program ") + sh + u'.',
          QStringLiteral(" is reached through ") + gzip + QStringLiteral(", a link of ") + other + u'.'},
         linkFollowed ? QStringList{sh, QStringLiteral("-d"), QStringLiteral("notes.gz")} : QStringList{}},
        {QStringLiteral("../group/bin/tool"),
         false,
         {at(QStringLiteral("group/bin/tool")) + QStringLiteral(" belongs to ") + me +
          QStringLiteral(", and others may change its folder ") + at(QStringLiteral("group")) + u'.'},
         {interpreter, at(QStringLiteral("group/bin/tool"))}},
        {QStringLiteral("../world/run.sh"),
         false,
         {at(QStringLiteral("world/run.sh")) + QStringLiteral(" belongs to ") + me +
          QStringLiteral(", and others may change its folder ") + at(QStringLiteral("world")) + u'.'},
         {interpreter, at(QStringLiteral("world/run.sh"))}},
        {QStringLiteral("bin/open"),
         false,
         {shared + QStringLiteral("/bin/open belongs to ") + me +
          QStringLiteral(", and others may change it.")},
         {shared + QStringLiteral("/bin/open")}},
        // The user's own scripts there: what they read may be another's.
        {QStringLiteral("run.sh"), false, {folder}, {shared + QStringLiteral("/run.sh")}},
        {QStringLiteral("bin/tool arg"),
         false,
         {folder},
         {shared + QStringLiteral("/bin/tool"), QStringLiteral("arg")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString() + (c.onSearchPath ? " (on the search path)" : ""));
        QFile::remove(bin + QStringLiteral("/sort"));
        QFile::remove(bin + QStringLiteral("/gzip"));
        if (c.onSearchPath) {
            ScopedSearchPath::make(bin + QStringLiteral("/sort"), true);
            ScopedSearchPath::make(bin + QStringLiteral("/gzip"), true);
        }
        const ScopedSearchPath searchPath(native(bin), root);
        const Outcome no = followRun(c.link, page, MsgBox::Answer::No);
        EXPECT_TRUE(no.started.isEmpty());
        if (c.startsYes.isEmpty()) {
            EXPECT_TRUE(no.question.isEmpty()) << no.question.toStdString();
            EXPECT_FALSE(no.refused.isEmpty());
            continue;
        }
        for (const QString& part : c.named)
            EXPECT_TRUE(no.question.contains(part))
                << no.question.toStdString() << "\nnames no " << part.toStdString();
        const Outcome yes = followRun(c.link, page, MsgBox::Answer::Yes);
        EXPECT_EQ(yes.question, no.question);
        EXPECT_EQ(yes.started, c.startsYes);
        EXPECT_EQ(yes.workingDir, shared);
    }
}

// An open link to a program beside a trusted page starts it as a run link would: one another user
// put there only after the question, which names it and its owner; the user's own in the user's own
// folder at once.
TEST_F(SharedFolderRunLinks, AnOpenLinkToAProgramOthersPutThereAsksToo)
{
    NEEDS_ANOTHER_USER();
    const QString sharedPage = pageIn(QStringLiteral("shared"), 01777);
    const QString ownPage = pageIn(QStringLiteral("own"), 0755);
    const QString planted = at(QStringLiteral("shared/tidy.sh"));
    ScopedSearchPath::make(planted, true);
    ASSERT_EQ(::chown(native(planted).constData(), kOther, kOther), 0);
    const ScopedSearchPath searchPath(native(bin), root);
    for (const bool own : {false, true}) {
        const QString link = own ? QStringLiteral("run.sh x") : QStringLiteral("tidy.sh x");
        SCOPED_TRACE(link.toStdString());
        const UntrustedLinks::Decision d =
            UntrustedLinks::decide({link, true, false}, own ? ownPage : sharedPage, true);
        EXPECT_EQ(d.action, UntrustedLinks::Decision::Action::Run);
        EXPECT_EQ(d.ask, !own);
        if (!own) {
            EXPECT_EQ(d.target, planted + QStringLiteral(" x"));
            ASSERT_FALSE(d.command.why.isEmpty());
            EXPECT_EQ(d.command.why[0], planted + QStringLiteral(" belongs to ") + ownerName(kOther) + u'.');
        }
    }
}

// What the question named is what a Yes starts: the planted file replaced, or the planted link
// pointed elsewhere, while the question is on screen starts nothing, and says so.
TEST_F(SharedFolderRunLinks, AFileReplacedWhileAskedStartsNothing)
{
    NEEDS_ANOTHER_USER();
    const QString page = pageIn(QStringLiteral("shared"), 01777);
    const QString shared = at(QStringLiteral("shared"));
    const ScopedSearchPath searchPath(native(bin), root);
    for (const char* name : {"sort", "other"}) {
        const QString file = shared + u'/' + QLatin1String(name);
        ScopedSearchPath::make(file, true);
        ASSERT_EQ(::chmod(native(file).constData(), 0755), 0);
        ASSERT_EQ(::chown(native(file).constData(), kOther, kOther), 0);
    }
    const Outcome o = followRun(QStringLiteral("sort notes.txt"), page, MsgBox::Answer::Yes, [&] {
        ASSERT_EQ(::rename(native(shared + QStringLiteral("/other")).constData(),
                           native(shared + QStringLiteral("/sort")).constData()),
                  0);
    });
    EXPECT_FALSE(o.question.isEmpty());
    EXPECT_TRUE(o.started.isEmpty());
    EXPECT_TRUE(o.refused.contains(QLatin1String("changed after the question"))) << o.refused.toStdString();
}

// What a run link's program reads is chosen by whoever may put files where it reads them: the
// page's folder, which the command starts in, and the page itself, which names the command. A run
// link of the user's own page in a folder only the user may change starts at once; anywhere another
// user may have put the script, the Makefile or the page (here really put there by user 65534) it
// asks, naming the folder or page and who may change it, and a script another user put there by its
// file and owner too. No starts nothing, Yes exactly the command: a script whose name others could
// make lead elsewhere is handed on as the very file the question named.
TEST_F(SharedFolderRunLinks, ARunLinkAsksWhereOthersMayHavePutWhatItReads)
{
    NEEDS_ANOTHER_USER();
    for (const char* program : {"sh", "python3", "make"})
        ScopedSearchPath::make(bin + u'/' + QLatin1String(program), true);
    const QString me = ownerName(::geteuid()), other = ownerName(kOther);
    // The files the commands read, written by the folder's own user or by the other one.
    const auto putFiles = [&](const QString& folder, bool byOther) {
        const auto write = [folder] {
            for (const char* name : {"x.sh", "x.py", "Makefile"}) {
                QFile f(folder + u'/' + QLatin1String(name));
                if (!f.open(QIODevice::WriteOnly) || f.write("true\n") != 5)
                    return 1;
            }
            return 0;
        };
        if (!byOther) {
            ASSERT_EQ(write(), 0);
            return;
        }
        ASSERT_EQ(runInChild(
                      [] {
                          const gid_t none[] = {kOther};
                          return ::setgroups(1, none) == 0 && ::setresgid(kOther, kOther, kOther) == 0 &&
                                 ::setresuid(kOther, kOther, kOther) == 0;
                      },
                      write),
                  0);
    };
    struct Place
    {
        const char* name;
        mode_t mode;
        std::function<void(const QString& folder, const QString& page)> make;
        const char* why;            // which reason the question gives; none: it starts unasked
        bool scriptsOthers = false; // the scripts are the other user's, and the question says so
        bool byHandle = false;      // others may rename the scripts: they go by their handles
    };
    const QString mayAdd = QStringLiteral("The page's folder %1 belongs to ") + me +
                           QStringLiteral(", and others may add files to it.");
    const Place places[] = {
        {"own", 0755, [&](const QString& f, const QString&) { putFiles(f, false); }, nullptr},
        {"sticky", 01777, [&](const QString& f, const QString&) { putFiles(f, true); }, "others may add",
         true, true},
        {"group", 0775,
         [&](const QString& f, const QString&) {
             ASSERT_EQ(::chown(native(f).constData(), uid_t(-1), kOther), 0);
             putFiles(f, false);
         },
         "others may add", false, true},
        {"others-page", 0755,
         [&](const QString& f, const QString& page) {
             putFiles(f, false);
             ASSERT_EQ(::chown(native(page).constData(), kOther, kOther), 0);
         },
         "page"},
        {"open-page", 0755,
         [&](const QString& f, const QString& page) {
             putFiles(f, false);
             ASSERT_EQ(::chmod(native(page).constData(), 0666), 0);
         },
         "open page"},
        {"others-folder", 0755,
         [&](const QString& f, const QString&) {
             putFiles(f, false);
             ASSERT_EQ(::chown(native(f).constData(), kOther, kOther), 0);
         },
         "other's folder", false, true},
    };
    const auto why = [&](const char* kind, const QString& folder, const QString& page) {
        const QString k = QLatin1String(kind);
        if (k == QLatin1String("others may add"))
            return mayAdd.arg(folder);
        if (k == QLatin1String("page"))
            return QStringLiteral("The page ") + page + QStringLiteral(" belongs to ") + other + u'.';
        if (k == QLatin1String("open page"))
            return QStringLiteral("The page ") + page + QStringLiteral(" belongs to ") + me +
                   QStringLiteral(", and others may change it.");
        return QStringLiteral("The page's folder ") + folder + QStringLiteral(" belongs to ") + other + u'.';
    };
    const ScopedSearchPath searchPath(native(bin), root);
    for (const Place& place : places) {
        const QString page = pageIn(QLatin1String(place.name), place.mode);
        const QString f = at(QLatin1String(place.name));
        place.make(f, page);
        for (const char* link : {"sh x.sh", "python3 x.py", "make"}) {
            SCOPED_TRACE(std::string(place.name) + ": " + link);
            const QStringList words = QString::fromLatin1(link).split(u' ');
            const QStringList command = QStringList(bin + u'/' + words[0]) + words.mid(1);
            if (!place.why) {
                const Outcome o = followRun(QLatin1String(link), page, MsgBox::Answer::No);
                EXPECT_TRUE(o.question.isEmpty()) << o.question.toStdString();
                EXPECT_EQ(o.started, command);
                EXPECT_EQ(o.workingDir, f);
                continue;
            }
            const Outcome no = followRun(QLatin1String(link), page, MsgBox::Answer::No);
            EXPECT_TRUE(no.started.isEmpty());
            const QString script = words.size() > 1 ? f + u'/' + words[1] : QString();
            const QString scriptWhy =
                place.scriptsOthers && !script.isEmpty()
                    ? script + QStringLiteral(" belongs to ") + other + QStringLiteral(".\r\n")
                    : QString();
            EXPECT_EQ(no.question, kLocalQuestion + command.join(u' ') + QStringLiteral(" ?\r\n\r\n") +
                                       scriptWhy + why(place.why, f, page));
            const Outcome yes = followRun(QLatin1String(link), page, MsgBox::Answer::Yes);
            EXPECT_EQ(yes.question, no.question);
            QStringList started = command;
            if (place.byHandle && !script.isEmpty())
                started[1] = script;
            EXPECT_EQ(yes.started, started);
            EXPECT_EQ(yes.byHandle,
                      place.byHandle && !script.isEmpty() ? QStringList{script} : QStringList{});
            EXPECT_EQ(yes.workingDir, f);
        }
    }
}

// A ".jar" link runs under the search path's java, by its full path, on a trusted page as on any:
// one that a relative entry of the search path finds (here the working folder's, before the
// search path's own) is no java; with no java on the search path the link is refused as a program
// that is not there is.
TEST_F(SharedFolderRunLinks, AnArchiveRunsUnderTheSearchPathsJavaAlone)
{
    const QString page = pageIn(QStringLiteral("own"), 0755);
    const QString f = at(QStringLiteral("own"));
    ScopedSearchPath::make(f + QStringLiteral("/app.jar"), false);
    ScopedSearchPath::make(bin + QStringLiteral("/java"), true);
    ASSERT_TRUE(QDir().mkpath(at(QStringLiteral("rel"))));
    ScopedSearchPath::make(at(QStringLiteral("rel/java")), true);
    struct Case
    {
        QByteArray searchPath;
        QStringList started; // empty: refused
    };
    const QStringList started{bin + QStringLiteral("/java"), QStringLiteral("-jar"),
                              f + QStringLiteral("/app.jar"), QStringLiteral("in.txt")};
    const QString none = at(QStringLiteral("none"));
    ASSERT_TRUE(QDir().mkpath(none));
    const Case cases[] = {
        {native(bin), started},
        {"rel:" + native(bin), started},
        {"rel::.:" + native(bin), started},
        {"rel::.:" + native(none), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.searchPath.toStdString());
        const ScopedSearchPath searchPath(c.searchPath, root);
        for (const bool open : {false, true}) {
            const QString link =
                open ? f + QStringLiteral("/app.jar in.txt") : QStringLiteral("app.jar in.txt");
            testDoubles().reset();
            const UntrustedLinks::Decision d = UntrustedLinks::decide({link, open, !open}, page, true);
            EXPECT_FALSE(d.ask);
            EXPECT_EQ(d.refused(), c.started.isEmpty());
            if (!open) {
                const Outcome o = followRun(link, page);
                EXPECT_TRUE(o.question.isEmpty());
                EXPECT_EQ(o.started, c.started);
                EXPECT_EQ(o.refused.isEmpty(), !c.started.isEmpty());
            }
        }
    }
}
