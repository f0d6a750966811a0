#include "ManualDrag.h"

#include "CommandState.h"
#include "DrawPlane.h"
#include "MainWinState.h"
#include "NewObjects.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "PaintSuspender.h"
#include "SelectionDuplicate.h"

#include "objects/Objects.h"
#include "platform/GeneralFunctions.h"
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

ManualDrag::ManualDrag(PageMediator& mediator) : m_m(mediator)
{
    m_timerNoScroll.setSingleShot(true);
    m_timerNoScroll.setInterval(NoScrollPause);
    connect(&m_timerNoScroll, &QTimer::timeout, this, [this] { m_m.setNoDragScroll(false); });
}

ManualDrag::~ManualDrag()
{
    if (m_dragging)
        qApp->removeEventFilter(this);
}

void ManualDrag::DragObject(const QRect& twips)
{
    const PageMediator::Parts& p = m_m.parts();
    m_frame = twips;
    // The selection's frame keeps the place where it was grabbed; a frame that starts away from
    // the pointer (a tool dragged from the palette) follows with its centre under the pointer,
    // where the object will be made.
    const QPointF pointer(p.state.sngLastPlaneX, p.state.sngLastPlaneY);
    m_grab = twips.contains(pointer.toPoint()) && !p.state.bCreatingByDrag
                 ? pointer - QPointF(twips.topLeft())
                 : QPointF(twips.width() / 2.0, twips.height() / 2.0);
    p.plane.placeDragRect(twips);
    p.plane.DragRect()->show();
    p.state.bDragStarting = true;
    if (!m_dragging) {
        m_dragging = true;
        qApp->installEventFilter(this);
    }
}

void ManualDrag::DragOver(float x, float y)
{
    if (!m_dragging)
        return;
    const PageMediator::Parts& p = m_m.parts();
    m_m.setLastPlanePoint(x, y);
    m_frame.moveTopLeft((QPointF(x, y) - m_grab).toPoint());
    p.plane.placeDragRect(m_frame);
    dragStartOver(x, y);
    if (p.state.bReadOnly || p.state.bNoDragScroll)
        return;
    if (p.view.DragOver(x, y) != ScrollRules::None)
        m_m.requestFullRepaint();
}

void ManualDrag::dragStartOver(float x, float y)
{
    const PageMediator::Parts& p = m_m.parts();
    if (p.state.bDragStarting) {
        p.select.DragInProgress(x, y);
        dragStartTaken();
    }
}

void ManualDrag::dragStartTaken()
{
    m_m.parts().state.bDragStarting = false;
}

void ManualDrag::endDrag()
{
    m_dragging = false;
    qApp->removeEventFilter(this);
    const PageMediator::Parts& p = m_m.parts();
    p.plane.DragRect()->hide();
    p.view.stopAutoScroll();
}

void ManualDrag::cancel()
{
    if (m_dragging)
        endDrag();
}

void ManualDrag::dropOutside()
{
    const PageMediator::Parts& p = m_m.parts();
    if (m_dragging)
        endDrag();
    p.toolBox.ResetShadow();
    m_m.setCreatingByDrag(false);
    m_m.setCtrlDown(false);
    // Refused as a move beyond the page is refused.
    Sound::get().beep();
}

void ManualDrag::DragDrop(float x, float y)
{
    if (m_dragging)
        endDrag();
    const PageMediator::Parts& p = m_m.parts();
    MainWinState& s = p.state;
    p.toolBox.ResetShadow();
    if (s.bReadOnly)
        return;
    bool created = false;
    if (s.bCreatingByDrag) {
        m_m.setCreatingByDrag(false);
        p.select.ClearSelectedObjects();
        p.lines.ClearSelectedLines();
        m_m.setNoDragScroll(true);
        m_timerNoScroll.start();
        x += DropShift;
        y += DropShift;
        Objects& store = p.objects;
        const int tool = s.iActiveTool;
        float left = float(roundHalfEven(x - store.ObjectDefaultWidth() / 2.0));
        float top = float(roundHalfEven(y - store.ObjectDefaultHeight() / 2.0));
        ObjectRef none;
        none.Bs.Index = -999; // no object is left out of the snapping
        store.FixCoordinatesAccordingToOtherObjects(left, top, {none});
        const QSize size = m_m.newObjects().sizeForTool(tool);
        const ObjectPos pos{roundHalfEven(left), roundHalfEven(top), size.width(), size.height()};
        if (p.select.IsObjectInsideLegalDrawingArea(pos))
            created = m_m.newObjects().createForTool(pos, tool, true) >= 0;
        else
            Sound::get().beep();
    }
    s.bDragStarting = true;
    m_m.ChangeToolToPointerIfNeeded();
    p.lines.UndoOff();
    p.objects.UndoOff();
    const bool duplicate = s.bCtrlDown && !created;
    std::optional<PaintSuspender> suspended;
    if (duplicate) {
        suspended.emplace(s);
        SelectionDuplicate(p.select, p.objects, p.lines).DuplicateSelection(s.options.GenerateGuids);
    }
    if (!created)
        p.select.MoveSelectedObjects(x, y);
    else if (s.bRepaintEnabled)
        p.renderer.RenderPage();
    if (duplicate) {
        p.lines.UndoOff();
        p.objects.UndoOff();
        m_m.parts().commands.ResetUndoMenu();
        suspended->restore();
        p.renderer.RenderPage();
    }
    m_m.setCtrlDown(false);
}

QPointF ManualDrag::globalToPage(const QPointF& global) const
{
    return QPointF(m_m.parts().plane.mapFromGlobal(global)) * MainWinState::TwipsPerPixel;
}

bool ManualDrag::overPage(const QPointF& global) const
{
    const PageMediator::Parts& p = m_m.parts();
    const QPoint g = global.toPoint();
    return p.view.rect().contains(p.view.mapFromGlobal(g)) &&
           p.plane.rect().contains(p.plane.mapFromGlobal(g));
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
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const PageMediator::Parts& p = m_m.parts();
        const QPointF pt = globalToPage(me->globalPosition());
        // Ctrl held at the drop duplicates, whoever kept the key's state before.
        if (me->modifiers().testFlag(Qt::ControlModifier))
            m_m.setCtrlDown(true);
        if (overPage(me->globalPosition()))
            DragDrop(float(pt.x()), float(pt.y()));
        else
            dropOutside();
        m_m.setNoAutoScroll(true);
        m_m.planeReleasedByDrag();
        // The drag took over the press: the object store lets go of it with a release of no button.
        p.objects.MouseUp(0, 0, float(pt.x()), float(pt.y()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
