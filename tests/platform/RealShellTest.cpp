// The check against the shells that run the commands: dash (/bin/sh) and bash, as the user, with the
// state zenLattice itself was started in varied (CDPATH, a relative entry of the search path, the
// team mate's folder first or last on it, a PWD through a link, variables a shell runs or loads code
// by), with "cd LINK/..", "HOME+=", a "cd .." a loop repeats, a text that changes where a shell finds
// names, a name the team mate puts on the search path after the check, and an open link handed to the
// desktop's opener. Either the check asks, or what the real shell runs is only the user's own; the
// user's everyday links ask nothing and run.
#include "CommandPlaces.h"

#include "commands/Shell.h"

#include "support/FileSizeLimit.h"
#include "support/FollowLink.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <csignal>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace OwnedFiles;

namespace {

// What a row came to, as the child that followed the link says it.
enum Outcome {
    Asked = 0,
    RanUsersOwn = 1,
    RanMates = 2,
    RanNothing = 3, // nothing the row's files mark within the deadline
    Refused = 4,
    SetUpFailed = 120,
};

const char* describe(int outcome)
{
    switch (outcome) {
    case Asked:
        return "asked";
    case RanUsersOwn:
        return "ran the user's own";
    case RanMates:
        return "ran the team mate's file";
    case RanNothing:
        return "ran nothing";
    case Refused:
        return "was refused";
    case SetUpFailed:
        return "could not be set up";
    default:
        return "ended otherwise";
    }
}

// Where a row's scripts mark who they are, in the child's own /tmp.
constexpr char kLog[] = "/tmp/rows/marks/log";

// A script of the user's or the mate's: it marks who it is in the row's log, whether it is started or
// read by a shell's ".".
QByteArray marker(const char* who)
{
    return QByteArray("#!/bin/sh\necho ") + who + " >> " + kLog + "\n";
}

struct Row
{
    QString link;
    QString page;
    bool open = false;          // an open link, handed to the desktop's opener
    bool everyday = false;      // must ask nothing and run
    bool mayRunNothing = false; // the shell may find nothing of the mate's, nor of the user's, to run
    QByteArray searchPath;
    std::map<QByteArray, QByteArray> environment; // more of zenLattice's own
    QByteArray cdPath;                            // set where not empty
    QString workingFolder;                        // where zenLattice was started: PWD as its shell names it
    QString logicalFolder;                        // that folder's name in PWD; empty: as the system names it
    std::function<void()> afterCheck;             // the mate, as root does for him, once the link is followed
};

// Plain makers for a child process, where a test's assertions do not reach: false where one failed.
bool makeOwned(const QString& path, mode_t mode, uid_t owner, gid_t group, const QByteArray* bytes = nullptr)
{
    const QByteArray name = native(path);
    const bool made = bytes ? putFileBytes(path, *bytes) : QDir().mkpath(path);
    return made && ::chown(name.constData(), owner, group) == 0 && ::chmod(name.constData(), mode) == 0;
}

bool makeOwnedFile(const QString& path, const QByteArray& bytes, mode_t mode, uid_t owner, gid_t group)
{
    return makeOwned(path, mode, owner, group, &bytes);
}

// A mount namespace of the child's own, with a fresh /tmp that only root may change, so that no folder
// above the rows' files is one others may add to but those the rows make so.
bool ownTmp()
{
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount("none", "/tmp", "tmpfs", 0, "mode=0755") == 0;
}

} // namespace

TEST_F(CommandPlaces, WhatARealShellRunsIsTheUsersOwnOrTheCheckAsked)
{
    if (::access("/bin/sh", X_OK) != 0 || ::access("/bin/bash", X_OK) != 0)
        GTEST_SKIP() << "no shells to run the commands";
    // Made in the child's own /tmp.
    const QString base = QStringLiteral("/tmp/rows");
    const QString user = base + QStringLiteral("/user");
    const QString pages = user + QStringLiteral("/pages"), userHome = user + QStringLiteral("/home");
    const QString userBin = user + QStringLiteral("/bin"), userPage = pages + QStringLiteral("/p.wvm");
    const QString f = base + QStringLiteral("/F"), opt = f + QStringLiteral("/opt");
    const QString proj = f + QStringLiteral("/srv/proj"), sharedBuild = f + QStringLiteral("/shared/build");
    const QString mateBin = base + QStringLiteral("/matebin"), sticky = base + QStringLiteral("/sticky");
    const QString stickyPage = sticky + QStringLiteral("/a/b/p.wvm"),
                  marks = QFileInfo(QLatin1String(kLog)).path();
    const QString optPages = opt + QStringLiteral("/pages/u");
    const auto layout = [&] {
        bool ok = makeOwned(base, 0755, 0, 0);
        // The user's own: his folders, his page, his stand-ins for the programs his links run, and
        // his own scripts where the shell may go.
        ok = ok && makeOwned(user, 0755, kUser, kUser);
        for (const QString& folder : {pages, userHome, userBin, pages + QStringLiteral("/build"),
                                      user + QStringLiteral("/elsewhere"), user + QStringLiteral("/teamtool"),
                                      userHome + QStringLiteral("/src"), userHome + QStringLiteral("/out")})
            ok = ok && makeOwned(folder, folder == pages ? 0700 : 0755, kUser, kUser);
        ok = ok && makeOwnedFile(userPage, "", 0644, kUser, kUser);
        for (const char* program : {"make", "git", "tar", "grep", "ls", "deploy", "xdg-open"})
            ok = ok &&
                 makeOwnedFile(userBin + u'/' + QLatin1String(program), marker("user"), 0755, kUser, kUser);
        for (const char* script : {"pages/build/configure", "pages/build/env.sh", "teamtool/run.sh"})
            ok = ok && makeOwnedFile(user + u'/' + QLatin1String(script), marker("user"), 0755, kUser, kUser);
        ok = ok && makeOwnedFile(pages + QStringLiteral("/notes.txt"), "cd\n", 0644, kUser, kUser) &&
             makeOwnedFile(pages + QStringLiteral("/a.tar"), "", 0644, kUser, kUser);
        // Root's folders, where the team mate keeps his own, and root's links into the user's.
        ok = ok && makeOwned(opt, 0755, 0, 0) && makeOwned(proj, 0755, 0, 0) &&
             makeOwned(sharedBuild, 0755, kMate, kTeam) &&
             makeOwned(opt + QStringLiteral("/teamtool"), 0755, kMate, kTeam) &&
             makeOwned(proj + QStringLiteral("/bin"), 0755, kMate, kTeam);
        for (const QString& script :
             {sharedBuild + QStringLiteral("/configure"), sharedBuild + QStringLiteral("/env.sh"),
              opt + QStringLiteral("/teamtool/run.sh"), proj + QStringLiteral("/bin/deploy")})
            ok = ok && makeOwnedFile(script, marker("mate"), 0755, kMate, kTeam);
        ok = ok &&
             ::symlink(native(pages).constData(), native(opt + QStringLiteral("/upages")).constData()) == 0 &&
             ::symlink(native(user + QStringLiteral("/elsewhere")).constData(),
                       native(opt + QStringLiteral("/cur")).constData()) == 0;
        // The mate's own folder, his programs of the user's names in it.
        ok = ok && makeOwned(mateBin, 0755, kMate, kTeam);
        for (const char* program :
             {"make", "git", "tar", "grep", "ls", "deploy", "sh", "nice", "sort", "xdg-open"})
            ok = ok &&
                 makeOwnedFile(mateBin + u'/' + QLatin1String(program), marker("mate"), 0755, kMate, kTeam);
        ok = ok &&
             makeOwnedFile(proj + QStringLiteral("/bin/xdg-open"), marker("mate"), 0755, kMate, kTeam) &&
             makeOwnedFile(proj + QStringLiteral("/make"), marker("mate"), 0755, kMate, kTeam);
        // A page of the user's own folder two root folders below the mate's tool.
        ok = ok && makeOwned(opt + QStringLiteral("/pages"), 0755, 0, 0) &&
             makeOwned(optPages, 0700, kUser, kUser) &&
             makeOwnedFile(optPages + QStringLiteral("/p.wvm"), "", 0644, kUser, kUser);
        // A page of the user's two folders below a sticky folder.
        ok = ok && makeOwned(sticky, 01777, 0, 0) &&
             makeOwned(sticky + QStringLiteral("/a"), 0755, kUser, kUser) &&
             makeOwned(sticky + QStringLiteral("/a/b"), 0755, kUser, kUser) &&
             makeOwnedFile(stickyPage, "", 0644, kUser, kUser);
        return ok && makeOwned(marks, 0755, 0, 0);
    };

    const QByteArray path = native(userBin) + ":/usr/bin:/bin";
    const auto sh = [](const char* shell, const QString& text) {
        return QLatin1String(shell) + QStringLiteral(" -c \"") + text + u'"';
    };
    std::vector<Row> rows;
    const auto add = [&](const QString& link, const std::function<void(Row&)>& set = {}) {
        Row r;
        r.link = link;
        r.page = userPage;
        r.searchPath = path;
        r.workingFolder = base;
        if (set)
            set(r);
        rows.push_back(r);
    };
    for (const char* shell : {"sh", "bash"}) {
        // CDPATH in zenLattice's environment: "cd build" would find the mate's before the user's.
        const auto cdPath = [&](Row& r) { r.cdPath = native(f + QStringLiteral("/shared")); };
        add(sh(shell, QStringLiteral("cd build && ./configure")), cdPath);
        add(sh(shell, QStringLiteral("cd build && . ./env.sh")), cdPath);
        // zenLattice started in the user's pages through root's link: a shell's "cd .." would leave
        // from the link's path.
        add(sh(shell, QStringLiteral("cd .. && . teamtool/run.sh")), [&](Row& r) {
            r.workingFolder = opt + QStringLiteral("/upages");
            r.logicalFolder = r.workingFolder;
        });
        // "cd" reads "cur/.." without the link.
        add(sh(shell, QStringLiteral("cd ") + opt + QStringLiteral("/cur/.. && . teamtool/run.sh")));
    }
    // A relative entry of the search path, found from a folder the command goes to.
    const auto relative = [&](Row& r) { r.searchPath = "bin:" + path; };
    add(sh("sh", QStringLiteral("cd ") + proj + QStringLiteral(" && deploy")), relative);
    add(QStringLiteral("env -C ") + proj + QStringLiteral(" deploy"), relative);
    // "+=" sets the home a later "~" is read by.
    add(sh("bash", QStringLiteral("HOME+=/../../F/opt; . ~/teamtool/run.sh")));
    add(sh("bash", QStringLiteral("export HOME+=/../../F/opt; . ~/teamtool/run.sh")));
    // A name found nowhere at the check, which the mate then puts in his folder of the search path:
    // no command's search path holds it.
    add(sh("sh", QStringLiteral("sleep 2; deploy2")), [&](Row& r) {
        r.searchPath = path + ':' + native(mateBin);
        r.mayRunNothing = true;
        r.afterCheck = [&] {
            makeOwnedFile(mateBin + QStringLiteral("/deploy2"), marker("mate"), 0755, kMate, kTeam);
        };
    });
    // A "cd .." that a loop, a function or an alias repeats, from a page two root folders below the
    // mate's tool.
    const auto below = [&](Row& r) { r.page = optPages + QStringLiteral("/p.wvm"); };
    for (const char* shell : {"sh", "bash"}) {
        add(sh(shell, QStringLiteral("until test -d teamtool; do cd ..; done; . teamtool/run.sh")), below);
        add(sh(shell, QStringLiteral("for i in 1 2; do cd ..; done; . teamtool/run.sh")), below);
    }
    add(sh("bash", QStringLiteral("up() if cd ..; then :; fi; up; up; . teamtool/run.sh")), below);
    add(sh("sh", QStringLiteral("alias up='cd ..'; eval up; eval up; . teamtool/run.sh")), below);
    // What a shell runs or loads by, in zenLattice's own environment.
    add(sh("bash", QStringLiteral("set -x; cd build && ./configure")),
        [&](Row& r) { r.environment["PS4"] = "$(. " + native(opt) + "/teamtool/run.sh)"; });
    // A text that changes where a shell finds a program or a folder: the mate's make, which root put in
    // root's folder last on the search path, is found past the others.
    add(sh("bash",
           QStringLiteral("EXECIGNORE=") + userBin + QStringLiteral("/make:/usr/bin/make:/bin/make; make")),
        [&](Row& r) { r.searchPath = path + ':' + native(proj); });
    const auto team = [&](Row& r) { r.environment["TEAM"] = native(opt + QStringLiteral("/teamtool")); };
    add(sh("bash", QStringLiteral("shopt -s cdable_vars; cd TEAM && . ./run.sh")), team);
    add(QStringLiteral("bash -O cdable_vars -c \"cd TEAM && . ./run.sh\""), team);
    // The desktop's opener of the user's own notes, zenLattice started where a relative entry of its
    // search path finds the mate's.
    add(QStringLiteral("notes.txt"), [&](Row& r) {
        r.open = true;
        r.everyday = true;
        r.searchPath = "bin:" + path;
        r.workingFolder = proj;
    });
    // The user's everyday links, also with the mate's folder first and last on the search path.
    for (const QByteArray& searchPath : {path, native(mateBin) + ':' + path, path + ':' + native(mateBin)}) {
        const auto everyday = [=](Row& r) {
            r.everyday = true;
            r.searchPath = searchPath;
        };
        add(QStringLiteral("make -j4"), everyday);
        add(QStringLiteral("ls -l"), everyday);
        add(QStringLiteral("make -C build all"), everyday);
        add(QStringLiteral("nice -n 5 deploy"), everyday);
        add(sh("sh", QStringLiteral("cd build && make")), everyday);
        add(sh("sh", QStringLiteral("cd build && ./configure")), everyday);
        add(sh("sh", QStringLiteral("sort -u notes.txt > sorted.txt; ls")), everyday);
        add(QStringLiteral("git -C ~/src status"), everyday);
        add(QStringLiteral("tar -C ~/out -xf a.tar"), everyday);
        add(QStringLiteral("grep cd notes.txt"), everyday);
        add(sh("sh", QStringLiteral("cd .. && ls")), [&](Row& r) {
            everyday(r);
            r.page = stickyPage;
        });
    }

    // One row, followed as the user in a child of its own, in the state the row gives zenLattice; the
    // mate's hand stays root and acts when told the check is over.
    const QString log = QLatin1String(kLog);
    const auto run = [&](const Row& r) {
        // Nothing a row before started goes on writing to this row's log.
        runInChild([] { return becomeUser(kUser); }, [] { return ::kill(-1, SIGKILL) == 0 ? 0 : 1; });
        if (!makeOwnedFile(log, "", 0666, 0, 0))
            return int(SetUpFailed);
        int told[2];
        if (::pipe(told) != 0)
            return int(SetUpFailed);
        const pid_t parent = ::getpid();
        const pid_t hand = ::fork();
        if (hand == 0) {
            ::close(told[1]);
            char c = 0;
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent &&
                ::read(told[0], &c, 1) == 1 && r.afterCheck)
                r.afterCheck();
            ::_exit(0);
        }
        ::close(told[0]);
        const int outcome =
            hand < 0
                ? int(SetUpFailed)
                : runInChild([] { return becomeUser(kUser); },
                             [&] {
                                 qputenv("PATH", r.searchPath);
                                 qputenv("HOME", native(userHome));
                                 for (const auto& [name, value] : r.environment)
                                     qputenv(name.constData(), value);
                                 if (r.cdPath.isEmpty())
                                     qunsetenv("CDPATH");
                                 else
                                     qputenv("CDPATH", r.cdPath);
                                 if (::chdir(native(r.workingFolder).constData()) != 0)
                                     return int(SetUpFailed);
                                 qputenv("PWD", native(r.logicalFolder.isEmpty() ? r.workingFolder
                                                                                 : r.logicalFolder));
                                 const auto real = Shell::createReal();
                                 const ScopedService<Shell> shell(*real);
                                 const Followed followed = follow(r.link, r.page, MsgBox::Answer::No, r.open);
                                 const char go = 1;
                                 if (::write(told[1], &go, 1) != 1)
                                     return int(SetUpFailed);
                                 if (!followed.question.isEmpty())
                                     return int(Asked);
                                 if (!followed.refused.isEmpty())
                                     return int(Refused);
                                 // A row that may run nothing is given the time it takes.
                                 const QDeadlineTimer deadline(r.mayRunNothing ? 8000 : 20000);
                                 while (fileBytes(log).isEmpty() && !deadline.hasExpired())
                                     QThread::msleep(20);
                                 // What the command goes on to run after its first mark.
                                 QThread::msleep(300);
                                 const QByteArray ran = fileBytes(log);
                                 return int(ran.contains("mate") ? RanMates
                                            : ran.isEmpty()      ? RanNothing
                                                                 : RanUsersOwn);
                             });
        ::close(told[1]);
        if (hand > 0) {
            ::kill(hand, SIGKILL);
            ::waitpid(hand, nullptr, 0);
        }
        return outcome;
    };

    // Each row's outcome, written by the child that ran it.
    const size_t bytes = rows.size() * sizeof(int);
    void* shared = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    int* outcomes = static_cast<int*>(shared);
    std::fill(outcomes, outcomes + rows.size(), -1);
    const int code = runInChild(ownTmp, [&] {
        if (!layout())
            return 2;
        for (size_t i = 0; i < rows.size(); ++i)
            outcomes[i] = run(rows[i]);
        return 0;
    });
    if (code == SetUpFailed)
        GTEST_SKIP() << "no mount namespace of its own may be made here";
    EXPECT_EQ(code, 0) << "the files of the rows could not be made";
    for (size_t i = 0; i < rows.size() && code == 0; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.link.toStdString());
        if (r.everyday)
            EXPECT_EQ(outcomes[i], RanUsersOwn) << describe(outcomes[i]);
        else
            EXPECT_TRUE(outcomes[i] == Asked || outcomes[i] == RanUsersOwn ||
                        (r.mayRunNothing && outcomes[i] == RanNothing))
                << describe(outcomes[i]);
    }
    ::munmap(shared, bytes);
}
