#include "HeldPlaces.h"

#include "CommandWords.h"
#include "LocalFs.h"
#include "ScriptLine.h"
#include "WhoMayChange.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Step = PathWalk::Step;

// Whether someone other than the user or root could make a step of the walk lead elsewhere: rename
// or replace a folder, link or the end, in the folder it stands in.
bool othersMayRedirect(const PathWalk& walk)
{
    const auto& steps = walk.steps();
    return std::any_of(steps.begin(), steps.end(), [&](const Step& s) {
        if (s.in < 0)
            return false;
        const Step& folder = steps[size_t(s.in)];
        return WhoMayChange::othersMayReplace(s.st, folder.st, folder.accessList);
    });
}

// The search path as a program that starts another by its name reads it (execvp): every entry, an
// empty one the folder it works in, the system's own where there is none.
QStringList searchPath()
{
    const QString path =
        qEnvironmentVariableIsSet("PATH") ? qEnvironmentVariable("PATH") : QStringLiteral("/bin:/usr/bin");
    return path.split(QLatin1Char(':'));
}

// A program of that name that the user may start stands at path (read from the folder `from`).
bool isProgram(int from, const QByteArray& path)
{
    struct stat st
    {
    };
    return ::fstatat(from, path.constData(), &st, 0) == 0 && S_ISREG(st.st_mode) &&
           ::faccessat(from, path.constData(), X_OK, AT_EACCESS) == 0;
}

} // namespace

HeldPlaces::HeldPlaces(int from) : m_from(from), m_home(QDir::homePath()), m_searchPath(searchPath()) {}

HeldPlaces::Place HeldPlaces::walk(const QByteArray& name, int from)
{
    Place p;
    p.name = name;
    p.from = name.startsWith('/') ? -1 : from;
    p.walk = PathWalk::walk(name, p.from);
    using Kind = Place::Kind;
    if (!p.walk.ended()) {
        // Only a walk that reached a folder and found no such entry there names nothing: any other end
        // (a folder the user may not search, a path too long to name, no handles left, a file where a
        // folder should be) leaves unknown what the command will reach.
        p.kind = p.walk.error() == ENOENT && p.walk.reached() ? Kind::Absent : Kind::Unchecked;
    } else if (S_ISDIR(p.walk.end().st.st_mode)) {
        p.kind = Kind::Folder;
    } else {
        p.kind = Kind::File;
        p.byHandle = othersMayRedirect(p.walk);
    }
    return p;
}

void HeldPlaces::holdProgram(const Place& program)
{
    m_places.insert(m_places.begin(), program);
}

bool HeldPlaces::holdInterpreters(size_t script, bool started)
{
    for (int level = 0; level < kMostInterpreters; ++level) {
        const std::optional<ScriptLine> line = ScriptLine::of(m_places[script].walk.handle());
        if (!line)
            return true;
        Place interpreter = walk(line->interpreter, m_from);
        interpreter.byHandle = interpreter.byHandle && started;
        const bool runs = interpreter.kind == Place::Kind::File && S_ISREG(interpreter.walk.end().st.st_mode);
        if (!runs) {
            // The system starts nothing through it; what stands at its name is judged all the same.
            interpreter.byHandle = false;
            m_places.push_back(interpreter);
            return false;
        }
        const size_t at = m_places.size();
        Place& s = m_places[script];
        s.interpreter = int(at);
        s.hasInterpreterArgument = line->argument.has_value();
        s.interpreterArgument = line->argument.value_or(QByteArray());
        m_places.push_back(interpreter);
        if (line->argument)
            holdWords(LocalFs::decodeName(*line->argument), -1);
        script = at;
    }
    // The last one may be a script itself, which the system refuses to start.
    return false;
}

bool HeldPlaces::holdWords(const QString& argument, int index)
{
    CommandWords::read(argument, m_home, [&](const CommandWords::Word& word) {
        if (++m_words > kMostWords)
            return false;
        if (word.doubtful) {
            if (!m_doubtful.contains(word.text))
                m_doubtful << word.text;
        } else {
            holdWord(word.text, index, argument);
        }
        return true;
    });
    return !tooManyWords();
}

void HeldPlaces::holdWord(const QString& word, int index, const QString& argument)
{
    if (!CommandWords::isName(word, m_from)) {
        holdSearched(word);
        return;
    }
    Place place = walk(LocalFs::encodeName(word), m_from);
    // Only a whole argument is handed on by its handle; a name inside one goes by its name.
    if (place.kind == Place::Kind::File && word == argument)
        place.argument = index;
    else
        place.byHandle = false;
    m_places.push_back(place);
}

void HeldPlaces::holdSearched(const QString& word)
{
    if (word.isEmpty() || word.contains(QLatin1Char('/')) || word.contains(QChar(0)) ||
        word == QLatin1String(".") || word == QLatin1String(".."))
        return;
    const QByteArray name = LocalFs::encodeName(word);
    // Each name is looked for once: a script on the search path may name itself through its
    // "#!/usr/bin/env" line.
    if (name.size() > NAME_MAX || m_searched.contains(name))
        return;
    m_searched.insert(name);
    // Where each folder of the search path would have it, read as the started program reads it: an
    // entry relative to the folder it starts in.
    std::vector<QByteArray> paths;
    for (const QString& entry : m_searchPath)
        paths.push_back(entry.isEmpty() ? name : LocalFs::encodeName(entry) + '/' + name);
    const auto fromOf = [&](const QByteArray& path) { return path.startsWith('/') ? AT_FDCWD : m_from; };
    const auto found = std::find_if(paths.begin(), paths.end(),
                                    [&](const QByteArray& path) { return isProgram(fromOf(path), path); });
    if (found == paths.end())
        return;
    // The program is held as it is found; every folder before its own may yet be given one of that name.
    for (auto path = paths.begin(); path <= found; ++path) {
        Place place = walk(*path, m_from);
        place.byHandle = false;
        m_places.push_back(place);
    }
    if (m_places.back().kind == Place::Kind::File && S_ISREG(m_places.back().walk.end().st.st_mode))
        holdInterpreters(m_places.size() - 1, false);
}

void HeldPlaces::holdFile(const QString& argument, int index)
{
    if (!CommandWords::isName(argument, m_from))
        return;
    Place place = walk(LocalFs::encodeName(argument), m_from);
    if (place.kind != Place::Kind::File || !S_ISREG(place.walk.end().st.st_mode))
        return;
    place.argument = index;
    m_places.push_back(place);
}
