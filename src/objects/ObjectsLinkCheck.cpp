#include "Objects.h"

#include "commands/RunCommand.h"
#include "files/LocalFs.h"
#include "platform/CPath.h"

#include <QFileInfo>
#include <QHash>
#include <QStorageInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

enum class Presence { File, Folder, Missing, Unknown };

int statErrno(const QString& path, struct stat& st, bool follow)
{
    const QByteArray native = LocalFs::encodeName(path);
    const int rc = follow ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st);
    return rc == 0 ? 0 : errno;
}

bool isDanglingLink(const QString& path)
{
    struct stat own
    {
    };
    return statErrno(path, own, false) == 0 && S_ISLNK(own.st_mode);
}

// What stands at an address. Only a place that can be reached and answers that nothing is there
// is missing: an address of no drive or share of this system, a share or mount that does not
// answer, or a link on the way that leads nowhere is unknown, so a passing outage never costs the
// user a link.
//
// One pass answers each resolved path and each folder on the way once: a page links many targets
// in few folders, and asking a mount whether it is ready costs far more than the rest. Nothing is
// kept between passes, so a target made in the meantime is seen by the next one.
class PresenceCheck
{
public:
    Presence of(const QString& address)
    {
        const auto known = m_paths.constFind(address);
        if (known != m_paths.cend())
            return *known;
        const Presence p = look(LocalFs::nativePath(address));
        m_paths.insert(address, p);
        return p;
    }
    // What stands at a path of this system.
    Presence ofPath(const QString& path) { return look(path); }

private:
    QHash<QString, Presence> m_paths;
    QHash<QString, Presence> m_folders; // what a missing entry directly inside the folder is

    Presence look(const QString& path)
    {
        if (path.isEmpty())
            return Presence::Unknown;
        struct stat st
        {
        };
        const int err = statErrno(path, st, true);
        if (err == 0)
            return S_ISDIR(st.st_mode) ? Presence::Folder : Presence::File;
        if (err == ENOTDIR)
            return Presence::Missing; // a file stands where a folder should be
        if (err != ENOENT)
            return Presence::Unknown; // no permission, a share that does not answer, an I/O error
        return missingEntry(path);
    }

    // Nothing at path: missing only if the nearest place above it that is there answers.
    Presence missingEntry(const QString& path)
    {
        if (isDanglingLink(path))
            return Presence::Unknown; // a link to a place that cannot be reached
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            return Presence::Unknown;
        const auto known = m_folders.constFind(parent);
        if (known != m_folders.cend())
            return *known;
        const Presence p = inFolder(parent);
        m_folders.insert(parent, p);
        return p;
    }

    Presence inFolder(const QString& folder)
    {
        struct stat st
        {
        };
        const int err = statErrno(folder, st, true);
        if (err == ENOENT)
            return missingEntry(folder); // up to the nearest place that is there
        if (err != 0)
            return err == ENOTDIR ? Presence::Missing : Presence::Unknown;
        if (!S_ISDIR(st.st_mode))
            return Presence::Missing;
        const QStorageInfo storage(folder);
        return storage.isValid() && storage.isReady() ? Presence::Missing : Presence::Unknown;
    }
};

bool isLiveOrMoving(const ObjectRecord& r)
{
    return r.State == SlotState::Live || r.State == SlotState::Moving;
}

} // namespace

bool Objects::CheckBrokenLinks(const QString& sCurrentSaveName, std::vector<ObjectRecord>& out_ObjectData)
{
    std::vector<ObjectRecord> broken;
    const LocalFs::Readings readings;
    PresenceCheck presence;
    for (ObjectRecord& r : m_slots) {
        if (!isLiveOrMoving(r))
            continue;
        const QString& a = r.LinkInfo.Target;
        if (a.isEmpty())
            continue; // no link to check: the page's own folder is not the object's target
        if (a.size() <= 3 && a.size() >= 2 && a.at(1) == QLatin1Char(':'))
            continue; // a bare drive
        if (CPath::IsUrl(a))
            continue;
        // Relative addresses count from the page's own folder only; a page without one leaves
        // them unknown.
        const QString p = CPath::GetAbsolutePath(sCurrentSaveName, a);
        if (p.isEmpty())
            continue;
        Presence found = presence.of(p);
        // A run link's text is its program and the arguments: it is broken only where its program,
        // found as following it finds it, is missing.
        if (found == Presence::Missing && runsTarget(r.LinkInfo)) {
            const QString program = RunCommand::programFile(a, CPath::PageFolder(sCurrentSaveName));
            found = program.isEmpty() || presence.ofPath(program) != Presence::Missing ? Presence::Unknown
                                                                                       : Presence::Missing;
        }
        switch (found) {
        case Presence::File:
        case Presence::Unknown:
            break;
        case Presence::Folder:
            r.LinkInfo.Folder = true;
            break;
        case Presence::Missing:
            if (p.contains(QLatin1String("::")) || p.toLower().contains(QLatin1String("mailto:")))
                break;
            r.LinkInfo.Broken = true;
            broken.push_back(r);
            break;
        }
    }
    if (broken.empty())
        return false;
    out_ObjectData = std::move(broken);
    return true;
}
