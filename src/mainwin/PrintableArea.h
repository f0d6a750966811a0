#pragma once

#include <QSize>
#include <optional>

class QPageLayout;

// The printable area of one printer page in twips, the size the printing code uses per page.
namespace PrintableArea {
// horzRes x vertRes printable pixels at logPixelsX x logPixelsY per inch; nothing when a
// resolution is 0.
std::optional<QSize> fromDevice(int horzRes, int vertRes, int logPixelsX, int logPixelsY);
// The paint rectangle of a page layout at a resolution.
std::optional<QSize> fromLayout(const QPageLayout& layout, int dpi);
// The default printer's printable area; without a printer an A4 page at 600 dots per inch with
// the layout's default margins of none.
std::optional<QSize> defaultPrinter();
} // namespace PrintableArea
