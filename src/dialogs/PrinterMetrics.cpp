/*
 * Converts a printer's page to twips, 1440 to the inch, from pixels for the printable area and
 * from points for the paper, and counts the pages an extent needs.
 */
#include "PrinterMetrics.h"

#include "base/GeneralFunctions.h"

#include <QPrinter>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int kMaxPages = 100;

int toTwips(int pixels, int dpi)
{
    // 4800 pixels at 600 dpi are 8 inches, so 11520 twips.
    return roundHalfEven(double(pixels) / dpi * 1440.0);
}
} // namespace

std::optional<PrinterMetrics> PrinterMetrics::read(const QPrinter& printer)
{
    const int dpiX = printer.logicalDpiX();
    const int dpiY = printer.logicalDpiY();
    const int horzRes = printer.width();
    const int vertRes = printer.height();
    if (dpiX <= 0 || dpiY <= 0 || horzRes <= 0 || vertRes <= 0)
        return std::nullopt;
    PrinterMetrics m;
    m.printableWidth = toTwips(horzRes, dpiX);
    m.printableHeight = toTwips(vertRes, dpiY);
    // On a full page the origin is the paper's corner, so no offset is read.
    if (!printer.fullPage()) {
        const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
        m.offsetX = toTwips(paint.left(), dpiX);
        m.offsetY = toTwips(paint.top(), dpiY);
    }
    const QRectF paper = printer.pageLayout().fullRectPoints(); // points are 20 twips
    m.paperWidth = roundHalfEven(paper.width() * 20.0);
    m.paperHeight = roundHalfEven(paper.height() * 20.0);
    return m;
}

int PrinterMetrics::pagesFor(int extent, int pageSize)
{
    if (pageSize <= 0 || extent <= 0)
        return 1;
    // Rounds up: 2500 over 1000 gives 3499 / 1000 = 3. The wider type keeps the sum from
    // overflowing.
    const long long pages = (static_cast<long long>(extent) + pageSize - 1) / pageSize;
    return static_cast<int>(std::min<long long>(pages, kMaxPages));
}
