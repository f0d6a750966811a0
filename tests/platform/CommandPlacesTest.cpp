#include "CommandPlaces.h"

#include "base/FileHandle.h"
#include "commands/HeldCommand.h"
#include "commands/Shell.h"
#include "files/WhoMayChange.h"

#include "support/FollowLink.h"
#include "support/OtherUserLoop.h"
#include "support/OwnedFiles.h"
#include "support/SearchPath.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace OwnedFiles;

namespace {

// Another user who makes a name and removes it again, over and over.
class MakeAndRemoveLoop : public OtherUserLoop
{
public:
    MakeAndRemoveLoop(uid_t uid, gid_t gid, const QString& path)
        : OtherUserLoop(uid, gid, [name = native(path)] {
              const int fd = ::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
              if (fd < 0)
                  return false;
              ::close(fd);
              return ::unlink(name.constData()) == 0;
          })
    {
    }
};

} // namespace

// Every word of a command that names a place is judged, whatever it names: a folder given as an
// argument, a pipe given as a script, a name joined to its option or inside a script text, a name
// of nothing yet where others may add files, the interpreter a script's first line names, and the
// folder an open link's program starts in. Each asks, naming the place and who may change it; No
// starts nothing and Yes the command. The user's own places and the system's ask nothing.
TEST_F(CommandPlaces, EveryWordThatNamesAPlaceIsJudged)
{
    const QString me = WhoMayChange::ownerName(::geteuid()), mate = WhoMayChange::ownerName(kMate);
    const QString runner = bin + QStringLiteral("/runner.sh");
    makeFile(runner, "#!/bin/sh\n", 0755);
    struct Case
    {
        QString link;
        bool open;
        QString workingFolder; // this process's, for an open link
        QString why;           // a reason the question gives; empty: it starts unasked
        QStringList started;   // what a Yes starts
    };
    const QString sh = bin + QStringLiteral("/sh"), make = bin + QStringLiteral("/make");
    const QString py = bin + QStringLiteral("/python3"), cat = bin + QStringLiteral("/cat");
    const Case cases[] = {
        {QStringLiteral("make hello X=1"),
         false,
         {},
         {},
         {make, QStringLiteral("hello"), QStringLiteral("X=1")}},
        {QStringLiteral("sh own.sh"), false, {}, {}, {sh, QStringLiteral("own.sh")}},
        {QStringLiteral("make -C sub -fown.mk"),
         false,
         {},
         {},
         {make, QStringLiteral("-C"), QStringLiteral("sub"), QStringLiteral("-fown.mk")}},
        {QStringLiteral("sh -c \"echo hi\""),
         false,
         {},
         {},
         {sh, QStringLiteral("-c"), QStringLiteral("echo hi")}},
        {QStringLiteral("cat /dev/null"), false, {}, {}, {cat, QStringLiteral("/dev/null")}},
        {QStringLiteral("make -C ") + shared + QStringLiteral("/mk"),
         false,
         {},
         QStringLiteral("The folder ") + shared + QStringLiteral("/mk belongs to ") + mate + u'.',
         {make, QStringLiteral("-C"), shared + QStringLiteral("/mk")}},
        {QStringLiteral("python3 ") + shared + QStringLiteral("/tooldir"),
         false,
         {},
         QStringLiteral("The folder ") + shared + QStringLiteral("/tooldir belongs to ") + mate + u'.',
         {py, shared + QStringLiteral("/tooldir")}},
        {QStringLiteral("sh ") + shared + QStringLiteral("/feed.sh"),
         false,
         {},
         shared + QStringLiteral("/feed.sh belongs to ") + mate + u'.',
         {sh, shared + QStringLiteral("/feed.sh")}},
        {QStringLiteral("make --file=") + shared + QStringLiteral("/mk/Makefile"),
         false,
         {},
         shared + QStringLiteral("/mk/Makefile belongs to ") + mate + u'.',
         {make, QStringLiteral("--file=") + shared + QStringLiteral("/mk/Makefile")}},
        {QStringLiteral("sh -c \". ") + shared + QStringLiteral("/x.sh\""),
         false,
         {},
         shared + QStringLiteral("/x.sh belongs to ") + mate + u'.',
         {sh, QStringLiteral("-c"), QStringLiteral(". ") + shared + QStringLiteral("/x.sh")}},
        {QStringLiteral("sh ") + shared + QStringLiteral("/later.sh"),
         false,
         {},
         shared + QStringLiteral("/later.sh does not exist, and others may add files to ") + shared +
             QStringLiteral(", which belongs to ") + me + u'.',
         {sh, shared + QStringLiteral("/later.sh")}},
        // The user's own script, whose interpreter is the mate's script: started through both, as
        // the system starts a script, the mate's by its handle.
        {QStringLiteral("./build.sh"),
         false,
         {},
         team + QStringLiteral("/bin/interp belongs to ") + mate + u'.',
         {QStringLiteral("/bin/sh"), team + QStringLiteral("/bin/interp"),
          home + QStringLiteral("/build.sh")}},
        // A program of the system's that reads the file it is given from the folder it starts in.
        {runner + QStringLiteral(" job.sh"),
         true,
         shared,
         QStringLiteral("The folder the command starts in, ") + shared + QStringLiteral(", belongs to ") +
             me + QStringLiteral(", and others may add files to it."),
         {runner, QStringLiteral("job.sh")}},
        {runner + QStringLiteral(" job.sh"), true, home, {}, {runner, QStringLiteral("job.sh")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const ScopedSearchPath searchPath(native(bin), c.workingFolder.isEmpty() ? root : c.workingFolder);
        const Followed yes = expectJudged(c.link, page, c.open, c.why, c.started);
        if (c.open && yes.started) {
            EXPECT_EQ(yes.started->workingDir, c.workingFolder);
        }
    }
}

// A name of nothing yet, in a folder others may add files to, is asked about; at the start it must
// still name nothing. Made by the team mate while the question (about another file of the same
// command) is up, the command starts nothing and says so; made and removed over and over while the
// command is judged and started, every click asks, and what a Yes starts was judged as it was.
TEST_F(CommandPlaces, ANameOfNothingYetStartsOnlyAsItWasJudged)
{
    const ScopedSearchPath searchPath(native(bin), root);
    const QString later = shared + QStringLiteral("/later.sh");
    const QString link = QStringLiteral("sh ") + shared + QStringLiteral("/x.sh ") + later;
    const Followed made = follow(link, page, MsgBox::Answer::Yes, false,
                                 [&] { makeFile(later, "reboot\n", 0644, kMate, kTeam); });
    EXPECT_TRUE(made.question.contains(later + QStringLiteral(" does not exist")))
        << made.question.toStdString();
    EXPECT_FALSE(made.started);
    EXPECT_TRUE(made.refused.contains(later + QStringLiteral(" changed after the question")))
        << made.refused.toStdString();
    ASSERT_EQ(::unlink(native(later).constData()), 0);

    const MakeAndRemoveLoop loop(kMate, kTeam, later);
    ASSERT_TRUE(loop.running());
    const QString mates = later + QStringLiteral(" belongs to ") + WhoMayChange::ownerName(kMate) + u'.';
    for (int i = 0; i < 30; ++i) {
        const Followed f = follow(QStringLiteral("sh ") + later, page, MsgBox::Answer::Yes);
        ASSERT_FALSE(f.question.isEmpty()) << "started unasked";
        if (!f.started) {
            EXPECT_TRUE(f.refused.contains(QLatin1String("changed after the question")))
                << f.refused.toStdString();
            continue;
        }
        // Judged as the mate's file, it went by its handle as that very file; judged as nothing, it
        // was still nothing when it started.
        if (f.question.contains(mates)) {
            ASSERT_EQ(f.started->byHandle.size(), 1);
            EXPECT_EQ(f.started->argumentFiles.at(0).owner, kMate);
        } else {
            EXPECT_TRUE(f.question.contains(later + QStringLiteral(" does not exist")))
                << f.question.toStdString();
            EXPECT_TRUE(f.started->byHandle.isEmpty());
        }
    }
}

// A script whose name others could make lead elsewhere starts through the interpreter its first line
// names, given the script by its handle: it runs, sees its own name as /proc/self/fd/N, and needs no
// /dev/fd (here a /dev of its own without one).
TEST_F(CommandPlaces, AScriptHandedOnByItsHandleRunsWithoutDevFd)
{
    const QString open = root + QStringLiteral("/open");
    makeFolder(open, 0777);
    const QString out = root + QStringLiteral("/out.txt");
    makeFile(open + QStringLiteral("/job.sh"), "#!/bin/sh -e\necho \"$0 $1\" > '" + native(out) + "'\n",
             0755);
    const int code = runInChild(
        [] {
            return ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount("none", "/dev", "tmpfs", 0, nullptr) == 0;
        },
        [&] {
            if (::access("/dev/fd", F_OK) == 0)
                return 2;
            HeldCommand::Request r;
            r.pageFolder = open;
            r.startsIn = HeldCommand::StartsIn::PageFolder;
            r.program = open + QStringLiteral("/job.sh");
            r.arguments = {QStringLiteral("a")};
            r.judge = true;
            const auto held = HeldCommand::judge(r);
            const auto real = Shell::createReal();
            const ScopedService<Shell> shell(*real);
            QString changed;
            if (held->start(r.program, false, changed) != HeldCommand::Outcome::Started)
                return 3;
            const QDeadlineTimer deadline(20000);
            while (!fileBytes(out).endsWith('\n') && !deadline.hasExpired())
                QThread::msleep(10);
            return fileBytes(out).startsWith("/proc/self/fd/") && fileBytes(out).endsWith(" a\n") ? 0 : 4;
        });
    if (code == 120)
        GTEST_SKIP() << "no mount namespace of its own may be made here";
    EXPECT_EQ(code, 0) << fileBytes(out).toStdString();
}

// A script without its execute bit, named with its path or found beside the page, says that it may
// not be run rather than that it is not there.
TEST_F(CommandPlaces, AScriptThatMayNotBeRunSaysSo)
{
    const ScopedSearchPath searchPath(native(bin), root);
    makeFile(home + QStringLiteral("/plain.sh"), "true\n", 0644);
    ASSERT_EQ(::chmod(native(home + QStringLiteral("/plain.sh")).constData(), 0644), 0);
    for (const QString& link : {QStringLiteral("./plain.sh x"), QStringLiteral("plain.sh x"),
                                home + QStringLiteral("/plain.sh x")}) {
        SCOPED_TRACE(link.toStdString());
        const Followed f = follow(link, page, MsgBox::Answer::Yes);
        EXPECT_FALSE(f.started);
        EXPECT_EQ(f.refused,
                  QStringLiteral("Permission denied: ") + home + QStringLiteral("/plain.sh may not be run."));
    }
}

// A word is read as a shell reads it where that is plain: a name in a script text behind "~" or
// "$HOME", after "@", inside an option cluster, inside quotes with a blank, or a whole option value
// with ":" is judged; a word a shell or program makes a name of only when it runs asks, saying so; a
// web address is no place. "~" at an argument's start is the home folder, as for the program.
TEST_F(CommandPlaces, AWordIsReadAsAShellReadsItOrAsks)
{
    const ScopedSearchPath searchPath(native(bin), root);
    const ScopedHome scopedHome(home);
    const QString me = WhoMayChange::ownerName(::geteuid()), mate = WhoMayChange::ownerName(kMate);
    makeFolder(home + QStringLiteral("/team"), 02775, uid_t(-1), kTeam);
    makeFile(home + QStringLiteral("/team/env.sh"), "true\n", 0644);
    makeFile(home + QStringLiteral("/notes.txt"), "", 0644);
    makeFile(shared + QStringLiteral("/opts.rsp"), "-O2\n", 0644, kMate, kTeam);
    makeFile(shared + QStringLiteral("/a.tar"), "", 0644, kMate, kTeam);
    makeFile(home + QStringLiteral("/x y"), "true\n", 0644, kMate, kTeam);
    makeFile(home + QStringLiteral("/h:p"), "", 0644, kMate, kTeam);
    const QString envSh = home + QStringLiteral("/team/env.sh belongs to ") + me +
                          QStringLiteral(", and others may change its folder ") + home +
                          QStringLiteral("/team.");
    const QString pattern =
        QStringLiteral(" cannot be checked: a shell or the program may read it as a pattern or a "
                       "variable, and it may then name files the check cannot see.");
    const QString sh = bin + QStringLiteral("/sh"), make = bin + QStringLiteral("/make"),
                  cat = bin + QStringLiteral("/cat");
    QString many;
    for (int i = 0; i < 300; ++i)
        many += QStringLiteral(" w%1").arg(i);
    struct Case
    {
        QString link;
        QString why;
        QStringList started;
    };
    const Case cases[] = {
        {QStringLiteral("sh -c \"source ~/team/env.sh\""),
         envSh,
         {sh, QStringLiteral("-c"), QStringLiteral("source ~/team/env.sh")}},
        {QStringLiteral("sh -c \". \"\"\"$HOME/team/env.sh\"\"\"\""),
         envSh,
         {sh, QStringLiteral("-c"), QStringLiteral(". \"$HOME/team/env.sh\"")}},
        {QStringLiteral("cat @") + shared + QStringLiteral("/opts.rsp -c x.c"),
         shared + QStringLiteral("/opts.rsp belongs to ") + mate + u'.',
         {cat, u'@' + shared + QStringLiteral("/opts.rsp"), QStringLiteral("-c"), QStringLiteral("x.c")}},
        {QStringLiteral("make -xvf") + shared + QStringLiteral("/a.tar"),
         shared + QStringLiteral("/a.tar belongs to ") + mate + u'.',
         {make, QStringLiteral("-xvf") + shared + QStringLiteral("/a.tar")}},
        {QStringLiteral("sh -c \"for f in ") + shared + QStringLiteral("/*/hook.sh; do . $f; done\""),
         QStringLiteral("for f in ") + shared + QStringLiteral("/*/hook.sh; do . $f; done") + pattern,
         {sh, QStringLiteral("-c"),
          QStringLiteral("for f in ") + shared + QStringLiteral("/*/hook.sh; do . $f; done")}},
        {QStringLiteral("sh -c \". {") + shared + QStringLiteral("/x.sh,}\""),
         QStringLiteral(". {") + shared + QStringLiteral("/x.sh,}") + pattern,
         {sh, QStringLiteral("-c"), QStringLiteral(". {") + shared + QStringLiteral("/x.sh,}")}},
        {QStringLiteral("sh -c \". ${VAR:-") + shared + QStringLiteral("/x.sh}\""),
         QStringLiteral(". ${VAR:-") + shared + QStringLiteral("/x.sh}") + pattern,
         {sh, QStringLiteral("-c"), QStringLiteral(". ${VAR:-") + shared + QStringLiteral("/x.sh}")}},
        {QStringLiteral("sh -c \"cat 'x y'\""),
         home + QStringLiteral("/x y belongs to ") + mate + u'.',
         {sh, QStringLiteral("-c"), QStringLiteral("cat 'x y'")}},
        {QStringLiteral("make --opt=h:p"),
         home + QStringLiteral("/h:p belongs to ") + mate + u'.',
         {make, QStringLiteral("--opt=h:p")}},
        {QStringLiteral("cat https://tmp/x"), {}, {cat, QStringLiteral("https://tmp/x")}},
        {QStringLiteral("cat ~/notes.txt"), {}, {cat, home + QStringLiteral("/notes.txt")}},
        {QStringLiteral("make -C ~ -f ~/own.mk"),
         {},
         {make, QStringLiteral("-C"), home, QStringLiteral("-f"), home + QStringLiteral("/own.mk")}},
        // A pattern or a variable of the program's own is named as the user wrote it.
        {QStringLiteral("ls *.txt"), QStringLiteral("*.txt") + pattern, {bin + "/ls", "*.txt"}},
        {QStringLiteral("grep \"[0-9]\" f"),
         QStringLiteral("[0-9]") + pattern,
         {bin + "/grep", "[0-9]", "f"}},
        {QStringLiteral("find . -name \"*.txt\""),
         QStringLiteral("*.txt") + pattern,
         {bin + "/find", ".", "-name", "*.txt"}},
        {QStringLiteral("awk \"{print $1}\" f"),
         QStringLiteral("{print $1}") + pattern,
         {bin + "/awk", "{print $1}", "f"}},
        {QStringLiteral("python3 -c \"print([1, 2])\""),
         QStringLiteral("print([1, 2])") + pattern,
         {bin + "/python3", "-c", "print([1, 2])"}},
        {QStringLiteral("echo") + many, QStringLiteral("The command has more words than can be checked."),
         QStringList(bin + "/echo") + many.split(u' ', Qt::SkipEmptyParts)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.left(80).toStdString());
        expectJudged(c.link, page, false, c.why, c.started);
    }
}

// A word that names no entry of the folder the command starts in but a program on the search path is
// that program, as the program that starts it finds it: judged as the program is. So is the program a
// script's "#!/usr/bin/env" line names. A folder of the user's search path that others may add files
// to is no folder of the search path a command gets: what it holds is never found by name, and a
// program named alone that only it holds does not start, saying where it is and how to run it.
TEST_F(CommandPlaces, AProgramAnotherProgramFindsOnTheSearchPathIsJudged)
{
    const QString mate = WhoMayChange::ownerName(kMate);
    // Root's folder that holds the mate's programs, and the team's that the mate may add to.
    const QString kept = root + QStringLiteral("/kept"), tools = root + QStringLiteral("/tools");
    makeFolder(kept, 0755);
    makeFolder(tools, 02775, uid_t(-1), kTeam);
    for (const QString& folder : {kept, tools}) {
        makeFile(folder + QStringLiteral("/tool"), "#!/bin/sh\n", 0755, kMate, kTeam);
        makeFile(folder + QStringLiteral("/itself"), "#!/usr/bin/env itself\n", 0755, kMate, kTeam);
    }
    makeFile(tools + QStringLiteral("/cat"), "#!/bin/sh\n", 0755, kMate, kTeam);
    makeFile(home + QStringLiteral("/envtool.sh"), "#!/usr/bin/env tool\n", 0755);
    const QString mates = kept + QStringLiteral("/tool belongs to ") + mate + u'.';
    const QString nice = bin + QStringLiteral("/nice");
    struct Case
    {
        QByteArray path;
        QString link;
        QString why;
        QStringList started;
    };
    const QByteArray keptLast = native(bin) + ':' + native(kept);
    const QByteArray toolsLast = native(bin) + ':' + native(tools),
                     toolsFirst = native(tools) + ':' + native(bin);
    const Case cases[] = {
        {keptLast, QStringLiteral("nice tool"), mates, {nice, QStringLiteral("tool")}},
        {keptLast, QStringLiteral("env tool"), mates, {bin + QStringLiteral("/env"), QStringLiteral("tool")}},
        {keptLast,
         QStringLiteral("timeout 5 tool"),
         mates,
         {bin + QStringLiteral("/timeout"), QStringLiteral("5"), QStringLiteral("tool")}},
        {keptLast,
         QStringLiteral("sh -c tool"),
         mates,
         {bin + QStringLiteral("/sh"), QStringLiteral("-c"), QStringLiteral("tool")}},
        {keptLast, QStringLiteral("./envtool.sh"), mates, {home + QStringLiteral("/envtool.sh")}},
        {keptLast,
         QStringLiteral("nice itself"),
         kept + QStringLiteral("/itself belongs to ") + mate + u'.',
         {nice, QStringLiteral("itself")}},
        {keptLast, QStringLiteral("nice cat"), {}, {nice, QStringLiteral("cat")}},
        // The team's folder is left out, first or last: nothing in it is found by name.
        {toolsLast, QStringLiteral("nice tool"), {}, {nice, QStringLiteral("tool")}},
        {toolsLast,
         QStringLiteral("sh -c \"tool -c x\""),
         {},
         {bin + QStringLiteral("/sh"), "-c", "tool -c x"}},
        {toolsFirst, QStringLiteral("nice cat"), {}, {nice, QStringLiteral("cat")}},
        {toolsFirst, QStringLiteral("nice itself"), {}, {nice, QStringLiteral("itself")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + ' ' + c.link.toStdString());
        const ScopedSearchPath searchPath(c.path, root);
        expectJudged(c.link, page, false, c.why, c.started);
    }

    // Named alone, the team's tool starts nowhere; by its path, it asks first (and starts through its
    // interpreter, the script by its handle).
    const ScopedSearchPath searchPath(toolsLast, root);
    const Followed alone = follow(QStringLiteral("tool --go"), page, MsgBox::Answer::Yes);
    EXPECT_FALSE(alone.started);
    EXPECT_TRUE(alone.question.isEmpty()) << alone.question.toStdString();
    EXPECT_EQ(alone.refused,
              QStringLiteral("File not found: tool is not on the search path a command gets: it is in ") +
                  tools + QStringLiteral(", which is left out of it. The folder ") + tools +
                  QStringLiteral(" belongs to root, and others may add files to it. To run it, name "
                                 "it by its path, ") +
                  tools + QStringLiteral("/tool; a command that names it so asks first."));
    expectJudged(tools + QStringLiteral("/tool --go"), page, false,
                 tools + QStringLiteral("/tool belongs to ") + mate + u'.',
                 {QStringLiteral("/bin/sh"), tools + QStringLiteral("/tool"), QStringLiteral("--go")});
}

// A script's interpreters are judged as far as the system follows them: five levels of "#!" scripts
// start (the program at the end of them is the team mate's, and the command asks), a sixth the
// system refuses, as each chain started for real shows.
TEST_F(CommandPlaces, AScriptsInterpretersAreJudgedAsFarAsTheSystemStartsThem)
{
    const ScopedSearchPath searchPath(native(bin), root);
    const QString mates = team + QStringLiteral("/bin/true");
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), mates));
    ASSERT_EQ(::chown(native(mates).constData(), kMate, kTeam), 0);
    ASSERT_EQ(::chmod(native(mates).constData(), 0755), 0);
    const QString why = mates + QStringLiteral(" belongs to ") + WhoMayChange::ownerName(kMate) + u'.';
    struct Case
    {
        int scripts;
        bool starts;
    };
    const Case cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scripts);
        // s1 runs through s2, and so on; the last through the mate's program.
        const QString chain = home + QStringLiteral("/chain%1").arg(c.scripts);
        makeFolder(chain, 0755);
        for (int i = 1; i <= c.scripts; ++i) {
            const QString next = i == c.scripts ? mates : chain + QStringLiteral("/s%1").arg(i + 1);
            makeFile(chain + QStringLiteral("/s%1").arg(i), "#!" + native(next) + "\n", 0755);
        }
        const QByteArray first = native(chain + QStringLiteral("/s1"));
        const int code = runInChild([] { return true; },
                                    [&] {
                                        char* argv[] = {const_cast<char*>(first.constData()), nullptr};
                                        char* envp[] = {nullptr};
                                        ::execve(first.constData(), argv, envp);
                                        return 100 + errno;
                                    });
        EXPECT_EQ(code == 0, c.starts) << "the system's start ended with " << code;
        const Followed f = follow(QString::fromLocal8Bit(first), page, MsgBox::Answer::No);
        EXPECT_EQ(f.question.contains(why), c.starts) << f.question.toStdString();
    }
}

// A name the check cannot walk asks, saying why, and is never passed over: here a path longer than
// the system can name, made of two short links of the team mate's. Named as the program, nothing
// starts, saying why.
TEST_F(CommandPlaces, ANameTooLongToNameAsks)
{
    const ScopedSearchPath searchPath(native(bin), root);
    const QString mates = root + QStringLiteral("/matehome");
    makeFolder(mates, 0755, kMate, kTeam);
    makeFile(mates + QStringLiteral("/x.sh"), "true\n", 0644, kMate, kTeam);
    // d/n/n/…: 24 folders of 200 letters; t1 leads to the twelfth, t2 in it to the last.
    const QByteArray part(200, 'n');
    constexpr int kLevels = 24, kHalf = 12;
    std::vector<FileHandle> levels;
    levels.emplace_back(::open(native(mates).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int i = 0; i <= kLevels && levels.back().isOpen(); ++i) {
        const QByteArray name = i == 0 ? QByteArray("d") : part;
        ASSERT_EQ(::mkdirat(levels.back().get(), name.constData(), 0755), 0);
        levels.emplace_back(
            ::openat(levels.back().get(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        ASSERT_EQ(::fchownat(levels.back().get(), "", kMate, kTeam, AT_EMPTY_PATH), 0);
    }
    ASSERT_TRUE(levels.back().isOpen());
    QByteArray first = "d", second;
    for (int i = 0; i < kHalf; ++i)
        first += '/' + part;
    for (int i = kHalf; i < kLevels; ++i)
        second += (second.isEmpty() ? "" : "/") + part;
    FileHandle top(::open(native(mates).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    FileHandle half(::openat(levels[size_t(kHalf + 1)].get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    FileHandle last(::openat(levels.back().get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::symlinkat(first.constData(), top.get(), "t1"), 0);
    ASSERT_EQ(::symlinkat(second.constData(), half.get(), "t2"), 0);
    const int script = ::openat(last.get(), "x.sh", O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(script, 0);
    ASSERT_EQ(::fchown(script, kMate, kTeam), 0);
    ::close(script);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(native(mates + QStringLiteral("/t1/t2/x.sh")).constData(), &st), 0)
        << "the system reaches it";

    const QString mate = WhoMayChange::ownerName(kMate);
    expectJudged(QStringLiteral("sh ") + mates + QStringLiteral("/x.sh"), page, false,
                 mates + QStringLiteral("/x.sh belongs to ") + mate + u'.',
                 {bin + QStringLiteral("/sh"), mates + QStringLiteral("/x.sh")});
    const Followed deep =
        follow(QStringLiteral("sh ") + mates + QStringLiteral("/t1/t2/x.sh"), page, MsgBox::Answer::No);
    EXPECT_TRUE(deep.question.contains(
        mates + QStringLiteral("/t1/t2/x.sh cannot be checked: its path is longer than the "
                               "system can name.")))
        << deep.question.toStdString();
    EXPECT_FALSE(deep.started);
    // As the program itself it is not started, and the message says why.
    const Followed program = follow(mates + QStringLiteral("/t1/t2/x.sh"), page, MsgBox::Answer::Yes);
    EXPECT_FALSE(program.started);
    EXPECT_TRUE(program.refused.contains(QStringLiteral("its path is longer than the system can name")))
        << program.refused.toStdString();

    // Removed by handle, as no path reaches them.
    EXPECT_EQ(::unlinkat(last.get(), "x.sh", 0), 0);
    EXPECT_EQ(::unlinkat(half.get(), "t2", 0), 0);
    EXPECT_EQ(::unlinkat(top.get(), "t1", 0), 0);
    for (size_t i = levels.size() - 1; i > 0; --i)
        EXPECT_EQ(::unlinkat(levels[i - 1].get(), i == 1 ? "d" : part.constData(), AT_REMOVEDIR), 0);
}

// The limit of open files under which exactly `free` more can be opened: the limit counts handle
// numbers, and the handles a process was started with need not be the lowest ones.
static rlim_t limitLeaving(rlim_t free)
{
    std::vector<rlim_t> open;
    if (DIR* const listing = ::opendir("/proc/self/fd")) {
        while (const dirent* const entry = ::readdir(listing)) {
            char* end = nullptr;
            const unsigned long fd = std::strtoul(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && int(fd) != ::dirfd(listing))
                open.push_back(fd);
        }
        ::closedir(listing);
    }
    std::sort(open.begin(), open.end());
    rlim_t limit = free;
    for (const rlim_t fd : open)
        if (fd < limit)
            ++limit;
    return limit;
}

// A process near its limit of open files: whatever handle runs out first, the command either asks,
// saying so once for the whole command where a name could not be walked, or is refused; the team
// mate's file never runs unasked.
TEST_F(CommandPlaces, NoHandlesLeftNeverStartsUnasked)
{
    const ScopedSearchPath searchPath(native(bin), root);
    // Many names, any of which may be the first to find no handle left.
    QString link = QStringLiteral("sh ") + shared + QStringLiteral("/x.sh");
    for (int i = 0; i < 40; ++i)
        link += u' ' + shared + QStringLiteral("/w%1").arg(i);
    const int code = runInChild(
        [] { return true; },
        [&] {
            rlimit was{};
            ::getrlimit(RLIMIT_NOFILE, &was);
            // Once with room, asked and refused, so that the sanitizers have checked every type
            // on both ways before a check of their own would find no handle either.
            if (follow(link, page, MsgBox::Answer::No).question.isEmpty())
                return 4;
            if (follow(QStringLiteral("no-such-program"), page, MsgBox::Answer::No).refused.isEmpty())
                return 5;
            bool said = false;
            for (rlim_t free = 0; free < 60; ++free) {
                const rlimit tight{limitLeaving(free), was.rlim_max};
                if (::setrlimit(RLIMIT_NOFILE, &tight) != 0)
                    return 3;
                const Followed f = follow(link, page, MsgBox::Answer::No);
                ::setrlimit(RLIMIT_NOFILE, &was);
                if (f.started)
                    return 1;
                // One reason for the limit, for the whole command, not one a name.
                if (f.question.count(QLatin1String("cannot be checked")) > 1)
                    return 6;
                said = said || f.question.contains(QLatin1String("no file handles are left"));
            }
            return said ? 0 : 2;
        });
    EXPECT_EQ(code, 0) << (code == 2   ? "no limit met a name's walk"
                           : code == 6 ? "a question gave more than one reason for the limit"
                                       : "");
}

// The team mate flips his folder between searchable and not, and swaps a folder on a name's way with
// a file, from another process, while the user (not root: root may search any folder) follows links
// that name places there 30 times each: every click asks, whether the name could be walked or not.
TEST_F(CommandPlaces, ANameTheCheckCannotWalkAsksWhileATeamMateFlipsItsWay)
{
    const QString userPage = makeUsersPage(), user = QFileInfo(userPage).path();
    const QString flip = shared + QStringLiteral("/flip"), swap = shared + QStringLiteral("/swap");
    makeFolder(flip, 0755, kMate, kTeam);
    makeFile(flip + QStringLiteral("/x.sh"), "true\n", 0644, kMate, kTeam);
    makeFile(flip + QStringLiteral("/interp"), "#!/bin/sh\n", 0755, kMate, kTeam);
    makeFile(user + QStringLiteral("/own.sh"), "#!" + native(flip) + "/interp\n", 0755, kUser, kUser);
    makeFolder(swap + QStringLiteral("/sub"), 0755, kMate, kTeam);
    ASSERT_EQ(::chown(native(swap).constData(), kMate, kTeam), 0);
    makeFile(swap + QStringLiteral("/sub/x.sh"), "true\n", 0644, kMate, kTeam);
    makeFile(swap + QStringLiteral("/file"), "", 0644, kMate, kTeam);
    const OtherUserLoop flipping(kMate, kTeam, [folder = native(flip)] {
        static bool open = false;
        open = !open;
        return ::chmod(folder.constData(), open ? 0755 : 0700) == 0;
    });
    const OtherUserLoop swapping(
        kMate, kTeam,
        [a = native(swap + QStringLiteral("/sub")), b = native(swap + QStringLiteral("/file"))] {
            return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
        });
    ASSERT_TRUE(flipping.running());
    ASSERT_TRUE(swapping.running());
    const QStringList links = {QStringLiteral("sh ") + flip + QStringLiteral("/x.sh"),
                               QStringLiteral("./own.sh"),
                               QStringLiteral("sh ") + swap + QStringLiteral("/sub/x.sh")};
    const QByteArray path = native(bin);
    const int code = runInChild([] { return becomeUser(kUser); },
                                [&] {
                                    qputenv("PATH", path);
                                    int unasked = 0;
                                    for (int i = 0; i < 30; ++i)
                                        for (const QString& link : links) {
                                            const Followed f = follow(link, userPage, MsgBox::Answer::Yes);
                                            if (f.question.isEmpty() && f.started)
                                                ++unasked;
                                        }
                                    return std::min(unasked, 100);
                                });
    EXPECT_EQ(code, 0) << "links started unasked";
}
