#include "SafeFileWrite.h"

#include "LocalFs.h"

#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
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
    return ::fsync(fd) != 0 ? errno : 0;
}

// Qt spells every file name in UTF-8, so a name holding other bytes is written here as QSaveFile
// would: a temporary file beside the target, checked, synced and renamed over it. Every failure
// keeps its error number.
bool replaceByName(QByteArray target, const QByteArray& bytes, QString* error, int* errorNumber)
{
    const auto fail = [&](int err) {
        if (error)
            *error = systemError(err);
        if (errorNumber)
            *errorNumber = err;
        return false;
    };
    // A link is followed: the file it names is replaced, the link stays.
    char resolved[PATH_MAX];
    if (::realpath(target.constData(), resolved))
        target = resolved;
    struct stat old
    {
    };
    const bool existed = ::stat(target.constData(), &old) == 0;
    // A file the user may not change is not replaced, even where its folder takes new files.
    if (existed && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return fail(errno);
    }
    if (fd < 0)
        return fail(EEXIST);
    const auto abandon = [&](int err) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(err);
    };
    if (existed && ::fchmod(fd, old.st_mode & 07777) != 0)
        return abandon(errno);
    if (const int err = writeAndSync(fd, bytes))
        return abandon(err);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return fail(err);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(temporary.constData());
        return fail(err);
    }
    return true;
}

// The name's bytes, when Qt would spell them otherwise.
bool needsBytes(const QString& path, QByteArray& bytes)
{
    bytes = LocalFs::encodeName(path);
    return bytes != path.toUtf8();
}

} // namespace

namespace SafeFileWrite {

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber)
{
    if (QByteArray name; needsBytes(path, name))
        return replaceByName(name, bytes, error, errorNumber);
    QSaveFile file(path);
    const auto fail = [&](const QString& why, int err) {
        if (error)
            *error = why;
        if (errorNumber)
            *errorNumber = err;
        // Dropping the unfinished file leaves the target untouched.
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString(), 0);
    // Through the handle rather than QSaveFile's buffer, which loses the error number of a full disk.
    if (const int err = writeAndSync(file.handle(), bytes))
        return fail(systemError(err), err);
    if (!file.commit())
        return fail(file.errorString(), 0);
    return true;
}

ZlError writeError(int errorNumber, const QString& error)
{
    if (errorNumber == ENOSPC)
        return ZlError(61, QStringLiteral("Disk full"));
    return ZlError(75, QStringLiteral("Path/File access error: ") + error);
}

bool canReplace(const QString& path)
{
    if (QByteArray name; needsBytes(path, name)) {
        const qsizetype slash = name.lastIndexOf('/');
        const QByteArray folder = slash < 0    ? QByteArray(".")
                                  : slash == 0 ? QByteArray("/")
                                               : name.left(slash);
        return ::access(folder.constData(), W_OK | X_OK) == 0;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting(); // the unfinished file goes with the object
    return true;
}

} // namespace SafeFileWrite
