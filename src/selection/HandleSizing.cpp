/*
 * Turns a press, drag and release on a selection handle into a new rectangle for the selected
 * object. The press puts the sizing frame where the handles were; the first left-button move saves
 * the undo state and the edges that stay fixed; that move and the later ones set the dragged edges
 * of the frame. The release reads the rectangle back from the frame, updates the selection and the
 * handles, and reports it through the batch. m_pressed ties the three together: without an
 * accepted press, moves and releases do nothing.
 */
#include "HandleSizing.h"

#include "base/GeneralFunctions.h"
#include "selection/GridSnap.h"
#include "selection/MovedBatch.h"
#include "selection/SelectContext.h"
#include "selection/SelectErrorBox.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionUndo.h"
#include "selection/SizingFrame.h"

#include <algorithm>

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

namespace {

// Single bits, so that a corner handle can combine one vertical and one horizontal edge.
enum Edge { TopEdge = 1, BottomEdge = 2, LeftEdge = 4, RightEdge = 8 };

// The edges each handle drags, in handle order clockwise from the top-left corner.
constexpr int kDraggedEdges[8] = {TopEdge | LeftEdge,     TopEdge,    TopEdge | RightEdge,   RightEdge,
                                  BottomEdge | RightEdge, BottomEdge, BottomEdge | LeftEdge, LeftEdge};

constexpr int NotTaken = -9999;

} // namespace

HandleSizing::HandleSizing(const SelectContext& context, SelectionSet& set, SelectionHandles& handles,
                           SizingFrame& frame, const GridSnap& grid, MovedBatch& batch, SelectionUndo& undo)
    : m_context(context), m_set(set), m_handles(handles), m_frame(frame), m_grid(grid), m_batch(batch),
      m_undo(undo)
{
}

void HandleSizing::handleMouseDown(int k, int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    if (m_handles.handlesFixed())
        return;
    // The grab point is taken by the first move, not here, and separately for each axis that the
    // handle drags.
    m_handleGrabX = m_handleGrabY = NotTaken;
    m_handles.HideActiveHandles();
    m_frame.PlaceSizingFrame(m_handles.frameLeftFromHandles(), m_handles.frameTopFromHandles(),
                             m_handles.frameRightFromHandles(), m_handles.frameBottomFromHandles());
    // Used as an index into kDraggedEdges by the moves, so k must be 0 to 7.
    m_dragHandle = k;
    m_frame.show();
    m_firstSizeMove = true;
    m_pressed = true;
    m_context.events().BeginResizeOrSelection();
}

void HandleSizing::handleMouseMove(int /*k*/, int button, int /*shift*/, float x, float y)
{
    if (m_handles.handlesFixed() || !m_pressed)
        return;
    SelectErrorBox::guard([&] {
        // This leaves only the lambda. A move with another button, or with none, changes nothing
        // and does not end the drag.
        if (button != MouseCode::LeftButton)
            return; // the handles repaint themselves
        if (m_firstSizeMove) {
            // Kept once per drag and before the object changes, so undo has the old rectangle. A
            // press without a move leaves the undo state alone. The selection must not be empty
            // here.
            m_undo.keep({m_set.list()[0]});
            m_undo.setAvailable(true);
            m_firstSizeMove = false;
            // A side handle sets the fixed edge of its own axis only. The other one keeps its
            // value from an earlier drag, which does no harm because dragEdge is not called for
            // that axis.
            const int edges = kDraggedEdges[m_dragHandle];
            if (edges & TopEdge)
                m_fixedEdgeY = m_handles.frameBottomFromHandles();
            else if (edges & BottomEdge)
                m_fixedEdgeY = m_handles.frameTopFromHandles();
            if (edges & LeftEdge)
                m_fixedEdgeX = m_handles.frameRightFromHandles();
            else if (edges & RightEdge)
                m_fixedEdgeX = m_handles.frameLeftFromHandles();
        }
        moveFrame(x, y);
    });
}

void HandleSizing::moveFrame(float x, float y)
{
    const int edges = kDraggedEdges[m_dragHandle];
    // Both new edges are worked out before the frame moves, the vertical one first.
    const bool vertical = edges & (TopEdge | BottomEdge);
    const bool horizontal = edges & (LeftEdge | RightEdge);
    // The 0 for an axis that is not dragged is never passed to the frame.
    const int newY = vertical ? dragEdge(Axis::Y, edges & TopEdge, y) : 0;
    const int newX = horizontal ? dragEdge(Axis::X, edges & LeftEdge, x) : 0;
    if (vertical) {
        if (edges & TopEdge)
            m_frame.SetFrameTop(newY);
        else
            m_frame.SetFrameBottom(newY);
    }
    if (horizontal) {
        if (edges & LeftEdge)
            m_frame.SetFrameLeft(newX);
        else
            m_frame.SetFrameRight(newX);
    }
}

void HandleSizing::takeGrab(int& grab, float v) const
{
    if (grab < 0)
        grab = roundHalfEven(v);
}

bool HandleSizing::minimumSizeApplies() const
{
    return (m_set.GetActiveObject().Bs.Attributes & ObjectAttributeFlags::MinimumSize) != 0;
}

// The limits are applied in order: minimum size or fixed edge, then the grid, then the legal area.
// A later one can move the edge again, so the legal limit on the dragged side has the last word.
int HandleSizing::dragEdge(Axis axis, bool nearSide, float v)
{
    // The near side is the top or left edge: it stays at or before the fixed edge opposite.
    const bool x = axis == Axis::X;
    int& grab = x ? m_handleGrabX : m_handleGrabY;
    const int fixed = x ? m_fixedEdgeX : m_fixedEdgeY;
    const float minSize = x ? m_context.MinWidth : m_context.MinHeight;
    // Read from the handles, which stay put until the release, and not from the moving frame;
    // otherwise each move would be added on top of the one before.
    const int edge = x ? (nearSide ? m_handles.frameLeftFromHandles() : m_handles.frameRightFromHandles())
                       : (nearSide ? m_handles.frameTopFromHandles() : m_handles.frameBottomFromHandles());

    takeGrab(grab, v);
    // The edge moves as far as the mouse has moved since the grab: an edge at 1000, grabbed at 30
    // with the mouse now at 330, goes to 1300.
    int c = roundHalfEven(double(v) + edge - grab);
    // With the fixed edge at 1000 and a minimum of 300, a left edge dragged to 900 is held at 700
    // and a right edge dragged to 1100 at 1300.
    if (minimumSizeApplies()) {
        if (nearSide && c > fixed - minSize)
            c = roundHalfEven(fixed - double(minSize));
        else if (!nearSide && fixed + minSize > c)
            c = roundHalfEven(fixed + double(minSize));
    } else {
        // Without a minimum size the edge may reach the fixed edge but not pass it, so the
        // rectangle never turns inside out.
        c = nearSide ? std::min(c, fixed) : std::max(c, fixed);
    }
    c = x ? m_grid.SnapEdgeX(c, fixed, nearSide) : m_grid.SnapEdgeY(c, fixed, nearSide);
    if (nearSide)
        return std::max(c, LegalMinimum);
    return std::min(c, (x ? m_context.lPlaneWidth : m_context.lPlaneHeight) - LegalMargin);
}

void HandleSizing::handleMouseUp(int /*k*/, int /*button*/, int /*shift*/, float /*x*/, float /*y*/)
{
    if (m_handles.handlesFixed() || !m_pressed)
        return;
    // Cleared first, so isDragging() is already false when the host gets the events below.
    m_pressed = false;
    m_frame.hide();
    const int fl = m_frame.frameLeft();
    const int ft = m_frame.frameTop();
    const int fr = m_frame.frameRight();
    const int fb = m_frame.frameBottom();
    // The frame's right and bottom values are where those bars begin, so a bar's thickness is
    // added to make the rectangle reach their outer sides.
    const ObjectPos rect{fl, ft, fr + FrameBarThickness - fl, fb + FrameBarThickness - ft};

    m_set.setEntryPos(0, rect);
    m_handles.PlaceHandlesAroundRect(rect);
    m_handles.ShowActiveHandles(m_set.GetActiveObject().Bs.Attributes);

    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Size,
                                   QStringLiteral("&Undo Size"), 0);
    // The new rectangle goes into a separate ObjectRef; the flush finds it by its index and makes
    // it the active object before the host is told.
    ObjectRef resized = m_set.GetActiveObject();
    resized.Pos = rect;
    m_batch.QueueMovedObject(resized, true);
    m_batch.FlushMovedObjects();
}
