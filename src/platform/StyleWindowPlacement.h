#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a style window opens: near its anchor, on the screen, and kept 150 twips inside the main
// window, whose top and left edges win over its bottom and right ones. Everything in twips.
namespace StyleWindowPlacement {

QPoint place(double anchorLeft, double anchorTop, QSize dialog, QSize screen, QRect mainWindow);

// The anchor of a dialog beside one object: the object's centre, less a quarter of the dialog.
QPointF objectAnchor(double mainLeft, double mainTop, int left, int top, int width, int height, QSize dialog);

} // namespace StyleWindowPlacement
