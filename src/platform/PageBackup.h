#pragma once

#include "SafeFileWrite.h"

#include <QByteArray>
#include <QString>

// The previous version of a page, kept beside it under its name and ".bak" before the page is
// replaced or rewritten: where its owner (and whoever may read the page) can read it, and nobody
// else.
namespace PageBackup {

// What became of a backup: the write's result and, where the folder kept it from being made, why,
// as the user is told it.
struct Made
{
    SafeFileWrite::Result result;
    QString why;
};

// Writes bytes as the backup leaf of the folder open as folder: a new file over a regular file or
// nothing, with the page's attributes (page). Where the folder lets the user neither add it nor
// replace the one there (a folder the user may not write, another user's backup in a sticky
// folder), the backup there is rewritten in place instead: only a regular file of one name that the
// user may write, never through a link, and only where nobody may read it who may not read the
// page.
Made write(int folder, const QByteArray& leaf, const QByteArray& bytes,
           const SafeFileWrite::Attributes& page);

// The backup beside the page at path (a name of this system), when a whole page stands there that
// nobody may have changed who may not change the page itself: its name as shown; else empty. It is
// looked at through the checked read, never opened as a page.
QString wholeBeside(const QString& path);

} // namespace PageBackup
