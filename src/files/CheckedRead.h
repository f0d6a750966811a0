#pragma once

#include "base/FileHandle.h"

#include <QByteArray>
#include <QString>
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// The one way a file from outside is read: only a regular file, looked at before it is opened
// (opening a pipe waits, opening a device may do something), never blocking, only up to a size
// limit (a huge file would exhaust memory) and only as large as it was when opened (a file that is
// still growing is refused rather than followed).
namespace CheckedRead {

// Far above any real page or settings document.
constexpr qint64 kMaxFileBytes = qint64(1) << 30;
// The limit every checked read applies; tests lower it for their scope. Gives the previous one.
qint64 setMaxFileBytes(qint64 limit);
qint64 maxFileBytes();

// What stands at a name, from its mode, as every message names it: "a named pipe", "a folder",
// "a regular file", ...
QString whatStands(mode_t mode);

// Why a file is not read, as the user is told it: what stands there in place of a file (from its
// mode), that it is larger than the limit, or that it grew while it was read.
QString notAFile(mode_t mode);
QString tooLarge(qint64 limit);
QString stillGrowing();

// Whether what a look found is read: the one answer to "is this a readable file".
enum class Verdict { Readable, NotAFile, TooLarge };
Verdict verdictOf(const struct stat& st, qint64 limit);
// The reason told for a verdict other than Readable; empty for Readable.
QString reasonOf(const struct stat& st, qint64 limit);

enum class Links { Follow, Refuse };

// Opens the regular file at path (a name of this system, taken exactly) for reading, once a look
// at what stands there found a regular file of at most limit bytes: what is opened is the very file
// looked at. With Links::Refuse a link at the name is not followed and not opened. An invalid handle
// with the reason in error otherwise.
FileHandle openFile(const QString& path, qint64 limit, QString& error, Links links = Links::Follow);

// Opens for reading the very file that looked, a handle that reads nothing (O_PATH), is open on,
// once a look at it found a regular file: opening a handle for reading through it never reaches
// another file that took the name's place since. An invalid handle with the error number in err
// otherwise.
FileHandle reopen(int looked, int& err);

// Why the file at path (links followed) would not be read: no regular file, or too large; empty
// when it would be read or nothing is there. Opens nothing.
QString refusal(const QString& path);

// The whole content of the regular file at path (a name of this system, links followed) of at most
// limit bytes; false with the reason otherwise.
bool readFile(const QString& path, qint64 limit, QByteArray& out, QString& error);
// The same from a file already open for reading, from its start; the handle stays open and its
// offset is left alone.
bool readOpen(int fd, qint64 limit, QByteArray& out, QString& error);

// For tests: called by readOpen once it has taken the file's size, before the bytes are read.
// Null (the default) calls nothing.
void setSizeTakenHook(std::function<void()> hook);

} // namespace CheckedRead
