// Any text may stand in a link of a page from the web: the check must take it, and what it lets
// through without a question must parse as a web or mail address or name a map page. The question
// text must hold no character that could hide part of the target.
#include "platform/UntrustedLinks.h"

#include <QString>
#include <QUrl>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString address =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (UntrustedLinks::opensWithoutAsking(address)) {
        const QString scheme = QUrl(address).scheme().toLower();
        const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                         scheme == QLatin1String("mailto");
        if (!web && !address.endsWith(QLatin1String(".wvm"), Qt::CaseInsensitive))
            std::abort();
        for (const QChar c : address)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                std::abort();
    }
    const QString shown = UntrustedLinks::visibleControls(address);
    for (const char32_t c : QStringView(shown).toUcs4()) {
        const QChar::Category k = QChar::category(c);
        if (k == QChar::Other_Control || k == QChar::Other_Format || k == QChar::Separator_Line ||
            k == QChar::Separator_Paragraph)
            std::abort();
    }
    return 0;
}
