/*
 * Fills out_Pos with a grid of equal cells, row by row. The cell size and the wrap rule are
 * settled first from the number of cells; one loop then steps through the columns, starts new rows
 * and holds the tops within DrawHeight. A cell's place can depend on the left and top of the one
 * before it, so the cells must be worked out in index order.
 */
#include "ArrangeLayout.h"

#include "base/GeneralFunctions.h"
#include "selection/SelectionTypes.h"

using GeneralFunctions::roundHalfEven;

void ArrangeLayout::CalculateArrangePositionForObjects(int lNumberOfObjects, float x, float y,
                                                       QList<ObjectPos>& out_Pos, int DrawWidth,
                                                       int DrawHeight, int DefaultObjectWidth,
                                                       int DefaultObjectHeight, bool bUseWidePositioning)
{
    constexpr double tppx = GeneralFunctions::kDocumentTwipsPerPixel;
    constexpr double tppy = GeneralFunctions::kDocumentTwipsPerPixel;
    const int last = lNumberOfObjects + 1;

    // Many objects get smaller cells so that they still fit the page.
    int cellWidth = DefaultObjectWidth;
    int cellHeight = DefaultObjectHeight;
    // last is one more than the object count: cells get narrower from 156 objects and also lower
    // from 180. The wide rule below starts at 89 objects.
    if (last >= 157) {
        cellWidth = roundHalfEven(DefaultObjectWidth - 10 * tppx);
        if (last > 180)
            cellHeight = roundHalfEven(DefaultObjectHeight - 15 * tppy);
    }
    const bool wide = last >= 90 || bUseWidePositioning;

    QList<ObjectPos> cells;
    // A count below -1 makes last negative; the loop then does not run and out_Pos becomes empty.
    cells.reserve(qMax(0, last + 1));
    int column = 0;
    int row = 0;
    float xo = 0;
    float yo = 0;
    int previousLeft = 0;
    int previousTop = 0;
    for (int i = 0; i <= last; ++i) {
        xo = float(column * 1.2 * cellWidth);
        ++column;
        const bool wrap =
            wide ? x + double(xo) > DrawWidth : previousLeft + double(xo) + cellWidth > DrawWidth;
        // The current cell becomes the first of the new row, so column is already 1 for the cell
        // after it.
        if (wrap) {
            ++row;
            xo = 0;
            column = 1;
            yo = float((12 * tppy + cellHeight) * row);
        }
        const int left = roundHalfEven(double(x) - cellWidth / 2.0 + xo);
        const double t = double(y) - cellHeight / 2.0 + yo;
        int top;
        // A first cell that does not fit has no earlier top to reuse and is put 12 pixels above
        // the bottom.
        if (DrawHeight > t + cellHeight)
            top = roundHalfEven(t);
        else if (previousTop != 0)
            top = previousTop; // rows past the bottom pile up on the last row that fitted
        else
            top = roundHalfEven(DrawHeight - cellHeight - 12 * tppy);
        cells.append({left, top, cellWidth, cellHeight});
        previousLeft = left;
        previousTop = top;
    }
    out_Pos = cells;
}
