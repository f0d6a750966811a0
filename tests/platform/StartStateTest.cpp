// Every program zenLattice starts begins in one state, built in one place, which the check reads: a
// search path of the folders no other user may change or add files to, the home, PWD the folder it
// starts in, and of zenLattice's own variables only those the README lists. Real programs started
// through the real start print what they got.
#include "CommandPlaces.h"

#include "commands/Shell.h"
#include "commands/StartState.h"
#include "files/WhoMayChange.h"

#include "support/FileSizeLimit.h"
#include "support/FollowLink.h"
#include "support/SearchPath.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include <pwd.h>
#include <unistd.h>

using namespace OwnedFiles;

namespace {

// Variables of this process set for a scope, and put back as they were.
using Variables = std::map<QByteArray, std::optional<QByteArray>>;

class ScopedVariables
{
public:
    explicit ScopedVariables(const Variables& set)
    {
        for (const auto& [name, value] : set) {
            m_was[name] = qEnvironmentVariableIsSet(name.constData())
                              ? std::optional(qgetenv(name.constData()))
                              : std::nullopt;
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    ~ScopedVariables()
    {
        for (const auto& [name, value] : m_was) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

private:
    std::map<QByteArray, std::optional<QByteArray>> m_was;
};

// How the README says a listed variable is kept, by the words its list item begins with.
enum class Kept { AsItIs, Name, FromRoot, Folders };

// The variables the README's "The environment a command gets" lists, each with how it is kept.
std::map<QByteArray, Kept> readmeList()
{
    QFile readme(QStringLiteral(ZL_FIXTURES "/../../README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    std::map<QByteArray, Kept> listed;
    const qsizetype heading = lines.indexOf(QStringLiteral("### The environment a command gets"));
    EXPECT_GE(heading, 0);
    QString item;
    const auto take = [&] {
        const Kept kept = item.startsWith(QLatin1String("- where they are names"))    ? Kept::Name
                          : item.startsWith(QLatin1String("- where they are paths"))  ? Kept::FromRoot
                          : item.startsWith(QLatin1String("- with only the folders")) ? Kept::Folders
                                                                                      : Kept::AsItIs;
        static const QRegularExpression name(QStringLiteral("`([A-Za-z_][A-Za-z0-9_]*)`"));
        for (const QRegularExpressionMatch& m : name.globalMatch(item))
            listed[m.captured(1).toUtf8()] = kept;
        item.clear();
    };
    // The list items up to the first line after them that is neither one nor its continuation.
    bool inList = false;
    for (qsizetype i = heading + 1; heading >= 0 && i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String("- "))) {
            if (inList)
                take();
            inList = true;
            item = line;
        } else if (inList && line.startsWith(QLatin1String("  "))) {
            item += u' ' + line.trimmed();
        } else if (inList) {
            take();
            break;
        }
    }
    return listed;
}

// The environment a process was started with, as it wrote /proc/self/environ out.
std::map<QByteArray, QByteArray> environmentIn(const QString& file)
{
    std::map<QByteArray, QByteArray> out;
    for (const QByteArray& e : fileBytes(file).split('\0')) {
        const qsizetype eq = e.indexOf('=');
        if (eq > 0) {
            EXPECT_TRUE(out.emplace(e.left(eq), e.mid(eq + 1)).second) << "twice: " << e.toStdString();
        }
    }
    return out;
}

bool waitForFile(const QString& file)
{
    const QDeadlineTimer deadline(20000);
    while (!fileBytes(file).contains('\0') && !deadline.hasExpired())
        QThread::msleep(20);
    QThread::msleep(50); // a write may still be on its way
    return fileBytes(file).contains('\0');
}

} // namespace

// The search path a command gets holds only folders no other user may change or add files to, along
// their whole way from the root; each other one is left out, saying why.
TEST_F(CommandPlaces, TheSearchPathHoldsOnlyFoldersNoOtherUserMayChange)
{
    const QString mate = WhoMayChange::ownerName(kMate);
    const QString kept = root + QStringLiteral("/kept"), mates = root + QStringLiteral("/mates");
    const QString teams = root + QStringLiteral("/teams"), open = root + QStringLiteral("/open");
    const QString below = team + QStringLiteral("/below"), link = root + QStringLiteral("/link");
    makeFolder(kept, 0755);
    makeFolder(mates, 0755, kMate, kTeam);
    makeFolder(teams, 02775, uid_t(-1), kTeam);
    makeFolder(open, 01777);
    makeFolder(below, 0755); // root's, inside the mate's folder
    ASSERT_EQ(::symlink(native(kept).constData(), native(link).constData()), 0);
    ASSERT_EQ(::lchown(native(link).constData(), kMate, kTeam), 0);
    struct Case
    {
        QString folder;
        QString why; // empty: kept
    };
    const Case cases[] = {
        {kept, {}},
        {bin, {}},
        {mates, QStringLiteral("The folder ") + mates + QStringLiteral(" belongs to ") + mate + u'.'},
        {teams, QStringLiteral("The folder ") + teams +
                    QStringLiteral(" belongs to root, and others may add files to it.")},
        {open, QStringLiteral("The folder ") + open +
                   QStringLiteral(" belongs to root, and others may add files to it.")},
        {below, QStringLiteral("The folder ") + below + QStringLiteral(" is in ") + team +
                    QStringLiteral(", which belongs to ") + mate + u'.'},
        {link, QStringLiteral("The folder ") + link + QStringLiteral(" is reached through ") + link +
                   QStringLiteral(", a link of ") + mate + u'.'},
        {QStringLiteral("relative/bin"), QStringLiteral("relative/bin is not named from the root.")},
        {QString(), QStringLiteral("An empty entry names the folder a command is in.")},
        {root + QStringLiteral("/gone"), root + QStringLiteral("/gone does not exist.")},
    };
    QByteArray path;
    QStringList expected;
    for (const Case& c : cases) {
        path += (path.isEmpty() ? "" : ":") + native(c.folder);
        if (c.why.isEmpty())
            expected << c.folder;
    }
    // ":" first and last too: each an empty entry.
    const ScopedVariables variables(Variables{{"PATH", path + ':'}});
    const StartState state = StartState::current();
    EXPECT_EQ(state.searchPath(), expected);
    std::vector<QString> why;
    for (const StartState::LeftOut& l : state.leftOut())
        why.push_back(l.why);
    std::vector<QString> expectedWhy;
    for (const Case& c : cases)
        if (!c.why.isEmpty())
            expectedWhy.push_back(c.why);
    expectedWhy.push_back(QStringLiteral("An empty entry names the folder a command is in."));
    EXPECT_EQ(why, expectedWhy);

    // With no folder left, the system's.
    const ScopedVariables none(Variables{{"PATH", native(mates) + ":rel:."}, {"HOME", "/home/somebody"}});
    EXPECT_EQ(StartState::current().searchPath(),
              QStringList({QStringLiteral("/bin"), QStringLiteral("/usr/bin")}));
    EXPECT_EQ(StartState::current().home(), QStringLiteral("/home/somebody"));
    const ScopedVariables relativeHome(Variables{{"HOME", "relative/home"}});
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_TRUE(account && account->pw_dir);
    EXPECT_EQ(StartState::current().home(), QFile::decodeName(account->pw_dir));
}

// A program started by a link and the desktop's opener get exactly the variables the README lists,
// with PATH, HOME and PWD of the state, whatever else zenLattice's own environment holds: the file
// each wrote out of /proc is compared whole with that list.
TEST_F(CommandPlaces, EveryProgramStartedGetsTheEnvironmentTheReadmeLists)
{
    const std::map<QByteArray, Kept> listed = readmeList();
    ASSERT_GT(listed.size(), 20u);
    const QString kept = root + QStringLiteral("/kept"), mates = root + QStringLiteral("/mates");
    makeFolder(kept, 0755);
    makeFolder(mates, 0755, kMate, kTeam);
    const QString out = root + QStringLiteral("/out"), args = root + QStringLiteral("/args");
    makeFolder(out, 0755);
    // The desktop's opener, as the search path gives it, writes what it got; the mate's would mark
    // itself.
    makeFile(kept + QStringLiteral("/xdg-open"),
             "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + native(args) + "'\ncat /proc/$$/environ > '" +
                 native(out) + "/opener'\n",
             0755);
    makeFile(mates + QStringLiteral("/xdg-open"), "#!/bin/sh\necho mate > '" + native(out) + "/mate'\n", 0755,
             kMate, kTeam);
    makeFolder(home + QStringLiteral("/bin"), 0755);
    makeFile(home + QStringLiteral("/bin/xdg-open"),
             "#!/bin/sh\necho relative > '" + native(out) + "/mate'\n", 0755);

    // Every listed variable set as its list item says it is kept, and more that none may get.
    Variables set;
    std::map<QByteArray, QByteArray> expected;
    for (const auto& [name, how] : listed) {
        if (name == "PATH" || name == "HOME" || name == "PWD")
            continue;
        switch (how) {
        case Kept::AsItIs:
            set[name] = expected[name] = "as it=is: " + name;
            break;
        case Kept::Name:
            set[name] = expected[name] = "name_" + name;
            break;
        case Kept::FromRoot:
            set[name] = expected[name] = native(root) + '/' + name;
            break;
        case Kept::Folders:
            set[name] = "rel:" + native(mates) + ':' + native(kept) + "::" + native(bin);
            expected[name] = native(kept) + ':' + native(bin);
            break;
        }
    }
    // Listed items that are not kept as listed are left out.
    set["LANG"] = "/srv/locale";
    expected.erase("LANG");
    set["XAUTHORITY"] = "relative/.Xauthority";
    expected.erase("XAUTHORITY");
    for (const char* name : {"LD_PRELOAD_ZL", "LD_LIBRARY_PATH", "GCONV_PATH",  "PS4",
                             "BASH_XTRACEFD", "PYTHONPATH",      "CDPATH",      "ENV",
                             "BASH_ENV",      "SHELLOPTS",       "IFS",         "OLDPWD",
                             "EXECIGNORE",    "BASH_FUNC_cd%%",  "ZL_UNLISTED", "SHELL",
                             "EDITOR",        "VISUAL",          "BROWSER",     "PAGER",
                             "TERMINFO",      "LOCPATH",         "NLSPATH",     "QT_PLUGIN_PATH",
                             "GTK_PATH",      "XDG_CACHE_HOME",  "PERL5LIB",    "NODE_OPTIONS",
                             "CLASSPATH"})
        set[name] = "lib";
    set["PATH"] = "bin:" + native(mates) + ':' + native(kept) + ":/usr/bin:/bin";
    set["HOME"] = native(home);
    set["PWD"] = "/elsewhere";
    const ScopedVariables variables(set);
    const auto real = Shell::createReal();
    const ScopedService<Shell> shell(*real);
    const ScopedSearchPath folder(set["PATH"].value(), home); // zenLattice started in the home

    const auto expectWhole = [&](const std::map<QByteArray, QByteArray>& got, const QString& pwd) {
        std::map<QByteArray, QByteArray> want = expected;
        want["PATH"] = native(kept) + ":/usr/bin:/bin";
        want["HOME"] = native(home);
        want["PWD"] = native(pwd);
        for (const auto& [name, value] : got)
            EXPECT_EQ(want.count(name), 1u) << "not listed: " << name.toStdString();
        for (const auto& [name, value] : want) {
            const auto it = got.find(name);
            EXPECT_TRUE(it != got.end() && it->second == value)
                << name.toStdString() << " is " << (it == got.end() ? "missing" : it->second.toStdString())
                << ", not " << value.toStdString();
        }
    };

    // A run link's program.
    const Followed f = follow(QStringLiteral("/bin/cp /proc/self/environ ") + out + QStringLiteral("/link"),
                              page, MsgBox::Answer::Yes);
    EXPECT_TRUE(f.refused.isEmpty()) << f.refused.toStdString();
    ASSERT_TRUE(waitForFile(out + QStringLiteral("/link")));
    expectWhole(environmentIn(out + QStringLiteral("/link")), home);

    // The desktop's opener of a document, and of a folder.
    ASSERT_TRUE(real->openUrl(QUrl::fromLocalFile(home + QStringLiteral("/notes txt"))));
    ASSERT_TRUE(waitForFile(out + QStringLiteral("/opener")));
    expectWhole(environmentIn(out + QStringLiteral("/opener")), home);
    EXPECT_EQ(fileBytes(args), QUrl::fromLocalFile(home + QStringLiteral("/notes txt")).toEncoded() + '\n');
    ASSERT_TRUE(QFile::remove(out + QStringLiteral("/opener")));
    ASSERT_TRUE(real->explore(kept));
    ASSERT_TRUE(waitForFile(out + QStringLiteral("/opener")));
    EXPECT_EQ(fileBytes(args), QUrl::fromLocalFile(kept).toEncoded() + '\n');
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/mate")));
}
