/*
 * Turns whatever stopped the check of a command into a name and a reason, which reason() joins
 * into one sentence. The factories differ by what failed: a path walk, the reading of a script's
 * first line, or a word of the command. Running out of file handles says nothing about the file at
 * hand, so walk() and scriptLine() then name the whole command instead.
 */
#include "CannotCheck.h"

#include "base/SystemError.h"
#include "files/LocalFs.h"
#include "files/PathWalk.h"
#include "files/WhoMayChange.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kNoHandles = QStringLiteral("no file handles are left");
const QString kWholeCommand = QStringLiteral("The command");

// Why a walk could not say what a name leads to.
QString whyNotWalked(const PathWalk& walk)
{
    using namespace WhoMayChange;
    const PathWalk::Step* at = walk.reached();
    switch (walk.error()) {
    case EACCES:
        // EACCES alone does not say what was denied, so the folder reached is tested for search
        // permission, with the effective user's rights. If it can be searched, the general text
        // below is used.
        if (at && ::faccessat(AT_FDCWD, at->path.constData(), X_OK, AT_EACCESS) != 0) {
            const QString folder = QStringLiteral("you may not search ") + LocalFs::shownPath(at->path);
            return usersOrRoots(at->st)
                       ? folder
                       : folder + QStringLiteral(", which belongs to ") + ownerName(at->st.st_uid) +
                             QStringLiteral(", who may open it at any time");
        }
        break;
    case ENAMETOOLONG:
        return QStringLiteral("its path is longer than the system can name");
    case EMFILE:
    case ENFILE:
        return kNoHandles;
    default:
        break;
    }
    // Taken from the walk and not from errno, which the faccessat above may have changed.
    const QString error = systemError(walk.error());
    return at ? error + QStringLiteral(" in ") + LocalFs::shownPath(at->path) : error;
}

} // namespace

QString CannotCheck::reason() const
{
    // With kWholeCommand and kNoHandles this reads "The command cannot be checked: no file handles
    // are left."
    return name + QStringLiteral(" cannot be checked: ") + why + u'.';
}

CannotCheck CannotCheck::walk(const QString& name, const PathWalk& walk)
{
    return {outOfHandles(walk.error()) ? kWholeCommand : name, whyNotWalked(walk)};
}

CannotCheck CannotCheck::scriptLine(const QString& name, int error)
{
    if (outOfHandles(error))
        return {kWholeCommand, kNoHandles};
    return {name, QStringLiteral("its first line, which the system reads to start it, cannot be read (") +
                      systemError(error) + u')'};
}

bool CannotCheck::outOfHandles(int error)
{
    // EMFILE is the limit of this process, ENFILE that of the whole system.
    return error == EMFILE || error == ENFILE;
}

CannotCheck CannotCheck::word(const CommandWords::Word& word, const QString& argument)
{
    using Doubt = CommandWords::Doubt;
    switch (word.doubt) {
    case Doubt::FolderChange:
        return {LocalFs::displayName(word.text),
                QStringLiteral("the folder it changes to is not named in the command")};
    case Doubt::Variable:
        return {LocalFs::displayName(word.text),
                QStringLiteral("it changes or names a variable or shell option by which the command's names "
                               "or folders are found (") +
                    word.variable + u')'};
    case Doubt::Nul:
        return {LocalFs::displayName(word.text),
                QStringLiteral("it holds a NUL character, where the system cuts it short")};
    // These two share the text after the switch, which names the argument passed in and not the
    // word's own text.
    case Doubt::None:
    case Doubt::Pattern:
        break;
    }
    return {LocalFs::displayName(argument),
            QStringLiteral("a shell or the program may read it as a pattern or a variable, and it may then "
                           "name files the check cannot see")};
}
