#include "SelectionHandles.h"

#include "platform/GeneralFunctions.h"
#include "selection/SelectState.h"
#include "selection/SelectionVisuals.h"

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

namespace {

constexpr int TopLeft = 0, TopMiddle = 1, TopRight = 2, RightMiddle = 3, BottomRight = 4, BottomMiddle = 5,
              BottomLeft = 6, LeftMiddle = 7;

bool hidesHandles(int attributes)
{
    return (attributes & ObjectAttributeFlags::NoSizingHandles) != 0;
}

} // namespace

SelectionHandles::SelectionHandles(SelectState& state, SelectionVisuals& visuals)
    : m_state(state), m_visuals(visuals)
{
}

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
    const ObjectPos& p = m_state.HandleObj.Pos;
    for (int k : {TopLeft, TopMiddle, TopRight})
        m_visuals.setHandleTop(k, p.Top - HandleSize);
    for (int k : {BottomLeft, BottomMiddle, BottomRight})
        m_visuals.setHandleTop(k, p.Top + p.Height);
    for (int k : {TopRight, RightMiddle, BottomRight})
        m_visuals.setHandleLeft(k, p.Left + p.Width);
    for (int k : {TopLeft, LeftMiddle, BottomLeft})
        m_visuals.setHandleLeft(k, p.Left - HandleSize);
    PlaceMiddleHandles(p.Left + p.Width, p.Top - HandleSize, p.Left, p.Top + p.Height + HandleSize);
}

void SelectionHandles::PlaceFixedHandles(const ObjectRef& obj)
{
    m_state.bHandlesFixed = true;
    UseFixedHandleLook();
    m_state.HandleObj = obj;
    const ObjectPos& p = obj.Pos;
    for (int k : {TopLeft, TopMiddle, TopRight})
        m_visuals.setHandleTop(k, p.Top);
    for (int k : {TopLeft, LeftMiddle, BottomLeft})
        m_visuals.setHandleLeft(k, p.Left);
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
    if (entry < 0 || entry >= m_visuals.markSetCount())
        return;
    m_visuals.setMarkPos(entry, 0, {p.Left, p.Top});
    m_visuals.setMarkPos(entry, 1, {p.Left + p.Width - MarkSize, p.Top});
    m_visuals.setMarkPos(entry, 2, {p.Left + p.Width - MarkSize, p.Top + p.Height - MarkSize});
    m_visuals.setMarkPos(entry, 3, {p.Left, p.Top + p.Height - MarkSize});
}

void SelectionHandles::UseResizeHandleLook()
{
    if (!m_state.bFixedHandleLook)
        return;
    m_state.bFixedHandleLook = false;
    m_visuals.setFixedLook(false);
}

void SelectionHandles::UseFixedHandleLook()
{
    if (m_state.bFixedHandleLook)
        return;
    m_state.bFixedHandleLook = true;
    m_visuals.setFixedLook(true);
}

void SelectionHandles::ShowResizeHandles(const ObjectRef& obj)
{
    HideActiveHandles();
    m_state.bHandlesFixed = false;
    m_state.HandleObj = obj;
    PlaceHandlesAroundRect();
    ShowActiveHandles(obj.Bs.Attributes);
}

void SelectionHandles::ShowActiveHandles(int attributes)
{
    if (!m_state.HandleDrawEnabled || m_state.bHandlesVisible || hidesHandles(attributes))
        return;
    m_state.bHandlesVisible = true;
    m_visuals.setHandlesShown(true);
}

void SelectionHandles::HideActiveHandles()
{
    if (!m_state.HandleDrawEnabled || !m_state.bHandlesVisible)
        return;
    m_state.bHandlesVisible = false;
    m_visuals.setHandlesShown(false);
}

void SelectionHandles::ShowPassiveHandles(int entry, int attributes)
{
    if (m_state.passiveMarksShown(entry) || !m_state.HandleDrawEnabled || hidesHandles(attributes))
        return;
    m_state.setPassiveMarksShown(entry, true);
    m_visuals.setMarksShown(entry, true);
}

void SelectionHandles::HidePassiveHandles(int entry)
{
    if (!m_state.passiveMarksShown(entry) || !m_state.HandleDrawEnabled)
        return;
    m_state.setPassiveMarksShown(entry, false);
    m_visuals.setMarksShown(entry, false);
}

void SelectionHandles::ShowHandles()
{
    const int active = m_state.lActiveIndex;
    if (m_state.isSelected(active))
        ShowActiveHandles(m_state.SelectionList[active].Obj.Bs.Attributes);
    const auto list = m_state.SelectionList;
    for (int i = 0; i < list.size(); ++i) {
        if (i != active && list[i].State == EntryState::Selected)
            ShowPassiveHandles(i, list[i].Obj.Bs.Attributes);
    }
}

void SelectionHandles::HideHandles()
{
    const int active = m_state.lActiveIndex;
    if (m_state.isSelected(active))
        HideActiveHandles();
    const auto list = m_state.SelectionList;
    for (int i = 0; i < list.size(); ++i) {
        if (i != active && list[i].State == EntryState::Selected)
            HidePassiveHandles(i);
    }
}

int SelectionHandles::frameTopFromHandles() const
{
    return m_visuals.handlePos(TopMiddle).y() + HandleSize;
}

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
