#pragma once

#include "MainWinTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "selection/ToolBox.h"
#include "selection/ToolPicture.h"

#include <QPoint>
#include <QTest>

// A plane pixel of a point in twips, at 15 twips a pixel.
inline QPoint pixel(int xTwips, int yTwips)
{
    return QPoint(xTwips / 15, yTwips / 15);
}

// The pointer gestures a user makes on a window's tool box and drawing plane.
inline void clickTool(frmMainWin& w, int tool, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(w.ToolBox1()->toolPicture(tool), Qt::LeftButton, mods, QPoint(5, 5));
}

inline void dragOnPlane(frmMainWin& w, QPoint from, QPoint to, Qt::KeyboardModifiers releaseMods = {})
{
    QWidget* plane = w.drawPlane();
    QTest::mousePress(plane, Qt::LeftButton, {}, from);
    QTest::mouseMove(plane, (from + to) / 2);
    QTest::mouseMove(plane, to);
    QTest::mouseRelease(plane, Qt::LeftButton, releaseMods, to);
}

// A click, then the second press as a double click, then its release.
inline void doubleClickOnPlane(frmMainWin& w, QPoint p)
{
    QTest::mouseClick(w.drawPlane(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(w.drawPlane(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(w.drawPlane(), Qt::LeftButton, {}, p);
}
