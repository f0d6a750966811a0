#include "platform/HeldCommand.h"
#include "platform/Shell.h"
#include "platform/WhoMayChange.h"

#include "support/FollowLink.h"
#include "support/OtherUserLoop.h"
#include "support/OwnedFiles.h"
#include "support/SearchPath.h"

#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace OwnedFiles;

namespace {

// A team mate, whose primary group is the team's.
constexpr uid_t kMate = 65534;
constexpr gid_t kTeam = 65534;

// The user's own page in a folder only the user may change, beside a sticky shared folder
// ("shared") where the team mate keeps files, folders and a pipe, and the mate's own folder ("team").
class CommandPlaces : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root, home, page, shared, team, bin;

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "files of another user can only be made by root; this test runs as uid "
                         << ::geteuid();
        ASSERT_TRUE(dir.isValid());
        root = canonical(dir.path());
        ASSERT_EQ(::chmod(native(root).constData(), 0755), 0);
        bin = root + QStringLiteral("/path");
        makeFolder(bin, 0755);
        for (const char* program : {"sh", "python3", "make", "cat"})
            makeFile(bin + u'/' + QLatin1String(program), "#!/bin/sh\n", 0755);
        home = root + QStringLiteral("/home");
        makeFolder(home, 0700);
        page = home + QStringLiteral("/p.wvm");
        makeFile(page, "", 0644);
        makeFile(home + QStringLiteral("/own.sh"), "true\n", 0644);
        makeFile(home + QStringLiteral("/own.mk"), "all:\n", 0644);
        makeFolder(home + QStringLiteral("/sub"), 0755);
        shared = root + QStringLiteral("/shared");
        makeFolder(shared, 01777);
        makeFolder(shared + QStringLiteral("/mk"), 0755, kMate, kTeam);
        makeFile(shared + QStringLiteral("/mk/Makefile"), "all:\n", 0644, kMate, kTeam);
        makeFolder(shared + QStringLiteral("/tooldir"), 0755, kMate, kTeam);
        makeFile(shared + QStringLiteral("/x.sh"), "true\n", 0644, kMate, kTeam);
        ASSERT_EQ(::mkfifo(native(shared + QStringLiteral("/feed.sh")).constData(), 0644), 0);
        ASSERT_EQ(::chown(native(shared + QStringLiteral("/feed.sh")).constData(), kMate, kTeam), 0);
        team = root + QStringLiteral("/team");
        makeFolder(team + QStringLiteral("/bin"), 0755, kMate, kTeam);
        ASSERT_EQ(::chown(native(team).constData(), kMate, kTeam), 0);
        makeFile(team + QStringLiteral("/bin/interp"), "#!/bin/sh\n", 0755, kMate, kTeam);
        makeFile(home + QStringLiteral("/build.sh"), "#!" + native(team) + "/bin/interp\n", 0755);
    }
};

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
