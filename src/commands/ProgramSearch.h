#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class StartState;

// The search path of the state a command starts in (StartState), read one way for every program the
// program finds by name and every program a command finds by name (execvp, a shell's "." and
// "source", "bash FILE"). Its folders are ones no other user may change or add to, so a name it does
// not hold now is not given one by another user later.
namespace ProgramSearch {

// Where each folder of the search path would have a name, and where each kind of search for it ends:
// the first folder that holds a regular file of that name (a shell's "."), the first with one the
// user may read ("source", "bash FILE") and the first with one the user may start (execvp).
struct Search
{
    std::vector<QByteArray> paths;              // one for each folder looked in, in order
    int file = -1, readable = -1, program = -1; // indexes of paths; -1: none
};
Search search(const StartState& state, const QString& name);

// The file of that name in the first folder of the search path that holds one the user may start
// (executable) or read. Empty when none does.
QString find(const StartState& state, const QString& name, bool executable);

// The file of that name that the search path would have given but for the folders left out of it
// (StartState::leftOut), and the index of that folder there. Empty and -1 when none does.
std::pair<QString, int> findLeftOut(const StartState& state, const QString& name, bool executable);

// A name a search of the search path looks up: not empty, without "/", neither "." nor "..".
bool isSearchedName(const QString& name);

} // namespace ProgramSearch
