/*
 * Maps a typed beginning to a fixed prefix by comparing the whole trimmed, lowered text with short
 * lists; an empty result means no completion.
 */
#include "AddressCompletion.h"

#include <QStringList>

QString AddressCompletion::completeWeb(const QString& address)
{
    const QString a = address.trimmed().toLower();
    static const QStringList toScheme = {QStringLiteral("h"),     QStringLiteral("ht"),
                                         QStringLiteral("htt"),   QStringLiteral("http"),
                                         QStringLiteral("http:"), QStringLiteral("http:/")};
    static const QStringList toWww = {QStringLiteral("http://"), QStringLiteral("http://w"),
                                      QStringLiteral("http://ww"), QStringLiteral("http://www")};
    if (toScheme.contains(a))
        return QStringLiteral("http://");
    if (toWww.contains(a))
        return QStringLiteral("http://www.");
    if (a == QLatin1String("http://l"))
        return QStringLiteral("http://") + QString::fromUtf16(kLoopbackHost) + QLatin1Char('/');
    return {};
}

QString AddressCompletion::complete(const QString& address)
{
    // The web rows hold neither "m" nor "f", so asking them first hides nothing below.
    if (const QString web = completeWeb(address); !web.isEmpty())
        return web;
    const QString a = address.trimmed().toLower();
    if (a == QLatin1String("m"))
        return QStringLiteral("mailto:");
    if (a == QLatin1String("f"))
        return QStringLiteral("ftp://");
    return {};
}
