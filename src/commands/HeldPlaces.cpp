#include "HeldPlaces.h"

#include "CommandWords.h"
#include "LogicalPath.h"
#include "ProgramSearch.h"
#include "ScriptLine.h"
#include "files/HandlePath.h"
#include "files/LocalFs.h"
#include "files/Redirects.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>

HeldPlaces::HeldPlaces(int from, const QByteArray& fromPath, const StartState& state) : m_state(state)
{
    struct stat st
    {
    };
    const bool known = from >= 0 && ::fstat(from, &st) == 0;
    // The shell names it as the system does: its PWD is that name.
    m_folders.push_back({from, known ? st.st_dev : 0, known ? st.st_ino : 0, fromPath, fromPath, {}});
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
            holdWords(LocalFs::decodeName(*line.line->argument), kNoArgument);
        script = at;
    }
    // The last one may be a script itself, which the system refuses to start.
    return false;
}

bool HeldPlaces::holdWords(const QString& argument, int index)
{
    QSet<int> relative; // the relative words it gives
    const bool repeats = CommandWords::read(argument, m_state.home(), [&](const CommandWords::Word& word) {
        if (++m_words > kMostWords)
            return false;
        if (word.doubtful()) {
            cannotCheck(CannotCheck::word(word, argument));
        } else if (const int r = holdWord(word.text, word.text == argument ? index : kNoArgument);
                   r != kFromRoot) {
            relative.insert(r);
        }
        return !m_outOfHandles;
    });
    if (repeats && !tooManyWords()) {
        // Each may take the command on any number of times: followed until it reaches no folder
        // that another way did not reach with as few of the words.
        for (const int r : relative) {
            m_relative[size_t(r)].count = kRepeated;
            for (size_t folder = 0; folder < m_folders.size(); ++folder)
                m_pending.push_back({r, folder});
        }
        readPending();
    }
    return !tooManyWords() && !m_outOfHandles;
}

int HeldPlaces::holdWord(const QString& word, int index)
{
    if (word.startsWith(QLatin1Char('/'))) {
        // The same wherever the command is: read once, and once more for each argument it is whole.
        if (index != kNoArgument || !m_fromRoot.contains(word)) {
            m_fromRoot.insert(word);
            readFrom(word, kFromRoot, 0, index);
        }
        readPending();
        return kFromRoot;
    }
    auto known = m_relativeIndex.constFind(word);
    if (known == m_relativeIndex.cend()) {
        known = m_relativeIndex.insert(word, int(m_relative.size()));
        m_relative.push_back({word, 0});
    }
    const int relative = *known;
    int& count = m_relative[size_t(relative)].count;
    count = std::min(count + 1, kRepeated);
    // Only an argument as the command gets it, read from where it starts, is handed on by its handle.
    if (index != kNoArgument) {
        m_read.insert({relative, 0});
        readFrom(word, relative, 0, index);
    }
    // From every folder it has taken the command to fewer times than it appears.
    for (size_t folder = 0; folder < m_folders.size(); ++folder)
        if (m_folders[folder].used(size_t(relative)) < count)
            m_pending.push_back({relative, folder});
    readPending();
    if (!word.contains(QLatin1Char('/')))
        holdSearched(word);
    return relative;
}

bool HeldPlaces::mayWalk()
{
    return !m_outOfHandles && ++m_walks <= kMostWalks;
}

void HeldPlaces::readPending()
{
    while (!m_pending.empty() && !m_outOfHandles) {
        const std::pair<int, size_t> next = m_pending.front();
        m_pending.pop_front();
        if (m_read.contains(next))
            continue;
        m_read.insert(next);
        readFrom(m_relative[size_t(next.first)].text, next.first, next.second, kNoArgument);
    }
    m_pending.clear();
}

void HeldPlaces::readFrom(const QString& word, int relative, size_t folder, int index)
{
    const Folder from = m_folders[folder];
    if (m_outOfHandles || !CommandWords::isName(word, from.handle))
        return;
    const QByteArray name = LocalFs::encodeName(word);
    const bool goesUp = LogicalPath::goesUp(name);
    // In a folder another word names, a name whose first step is not there names nothing that the
    // folder's own judgement does not answer for: whoever may add files to it. A shell's "cd" reads
    // "x/.." without looking for x, so that reading is made all the same.
    bool walked = true;
    if (folder > 0 && relative != kFromRoot) {
        struct stat st
        {
        };
        const qsizetype slash = name.indexOf('/');
        const QByteArray first = slash < 0 ? name : name.left(slash);
        walked = ::fstatat(from.handle, first.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    }
    QByteArray reached; // where the system's reading leads
    if (walked && mayWalk()) {
        Place place = walk(name, from.handle);
        if (place.kind != Place::Kind::File || index == kNoArgument)
            place.byHandle = false;
        else
            place.argument = index;
        reached = place.kind == Place::Kind::Absent      ? place.walk.absentPath()
                  : place.kind == Place::Kind::Unchecked ? QByteArray()
                                                         : place.walk.end().path;
        const int held = hold(place, relative != kFromRoot && folder > 0 ? from.path + '/' + name : name);
        // After "x/..", a shell names the folder as the system does ("cd -P"); otherwise by the way
        // the words took it there.
        if (held >= 0 && place.kind == Place::Kind::Folder)
            enter(place, goesUp ? place.walk.end().path : LogicalPath::of(from.logical, name), folder,
                  relative);
    }
    if (!goesUp)
        return;
    const QByteArray logical = LogicalPath::of(from.logical, name);
    if (logical == reached || !mayWalk())
        return;
    Place place = walk(logical, -1);
    place.byHandle = false;
    if (hold(place, logical) >= 0 && place.kind == Place::Kind::Folder)
        enter(place, logical, folder, relative);
}

void HeldPlaces::enter(const Place& place, const QByteArray& logical, size_t from, int relative)
{
    std::vector<int> uses = relative != kFromRoot ? m_folders[from].uses : std::vector<int>();
    if (relative != kFromRoot) {
        uses.resize(std::max(uses.size(), size_t(relative) + 1));
        ++uses[size_t(relative)];
    }
    const struct stat& st = place.walk.end().st;
    const auto noMore = [&](const Folder& f) {
        for (size_t i = 0; i < f.uses.size(); ++i)
            if (f.uses[i] > (i < uses.size() ? uses[i] : 0))
                return false;
        return true;
    };
    for (const Folder& f : m_folders)
        if (f.device == st.st_dev && f.inode == st.st_ino && f.logical == logical && noMore(f))
            return;
    if (int(m_folders.size()) >= kMostFolders) {
        m_tooManyFolders = true;
        return;
    }
    m_folders.push_back({place.walk.handle(), st.st_dev, st.st_ino, place.walk.end().path, logical, uses});
    const size_t added = m_folders.size() - 1;
    for (size_t word = 0; word < m_relative.size(); ++word)
        if (m_folders[added].used(word) < m_relative[word].count)
            m_pending.push_back({int(word), added});
}

void HeldPlaces::holdSearched(const QString& word)
{
    const QByteArray name = LocalFs::encodeName(word);
    // Each name is looked for once: a script on the search path may name itself through its
    // "#!/usr/bin/env" line.
    if (!ProgramSearch::isSearchedName(word) || name.size() > NAME_MAX || m_searched.contains(name))
        return;
    m_searched.insert(name);
    // Only the files the searches find: no other user may add one to a folder of this search path.
    const ProgramSearch::Search found = ProgramSearch::search(m_state, word);
    int program = -1;
    QSet<int> held;
    for (const int i : {found.file, found.readable, found.program}) {
        if (i < 0 || held.contains(i) || !mayWalk())
            continue;
        held.insert(i);
        Place place = walk(found.paths[size_t(i)], -1);
        place.byHandle = false;
        const int at = hold(place, place.name);
        if (i == found.program)
            program = at;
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
