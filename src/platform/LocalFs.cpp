#include "LocalFs.h"

#include "Utf8.h"

#include <QDir>

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <tuple>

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

bool nameExists(const QString& path)
{
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    struct stat st
    {
    };
    return ::lstat(LocalFs::encodeName(path).constData(), &st) == 0;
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
using Folders = QHash<QString, FolderPtr>;

FolderPtr listFolder(const QString& path)
{
    g_lookups.fetch_add(1, std::memory_order_relaxed);
    auto f = std::make_shared<Folder>();
    DIR* dir = ::opendir(LocalFs::encodeName(path.isEmpty() ? QStringLiteral("/") : path).constData());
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

// The readings of the operation under way, while a LocalFs::Readings lives.
struct Kept
{
    QHash<QString, QString> paths;                  // address -> local path
    QHash<QPair<QString, QString>, QString> beside; // folder and link -> local path
    Folders folders;
};
thread_local Kept* t_kept = nullptr;

bool isDotPiece(const QString& piece)
{
    return piece.isEmpty() || piece == QLatin1String(".") || piece == QLatin1String("..");
}

// One piece more on a path ("" is the root). In a link's text "." and empty pieces name nothing
// and ".." the folder above, never above the root; in a rooted address every piece is a name.
QString appended(const QString& out, const QString& piece, bool clean)
{
    if (!clean)
        return out + QLatin1Char('/') + piece;
    if (piece.isEmpty() || piece == QLatin1String("."))
        return out;
    if (piece == QLatin1String(".."))
        return out.left(std::max<qsizetype>(out.lastIndexOf(QLatin1Char('/')), 0));
    return out + QLatin1Char('/') + piece;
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
class BackslashReading
{
public:
    // base: a path of this system used as it stands ("" for the root); rest: read below it.
    BackslashReading(const QString& base, const QString& rest, bool clean) : m_base(base), m_clean(clean)
    {
        qsizetype pieces = 0;
        for (const QString& part : rest.split(QLatin1Char('/'))) {
            m_parts << part.split(QLatin1Char('\\'));
            QList<QByteArray> encoded;
            for (const QString& piece : m_parts.back())
                encoded << LocalFs::encodeName(piece);
            m_encoded << encoded;
            pieces += encoded.size();
        }
        // A page may hold any address, but a short one has few readings worth a look.
        m_cap = int(std::min<qsizetype>(kMaxLookups, kLookupsAtLeast + kLookupsPerPiece * pieces));
        m_shared = t_kept != nullptr;
        m_folders = m_shared ? &t_kept->folders : &m_ownFolders;
        m_best.out = base;
    }

    QString path()
    {
        if (!walk(0, 0, m_base, nullptr))
            m_found = rest(m_best.part, m_best.piece, m_best.out);
        return m_found.isEmpty() ? QStringLiteral("/") : m_found;
    }

private:
    // Past this many look-ups the best reading so far is taken, whatever the address.
    static constexpr int kMaxLookups = 4096;
    static constexpr int kLookupsAtLeast = 64;
    static constexpr int kLookupsPerPiece = 16;
    // Outside an operation, up to this many names of several pieces are asked for one by one rather
    // than by listing the folder.
    static constexpr qsizetype kAskedRuns = 2;

    struct Place
    {
        qsizetype part = 0;
        qsizetype piece = 0;
        QString out;
    };

    // The path from the next piece on, every backslash a separator.
    QString rest(qsizetype part, qsizetype piece, QString out) const
    {
        for (; part < m_parts.size(); ++part, piece = 0)
            for (qsizetype i = piece; i < m_parts.at(part).size(); ++i)
                out = appended(out, m_parts.at(part).at(i), m_clean);
        return out;
    }

    bool exists(const QString& path) { return m_lookups++ < m_cap && nameExists(path); }

    // What is known of the folder; listed first when `list`.
    FolderPtr folder(const QString& path, bool list)
    {
        if (const auto known = m_folders->constFind(path); known != m_folders->cend())
            return *known;
        if (!list || m_lookups++ >= m_cap)
            return nullptr;
        FolderPtr f = listFolder(path);
        m_folders->insert(path, f);
        return f;
    }

    // The pieces from `piece` to `end` of a part as one name.
    QString runName(qsizetype part, qsizetype piece, qsizetype end) const
    {
        return QStringList(m_parts.at(part).mid(piece, end - piece)).join(u'\\');
    }
    QByteArray runBytes(qsizetype part, qsizetype piece, qsizetype end) const
    {
        return QByteArrayList(m_encoded.at(part).mid(piece, end - piece)).join('\\');
    }

    // here: what is known of the folder out, when the caller knows it.
    bool walk(qsizetype part, qsizetype piece, const QString& out, FolderPtr here)
    {
        if (piece == m_parts.at(part).size()) {
            ++part;
            piece = 0;
        }
        if (part == m_parts.size()) {
            m_found = out;
            return true;
        }
        if (std::tie(part, piece) > std::tie(m_best.part, m_best.piece))
            m_best = {part, piece, out};
        const QStringList& pieces = m_parts.at(part);
        const QList<QByteArray>& encoded = m_encoded.at(part);
        // No name of this system is longer than NAME_MAX bytes.
        qsizetype end = piece;
        for (qsizetype length = -1; end < pieces.size() && length + 1 + encoded.at(end).size() <= NAME_MAX;
             ++end)
            length += 1 + encoded.at(end).size();
        // Within an operation a listing serves every address through the folder.
        if (!here)
            here = folder(out, end - piece - 1 > (m_shared ? 0 : kAskedRuns));
        if (here && here->state == Folder::Absent)
            return false;
        const bool listed = here && here->state == Folder::Listed;
        if (listed && !here->backslashNames)
            end = piece + 1;
        for (; end > piece + 1; --end) {
            const bool found = listed ? here->names.contains(runBytes(part, piece, end))
                                      : exists(out + u'/' + runName(part, piece, end));
            if (found && walk(part, end, out + u'/' + runName(part, piece, end), nullptr))
                return true;
            if (m_lookups >= m_cap)
                return false;
        }
        const QString& single = pieces.at(piece);
        if (isDotPiece(single)) {
            // Names of the folder itself or the one above: there when the folder is one.
            if (!m_clean && !listed && !exists(out + u'/' + single))
                return false;
            const bool same = single != QLatin1String("..");
            return walk(part, piece + 1, appended(out, single, m_clean), same ? here : nullptr);
        }
        if (encoded.at(piece).size() > NAME_MAX)
            return false;
        if (listed ? !here->names.contains(encoded.at(piece)) : !exists(out + u'/' + single))
            return false;
        return walk(part, piece + 1, out + u'/' + single, nullptr);
    }

    QString m_base;
    bool m_clean;
    QList<QStringList> m_parts;         // between slashes, split at every backslash
    QList<QList<QByteArray>> m_encoded; // the same pieces as the bytes of their names
    Place m_best;
    QString m_found;
    int m_lookups = 0;
    int m_cap = kMaxLookups;
    bool m_shared = false; // the folders listed are kept for the operation
    Folders* m_folders = nullptr;
    Folders m_ownFolders;
};

bool statPath(const QString& address, struct stat& st)
{
    const QString path = LocalFs::nativePath(address);
    return !path.isEmpty() && ::stat(LocalFs::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString LocalFs::nativePath(const QString& address)
{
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
        if (const auto known = t_kept->paths.constFind(address); known != t_kept->paths.cend())
            return *known;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString path = BackslashReading(base, rest, false).path();
    if (t_kept)
        t_kept->paths.insert(address, path);
    return path;
}

QString LocalFs::pathBeside(const QString& folder, const QString& link)
{
    if (!folder.startsWith(QLatin1Char('/')))
        return {};
    if (t_kept)
        if (const auto known = t_kept->beside.constFind({folder, link}); known != t_kept->beside.cend())
            return *known;
    // The folder's own "." and ".." parts and doubled slashes go, so the link's ".." leaves it.
    QString base = folder;
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.contains(QLatin1String("//")) || base.contains(QLatin1String("/."))) {
        base.clear();
        for (const QString& part : folder.split(QLatin1Char('/')))
            base = appended(base, part, true);
    }
    QString path;
    if (!link.contains(QLatin1Char('\\'))) {
        for (const QString& part : link.split(QLatin1Char('/')))
            base = appended(base, part, true);
        path = base.isEmpty() ? QStringLiteral("/") : base;
    } else {
        path = BackslashReading(base, link, true).path();
    }
    if (t_kept) {
        t_kept->beside.insert({folder, link}, path);
        // Read again in this operation, the path is this very name, however else it could be read.
        if (path.contains(QLatin1Char('\\')))
            t_kept->paths.insert(path, path);
    }
    return path;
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

QString LocalFs::systemPath(const QString& name)
{
    return name.startsWith(QLatin1Char('/')) ? name : QString();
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
    qsizetype run = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        const bool escape = i < path.size() && isEscape(path.at(i).unicode());
        if (i < path.size() && !escape)
            continue;
        out += QStringView(path).mid(run, i - run).toUtf8();
        if (escape)
            out += char(path.at(i).unicode() - kEscapeBase);
        run = i + 1;
    }
    return out;
}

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

QUrl LocalFs::fileUrl(const QString& path)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encodeName(path).toPercentEncoding("/"));
}

QString LocalFs::localFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    // A server's name makes no path of this system's own; Qt spells it as "//server/...".
    if (!url.host().isEmpty())
        return url.toLocalFile();
    return decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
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
