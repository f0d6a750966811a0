/*
 * Turns an object's rectangle into positions for eight handles or four corner marks and hands
 * these, with the look and the shown state, to the visuals. The handles serve the active object;
 * the marks belong to list entries and go by entry number. Placing and showing are separate steps,
 * so moving code hides, places and shows again. The object last placed on stays in m_handleObj,
 * which the selection set reads when another object becomes active.
 */
#include "SelectionHandles.h"

#include "base/GeneralFunctions.h"
#include "selection/SelectContext.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionVisuals.h"

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

namespace {

// The numbers run clockwise from the top left corner; the left side wraps round as 6, 7, 0.
constexpr int TopLeft = 0, TopMiddle = 1, TopRight = 2, RightMiddle = 3, BottomRight = 4, BottomMiddle = 5,
              BottomLeft = 6, LeftMiddle = 7;

bool hidesHandles(int attributes)
{
    return (attributes & ObjectAttributeFlags::NoSizingHandles) != 0;
}

} // namespace

SelectionHandles::SelectionHandles(const SelectContext& context, SelectionVisuals& visuals)
    : m_context(context), m_visuals(visuals)
{
}

// Only the sums are used, so the corners may come in either order: y1 = 90 and y2 = 160 give a
// centre of 125, less half a handle.
void SelectionHandles::PlaceMiddleHandles(int x1, int y1, int x2, int y2)
{
    // The handles are square, so the height serves for both directions.
    const int middleTop = roundHalfEven((y1 + y2) / 2.0 - HandleSize / 2.0);
    const int middleLeft = roundHalfEven((x1 + x2) / 2.0 - HandleSize / 2.0);
    m_visuals.setHandleTop(LeftMiddle, middleTop);
    m_visuals.setHandleTop(RightMiddle, middleTop);
    m_visuals.setHandleLeft(TopMiddle, middleLeft);
    m_visuals.setHandleLeft(BottomMiddle, middleLeft);
}

void SelectionHandles::PlaceHandlesAroundRect()
{
    const ObjectPos& p = m_handleObj.Pos;
    for (int k : {TopLeft, TopMiddle, TopRight})
        m_visuals.setHandleTop(k, p.Top - HandleSize);
    for (int k : {BottomLeft, BottomMiddle, BottomRight})
        m_visuals.setHandleTop(k, p.Top + p.Height);
    for (int k : {TopRight, RightMiddle, BottomRight})
        m_visuals.setHandleLeft(k, p.Left + p.Width);
    for (int k : {TopLeft, LeftMiddle, BottomLeft})
        m_visuals.setHandleLeft(k, p.Left - HandleSize);
    // HandleSize is taken from one y and added to the other, so it cancels out and the middle is
    // that of the rectangle itself.
    PlaceMiddleHandles(p.Left + p.Width, p.Top - HandleSize, p.Left, p.Top + p.Height + HandleSize);
}

void SelectionHandles::PlaceHandlesAroundRect(const ObjectPos& pos)
{
    m_handleObj.Pos = pos;
    PlaceHandlesAroundRect();
}

void SelectionHandles::PlaceFixedHandles(const ObjectRef& obj)
{
    m_handlesFixed = true;
    UseFixedHandleLook();
    m_handleObj = obj;
    const ObjectPos& p = obj.Pos;
    for (int k : {TopLeft, TopMiddle, TopRight})
        m_visuals.setHandleTop(k, p.Top);
    for (int k : {TopLeft, LeftMiddle, BottomLeft})
        m_visuals.setHandleLeft(k, p.Left);
    // Left + Width lies just past the object, so the handle starts MarkSize before it to stay
    // inside.
    for (int k : {TopRight, RightMiddle, BottomRight})
        m_visuals.setHandleLeft(k, p.Left + p.Width - MarkSize);
    for (int k : {BottomLeft, BottomMiddle, BottomRight})
        m_visuals.setHandleTop(k, p.Top + p.Height - MarkSize);
    const int middleTop = roundHalfEven(p.Top + p.Height / 2.0 - HandleSize / 2.0);
    const int middleLeft = roundHalfEven(p.Left + p.Width / 2.0 - HandleSize / 2.0);
    m_visuals.setHandleTop(RightMiddle, middleTop);
    m_visuals.setHandleTop(LeftMiddle, middleTop);
    m_visuals.setHandleLeft(TopMiddle, middleLeft);
    m_visuals.setHandleLeft(BottomMiddle, middleLeft);
}

void SelectionHandles::PlacePassiveHandles(int entry, const ObjectPos& p)
{
    // Mark sets are added as entries need them, so an entry without one is skipped here.
    if (entry < 0 || entry >= m_visuals.markSetCount())
        return;
    m_visuals.setMarkPos(entry, 0, {p.Left, p.Top});
    m_visuals.setMarkPos(entry, 1, {p.Left + p.Width - MarkSize, p.Top});
    m_visuals.setMarkPos(entry, 2, {p.Left + p.Width - MarkSize, p.Top + p.Height - MarkSize});
    m_visuals.setMarkPos(entry, 3, {p.Left, p.Top + p.Height - MarkSize});
}

void SelectionHandles::UseResizeHandleLook()
{
    m_visuals.setFixedLook(false);
}

void SelectionHandles::UseFixedHandleLook()
{
    m_visuals.setFixedLook(true);
}

void SelectionHandles::ShowResizeHandles(const ObjectRef& obj)
{
    // Hiding first matters when the new object carries NoSizingHandles: ShowActiveHandles then
    // returns early, and the former object's handles would otherwise stay visible. The look is not
    // set here; SelectFirstObject does that beforehand.
    HideActiveHandles();
    m_handlesFixed = false;
    m_handleObj = obj;
    PlaceHandlesAroundRect();
    ShowActiveHandles(obj.Bs.Attributes);
}

void SelectionHandles::ShowActiveHandles(int attributes)
{
    if (!m_context.HandleDrawEnabled || m_visuals.handlesShown() || hidesHandles(attributes))
        return;
    m_visuals.setHandlesShown(true);
}

void SelectionHandles::HideActiveHandles()
{
    if (!m_context.HandleDrawEnabled || !m_visuals.handlesShown())
        return;
    m_visuals.setHandlesShown(false);
}

void SelectionHandles::ShowPassiveHandles(int entry, int attributes)
{
    if (m_visuals.marksShown(entry) || !m_context.HandleDrawEnabled || hidesHandles(attributes))
        return;
    m_visuals.setMarksShown(entry, true);
}

void SelectionHandles::HidePassiveHandles(int entry)
{
    if (!m_visuals.marksShown(entry) || !m_context.HandleDrawEnabled)
        return;
    m_visuals.setMarksShown(entry, false);
}

// Undoes the offset of PlaceHandlesAroundRect: a top edge at 100 puts the handle at 100 -
// HandleSize, and this gives 100 again. After PlaceFixedHandles the handles stand elsewhere and
// the result is not the edge.
int SelectionHandles::frameTopFromHandles() const
{
    return m_visuals.handlePos(TopMiddle).y() + HandleSize;
}

// The bottom handle starts on the object's bottom edge, so the bar's thickness is taken off to
// keep the bar within the rectangle.
int SelectionHandles::frameBottomFromHandles() const
{
    return m_visuals.handlePos(BottomMiddle).y() - FrameBarThickness;
}

int SelectionHandles::frameLeftFromHandles() const
{
    return m_visuals.handlePos(LeftMiddle).x() + HandleSize;
}

int SelectionHandles::frameRightFromHandles() const
{
    return m_visuals.handlePos(RightMiddle).x() - FrameBarThickness;
}
