/*
 * Works out a sheet's printable size in twips from pixels and resolution. defaultPrinter takes the
 * default printer's paper, or A4 if there is none, and goes through fromLayout to fromDevice,
 * which does the arithmetic. An invalid layout or a number that is not positive gives no size.
 */
#include "PrintableArea.h"

#include "base/GeneralFunctions.h"

#include <QPageLayout>
#include <QPrinterInfo>

using GeneralFunctions::roundHalfEven;

std::optional<QSize> PrintableArea::fromDevice(int horzRes, int vertRes, int logPixelsX, int logPixelsY)
{
    if (logPixelsX <= 0 || logPixelsY <= 0 || horzRes <= 0 || vertRes <= 0)
        return std::nullopt;
    // Pixels over pixels per inch gives inches, at 1440 twips each: 4800 at 600 is 8 inches, or
    // 11520.
    return QSize(roundHalfEven(double(horzRes) / logPixelsX * 1440.0),
                 roundHalfEven(double(vertRes) / logPixelsY * 1440.0));
}

std::optional<QSize> PrintableArea::fromLayout(const QPageLayout& layout, int dpi)
{
    if (!layout.isValid())
        return std::nullopt;
    const QRect r = layout.paintRectPixels(dpi);
    return fromDevice(r.width(), r.height(), dpi, dpi);
}

std::optional<QSize> PrintableArea::defaultPrinter()
{
    constexpr int dpi = 600;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        const QPageSize size = info.defaultPageSize();
        if (size.isValid())
            return fromLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()), dpi);
    }
    return fromLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()), dpi);
}
