#pragma once

#include <QByteArray>

// A path as a shell's "cd" (without -P) reads it: from the folder the shell names its current one
// by (PWD), "." and empty parts dropped and each ".." taking away the part before it in the text,
// whatever link that part is. The system itself counts ".." from where a link led (PathWalk).
namespace LogicalPath {

// Whether the path has a ".." part, where the two readings may part.
bool goesUp(const QByteArray& path);

// The path from the root that `path` names as read from the folder named `from` (from the root).
QByteArray of(const QByteArray& from, const QByteArray& path);

} // namespace LogicalPath
