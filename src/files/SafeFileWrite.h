#pragma once

#include "FileAttributes.h"
#include "base/ZlError.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// The one way the program replaces a file. The bytes go to a temporary file in the target's folder,
// made readable by its owner alone and given no name where the file system allows; every write and
// the sync to disk are checked, and only when all of them succeeded does the temporary file take
// the target's attributes (those of the file it replaces or those given, never set-user-id or
// set-group-id; a new file gets what any new file in its folder gets: the folder's default access
// control list, else the default mode under the umask), get its name and be renamed over the
// target, after which the folder is synced too. On any failure before the rename the target stays
// exactly as it was (or stays missing) and no temporary file is left behind. A file system that
// cannot keep a mode, owner, group or access control list still takes the file, with what it
// gives, as long as that lets no one else do more than was asked.
namespace SafeFileWrite {

// For a file whose name the user gave (the page itself, Save As, an export under a chosen name):
// a link standing there is followed, the file it names is replaced and the link stays. True when
// the file at path (a name of this system, taken exactly) now holds exactly the bytes; otherwise
// false with the system's reason in error and its error number in errorNumber. When its folder
// could not be synced after the file took its place, the file is there all the same (true) and
// notSynced gets the error number of the sync (else 0).
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                 int* errorNumber = nullptr, int* notSynced = nullptr);

// Who chose a file's name: that decides whether it is written by replaceFile or replaceOwnFile.
enum class NamedBy { User, Program };

enum class Outcome {
    Written,
    Failed,  // the system's reason in error, as replaceFile gives it
    Refused, // something other than a regular file stands at the name; the user has been told
    // Nothing was written: the new file could not be given the owner and group of the one it was
    // to replace (Options::keepOwner).
    ChangesHands,
};

// What one replace is to do, for writers that look at the target first (PageFile).
struct Options
{
    bool onlyOverRegular = false; // anything but a regular file or nothing at the name: Refused
    bool evenReadOnly = false;    // a regular file there that the user may not write is replaced too
    std::optional<unsigned> mode; // the new file's mode, over what it would take otherwise
    // What the new file takes; else the attributes of the file it replaces, or of a new file.
    std::optional<Attributes> attributes;
    // The file replaced is the page's own: when the new file cannot be given its owner and group,
    // nothing is written (ChangesHands) rather than the page changing hands.
    bool keepOwner = false;
};

struct Result
{
    Outcome outcome = Outcome::Written;
    int err = 0;      // of a failure; after a write, why the folder could not be synced
    QString standing; // of a refusal: what stands at the name
    // Written, but the folder could not be synced after the rename: the file is in place, but may
    // not be on the disk yet.
    bool synced = true;
    // A failure because the file system would have left the file open to more users than asked:
    // the mode it gave (else 0), and the mode asked; the same two where its access control list
    // would have let more users read it.
    unsigned broaderMode = 0;
    unsigned askedMode = 0;
    // Of a failure: the step the folder refused, where it was one of these.
    enum class Step { Other, AddFile, ReplaceEntry } failedAt = Step::Other;
    // Of a rewrite in place that failed part-way: what the file held before could not be put back
    // either, so it may hold neither version.
    bool damaged = false;
    // The file written, as it stands after the write.
    struct stat written
    {
    };
    QByteArray acl; // its access control list, as Attributes holds it
};

// A name's folder and its last part.
struct Place
{
    QByteArray folder;
    QByteArray leaf;
};
Place placeOf(const QByteArray& name);

// Replaces the entry leaf of the folder open as folder, never following a link standing there.
Result replaceAt(int folder, const QByteArray& leaf, const QByteArray& bytes, const Options& options);

// Writes a file whose name the program made itself, telling the user nothing (those who tell build
// on it): only where a regular file or nothing stands; a link, folder, pipe,
// device or socket there is left alone (Refused, `standing` saying what it is). The new file takes
// mode when given, else the mode of the file it replaces or the default for a new file. A regular
// file there that the user may not change is not replaced, unless evenReadOnly.
Result replaceOwn(const QString& path, const QByteArray& bytes, std::optional<unsigned> mode = std::nullopt,
                  bool evenReadOnly = false);

// Writes bytes into the regular file leaf of the folder open as folder in place, so that it keeps
// its owner, group, mode and access control list: for a page whose owner a new file could not
// keep. Only the file expected (its device and inode) is written; previous holds its bytes, put
// back should the write fail part-way (damaged where they could not be). Not atomic: a copy of the
// file is to be made first.
Result rewriteAt(int folder, const QByteArray& leaf, const struct stat& expected, const QByteArray& bytes,
                 const QByteArray& previous);

// The name a chain of links at name ends at, found as QSaveFile finds it: each link's text read
// against the link's own folder, and a chain that ends at nothing still names the file to make.
// 0, or the error number that stopped it.
int followLinks(QByteArray& name);

// What stands at a name in place of a regular file, from its mode, as the user is told it when it
// is left alone ("A named pipe"): CheckedRead's names of what stands at a name.
QString whatStands(unsigned mode);

// The error to report for a file that could not be written, from what replaceFile gave: a full disk
// says so, anything else is a path or file access error in the system's words.
ZlError writeError(int errorNumber, const QString& error);

// True when a file of that name can be made now (its folder exists and takes new files); for
// writers that collect their bytes first and want to know early. Changes nothing.
bool canReplace(const QString& path);

// For tests: called with a name of the temporary file (through the process's view of its handle
// while it has none of its own) once every byte is in it and synced, before it takes its mode and
// replaces the target. Null (the default) calls nothing.
void setTemporaryWrittenHook(std::function<void(const QString& temporary)> hook);
// For tests: called in place of the folder's sync after the rename; gives 0 or an error number.
// Null (the default) syncs the folder.
void setFolderSyncHook(std::function<int()> hook);

} // namespace SafeFileWrite
