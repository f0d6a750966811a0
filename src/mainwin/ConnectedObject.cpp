/*
 * Creates an object next to the first selected one and draws a line between the two.
 * AddConnectedObject checks the request, has placeBeside compute the position, and only then
 * creates, joins and signals the changed region and the refresh. Refusals before the source is
 * known leave everything as it was; a later one has already cleared the selected lines and paused
 * drag scrolling.
 */
#include "ConnectedObject.h"

#include "MainWinState.h"
#include "ManualDrag.h"
#include "NewObjects.h"
#include "PageLines.h"

#include "base/GeneralFunctions.h"
#include "objects/Objects.h"
#include "platform/Sound.h"
#include "selection/Select.h"

using GeneralFunctions::roundHalfEven;

namespace {
int centre(int start, int length)
{
    return roundHalfEven(start + length / 2.0);
}
} // namespace

ObjectPos ConnectedObject::placeBeside(const ObjectPos& s, int W, int H, int direction, int defaultWidth,
                                       int defaultHeight)
{
    const int gx = roundHalfEven(defaultWidth / 4.0);
    // A default height of 1500 would give 500 and is lifted to 630, while 2400 gives 800.
    const int gy = std::max(630, roundHalfEven(defaultHeight / 3.0));
    const int left = s.Left - W - gx;
    const int right = s.Left + s.Width + gx;
    // Worked across: a source at 3000 with width 2000 and a new width of 1000 give 4000 - 500 =
    // 3500, so both share the centre 4000.
    const int middleX = centre(s.Left, s.Width) - centre(0, W);
    const int above = s.Top - H - gy;
    const int below = s.Top + s.Height + gy;
    const int middleY = centre(s.Top, s.Height) - centre(0, H);
    static constexpr int column[8] = {0, 1, 2, 2, 2, 1, 0, 0}; // 0 left, 1 middle, 2 right
    static constexpr int row[8] = {0, 0, 0, 1, 2, 2, 2, 1};    // 0 above, 1 middle, 2 below
    const int xs[3] = {left, middleX, right};
    const int ys[3] = {above, middleY, below};
    return {xs[column[direction]], ys[row[direction]], W, H};
}

int ConnectedObject::AddConnectedObject(int direction, int mode)
{
    if (direction < 0 || direction > 7 || !m_p.state.mayEditPage())
        return 0;
    Objects& store = m_p.objects;
    QList<ObjectRef> selected;
    if (m_p.select.GetSelectedObjects(selected) == 0 || selected.isEmpty())
        return 0;
    const ObjectRef source = selected.first();
    m_p.lines.ClearSelectedLines();
    m_p.drag.pauseDragScroll();

    const int tool = m_p.state.iActiveTool;
    const QSize size = m_p.newObjects.sizeForTool(tool);
    const ObjectPos pos = placeBeside(source.Pos, size.width(), size.height(), direction,
                                      store.ObjectDefaultWidth(), store.ObjectDefaultHeight());
    if (!m_p.select.IsObjectInsideLegalDrawingArea(pos)) {
        Sound::get().beep();
        return 0;
    }
    // The source was copied beforehand, so the line can still start from it once the selection is
    // cleared.
    if (mode == 2)
        m_p.select.ClearSelectedObjects();
    const int index = m_p.newObjects.createForTool(pos, tool, mode == 2);
    if (index < 0)
        return 0;
    ObjectRef made;
    store.GetObjectData(index, made);
    m_p.lines.DrawLine(123, source, made, false, m_p.state.options.GenerateGuids);
    // Making the object rendered only the object; the line joining it shows in the same repaint.
    emit pageRegionChanged(m_p.lines.linesExtent({index}));
    emit planeRefreshRequested();
    return index;
}
