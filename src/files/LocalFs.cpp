#include "LocalFs.h"

#include "base/Utf8.h"

#include <QDir>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace {

constexpr char32_t kEscapeBase = 0xEF00;

// The control characters XML cannot hold: a page would lose them, and its link would name
// another file.
bool isUnstorableControl(char32_t c)
{
    return c >= 0x01 && c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

bool isEscape(char32_t c)
{
    return (c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF) || isUnstorableControl(c - kEscapeBase);
}

// A character of a name that is kept as the escapes of its bytes.
bool isEscapedCharacter(char32_t c)
{
    return isEscape(c) || isUnstorableControl(c) || c == 0xFFFE || c == 0xFFFF;
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

std::atomic<quint64> g_lookups{0};
std::atomic<quint64> g_steps{0};
// Readings on this thread that were too complex to follow.
thread_local quint64 t_tooComplex = 0;

// No name of this system holds a NUL: the system would take the name as ending there.
bool holdsNul(QStringView text)
{
    return text.contains(QChar(0));
}

// The bytes of a name on this system, added to out.
void appendEncoded(QByteArray& out, QStringView text);

bool nameExists(const QByteArray& path)
{
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0;
}

// What a reading knows of a folder it has listed: whether it is one, and its names. A folder that may
// not be listed is asked name by name.
struct Folder
{
    enum State { Listed, Absent, Unlisted };
    State state = Unlisted;
    QSet<QByteArray> names;
    bool backslashNames = false; // a name holds a backslash: only then can a run of pieces be one
};
using FolderPtr = std::shared_ptr<const Folder>;
using Folders = QHash<QByteArray, FolderPtr>; // by the bytes of their paths ("" for the root)

FolderPtr listFolder(const QByteArray& path)
{
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    auto f = std::make_shared<Folder>();
    DIR* dir = ::opendir(path.isEmpty() ? "/" : path.constData());
    if (!dir) {
        f->state = errno == ENOENT || errno == ENOTDIR ? Folder::Absent : Folder::Unlisted;
        return f;
    }
    f->state = Folder::Listed;
    while (const dirent* e = ::readdir(dir)) {
        f->names.insert(QByteArray(e->d_name));
        f->backslashNames = f->backslashNames || std::strchr(e->d_name, '\\');
    }
    ::closedir(dir);
    return f;
}

bool isListed(const Folder* f)
{
    return f && f->state == Folder::Listed;
}

// The readings of the operation under way, while a LocalFs::Readings lives.
struct Kept
{
    QHash<QString, QString> paths;                  // address -> local path
    QHash<QPair<QString, QString>, QString> beside; // folder and link -> local path
    Folders folders;
    // The readings of these were too complex to follow: each use of them counts as such.
    QSet<QString> tooComplexPaths;
    QSet<QPair<QString, QString>> tooComplexBeside;
};
thread_local Kept* t_kept = nullptr;

bool isDotPiece(QStringView piece)
{
    return piece.isEmpty() || piece == u"." || piece == u"..";
}

// One piece more on a path ("" is the root), in place. In a link's text "." and empty pieces name
// nothing and ".." the folder above, never above the root; in a rooted address every piece is a name.
void append(QString& out, QStringView piece, bool clean)
{
    if (clean && (piece.isEmpty() || piece == u"."))
        return;
    if (clean && piece == u"..") {
        out.truncate(std::max<qsizetype>(out.lastIndexOf(u'/'), 0));
        return;
    }
    out += u'/';
    out += piece;
}

// The pieces of a text between its separators, with their bytes on this system, found only as far
// as they are asked for: a reading that stops early never goes through the rest of a long address.
// A separator is one byte of the same value on the system, and no other character makes that byte.
class Pieces
{
public:
    Pieces(const QString& text, bool (*separator)(QChar))
        : m_text(text), m_separator(separator),
          m_count(1 + std::count_if(text.begin(), text.end(), separator))
    {
        m_start.push_back(0);
        m_byteStart.push_back(0);
    }

    const QString& text() const { return m_text; }
    qsizetype count() const { return m_count; }

    // Makes the pieces before `end` known.
    void reach(qsizetype end)
    {
        for (qsizetype known = qsizetype(m_start.size()) - 1; known < end; ++known) {
            const qsizetype from = m_start.back();
            qsizetype to = from;
            while (to < m_text.size() && !m_separator(m_text.at(to)))
                ++to;
            appendEncoded(m_bytes, QStringView(m_text).mid(from, to - from));
            m_bytes += to < m_text.size() ? char(m_text.at(to).unicode()) : '/';
            m_start.push_back(to + 1);
            m_byteStart.push_back(m_bytes.size());
        }
    }
    // Known pieces from `at` to `end` as one span, the separators between them included.
    QStringView span(qsizetype at, qsizetype end) const
    {
        return QStringView(m_text).mid(start(at), start(end) - 1 - start(at));
    }
    QByteArray spanBytes(qsizetype at, qsizetype end) const
    {
        const qsizetype from = m_byteStart[std::size_t(at)];
        return QByteArray::fromRawData(m_bytes.constData() + from, m_byteStart[std::size_t(end)] - 1 - from);
    }
    // A known piece is the last before a "/" or the end.
    bool endsPart(qsizetype at) const
    {
        return start(at + 1) > m_text.size() || m_text.at(start(at + 1) - 1) == u'/';
    }
    qsizetype start(qsizetype at) const { return m_start[std::size_t(at)]; }

private:
    QString m_text;
    bool (*m_separator)(QChar);
    qsizetype m_count;
    QByteArray m_bytes;                 // of the known pieces, each followed by its separator
    std::vector<qsizetype> m_start;     // where each known piece begins, and the next after them
    std::vector<qsizetype> m_byteStart; // the same in the bytes
};

bool isSlash(QChar c)
{
    return c == QLatin1Char('/');
}

// A path below a path of this system that holds backslashes. On this system a backslash is an
// ordinary character of a name, while pages written elsewhere use it as the separator, so such a
// path can be read several ways. The reading taken is the first under which the whole path exists,
// trying at each step the longest run of backslash-separated pieces that exists as one name. When
// no reading reaches the end, the one that found the most of the path is taken and the rest read
// with the backslash as the separator.
//
// Where several pieces could make one name the folder is listed, once: a run of pieces can be a name
// only in a folder that holds a name with a backslash, which most never do, so a reading costs about
// a look-up a folder, and "." and empty pieces in a listed folder none.
//
// An address may hold any number of pieces. The search keeps its own list of the places where
// shorter runs are still to be tried, so its depth costs no stack; a run is a span of the address
// and of its bytes, never joined anew; and every step (a piece reached, a run tried) counts against
// a bound as every look-up does, so that no address costs more than that, in whatever folder. A
// search the bound ends while another reading may still be there is too complex to follow: it gives
// no path, since any it gave could name another file than the address does. Only where the whole
// path is longer than the system takes (no reading can be there) is the best one taken all the same.
//
// In a link's text ".", ".." and empty pieces are steps of the path, as on the system that wrote it,
// never the start of a name: they need no look-up (a ".." after a file leaves it as after a folder),
// and a run of them is worked out once and then crossed in one step, however long it is.
class BackslashReading
{
public:
    // base: a path of this system used as it stands ("" for the root); rest: read below it.
    BackslashReading(const QString& base, const QString& rest, bool clean)
        : m_base(base, isSlash), m_rest(rest, isSeparator), m_clean(clean)
    {
        // Each name of the base is a place of its own, which a link's ".." leaves; a rooted
        // address never leaves its base, which is one place.
        m_places.reserve(std::size_t(m_base.count() + std::min<qsizetype>(m_rest.count(), 64)));
        qsizetype place = -1;
        if (!m_clean) {
            m_base.reach(m_base.count());
            if (m_base.count() > 1)
                place = addPlace(place, true, 1, m_base.count());
        } else {
            m_base.reach(m_base.count());
            for (qsizetype at = 1; at < m_base.count(); ++at)
                if (!m_base.span(at, at + 1).isEmpty())
                    place = addPlace(place, true, at, at + 1);
        }
        m_best.place = place;
        // A page may hold any address, but a short one has few readings worth a look.
        m_cap = int(std::min<qsizetype>(kMaxLookups, kLookupsAtLeast + kLookupsPerPiece * m_rest.count()));
        m_shared = t_kept != nullptr;
        m_folders = m_shared ? &t_kept->folders : &m_ownFolders;
    }

    // The path read; empty when the reading was too complex to follow.
    QString path()
    {
        QString out;
        const bool found = walk();
        g_steps.fetch_add(m_steps, std::memory_order_relaxed);
        if (m_cut && !beyondSystemLength()) {
            m_tooComplex = true;
            return {};
        }
        if (found) {
            out = pathOf(m_found);
        } else {
            out = pathOf(m_best.place);
            const QString& text = m_rest.text();
            for (qsizetype from = m_rest.start(m_best.at); from <= text.size();) {
                qsizetype to = from;
                while (to < text.size() && !isSeparator(text.at(to)))
                    ++to;
                append(out, QStringView(text).mid(from, to - from), m_clean);
                from = to + 1;
            }
        }
        return out.isEmpty() ? QStringLiteral("/") : out;
    }

    bool tooComplex() const { return m_tooComplex; }

private:
    // Past this many look-ups, or this many steps, the search ends, whatever the address.
    static constexpr int kMaxLookups = 4096;
    static constexpr int kLookupsAtLeast = 64;
    static constexpr int kLookupsPerPiece = 16;
    static constexpr quint64 kMaxSteps = 4096;
    // Outside an operation, up to this many names of several pieces are asked for one by one rather
    // than by listing the folder.
    static constexpr qsizetype kAskedRuns = 2;

    // A name on a path: pieces `at` to `end` of the base or of the address, below the place `up`
    // (-1: the root).
    struct Place
    {
        qsizetype up;
        bool inBase;
        qsizetype at, end;
        qsizetype length, byteLength; // of the whole path to it
        const Folder* folder;         // what is known of it, once known
    };
    // Reading from piece `at` on, below `place`, with what is known of that folder.
    struct Spot
    {
        qsizetype at = 0;
        qsizetype place = -1;
        const Folder* here = nullptr;
    };
    // A spot whose runs ending before `end` are still to be tried, the longest first.
    struct Runs
    {
        Spot spot;
        qsizetype end;
    };
    struct Best
    {
        qsizetype at = 0;
        qsizetype place = -1;
    };

    const Pieces& piecesOf(const Place& p) const { return p.inBase ? m_base : m_rest; }
    qsizetype lengthOf(qsizetype place) const { return place < 0 ? 0 : m_places[std::size_t(place)].length; }
    qsizetype byteLengthOf(qsizetype place) const
    {
        return place < 0 ? 0 : m_places[std::size_t(place)].byteLength;
    }

    qsizetype addPlace(qsizetype up, bool inBase, qsizetype at, qsizetype end)
    {
        const Pieces& p = inBase ? m_base : m_rest;
        m_places.push_back({up, inBase, at, end, lengthOf(up) + 1 + p.span(at, end).size(),
                            byteLengthOf(up) + 1 + p.spanBytes(at, end).size(), nullptr});
        return qsizetype(m_places.size()) - 1;
    }

    QString pathOf(qsizetype place) const
    {
        QString out(lengthOf(place), Qt::Uninitialized);
        QChar* end = out.data() + out.size();
        for (qsizetype p = place; p >= 0; p = m_places[std::size_t(p)].up) {
            const Place& n = m_places[std::size_t(p)];
            const QStringView name = piecesOf(n).span(n.at, n.end);
            end = std::copy_backward(name.begin(), name.end(), end);
            *--end = u'/';
        }
        return out;
    }

    // The bytes of the path to a place. Kept for the last place asked, so a walk onward adds only the
    // name it reached.
    QByteArray& bytesOf(qsizetype place)
    {
        if (place == m_bytesPlace)
            return m_bytesKept;
        if (place >= 0 && m_places[std::size_t(place)].up == m_bytesPlace) {
            const Place& n = m_places[std::size_t(place)];
            m_bytesKept += '/';
            m_bytesKept += piecesOf(n).spanBytes(n.at, n.end);
        } else {
            m_bytesKept.resize(byteLengthOf(place));
            char* end = m_bytesKept.data() + m_bytesKept.size();
            for (qsizetype p = place; p >= 0; p = m_places[std::size_t(p)].up) {
                const Place& n = m_places[std::size_t(p)];
                const QByteArray name = piecesOf(n).spanBytes(n.at, n.end);
                end = std::copy_backward(name.begin(), name.end(), end);
                *--end = '/';
            }
        }
        m_bytesPlace = place;
        return m_bytesKept;
    }

    // One past the last piece of the longest run from `at` that could be a name, of `most` pieces at
    // most: none is longer than NAME_MAX bytes, and none goes past a "/". `at` itself when the piece
    // alone is too long.
    qsizetype longestRun(qsizetype at, qsizetype most)
    {
        qsizetype end = at;
        while (end - at < most && end < m_rest.count()) {
            m_rest.reach(end + 1);
            if (m_rest.spanBytes(at, end + 1).size() > NAME_MAX)
                break;
            if (m_rest.endsPart(end++))
                break;
        }
        return end;
    }

    // The search ends at its bound: what it did not try may have been there.
    bool cut()
    {
        m_cut = true;
        return false;
    }

    bool step()
    {
        if (m_steps == kMaxSteps)
            return cut();
        ++m_steps;
        return true;
    }

    // As a stored address every reading is as long as the address: past what the system takes,
    // none of them can be there. Each character is a byte at least, so a long one is not encoded.
    bool beyondSystemLength() const
    {
        if (m_clean)
            return false;
        const qsizetype base = byteLengthOf(m_base.count() > 1 ? 0 : -1) + 1;
        const QString& rest = m_rest.text();
        return base + rest.size() >= PATH_MAX || base + LocalFs::encodeName(rest).size() >= PATH_MAX;
    }

    bool exists(qsizetype place, const QByteArray& name)
    {
        if (m_lookups++ >= m_cap)
            return cut();
        // The system takes no longer path.
        if (byteLengthOf(place) + 1 + name.size() >= PATH_MAX)
            return false;
        QByteArray& path = bytesOf(place);
        const qsizetype size = path.size();
        path += '/';
        path += name;
        const bool found = nameExists(path);
        path.truncate(size);
        return found;
    }

    // What is known of the folder; listed first when `list`. What the listings hold lives as long as
    // the reading, or the operation that keeps them.
    const Folder* folder(qsizetype place, bool list)
    {
        const Folder*& known = place < 0 ? m_rootFolder : m_places[std::size_t(place)].folder;
        if (known)
            return known;
        if (byteLengthOf(place) >= PATH_MAX) {
            m_lookups += list ? 1 : 0;
            return nullptr; // the system lists no such folder
        }
        const QByteArray& path = bytesOf(place);
        if (const auto kept = m_folders->constFind(path); kept != m_folders->cend())
            return known = kept->get();
        if (!list)
            return nullptr;
        if (m_lookups++ >= m_cap) {
            cut();
            return nullptr;
        }
        const FolderPtr listed = listFolder(path);
        m_folders->insert(path, listed);
        return known = listed.get();
    }

    bool runExists(const Spot& s, qsizetype end)
    {
        const QByteArray name = m_rest.spanBytes(s.at, end);
        return isListed(s.here) ? s.here->names.contains(name) : exists(s.place, name);
    }

    // The piece at the spot alone: the spot moves past it when it is there.
    bool single(Spot& s)
    {
        const QStringView name = m_rest.span(s.at, s.at + 1);
        const QByteArray bytes = m_rest.spanBytes(s.at, s.at + 1);
        const bool listed = isListed(s.here);
        if (isDotPiece(name)) {
            // Names of the folder itself or the one above: there when the folder is one.
            if (!m_clean && !listed && !exists(s.place, bytes))
                return false;
            if (!m_clean)
                s.place = addPlace(s.place, false, s.at, s.at + 1);
            else if (name == u"..")
                s.place = s.place < 0 ? -1 : m_places[std::size_t(s.place)].up;
            if (name == u"..")
                s.here = nullptr;
            ++s.at;
            return true;
        }
        if (bytes.size() > NAME_MAX || (listed ? !s.here->names.contains(bytes) : !exists(s.place, bytes)))
            return false;
        s.place = addPlace(s.place, false, s.at, s.at + 1);
        s.here = nullptr;
        ++s.at;
        return true;
    }

    bool dotAt(qsizetype at)
    {
        m_rest.reach(at + 1);
        return isDotPiece(m_rest.span(at, at + 1));
    }

    // In a link's text, the run of ".", ".." and empty pieces at the spot (a dot piece), crossed at
    // once: the spot moves past it, a folder up for each "..", never above the root. Each ".." that
    // leaves a place counts as a step, so that no path costs more than its bound however often the
    // search comes back to the run; false when the bound ends it.
    bool crossDots(Spot& s)
    {
        const auto [end, ups] = dotRun(s.at);
        for (qsizetype up = 0; up < ups && s.place >= 0; ++up) {
            if (!step())
                return false;
            s.place = m_places[std::size_t(s.place)].up;
            s.here = nullptr;
        }
        s.at = end;
        return true;
    }

    // One past the run of ".", ".." and empty pieces from `at` (a dot piece), and how many ".."
    // it holds from there on; each piece of the address is looked at once for all the runs.
    std::pair<qsizetype, qsizetype> dotRun(qsizetype at)
    {
        const auto known = [this](qsizetype k) {
            return k < qsizetype(m_dotEnd.size()) && m_dotEnd[std::size_t(k)] != 0;
        };
        qsizetype end = at;
        while (!known(end) && end < m_rest.count()) {
            m_rest.reach(end + 1);
            if (!isDotPiece(m_rest.span(end, end + 1)))
                break;
            ++end;
        }
        if (end > at) {
            // Pieces at..end are dot pieces not yet known; what follows is known or ends the run.
            const bool joins = known(end);
            const qsizetype runEnd = joins ? m_dotEnd[std::size_t(end)] : end;
            qsizetype ups = joins ? m_dotUps[std::size_t(end)] : 0;
            if (qsizetype(m_dotEnd.size()) < end) {
                m_dotEnd.resize(std::size_t(end), 0);
                m_dotUps.resize(std::size_t(end), 0);
            }
            for (qsizetype k = end - 1; k >= at; --k) {
                ups += m_rest.span(k, k + 1) == u".." ? 1 : 0;
                m_dotEnd[std::size_t(k)] = runEnd;
                m_dotUps[std::size_t(k)] = ups;
            }
        }
        return {m_dotEnd[std::size_t(at)], m_dotUps[std::size_t(at)]};
    }

    // The search, depth first: at each spot its runs longest first, then its piece alone. A spot
    // with runs left to try waits on a list; its piece alone is tried last, so nothing waits for it.
    bool walk()
    {
        std::vector<Runs> waiting;
        Spot s;
        s.place = m_best.place;
        bool reached = true; // s is reached; else the spot that waited last goes on
        for (;;) {
            if (reached) {
                if (s.at == m_rest.count()) {
                    m_found = s.place;
                    return true;
                }
                if (s.at > m_best.at)
                    m_best = {s.at, s.place};
                if (!step())
                    return false;
                if (m_clean && dotAt(s.at)) {
                    if (!crossDots(s))
                        return false;
                    continue;
                }
                // Within an operation a listing serves every address through the folder.
                const qsizetype asked = m_shared ? 0 : kAskedRuns;
                qsizetype end = longestRun(s.at, asked + 2);
                if (!s.here)
                    s.here = folder(s.place, end - s.at - 1 > asked);
                if (s.here && s.here->state == Folder::Absent) {
                    reached = false;
                    continue;
                }
                if (isListed(s.here) && !s.here->backslashNames)
                    end = std::min(end, s.at + 1);
                else if (end == s.at + asked + 2)
                    end = longestRun(s.at, NAME_MAX + 1);
                if (end <= s.at + 1) {
                    reached = single(s);
                    continue;
                }
                waiting.push_back({s, end});
            } else if (waiting.empty()) {
                // What followed the last run tried is not there.
                return false;
            } else if (m_lookups >= m_cap) {
                return cut();
            }
            Runs& r = waiting.back();
            reached = false;
            while (!reached && r.end > r.spot.at + 1) {
                if (!step())
                    return false;
                const qsizetype end = r.end--;
                if (runExists(r.spot, end)) {
                    s = {end, addPlace(r.spot.place, false, r.spot.at, end), nullptr};
                    reached = true;
                } else if (m_lookups >= m_cap) {
                    return cut();
                }
            }
            if (reached)
                continue;
            s = r.spot;
            waiting.pop_back();
            reached = single(s);
        }
    }

    Pieces m_base; // split at "/" only
    Pieces m_rest; // split at every separator
    bool m_clean;
    std::vector<Place> m_places;
    const Folder* m_rootFolder = nullptr;
    Best m_best;
    qsizetype m_found = -1;
    QByteArray m_bytesKept; // the bytes of the path to m_bytesPlace
    qsizetype m_bytesPlace = -1;
    int m_lookups = 0;
    int m_cap = kMaxLookups;
    quint64 m_steps = 0;
    bool m_cut = false;        // the bound ended the search before it had tried everything
    bool m_tooComplex = false; // ... where another reading could still have been there
    // For each dot piece met in a link's text, one past its run of dot pieces and the ".." in it
    // from there on (0: not met yet).
    std::vector<qsizetype> m_dotEnd, m_dotUps;
    bool m_shared = false; // the folders listed are kept for the operation
    Folders* m_folders = nullptr;
    Folders m_ownFolders;
};

// A folder of this system as the system reads it, "" for the root; nothing when it leads nowhere.
// A ".." in its name is the system's: the folder above the one the name before it leads to, through
// a link the one above the link's target, so the name through the last ".." is read by the system
// (never by dropping the name before it, which would be another folder). Its "." parts and doubled
// slashes go, so that a link's ".." leaves the folder's last name.
std::optional<QString> systemFolder(const QString& folder)
{
    QString base = folder;
    qsizetype through = -1; // one past the last ".." part
    for (qsizetype at = base.indexOf(u"/.."); at >= 0; at = base.indexOf(u"/..", at + 1))
        if (at + 3 == base.size() || base.at(at + 3) == u'/')
            through = at + 3;
    if (through >= 0) {
        char* real = ::realpath(LocalFs::encodeName(base.left(through)).constData(), nullptr);
        if (!real)
            return std::nullopt;
        base = LocalFs::decodeName(QByteArray(real)) + base.mid(through);
        std::free(real);
    }
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.endsWith(QLatin1Char('/')) || base.contains(QLatin1String("//")) ||
        base.contains(QLatin1String("/."))) {
        const QString given = base;
        base.clear();
        for (const QStringView part : QStringView(given).split(u'/'))
            append(base, part, true);
    }
    return base;
}

bool statPath(const QString& address, struct stat& st)
{
    const QString path = LocalFs::nativePath(address);
    return !path.isEmpty() && ::stat(LocalFs::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString LocalFs::nativePath(const QString& address)
{
    if (holdsNul(address))
        return {};
    // Blanks at either end belong to the name: a file may be called so.
    QString base; // a name of this system, used as it stands
    QString rest;
    if (address.size() >= 2 && address.at(0) == QLatin1Char('~') && isSeparator(address.at(1))) {
        base = QDir::homePath();
        rest = address.mid(2);
    } else if (!address.isEmpty() && isSeparator(address.at(0)) &&
               // A server path ("\\server\share") would read as the local root here: not ours to look at.
               !(address.size() > 1 && isSeparator(address.at(1)))) {
        rest = address.mid(1);
    } else {
        return {};
    }
    if (!rest.contains(QLatin1Char('\\')))
        return base + QLatin1Char('/') + rest;
    if (t_kept)
        if (const auto known = t_kept->paths.constFind(address); known != t_kept->paths.cend()) {
            t_tooComplex += t_kept->tooComplexPaths.contains(address) ? 1 : 0;
            return *known;
        }
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    BackslashReading reading(base, rest, false);
    const QString path = reading.path();
    t_tooComplex += reading.tooComplex() ? 1 : 0;
    if (t_kept) {
        t_kept->paths.insert(address, path);
        if (reading.tooComplex())
            t_kept->tooComplexPaths.insert(address);
    }
    return path;
}

QString LocalFs::pathBeside(const QString& folder, const QString& link)
{
    if (!folder.startsWith(QLatin1Char('/')) || holdsNul(folder) || holdsNul(link))
        return {};
    if (t_kept)
        if (const auto known = t_kept->beside.constFind({folder, link}); known != t_kept->beside.cend()) {
            t_tooComplex += t_kept->tooComplexBeside.contains({folder, link}) ? 1 : 0;
            return *known;
        }
    const std::optional<QString> folderRead = systemFolder(folder);
    if (!folderRead)
        return {};
    QString base = *folderRead;
    QString path;
    if (!link.contains(QLatin1Char('\\'))) {
        for (const QStringView part : QStringView(link).split(u'/'))
            append(base, part, true);
        path = base.isEmpty() ? QStringLiteral("/") : base;
    } else {
        BackslashReading reading(base, link, true);
        path = reading.path();
        if (reading.tooComplex()) {
            ++t_tooComplex;
            if (t_kept)
                t_kept->tooComplexBeside.insert({folder, link});
        }
    }
    if (t_kept) {
        t_kept->beside.insert({folder, link}, path);
        // Read again in this operation, the path is this very name, however else it could be read.
        if (path.contains(QLatin1Char('\\')))
            t_kept->paths.insert(path, path);
    }
    return path;
}

QString LocalFs::pathBesideAsSystemReadsIt(const QString& folder, const QString& link)
{
    if (!folder.startsWith(QLatin1Char('/')) || holdsNul(folder) || holdsNul(link))
        return {};
    QString base = folder;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // Every piece a name, "." and ".." as well: a ".." after a linked folder is found where the
    // system finds it.
    QString read = base + u'/' + link;
    if (link.contains(QLatin1Char('\\'))) {
        BackslashReading reading(base, link, false);
        read = reading.path();
        // Counted as pathBeside counts it: no path, never the folder in its place.
        if (reading.tooComplex()) {
            ++t_tooComplex;
            return {};
        }
    }
    QString path = base;
    for (const QStringView part : QStringView(read).mid(base.size()).split(u'/'))
        if (!part.isEmpty() && part != u".") {
            path += u'/';
            path += part;
        }
    return path.isEmpty() ? QStringLiteral("/") : path;
}

LocalFs::Readings::Readings() : m_outermost(t_kept == nullptr)
{
    if (m_outermost)
        t_kept = new Kept;
}

LocalFs::Readings::~Readings()
{
    if (m_outermost) {
        delete t_kept;
        t_kept = nullptr;
    }
}

quint64 LocalFs::lookups()
{
    return g_lookups.load(std::memory_order_relaxed);
}

quint64 LocalFs::readingSteps()
{
    return g_steps.load(std::memory_order_relaxed);
}

quint64 LocalFs::tooComplexReadings()
{
    return t_tooComplex;
}

QString LocalFs::tooComplexMessage()
{
    return QStringLiteral("The address is too complex to follow.");
}

QString LocalFs::systemPath(const QString& name)
{
    return name.startsWith(QLatin1Char('/')) && !holdsNul(name) ? name : QString();
}

QFileInfo LocalFs::info(const QString& address)
{
    const QString path = nativePath(address);
    return path.isEmpty() ? QFileInfo() : QFileInfo(path);
}

bool LocalFs::fileExists(const QString& address)
{
    struct stat st
    {
    };
    return statPath(address, st) && !S_ISDIR(st.st_mode);
}

bool LocalFs::folderExists(const QString& address)
{
    struct stat st
    {
    };
    return statPath(address, st) && S_ISDIR(st.st_mode);
}

bool LocalFs::regularFileExists(const QString& address)
{
    struct stat st
    {
    };
    return statPath(address, st) && S_ISREG(st.st_mode);
}

QString LocalFs::decodeName(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int len = utf8Sequence(bytes.constData() + i, static_cast<std::size_t>(bytes.size() - i), cp);
        if (len > 0 && !isEscapedCharacter(cp)) {
            out.append(QChar::fromUcs4(cp));
            i += len;
            continue;
        }
        // A stray byte, or every byte of a character that would read as an escape or that XML
        // cannot hold.
        for (int k = 0; k < std::max(len, 1); ++k)
            out.append(QChar(char16_t(kEscapeBase + static_cast<unsigned char>(bytes.at(i + k)))));
        i += std::max(len, 1);
    }
    return out;
}

QByteArray LocalFs::encodeName(const QString& path)
{
    QByteArray out;
    out.reserve(path.size());
    appendEncoded(out, path);
    return out;
}

namespace {

void appendEncoded(QByteArray& out, QStringView text)
{
    qsizetype run = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool escape = i < text.size() && isEscape(text.at(i).unicode());
        if (i < text.size() && !escape)
            continue;
        out += text.mid(run, i - run).toUtf8();
        if (escape)
            out += char(text.at(i).unicode() - kEscapeBase);
        run = i + 1;
    }
}

} // namespace

QString LocalFs::displayName(const QString& name)
{
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return isEscapedCharacter(c.unicode()); }))
        return name;
    QString shown = QString::fromUtf8(encodeName(name));
    for (QChar& c : shown)
        if (isUnstorableControl(c.unicode()) || c.unicode() >= 0xFFFE)
            c = QChar(QChar::ReplacementCharacter);
    return shown;
}

QString LocalFs::shownPath(const QByteArray& path)
{
    return displayName(decodeName(path));
}

QUrl LocalFs::fileUrl(const QString& path)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encodeName(path).toPercentEncoding("/"));
}

QString LocalFs::localFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // A server's name makes no path of this system's own; Qt spells it as "//server/...".
    const QString path =
        url.host().isEmpty()
            ? decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()))
            : url.toLocalFile();
    return holdsNul(path) ? QString() : path;
}

QStringList LocalFs::arguments(int argc, const char* const* argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out << decodeName(QByteArray(argv[i]));
    return out;
}

QString LocalFs::storableName(const QString& name)
{
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() >= 0xFFFE)
            return decodeName(encodeName(name));
    return name;
}
