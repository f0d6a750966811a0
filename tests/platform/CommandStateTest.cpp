// A command is judged in the state it will run in: the search path a shell or a program reads, every
// folder it may go on in, and the home; what it changes there in a way the check cannot follow, and
// what the check cannot read, asks. Yes starts exactly the command the link names.
#include "CommandPlaces.h"

#include "commands/Shell.h"
#include "files/WhoMayChange.h"

#include "support/FileSizeLimit.h"
#include "support/FollowLink.h"
#include "support/SearchPath.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace OwnedFiles;

namespace {

// A link, the reason its question gives (empty: it starts unasked) and what a Yes starts.
struct Row
{
    QString link;
    QString why;
    QStringList started;
};

void expectRows(const std::vector<Row>& rows, const QString& page)
{
    for (const Row& r : rows) {
        SCOPED_TRACE(r.link.toStdString());
        expectJudged(r.link, page, false, r.why, r.started);
    }
}

} // namespace

// A bare word is judged both as an entry of the folder the command starts in and as what the search
// path gives for it, as far as a shell's "." or "source", "bash FILE" and a program started by name
// look: the team mate's scripts in the last folder of the search path (root's, where root put them)
// ask, also where the user has a file or an empty folder of that name beside the page. A name the
// search path lacks asks nothing: no other user may add one to its folders.
TEST_F(CommandPlaces, ABareWordIsWhatTheFolderAndTheSearchPathGive)
{
    const QString mates = root + QStringLiteral("/matebin");
    makeFolder(mates, 0755);
    for (const char* script : {"env.sh", "lib.sh"})
        makeFile(mates + u'/' + QLatin1String(script), "true\n", 0644, kMate, kTeam);
    makeFile(mates + QStringLiteral("/deploy"), "#!/bin/sh\n", 0755, kMate, kTeam);
    makeFile(home + QStringLiteral("/env.sh"), "true\n", 0644);
    makeFolder(home + QStringLiteral("/deploy"), 0755);
    const ScopedSearchPath searchPath(native(bin) + ':' + native(mates), root);
    const QString mate = WhoMayChange::ownerName(kMate);
    const auto whose = [&](const char* name) {
        return mates + u'/' + QLatin1String(name) + QStringLiteral(" belongs to ") + mate + u'.';
    };
    const auto in = [&](const char* program) { return bin + u'/' + QLatin1String(program); };
    const QString deploy = QStringLiteral("deploy");
    expectRows(
        {
            {QStringLiteral("sh -c \". env.sh\""), whose("env.sh"), {in("sh"), "-c", ". env.sh"}},
            {QStringLiteral("bash -c \"source env.sh\""),
             whose("env.sh"),
             {in("bash"), "-c", "source env.sh"}},
            {QStringLiteral("sh -c \". lib.sh\""), whose("lib.sh"), {in("sh"), "-c", ". lib.sh"}},
            {QStringLiteral("bash lib.sh"), whose("lib.sh"), {in("bash"), "lib.sh"}},
            {QStringLiteral("nice deploy"), whose("deploy"), {in("nice"), deploy}},
            {QStringLiteral("sh -c deploy"), whose("deploy"), {in("sh"), "-c", deploy}},
            {QStringLiteral("nohup deploy"), whose("deploy"), {in("nohup"), deploy}},
            {QStringLiteral("stdbuf -oL deploy"), whose("deploy"), {in("stdbuf"), "-oL", deploy}},
            {QStringLiteral("setsid -w deploy"), whose("deploy"), {in("setsid"), "-w", deploy}},
            {QStringLiteral("timeout 5 deploy"), whose("deploy"), {in("timeout"), "5", deploy}},
            {QStringLiteral("env -S deploy"), whose("deploy"), {in("env"), "-S", deploy}},
            // Only beside the page, and the user's own; an option is no program.
            {QStringLiteral("sh -c \". own.sh\""), {}, {in("sh"), "-c", ". own.sh"}},
            {QStringLiteral("ls -l"), {}, {in("ls"), "-l"}},
        },
        page);
}

// A relative word is judged from the folder the command starts in and from every folder another word
// names, since the command may go on there: a root folder that holds the team mate's folder is no
// shield. A change of HOME, PATH or CDPATH the check cannot follow asks, naming the word; "cd" with
// no folder is the home, "cd -", "pushd" and "popd" go back where the command was. The user's
// everyday links into his own folders ask nothing.
TEST_F(CommandPlaces, ARelativeWordIsJudgedFromEveryFolderTheCommandNames)
{
    const QString f = root + QStringLiteral("/F"), opt = f + QStringLiteral("/opt");
    makeFolder(opt, 0755);
    makeFolder(opt + QStringLiteral("/teamtool"), 0755, kMate, kTeam);
    makeFile(opt + QStringLiteral("/teamtool/run.sh"), "true\n", 0644, kMate, kTeam);
    makeFile(opt + QStringLiteral("/teamtool/Makefile"), "all:\n", 0644, kMate, kTeam);
    for (const char* folder : {"Documents", "proj", "src", "Downloads"})
        makeFolder(home + u'/' + QLatin1String(folder), 0755);
    makeFile(home + QStringLiteral("/Downloads/a.tar"), "", 0644);
    makeFile(home + QStringLiteral("/notes.txt"), "", 0644);
    const ScopedSearchPath searchPath(native(bin), root);
    const ScopedHome scopedHome(home);
    const QString mate = WhoMayChange::ownerName(kMate);
    const QString run = opt + QStringLiteral("/teamtool/run.sh belongs to ") + mate + u'.';
    const auto changes = [](const char* name) {
        return QStringLiteral(
                   " cannot be checked: it changes or names a variable or shell option by which the "
                   "command's names or folders are found (") +
               QLatin1String(name) + QStringLiteral(").");
    };
    const auto in = [&](const char* program) { return bin + u'/' + QLatin1String(program); };
    const auto sh = [&](const QString& text) {
        return Row{QStringLiteral("sh -c \"") + text + u'"', {}, {in("sh"), QStringLiteral("-c"), text}};
    };
    const auto asks = [](Row r, const QString& why) {
        r.why = why;
        return r;
    };
    expectRows(
        {
            asks(sh(QStringLiteral(". ") + opt + QStringLiteral("/teamtool/run.sh")), run),
            asks(sh(QStringLiteral("cd ") + opt + QStringLiteral(" && . teamtool/run.sh")), run),
            asks(sh(QStringLiteral("cd ") + opt + QStringLiteral("; ./teamtool/run.sh")), run),
            asks(sh(QStringLiteral("cd ") + f + QStringLiteral("; cd opt; . teamtool/run.sh")), run),
            {QStringLiteral("make -s -C ") + opt + QStringLiteral(" -f teamtool/Makefile"),
             opt + QStringLiteral("/teamtool/Makefile belongs to ") + mate + u'.',
             {in("make"), "-s", "-C", opt, "-f", "teamtool/Makefile"}},
            {QStringLiteral("env -C ") + opt + QStringLiteral(" ./teamtool/run.sh"),
             run,
             {in("env"), "-C", opt, "./teamtool/run.sh"}},
            asks(
                sh(QStringLiteral("CDPATH=") + opt + QStringLiteral(" cd teamtool >/dev/null && . ./run.sh")),
                QStringLiteral("CDPATH=") + opt + changes("CDPATH")),
            asks(sh(QStringLiteral("HOME=") + opt + QStringLiteral("; . ~/teamtool/run.sh")),
                 QStringLiteral("HOME=") + opt + changes("HOME")),
            {QStringLiteral("env HOME=") + opt + QStringLiteral(" sh -c \". ~/teamtool/run.sh\""),
             QStringLiteral("HOME=") + opt + changes("HOME"),
             {in("env"), QStringLiteral("HOME=") + opt, "sh", "-c", ". ~/teamtool/run.sh"}},
            asks(sh(QStringLiteral("export PATH=") + opt + QStringLiteral("/teamtool:/bin; run.sh")),
                 QStringLiteral("PATH=") + opt + QStringLiteral("/teamtool:/bin") + changes("PATH")),
            {QStringLiteral("env -u PATH make"),
             QStringLiteral("PATH") + changes("PATH"),
             {in("env"), "-u", "PATH", "make"}},
            // Whatever else changes where a shell finds a program or a folder.
            asks(sh(QStringLiteral("EXECIGNORE=/usr/bin/make:/bin/make; make")),
                 QStringLiteral("EXECIGNORE=/usr/bin/make:/bin/make") + changes("EXECIGNORE")),
            asks(sh(QStringLiteral("LD_LIBRARY_PATH=lib make")),
                 QStringLiteral("LD_LIBRARY_PATH=lib") + changes("LD_LIBRARY_PATH")),
            asks(sh(QStringLiteral("shopt -s cdable_vars; cd TEAM && ./tool.sh")),
                 QStringLiteral("cdable_vars") + changes("cdable_vars")),
            {QStringLiteral("bash -O cdable_vars -c \"cd TEAM && ./tool.sh\""),
             QStringLiteral("cdable_vars") + changes("cdable_vars"),
             {in("bash"), "-O", "cdable_vars", "-c", "cd TEAM && ./tool.sh"}},
            {QStringLiteral("bash -Oautocd -c teamtool"),
             QStringLiteral("-Oautocd") + changes("autocd"),
             {in("bash"), "-Oautocd", "-c", "teamtool"}},
            {QStringLiteral("env -u PATH make"),
             QStringLiteral("PATH") + changes("PATH"),
             {in("env"), "-u", "PATH", "make"}},
            // A change of folder that names none goes home or back to a folder named before.
            sh(QStringLiteral("cd && . ./run.sh")),
            sh(QStringLiteral("cd - >/dev/null; make")),
            sh(QStringLiteral("pushd +1; make")),
            sh(QStringLiteral("popd")),
            sh(QStringLiteral("echo cd >> notes.txt")),
            {QStringLiteral("grep cd notes.txt"), {}, {in("grep"), "cd", "notes.txt"}},
            // The user's everyday links.
            {QStringLiteral("cp notes.txt ~/Documents"), {}, {in("cp"), "notes.txt", home + "/Documents"}},
            {QStringLiteral("make -C ~/proj"), {}, {in("make"), "-C", home + "/proj"}},
            {QStringLiteral("tar -C ~/src -xf ~/Downloads/a.tar"),
             {},
             {in("tar"), "-C", home + "/src", "-xf", home + "/Downloads/a.tar"}},
            {QStringLiteral("gedit ~/notes.txt"), {}, {in("gedit"), home + "/notes.txt"}},
            sh(QStringLiteral("cd sub && make")),
            sh(QStringLiteral("cd -P sub; make")),
        },
        page);
    // A word is never read again from a folder it named itself, but as often as it appears: below
    // F/opt, "cd .." twice reaches the mate's tool, once it does not.
    makeFolder(opt + QStringLiteral("/a/b"), 0755);
    const QString below = opt + QStringLiteral("/a/b/p.wvm");
    makeFile(below, "", 0644);
    // A text that may run a word again follows it until it reaches no new folder.
    expectRows({asks(sh(QStringLiteral("cd ..; cd ..; . teamtool/run.sh")), run),
                sh(QStringLiteral("cd .. && . teamtool/run.sh")),
                asks(sh(QStringLiteral("until test -d teamtool; do cd ..; done; . teamtool/run.sh")), run),
                asks(sh(QStringLiteral("for i in 1 2; do cd ..; done; . teamtool/run.sh")), run),
                asks(sh(QStringLiteral("up() if cd ..; then :; fi; up; up; . teamtool/run.sh")), run),
                asks(sh(QStringLiteral("up () { cd ..; }; up; up; . teamtool/run.sh")), run),
                asks(sh(QStringLiteral("alias up='cd ..'; eval up; eval up; . teamtool/run.sh")), run),
                asks(sh(QStringLiteral("trap 'cd ..' USR1; . teamtool/run.sh")), run),
                sh(QStringLiteral("for f in a b; do ls; done"))},
               below);
    // "cd" alone goes to the home, which is judged as a folder the command names.
    const ScopedHome optHome(opt);
    expectRows({asks(sh(QStringLiteral("cd && . teamtool/run.sh")), run)}, page);
}

// Yes starts exactly the command the link names: a program that acts by the name it is started
// under (unxz, a link to xz) unpacks, whether its file in a folder others may add to asked first or
// not; a script reached through a link of another name sees that name.
TEST_F(CommandPlaces, YesStartsTheProgramUnderTheNameTheLinkGivesIt)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/unxz")))
        GTEST_SKIP() << "xz is not installed";
    const ScopedSearchPath searchPath("/usr/bin:/bin", root);
    const auto real = Shell::createReal();
    const ScopedService<Shell> shell(*real);
    const QByteArray text = "the user's own data\n";
    struct Case
    {
        QString folder;
        bool asks;
    };
    const Case cases[] = {{shared, true}, {home + QStringLiteral("/sub"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const QString data = c.folder + QStringLiteral("/data");
        makeFile(data, text, 0644);
        ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/xz"), {data}), 0);
        const Followed f =
            follow(QStringLiteral("unxz ") + data + QStringLiteral(".xz"), page, MsgBox::Answer::Yes);
        EXPECT_TRUE(f.refused.isEmpty()) << f.refused.toStdString();
        EXPECT_EQ(f.question.isEmpty(), !c.asks) << f.question.toStdString();
        if (c.asks) {
            EXPECT_TRUE(
                f.question.contains(QStringLiteral("/usr/bin/unxz ") + data + QStringLiteral(".xz ?")))
                << f.question.toStdString();
            EXPECT_TRUE(f.question.contains(QStringLiteral("\r\n/usr/bin/unxz is the program ") +
                                            canonical(QStringLiteral("/usr/bin/unxz")) + u'.'))
                << f.question.toStdString();
        }
        const QDeadlineTimer deadline(20000);
        while ((fileBytes(data) != text || QFileInfo::exists(data + QStringLiteral(".xz"))) &&
               !deadline.hasExpired())
            QThread::msleep(10);
        EXPECT_EQ(fileBytes(data), text);
        EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral(".xz")));
    }

    // A script of the user's in the shared folder, started through a link of another name.
    const QString out = root + QStringLiteral("/out.txt");
    makeFile(shared + QStringLiteral("/act.sh"), "#!/bin/sh\necho \"$0\" > '" + native(out) + "'\n", 0755);
    ASSERT_EQ(::symlink("act.sh", native(shared + QStringLiteral("/alias")).constData()), 0);
    const Followed f = follow(shared + QStringLiteral("/alias"), page, MsgBox::Answer::Yes);
    EXPECT_FALSE(f.question.isEmpty());
    EXPECT_TRUE(f.refused.isEmpty()) << f.refused.toStdString();
    const QDeadlineTimer deadline(20000);
    while (!fileBytes(out).endsWith('\n') && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(fileBytes(out), native(shared + QStringLiteral("/alias")) + '\n');
}

// A read the check cannot make asks, saying why, and is never taken for an answer: the user's own
// script that the user may run but not read (the system reads its first line all the same), whose
// first line names the team mate's interpreter, asks as the same bytes readable do. Run as a user
// who is not root, since root may read any file.
TEST_F(CommandPlaces, AReadTheCheckCannotMakeAsks)
{
    const QString userPage = makeUsersPage(), user = QFileInfo(userPage).path();
    const QByteArray line = "#!" + native(team) + "/bin/interp\n";
    makeFile(user + QStringLiteral("/locked.sh"), line, 0111, kUser, kUser);
    makeFile(user + QStringLiteral("/open.sh"), line, 0755, kUser, kUser);
    const QString locked =
        user + QStringLiteral("/locked.sh cannot be checked: its first line, which the system "
                              "reads to start it, cannot be read (Permission denied).");
    const QString interp =
        team + QStringLiteral("/bin/interp belongs to ") + WhoMayChange::ownerName(kMate) + u'.';
    struct Case
    {
        QString link, why;
    };
    const Case cases[] = {{QStringLiteral("./locked.sh"), locked}, {QStringLiteral("./open.sh"), interp}};
    const QByteArray path = native(bin);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const int code = runInChild([] { return becomeUser(kUser); },
                                    [&] {
                                        qputenv("PATH", path);
                                        const Followed no = follow(c.link, userPage, MsgBox::Answer::No);
                                        if (no.started)
                                            return 1;
                                        return no.question.contains(QStringLiteral("\r\n") + c.why) ? 0 : 2;
                                    });
        EXPECT_EQ(code, 0) << (code == 1   ? "started unasked"
                               : code == 2 ? "the question does not say why"
                                           : "");
    }
}

// A question whose every reason is something the check cannot check is headed as such; one with a
// reason that is another user's doing keeps that heading.
TEST_F(CommandPlaces, AQuestionOfWhatCannotBeCheckedIsHeadedSo)
{
    const ScopedSearchPath searchPath(native(bin), root);
    const QString heading = QStringLiteral("SECURITY WARNING:\r\n");
    struct Case
    {
        QString link, headline;
    };
    const Case cases[] = {
        {QStringLiteral("ls *.txt"),
         QStringLiteral("What this command runs or reads cannot all be checked.")},
        {QStringLiteral("sh -c \"CDPATH=/srv cd x\""),
         QStringLiteral("What this command runs or reads cannot all be checked.")},
        {QStringLiteral("ls *.txt ") + shared + QStringLiteral("/x.sh"),
         QStringLiteral("This command may run or read a file that another user has put there or changed.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        const Followed f = follow(c.link, page, MsgBox::Answer::No);
        EXPECT_TRUE(f.question.startsWith(heading + c.headline + QStringLiteral("\r\n")))
            << f.question.toStdString();
        EXPECT_FALSE(f.started);
    }
}
