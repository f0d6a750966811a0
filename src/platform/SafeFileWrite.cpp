#include "SafeFileWrite.h"

#include "LocalFs.h"
#include "MsgBox.h"
#include "ProgramTexts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::function<void(const QString&)>& temporaryWrittenHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Closes the handle it holds when it goes.
class Handle
{
public:
    explicit Handle(int fd) : m_fd(fd) {}
    ~Handle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int get() const { return m_fd; }
    // Closes it now: 0, or the error number of the close.
    int close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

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

struct Place
{
    QByteArray folder;
    QByteArray leaf;
};

Place placeOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return {slash < 0    ? QByteArray(".")
            : slash == 0 ? QByteArray("/")
                         : name.left(slash),
            name.mid(slash + 1)};
}

// The name a chain of links ends at, found as QSaveFile finds it: each link's text read against
// the link's own folder, and a chain that ends at nothing still names the file to make. 0, or the
// error number that stopped it.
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

// What stands at a name in place of a regular file, as the user is told it.
QString whatStands(mode_t mode)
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

struct Result
{
    SafeFileWrite::Outcome outcome = SafeFileWrite::Outcome::Written;
    int err = 0;      // of a failure
    QString standing; // of a refusal: what stands at the name
};

Result failed(int err)
{
    return {SafeFileWrite::Outcome::Failed, err, {}};
}

// Replaces the entry at name (whose last part is never followed) with a new file of the bytes.
// With onlyOverRegular, only a regular file or nothing is replaced; with evenReadOnly, also one
// the user may not write.
//
// Everything happens through a handle on the target's folder: the temporary is made there
// exclusively and never through a link (O_EXCL | O_NOFOLLOW), and it is renamed over the name.
// A rename replaces the folder's entry itself and never writes what a link there names, so even a
// link planted after the last look is at worst replaced by the file, its target untouched; the
// look just before the rename leaves alone whatever was planted while the bytes were written.
Result replaceEntry(const QByteArray& name, const QByteArray& bytes, bool onlyOverRegular,
                    std::optional<unsigned> mode, bool evenReadOnly = false)
{
    const Place place = placeOf(name);
    if (place.leaf.isEmpty())
        return failed(EISDIR);
    Handle folder(::open(place.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    const char* leaf = place.leaf.constData();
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
    if (existed) {
        if (onlyOverRegular && !S_ISREG(old.st_mode))
            return {SafeFileWrite::Outcome::Refused, 0, whatStands(old.st_mode)};
        if (S_ISDIR(old.st_mode))
            return failed(EISDIR);
        // A file the user may not change is not replaced, even where its folder takes new files.
        if (!evenReadOnly && ::faccessat(folder.get(), leaf, W_OK, 0) != 0)
            return failed(errno);
    }
    const mode_t finalMode = mode      ? mode_t(*mode & 07777)
                             : existed ? old.st_mode & 07777
                                       : (0666 & ~currentUmask());

    // Private while it is written: nobody else may open it before it is whole and renamed.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = place.leaf + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::openat(folder.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    Handle file(fd);
    const auto drop = [&] { ::unlinkat(folder.get(), temporary.constData(), 0); };
    const auto abandon = [&](int err) {
        drop();
        return failed(err);
    };
    if (const int err = writeAndSync(file.get(), bytes))
        return abandon(err);
    if (const auto& hook = temporaryWrittenHook())
        hook(LocalFs::decodeName(place.folder + '/' + temporary));
    // The mode is taken only now, and synced with the file's other details.
    if (::fchmod(file.get(), finalMode) != 0 || ::fsync(file.get()) != 0)
        return abandon(errno);
    if (const int err = file.close())
        return abandon(err);
    if (onlyOverRegular) {
        struct stat now
        {
        };
        if (standing(now) == 0 && !S_ISREG(now.st_mode)) {
            drop();
            return {SafeFileWrite::Outcome::Refused, 0, whatStands(now.st_mode)};
        }
    }
    if (::renameat(folder.get(), temporary.constData(), folder.get(), leaf) != 0)
        return abandon(errno);
    // The rename lasts through a crash only once the folder is synced; a file system that cannot
    // sync a folder says EINVAL and has nothing to sync.
    if (::fsync(folder.get()) != 0 && errno != EINVAL)
        return failed(errno);
    return {};
}

} // namespace

namespace SafeFileWrite {

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber)
{
    // Through the name's own bytes, which need not be UTF-8.
    QByteArray name = LocalFs::encodeName(path);
    int err = name.isEmpty() ? ENOENT : followLinks(name);
    if (err == 0) {
        const Result r = replaceEntry(name, bytes, false, std::nullopt);
        if (r.outcome == Outcome::Written)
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
    const Result r = name.isEmpty() ? failed(ENOENT) : replaceEntry(name, bytes, true, mode, evenReadOnly);
    QString why;
    if (r.outcome == Outcome::Refused) {
        why = r.standing + QStringLiteral(" stands in its place and was left alone: a file this program "
                                          "names itself replaces only a regular file.");
        MsgBox::ask(QStringLiteral("The file was not written:") + ProgramTexts::kCrLf + ProgramTexts::kCrLf +
                        LocalFs::displayName(path) + ProgramTexts::kCrLf + ProgramTexts::kCrLf + why,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, parent);
    } else if (r.outcome == Outcome::Failed) {
        why = systemError(r.err);
    }
    if (error)
        *error = why;
    if (errorNumber)
        *errorNumber = r.err;
    return r.outcome;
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

} // namespace SafeFileWrite
