#pragma once

#include <QByteArray>
#include <QString>

// The one way the program replaces a file. The bytes go to a temporary file beside the target;
// every write, the flush and the sync to disk are checked, and only when all of them succeeded is
// the temporary file renamed over the target. On any failure the target stays exactly as it was
// (or stays missing) and no temporary file is left behind.
namespace SafeFileWrite {

// True when the file at path now holds exactly the bytes; otherwise false with the system's reason
// in error.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// True when a file of that name can be made now (its folder exists and takes new files); for
// writers that collect their bytes first and want to know early. Changes nothing.
bool canReplace(const QString& path);

} // namespace SafeFileWrite
