/*
 * Maps a direction name to a number and places a new, line-joined object beside the first selected
 * one. AddConnectedObject works through the main window: it takes the size from the active tool,
 * tests the position against the drawing area, lets the mediator create the object and draws the
 * line on Flow1. The numbers from directionOfKey index its position tables directly, so the key
 * list and both tables must keep the same clockwise order from NW.
 */
#include "ConnectedObjects.h"

#include "DrawPlane.h"
#include "PageMediator.h"
#include "frmMainWin.h"

#include "lines/Flow.h"
#include "platform/GeneralFunctions.h"
#include "platform/Sound.h"
#include "selection/Select.h"

using GeneralFunctions::GetCenter;
using GeneralFunctions::roundHalfEven;

// Matches are exact and case-sensitive: "SE" gives 4, while an unknown key gives -1, which
// AddConnectedObject answers with 0.
int ConnectedObjects::directionOfKey(const QString& key)
{
    static const char* const keys[] = {"NW", "N", "NE", "E", "SE", "S", "SW", "W"};
    for (int d = 0; d < 8; ++d)
        if (key == QLatin1String(keys[d]))
            return d;
    return -1;
}

int ConnectedObjects::AddConnectedObject(int direction, int mode)
{
    if (direction < 0 || direction > 7)
        return 0;
    Objects& store = m_w.ObjectStorage();
    Select& select = *m_w.SelectStorage();
    const int gx = roundHalfEven(store.ObjectDefaultWidth() / 4.0);
    const int gy = std::max(630, roundHalfEven(store.ObjectDefaultHeight() / 3.0));
    QList<ObjectRef> selected;
    if (select.GetSelectedObjects(selected) == 0 || selected.isEmpty())
        return 0;
    const ObjectRef S = selected.front();
    m_w.Flow1().ClearSelectedLines();
    MainWinState& s = m_w.state();
    s.bNoDragScroll = true;
    m_w.mediator().TimerNoScroll().start();

    const int tool = s.iActiveTool;
    const bool link = tool == 6;
    const int W = link ? PageMediator::LinkIconWidth() : store.ObjectDefaultWidth();
    const int H = link ? PageMediator::LinkIconHeight() : store.ObjectDefaultHeight();
    const int west = S.Pos.Left - W - gx;
    const int east = S.Pos.Left + S.Pos.Width + gx;
    const int midX = GetCenter(S.Pos.Left, S.Pos.Width) - GetCenter(0, W);
    const int north = S.Pos.Top - H - gy;
    const int south = S.Pos.Top + S.Pos.Height + gy;
    const int midY = GetCenter(S.Pos.Top, S.Pos.Height) - GetCenter(0, H);
    static constexpr int column[] = {0, 1, 2, 2, 2, 1, 0, 0}; // 0 west, 1 middle, 2 east
    static constexpr int row[] = {0, 0, 0, 1, 2, 2, 2, 1};    // 0 north, 1 middle, 2 south
    const int lefts[] = {west, midX, east};
    const int tops[] = {north, midY, south};
    // Direction 3 picks column 2 and row 1, so the object goes east at midY.
    const ObjectPos pos{lefts[column[direction]], tops[row[direction]], W, H};

    if (!select.IsObjectInsideLegalDrawingArea(pos)) {
        Sound::get().beep();
        return 0;
    }
    if (mode == 2)
        select.ClearSelectedObjects();
    // The count tells whether an object was made: 5 before and 5 after means none, and no line is
    // drawn.
    const int before = store.GetNumberOfObjects();
    const int index = m_w.mediator().CreateNewObject(pos, tool, mode == 2);
    if (store.GetNumberOfObjects() == before)
        return 0; // the tool makes no object
    ObjectRef made;
    store.GetObjectData(index, made);
    m_w.Flow1().DrawLine(123, S, made, false, s.options.GenerateGuids);
    m_w.drawPlane()->update();
    m_w.UpdatePrintableAreaLines();
    return index;
}
