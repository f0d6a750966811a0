#include "HeldCommand.h"

#include "CommandWords.h"
#include "FileStamp.h"
#include "HandlePath.h"
#include "LocalFs.h"
#include "ScriptLine.h"
#include "Shell.h"
#include "WhoMayChange.h"

#include <algorithm>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

using namespace WhoMayChange;
using Step = PathWalk::Step;
using FileStamp::sameFile;

namespace {

QString shown(const QByteArray& path)
{
    return LocalFs::displayName(LocalFs::decodeName(path));
}

QString whose(const Step& s)
{
    return shown(s.path) + QStringLiteral(" belongs to ") + ownerName(s.st.st_uid);
}

// Whether someone other than the user or root could make a step of the walk lead elsewhere: rename
// or replace a folder, link or the end, in the folder it stands in.
bool othersMayRedirect(const PathWalk& walk)
{
    const auto& steps = walk.steps();
    return std::any_of(steps.begin(), steps.end(), [&](const Step& s) {
        if (s.in < 0)
            return false;
        const Step& folder = steps[size_t(s.in)];
        return othersMayReplace(s.st, folder.st, folder.accessList);
    });
}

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

// A device of the system's: what it reads and writes is no one's file.
bool systemDevice(const struct stat& st)
{
    return (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) && st.st_uid == 0;
}

// A name that does not lead to anything yet: what the system would say of it, where it would be.
QString absentName(const PathWalk& walk)
{
    const Step* reached = walk.reached();
    const QByteArray& in = reached->path;
    return shown((in.endsWith('/') ? in : in + '/') + walk.rest());
}

} // namespace

bool HeldCommand::named(const struct stat& st)
{
    const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
    if (std::find(m_named.begin(), m_named.end(), id) != m_named.end())
        return true;
    m_named.push_back(id);
    return false;
}

void HeldCommand::addWhy(const QString& reason)
{
    if (!m_why.contains(reason))
        m_why << reason;
}

std::shared_ptr<const HeldCommand> HeldCommand::judge(const Request& request)
{
    const Accounts oneReading; // every folder judged asks of the same account list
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
        return c;
    }
    const int from = c->m_folder.handle();

    Place program;
    program.name = LocalFs::encodeName(request.program);
    program.walk = PathWalk::walk(program.name);
    if (!program.walk.ended() || !S_ISREG(program.walk.end().st.st_mode)) {
        c->m_error = program.walk.ended() ? ENOENT : program.walk.error();
        return c;
    }
    if (!mayRun(program.walk.handle())) {
        c->m_error = EACCES;
        return c;
    }
    program.byHandle = othersMayRedirect(program.walk);
    c->m_places.push_back(program);
    c->holdInterpreters(from);

    // What the command reads: the places its arguments' words name, from the folder it starts in.
    int words = 0;
    const int count = int(std::min<qsizetype>(request.arguments.size(), kMostArguments));
    for (int i = 0; i < count; ++i) {
        if (judging) {
            c->holdWords(request.arguments[i], i, from, words);
            continue;
        }
        if (i != request.archive || !CommandWords::isName(request.arguments[i], from))
            continue;
        Place archive;
        archive.name = LocalFs::encodeName(request.arguments[i]);
        archive.from = archive.name.startsWith('/') ? -1 : from;
        archive.walk = PathWalk::walk(archive.name, archive.from);
        if (!archive.walk.ended() || !S_ISREG(archive.walk.end().st.st_mode))
            continue;
        archive.byHandle = othersMayRedirect(archive.walk);
        archive.argument = i;
        c->m_places.push_back(archive);
    }
    if (!judging)
        return c;

    // The page's reasons and the start folder's name their folders first, so that a place's reason
    // does not name one again; they are given last.
    QStringList folderWhy;
    std::swap(c->m_why, folderWhy);
    if (pageFolder.ended() && !request.page.isEmpty())
        c->judgePage(pageFolder, request.page);
    if (request.startsIn == StartsIn::ProgramsOwn) {
        const QString title = QStringLiteral("The folder the command starts in, ") +
                              shown(c->m_folder.end().path) + QLatin1Char(',');
        c->judgeFolder(c->m_folder, title, title);
    }
    std::swap(c->m_why, folderWhy);
    for (const Place& place : c->m_places) {
        switch (place.kind) {
        case Place::Kind::File:
            if (!systemDevice(place.walk.end().st))
                c->judgeFile(place.walk);
            break;
        case Place::Kind::Folder: {
            const QString title = QStringLiteral("The folder ") + shown(place.walk.end().path);
            c->judgeFolder(place.walk, title, title);
            break;
        }
        case Place::Kind::Absent:
            c->judgeAbsent(place.walk);
            break;
        }
    }
    if (request.arguments.size() > kMostArguments || c->m_tooMany)
        c->m_why << QStringLiteral("The command names more files than can be checked.");
    for (const QString& reason : folderWhy)
        c->addWhy(reason);
    return c;
}

void HeldCommand::holdWords(const QString& argument, int index, int from, int& words)
{
    for (const QString& word : CommandWords::of(argument)) {
        if (++words > kMostWords) {
            m_tooMany = true;
            return;
        }
        if (!CommandWords::isName(word, from))
            continue;
        Place place;
        place.name = LocalFs::encodeName(word);
        place.from = place.name.startsWith('/') ? -1 : from;
        place.walk = PathWalk::walk(place.name, place.from);
        if (!place.walk.ended()) {
            // A name of nothing yet is judged by where it would be; one the system cannot reach
            // (a folder the user may not search, a file on its way) names nothing the command reads.
            if (place.walk.error() != ENOENT || !place.walk.reached())
                continue;
            place.kind = Place::Kind::Absent;
        } else if (S_ISDIR(place.walk.end().st.st_mode)) {
            place.kind = Place::Kind::Folder;
        } else {
            place.byHandle = othersMayRedirect(place.walk);
            if (word == argument)
                place.argument = index;
        }
        m_places.push_back(place);
    }
}

// The interpreter a script's first line names is started by the system with the script, and so on
// for an interpreter that is a script itself: each is held and judged as the program is, and the
// optional argument the line gives it as a word of the command.
void HeldCommand::holdInterpreters(int from)
{
    int script = 0;
    int words = 0;
    for (int level = 0; level < kMostInterpreters; ++level) {
        const std::optional<ScriptLine> line = ScriptLine::of(m_places[size_t(script)].walk.handle());
        if (!line) {
            m_interpretersEnd = true;
            return;
        }
        Place interpreter;
        interpreter.name = line->interpreter;
        interpreter.from = interpreter.name.startsWith('/') ? -1 : from;
        interpreter.walk = PathWalk::walk(interpreter.name, interpreter.from);
        if (!interpreter.walk.ended()) {
            if (interpreter.walk.error() == ENOENT && interpreter.walk.reached()) {
                interpreter.kind = Place::Kind::Absent;
                m_places.push_back(interpreter);
            }
            return;
        }
        if (!S_ISREG(interpreter.walk.end().st.st_mode))
            return;
        interpreter.byHandle = othersMayRedirect(interpreter.walk);
        const int at = int(m_places.size());
        Place& s = m_places[size_t(script)];
        s.interpreter = at;
        s.hasInterpreterArgument = line->argument.has_value();
        s.interpreterArgument = line->argument.value_or(QByteArray());
        m_places.push_back(interpreter);
        if (line->argument)
            holdWords(LocalFs::decodeName(*line->argument), -1, from, words);
        script = at;
    }
}

void HeldCommand::judgeFolder(const PathWalk& folder, const QString& title, const QString& endTitle)
{
    const auto& steps = folder.steps();
    const Step& end = folder.end();
    bool linkSaid = false, aboveSaid = false;
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.kind == Step::Kind::Link && !linkSaid) {
            const Step& in = steps[size_t(s.in)];
            const QString through = title + QStringLiteral(" is reached through ") + shown(s.path);
            if (!usersOrRoots(s.st)) {
                addWhy(through + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.');
                linkSaid = true;
            } else if (othersMayChange(in.st, in.accessList)) {
                addWhy(through + QStringLiteral(", a link in ") + shown(in.path) +
                       QStringLiteral(", a folder others may change."));
                linkSaid = true;
                named(in.st);
            }
        } else if (s.kind == Step::Kind::Folder && !aboveSaid && !sameFile(s.st, end.st) &&
                   othersMayChange(s.st, s.accessList) && !named(s.st)) {
            addWhy(
                title + QStringLiteral(" is in ") + shown(s.path) + QStringLiteral(", which belongs to ") +
                ownerName(s.st.st_uid) +
                (usersOrRoots(s.st) ? QStringLiteral(", and others may change it.") : QStringLiteral(".")));
            aboveSaid = true;
        }
    }
    const QString belongs = endTitle + QStringLiteral(" belongs to ") + ownerName(end.st.st_uid);
    if (!usersOrRoots(end.st)) {
        if (!named(end.st))
            addWhy(belongs + u'.');
    } else if (othersMayAddFiles(end.st, end.accessList) && !named(end.st)) {
        addWhy(belongs + QStringLiteral(", and others may add files to it."));
    }
}

void HeldCommand::judgePage(const PathWalk& folder, const QString& page)
{
    judgeFolder(folder, QStringLiteral("The page's folder"),
                QStringLiteral("The page's folder ") + shown(folder.end().path));

    // The page itself, in that folder.
    const QString name = page.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return;
    const PathWalk file = PathWalk::walk(LocalFs::encodeName(name), folder.handle());
    if (!file.ended())
        return;
    const Step& f = file.end();
    for (const Step& s : file.steps())
        if (s.kind == Step::Kind::Link && !usersOrRoots(s.st)) {
            addWhy(QStringLiteral("The page ") + shown(f.path) + QStringLiteral(" is reached through ") +
                   shown(s.path) + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.');
            return;
        }
    if (!usersOrRoots(f.st))
        addWhy(QStringLiteral("The page ") + whose(f) + u'.');
    else if (othersMayChange(f.st, f.accessList))
        addWhy(QStringLiteral("The page ") + whose(f) + QStringLiteral(", and others may change it."));
}

bool HeldCommand::judgeWay(const PathWalk& walk, const QString& subject)
{
    const auto& steps = walk.steps();
    for (const Step& s : steps) {
        if (s.kind != Step::Kind::Link)
            continue;
        const Step& in = steps[size_t(s.in)];
        const QString through = subject + QStringLiteral(" and is reached through ") + shown(s.path);
        if (!usersOrRoots(s.st)) {
            addWhy(through + QStringLiteral(", a link of ") + ownerName(s.st.st_uid) + u'.');
            return true;
        }
        if (othersMayChange(in.st, in.accessList) && !named(in.st)) {
            addWhy(through + QStringLiteral(", a link in ") + shown(in.path) +
                   QStringLiteral(", a folder others may change."));
            return true;
        }
    }
    // The folders on its way, nearest first.
    for (auto s = steps.rbegin(); s != steps.rend(); ++s) {
        if (s->kind == Step::Kind::Folder && othersMayChange(s->st, s->accessList) && !named(s->st)) {
            addWhy(subject + QStringLiteral(", and others may change its folder ") + shown(s->path) + u'.');
            return true;
        }
    }
    return false;
}

void HeldCommand::judgeFile(const PathWalk& walk)
{
    // One reason a file, the first that names something not named already.
    const Step& end = walk.end();
    if (!usersOrRoots(end.st)) {
        addWhy(whose(end) + u'.');
        return;
    }
    if (othersMayChange(end.st, end.accessList)) {
        addWhy(whose(end) + QStringLiteral(", and others may change it."));
        return;
    }
    if (judgeWay(walk, whose(end)))
        return;
    const Step& holder = walk.folder();
    if (othersMayAddFiles(holder.st, holder.accessList) && !named(holder.st))
        addWhy(whose(end) + QStringLiteral(", and others may add files to its folder ") + shown(holder.path) +
               u'.');
}

void HeldCommand::judgeAbsent(const PathWalk& walk)
{
    // Whoever may add files where the name would be, or make a link or folder on its way lead
    // elsewhere, decides what it will name.
    const QString what = absentName(walk) + QStringLiteral(" does not exist");
    if (judgeWay(walk, what))
        return;
    const Step& nearest = *walk.reached();
    if (othersMayAddFiles(nearest.st, nearest.accessList) && !named(nearest.st))
        addWhy(what + QStringLiteral(", and others may add files to ") + shown(nearest.path) +
               QStringLiteral(", which belongs to ") + ownerName(nearest.st.st_uid) + u'.');
}

QString HeldCommand::programPath() const
{
    return m_places.empty() ? QString() : LocalFs::decodeName(m_places.front().walk.end().path);
}

bool HeldCommand::stillNamed(const Place& place, const QString& argv0) const
{
    switch (place.kind) {
    case Place::Kind::Absent:
        return !PathWalk::walk(place.name, place.from).ended();
    case Place::Kind::Folder: {
        const PathWalk again = PathWalk::walk(place.name, place.from);
        return again.ended() && sameFile(again.end().st, place.walk.end().st);
    }
    case Place::Kind::File:
        break;
    }
    // What the question showed is still there: the name a file is handed on by (its first argument
    // for the program) still leads to it, and one handed on by its handle is still where the
    // question's name, every link followed, leads.
    const bool program = &place == &m_places.front();
    const PathWalk again = place.byHandle ? PathWalk::walk(place.walk.end().path)
                           : program      ? PathWalk::walk(LocalFs::encodeName(argv0))
                                          : PathWalk::walk(place.name, place.from);
    struct stat now
    {
    };
    return ::fstat(place.walk.handle(), &now) == 0 && FileStamp::unchanged(now, place.walk.end().st) &&
           again.ended() && sameFile(again.end().st, now);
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
                changed =
                    place.kind == Place::Kind::Absent ? absentName(place.walk) : shown(place.walk.end().path);
                return Outcome::Changed;
            }
        }
    }
    Shell::Start s;
    s.arguments = m_request.arguments;
    s.folderHandle = m_folder.handle();
    for (const Place& place : m_places) {
        if (place.byHandle && place.argument >= 0) {
            s.arguments[place.argument] = HandlePath::argument(place.walk.handle());
            s.handedOn << place.walk.handle();
        }
    }
    const Place& program = m_places.front();
    if (!byInterpreters()) {
        s.program = argv0;
        s.programHandle = program.byHandle ? program.walk.handle() : -1;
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
