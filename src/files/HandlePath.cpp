/*
 * Names an open descriptor by its /proc/self/fd link, and reads that link to learn the file's
 * current path.
 */
#include "HandlePath.h"

#include <cerrno>
#include <climits>

#include <unistd.h>

namespace HandlePath {

QByteArray of(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

QString argument(int fd)
{
    return QString::fromLatin1(of(fd));
}

QByteArray nameOf(int fd)
{
    char buf[PATH_MAX + 1];
    const ssize_t n = ::readlink(of(fd).constData(), buf, sizeof buf - 1);
    // readlink cuts a long name without an error, so a full buffer counts as too long.
    if (n >= PATH_MAX)
        errno = ENAMETOOLONG;
    return n > 0 && n < PATH_MAX ? QByteArray(buf, int(n)) : QByteArray();
}

} // namespace HandlePath
