/*
 * Decides what a press, move or release on an object means from the active tool and the button.
 * Normally a press selects and a left-button move past the threshold goes to the mover. With the
 * line tool the left button starts a preview line, stretches it, and on release raises
 * DrawLineGraphics and opens a short window in which a further object move raises DrawLineWindow.
 * m_lineSourceObj carries the object first pressed through to both events.
 */
#include "ObjectMouseRouter.h"

#include "selection/RubberBand.h"
#include "selection/SelectContext.h"
#include "selection/SelectionMover.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionVisuals.h"

#include <QScopeGuard>
#include <cmath>

using namespace SelectMetrics;

ObjectMouseRouter::ObjectMouseRouter(const SelectContext& context, SelectionVisuals& visuals,
                                     SelectionSet& set, SelectionMover& mover, RubberBand& band)
    : m_context(context), m_visuals(visuals), m_set(set), m_mover(mover), m_band(band)
{
    m_timerPreviewLine.setInterval(PreviewLineWindowMs);
    // One timeout ends the window. A new release while the timer runs starts the full interval
    // again.
    m_timerPreviewLine.setSingleShot(true);
    QObject::connect(
        &m_timerPreviewLine, &QTimer::timeout, this, [this] { TimerPreviewLine_Timer(); },
        Qt::DirectConnection);
}

int ObjectMouseRouter::ObjectMouseDown(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x,
                                       float Y)
{
    m_downX = x;
    m_downY = Y;
    if (ActiveTool == ToolId::Line && Button == MouseCode::LeftButton) {
        m_lineSourceObj = Obj;
        m_lineWindowOpen = false;
        // Mouse positions are relative to the object, the line is in page coordinates: x 30 on an
        // object whose left is 1000 gives 1030. Both ends start at the same point.
        const QPointF start(Obj.Pos.Left + double(x), Obj.Pos.Top + double(Y));
        m_visuals.setPreviewLine(QLineF(start, start));
        m_visuals.setPreviewShown(true);
        return 1;
    }
    // While the press is still selecting, a move must not start a drag.
    m_inObjectMouseDown = true;
    // The guard clears the flag on every way out, an exception while selecting included; a flag
    // left set would block later drags.
    const auto done = qScopeGuard([this] { m_inObjectMouseDown = false; });
    m_set.SelectObject((Shift & MouseCode::ShiftBit) != 0, Obj);
    m_set.SelectObjectEnd();
    return 6;
}

int ObjectMouseRouter::ObjectMouseMove(int ActiveTool, const ObjectRef& Obj, int Button, int /*Shift*/,
                                       float x, float Y)
{
    if (Button == MouseCode::LeftButton) {
        if (ActiveTool == ToolId::Line) {
            if (x == m_downX && Y == m_downY)
                return 0;
            // The preview follows every second move, starting with the first.
            if (m_band.moveCounter() != 0) {
                // With the counter at 0 a move redraws the line and sets it to 1; the next move
                // counts to 2, which wraps to 0, and draws nothing. The counter is kept in m_band,
                // not here.
                const int counter = m_band.moveCounter() + 1;
                m_band.setMoveCounter(counter > 1 ? 0 : counter);
                return 0;
            }
            const QLineF line = m_visuals.previewLine();
            m_visuals.setPreviewLine(
                QLineF(line.p1(), QPointF(Obj.Pos.Left + double(x), Obj.Pos.Top + double(Y))));
            m_band.setMoveCounter(1);
            return 2;
        }
        const bool moved = x != m_downX || Y != m_downY;
        const bool farEnough =
            std::fabs(double(m_downX) - x) > DragThreshold || std::fabs(double(m_downY) - Y) > DragThreshold;
        // One axis past the threshold is enough. The distance is measured from the press, so
        // further moves out there are passed on as well, in page coordinates.
        if (moved && farEnough && !m_inObjectMouseDown)
            m_mover.SendSelectionCoordinates(x + float(Obj.Pos.Left), Y + float(Obj.Pos.Top));
    }
    // Left-button moves with the line tool have returned above, so the window is answered by a
    // move after the button is up. It is closed before the event, so a move handled during the
    // event does not raise it twice.
    if (m_lineWindowOpen) {
        m_timerPreviewLine.stop();
        m_lineWindowOpen = false;
        const ObjectRef source = m_lineSourceObj;
        m_context.events().DrawLineWindow(source, Obj);
        return 3;
    }
    return 0;
}

int ObjectMouseRouter::ObjectMouseUp(int ActiveTool, const ObjectRef& /*Obj*/, int Button, int /*Shift*/,
                                     float /*x*/, float /*Y*/)
{
    if (Button != MouseCode::LeftButton || ActiveTool != ToolId::Line)
        return 0;
    m_visuals.setPreviewShown(false);
    // Opened before the event is raised, so the host already sees lineWindowOpen() as true in its
    // handler, and time spent there counts against the window.
    m_lineWindowOpen = true;
    m_timerPreviewLine.start();
    const ObjectRef source = m_lineSourceObj;
    m_context.events().DrawLineGraphics(source);
    return 1;
}

void ObjectMouseRouter::TimerPreviewLine_Timer()
{
    m_lineWindowOpen = false;
    // Has no effect after a timeout, but ends the running timer when this is called directly.
    m_timerPreviewLine.stop();
}
