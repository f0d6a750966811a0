#pragma once

#include <QFileInfo>
#include <QString>

// The one way from a stored address to the local file system. Stored addresses keep the forms of
// the pages that hold them (backslashes, drive letters); here every "\" becomes "/" and only an
// absolute local path survives, so nothing is ever looked up relative to the current directory.
namespace LocalFs {

// The local path of an address: "\" turned into "/", a leading "~/" into the home folder. Empty
// for anything that is not an absolute path of this system (relative names, drive letters of
// another system, server paths, web addresses).
QString nativePath(const QString& address);

// Information on the local path of the address; an empty QFileInfo when there is none.
QFileInfo info(const QString& address);

// A file (not a folder) of that address exists.
bool fileExists(const QString& address);
// A folder of that address exists.
bool folderExists(const QString& address);

} // namespace LocalFs
