/*
 * Plain tests of the path's text come first, then a single walk from the root serves both the
 * folder test and the judgement of who may change it.
 */
#include "UnsharedFolder.h"

#include "CannotCheck.h"
#include "PlaceJudgement.h"
#include "files/LocalFs.h"
#include "files/PathWalk.h"

#include <cerrno>

#include <sys/stat.h>

namespace UnsharedFolder {

QString whyShared(const QByteArray& path)
{
    if (path.isEmpty())
        return QStringLiteral("An empty entry names the folder a command is in.");
    const QString shown = LocalFs::shownPath(path);
    if (!path.startsWith('/'))
        return shown + QStringLiteral(" is not named from the root.");
    const PathWalk walk = PathWalk::walk(path);
    if (walk.error() == ENOENT)
        return shown + QStringLiteral(" does not exist.");
    // The end is read below, so a walk that stopped early must leave here.
    if (!walk.ended())
        return CannotCheck::walk(shown, walk).reason();
    if (!S_ISDIR(walk.end().st.st_mode))
        return shown + QStringLiteral(" is not a folder.");
    PlaceJudgement judgement;
    const QString title = QStringLiteral("The folder ") + shown;
    judgement.folder(walk, title, title);
    // Only the first reason is passed on; with none, value(0) is empty, meaning unshared.
    return judgement.why().value(0);
}

} // namespace UnsharedFolder
