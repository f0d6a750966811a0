/*
 * Turns clicks on the palette and the direction pad into signals and calls on the parts it was
 * given. It keeps no active tool of its own: it reads that from the shared state and asks for
 * changes by signal. A pad click picks a tool if the pointer is active, adds the connected object,
 * then starts the timer that brings the pointer back.
 */
#include "ToolPad.h"

#include "ConnectedObject.h"
#include "MainWinState.h"
#include "ManualDrag.h"
#include "NewObjects.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "StyleWindows.h"

#include "objects/Objects.h"
#include "platform/MouseCodes.h"
#include "selection/SelectionTypes.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>

ToolPad::ToolPad(const Parts& parts) : m_p(parts)
{
    // Each pad click restarts this countdown, so clicks less than 250 ms apart keep the tool, and
    // the pointer returns once, after the last.
    m_timerToolToPointer.setSingleShot(true);
    m_timerToolToPointer.setInterval(PointerPause);
    connect(&m_timerToolToPointer, &QTimer::timeout, this, [this] {
        emit selectToolRequested(ToolId::Pointer);
        emit planeCursorRequested(false);
    });
}

void ToolPad::setPad(const std::array<qvtToolbar*, 4>& pad, QWidget* cover)
{
    for (qvtToolbar* tb : pad) {
        if (!tb)
            continue;
        connect(tb, &qvtToolbar::ButtonClick, this, [this](int, const QString& key) { ButtonClick(key); });
        connect(tb, &qvtToolbar::ButtonRightClick, this, [this](int, const QString&, bool& CancelBeep) {
            CancelBeep = true;
            ButtonRightClick();
        });
    }
    m_cover = cover;
    if (cover)
        cover->installEventFilter(this);
}

bool ToolPad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cover && event->type() == QEvent::MouseButtonPress) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            ButtonRightClick();
        // Every press on the cover is consumed, so a left click there does nothing; only the right
        // button has an effect.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ToolPad::ToolClicked(int toolId, int Button)
{
    if (Button == MouseCode::RightButton) {
        emit defaultsWindowRequested(toolId == ToolId::Line ? 1 : toolId == ToolId::Link ? 3 : 2);
        return;
    }
    if (Button != MouseCode::LeftButton)
        return;
    // Selections are cleared before the line tool becomes active; the other tools leave them as
    // they are.
    if (toolId == ToolId::Line)
        emit clearSelectionsRequested();
    emit planeCursorRequested(toolId != ToolId::Pointer);
    emit activeToolRequested(toolId);
    emit creatingByDragRequested(false);
}

void ToolPad::ToolDoubleClicked(int toolId, int Button)
{
    // Only tools numbered from Rectangle to NewDocumentLink can be dragged out, and a drag already
    // under way is not started again.
    if (Button != MouseCode::LeftButton || toolId < ToolId::Rectangle || toolId > ToolId::NewDocumentLink ||
        m_p.drag.dragging())
        return;
    emit clearSelectionsRequested();
    emit planeCursorRequested(true);
    emit activeToolRequested(toolId);
    emit creatingByDragRequested(true);
    // The scroll values are added so that the new object starts at the same place in the visible
    // part of the page, however far it is scrolled.
    const int x = m_p.view.HScroll()->value() + 300;
    const int y = m_p.view.VScroll()->value() + 1500;
    m_p.drag.DragObject(QRect(QPoint(x, y), m_p.newObjects.sizeForTool(toolId)));
    emit planeCursorRequested(false);
}

int ToolPad::toolForObjectType(int objectType)
{
    switch (objectType) {
    case ObjectKind::Rectangle:
        return ToolId::Rectangle;
    case ObjectKind::Ellipse:
        return ToolId::Ellipse;
    case ObjectKind::RoundRectangle:
        return ToolId::RoundRectangle;
    case ObjectKind::Link:
        return ToolId::Link;
    case ObjectKind::Text:
        return ToolId::Text;
    default:
        return -1;
    }
}

int ToolPad::directionOfKey(const QString& key)
{
    // The position in this list is the direction number, clockwise from the top left: "NW" is 0,
    // "E" is 3, "W" is 7. An unknown key gives -1, and case counts.
    static const QStringList keys{QStringLiteral("NW"), QStringLiteral("N"),  QStringLiteral("NE"),
                                  QStringLiteral("E"),  QStringLiteral("SE"), QStringLiteral("S"),
                                  QStringLiteral("SW"), QStringLiteral("W")};
    return int(keys.indexOf(key));
}

void ToolPad::ButtonClick(const QString& ButtonKey)
{
    // A tool that is already active is kept; only the pointer is replaced, by the tool for the
    // default object type. This comes before the object is added.
    if (m_p.state.iActiveTool == ToolId::Pointer) {
        // A default type the palette has no tool for leaves the pointer: nothing is made.
        const int tool = toolForObjectType(m_p.objects.ObjectDefaultType());
        if (tool >= 0)
            emit selectToolRequested(tool);
    }
    const int direction = directionOfKey(ButtonKey);
    if (direction >= 0)
        m_p.connected.AddConnectedObject(direction, 1);
    // Started even when the key was unknown and nothing was added, so the pointer comes back in
    // that case too.
    m_timerToolToPointer.start();
    if (m_p.state.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

void ToolPad::ButtonRightClick()
{
    m_p.styleWindows.showObjectDefaults(-4, m_p.state.options.EnableCustomXML);
}
