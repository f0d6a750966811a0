#include "UntrustedLinks.h"

#include "AddressForms.h"
#include "LocalFs.h"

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

// Windows forms kept in stored addresses: a drive path or a path with backslashes is local.
bool isLocalForm(const QString& a)
{
    if (a.startsWith(QLatin1Char('/')) || a.startsWith(QLatin1Char('\\')) || a.startsWith(QLatin1Char('.')) ||
        a.startsWith(QLatin1Char('~')))
        return true;
    return a.size() >= 3 && a.at(0).isLetter() && a.at(0).unicode() < 128 && a.at(1) == QLatin1Char(':') &&
           (a.at(2) == QLatin1Char('\\') || a.at(2) == QLatin1Char('/'));
}

// A local map page is a regular file that is there now, named with the page extension: the whole
// text is its name, so "prog.sh x.wvm" is no page unless a file of exactly that name exists.
Decision localPage(const QString& path, const QString& address)
{
    const QString local = LocalFs::nativePath(path);
    if (local.isEmpty() || !AddressForms::hasPageExtension(local) || !LocalFs::regularFileExists(local))
        return {Decision::Action::Ask, address};
    return {Decision::Action::LoadPage, local};
}

} // namespace

Decision decide(const QString& address)
{
    const Decision ask{Decision::Action::Ask, address};
    if (address.isEmpty() || address.front().isSpace() || address.back().isSpace())
        return ask;
    for (const char32_t c : QStringView(address).toUcs4())
        if (isHidden(c))
            return ask;
    if (isLocalForm(address)) {
        // A map page opens in the program itself; the rest of the disk asks.
        if (address.contains(QLatin1Char('?')) || address.contains(QLatin1Char('#')))
            return ask;
        return localPage(address, address);
    }
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return ask;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return ask;
        const bool page = !address.contains(QLatin1Char('?')) && !address.contains(QLatin1Char('#')) &&
                          AddressForms::hasPageExtension(url.path());
        return {page ? Decision::Action::LoadPage : Decision::Action::OpenWeb, address};
    }
    if (scheme == QLatin1String("mailto"))
        return {Decision::Action::SendMail, address};
    if (scheme == QLatin1String("file")) {
        if (url.hasQuery() || url.hasFragment() || !url.host().isEmpty())
            return ask;
        const QString path = LocalFs::localFile(url);
        return path.isEmpty() ? ask : localPage(path, address);
    }
    return ask;
}

bool opensWithoutAsking(const QString& address)
{
    return decide(address).action != Decision::Action::Ask;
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
