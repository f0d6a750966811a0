/*
 * Reads whole regular files while guarding against names that change hands and files that change
 * size. openFile looks at the name through a handle that cannot read, judges what it found, then
 * opens that same file; readOpen judges the open file again and copies its bytes. Both take their
 * verdict from reasonOf, so the rules and the messages agree. The limit is passed in by the
 * caller, except in refusal, which uses the process-wide one.
 */
#include "CheckedRead.h"

#include "FileStamp.h"
#include "HandlePath.h"
#include "LocalFs.h"
#include "base/SystemError.h"

#include <atomic>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<qint64> g_maxFileBytes{CheckedRead::kMaxFileBytes};

std::function<void()>& sizeTakenHook()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

namespace CheckedRead {

// Gives back the old limit in the same atomic step, so a caller can restore it afterwards.
qint64 setMaxFileBytes(qint64 limit)
{
    return g_maxFileBytes.exchange(limit);
}

qint64 maxFileBytes()
{
    return g_maxFileBytes.load();
}

QString whatStands(mode_t mode)
{
    const char* kind = S_ISREG(mode)    ? "a regular file"
                       : S_ISDIR(mode)  ? "a folder"
                       : S_ISLNK(mode)  ? "a symbolic link"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "something other than a regular file";
    return QLatin1String(kind);
}

QString notAFile(mode_t mode)
{
    return QStringLiteral("This is %1, not a file; only files are read.").arg(whatStands(mode));
}

QString tooLarge(qint64 limit)
{
    // Whole megabytes, rounded down: 1572864 bytes is told as "1 MB", while 1048575 is still told
    // in bytes.
    const QString size = limit >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(limit / (1024 * 1024))
                                              : QStringLiteral("%1 bytes").arg(limit);
    return QStringLiteral("The file is larger than %1 and was not read.").arg(size);
}

QString stillGrowing()
{
    return QStringLiteral("The file is still being written and was not read.");
}

// The kind is judged before the size, so a folder or device is named as such whatever size it
// reports. A file of exactly limit bytes is still readable.
Verdict verdictOf(const struct stat& st, qint64 limit)
{
    if (!S_ISREG(st.st_mode))
        return Verdict::NotAFile;
    if (st.st_size > limit)
        return Verdict::TooLarge;
    return Verdict::Readable;
}

QString reasonOf(const struct stat& st, qint64 limit)
{
    switch (verdictOf(st, limit)) {
    case Verdict::Readable:
        return {};
    case Verdict::NotAFile:
        return notAFile(st.st_mode);
    case Verdict::TooLarge:
        return tooLarge(limit);
    }
    return {};
}

FileHandle openFile(const QString& path, qint64 limit, QString& error, Links links)
{
    const QByteArray name = LocalFs::encodeName(path);
    if (name.isEmpty()) {
        error = systemError(ENOENT);
        return FileHandle();
    }
    // Together with O_PATH this flag does not fail on a link but opens the link itself; the look
    // below then finds a symbolic link and refuses it by that name.
    const int noFollow = links == Links::Refuse ? O_NOFOLLOW : 0;
    // A handle that opens nothing: no pipe waits and no device acts on being looked at through it.
    const FileHandle looked(::open(name.constData(), O_PATH | O_CLOEXEC | noFollow));
    struct stat st
    {
    };
    if (!looked.isOpen() || ::fstat(looked.get(), &st) != 0) {
        error = systemError(errno);
        return FileHandle();
    }
    if (const QString why = reasonOf(st, limit); !why.isEmpty()) {
        error = why;
        return FileHandle();
    }
    int err = 0;
    FileHandle file = reopen(looked.get(), err);
    // Without the process's view of its handles, by its name, when the same file is found there.
    if (!file.isOpen() && err == ENOENT) {
        // The name may lead to something else by now: O_NONBLOCK keeps a pipe from waiting for a
        // writer, and O_NOCTTY keeps a terminal from becoming the controlling one.
        file.reset(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | noFollow));
        err = file.isOpen() ? 0 : errno;
    }
    struct stat opened
    {
    };
    if (!file.isOpen() || ::fstat(file.get(), &opened) != 0) {
        error = systemError(file.isOpen() ? errno : err);
        return FileHandle();
    }
    // The open by name above can reach a file that was never judged; comparing it with the first
    // look catches that.
    if (!FileStamp::sameFile(st, opened)) {
        error = QStringLiteral("The file was replaced while it was opened and was not read.");
        return FileHandle();
    }
    return file;
}

FileHandle reopen(int looked, int& err)
{
    FileHandle file(::open(HandlePath::of(looked).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    err = file.isOpen() ? 0 : errno;
    return file;
}

// Answers for this moment and for the process-wide limit only; a later openFile looks for itself
// and may be given another limit.
QString refusal(const QString& path)
{
    const QByteArray name = LocalFs::encodeName(path);
    struct stat st
    {
    };
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0)
        return {};
    return reasonOf(st, maxFileBytes());
}

bool readFile(const QString& path, qint64 limit, QByteArray& out, QString& error)
{
    const FileHandle file = openFile(path, limit, error);
    return file.isOpen() && readOpen(file.get(), limit, out, error);
}

bool readOpen(int fd, qint64 limit, QByteArray& out, QString& error)
{
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        error = systemError(errno);
        return false;
    }
    // Judged anew although openFile has done so: the handle may come from elsewhere, and the file
    // may have grown since that look.
    if (const QString why = reasonOf(st, limit); !why.isEmpty()) {
        error = why;
        return false;
    }
    if (const auto& hook = sizeTakenHook())
        hook();
    // Exactly as many bytes as the file held when it was looked at: a file that is still being
    // written is not followed as it grows.
    const qint64 size = st.st_size;
    try {
        // The bytes start out uninitialised. They reach the caller only if the loop has filled
        // every one of them, which the check of used against size ensures.
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        qint64 used = 0;
        while (used < size) {
            // pread takes its own offset and leaves the handle's alone. It may give less than
            // asked: for 10 bytes it can return 6, and the next round asks for 4 at offset 6.
            const ssize_t n = ::pread(fd, bytes.data() + used, size_t(size - used), off_t(used));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = systemError(errno);
                return false;
            }
            // The file ended early, so it was cut short after its size was taken; used stays below
            // size and the check below refuses it.
            if (n == 0)
                break;
            used += n;
        }
        // One byte is tried past the expected end. If a 10-byte file has grown to 12, this read
        // returns 1 and the content is refused. The same happens to a file that reports size 0 yet
        // yields bytes, as many under /proc do.
        char more = 0;
        ssize_t beyond = 0;
        do
            beyond = ::pread(fd, &more, 1, off_t(used));
        while (beyond < 0 && errno == EINTR);
        if (beyond < 0) {
            error = systemError(errno);
            return false;
        }
        struct stat now
        {
        };
        if (used != size || beyond != 0 || ::fstat(fd, &now) != 0 || now.st_size != size) {
            error = stillGrowing();
            return false;
        }
        // The caller's buffer is touched only here, so it keeps its old content after any failure.
        out = std::move(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("There is not enough memory to read the file.");
        return false;
    }
}

void setSizeTakenHook(std::function<void()> hook)
{
    sizeTakenHook() = std::move(hook);
}

} // namespace CheckedRead
