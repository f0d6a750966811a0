#pragma once

#include "base/ZlError.h"
#include "files/PageBackup.h"
#include "files/PageFile.h"
#include "files/SafeFileWrite.h"

#include <QByteArray>
#include <QString>
#include <optional>

class QWidget;

// The steps of a page's save around its write: the look at what stands at its name, the backup
// kept first, and what the user is told of a write that failed or left the page or its backup
// readable by fewer users.
namespace PageSaveSteps {

// Whether the write may go on after the look at what stands at the name. A refusal the user is to
// hear of is thrown; at a name the program made, something other than a regular file is left alone
// and the user told (false). Unchecked (Save As), what stands at a name the user chose is written
// over as it always was.
bool mayWrite(const PageFile& file, bool checked, const QString& path, QWidget* parent);

// The error told for a write of path that failed.
ZlError writeFailure(const SafeFileWrite::Result& r, const QString& path);

// The version of the page a save kept as its backup.
struct Backup
{
    QByteArray bytes;
    std::optional<PageBackup::Unreadable> ownerMayNotRead;
};

// Keeps the file looked at as its backup beside it (path and ".bak"), through the checked read. The
// backup replaces the one before it in one step where its folder allows, so one of them is always
// there; when it cannot be made, or is not known to be on the disk, the file is not to be replaced
// (thrown), or the version in it could be kept nowhere.
Backup makeBackup(const PageFile& file, const QString& path);

// Tells the user that the page at path was saved but its file system left fewer users able to read
// it: the mode it has now where it had was.
void tellNarrowed(const QString& path, unsigned now, unsigned was, QWidget* parent);

// Tells the user that the page at path was saved but its owner may not read the backup kept of it.
void tellBackupUnreadable(const QString& path, const PageBackup::Unreadable& unreadable, QWidget* parent);

} // namespace PageSaveSteps
