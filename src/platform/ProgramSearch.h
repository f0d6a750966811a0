#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

// The search path, read one way for every program the program finds by name and every program a
// command finds by name (execvp, a shell's "." and "source", "bash FILE").
namespace ProgramSearch {

// Its folders in order, as execvp reads PATH: an empty entry is the folder the command works in, a
// relative one counts from there; "/bin:/usr/bin" where PATH is not set.
QStringList folders();

// Where each folder of the search path would have a name, and how far each kind of search for it
// goes: the first folder that holds a regular file of that name (a shell's "."), the first with one
// the user may read ("source", "bash FILE") and the first with one the user may start (execvp).
struct Search
{
    std::vector<QByteArray> paths;              // one for each folder, in order; empty for one passed over
    int file = -1, readable = -1, program = -1; // indexes of paths; -1: none
    // The last folder one of those searches looks in; -1 where none finds anything.
    int furthest() const { return std::max({file, readable, program}); }
};
// from: the folder an empty or relative entry counts from (a handle); -1: such entries, which would
// name the working folder or one below it, are passed over.
Search search(const QString& name, int from);

// The file of that name in the first absolute folder of the search path that holds one the user may
// start (executable) or read. Empty when none does.
QString find(const QString& name, bool executable);

// A name a search of the search path looks up: not empty, without "/", neither "." nor "..".
bool isSearchedName(const QString& name);

} // namespace ProgramSearch
