#include "ConnectedObject.h"

#include "MainWinState.h"
#include "NewObjects.h"
#include "PageLines.h"
#include "PageMediator.h"

#include "objects/Objects.h"
#include "platform/GeneralFunctions.h"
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
    const int gy = std::max(630, roundHalfEven(defaultHeight / 3.0));
    const int left = s.Left - W - gx;
    const int right = s.Left + s.Width + gx;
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
    if (direction < 0 || direction > 7)
        return 0;
    const PageMediator::Parts& p = m_m.parts();
    Objects& store = p.objects;
    QList<ObjectRef> selected;
    if (p.select.GetSelectedObjects(selected) == 0 || selected.isEmpty())
        return 0;
    const ObjectRef source = selected.first();
    p.lines.ClearSelectedLines();
    m_m.setNoDragScroll(true);
    m_m.TimerNoScroll().start();

    const int tool = p.state.iActiveTool;
    const QSize size = m_m.newObjects().sizeForTool(tool);
    const ObjectPos pos = placeBeside(source.Pos, size.width(), size.height(), direction,
                                      store.ObjectDefaultWidth(), store.ObjectDefaultHeight());
    if (!p.select.IsObjectInsideLegalDrawingArea(pos)) {
        Sound::get().beep();
        return 0;
    }
    if (mode == 2)
        p.select.ClearSelectedObjects();
    const int index = m_m.newObjects().createForTool(pos, tool, mode == 2);
    if (index < 0)
        return 0;
    ObjectRef made;
    store.GetObjectData(index, made);
    p.lines.DrawLine(123, source, made, false, p.state.options.GenerateGuids);
    m_m.refreshPlane();
    return index;
}
