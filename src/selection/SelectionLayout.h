#pragma once

#include "objects/ObjectTypes.h"

struct SelectContext;
class SelectionUndo;
class SelectionSet;
class SelectionHandles;
class MovedBatch;

// Align, make same size and arrange: the selected objects take positions or sizes from the active
// object or from a grid of cells. Each operation keeps the former list for one undo.
class SelectionLayout
{
public:
    SelectionLayout(const SelectContext& context, SelectionSet& set, SelectionHandles& handles,
                    MovedBatch& batch, SelectionUndo& undo);

    // 0, or -1 when refused because an object would leave the plane.
    int Align(int direction);
    void MakeSameSize(int direction);
    // 0, or -1 when refused because an object would leave the plane.
    int ArrangeObjects(int DrawWidth, int DrawHeight, int DefaultObjectWidth, int DefaultObjectHeight,
                       bool bUseWidePositioning = false, bool bPositionToTopLeftCorner = false);

private:
    bool staysOnPlane(const ObjectPos& p) const;
    void refuse() const;

    const SelectContext& m_context;
    SelectionSet& m_set;
    SelectionHandles& m_handles;
    MovedBatch& m_batch;
    SelectionUndo& m_undo;
};
