#include "UntrustedLinks.h"

#include <QUrl>

namespace UntrustedLinks {

namespace {

bool isHidden(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

bool endsWithMapPageName(const QString& path)
{
    return path.endsWith(QLatin1String(".wvm"), Qt::CaseInsensitive);
}

// Windows forms kept in stored addresses: a drive path or a path with backslashes is local.
bool isLocalForm(const QString& a)
{
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('\\')) || a.startsWith(QLatin1Char('.')) ||
        a.startsWith(QLatin1Char('~')))
        return true;
    return a.size() >= 3 && a.at(0).isLetter() && a.at(0).unicode() < 128 && a.at(1) == QLatin1Char(':') &&
           (a.at(2) == QLatin1Char('\\') || a.at(2) == QLatin1Char('/'));
}

} // namespace

bool opensWithoutAsking(const QString& address)
{
    if (address.isEmpty() || address.front().isSpace() || address.back().isSpace())
        return false;
    for (const char32_t c : QStringView(address).toUcs4())
        if (isHidden(c))
            return false;
    if (isLocalForm(address)) {
        // A map page opens in the program itself; the rest of the disk asks.
        return !address.contains(QLatin1Char('?')) && !address.contains(QLatin1Char('#')) &&
               endsWithMapPageName(address);
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !url.host().isEmpty();
    if (scheme == QLatin1String("mailto"))
        return true;
    if (scheme == QLatin1String("file") || scheme.isEmpty())
        return !url.hasQuery() && !url.hasFragment() && endsWithMapPageName(address);
    return false;
}

QString visibleControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // By code point, so a character outside the basic plane stays whole.
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (!isHidden(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        switch (c) {
        case '\n':
            out += QLatin1String("<LF>");
            break;
        case '\r':
            out += QLatin1String("<CR>");
            break;
        case '\t':
            out += QLatin1String("<TAB>");
            break;
        default:
            out += QStringLiteral("<U+%1>").arg(
                QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
            break;
        }
    }
    return out;
}

} // namespace UntrustedLinks
