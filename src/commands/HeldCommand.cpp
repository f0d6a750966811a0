#include "HeldCommand.h"

#include "PlaceJudgement.h"
#include "Shell.h"
#include "files/FileStamp.h"
#include "files/HandlePath.h"
#include "files/LocalFs.h"
#include "files/WhoMayChange.h"

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

using FileStamp::sameFile;

namespace {

// The folder this process works in, as the system names it now.
QByteArray currentFolder()
{
    char buf[PATH_MAX];
    return ::getcwd(buf, sizeof buf) ? QByteArray(buf) : QByteArray();
}

// Whether the user may start the file a handle holds: its execute bit, and a file system that lets
// programs start.
bool mayRun(int fd)
{
    return ::faccessat(AT_FDCWD, HandlePath::of(fd).constData(), X_OK, AT_EACCESS) == 0;
}

} // namespace

std::shared_ptr<const HeldCommand> HeldCommand::judge(const Request& request)
{
    const WhoMayChange::Accounts oneReading; // every folder judged asks of the same account list
    std::shared_ptr<HeldCommand> c(new HeldCommand);
    c->m_request = request;
    const bool judging = request.judge;

    PathWalk pageFolder;
    if (!request.pageFolder.isEmpty() && (judging || request.startsIn == StartsIn::PageFolder))
        pageFolder = PathWalk::walk(LocalFs::encodeName(request.pageFolder));
    switch (request.startsIn) {
    case StartsIn::PageFolder:
        c->m_folder = pageFolder;
        break;
    case StartsIn::Root:
        c->m_folder = PathWalk::walk("/");
        break;
    case StartsIn::ProgramsOwn:
        c->m_folder = PathWalk::walk(currentFolder());
        break;
    }
    if (!c->m_folder.ended() || !S_ISDIR(c->m_folder.end().st.st_mode)) {
        c->m_error = c->m_folder.ended() ? ENOTDIR : c->m_folder.error();
        c->m_errorWhy =
            CannotCheck::walk(QStringLiteral("The folder the command starts in"), c->m_folder).reason();
        return c;
    }
    const int from = c->m_folder.handle();

    Place program = HeldPlaces::walk(LocalFs::encodeName(request.program), -1);
    if (program.kind != Place::Kind::File || !S_ISREG(program.walk.end().st.st_mode)) {
        c->m_error = program.walk.ended() ? ENOENT : program.walk.error();
        c->m_errorWhy = CannotCheck::walk(LocalFs::displayName(request.program), program.walk).reason();
        return c;
    }
    if (!mayRun(program.walk.handle())) {
        c->m_error = EACCES;
        return c;
    }
    // The page and the folders first, while every handle they need is there to be had; their reasons
    // name their folders, so that a place's reason does not name one again, and are given last.
    PlaceJudgement judgement;
    if (judging) {
        if (!request.pageFolder.isEmpty() && !pageFolder.ended())
            judgement.cannotCheck(CannotCheck::walk(
                QStringLiteral("The page's folder ") + LocalFs::displayName(request.pageFolder), pageFolder));
        else if (!request.page.isEmpty() && pageFolder.ended())
            judgement.page(pageFolder, request.page);
        if (request.startsIn == StartsIn::ProgramsOwn) {
            const QString title = QStringLiteral("The folder the command starts in, ") +
                                  LocalFs::shownPath(c->m_folder.end().path) + QLatin1Char(',');
            judgement.folder(c->m_folder, title, title);
        }
    }
    const QStringList folderWhy = judgement.takeWhy();

    HeldPlaces places(from, c->m_folder.end().path, request.state);
    places.holdProgram(program);
    c->m_interpretersEnd = places.holdInterpreters(0, true);

    // What the command reads: the places its arguments' words name, from the folder it starts in.
    const int count = int(std::min<qsizetype>(request.arguments.size(), kMostArguments));
    for (int i = 0; i < count; ++i) {
        if (!judging) {
            if (i == request.archive)
                places.holdFile(request.arguments[i], i);
        } else if (!places.holdWords(request.arguments[i], i)) {
            break;
        }
    }
    c->m_places = places.places();
    if (!judging)
        return c;

    for (const Place& place : c->m_places)
        judgement.place(place);
    for (const CannotCheck& what : places.unchecked())
        judgement.cannotCheck(what);
    if (request.arguments.size() > kMostArguments || places.tooManyWords())
        judgement.uncheckable(QStringLiteral("The command has more words than can be checked."));
    if (places.tooManyFolders())
        judgement.uncheckable(QStringLiteral("The command names more folders than can be checked."));
    if (places.tooManyPlaces())
        judgement.uncheckable(QStringLiteral("The command names more places than can be checked."));
    for (const QString& reason : folderWhy)
        judgement.add(reason);
    c->m_why = judgement.why();
    c->m_uncheckedOnly = judgement.uncheckedOnly();
    return c;
}

QString HeldCommand::programPath() const
{
    return m_places.empty() ? QString() : LocalFs::decodeName(m_places.front().walk.end().path);
}

bool HeldCommand::stillNamed(const Place& place, const QString& argv0) const
{
    switch (place.kind) {
    case Place::Kind::Absent:
        return PathWalk::walk(place.name, place.from).error() == ENOENT;
    case Place::Kind::Unchecked:
        return true; // the question said it could not be checked
    case Place::Kind::Folder: {
        const PathWalk again = PathWalk::walk(place.name, place.from);
        return again.ended() && sameFile(again.end().st, place.walk.end().st);
    }
    case Place::Kind::File:
        break;
    }
    // What the question showed is still there: the name a file is handed on by (its first argument
    // for a program started by its name) still leads to it, and one handed on by its handle is still
    // where the question's name, every link followed, leads.
    const bool program = &place == &m_places.front();
    const bool byName = program ? !startsByHandle(true) : !place.byHandle;
    const PathWalk again = !byName   ? PathWalk::walk(place.walk.end().path)
                           : program ? PathWalk::walk(LocalFs::encodeName(argv0))
                                     : PathWalk::walk(place.name, place.from);
    struct stat now
    {
    };
    return ::fstat(place.walk.handle(), &now) == 0 && FileStamp::unchanged(now, place.walk.end().st) &&
           again.ended() && sameFile(again.end().st, now);
}

bool HeldCommand::startsByHandle(bool asked) const
{
    const Place& program = m_places.front();
    // A script started by its handle would see its name as /dev/fd/N, which it may not be able to
    // open; one others could redirect starts through its interpreters instead (byInterpreters).
    return program.byHandle || (asked && !program.script);
}

bool HeldCommand::byInterpreters() const
{
    if (!m_interpretersEnd || m_places.front().interpreter < 0)
        return false;
    for (int at = 0; at >= 0; at = m_places[size_t(at)].interpreter)
        if (m_places[size_t(at)].byHandle)
            return true;
    return false;
}

HeldCommand::Outcome HeldCommand::start(const QString& argv0, bool asked, QString& changed) const
{
    if (m_error != 0 || m_places.empty())
        return Outcome::NotStarted;
    if (asked) {
        for (const Place& place : m_places) {
            if (!stillNamed(place, argv0)) {
                const bool programByName = &place == &m_places.front() && !startsByHandle(true);
                changed = place.kind == Place::Kind::Absent ? LocalFs::shownPath(place.walk.absentPath())
                          : programByName                   ? LocalFs::displayName(argv0)
                                                            : LocalFs::shownPath(place.walk.end().path);
                return Outcome::Changed;
            }
        }
    }
    Shell::Start s;
    s.arguments = m_request.arguments;
    s.folderHandle = m_folder.handle();
    s.environment = m_request.state.environment(m_folder.end().path);
    for (const Place& place : m_places) {
        if (place.byHandle && place.argument >= 0) {
            s.arguments[place.argument] = HandlePath::argument(place.walk.handle());
            s.handedOn << place.walk.handle();
        }
    }
    const Place& program = m_places.front();
    if (!byInterpreters()) {
        // Under the name the link gives it, whatever file that name leads to: a program may act by
        // its name.
        s.program = argv0;
        s.programHandle = startsByHandle(asked) ? program.walk.handle() : -1;
        return Shell::get().start(s) ? Outcome::Started : Outcome::NotStarted;
    }
    // As the system starts a script: the interpreter its first line names, given the line's argument
    // and the script's name before the command's arguments, and so on to the program that is no
    // script; here each of them the one held, a script others could redirect named by its handle.
    QString name = argv0;
    const Place* script = &program;
    while (script->interpreter >= 0) {
        if (script->byHandle) {
            name = HandlePath::argument(script->walk.handle());
            s.handedOn << script->walk.handle();
        }
        QStringList before;
        if (script->hasInterpreterArgument)
            before << LocalFs::decodeName(script->interpreterArgument);
        s.arguments = before + QStringList(name) + s.arguments;
        script = &m_places[size_t(script->interpreter)];
        name = LocalFs::decodeName(script->name);
    }
    s.program = name;
    // A name relative to the folder it starts in is started by its handle: the system reads the
    // program's own name from where this process is.
    s.programHandle = script->byHandle || !script->name.startsWith('/') ? script->walk.handle() : -1;
    return Shell::get().start(s) ? Outcome::Started : Outcome::NotStarted;
}
