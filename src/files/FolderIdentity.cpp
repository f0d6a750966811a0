#include "FolderIdentity.h"

#include "CheckedRead.h"
#include "HandlePath.h"
#include "base/FileHandle.h"

#include <QByteArrayList>
#include <QFile>

#include <cerrno>
#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x4000U // Linux 6.8 on; older headers lack it
#endif

namespace {

FolderIdentity::UuidSources& uuidSources()
{
    static FolderIdentity::UuidSources sources;
    return sources;
}

// A file of the process's view of the system, read whole (they tell no size); empty when it
// cannot be read.
QByteArray procFile(const QByteArray& name)
{
    const FileHandle file(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    QByteArray bytes;
    if (!file.isOpen())
        return bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() > (qsizetype(16) << 20))
            return bytes;
        bytes.append(chunk, n);
    }
}

// A field of the mount table, whose spaces, tabs, new lines and backslashes are written as octal
// escapes.
QByteArray unescaped(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(c));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return out;
}

// A memory file system starts empty when it is mounted again: a new one is never the same folder.
bool keptInMemory(const QByteArray& type)
{
    return type == "tmpfs" || type == "ramfs";
}

// Where the folder open as handle is mounted, into id; the device the mount table names for it in
// device. False where the process's view of the system does not tell.
bool readMountPlace(int handle, FolderIdentity& id, dev_t& device)
{
    const QByteArray number = QByteArray::number(handle);
    int mountId = -1;
    for (const QByteArray& line : procFile("/proc/self/fdinfo/" + number).split('\n')) {
        if (line.startsWith("mnt_id:"))
            mountId = line.mid(7).trimmed().toInt();
    }
    if (mountId < 0)
        return false;
    const QByteArray folder = HandlePath::nameOf(handle);
    if (folder.isEmpty())
        return false;
    const QByteArray prefix = QByteArray::number(mountId) + ' ';
    for (const QByteArray& line : procFile("/proc/self/mountinfo").split('\n')) {
        if (!line.startsWith(prefix))
            continue;
        // id parent major:minor root mount-point options [optional fields] - type source options
        const QByteArrayList fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 5 || dash + 1 >= fields.size())
            return false;
        const QByteArrayList numbers = fields[2].split(':');
        bool majorOk = false;
        bool minorOk = false;
        if (numbers.size() == 2)
            device = makedev(numbers[0].toUInt(&majorOk), numbers[1].toUInt(&minorOk));
        if (!majorOk || !minorOk)
            return false;
        const QByteArray mountPoint = unescaped(fields[4]);
        if (mountPoint == "/")
            id.within = folder;
        else if (folder == mountPoint || folder.startsWith(mountPoint + '/'))
            id.within = folder.mid(mountPoint.size());
        else
            return false;
        id.mountId = mountId;
        id.root = unescaped(fields[3]);
        id.type = fields[dash + 1];
        return true;
    }
    return false;
}

// The id the system gives a file system, unless it is made of the device's number alone (as for
// FAT or XFS), or is none: then another file system on the same device would get it too.
QByteArray fileSystemId(const struct statfs& sf, dev_t device)
{
    const quint32 low = quint32(sf.f_fsid.__val[0]);
    const quint32 high = quint32(sf.f_fsid.__val[1]);
    const quint32 ma = major(device);
    const quint32 mi = minor(device);
    const quint32 asStatTellsIt = (mi & 0xffu) | (ma << 8) | ((mi & ~0xffu) << 12);
    const quint32 asKernelKeepsIt = (ma << 20) | mi;
    if (high == 0 && (low == 0 || low == asStatTellsIt || low == asKernelKeepsIt))
        return {};
    return QByteArray::number(high, 16).rightJustified(8, '0') +
           QByteArray::number(low, 16).rightJustified(8, '0');
}

bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Both tell, and tell differently.
bool differ(const QByteArray& a, const QByteArray& b)
{
    return !a.isEmpty() && !b.isEmpty() && a != b;
}

} // namespace

FolderIdentity FolderIdentity::of(int handle)
{
    FolderIdentity id;
    struct stat st
    {
    };
    if (::fstat(handle, &st) != 0)
        return id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    struct statx sx
    {
    };
    if (::statx(handle, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MNT_ID_UNIQUE, &sx) == 0) {
        if (sx.stx_mask & STATX_BTIME) {
            id.bornKnown = true;
            id.born.tv_sec = sx.stx_btime.tv_sec;
            id.born.tv_nsec = long(sx.stx_btime.tv_nsec);
        }
        if (sx.stx_mask & STATX_MNT_ID_UNIQUE)
            id.uniqueMountId = sx.stx_mnt_id;
    }
    struct statfs sf
    {
    };
    if (::fstatfs(handle, &sf) == 0)
        id.fsid = fileSystemId(sf, st.st_dev);
    dev_t mounted = 0;
    if (readMountPlace(handle, id, mounted) && !keptInMemory(id.type))
        id.uuid = uuidOf(major(mounted), minor(mounted));
    return id;
}

FolderIdentity::Verdict FolderIdentity::against(const FolderIdentity& known) const
{
    if (differ(uuid, known.uuid) || differ(fsid, known.fsid) ||
        (bornKnown && known.bornKnown && !sameTime(born, known.born)))
        return Verdict::Other;
    const bool sameNumbers = device == known.device && inode == known.inode;
    // Without the mount table the numbers are all there is to go by.
    if (mountId < 0 || known.mountId < 0)
        return sameNumbers ? Verdict::Same : Verdict::Other;
    const bool sameMount = mountId == known.mountId && (uniqueMountId == 0 || known.uniqueMountId == 0 ||
                                                        uniqueMountId == known.uniqueMountId);
    if (sameMount)
        return sameNumbers ? Verdict::Same : Verdict::Other;
    // Another mount stands at the folder's place. A device's number is given to the next stick in
    // the same slot and its mount's number to the next mount, so only a name of the file system
    // itself, known on both sides, tells that it is the page's own mounted again.
    const bool named = (!uuid.isEmpty() && uuid == known.uuid) || (!fsid.isEmpty() && fsid == known.fsid);
    if (!named || type.isEmpty() || keptInMemory(type) || type != known.type || root != known.root ||
        within != known.within)
        return Verdict::Other;
    return Verdict::Remounted;
}

FolderIdentity::UuidSources FolderIdentity::setUuidSources(const UuidSources& sources)
{
    const UuidSources before = uuidSources();
    uuidSources() = sources;
    return before;
}

QByteArray FolderIdentity::uuidOf(unsigned major, unsigned minor)
{
    const dev_t device = makedev(major, minor);
    const UuidSources& sources = uuidSources();
    // Links named after the UUIDs; only where one leads to this very device's node. Looking at a
    // device's node opens nothing.
    if (DIR* links = ::opendir(sources.byUuid.constData())) {
        QByteArray found;
        while (const struct dirent* entry = ::readdir(links)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            struct stat st
            {
            };
            if (::fstatat(::dirfd(links), entry->d_name, &st, 0) == 0 && S_ISBLK(st.st_mode) &&
                st.st_rdev == device) {
                found = name;
                break;
            }
        }
        ::closedir(links);
        if (!found.isEmpty())
            return found;
    }
    // udev's record of the device; the links above carry the UUID in its _ENC form.
    QByteArray record;
    QString error;
    const QByteArray file =
        sources.udevData + "/b" + QByteArray::number(major) + ':' + QByteArray::number(minor);
    if (!CheckedRead::readFile(QFile::decodeName(file), qint64(1) << 20, record, error))
        return {};
    QByteArray plain;
    for (const QByteArray& line : record.split('\n')) {
        if (line.startsWith("E:ID_FS_UUID_ENC="))
            return line.mid(17);
        if (line.startsWith("E:ID_FS_UUID="))
            plain = line.mid(13);
    }
    return plain;
}
