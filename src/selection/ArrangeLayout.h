#pragma once

#include "objects/ObjectTypes.h"

#include <QList>

// Equal cells in rows, filled in index order, for arranging objects and for laying out new links.
namespace ArrangeLayout {

// lNumberOfObjects + 2 cells (indices 0 to lNumberOfObjects + 1); (x, y) is the first cell's centre.
// Cells sit 1.2 cell widths apart and rows 12 pixels apart.
void CalculateArrangePositionForObjects(int lNumberOfObjects, float x, float y, QList<ObjectPos>& out_Pos,
                                        int DrawWidth, int DrawHeight, int DefaultObjectWidth,
                                        int DefaultObjectHeight, bool bUseWidePositioning = false);

} // namespace ArrangeLayout
