#include "SelectionMover.h"

#include "platform/GeneralFunctions.h"
#include "platform/Sound.h"
#include "selection/GridSnap.h"
#include "selection/MovedBatch.h"
#include "selection/SelectState.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionSet.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

SelectionMover::SelectionMover(SelectState& state, SelectionSet& set, SelectionHandles& handles,
                               MovedBatch& batch, const GridSnap& grid)
    : m_state(state), m_set(set), m_handles(handles), m_batch(batch), m_grid(grid)
{
}

bool SelectionMover::IsObjectInsideLegalDrawingArea(const ObjectPos& Pos) const
{
    return Pos.Left >= LegalMinimum && Pos.Top >= LegalMinimum &&
           Pos.Left + Pos.Width <= m_state.lPlaneWidth - LegalMargin &&
           Pos.Top + Pos.Height <= m_state.lPlaneHeight - LegalMargin;
}

int SelectionMover::SendSelectionCoordinates(float mousedown_x, float mousedown_y)
{
    if (m_state.lSelectedAtEnd == 0)
        return 0;
    const SelectionRect bounds = m_state.SelectionBounds;
    m_state.lDragStartX = roundHalfEven(mousedown_x);
    m_state.lDragStartY = roundHalfEven(mousedown_y);
    m_state.lGrabOffsetX = roundHalfEven(double(mousedown_x) - bounds.X1);
    m_state.lGrabOffsetY = roundHalfEven(double(mousedown_y) - bounds.Y1);
    m_state.events().SelectionCoordinates(bounds.X1, bounds.Y1, bounds.X2, bounds.Y2);
    return 0;
}

bool SelectionMover::DragInProgress(float x, float Y)
{
    const int sx = m_state.lDragStartX;
    const int sy = m_state.lDragStartY;
    const bool moved = x < sx - CentreDropDistance || x > sx + CentreDropDistance ||
                       Y < sy - CentreDropDistance || Y > sy + CentreDropDistance;
    m_state.bDragMoved = moved;
    return moved;
}

int SelectionMover::MoveSelectedObjects(float move_X, float move_Y)
{
    if (m_set.GetNumberOfSelectedObjects() == 0)
        return 0;

    const QList<SelectionEntry> before = m_state.SelectionList;
    QList<SelectionEntry> moved = before;
    const SelectionRect b = m_set.GetSelectionCoordinates();
    for (SelectionEntry& e : moved) {
        if (e.State != EntryState::Selected)
            continue;
        ObjectPos& p = e.Obj.Pos;
        if (m_state.bDragMoved) {
            // Far from where the drag began: the selection's box is centred on the drop point.
            p.Left = roundHalfEven(double(p.Left) - b.X1 + move_X - (b.X2 - b.X1) / 2.0);
            p.Top = roundHalfEven(double(p.Top) - b.Y1 + move_Y - (b.Y2 - b.Y1) / 2.0);
        } else {
            p.Left = roundHalfEven(double(p.Left) - b.X1 + move_X - m_state.lGrabOffsetX);
            p.Top = roundHalfEven(double(p.Top) - b.Y1 + move_Y - m_state.lGrabOffsetY);
        }
        if (m_grid.UseGrid) {
            p.Left = m_grid.CalculateGridX(p.Left);
            p.Top = m_grid.CalculateGridY(p.Top);
        }
        if (!IsObjectInsideLegalDrawingArea(p)) {
            Sound::get().beep();
            return -1;
        }
    }

    m_handles.HideHandles();
    snapThroughHost(moved);

    const int active = m_state.lActiveIndex;
    if (active >= 0 && active < moved.size()) {
        const ObjectRef activeObj = moved[active].Obj;
        const bool resizable = activeObj.Bs.Attributes & ObjectAttributeFlags::Resizable;
        if (m_set.GetNumberOfSelectedObjects() == 1 && resizable && m_state.EnableResize)
            m_handles.ShowResizeHandles(activeObj);
        else
            m_handles.PlaceFixedHandles(activeObj);
    }

    m_state.UndoList = before;
    m_state.bUndoAvailable = true;
    for (int i = 0; i < moved.size() && i < m_state.SelectionList.size(); ++i) {
        if (moved[i].State != EntryState::Selected)
            continue;
        m_batch.QueueMovedObject(moved[i].Obj, false);
        m_state.SelectionList[i].Obj.Pos = moved[i].Obj.Pos;
        m_handles.PlacePassiveHandles(i, moved[i].Obj.Pos);
    }
    m_batch.FlushMovedObjects();
    m_handles.ShowHandles();
    m_state.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Move,
                                 QStringLiteral("&Undo Move"), 0);
    return 0;
}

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
        m_state.events().MovingObjectIsCoordinateOK(x, y, obj);
        p.Left = roundHalfEven(x);
        p.Top = roundHalfEven(y);
        return;
    }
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
    m_state.events().MovingObjectIsCoordinateOK(x, y, obj);
    for (SelectionEntry& e : moved) {
        if (row)
            e.Obj.Pos.Top = roundHalfEven(y);
        else
            e.Obj.Pos.Left = roundHalfEven(x);
    }
}
