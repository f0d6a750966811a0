/*
 * Reads a whole regular file into memory, up to a limit the caller passes in. readFile opens the
 * path and leaves the work to readOpen, which checks kind and size on the open handle before it
 * reads. The caller's out is replaced only on success; on failure error holds the text to show.
 * The adjustable limit kept here is not consulted by either reader.
 */
#include "CheckedRead.h"

#include "LocalFs.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<qint64> g_maxFileBytes{CheckedRead::kMaxFileBytes};

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

} // namespace

namespace CheckedRead {

qint64 setMaxFileBytes(qint64 limit)
{
    return g_maxFileBytes.exchange(limit);
}

qint64 maxFileBytes()
{
    return g_maxFileBytes.load();
}

QString notAFile(mode_t mode)
{
    const char* kind = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "no regular file";
    return QStringLiteral("This is %1, not a file; only files are read.").arg(QLatin1String(kind));
}

QString tooLarge(qint64 limit)
{
    // Whole megabytes are rounded down: a limit of 1572864 bytes is told as "1 MB", one of 1000 as
    // "1000 bytes".
    const QString size = limit >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(limit / (1024 * 1024))
                                              : QStringLiteral("%1 bytes").arg(limit);
    return QStringLiteral("The file is larger than %1 and was not read.").arg(size);
}

bool readFile(const QString& path, qint64 limit, QByteArray& out, QString& error)
{
    // Not blocking: opening a pipe that nobody writes to would wait forever.
    const int fd =
        ::open(LocalFs::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = systemError(errno);
        return false;
    }
    const bool read = readOpen(fd, limit, out, error);
    ::close(fd);
    return read;
}

bool readOpen(int fd, qint64 limit, QByteArray& out, QString& error)
{
    struct stat st
    {
    };
    // Asking the handle and not the path makes sure that the file checked is the one read, even if
    // the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = systemError(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notAFile(st.st_mode);
        return false;
    }
    if (st.st_size > limit) {
        error = tooLarge(limit);
        return false;
    }
    try {
        // The file may grow while it is read; it is still read only up to the limit.
        QByteArray bytes(qsizetype(st.st_size), Qt::Uninitialized);
        qint64 used = 0;
        for (;;) {
            // A full buffer does not prove the end of the file, so it grows and reads once more,
            // to at most one byte past the limit. With a limit and size of 100 it grows to 101: a
            // read of 0 bytes ends the loop, a read of 1 makes used 101 and the file too large. A
            // reported size of 0 also starts here, so a file that has content all the same is
            // read.
            if (used == bytes.size()) {
                if (used > limit) {
                    error = tooLarge(limit);
                    return false;
                }
                bytes.resize(qsizetype(std::min(limit + 1, std::max(used * 2, used + 65536))));
            }
            const ssize_t n = ::pread(fd, bytes.data() + used, size_t(bytes.size() - used), off_t(used));
            // A signal cut the call short before it read anything; the same position is tried
            // again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                error = systemError(errno);
                return false;
            }
            if (n == 0)
                break;
            used += n;
        }
        if (used > limit) {
            error = tooLarge(limit);
            return false;
        }
        bytes.truncate(qsizetype(used));
        out = std::move(bytes);
        return true;
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("There is not enough memory to read the file.");
        return false;
    }
}

} // namespace CheckedRead
