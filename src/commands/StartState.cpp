#include "StartState.h"

#include "files/LocalFs.h"

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

extern char** environ;

namespace {

// What a shell reads a file by as it starts, or finds names, folders and programs by.
constexpr const char* kLeftOut[] = {"CDPATH", "ENV",        "BASH_ENV",   "SHELLOPTS",           "BASHOPTS",
                                    "IFS",    "GLOBIGNORE", "EXECIGNORE", "BASH_LOADABLES_PATH", "OLDPWD"};
// Set by the state itself.
constexpr const char* kSet[] = {"PATH", "HOME", "PWD"};

bool listed(const auto& list, const QByteArray& name)
{
    return std::any_of(std::begin(list), std::end(list), [&](const char* n) { return name == n; });
}

// The account's home folder, from the name service; empty where it has none to give.
QString accountHome()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return LocalFs::decodeName(QByteArray(found->pw_dir));
}

} // namespace

bool StartState::leftOut(const QByteArray& name)
{
    return listed(kLeftOut, name) || name.startsWith("BASH_FUNC_");
}

StartState StartState::current()
{
    StartState s;
    QByteArray path = "/bin:/usr/bin";
    bool pathSet = false;
    QByteArray home;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        const qsizetype eq = entry.indexOf('=');
        if (eq <= 0)
            continue; // no name: nothing a program could read by one
        const QByteArray name = entry.left(eq);
        if (name == "PATH" && !pathSet) {
            path = entry.mid(eq + 1);
            pathSet = true;
        } else if (name == "HOME" && home.isNull()) {
            home = entry.mid(eq + 1);
        }
        if (!leftOut(name) && !listed(kSet, name))
            s.m_kept << entry;
    }
    // An empty or relative entry would name a folder below wherever the command happens to be.
    for (const QByteArray& folder : path.split(':'))
        if (folder.startsWith('/'))
            s.m_searchPath << LocalFs::decodeName(folder);
    if (s.m_searchPath.isEmpty())
        s.m_searchPath = QStringList{QStringLiteral("/bin"), QStringLiteral("/usr/bin")};
    s.m_home = home.startsWith('/') ? LocalFs::decodeName(home) : accountHome();
    if (s.m_home.isEmpty())
        s.m_home = QStringLiteral("/");
    return s;
}

QByteArrayList StartState::environment(const QByteArray& folder) const
{
    QByteArrayList env = m_kept;
    QByteArrayList path;
    for (const QString& f : m_searchPath)
        path << LocalFs::encodeName(f);
    env << "PATH=" + path.join(':') << "HOME=" + LocalFs::encodeName(m_home) << "PWD=" + folder;
    return env;
}
