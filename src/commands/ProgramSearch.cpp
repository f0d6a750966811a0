#include "ProgramSearch.h"

#include "StartState.h"
#include "files/LocalFs.h"

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramSearch {

int Search::furthest() const
{
    return std::min({file, readable, program}) < 0 ? int(paths.size()) - 1
                                                   : std::max({file, readable, program});
}

Search search(const StartState& state, const QString& name)
{
    Search s;
    if (!isSearchedName(name))
        return s;
    const QByteArray native = LocalFs::encodeName(name);
    for (const QString& folder : state.searchPath()) {
        const QByteArray path = folder.endsWith(u'/') ? LocalFs::encodeName(folder) + native
                                                      : LocalFs::encodeName(folder) + '/' + native;
        s.paths.push_back(path);
        struct stat st
        {
        };
        if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int i = int(s.paths.size() - 1);
        if (s.file < 0)
            s.file = i;
        if (s.readable < 0 && ::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0)
            s.readable = i;
        if (s.program < 0 && ::faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) == 0)
            s.program = i;
        if (s.readable >= 0 && s.program >= 0)
            break;
    }
    return s;
}

QString find(const StartState& state, const QString& name, bool executable)
{
    const Search s = search(state, name);
    const int found = executable ? s.program : s.readable;
    return found < 0 ? QString() : LocalFs::decodeName(s.paths[size_t(found)]);
}

bool isSearchedName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace ProgramSearch
