#pragma once

#include <QString>

namespace FileDates {
// A file's last modification as text, to the millisecond, so that two writes within one second
// still differ; empty when the file cannot be found or read. Never throws.
QString GetFileDateLastModified(const QString& sFile);
// The same for a path of this system, taken exactly as given.
QString fileDate(const QString& path);
// The same for a modification time in milliseconds since the epoch, as a file's details give it.
QString dateOfMSecs(qint64 ms);
} // namespace FileDates
