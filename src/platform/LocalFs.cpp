#include "LocalFs.h"

#include "Utf8.h"

#include <QDir>

#include <algorithm>
#include <tuple>

#include <climits>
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

bool nameExists(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(LocalFs::encodeName(path).constData(), &st) == 0;
}

// A rooted path holding backslashes. On this system a backslash is an ordinary character of a name,
// while pages written elsewhere use it as the separator, so such a path can be read several ways.
// The reading taken is the first under which the whole path exists, trying at each step the longest
// run of backslash-separated pieces that exists as one name. When no reading reaches the end, the
// one that found the most of the path is taken and the rest read with the backslash as the separator.
class BackslashReading
{
public:
    explicit BackslashReading(const QString& rooted)
    {
        for (const QString& part : rooted.mid(1).split(QLatin1Char('/')))
            m_parts << part.split(QLatin1Char('\\'));
    }

    QString path()
    {
        if (!walk(0, 0, QString()))
            m_found = m_best.out + rest(m_best.part, m_best.piece);
        return m_found;
    }

private:
    // A page may hold any address: past this many look-ups the best reading so far is taken.
    static constexpr int kMaxLookups = 4096;

    struct Place
    {
        qsizetype part = 0;
        qsizetype piece = 0;
        QString out;
    };

    // The path from the next piece on, every backslash a separator.
    QString rest(qsizetype part, qsizetype piece) const
    {
        QString out;
        for (; part < m_parts.size(); ++part, piece = 0)
            for (qsizetype i = piece; i < m_parts.at(part).size(); ++i)
                out += QLatin1Char('/') + m_parts.at(part).at(i);
        return out;
    }

    bool walk(qsizetype part, qsizetype piece, const QString& out)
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
        // No name of this system is longer than NAME_MAX bytes, and none has fewer bytes than characters.
        qsizetype end = piece;
        for (qsizetype length = -1; end < pieces.size() && length + 1 + pieces.at(end).size() <= NAME_MAX;
             ++end)
            length += 1 + pieces.at(end).size();
        for (; end > piece && m_lookups < kMaxLookups; --end) {
            const QString name =
                out + QLatin1Char('/') + QStringList(pieces.mid(piece, end - piece)).join(u'\\');
            ++m_lookups;
            if (nameExists(name) && walk(part, end, name))
                return true;
        }
        return false;
    }

    QList<QStringList> m_parts; // between slashes, split at every backslash
    Place m_best;
    QString m_found;
    int m_lookups = 0;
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
    QString path = address;
    if (path.size() >= 2 && path.at(0) == QLatin1Char('~') && isSeparator(path.at(1)))
        path = QDir::homePath() + path.mid(1);
    // A server path ("\\server\share") would read as the local root here: not ours to look at.
    if (path.isEmpty() || !isSeparator(path.at(0)) || (path.size() > 1 && isSeparator(path.at(1))))
        return {};
    path[0] = QLatin1Char('/');
    return path.contains(QLatin1Char('\\')) ? BackslashReading(path).path() : path;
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
