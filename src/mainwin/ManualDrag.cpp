/*
 * Carries a drag from its start to the drop. DragObject shows the frame and installs a filter on
 * the whole application; from then on mouse moves become DragOver, and the release becomes
 * DragDrop over the page or dropOutside elsewhere. Positions are page twips, converted from screen
 * pixels in globalToPage. Interaction flags in the shared state are changed by signal, and the
 * receiver must act at once: DragDrop reads bCtrlDown straight after the filter has asked for it.
 */
#include "ManualDrag.h"

#include "CommandState.h"
#include "DrawPlane.h"
#include "MainWinState.h"
#include "NewObjects.h"
#include "PageLines.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "PaintSuspender.h"
#include "SelectionDuplicate.h"

#include "base/GeneralFunctions.h"
#include "objects/Objects.h"
#include "platform/Sound.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"

#include <QApplication>
#include <QMouseEvent>
#include <optional>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int NoScrollPause = 1500; // ms without drag-over scrolling after objects were placed
constexpr int DropShift = 30;       // a dropped tool lands this far right of and below the pointer
} // namespace

ManualDrag::ManualDrag(const Parts& parts) : m_p(parts)
{
    m_timerNoScroll.setSingleShot(true);
    m_timerNoScroll.setInterval(NoScrollPause);
    connect(&m_timerNoScroll, &QTimer::timeout, this, [this] { emit noDragScrollRequested(false); });
}

ManualDrag::~ManualDrag()
{
    if (m_dragging)
        qApp->removeEventFilter(this);
}

// Starting a running timer begins its interval anew, so the pause ends 1500 ms after the latest
// placement.
void ManualDrag::pauseDragScroll()
{
    emit noDragScrollRequested(true);
    m_timerNoScroll.start();
}

void ManualDrag::DragObject(const QRect& twips)
{
    m_frame = twips;
    // The selection's frame keeps the place where it was grabbed; a frame that starts away from
    // the pointer (a tool dragged from the palette) follows with its centre under the pointer,
    // where the object will be made.
    const QPointF pointer(m_p.state.sngLastPlaneX, m_p.state.sngLastPlaneY);
    // With a frame at (3000, 1500) of 1200 by 600 and the pointer at (3300, 1600), the grab is
    // (300, 100); for a tool from the palette it is the half size, (600, 300).
    m_grab = twips.contains(pointer.toPoint()) && !m_p.state.bCreatingByDrag
                 ? pointer - QPointF(twips.topLeft())
                 : QPointF(twips.width() / 2.0, twips.height() / 2.0);
    m_p.plane.placeDragRect(twips);
    m_p.plane.DragRect()->show();
    m_dragStarting = true;
    // A further call during a drag replaces the frame and the grab but does not install the filter
    // again.
    if (!m_dragging) {
        m_dragging = true;
        qApp->installEventFilter(this);
    }
}

void ManualDrag::DragOver(float x, float y)
{
    if (!m_dragging)
        return;
    emit lastPlanePointRequested(x, y);
    // With a grab of (300, 100), a pointer at (5000, 2000) puts the corner at (4700, 1900).
    m_frame.moveTopLeft((QPointF(x, y) - m_grab).toPoint());
    m_p.plane.placeDragRect(m_frame);
    dragStartOver(x, y);
    // On a read-only page or during the pause the frame still follows the pointer, but the view
    // does not scroll.
    if (!m_p.state.mayEditPage() || m_p.state.bNoDragScroll)
        return;
    if (m_p.view.DragOver(x, y) != ScrollRules::None)
        emit fullRepaintRequested();
}

// The flag is cleared after the first call, so later moves of the same drag do not reach
// Select::DragInProgress.
void ManualDrag::dragStartOver(float x, float y)
{
    if (m_dragStarting) {
        m_p.select.DragInProgress(x, y);
        dragStartTaken();
    }
}

void ManualDrag::dragStartTaken()
{
    m_dragStarting = false;
}

// Callers test m_dragging first. Drop, cancel and a drop outside all come through here, so none
// leaves the filter, the frame or the auto-scroll behind.
void ManualDrag::endDrag()
{
    m_dragging = false;
    qApp->removeEventFilter(this);
    m_p.plane.DragRect()->hide();
    m_p.view.stopAutoScroll();
}

void ManualDrag::cancel()
{
    if (m_dragging)
        endDrag();
}

void ManualDrag::dropOutside()
{
    if (m_dragging)
        endDrag();
    m_p.toolBox.ResetShadow();
    emit creatingByDragRequested(false);
    emit ctrlDownRequested(false);
    // Refused as a move beyond the page is refused.
    Sound::get().beep();
}

// The drag ends before anything else, also when the page may not be changed. Then either a palette
// tool becomes an object, or the selection is moved, after being duplicated if Ctrl is down.
void ManualDrag::DragDrop(float x, float y)
{
    if (m_dragging)
        endDrag();
    MainWinState& s = m_p.state;
    m_p.toolBox.ResetShadow();
    if (!s.mayEditPage())
        return;
    bool created = false;
    if (s.bCreatingByDrag) {
        emit creatingByDragRequested(false);
        m_p.select.ClearSelectedObjects();
        m_p.lines.ClearSelectedLines();
        pauseDragScroll();
        x += DropShift;
        y += DropShift;
        Objects& store = m_p.objects;
        const int tool = s.iActiveTool;
        // The default size centres the object on the shifted point: with a pointer at x 3000 and a
        // default width of 1200, left is 3000 + 30 - 600 = 2430 before snapping.
        float left = float(roundHalfEven(x - store.ObjectDefaultWidth() / 2.0));
        float top = float(roundHalfEven(y - store.ObjectDefaultHeight() / 2.0));
        ObjectRef none;
        none.Bs.Index = -999; // no object is left out of the snapping
        store.FixCoordinatesAccordingToOtherObjects(left, top, {none});
        const QSize size = m_p.newObjects.sizeForTool(tool);
        const ObjectPos pos{roundHalfEven(left), roundHalfEven(top), size.width(), size.height()};
        // Tested after snapping, which may have changed the position. A negative result of
        // createForTool counts as nothing created.
        if (m_p.select.IsObjectInsideLegalDrawingArea(pos))
            created = m_p.newObjects.createForTool(pos, tool, true) >= 0;
        else
            Sound::get().beep();
    }
    m_dragStarting = true;
    emit pointerToolRequested();
    m_p.lines.UndoOff();
    m_p.objects.UndoOff();
    // A newly made object is not duplicated, even with Ctrl held.
    const bool duplicate = s.bCtrlDown && !created;
    // Optional, because only a duplicating drop suspends rendering; declared out here so that the
    // suspension also covers the move below.
    std::optional<PaintSuspender> suspended;
    if (duplicate) {
        suspended.emplace(s);
        SelectionDuplicate(m_p.select, m_p.objects, m_p.lines).DuplicateSelection(s.options.GenerateGuids);
    }
    if (!created)
        m_p.select.MoveSelectedObjects(x, y);
    else if (s.bRepaintEnabled)
        m_p.renderer.RenderPage();
    if (duplicate) {
        // Repeated because the duplication and the move both ran after the first UndoOff calls.
        m_p.lines.UndoOff();
        m_p.objects.UndoOff();
        m_p.commands.ResetUndoMenu();
        suspended->restore();
        m_p.renderer.RenderPage();
    }
    // Released last: the choice to duplicate and the request for the pointer tool both come before
    // it and depend on Ctrl.
    emit ctrlDownRequested(false);
}

QPointF ManualDrag::globalToPage(const QPointF& global) const
{
    // At 15 twips per pixel, plane pixel (200, 100) becomes page point (3000, 1500).
    return QPointF(m_p.plane.mapFromGlobal(global)) * MainWinState::TwipsPerPixel;
}

bool ManualDrag::overPage(const QPointF& global) const
{
    // Both tests are needed: the plane can reach beyond the visible viewport, and the viewport can
    // show space beside the plane.
    const QPoint g = global.toPoint();
    return m_p.view.rect().contains(m_p.view.mapFromGlobal(g)) &&
           m_p.plane.rect().contains(m_p.plane.mapFromGlobal(g));
}

bool ManualDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_dragging)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPointF pt = globalToPage(me->globalPosition());
        DragOver(float(pt.x()), float(pt.y()));
        // Returning true keeps the move from the widget under the pointer.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPointF pt = globalToPage(me->globalPosition());
        // Ctrl held at the drop duplicates, whoever kept the key's state before.
        if (me->modifiers().testFlag(Qt::ControlModifier))
            emit ctrlDownRequested(true);
        if (overPage(me->globalPosition()))
            DragDrop(float(pt.x()), float(pt.y()));
        else
            dropOutside();
        emit noAutoScrollRequested(true);
        emit released();
        // The drag took over the press: the object store lets go of it with a release of no button.
        m_p.objects.MouseUp(0, 0, float(pt.x()), float(pt.y()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Further presses are swallowed, so a second button cannot start another action during the
        // drag.
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
