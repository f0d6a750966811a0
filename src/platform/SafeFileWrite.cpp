#include "SafeFileWrite.h"

#include "FileHandle.h"
#include "LocalFs.h"
#include "MsgBox.h"
#include "ProgramTexts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SafeFileWrite::Result;

std::function<void(const QString&)>& temporaryWrittenHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<int()>& folderSyncHook()
{
    static std::function<int()> hook;
    return hook;
}

// The name of the folder a handle is open on, as the system gives it.
QByteArray folderName(int folder)
{
    char name[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t n = ::readlink(self.constData(), name, sizeof name);
    return n > 0 ? QByteArray(name, n) : QByteArray(".");
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The process's umask, read without setting it: setting it even for a moment would change the
// mode of whatever another thread makes meanwhile.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    return 022;
}

// Writes every byte and syncs them to the disk: 0, or the error number of the step that failed.
// Written straight through the handle, so that a write coming back short (the disk filled up
// part-way) is followed by one whose error number says why.
int writeAndSync(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    // Some file systems report a full disk only when the data is synced.
    return ::fdatasync(fd) != 0 ? errno : 0;
}

using SafeFileWrite::Place;
using SafeFileWrite::placeOf;

Result failed(int err)
{
    Result r;
    r.outcome = SafeFileWrite::Outcome::Failed;
    r.err = err;
    return r;
}

Result refused(mode_t standing)
{
    Result r;
    r.outcome = SafeFileWrite::Outcome::Refused;
    r.standing = SafeFileWrite::whatStands(standing);
    return r;
}

// A name for the temporary file beside leaf that the folder takes: the leaf and a random part,
// the leaf shortened where both together would pass the longest name the folder allows.
QByteArray temporaryName(const QByteArray& leaf, long nameMax)
{
    const QByteArray random = '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    return leaf.left(qsizetype(std::max<long>(1, nameMax - random.size()))) + random;
}

// The new file takes the owner and group of the file it stands for, where the user may give them
// (only root gives a file away; a member may give it a group of theirs), and its access control
// list: the entries that keep someone out or let someone in stay as they were. 0, or the error
// number of an access control list that could not be kept.
int takeAttributes(int file, int from)
{
    struct stat source
    {
    };
    struct stat own
    {
    };
    if (::fstat(from, &source) != 0 || ::fstat(file, &own) != 0)
        return 0;
    if (source.st_uid != own.st_uid || source.st_gid != own.st_gid) {
        // Refused quietly where the user may not: the file is then simply the user's own.
        if (::fchown(file, source.st_uid, source.st_gid) != 0 && source.st_gid != own.st_gid)
            (void)::fchown(file, uid_t(-1), source.st_gid);
    }
    // Through the process's view of the handle, which may be one that reads nothing.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(from);
    acl_t acl = ::acl_get_file(self.constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return 0; // a file system without access control lists, or nothing to read them through
    const int set = ::acl_set_fd(file, acl);
    const int err = errno;
    ::acl_free(acl);
    return set == 0 || err == ENOTSUP || err == EOPNOTSUPP ? 0 : err;
}

} // namespace

namespace SafeFileWrite {

Place placeOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return {slash < 0    ? QByteArray(".")
            : slash == 0 ? QByteArray("/")
                         : name.left(slash),
            name.mid(slash + 1)};
}

QString whatStands(unsigned mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("A symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("A folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("A named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("A device");
    if (S_ISSOCK(mode))
        return QStringLiteral("A socket");
    return QStringLiteral("Something other than a regular file");
}

int followLinks(QByteArray& name)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st
        {
        };
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        char text[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), text, sizeof text);
        if (n < 0)
            return errno;
        if (size_t(n) == sizeof text)
            return ENAMETOOLONG;
        QByteArray target(text, n);
        if (!target.startsWith('/'))
            target = placeOf(name).folder + '/' + target;
        name = target;
    }
    return ELOOP;
}

// Everything happens through a handle on the target's folder: the temporary is made there
// exclusively and never through a link (O_EXCL | O_NOFOLLOW), and it is renamed over the name.
// A rename replaces the folder's entry itself and never writes what a link there names, so even a
// link planted after the last look is at worst replaced by the file, its target untouched; the
// look just before the rename leaves alone whatever was planted while the bytes were written.
Result replaceAt(int folderHandle, const QByteArray& leafName, const QByteArray& bytes,
                 const Options& options)
{
    if (leafName.isEmpty())
        return failed(EISDIR);
    // Opened for reading, so that it can be synced after the rename.
    FileHandle folder(::openat(folderHandle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    const char* leaf = leafName.constData();
    const auto standing = [&](struct stat& st) {
        if (::fstatat(folder.get(), leaf, &st, AT_SYMLINK_NOFOLLOW) == 0)
            return 0;
        return errno;
    };
    struct stat old
    {
    };
    const int looked = standing(old);
    if (looked != 0 && looked != ENOENT)
        return failed(looked);
    const bool existed = looked == 0;
    FileHandle replaced;
    if (existed) {
        if (options.onlyOverRegular && !S_ISREG(old.st_mode))
            return refused(old.st_mode);
        if (S_ISDIR(old.st_mode))
            return failed(EISDIR);
        // A file the user may not change is not replaced, even where its folder takes new files.
        if (!options.evenReadOnly && ::faccessat(folder.get(), leaf, W_OK, 0) != 0)
            return failed(errno);
        if (S_ISREG(old.st_mode) && options.attributesFrom < 0) {
            // A handle that reads nothing, for the owner and the access control list alone.
            replaced.reset(::openat(folder.get(), leaf, O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened
            {
            };
            if (replaced.get() >= 0 && (::fstat(replaced.get(), &opened) != 0 ||
                                        opened.st_ino != old.st_ino || opened.st_dev != old.st_dev))
                replaced.reset();
        }
    }
    // Set-user-id and set-group-id bits never survive a write, as with any other writer.
    const mode_t finalMode = (options.mode ? mode_t(*options.mode & 07777)
                              : existed    ? old.st_mode & 07777
                                           : (0666 & ~currentUmask())) &
                             ~mode_t(S_ISUID | S_ISGID);
    const int attributesFrom = options.attributesFrom >= 0 ? options.attributesFrom : replaced.get();

    // Private while it is written: nobody else may open it before it is whole and renamed.
    const long nameMax = ::fpathconf(folder.get(), _PC_NAME_MAX);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName(leafName, nameMax > 0 ? nameMax : NAME_MAX);
        fd = ::openat(folder.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    FileHandle file(fd);
    const auto drop = [&] { ::unlinkat(folder.get(), temporary.constData(), 0); };
    const auto abandon = [&](int err) {
        drop();
        return failed(err);
    };
    if (const int err = writeAndSync(file.get(), bytes))
        return abandon(err);
    if (const auto& hook = temporaryWrittenHook())
        hook(LocalFs::decodeName(folderName(folder.get()) + '/' + temporary));
    if (attributesFrom >= 0) {
        if (const int err = takeAttributes(file.get(), attributesFrom))
            return abandon(err);
    }
    // The mode is taken only now, and synced with the file's other details.
    struct stat made
    {
    };
    if (::fchmod(file.get(), finalMode) != 0 || ::fsync(file.get()) != 0 || ::fstat(file.get(), &made) != 0)
        return abandon(errno);
    if (const int err = file.close())
        return abandon(err);
    if (options.onlyOverRegular) {
        struct stat now
        {
        };
        if (standing(now) == 0 && !S_ISREG(now.st_mode)) {
            drop();
            return refused(now.st_mode);
        }
    }
    if (::renameat(folder.get(), temporary.constData(), folder.get(), leaf) != 0)
        return abandon(errno);
    Result r;
    r.device = made.st_dev;
    r.inode = made.st_ino;
    r.mode = unsigned(made.st_mode & 07777);
    r.modifiedMs = qint64(made.st_mtim.tv_sec) * 1000 + made.st_mtim.tv_nsec / 1000000;
    // The rename lasts through a crash only once the folder is synced; a file system that cannot
    // sync a folder says EINVAL and has nothing to sync. The file is in place all the same.
    if (const int err = folderSyncHook()             ? folderSyncHook()()
                        : ::fsync(folder.get()) != 0 ? errno
                                                     : 0;
        err != 0 && err != EINVAL) {
        r.synced = false;
        r.err = err;
    }
    return r;
}

// Replaces the entry at name (whose last part is never followed) with a new file of the bytes.
static Result replaceEntry(const QByteArray& name, const QByteArray& bytes, const Options& options)
{
    const Place place = placeOf(name);
    if (place.leaf.isEmpty())
        return failed(EISDIR);
    FileHandle folder(::open(place.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    return replaceAt(folder.get(), place.leaf, bytes, options);
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber)
{
    // Through the name's own bytes, which need not be UTF-8.
    QByteArray name = LocalFs::encodeName(path);
    int err = name.isEmpty() ? ENOENT : followLinks(name);
    if (err == 0) {
        const Result r = replaceEntry(name, bytes, {});
        if (r.outcome == Outcome::Written && r.synced)
            return true;
        err = r.err;
    }
    if (error)
        *error = systemError(err);
    if (errorNumber)
        *errorNumber = err;
    return false;
}

Outcome replaceOwnFile(const QString& path, const QByteArray& bytes, QWidget* parent, QString* error,
                       int* errorNumber, std::optional<unsigned> mode, bool evenReadOnly)
{
    const QByteArray name = LocalFs::encodeName(path);
    Options options;
    options.onlyOverRegular = true;
    options.evenReadOnly = evenReadOnly;
    options.mode = mode;
    Result r = name.isEmpty() ? failed(ENOENT) : replaceEntry(name, bytes, options);
    if (!r.synced)
        r.outcome = Outcome::Failed;
    QString why;
    if (r.outcome == Outcome::Refused) {
        why = tellLeftAlone(path, r.standing, parent);
    } else if (r.outcome == Outcome::Failed) {
        why = systemError(r.err);
    }
    if (error)
        *error = why;
    if (errorNumber)
        *errorNumber = r.err;
    return r.outcome;
}

QString tellLeftAlone(const QString& path, const QString& standing, QWidget* parent)
{
    const QString why = standing + QStringLiteral(" stands in its place and was left alone: a file this "
                                                  "program names itself replaces only a regular file.");
    MsgBox::ask(QStringLiteral("The file was not written:") + ProgramTexts::kCrLf + ProgramTexts::kCrLf +
                    LocalFs::displayName(path) + ProgramTexts::kCrLf + ProgramTexts::kCrLf + why,
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, parent);
    return why;
}

bool write(NamedBy namedBy, const QString& path, const QByteArray& bytes, QWidget* parent)
{
    QString error;
    int number = 0;
    if (namedBy == NamedBy::User) {
        if (!replaceFile(path, bytes, &error, &number))
            throw writeError(number, error);
        return true;
    }
    switch (replaceOwnFile(path, bytes, parent, &error, &number)) {
    case Outcome::Written:
        return true;
    case Outcome::Refused:
        return false;
    case Outcome::Failed:
        break;
    }
    throw writeError(number, error);
}

ZlError writeError(int errorNumber, const QString& error)
{
    if (errorNumber == ENOSPC)
        return ZlError(61, QStringLiteral("Disk full"));
    return ZlError(75, QStringLiteral("Path/File access error: ") + error);
}

bool canReplace(const QString& path)
{
    const QByteArray name = LocalFs::encodeName(path);
    if (name != path.toUtf8()) {
        const QByteArray folder = placeOf(name).folder;
        return ::access(folder.constData(), W_OK | X_OK) == 0;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting(); // the unfinished file goes with the object
    return true;
}

void setTemporaryWrittenHook(std::function<void(const QString& temporary)> hook)
{
    temporaryWrittenHook() = std::move(hook);
}

void setFolderSyncHook(std::function<int()> hook)
{
    folderSyncHook() = std::move(hook);
}

} // namespace SafeFileWrite
