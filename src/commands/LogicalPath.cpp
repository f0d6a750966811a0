/*
 * Resolves paths purely as text, without asking the file system, so a link counts like any other
 * part.
 */
#include "LogicalPath.h"

#include <QByteArrayList>

namespace LogicalPath {

bool goesUp(const QByteArray& path)
{
    // Both neighbours of each ".." are tested, so names such as "a..b" or "..." do not count.
    for (qsizetype at = path.indexOf(".."); at >= 0; at = path.indexOf("..", at + 1))
        if ((at == 0 || path.at(at - 1) == '/') && (at + 2 == path.size() || path.at(at + 2) == '/'))
            return true;
    return false;
}

QByteArray of(const QByteArray& from, const QByteArray& path)
{
    QByteArrayList parts;
    const auto take = [&](const QByteArray& text) {
        for (const QByteArray& part : text.split('/')) {
            if (part.isEmpty() || part == ".")
                continue;
            if (part == "..") {
                // At the root ".." takes nothing away: "../../b" from "/a" gives "/b".
                if (!parts.isEmpty())
                    parts.removeLast();
            } else {
                parts << part;
            }
        }
    };
    if (!path.startsWith('/'))
        take(from);
    take(path);
    return '/' + parts.join('/');
}

} // namespace LogicalPath
