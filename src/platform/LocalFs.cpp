#include "LocalFs.h"

#include <QDir>

#include <algorithm>

#include <sys/stat.h>

namespace {

constexpr char32_t kEscapeBase = 0xEF00;

bool isEscape(char32_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The character of a well-formed UTF-8 sequence at i and its length; 0 when there is none.
int utf8At(const QByteArray& b, qsizetype i, char32_t& out)
{
    const auto u = [&](qsizetype k) { return static_cast<unsigned char>(b.at(k)); };
    const unsigned char c = u(i);
    int len = 0;
    char32_t cp = 0;
    if (c < 0x80) {
        out = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > b.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const unsigned char t = u(i + k);
        if ((t & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    out = cp;
    return len;
}

bool statPath(const QString& address, struct stat& st)
{
    const QString path = LocalFs::nativePath(address);
    return !path.isEmpty() && ::stat(LocalFs::encodeName(path).constData(), &st) == 0;
}

} // namespace

QString LocalFs::nativePath(const QString& address)
{
    QString path = address.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // A server path ("\\server\share") would read as the local root here: not ours to look at.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")))
        return {};
    return path;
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

QString LocalFs::decodeName(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const int len = utf8At(bytes, i, cp);
        if (len > 0 && !isEscape(cp)) {
            out.append(QChar::fromUcs4(cp));
            i += len;
            continue;
        }
        // A stray byte, or every byte of a character that would read as an escape.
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

QUrl LocalFs::fileUrl(const QString& path)
{
    return QUrl::fromEncoded(QByteArrayLiteral("file://") + encodeName(path).toPercentEncoding("/"));
}
