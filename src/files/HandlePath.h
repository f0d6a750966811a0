#pragma once

#include <QByteArray>
#include <QString>

// What a handle of this process holds, by name: the one way the program names a file by its handle
// and asks the system what it is called now.
namespace HandlePath {

// The name under which this process reaches what the handle holds, whatever has been renamed since.
QByteArray of(int fd);

// The same name as a program's argument.
QString argument(int fd);

// What the system calls the file the handle holds now; empty where it cannot say (errno tells why:
// ENAMETOOLONG for a name longer than a path may be).
QByteArray nameOf(int fd);

} // namespace HandlePath
