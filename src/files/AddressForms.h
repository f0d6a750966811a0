#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The forms a stored address can take and the path arithmetic on them, independent of the file
// system. Both "\" and "/" separate the parts of a path.
namespace AddressForms {

bool isSeparator(QChar c);
// "C:..." (a letter and a colon).
bool isDriveLetterPath(const QString& s);
// "\\server...".
bool isServerPath(const QString& s);
// A path of this system: "/..." (drive root "/") or "~/...".
bool isLocalRootedPath(const QString& s);
// Any of the three above: a path that does not depend on a page's folder.
bool isRootedPath(const QString& s);

// The text begins with a scheme of its own ("https:", "mailto:", "evil:"): two characters or more
// (one is a drive, "C:\..."), and not only digits after the colon ("host:8080/a.htm" names a port,
// "mailto:2x@example.com" a scheme), but a mail address always names its scheme. The one test of a
// scheme: a text that has one is taken as that scheme, never given another.
bool namesScheme(const QString& s);
// The text begins with "mailto:" in any letter case: a mail address, whatever follows the colon
// (digits, nothing, text no strict reading of addresses takes). The one test of a mail address:
// every reader of addresses takes such a text as mail, never as a host, a file or a program.
bool isMailAddress(const QString& s);
// "http" or "https", in any letter case: the schemes of web pages.
bool isWebScheme(const QString& scheme);

// The name ends in the map page extension ".wvm", in any letter case. The one test the program
// makes for the extension; whether an address is a page that may be loaded is judged elsewhere.
bool hasPageExtension(const QString& s);

// The name of the map page a folder keeps of its own entries.
inline const QString kFolderMapName = QStringLiteral("zenLattice.wvm");

// Case rule for comparing paths: this system's paths are case-sensitive, the others not.
Qt::CaseSensitivity caseFor(const QString& path);

// A rooted path split into its root ("C:", "\\server", "/") and its named parts ("." and ".."
// kept). Empty for a path that has no root.
struct Rooted
{
    QString root;
    QStringList parts;
    bool local = false; // a path of this system ("/" root)
};
std::optional<Rooted> splitRooted(const QString& path);

// The path with "." and ".." resolved (never above the root) and one separator between parts:
// "\" for the stored forms, "/" for paths of this system. Empty when the path has no root.
QString normalised(const QString& path);

// The relative path from a folder to a file, ".\..." inside the folder, "..\..." beside it,
// with "\" separators. Empty when the two have different roots or either has none.
QString relativePathTo(const QString& fromFolder, const QString& toFile);

} // namespace AddressForms
