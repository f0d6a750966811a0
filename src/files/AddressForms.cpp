/*
 * Sorts address texts by their opening characters and does path arithmetic purely on the text,
 * without asking the file system. The small tests feed splitRooted, which cuts a path into a root
 * and named parts; normalised and relativePathTo both work on those parts and join them again. A
 * path without a root yields an empty result from all three.
 */
#include "AddressForms.h"

#include <QRegularExpression>

namespace AddressForms {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool isDriveLetterPath(const QString& s)
{
    return s.size() >= 2 && s.at(1) == QLatin1Char(':') && s.at(0).isLetter();
}

bool isServerPath(const QString& s)
{
    return s.startsWith(QLatin1String("\\\\"));
}

bool isLocalRootedPath(const QString& s)
{
    return s.startsWith(QLatin1Char('/')) || s.startsWith(QLatin1String("~/"));
}

bool isRootedPath(const QString& s)
{
    return isDriveLetterPath(s) || isServerPath(s) || isLocalRootedPath(s);
}

bool namesScheme(const QString& s)
{
    // "host:8080/a.htm" is a host and its port; "mailto:2x@example.com" is a scheme all the same,
    // and so is "mailto:70000", which no host of that name may turn into a web address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:(?![0-9]+(?:[/?#]|$))"));
    return isMailAddress(s) || scheme.match(s).hasMatch();
}

bool isMailAddress(const QString& s)
{
    return s.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

bool isWebScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool hasPageExtension(const QString& s)
{
    return s.endsWith(QLatin1String(".wvm"), Qt::CaseInsensitive);
}

// Whatever does not start with "/" or "~/" is compared without regard to case, relative paths
// included.
Qt::CaseSensitivity caseFor(const QString& path)
{
    return isLocalRootedPath(path) ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// Doubled and trailing separators leave no empty parts. "\\server\share\a.htm" gives the root
// "\\server" and the parts "share" and "a.htm"; "~/a//b" gives "~" with "a" and "b".
std::optional<Rooted> splitRooted(const QString& path)
{
    Rooted r;
    QString rest;
    if (isDriveLetterPath(path)) {
        r.root = path.left(2);
        rest = path.mid(2);
    } else if (isServerPath(path)) {
        qsizetype end = 2;
        while (end < path.size() && !isSeparator(path.at(end)))
            ++end;
        r.root = path.left(end);
        rest = path.mid(end);
    } else if (isLocalRootedPath(path)) {
        const bool home = path.startsWith(QLatin1Char('~'));
        r.root = home ? QStringLiteral("~") : QStringLiteral("/");
        r.local = true;
        rest = path.mid(home ? 1 : 0);
    } else {
        return std::nullopt;
    }
    static const QRegularExpression sep(QStringLiteral("[\\\\/]"));
    r.parts = rest.split(sep, Qt::SkipEmptyParts);
    return r;
}

QString normalised(const QString& path)
{
    auto r = splitRooted(path);
    if (!r)
        return {};
    QStringList out;
    for (const QString& p : r->parts) {
        if (p == QLatin1String("."))
            continue;
        if (p == QLatin1String("..")) {
            // A ".." with nothing left to remove is dropped, which keeps the path at its root:
            // "C:\a\..\..\b" becomes "C:\b".
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << p;
    }
    if (r->local) {
        const QString body = out.join(QLatin1Char('/'));
        return r->root == QLatin1String("~") ? QStringLiteral("~/") + body : QStringLiteral("/") + body;
    }
    return r->root + QLatin1Char('\\') + out.join(QLatin1Char('\\'));
}

// From "C:\a\b" to "C:\a\c\d.htm" one part is common, so one ".." climbs out of "b" and the result
// is "..\c\d.htm". Parts are compared as they stand: a "." or ".." inside either path is not
// resolved first.
QString relativePathTo(const QString& fromFolder, const QString& toFile)
{
    const auto from = splitRooted(fromFolder);
    const auto to = splitRooted(toFile);
    if (!from || !to || from->local != to->local)
        return {};
    const Qt::CaseSensitivity cs = from->local ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // "~" and "/" are different roots too, so no relative path is made between them; "c:" and "C:"
    // are the same one.
    if (from->root.compare(to->root, cs) != 0)
        return {};
    qsizetype common = 0;
    while (common < from->parts.size() && common < to->parts.size() &&
           from->parts.at(common).compare(to->parts.at(common), cs) == 0)
        ++common;
    QStringList out;
    // The whole folder is a prefix of the target, so nothing has to be climbed and the path starts
    // with ".".
    if (common == from->parts.size())
        out << QStringLiteral(".");
    for (qsizetype i = common; i < from->parts.size(); ++i)
        out << QStringLiteral("..");
    out << to->parts.mid(common);
    return out.join(QLatin1Char('\\'));
}

} // namespace AddressForms
