#pragma once

#include <QByteArray>
#include <QString>

// The name under which this process reaches what a handle of its own holds, whatever has been
// renamed since: the one way the program names a file by its handle.
namespace HandlePath {

inline QByteArray of(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

// The same name as a program's argument.
inline QString argument(int fd)
{
    return QString::fromLatin1(of(fd));
}

} // namespace HandlePath
