/*
 * Carries a drag from the mouse press to the drop. SendSelectionCoordinates stores the start point
 * and the grab offset, DragInProgress decides how the drop will be measured, and
 * MoveSelectedObjects computes the new positions on a copy of the list, lets the host adjust them
 * and only then writes them to the set. The bounds used at the start are those stored by
 * SelectObjectEnd, so that has to run before the drag begins.
 */
#include "SelectionMover.h"

#include "base/GeneralFunctions.h"
#include "platform/Sound.h"
#include "selection/GridSnap.h"
#include "selection/MovedBatch.h"
#include "selection/SelectContext.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionUndo.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

SelectionMover::SelectionMover(const SelectContext& context, SelectionSet& set, SelectionHandles& handles,
                               MovedBatch& batch, const GridSnap& grid, SelectionUndo& undo)
    : m_context(context), m_set(set), m_handles(handles), m_batch(batch), m_grid(grid), m_undo(undo)
{
}

bool SelectionMover::IsObjectInsideLegalDrawingArea(const ObjectPos& Pos) const
{
    return Pos.Left >= LegalMinimum && Pos.Top >= LegalMinimum &&
           Pos.Left + Pos.Width <= m_context.lPlaneWidth - LegalMargin &&
           Pos.Top + Pos.Height <= m_context.lPlaneHeight - LegalMargin;
}

int SelectionMover::SendSelectionCoordinates(float mousedown_x, float mousedown_y)
{
    if (m_set.selectedAtEnd() == 0)
        return 0;
    const SelectionRect bounds = m_set.boundsAtEnd();
    m_dragStartX = roundHalfEven(mousedown_x);
    m_dragStartY = roundHalfEven(mousedown_y);
    // How far inside the selection's box the mouse took hold: a press at 130 on a box starting at
    // 100 gives 30.
    m_grabOffsetX = roundHalfEven(double(mousedown_x) - bounds.X1);
    m_grabOffsetY = roundHalfEven(double(mousedown_y) - bounds.Y1);
    m_context.events().SelectionCoordinates(bounds.X1, bounds.Y1, bounds.X2, bounds.Y2);
    return 0;
}

bool SelectionMover::DragInProgress(float x, float Y)
{
    const int sx = m_dragStartX;
    const int sy = m_dragStartY;
    // One axis is enough, and a distance of exactly CentreDropDistance does not count yet. The
    // last call decides, so coming back near the start makes m_dragMoved false again.
    const bool moved = x < sx - CentreDropDistance || x > sx + CentreDropDistance ||
                       Y < sy - CentreDropDistance || Y > sy + CentreDropDistance;
    m_dragMoved = moved;
    return moved;
}

int SelectionMover::MoveSelectedObjects(float move_X, float move_Y)
{
    if (m_set.GetNumberOfSelectedObjects() == 0)
        return 0;

    // The old list is kept for the undo and the new positions go into a copy, so a refusal at any
    // object returns with nothing moved.
    const QList<SelectionEntry> before = m_set.list();
    QList<SelectionEntry> moved = before;
    const SelectionRect b = m_set.GetSelectionCoordinates();
    for (SelectionEntry& e : moved) {
        if (e.State != EntryState::Selected)
            continue;
        ObjectPos& p = e.Obj.Pos;
        // Either way each object keeps its offset within the box. For a box from 100 to 200, an
        // object at Left 150 dropped at 400 lands on 50 + 400 - 50 = 400 when centred; with a grab
        // offset of 30 it would land on 420.
        if (m_dragMoved) {
            // Far from where the drag began: the selection's box is centred on the drop point.
            p.Left = roundHalfEven(double(p.Left) - b.X1 + move_X - (b.X2 - b.X1) / 2.0);
            p.Top = roundHalfEven(double(p.Top) - b.Y1 + move_Y - (b.Y2 - b.Y1) / 2.0);
        } else {
            p.Left = roundHalfEven(double(p.Left) - b.X1 + move_X - m_grabOffsetX);
            p.Top = roundHalfEven(double(p.Top) - b.Y1 + move_Y - m_grabOffsetY);
        }
        // Each object is snapped by itself, so the gaps between objects can change. The legal area
        // is tested afterwards, on the snapped position.
        if (m_grid.UseGrid) {
            p.Left = m_grid.CalculateGridX(p.Left);
            p.Top = m_grid.CalculateGridY(p.Top);
        }
        if (!IsObjectInsideLegalDrawingArea(p)) {
            Sound::get().beep();
            return -1;
        }
    }

    m_set.HideHandles();
    // Must come before the handles are placed and the batch is filled, as both use the positions
    // the host hands back.
    snapThroughHost(moved);

    const int active = m_set.activeIndex();
    if (active >= 0 && active < moved.size()) {
        const ObjectRef activeObj = moved[active].Obj;
        const bool resizable = activeObj.Bs.Attributes & ObjectAttributeFlags::Resizable;
        // The same condition as in SelectFirstObject, plus a single selection: several objects get
        // fixed handles.
        if (m_set.GetNumberOfSelectedObjects() == 1 && resizable && m_context.EnableResize)
            m_handles.ShowResizeHandles(activeObj);
        else
            m_handles.PlaceFixedHandles(activeObj);
    }

    m_undo.keep(before);
    m_undo.setAvailable(true);
    for (int i = 0; i < moved.size() && i < m_set.list().size(); ++i) {
        if (moved[i].State != EntryState::Selected)
            continue;
        m_batch.QueueMovedObject(moved[i].Obj, false);
        m_set.setEntryPos(i, moved[i].Obj.Pos);
        // This includes the active entry, whose marks are placed but not shown, since ShowHandles
        // passes it over.
        m_handles.PlacePassiveHandles(i, moved[i].Obj.Pos);
    }
    m_batch.FlushMovedObjects();
    m_set.ShowHandles();
    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Move,
                                   QStringLiteral("&Undo Move"), 0);
    return 0;
}

// Offers the host one point for the whole selection and reads x and y back after the call. A
// single object takes both values, a row only y and a column only x; any other arrangement is not
// offered at all.
void SelectionMover::snapThroughHost(QList<SelectionEntry>& moved)
{
    const int selected = m_set.GetNumberOfSelectedObjects();
    if (selected == 1) {
        // The single object may be anywhere in the list; its entry is the one selected.
        auto it = std::find_if(moved.begin(), moved.end(),
                               [](const SelectionEntry& e) { return e.State == EntryState::Selected; });
        ObjectPos& p = it->Obj.Pos;
        float x = float(p.Left);
        float y = float(p.Top);
        const QList<ObjectRef> obj{it->Obj, ObjectRef{}};
        m_context.events().MovingObjectIsCoordinateOK(x, y, obj);
        p.Left = roundHalfEven(x);
        p.Top = roundHalfEven(y);
        return;
    }
    // Deselected entries still in the list count as well, so one of them standing elsewhere
    // prevents a row or column. If both tops and lefts are equal, it is treated as a row.
    const bool row = std::all_of(moved.cbegin(), moved.cend(), [&](const SelectionEntry& e) {
        return e.Obj.Pos.Top == moved[0].Obj.Pos.Top;
    });
    const bool column = !row && std::all_of(moved.cbegin(), moved.cend(), [&](const SelectionEntry& e) {
        return e.Obj.Pos.Left == moved[0].Obj.Pos.Left;
    });
    if (!row && !column)
        return;
    float x = float(moved[0].Obj.Pos.Left);
    float y = float(moved[0].Obj.Pos.Top);
    QList<ObjectRef> obj;
    obj.reserve(moved.size());
    for (const SelectionEntry& e : moved)
        obj.append(e.Obj);
    m_context.events().MovingObjectIsCoordinateOK(x, y, obj);
    // Every entry gets the same value: if the host turns a row's y of 200 into 210, all tops
    // become 210.
    for (SelectionEntry& e : moved) {
        if (row)
            e.Obj.Pos.Top = roundHalfEven(y);
        else
            e.Obj.Pos.Left = roundHalfEven(x);
    }
}
