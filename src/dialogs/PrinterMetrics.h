#pragma once

#include <optional>

class QPrinter;

// What printing needs to know of the current printer, in twips: the printable area, where it lies
// on the paper, and the paper itself. Read afresh from the printer by every routine that needs it.
struct PrinterMetrics
{
    int printableWidth = 0;
    int printableHeight = 0;
    int offsetX = 0; // from the paper's left edge to the printable area
    int offsetY = 0; // from the paper's top edge to the printable area
    int paperWidth = 0;
    int paperHeight = 0;

    // None when the printer reports no resolution or no printable area.
    static std::optional<PrinterMetrics> read(const QPrinter& printer);
    // The smallest count of pages of the given size that covers the extent: an extent of exactly
    // n pages takes n, an empty one 1, and never more than 100.
    static int pagesFor(int extent, int pageSize);
};
