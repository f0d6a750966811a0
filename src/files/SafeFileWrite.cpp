#include "SafeFileWrite.h"

#include "CheckedRead.h"
#include "HandlePath.h"
#include "LocalFs.h"
#include "base/FileHandle.h"
#include "base/SystemError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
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
    const QByteArray name = HandlePath::nameOf(folder);
    return name.isEmpty() ? QByteArray(".") : name;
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

// The file being written, made in the target's folder. Where the file system makes files without a
// name it has none while its bytes go in, so that a write cut short leaves nothing behind; it gets
// a name only just before it takes the target's.
class Temporary
{
public:
    Temporary(int folder, const QByteArray& leaf) : m_folder(folder), m_leaf(leaf) {}
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Makes the file, readable and writable by its owner alone: 0, or the error number.
    int make()
    {
        m_file.reset(::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (m_file.isOpen())
            return 0;
        // A file system (or system) without unnamed files says so in one of these.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        return giveName(true);
    }
    int fd() const { return m_file.get(); }
    // A name it can be reached by now.
    QByteArray path() const { return m_name.isEmpty() ? viaHandle() : folderName(m_folder) + '/' + m_name; }
    const QByteArray& nameInFolder() const { return m_name; }
    // Gives it a name of its own beside the target: 0, or the error number.
    int name() { return m_name.isEmpty() ? giveName(false) : 0; }
    // Gives it the name leaf where nothing stands there: false when something does, or it has a
    // name already.
    bool nameAs(const QByteArray& leaf)
    {
        return m_name.isEmpty() && ::linkat(AT_FDCWD, viaHandle().constData(), m_folder, leaf.constData(),
                                            AT_SYMLINK_FOLLOW) == 0;
    }
    // 0, or the error number that closing the file gave (some file systems report a failed write
    // only then).
    int close() { return m_file.close(); }
    // Removes its name, if it has one of its own.
    void drop()
    {
        if (!m_name.isEmpty())
            ::unlinkat(m_folder, m_name.constData(), 0);
        m_name.clear();
    }

private:
    QByteArray viaHandle() const { return HandlePath::of(m_file.get()); }
    int giveName(bool create)
    {
        const long nameMax = ::fpathconf(m_folder, _PC_NAME_MAX);
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QByteArray name = temporaryName(m_leaf, nameMax > 0 ? nameMax : NAME_MAX);
            const bool made =
                create ? (m_file.reset(::openat(m_folder, name.constData(),
                                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600)),
                          m_file.isOpen())
                       : ::linkat(AT_FDCWD, viaHandle().constData(), m_folder, name.constData(),
                                  AT_SYMLINK_FOLLOW) == 0;
            if (made) {
                m_name = name;
                return 0;
            }
            if (errno != EEXIST)
                return errno;
        }
        return EEXIST;
    }

    int m_folder;
    QByteArray m_leaf;
    FileHandle m_file;
    QByteArray m_name;
};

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
    QString kind = CheckedRead::whatStands(mode_t(mode));
    kind[0] = kind[0].toUpper();
    return kind;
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
    Attributes asked;
    if (existed) {
        if (options.onlyOverRegular && !S_ISREG(old.st_mode))
            return refused(old.st_mode);
        if (S_ISDIR(old.st_mode))
            return failed(EISDIR);
        // A file the user may not change is not replaced, even where its folder takes new files.
        if (!options.evenReadOnly && ::faccessat(folder.get(), leaf, W_OK, 0) != 0)
            return failed(errno);
        asked.mode = old.st_mode & 07777;
        if (S_ISREG(old.st_mode) && !options.attributes) {
            // A handle that reads nothing, for the owner and the access control list alone.
            const FileHandle replaced(::openat(folder.get(), leaf, O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened
            {
            };
            if (replaced.get() >= 0 && ::fstat(replaced.get(), &opened) == 0 && opened.st_ino == old.st_ino &&
                opened.st_dev == old.st_dev)
                asked = attributesOf(replaced.get());
        }
    } else {
        asked = FileAttributes::ofNewFile(folder.get());
    }
    if (options.attributes)
        asked = *options.attributes;
    if (options.mode)
        asked.mode = *options.mode & 07777;
    // Set-user-id and set-group-id bits never survive a write, as with any other writer.
    mode_t finalMode = mode_t(asked.mode & 07777) & ~mode_t(S_ISUID | S_ISGID);

    // Private while it is written: nobody else may open it before it is whole and in place.
    Temporary temporary(folder.get(), leafName);
    if (const int err = temporary.make()) {
        Result r = failed(err);
        if (err == EACCES || err == EPERM)
            r.failedAt = Result::Step::AddFile;
        return r;
    }
    const auto abandon = [&](int err) {
        temporary.drop();
        return failed(err);
    };
    if (const int err = writeAndSync(temporary.fd(), bytes))
        return abandon(err);
    if (const auto& hook = temporaryWrittenHook())
        hook(LocalFs::decodeName(temporary.path()));
    // What the file system gave the file it was asked to keep private: more than that, and it
    // gives every file the same whatever it is asked.
    struct stat given
    {
    };
    if (::fstat(temporary.fd(), &given) != 0)
        return abandon(errno);
    const bool permissionsKept = (given.st_mode & 077) == 0;
    // The attributes are taken only now, and synced with the file's other details.
    if (const int err = FileAttributes::give(temporary.fd(), asked, finalMode))
        return abandon(err);
    struct stat made
    {
    };
    if (::fsync(temporary.fd()) != 0 || ::fstat(temporary.fd(), &made) != 0)
        return abandon(errno);
    if (options.keepOwner && ((asked.owner != uid_t(-1) && made.st_uid != asked.owner) ||
                              (asked.group != gid_t(-1) && made.st_gid != asked.group))) {
        temporary.drop();
        Result r;
        r.outcome = Outcome::ChangesHands;
        return r;
    }
    // A file system that keeps permissions never lets anyone but the owner do more than asked; what
    // the owner may do with their own file is theirs.
    if (permissionsKept && (made.st_mode & 077 & ~finalMode) != 0) {
        Result r = abandon(EPERM);
        r.broaderMode = unsigned(made.st_mode & 07777);
        r.askedMode = unsigned(finalMode);
        return r;
    }
    // Nor, given whose attributes to keep (a backup its page's), lets anyone read the file who may
    // not read one of theirs, by its access control list as much as by its mode.
    if (permissionsKept && options.attributes &&
        !FileAttributes::within(attributesOf(temporary.fd()), asked, 4)) {
        Result r = abandon(EPERM);
        r.broaderMode = unsigned(made.st_mode & 07777);
        r.askedMode = asked.mode & 07777;
        return r;
    }
    // Where nothing stood, the file takes the name itself; else it gets one of its own, to be renamed.
    const bool tookName = !existed && temporary.nameAs(leafName);
    if (!tookName) {
        if (const int err = temporary.name())
            return abandon(err);
    }
    // Kept open past the rename, to see the file as it stands then.
    const FileHandle written(::fcntl(temporary.fd(), F_DUPFD_CLOEXEC, 0));
    if (const int err = temporary.close())
        return abandon(err);
    if (!tookName) {
        if (options.onlyOverRegular) {
            struct stat now
            {
            };
            if (standing(now) == 0 && !S_ISREG(now.st_mode)) {
                temporary.drop();
                return refused(now.st_mode);
            }
        }
        if (::renameat(folder.get(), temporary.nameInFolder().constData(), folder.get(), leaf) != 0) {
            Result r = abandon(errno);
            if (r.err == EACCES || r.err == EPERM)
                r.failedAt = Result::Step::ReplaceEntry;
            return r;
        }
    }
    Result r;
    r.written = made;
    if (written.isOpen()) {
        (void)::fstat(written.get(), &r.written);
        r.acl = attributesOf(written.get()).acl;
    }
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

Result rewriteAt(int folderHandle, const QByteArray& leaf, const struct stat& expected,
                 const QByteArray& bytes, const QByteArray& previous)
{
    FileHandle file(
        ::openat(folderHandle, leaf.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st
    {
    };
    if (!file.isOpen() || ::fstat(file.get(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return refused(st.st_mode);
    if (st.st_dev != expected.st_dev || st.st_ino != expected.st_ino)
        return failed(ESTALE);
    // Room for the whole page first, where the file system can promise it: a full disk then stops
    // the save before a byte of the page has changed.
    if (!bytes.isEmpty() && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return failed(errno);
    const auto put = [&](const QByteArray& content) -> int {
        for (qsizetype done = 0; done < content.size();) {
            const ssize_t n =
                ::pwrite(file.get(), content.constData() + done, size_t(content.size() - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += n;
        }
        if (::ftruncate(file.get(), off_t(content.size())) != 0)
            return errno;
        return ::fsync(file.get()) != 0 ? errno : 0;
    };
    if (const int err = put(bytes)) {
        // What was there goes back: it fitted before.
        Result r = failed(err);
        r.damaged = put(previous) != 0;
        return r;
    }
    // Set-user-id and set-group-id bits never survive a write, as with any other writer.
    if (st.st_mode & (S_ISUID | S_ISGID))
        (void)::fchmod(file.get(), st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    Result r;
    if (::fstat(file.get(), &r.written) != 0)
        r.written = st;
    r.acl = attributesOf(file.get()).acl;
    if (const int err = file.close()) {
        r.outcome = Outcome::Failed;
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

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber,
                 int* notSynced)
{
    if (notSynced)
        *notSynced = 0;
    // Through the name's own bytes, which need not be UTF-8.
    QByteArray name = LocalFs::encodeName(path);
    int err = name.isEmpty() ? ENOENT : followLinks(name);
    if (err == 0) {
        const Result r = replaceEntry(name, bytes, {});
        if (r.outcome == Outcome::Written) {
            if (notSynced && !r.synced)
                *notSynced = r.err;
            return true;
        }
        err = r.err;
    }
    if (error)
        *error = systemError(err);
    if (errorNumber)
        *errorNumber = err;
    return false;
}

Result replaceOwn(const QString& path, const QByteArray& bytes, std::optional<unsigned> mode,
                  bool evenReadOnly)
{
    const QByteArray name = LocalFs::encodeName(path);
    Options options;
    options.onlyOverRegular = true;
    options.evenReadOnly = evenReadOnly;
    options.mode = mode;
    return name.isEmpty() ? failed(ENOENT) : replaceEntry(name, bytes, options);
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
