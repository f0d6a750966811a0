#include "Objects.h"

#include "platform/CPath.h"
#include "platform/LocalFs.h"

#include <QFileInfo>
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

// What stands at an address. Only a place that can be reached and answers that nothing is there
// is missing: an address of no drive or share of this system, a share or mount that does not
// answer, or a link on the way that leads nowhere is unknown, so a passing outage never costs the
// user a link.
Presence presenceOf(const QString& address)
{
    const QString path = LocalFs::nativePath(address);
    if (path.isEmpty())
        return Presence::Unknown;
    struct stat st
    {
    };
    int err = statErrno(path, st, true);
    if (err == 0)
        return S_ISDIR(st.st_mode) ? Presence::Folder : Presence::File;
    if (err == ENOTDIR)
        return Presence::Missing; // a file stands where a folder should be
    if (err != ENOENT)
        return Presence::Unknown; // no permission, a share that does not answer, an I/O error
    // Up to the nearest place that is there.
    QString at = path;
    for (;;) {
        struct stat own
        {
        };
        if (statErrno(at, own, false) == 0 && S_ISLNK(own.st_mode))
            return Presence::Unknown; // a link to a place that cannot be reached
        const QString parent = QFileInfo(at).path();
        if (parent == at)
            return Presence::Unknown;
        at = parent;
        err = statErrno(at, st, true);
        if (err == 0)
            break;
        if (err != ENOENT)
            return err == ENOTDIR ? Presence::Missing : Presence::Unknown;
    }
    if (!S_ISDIR(st.st_mode))
        return Presence::Missing;
    const QStorageInfo storage(at);
    return storage.isValid() && storage.isReady() ? Presence::Missing : Presence::Unknown;
}

bool isLiveOrMoving(const ObjectRecord& r)
{
    return r.State == SlotState::Live || r.State == SlotState::Moving;
}

} // namespace

bool Objects::CheckBrokenLinks(const QString& sCurrentSaveName, std::vector<ObjectRecord>& out_ObjectData)
{
    std::vector<ObjectRecord> broken;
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
        switch (presenceOf(p)) {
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
