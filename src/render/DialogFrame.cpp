/*
 * Draws a dialog border as a table of straight lines, four positions deep on each side, through a
 * cDraw opened on the caller's device. Nothing is drawn when the system has its own frame, the
 * device is null or drawing cannot begin.
 */
#include "DialogFrame.h"

#include "cDraw.h"
#include "platform/WindowsHelpers.h"

namespace GeneralFunctions {

void PaintDialogFrame(DeviceContext hWnd, int iWidth, int iHeight)
{
    if (IsNewWindowsVersion() || hWnd.isNull())
        return;
    const int W = iWidth;
    const int H = iHeight;
    const struct
    {
        int x1, y1, x2, y2;
        // Coordinates are twips, so steps of 15 are neighbouring pixels: with W = 3000 the right
        // side has lines at 2985, 2970, 2955 and 2940. The lines are drawn in table order and
        // later ones cover earlier ones where they cross, so reordering changes the corners.
        ColorValue color;
    } lines[] = {
        {1, H - 45, W, H - 45, Colors::rgb(0, 120, 240)}, {1, H - 60, W, H - 60, Colors::rgb(0, 120, 240)},
        {W - 30, 1, W - 30, H, Colors::rgb(0, 115, 190)}, {W - 45, 1, W - 45, H, Colors::rgb(0, 120, 240)},
        {W - 60, 1, W - 60, H, Colors::rgb(0, 120, 240)}, {1, 30, W, 30, Colors::rgb(0, 115, 240)},
        {1, 45, W, 45, Colors::rgb(0, 120, 240)},         {15, 1, 15, H, Colors::rgb(0, 120, 240)},
        {30, 1, 30, H, Colors::rgb(0, 115, 240)},         {45, 1, 45, H, Colors::rgb(0, 120, 240)},
        {1, H - 15, W, H - 15, Colors::rgb(0, 110, 150)}, {1, H - 30, W, H - 30, Colors::rgb(0, 115, 180)},
        {W - 15, 1, W - 15, H, Colors::rgb(0, 110, 180)}, {1, 1, W, 1, Colors::rgb(0, 100, 180)},
        {1, 15, W, 15, Colors::rgb(0, 110, 180)},         {1, 1, 1, H, Colors::rgb(0, 100, 180)},
        {15, 1, 15, H, Colors::rgb(0, 110, 180)},
    };

    cDraw draw;
    // A failed start returns before any drawing call, and EndDraw is reached only after a
    // successful one.
    if (!draw.BeginDraw(DrawTargetDevice, 0, hWnd, {}, 0, 0, nullptr, 1.0))
        return;
    draw.setFillStyle(1);
    draw.setFontTransparent(true);
    draw.setDrawWidth(1);
    for (const auto& l : lines) {
        draw.setForeColor(l.color);
        draw.LineFromTo(l.x1, l.y1, l.x2, l.y2);
    }
    draw.EndDraw();
}

} // namespace GeneralFunctions
