/*
 * Looks one name up in a list of folders and records, in a single pass, the first folder that
 * answers each of three kinds of search. The search path and the folders left out of it go through
 * the same loop, so both agree on what counts as a match; the caller's flag then picks the
 * startable or the readable file.
 */
#include "ProgramSearch.h"

#include "StartState.h"
#include "files/LocalFs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramSearch {

namespace {

// The searches for one name through folders, in order.
Search searchIn(const QStringList& folders, const QString& name)
{
    Search s;
    if (!isSearchedName(name))
        return s;
    const QByteArray native = LocalFs::encodeName(name);
    for (const QString& folder : folders) {
        const QByteArray path = folder.endsWith(u'/') ? LocalFs::encodeName(folder) + native
                                                      : LocalFs::encodeName(folder) + '/' + native;
        // Stored before the tests, so an index into paths is also an index into folders;
        // findLeftOut counts on this.
        s.paths.push_back(path);
        struct stat st
        {
        };
        // A folder could pass the X_OK test below, so only regular files go on.
        if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        const int i = int(s.paths.size() - 1);
        if (s.file < 0)
            s.file = i;
        if (s.readable < 0 && ::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0)
            s.readable = i;
        if (s.program < 0 && ::faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) == 0)
            s.program = i;
        // If the first folder holds a file that may only be read and the second one that may be
        // both read and started, the result is file 0, readable 0, program 1.
        if (s.readable >= 0 && s.program >= 0)
            break;
    }
    return s;
}

QString found(const Search& s, bool executable)
{
    const int at = executable ? s.program : s.readable;
    return at < 0 ? QString() : LocalFs::decodeName(s.paths[size_t(at)]);
}

} // namespace

Search search(const StartState& state, const QString& name)
{
    return searchIn(state.searchPath(), name);
}

QString find(const StartState& state, const QString& name, bool executable)
{
    return found(search(state, name), executable);
}

std::pair<QString, int> findLeftOut(const StartState& state, const QString& name, bool executable)
{
    // Only folders named from the root: where a relative one is depends on where a command happens
    // to be.
    QStringList folders;
    std::vector<int> at;
    for (size_t i = 0; i < state.leftOut().size(); ++i) {
        if (state.leftOut()[i].folder.startsWith(u'/')) {
            folders << state.leftOut()[i].folder;
            at.push_back(int(i));
        }
    }
    const Search s = searchIn(folders, name);
    const int index = executable ? s.program : s.readable;
    if (index < 0)
        return {QString(), -1};
    // With "bin" and "/opt/a" left out, at is {1}, so index 0 becomes 1.
    return {found(s, executable), at[size_t(index)]};
}

bool isSearchedName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace ProgramSearch
