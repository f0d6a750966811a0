#pragma once

#include "SafeFileWrite.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The previous version of a page, kept beside it under its name and ".bak" before the page is
// replaced or rewritten: where its owner (and whoever may read the page) can read it, and nobody
// else.
namespace PageBackup {

// A backup written that the page's owner may not read: its file system keeps no access control
// list and the page's group may not read the page or does not hold its owner, or another user's
// backup renewed in place does not let them.
struct Unreadable
{
    uid_t pageOwner = uid_t(-1);
    SafeFileWrite::Attributes backup; // as written
};

// What became of a backup: the write's result and, where the folder kept it from being made, why,
// as the user is told it.
struct Made
{
    SafeFileWrite::Result result;
    QString why;
    std::optional<Unreadable> ownerMayNotRead;
};

// Writes bytes as the backup leaf of the folder open as folder: a new file over a regular file or
// nothing, with the page's attributes (page). Where the folder lets the user neither add it nor
// replace the one there (a folder the user may not write, another user's backup in a sticky
// folder), the backup there is rewritten in place instead: only a regular file of one name that the
// user may write, never through a link, only where its owner may read the page, and only where
// nobody else may read it who may not read the page.
Made write(int folder, const QByteArray& leaf, const QByteArray& bytes,
           const SafeFileWrite::Attributes& page);

// The backup beside the page at path (a name of this system), when a whole page stands there that
// nobody may have changed who may not change the page itself: its name as shown; else empty. It is
// looked at through the checked read, never opened as a page; `whole` says whether its bytes are a
// whole page.
QString wholeBeside(const QString& path, const std::function<bool(const QByteArray& bytes)>& whole);

} // namespace PageBackup
