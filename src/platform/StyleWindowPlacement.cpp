/*
 * Places a dialog by working out each axis separately: the anchor is rounded, fitted to the
 * screen, then to the main window. The later steps override the earlier ones, so their order
 * decides which edge wins.
 */
#include "StyleWindowPlacement.h"

#include "base/GeneralFunctions.h"

namespace {

// One axis. A dialog reaching past the screen's far edge less `overlap` is moved back to end
// `margin` before that edge.
int placeAxis(double anchor, int extent, int screen, int overlap, int margin, int mainStart, int mainExtent)
{
    int t = GeneralFunctions::roundHalfEven(anchor);
    if (t < 0)
        t = 0;
    if (t + extent > screen - overlap)
        t = screen - extent - margin;
    if (mainStart > t)
        t = mainStart + 150;
    if (t + extent > mainStart + mainExtent)
        t = mainStart + mainExtent - extent - 150;
    // Repeated because the step before can push a large dialog past the start. With main window
    // 1000 to 6000, extent 5500 and anchor 2000 on a wide screen, t becomes 350, then 1150.
    if (mainStart > t)
        t = mainStart + 150;
    return t;
}

} // namespace

QPoint StyleWindowPlacement::place(double anchorLeft, double anchorTop, QSize dialog, QSize screen,
                                   QRect mainWindow)
{
    const int top =
        placeAxis(anchorTop, dialog.height(), screen.height(), 600, 600, mainWindow.y(), mainWindow.height());
    const int left =
        placeAxis(anchorLeft, dialog.width(), screen.width(), 0, 150, mainWindow.x(), mainWindow.width());
    return {left, top};
}

QPointF StyleWindowPlacement::objectAnchor(double mainLeft, double mainTop, int left, int top, int width,
                                           int height, QSize dialog)
{
    return {mainLeft + GeneralFunctions::GetCenter(left, width) - dialog.width() / 4.0,
            mainTop + GeneralFunctions::GetCenter(top, height) - dialog.height() / 4.0};
}
