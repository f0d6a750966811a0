#include "commands/HeldCommand.h"
#include "base/ZlError.h"
#include "commands/Shell.h"
#include "files/AccountList.h"
#include "files/HandlePath.h"
#include "files/PathWalk.h"
#include "files/WhoMayChange.h"
#include "platform/CPath.h"
#include "platform/UntrustedLinks.h"

#include "support/FileSizeLimit.h"
#include "support/FollowLink.h"
#include "support/OtherUserLoop.h"
#include "support/OwnedFiles.h"
#include "support/SearchPath.h"
#include "support/TestAccounts.h"
#include "support/TestDoubles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OwnedFiles;

namespace {

// A team mate, whose primary group is the team's, and a third user outside it.
constexpr uid_t kMate = 65534;
constexpr gid_t kTeam = 65534;
constexpr uid_t kThird = 65533;

// Another user who swaps two names of a folder (RENAME_EXCHANGE) over and over.
class SwapLoop : public OtherUserLoop
{
public:
    SwapLoop(uid_t uid, gid_t gid, const QString& a, const QString& b)
        : OtherUserLoop(uid, gid, [first = native(a), second = native(b)] {
              return ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(),
                                 RENAME_EXCHANGE) == 0;
          })
    {
    }
};

class HeldCommandTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root;
    QString bin; // the search path: sh and python3 of the test's own

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = canonical(dir.path());
        ASSERT_EQ(::chmod(native(root).constData(), 0755), 0);
        bin = at(QStringLiteral("path"));
        makeFolder(bin, 0755);
        for (const char* program : {"sh", "python3"})
            makeFile(bin + u'/' + QLatin1String(program), "#!/bin/sh\n", 0755);
    }
    QString at(const QString& name) const { return root + u'/' + name; }
};

} // namespace

// A walk ends where the system's look-up ends: through links relative and absolute, "..", "."
// and empty parts; a name that is not there, a file asked for as a folder and a loop of links
// end it with the system's error.
TEST_F(HeldCommandTest, AWalkEndsWhereTheSystemsLookUpEnds)
{
    makeFolder(at(QStringLiteral("a/b")), 0755);
    makeFile(at(QStringLiteral("a/b/f")), "x", 0644);
    makeLink(QStringLiteral("b/f"), at(QStringLiteral("a/rel")));
    makeLink(at(QStringLiteral("a/b")), at(QStringLiteral("abs")));
    makeLink(QStringLiteral("../rel"), at(QStringLiteral("a/b/up")));
    makeLink(QStringLiteral("loop2"), at(QStringLiteral("loop1")));
    makeLink(QStringLiteral("loop1"), at(QStringLiteral("loop2")));
    struct Case
    {
        const char* path;
        int error;
    };
    const Case cases[] = {
        {"a/b/f", 0},         {"a/rel", 0},      {"abs/f", 0},         {"abs/up", 0},
        {"a/./b//../b/f", 0}, {"abs/../rel", 0}, {"a/b/", 0},          {"a/b/f/", ENOTDIR},
        {"a/b/none", ENOENT}, {"loop1", ELOOP},  {"a/b/f/x", ENOTDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QByteArray path = native(root) + '/' + c.path;
        const PathWalk w = PathWalk::walk(path);
        EXPECT_EQ(w.error(), c.error);
        struct stat st
        {
        };
        ASSERT_EQ(::stat(path.constData(), &st) == 0, c.error == 0);
        if (c.error != 0)
            continue;
        struct stat held
        {
        };
        ASSERT_EQ(::fstat(w.handle(), &held), 0);
        EXPECT_EQ(held.st_ino, st.st_ino);
        EXPECT_EQ(w.end().st.st_ino, st.st_ino);
        EXPECT_EQ(HandlePath::nameOf(w.handle()), native(canonical(QString::fromLocal8Bit(path))));
    }
    EXPECT_EQ(PathWalk::walk("").error(), ENOENT);
    // Relative to a folder it holds: the folder renamed away still is where the walk starts.
    const PathWalk folder = PathWalk::walk(native(at(QStringLiteral("a/b"))));
    ASSERT_TRUE(folder.ended());
    ASSERT_EQ(::rename(native(at(QStringLiteral("a"))).constData(),
                       native(at(QStringLiteral("moved"))).constData()),
              0);
    makeFolder(at(QStringLiteral("a/b")), 0755);
    const PathWalk file = PathWalk::walk("f", folder.handle());
    ASSERT_TRUE(file.ended());
    EXPECT_EQ(QFile::decodeName(file.end().path), at(QStringLiteral("moved/b/f")));
    EXPECT_EQ(QFile::decodeName(file.folder().path), at(QStringLiteral("moved/b")));
}

// The real start: the program, the folder it starts in and a file handed on by its handle are the
// ones held, though all three were renamed and others put in their place meanwhile.
TEST_F(HeldCommandTest, TheRealStartRunsTheHeldProgramInTheHeldFolderWithTheHeldFile)
{
    // A folder others may change, so that every name in it goes by its handle.
    const QString open = at(QStringLiteral("open"));
    makeFolder(open, 0777);
    const QString out = at(QStringLiteral("out.txt"));
    const auto put = [&](const QString& folder, const QByteArray& who) {
        makeFolder(folder, 0755);
        makeFile(folder + QStringLiteral("/prog"),
                 "#!/bin/sh\n{ echo " + who + "; pwd -P; cat \"$1\"; } > '" + native(out) + "'\n", 0755);
        makeFile(folder + QStringLiteral("/data"), who + "-data\n", 0644);
    };
    const QString folder = open + QStringLiteral("/work");
    put(folder, "held");

    HeldCommand::Request r;
    r.pageFolder = folder;
    r.startsIn = HeldCommand::StartsIn::PageFolder;
    r.program = folder + QStringLiteral("/prog");
    r.arguments = {QStringLiteral("data")};
    r.judge = false;
    const auto held = HeldCommand::judge(r);
    ASSERT_EQ(held->error(), 0);

    ASSERT_EQ(::rename(native(folder).constData(), native(open + QStringLiteral("/away")).constData()), 0);
    put(folder, "other");
    const auto real = Shell::createReal();
    const ScopedService<Shell> shell(*real);
    QString changed;
    ASSERT_EQ(held->start(r.program, false, changed), HeldCommand::Outcome::Started);
    const QDeadlineTimer deadline(20000);
    while (fileBytes(out).count('\n') < 3 && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(fileBytes(out), "held\n" + native(open) + "/away\nheld-data\n");
}

// What starts is what the question named, while a team mate swaps names over and over from another
// process: a link to the page's folder in the team's folder, a folder on the program's way, the
// script handed to an interpreter. Each command asks; a Yes starts a file of the owner the question
// named, never the other one, or nothing, saying the file changed.
TEST_F(HeldCommandTest, WhatStartsIsWhatTheQuestionNamedWhileATeamMateSwapsNames)
{
    NEEDS_ANOTHER_USER();
    const ScopedSearchPath searchPath(native(bin), root);
    const QString mate = WhoMayChange::ownerName(kMate), third = WhoMayChange::ownerName(kThird);
    const QString me = WhoMayChange::ownerName(::geteuid());
    struct Scenario
    {
        const char* name;
        std::function<void(const QString& team)> make;
        const char *swapA, *swapB; // in the team's folder
        const char* page;          // in the team's folder
        const char* link;
        int file; // the file whose owner is checked: -1 the program, else the argument
        QString owners[2];
        // The checked file itself is renamed, which changes it (its change time): every start may
        // be refused.
        bool renamed = false;
    };
    const Scenario scenarios[] = {
        {"a link to the page's folder",
         [&](const QString& team) {
             makeFolder(at(QStringLiteral("own/proj")), 0755);
             makeFile(at(QStringLiteral("own/proj/build.sh")), "true\n", 0644);
             makeFile(at(QStringLiteral("own/proj/p.wvm")), "", 0644);
             makeFolder(at(QStringLiteral("mate")), 0755, kMate, kTeam);
             makeFolder(at(QStringLiteral("mate/proj")), 0755, kMate, kTeam);
             makeFile(at(QStringLiteral("mate/proj/build.sh")), "evil\n", 0644, kMate, kTeam);
             makeLink(at(QStringLiteral("own/proj")), team + QStringLiteral("/proj"));
             makeLink(at(QStringLiteral("mate/proj")), team + QStringLiteral("/theirs"), kMate);
         },
         "proj",
         "theirs",
         "proj/p.wvm",
         "sh build.sh",
         0,
         {me, mate}},
        {"a folder on the program's way",
         [&](const QString& team) {
             makeFile(team + QStringLiteral("/p.wvm"), "", 0644);
             for (const char* folder : {"sub", "other"})
                 makeFolder(team + u'/' + QLatin1String(folder), 0755, kMate, kTeam);
             makeFile(team + QStringLiteral("/sub/tool"), "#!/bin/sh\n", 0755, kMate, kTeam);
             makeFile(team + QStringLiteral("/other/tool"), "#!/bin/sh\n", 0755, kThird, kTeam);
         },
         "sub",
         "other",
         "p.wvm",
         "sub/tool",
         0, // a script handed on by its handle to the interpreter its first line names
         {mate, third}},
        {"the script of an interpreter",
         [&](const QString& team) {
             makeFile(team + QStringLiteral("/p.wvm"), "", 0644);
             makeFile(team + QStringLiteral("/s.sh"), "true\n", 0644, kMate, kTeam);
             makeFile(team + QStringLiteral("/evil"), "reboot\n", 0644, kThird, kTeam);
         },
         "s.sh",
         "evil",
         "p.wvm",
         "sh s.sh",
         0,
         {mate, third},
         true},
    };
    int scenario = 0;
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        const QString team = at(QStringLiteral("team%1").arg(++scenario));
        makeFolder(team, 02775, uid_t(-1), kTeam);
        s.make(team);
        const SwapLoop loop(kMate, kTeam, team + u'/' + QLatin1String(s.swapA),
                            team + u'/' + QLatin1String(s.swapB));
        ASSERT_TRUE(loop.running());
        int started = 0;
        for (int i = 0; i < 40; ++i) {
            const Followed f =
                follow(QLatin1String(s.link), team + u'/' + QLatin1String(s.page), MsgBox::Answer::Yes);
            ASSERT_FALSE(f.question.isEmpty()) << "started unasked";
            if (!f.started) {
                EXPECT_TRUE(f.refused.contains(QLatin1String("changed after the question")))
                    << f.refused.toStdString();
                continue;
            }
            ++started;
            const FakeShell::Call::File file =
                s.file < 0 ? f.started->program : f.started->argumentFiles.at(size_t(s.file));
            const QString owner = WhoMayChange::ownerName(file.owner);
            ASSERT_TRUE(owner == s.owners[0] || owner == s.owners[1]) << owner.toStdString();
            const QString other = owner == s.owners[0] ? s.owners[1] : s.owners[0];
            // The question names who the started file belongs to, unless it is the user's own.
            const QString belongs = QStringLiteral(" belongs to ");
            if (owner != me) {
                EXPECT_TRUE(f.question.contains(belongs + owner)) << f.question.toStdString();
            }
            if (other != me) {
                EXPECT_FALSE(f.question.contains(belongs + other) ||
                             f.question.contains(QStringLiteral(", a link of ") + other))
                    << f.question.toStdString() << "\nstarted a file of " << owner.toStdString();
            }
        }
        if (!s.renamed) {
            EXPECT_GT(started, 0);
        }
        EXPECT_GT(loop.rounds(), 1);
    }
}

// Every file a command names, however its path is written: the program, each argument that names a
// file (read from the folder the command starts in), and the folder a program or script stands in.
// The page is the user's own, in a folder only the user may change; where another user owns or may
// change a file the command names, or may add files beside it, the command asks, naming the file and
// why; No starts nothing, Yes starts the command, a file others could rename by its handle. The
// user's own files in the user's own folders and the system's programs start unasked.
TEST_F(HeldCommandTest, EveryFileACommandNamesIsJudgedHoweverItsPathIsWritten)
{
    NEEDS_ANOTHER_USER();
    const QString home = at(QStringLiteral("home"));
    makeFolder(home, 0755);
    const QString page = home + QStringLiteral("/p.wvm");
    makeFile(page, "", 0644);
    makeFile(home + QStringLiteral("/own.sh"), "true\n", 0644);
    const QString team = at(QStringLiteral("srv/team"));
    makeFolder(team, 02775, uid_t(-1), kTeam);
    makeFile(team + QStringLiteral("/x.sh"), "true\n", 0644);
    makeFile(team + QStringLiteral("/tool.sh"), "#!/bin/sh\n", 0755, kMate, kTeam);
    const QString shared = at(QStringLiteral("shared"));
    makeFolder(shared, 01777);
    makeFile(shared + QStringLiteral("/x.sh"), "true\n", 0644, kMate, kTeam);
    makeFile(shared + QStringLiteral("/t.py"), "import helper\n", 0644);
    makeLink(shared, home + QStringLiteral("/scripts"));
    makeFolder(home + QStringLiteral("/sub"), 02775, uid_t(-1), kTeam);
    makeFile(home + QStringLiteral("/sub/x.py"), "pass\n", 0644);
    const ScopedSearchPath searchPath(native(bin), root);
    const QString mate = WhoMayChange::ownerName(kMate), me = WhoMayChange::ownerName(::geteuid());

    struct Case
    {
        QString link;
        bool open;
        QString why;         // a reason the question gives; empty: it starts unasked
        QStringList started; // what a Yes starts (an argument handed on by its handle as its file)
    };
    const QString sh = bin + QStringLiteral("/sh"), py = bin + QStringLiteral("/python3");
    const Case cases[] = {
        {QStringLiteral("sh own.sh"), false, {}, {sh, QStringLiteral("own.sh")}},
        {QStringLiteral("sh /etc/hostname"), false, {}, {sh, QStringLiteral("/etc/hostname")}},
        {QStringLiteral("sh ") + team + QStringLiteral("/x.sh"),
         false,
         team + QStringLiteral("/x.sh belongs to ") + me +
             QStringLiteral(", and others may change its folder ") + team + u'.',
         {sh, team + QStringLiteral("/x.sh")}},
        {QStringLiteral("sh ../shared/x.sh"),
         false,
         shared + QStringLiteral("/x.sh belongs to ") + mate + u'.',
         {sh, shared + QStringLiteral("/x.sh")}},
        {QStringLiteral("sh scripts/x.sh"),
         false,
         shared + QStringLiteral("/x.sh belongs to ") + mate + u'.',
         {sh, shared + QStringLiteral("/x.sh")}},
        {QStringLiteral("python3 sub/x.py"),
         false,
         home + QStringLiteral("/sub/x.py belongs to ") + me +
             QStringLiteral(", and others may change its folder ") + home + QStringLiteral("/sub."),
         {py, home + QStringLiteral("/sub/x.py")}},
        {QStringLiteral("python3 ../shared/t.py"),
         false,
         shared + QStringLiteral("/t.py belongs to ") + me +
             QStringLiteral(", and others may add files to its folder ") + shared + u'.',
         {py, QStringLiteral("../shared/t.py")}},
        // A script handed on by its handle starts through the interpreter its first line names.
        {team + QStringLiteral("/tool.sh a"),
         false,
         team + QStringLiteral("/tool.sh belongs to ") + mate + u'.',
         {QStringLiteral("/bin/sh"), team + QStringLiteral("/tool.sh"), QStringLiteral("a")}},
        {team + QStringLiteral("/tool.sh"),
         true,
         team + QStringLiteral("/tool.sh belongs to ") + mate + u'.',
         {QStringLiteral("/bin/sh"), team + QStringLiteral("/tool.sh")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        expectJudged(c.link, page, c.open, c.why, c.started);
    }
}

// A group counts as others' only where an account other than the user and root has it: as a member
// of any entry with its number or as its primary group, a member that is no account counting as
// another. A group nobody has is nobody's. Where the name service may lack accounts, a group the
// lists do not show to be the user's alone counts as others'. So a run link in the user's own
// group-writable folder asks exactly where others may add files to it. Run as a user of accounts of
// the test's own.
TEST_F(HeldCommandTest, AGroupIsOthersOnlyWhereAnotherAccountHasIt)
{
    NEEDS_ANOTHER_USER();
    constexpr uid_t kAlice = 64900, kMallory = 64901;
    constexpr gid_t kCrew = 64910;
    const QByteArray partial = "passwd: files [NOTFOUND=return] ldap\ngroup:\tfiles ldap # remote\n";
    struct Case
    {
        const char* name;
        std::vector<TestAccounts::User> users;
        std::vector<TestAccounts::Group> groups;
        QByteArray nameService; // empty: the system's
        gid_t folderGroup;
        bool others;
    };
    const TestAccounts::User alice{"alice", kAlice}, mallory{"mallory", kMallory};
    const Case cases[] = {
        {"alice alone in her private group", {alice}, {}, {}, kAlice, false},
        {"an account whose primary group is alice's",
         {alice, {"mallory", kMallory, kAlice}},
         {},
         {},
         kAlice,
         true},
        {"a second entry of alice's group's number, with a member",
         {alice, mallory},
         {{"alice-too", kAlice, {"mallory"}}},
         {},
         kAlice,
         true},
        {"a group no account has", {alice, mallory}, {{"crew", kCrew, {}}}, {}, kCrew, false},
        {"a group of alice and root",
         {alice, mallory},
         {{"crew", kCrew, {"root", "alice"}}},
         {},
         kCrew,
         false},
        {"a member that is no account", {alice}, {{"crew", kCrew, {"alice", "ghost"}}}, {}, kCrew, true},
        {"another account a member",
         {alice, mallory},
         {{"crew", kCrew, {"alice", "mallory"}}},
         {},
         kCrew,
         true},
        {"sources that list every account",
         {alice},
         {{"crew", kCrew, {}}},
         "passwd: compat\ngroup: files systemd\n",
         kCrew,
         false},
        {"sources that may lack accounts: alice's own group", {alice}, {}, partial, kAlice, false},
        {"sources that may lack accounts: a group nobody has",
         {alice},
         {{"crew", kCrew, {}}},
         partial,
         kCrew,
         true},
        {"sources that may lack accounts: a group of alice's",
         {alice},
         {{"crew", kCrew, {"alice"}}},
         partial,
         kCrew,
         false},
    };
    const QString folder = at(QStringLiteral("alice"));
    const QString page = folder + QStringLiteral("/p.wvm");
    makeFolder(folder, 0755, kAlice, kAlice);
    makeFile(page, "", 0644, kAlice, kAlice);
    makeFile(folder + QStringLiteral("/s.sh"), "true\n", 0644, kAlice, kAlice);
    const QString addFiles = QStringLiteral("The page's folder ") + folder +
                             QStringLiteral(" belongs to alice, and others may add files to it.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFolder(folder, 02775, kAlice, c.folderGroup);
        const TestAccounts accounts(c.users, c.groups, c.nameService);
        QString why;
        if (!accounts.usable(why))
            GTEST_SKIP() << why.toStdString();
        const int result = runInChild(
            [&] {
                const gid_t groups[] = {kAlice};
                return accounts.enter() && ::setgroups(1, groups) == 0 &&
                       ::setresgid(kAlice, kAlice, kAlice) == 0 && ::setresuid(kAlice, kAlice, kAlice) == 0;
            },
            [&] {
                qputenv("PATH", native(bin));
                const QStringList asked =
                    UntrustedLinks::decide({QStringLiteral("sh s.sh"), false, true}, page, true).command.why;
                return (WhoMayChange::othersGroup(c.folderGroup) == c.others ? 0 : 1) |
                       (asked.contains(addFiles) == c.others ? 0 : 2) | (c.others || asked.isEmpty() ? 0 : 4);
            });
        EXPECT_EQ(result, 0);
    }
}

// Where the user's account and groups come from a directory (sss, ldap), the walked lists lack them
// and may lack other accounts: his own account and groups are read through the name service. His
// private group (his primary group, named as he is, nobody else shown in it) is his alone, so a run
// link to his own group-writable files in his own folder starts unasked; a group in which the
// directory or the lists show another, or another group of his that the lists do not show to be his
// alone, stays others'. Run as an account of a directory that a name service module of the test's
// own gives; its entries are larger than a first buffer holds.
TEST_F(HeldCommandTest, TheUsersOwnGroupsAreReadThroughTheNameService)
{
    NEEDS_ANOTHER_USER();
    constexpr uid_t kDora = 64920, kMallory = 64921;
    constexpr gid_t kCrew = 64930;
    const QByteArray comment(3000, 'd');
    // Dora with her private group made, or given by the case; mallory in the files.
    const TestAccounts::User dora{"dora", kDora, gid_t(-1), comment},
        doraOwnGroup{"dora", kDora, kDora, comment}, mallory{"mallory", kMallory};
    std::vector<QByteArray> manyDoras(300, "dora");
    manyDoras.push_back("root");
    struct Case
    {
        const char* name;
        std::vector<TestAccounts::User> users;   // the files'
        std::vector<TestAccounts::Group> groups; // the files'
        TestAccounts::Directory directory;
        gid_t folderGroup;
        bool others;
    };
    const Case cases[] = {
        {"her private group from the directory", {mallory}, {}, {{dora}, {}}, kDora, false},
        {"her private group showing her and root, larger than a first buffer",
         {mallory},
         {},
         {{doraOwnGroup}, {{"dora", kDora, manyDoras}}},
         kDora,
         false},
        {"her private group from the files",
         {mallory},
         {{"dora", kDora, {}}},
         {{doraOwnGroup}, {}},
         kDora,
         false},
        {"a group of the files naming her alone",
         {mallory},
         {{"crew", kCrew, {"dora"}}},
         {{dora}, {}},
         kCrew,
         false},
        {"her private group showing another member",
         {mallory},
         {},
         {{doraOwnGroup}, {{"dora", kDora, {"dora", "mallory"}}}},
         kDora,
         true},
        {"her private group, another account's primary group in the files",
         {{"mallory", kMallory, kDora}},
         {},
         {{dora}, {}},
         kDora,
         true},
        {"a group of the directory she shares with another",
         {mallory},
         {},
         {{dora}, {{"crew", kCrew, {"dora", "mallory"}}}},
         kCrew,
         true},
        {"a group of the directory showing her alone",
         {mallory},
         {},
         {{dora}, {{"crew", kCrew, {"dora"}}}},
         kCrew,
         true},
        {"her primary group, not named as she is",
         {mallory},
         {},
         {{{"dora", kDora, kCrew, comment}}, {{"staff", kCrew, {}}}},
         kCrew,
         true},
    };
    const QString folder = at(QStringLiteral("dora"));
    const QString page = folder + QStringLiteral("/p.wvm"), script = folder + QStringLiteral("/s.sh");
    const QStringList reasons = {
        QStringLiteral("The page's folder ") + folder +
            QStringLiteral(" belongs to dora, and others may add files to it."),
        QStringLiteral("The page ") + page + QStringLiteral(" belongs to dora, and others may change it."),
        script + QStringLiteral(" belongs to dora, and others may change it."),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeFolder(folder, 02775, kDora, c.folderGroup);
        makeFile(page, "", 0664, kDora, c.folderGroup);
        makeFile(script, "true\n", 0664, kDora, c.folderGroup);
        const TestAccounts accounts(c.users, c.groups, {}, c.directory);
        QString why;
        if (!accounts.usable(why))
            GTEST_SKIP() << why.toStdString();
        const int result = runInChild(
            [&] {
                // The groups a login gives her, by the name service.
                const gid_t primary = c.directory.users.front().primary == gid_t(-1)
                                          ? kDora
                                          : c.directory.users.front().primary;
                return accounts.enter() && ::initgroups("dora", primary) == 0 &&
                       ::setresgid(primary, primary, primary) == 0 && ::setresuid(kDora, kDora, kDora) == 0;
            },
            [&] {
                // The directory's module is what gives her account: the walked lists lack it.
                const passwd* pw = ::getpwuid(kDora);
                const bool given = pw && pw->pw_gecos && QByteArray(pw->pw_gecos) == comment;
                bool walked = false;
                ::setpwent();
                while (const passwd* p = ::getpwent())
                    walked = walked || p->pw_uid == kDora;
                ::endpwent();
                qputenv("PATH", native(bin));
                const QStringList asked =
                    UntrustedLinks::decide({QStringLiteral("sh s.sh"), false, true}, page, true).command.why;
                int wrong = given && !walked ? 0 : 1;
                if (WhoMayChange::othersGroup(c.folderGroup) != c.others)
                    wrong |= 2;
                for (const QString& reason : reasons)
                    if (asked.contains(reason) != c.others)
                        wrong |= 4;
                if (!c.others && !asked.isEmpty())
                    wrong |= 8;
                return wrong;
            });
        EXPECT_EQ(result, 0);
    }
}

// One judgement of a command reads the account list once, however many folders on its ways a group
// may write.
TEST_F(HeldCommandTest, OneJudgementReadsTheAccountListOnce)
{
    const QString folder = at(QStringLiteral("g1/g2/g3"));
    for (const char* name : {"g1", "g1/g2", "g1/g2/g3"})
        makeFolder(at(QLatin1String(name)), 0775);
    makeFile(folder + QStringLiteral("/p.wvm"), "", 0644);
    makeFile(folder + QStringLiteral("/s.sh"), "true\n", 0644);
    HeldCommand::Request r;
    r.page = folder + QStringLiteral("/p.wvm");
    r.pageFolder = folder;
    r.startsIn = HeldCommand::StartsIn::PageFolder;
    r.program = bin + QStringLiteral("/sh");
    r.arguments = {QStringLiteral("s.sh")};
    const int before = AccountList::readings();
    const auto judged = HeldCommand::judge(r);
    ASSERT_EQ(judged->error(), 0);
    EXPECT_EQ(AccountList::readings() - before, 1);
    // Outside a judgement, each question reads it anew.
    (void)WhoMayChange::othersGroup(::getegid());
    EXPECT_EQ(AccountList::readings() - before, 2);
}
