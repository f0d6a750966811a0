/*
 * One pass over this process's variables sorts them into entries to keep, the raw search path and
 * the raw home; the path is then filtered folder by folder and the home given its fallbacks.
 * environment() joins these parts again for one start. recent() puts a copy per thread in front of
 * current(), keyed by PATH and HOME alone, so a change to another variable shows there only once
 * the copy expires.
 */
#include "StartState.h"

#include "KeptEnvironment.h"
#include "UnsharedFolder.h"
#include "files/LocalFs.h"
#include "files/WhoMayChange.h"

#include <QDeadlineTimer>
#include <QSet>

#include <optional>

#include <pwd.h>
#include <unistd.h>

extern char** environ;

namespace {

// The account's home folder, from the name service; empty where it has none to give.
QString accountHome()
{
    // The entry's strings lie in this buffer, so the folder is copied out before it goes. A
    // missing account is no error to getpwuid_r: it returns 0 and leaves found null.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return LocalFs::decodeName(QByteArray(found->pw_dir));
}

// The folders of a list that no other user may change or add to; each other one, and why, to `out`.
QByteArrayList unshared(const QByteArray& list, std::vector<StartState::LeftOut>* out)
{
    // "/usr/bin::lib" splits into "/usr/bin", "" and "lib"; the last two are refused, being empty
    // and relative.
    QByteArrayList kept;
    for (const QByteArray& folder : list.split(':')) {
        const QString why = UnsharedFolder::whyShared(folder);
        if (why.isEmpty())
            kept << folder;
        else if (out)
            out->push_back({LocalFs::decodeName(folder), why});
    }
    return kept;
}

} // namespace

StartState StartState::current()
{
    const WhoMayChange::Accounts oneReading; // every folder judged asks of the same account list
    using KeptEnvironment::Kept;
    StartState s;
    // Stands only where PATH is not set at all: one set to nothing replaces it.
    QByteArray path = "/bin:/usr/bin";
    QByteArray home;
    QSet<QByteArray> seen;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        const qsizetype eq = entry.indexOf('=');
        if (eq <= 0)
            continue; // no name: nothing a program could read by one
        const QByteArray name = entry.left(eq), value = entry.mid(eq + 1);
        // A program reads the first of a name, as this process does.
        if (seen.contains(name))
            continue;
        // Noted before the entry is judged, so a later duplicate cannot stand in for a first one
        // that was dropped.
        seen.insert(name);
        if (name == "PATH")
            path = value;
        else if (name == "HOME")
            home = value;
        switch (KeptEnvironment::of(name)) {
        case Kept::No:
            break;
        case Kept::AsItIs:
            s.m_kept << entry;
            break;
        case Kept::Name:
            if (!value.contains('/'))
                s.m_kept << entry;
            break;
        case Kept::FromRoot:
            if (value.startsWith('/'))
                s.m_kept << entry;
            break;
        case Kept::Folders:
            // Rebuilt from the folders that pass; with none left the variable is dropped, not
            // handed on empty.
            if (const QByteArrayList folders = unshared(value, nullptr); !folders.isEmpty())
                s.m_kept << name + '=' + folders.join(':');
            break;
        }
    }
    for (const QByteArray& folder : unshared(path, &s.m_leftOut))
        s.m_searchPath << LocalFs::decodeName(folder);
    // An empty PATH would name the folder a command is in, so the list must not stay empty.
    if (s.m_searchPath.isEmpty())
        s.m_searchPath = QStringList{QStringLiteral("/bin"), QStringLiteral("/usr/bin")};
    s.m_home = home.startsWith('/') ? LocalFs::decodeName(home) : accountHome();
    if (s.m_home.isEmpty())
        s.m_home = QStringLiteral("/");
    return s;
}

StartState StartState::recent()
{
    struct Cached
    {
        QByteArray path, home;
        QDeadlineTimer fresh;
        StartState state;
    };
    thread_local std::optional<Cached> cached;
    const QByteArray path = qgetenv("PATH"), home = qgetenv("HOME");
    // The copy serves for 1000 ms; each thread has its own, so no lock is needed.
    if (!cached || cached->fresh.hasExpired() || cached->path != path || cached->home != home)
        cached = Cached{path, home, QDeadlineTimer(1000), current()};
    return cached->state;
}

QByteArrayList StartState::environment(const QByteArray& folder) const
{
    QByteArrayList env = m_kept;
    QByteArrayList path;
    for (const QString& f : m_searchPath)
        path << LocalFs::encodeName(f);
    // The folder must be the one the start enters, already encoded, as it goes in unchanged.
    env << "PATH=" + path.join(':') << "HOME=" + LocalFs::encodeName(m_home) << "PWD=" + folder;
    return env;
}
