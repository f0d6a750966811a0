#pragma once

#include "files/SafeFileWrite.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

// The writes of SafeFileWrite that tell the user what became of them, in a message box owned by
// the window they are made for.
namespace SafeFileWrite {

// For a file whose name the program made itself (the SVG beside a page, a page's backup, a
// preview file, a folder's map page): written as replaceFile writes, but only where a regular file
// or nothing stands. A link, folder, pipe, device or socket there is left alone, neither written
// through nor replaced, and the user is told which file was not written and why (an exclamation
// box owned by parent); error then holds the reason. The new file takes mode when given (a backup
// takes its page's), else the mode of the file it replaces or the default for a new file. A regular
// file there that the user may not change is not replaced, unless evenReadOnly (a backup is the
// program's to renew, as it always was). A file written whose folder could not be synced is
// Written, and the user is told it may not be on the disk yet.
Outcome replaceOwnFile(const QString& path, const QByteArray& bytes, QWidget* parent,
                       QString* error = nullptr, int* errorNumber = nullptr,
                       std::optional<unsigned> mode = std::nullopt, bool evenReadOnly = false);

// Tells the user that a file whose name the program made itself was not written, because what
// stands at its name was left alone (an exclamation box owned by parent); gives the reason told.
QString tellLeftAlone(const QString& path, const QString& standing, QWidget* parent);

// Tells the user that the file at path was written but its folder could not be synced (err), so it
// may not be on the disk yet (an exclamation box owned by parent).
void tellNotSynced(const QString& path, int err, QWidget* parent);

// Writes the bytes by the rule of whoever named the file: true when written, false when a name of
// the program's own was left alone (the user has been told); any other failure is thrown as
// writeError gives it. A file written whose folder could not be synced is told as such.
bool write(NamedBy namedBy, const QString& path, const QByteArray& bytes, QWidget* parent);

} // namespace SafeFileWrite
