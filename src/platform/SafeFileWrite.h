#pragma once

#include "ZlError.h"

#include <QByteArray>
#include <QString>

// The one way the program replaces a file. The bytes go to a temporary file beside the target;
// every write, the flush and the sync to disk are checked, and only when all of them succeeded is
// the temporary file renamed over the target. On any failure the target stays exactly as it was
// (or stays missing) and no temporary file is left behind.
namespace SafeFileWrite {

// True when the file at path (a name of this system, taken exactly) now holds exactly the bytes;
// otherwise false with the system's reason in error and its error number in errorNumber.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                 int* errorNumber = nullptr);

// The error to report for a file that could not be written, from what replaceFile gave: a full disk
// says so, anything else is a path or file access error in the system's words.
ZlError writeError(int errorNumber, const QString& error);

// True when a file of that name can be made now (its folder exists and takes new files); for
// writers that collect their bytes first and want to know early. Changes nothing.
bool canReplace(const QString& path);

} // namespace SafeFileWrite
