#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class StartState;

// The search path of the state a command starts in (StartState), read one way for every program the
// program finds by name and every program a command finds by name (execvp, a shell's "." and
// "source", "bash FILE").
namespace ProgramSearch {

// Where each folder of the search path would have a name, and how far each kind of search for it
// goes: the first folder that holds a regular file of that name (a shell's "."), the first with one
// the user may read ("source", "bash FILE") and the first with one the user may start (execvp).
struct Search
{
    std::vector<QByteArray> paths;              // one for each folder, in order
    int file = -1, readable = -1, program = -1; // indexes of paths; -1: none
    // The last folder one of those searches looks in: a search that finds nothing looks in every
    // folder, each of which may yet be given one.
    int furthest() const;
};
Search search(const StartState& state, const QString& name);

// The file of that name in the first folder of the search path that holds one the user may start
// (executable) or read. Empty when none does.
QString find(const StartState& state, const QString& name, bool executable);

// A name a search of the search path looks up: not empty, without "/", neither "." nor "..".
bool isSearchedName(const QString& name);

} // namespace ProgramSearch
