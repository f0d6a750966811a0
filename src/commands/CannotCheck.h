#pragma once

#include "CommandWords.h"

#include <QString>

class PathWalk;

// Where the check of a command cannot say what a name leads to: a walk that ended anywhere but in a
// folder without such an entry, a script's first line that could not be read, a word that cannot be
// read plainly. The one answer is a question that names it and says why; it is never a reason to
// pass the name over, nor to refuse.
struct CannotCheck
{
    QString name; // as shown to the user
    QString why;

    // The question's line: "NAME cannot be checked: WHY."
    QString reason() const;

    // A walk that did not end on anything and did not end on a name of nothing in a folder. Out of
    // file handles, it is the whole command that cannot be checked, whatever name met it first.
    static CannotCheck walk(const QString& name, const PathWalk& walk);
    // A script whose first line, which the system reads to start it, could not be read.
    static CannotCheck scriptLine(const QString& name, int error);
    // A word that cannot be read plainly; a pattern or a variable is named by the argument the user
    // wrote, which a shell or the program may read as such.
    static CannotCheck word(const CommandWords::Word& word, const QString& argument);

    // No file handles were left: nothing more of the command can be checked.
    static bool outOfHandles(int error);
};
