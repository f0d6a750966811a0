#include "HeldPlaces.h"

#include "CommandWords.h"
#include "LocalFs.h"
#include "ProgramSearch.h"
#include "Redirects.h"
#include "ScriptLine.h"

#include <QDir>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>

HeldPlaces::HeldPlaces(int from) : m_home(QDir::homePath())
{
    struct stat st
    {
    };
    if (from >= 0 && ::fstat(from, &st) == 0)
        m_folders.push_back({from, st.st_dev, st.st_ino, {}});
    else
        m_folders.push_back({from, 0, 0, {}});
}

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
        p.byHandle = Redirects::any(p.walk);
    }
    return p;
}

void HeldPlaces::cannotCheck(const CannotCheck& what)
{
    const QString reason = what.reason();
    if (std::none_of(m_unchecked.begin(), m_unchecked.end(),
                     [&](const CannotCheck& c) { return c.reason() == reason; }))
        m_unchecked.push_back(what);
}

int HeldPlaces::hold(const Place& place, const QByteArray& shownAs)
{
    if (place.kind == Place::Kind::Unchecked) {
        m_outOfHandles = m_outOfHandles || CannotCheck::outOfHandles(place.walk.error());
        cannotCheck(CannotCheck::walk(LocalFs::shownPath(shownAs), place.walk));
        return -1;
    }
    m_places.push_back(place);
    return int(m_places.size() - 1);
}

void HeldPlaces::holdProgram(const Place& program)
{
    m_places.insert(m_places.begin(), program);
}

bool HeldPlaces::holdInterpreters(size_t script, bool started)
{
    for (int level = 0; level < kMostInterpreters; ++level) {
        const ScriptLine::Reading line = ScriptLine::of(m_places[script].walk.handle());
        if (line.error != 0) {
            // The system reads it with the right to run it alone; what it would start is unknown.
            m_places[script].script = true;
            m_outOfHandles = m_outOfHandles || CannotCheck::outOfHandles(line.error);
            cannotCheck(
                CannotCheck::scriptLine(LocalFs::shownPath(m_places[script].walk.end().path), line.error));
            return false;
        }
        if (!line.line)
            return true;
        m_places[script].script = true;
        Place interpreter = walk(line.line->interpreter, m_folders.front().handle);
        interpreter.byHandle = interpreter.byHandle && started;
        const bool runs = interpreter.kind == Place::Kind::File && S_ISREG(interpreter.walk.end().st.st_mode);
        if (!runs) {
            // The system starts nothing through it; what stands at its name is judged all the same.
            interpreter.byHandle = false;
            hold(interpreter, interpreter.name);
            return false;
        }
        const size_t at = m_places.size();
        Place& s = m_places[script];
        s.interpreter = int(at);
        s.hasInterpreterArgument = line.line->argument.has_value();
        s.interpreterArgument = line.line->argument.value_or(QByteArray());
        m_places.push_back(interpreter);
        if (line.line->argument)
            holdWords(LocalFs::decodeName(*line.line->argument), -1);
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
        if (word.doubtful())
            cannotCheck(CannotCheck::word(word, argument));
        else
            holdWord(word.text, index, argument);
        return !m_outOfHandles;
    });
    return !tooManyWords() && !m_outOfHandles;
}

void HeldPlaces::holdWord(const QString& word, int index, const QString& argument)
{
    if (word.startsWith(QLatin1Char('/'))) {
        holdFrom(word, 0, index, argument);
        return;
    }
    if (!m_relativeSeen.contains(word)) {
        m_relativeSeen.insert(word);
        m_relative << word;
    }
    // A folder this word names on the way is read every relative word from, this one too.
    const size_t folders = m_folders.size();
    for (size_t folder = 0; folder < folders; ++folder)
        holdFrom(word, folder, index, argument);
    if (!word.contains(QLatin1Char('/')))
        holdSearched(word);
}

bool HeldPlaces::mayWalk()
{
    return !m_outOfHandles && ++m_walks <= kMostWalks;
}

void HeldPlaces::holdFrom(const QString& word, size_t folder, int index, const QString& argument)
{
    const Folder from = m_folders[folder];
    if (m_outOfHandles || !CommandWords::isName(word, from.handle))
        return;
    const QByteArray name = LocalFs::encodeName(word);
    // In a folder another word names, a name whose first step is not there names nothing that the
    // folder's own judgement does not answer for: whoever may add files to it.
    if (folder > 0 && !word.startsWith(QLatin1Char('/'))) {
        struct stat st
        {
        };
        const qsizetype slash = name.indexOf('/');
        const QByteArray first = slash < 0 ? name : name.left(slash);
        if (::fstatat(from.handle, first.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
            return;
    }
    if (!mayWalk())
        return;
    Place place = walk(name, from.handle);
    // Only a whole argument, as the command reads it from where it starts, is handed on by its handle;
    // a name inside one goes by its name.
    if (place.kind == Place::Kind::File && word == argument && folder == 0)
        place.argument = index;
    else
        place.byHandle = false;
    const bool relative = !word.startsWith(QLatin1Char('/'));
    const int held = hold(place, relative && folder > 0 ? from.path + '/' + name : name);
    if (held < 0 || place.kind != Place::Kind::Folder)
        return;
    const struct stat& st = place.walk.end().st;
    if (std::any_of(m_folders.begin(), m_folders.end(),
                    [&](const Folder& f) { return f.device == st.st_dev && f.inode == st.st_ino; }))
        return;
    if (int(m_folders.size()) >= kMostFolders) {
        m_tooManyFolders = true;
        return;
    }
    m_folders.push_back({place.walk.handle(), st.st_dev, st.st_ino, place.walk.end().path});
    // Every relative word so far, from the new folder; a word read later is read from it in its turn.
    const size_t added = m_folders.size() - 1;
    for (qsizetype i = 0; i < m_relative.size() && !m_outOfHandles; ++i)
        holdFrom(m_relative[i], added, -1, {});
}

void HeldPlaces::holdSearched(const QString& word)
{
    const QByteArray name = LocalFs::encodeName(word);
    // Each name is looked for once: a script on the search path may name itself through its
    // "#!/usr/bin/env" line.
    if (!ProgramSearch::isSearchedName(word) || name.size() > NAME_MAX || m_searched.contains(name))
        return;
    m_searched.insert(name);
    // As far as any search for it looks, every folder before that: one may yet be given one of that name.
    const ProgramSearch::Search found = ProgramSearch::search(word, m_folders.front().handle);
    int program = -1;
    for (int i = 0; i <= found.furthest() && mayWalk(); ++i) {
        Place place = walk(found.paths[size_t(i)], m_folders.front().handle);
        place.byHandle = false;
        const int held = hold(place, place.name);
        if (i == found.program)
            program = held;
    }
    if (program >= 0)
        holdInterpreters(size_t(program), false);
}

void HeldPlaces::holdFile(const QString& argument, int index)
{
    if (!CommandWords::isName(argument, m_folders.front().handle))
        return;
    Place place = walk(LocalFs::encodeName(argument), m_folders.front().handle);
    if (place.kind != Place::Kind::File || !S_ISREG(place.walk.end().st.st_mode))
        return;
    place.argument = index;
    m_places.push_back(place);
}
