#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>

// The one way from a stored address to the local file system. Stored and typed addresses keep the
// forms of the pages that hold them (backslashes, drive letters); here a "\" may become "/" and only
// an absolute local path survives, so nothing is ever looked up relative to the current directory.
// Names of this system (a file dialog's, the command line's) are no such addresses: systemPath
// takes them as they are.
namespace LocalFs {

// The local path of an address, a leading "~/" turned into the home folder. A "\" may be part of a
// name (a file of this system may be called "a\b.txt") or a separator, as in the pages written on
// other systems: the first reading under which the whole path exists is taken, names that exist as
// written first; when there is none, the one that finds the most of it. Empty for anything that is
// not an absolute path of this system (relative names, drive letters of another system, server
// paths, web addresses, a name holding a NUL, which no name of this system can), and for an address
// too complex to follow (see tooComplexReadings).
QString nativePath(const QString& address);

// The local path of a link's own text beside a folder of this system. The folder is a name of this
// system and is used as it stands; only the link's text may read a "\" as a separator, as
// nativePath reads it (names as written first, the whole path found first, else the most of it),
// its "." and ".." parts resolved against the folder, never above the root. A ".." in the folder's
// own name is the system's, read through any link before it. Empty when the folder is not an
// absolute path or leads nowhere, when either holds a NUL, and when the link is too complex to
// follow. While a Readings lives, what this gives is read by nativePath as it stands, so every use
// of it in one operation names the same file.
QString pathBeside(const QString& folder, const QString& link);
// The same reading of a link's text beside a folder, its ".." parts left for the system, which goes
// up from wherever the path has got to, through a linked folder too; "." and empty parts go. For a
// path handed to the system as it stands, such as a program's. Empty as for pathBeside.
QString pathBesideAsSystemReadsIt(const QString& folder, const QString& link);

// While one lives (on this thread), each address is read once and each folder listed once: the
// readings of one operation, such as drawing the page, saving or exporting it, checking its links or
// following one. They nest, the outermost keeping them; nothing is kept after it ends, so a file
// made or removed between two operations is seen by the next.
class Readings
{
public:
    Readings();
    ~Readings();
    Readings(const Readings&) = delete;
    Readings& operator=(const Readings&) = delete;

private:
    bool m_outermost = false;
};

// How many times the readings of backslashes have asked the file system so far (a look-up of a
// name, or a listing of a folder), for tests and benchmarks.
quint64 lookups();
// How many steps those readings have taken so far (a piece reached, a run of pieces tried as one
// name), for tests and benchmarks. Each reading takes a bounded number, whatever the address.
quint64 readingSteps();

// How many readings on this thread were too complex to follow: the bound of a reading's work ended
// it while another reading might still have been there. nativePath and pathBeside give no path for
// such an address (as for one that names no place here), so that no other file opens in its place;
// each use of one within an operation counts again. A caller that follows an address compares this
// before and after, and tells the user tooComplexMessage() rather than that nothing is there.
quint64 tooComplexReadings();
QString tooComplexMessage();

// A name of this system, chosen in a file dialog, typed as a file's name or given on the command
// line: used exactly as given, every "\" part of a name. Empty when it is not an absolute path or
// holds a NUL.
QString systemPath(const QString& name);

// Information on the local path of the address; an empty QFileInfo when there is none.
QFileInfo info(const QString& address);

// A file (not a folder) of that address exists.
bool fileExists(const QString& address);
// A folder of that address exists.
bool folderExists(const QString& address);
// A regular file of that address exists (a link to one counts; folders, pipes and devices not).
bool regularFileExists(const QString& address);

// File names on this system are bytes, not always UTF-8. A name read from a folder keeps every byte
// that is not part of a UTF-8 character as the private character U+EF00 + byte (U+EF80..U+EFFF),
// and so does every byte of a real character in that range, so encodeName gives back exactly the
// bytes decodeName was given, and the name can be stored in a page and found again. Characters a
// page cannot hold are kept the same way: a control byte other than a tab or line end as
// U+EF01..U+EF1F, and U+FFFE and U+FFFF byte by byte (so U+EF01..U+EF1F of a real name are too).
QString decodeName(const QByteArray& bytes);
QByteArray encodeName(const QString& path);
// A name as a page can hold it: the characters decodeName keeps as escapes (a control character
// as typed or given by a file dialog) turned into them; the same bytes on disk.
QString storableName(const QString& name);
// A name as it is shown to the user: the bytes decodeName keeps as escapes read as UTF-8 again,
// those that make no character, and characters a page cannot hold, shown as U+FFFD. Only for
// showing: the name itself is what finds the file.
QString displayName(const QString& name);
// The same for a name as the system gives it.
QString shownPath(const QByteArray& path);
// The file URL of a local path, its bytes percent-encoded as encodeName gives them.
QUrl fileUrl(const QString& path);
// The local path of a file URL, its percent-encoded bytes kept as decodeName keeps them; empty
// for a URL that names no local file (one holding an encoded NUL names none).
QString localFile(const QUrl& url);
// The program's arguments as the system gave them, each read with decodeName.
QStringList arguments(int argc, const char* const* argv);

} // namespace LocalFs
