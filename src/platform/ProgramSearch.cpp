/*
 * Walks the PATH folders in order and notes, as indexes into the paths tried, the first regular
 * file, the first readable one and the first executable one. find() runs the same walk without a
 * folder handle and turns one index back into a name.
 */
#include "ProgramSearch.h"

#include "LocalFs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramSearch {

QStringList folders()
{
    const QString path =
        qEnvironmentVariableIsSet("PATH") ? qEnvironmentVariable("PATH") : QStringLiteral("/bin:/usr/bin");
    // Empty parts are kept: "/bin::/usr" gives "/bin", "" and "/usr".
    return path.split(QLatin1Char(':'));
}

Search search(const QString& name, int from)
{
    Search s;
    if (!isSearchedName(name))
        return s;
    const QByteArray native = LocalFs::encodeName(name);
    for (const QString& folder : folders()) {
        const bool absolute = folder.startsWith(QLatin1Char('/'));
        const QByteArray path = folder.isEmpty()        ? native
                                : folder.endsWith(u'/') ? LocalFs::encodeName(folder) + native
                                                        : LocalFs::encodeName(folder) + '/' + native;
        // A passed-over folder still adds an empty entry, so an index in paths is also the
        // folder's index in folders().
        s.paths.push_back(absolute || from >= 0 ? path : QByteArray());
        const int at = absolute ? AT_FDCWD : from;
        struct stat st
        {
        };
        // Flag 0 follows links, so a link to a regular file counts.
        if (s.paths.back().isEmpty() || ::fstatat(at, path.constData(), &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int i = int(s.paths.size() - 1);
        if (s.file < 0)
            s.file = i;
        if (s.readable < 0 && ::faccessat(at, path.constData(), R_OK, AT_EACCESS) == 0)
            s.readable = i;
        if (s.program < 0 && ::faccessat(at, path.constData(), X_OK, AT_EACCESS) == 0)
            s.program = i;
        // file is set by now too, as both others need a regular file.
        if (s.readable >= 0 && s.program >= 0)
            break;
    }
    return s;
}

QString find(const QString& name, bool executable)
{
    const Search s = search(name, -1);
    const int found = executable ? s.program : s.readable;
    return found < 0 ? QString() : LocalFs::decodeName(s.paths[size_t(found)]);
}

bool isSearchedName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace ProgramSearch
