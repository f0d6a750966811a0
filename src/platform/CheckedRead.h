#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The one way a file from outside is read: only a regular file, never blocking (a pipe or a device
// would wait forever or never end) and only up to a size limit (a huge file would exhaust memory).
namespace CheckedRead {

// Far above any real page or settings document.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
// The limit every checked read applies; tests lower it for their scope. Gives the previous one.
qint64 setMaxFileBytes(qint64 limit);
qint64 maxFileBytes();

// Why a file is not read, as the user is told it: what stands there in place of a file (from its
// mode), or that it is larger than the limit.
QString notAFile(mode_t mode);
QString tooLarge(qint64 limit);

// The whole content of the regular file at path (a name of this system, links followed) of at most
// limit bytes; false with the reason otherwise.
bool readFile(const QString& path, qint64 limit, QByteArray& out, QString& error);
// The same from a file already open for reading, from its start; the handle stays open and its
// offset is left alone.
bool readOpen(int fd, qint64 limit, QByteArray& out, QString& error);

} // namespace CheckedRead
