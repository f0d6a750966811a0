// A command starts in a state built in one place, which the check reads: zenLattice's own environment
// without what makes a shell read a file or find a name or folder elsewhere, a search path of
// absolute folders only, the home the check reads, and PWD the folder it starts in.
#include "commands/StartState.h"

#include "support/FollowLink.h"
#include "support/SearchPath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace {

// Variables of this process set for a scope, and put back as they were.
class ScopedVariables
{
public:
    explicit ScopedVariables(const std::map<QByteArray, std::optional<QByteArray>>& set)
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

QByteArray variable(const QByteArrayList& environment, const QByteArray& name)
{
    for (const QByteArray& e : environment)
        if (e.startsWith(name + '='))
            return e.mid(name.size() + 1);
    return {};
}

} // namespace

TEST(StartState, ACommandGetsTheStateTheCheckRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = QFileInfo(dir.path()).canonicalFilePath();
    const QString bin = folder + QStringLiteral("/bin"), other = folder + QStringLiteral("/other");
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(other) && QDir().mkpath(folder + QStringLiteral("/rel")));
    ScopedSearchPath::make(bin + QStringLiteral("/tool"), true);
    // Found only through a relative entry, which no command gets.
    ScopedSearchPath::make(folder + QStringLiteral("/rel/early"), true);
    const QString page = folder + QStringLiteral("/p.wvm");
    ScopedSearchPath::make(page, false);
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_TRUE(account && account->pw_dir);

    const ScopedVariables variables({
        {"PATH", "rel::" + QFile::encodeName(bin) + ":.:" + QFile::encodeName(other)},
        {"HOME", "relative/home"},
        {"PWD", "/elsewhere"},
        {"OLDPWD", "/before"},
        {"CDPATH", "/srv"},
        {"ENV", "/srv/env.sh"},
        {"BASH_ENV", "/srv/env.sh"},
        {"SHELLOPTS", "xtrace"},
        {"BASHOPTS", "cdable_vars"},
        {"IFS", "/"},
        {"GLOBIGNORE", "*"},
        {"EXECIGNORE", "/usr/bin/*"},
        {"BASH_LOADABLES_PATH", "/srv/lib"},
        {"BASH_FUNC_cd%%", "() { :; }"},
        {"ZL_KEPT", "kept=as it was"},
    });
    const StartState state = StartState::current();
    EXPECT_EQ(state.searchPath(), QStringList({bin, other}));
    EXPECT_EQ(state.home(), QFile::decodeName(account->pw_dir));

    // What a link starts gets exactly that state, PWD the folder it starts in.
    const Followed f = follow(QStringLiteral("tool ~/x"), page, MsgBox::Answer::Yes);
    ASSERT_TRUE(f.started) << f.refused.toStdString() << f.question.toStdString();
    EXPECT_EQ(f.started->target, bin + QStringLiteral("/tool"));
    EXPECT_EQ(f.started->arguments, QStringList(QFile::decodeName(account->pw_dir) + QStringLiteral("/x")));
    const QByteArrayList& environment = f.started->environment;
    EXPECT_EQ(variable(environment, "PATH"), QFile::encodeName(bin + u':' + other));
    EXPECT_EQ(variable(environment, "HOME"), QByteArray(account->pw_dir));
    EXPECT_EQ(variable(environment, "PWD"), QFile::encodeName(folder));
    EXPECT_EQ(variable(environment, "ZL_KEPT"), "kept=as it was");
    for (const QByteArray& e : environment) {
        const QByteArray name = e.left(e.indexOf('='));
        EXPECT_FALSE(StartState::leftOut(name)) << e.toStdString();
        EXPECT_EQ(environment.count(e), 1) << e.toStdString();
    }
    EXPECT_TRUE(StartState::leftOut("BASH_FUNC_cd%%"));
    EXPECT_TRUE(StartState::leftOut("OLDPWD"));

    // A name only a relative entry finds is found nowhere.
    EXPECT_FALSE(follow(QStringLiteral("early"), page, MsgBox::Answer::Yes).started);

    // With no folder of its own, the search path is the system's.
    const ScopedVariables none({{"PATH", "rel:."}, {"HOME", "/home/somebody"}});
    EXPECT_EQ(StartState::current().searchPath(),
              QStringList({QStringLiteral("/bin"), QStringLiteral("/usr/bin")}));
    EXPECT_EQ(StartState::current().home(), QStringLiteral("/home/somebody"));
}
