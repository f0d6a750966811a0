#include "ToolPad.h"

#include "ConnectedObject.h"
#include "MainWinState.h"
#include "NewObjects.h"
#include "PageMediator.h"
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

ToolPad::ToolPad(PageMediator& mediator) : m_m(mediator)
{
    m_timerToolToPointer.setSingleShot(true);
    m_timerToolToPointer.setInterval(PointerPause);
    connect(&m_timerToolToPointer, &QTimer::timeout, this, [this] {
        m_m.selectTool(ToolId::Pointer);
        m_m.setPlaneCursor(false);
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
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ToolPad::ToolClicked(int toolId, int Button)
{
    if (Button == MouseCode::RightButton) {
        m_m.ShowDefaultsWindow(toolId == ToolId::Line ? 1 : toolId == ToolId::Link ? 3 : 2);
        return;
    }
    if (Button != MouseCode::LeftButton)
        return;
    if (toolId == ToolId::Line)
        m_m.clearSelections();
    m_m.setPlaneCursor(toolId != ToolId::Pointer);
    m_m.setActiveTool(toolId);
    m_m.setCreatingByDrag(false);
}

void ToolPad::ToolDoubleClicked(int toolId, int Button)
{
    const PageMediator::Parts& p = m_m.parts();
    if (Button != MouseCode::LeftButton || toolId < ToolId::Rectangle || toolId > ToolId::NewDocumentLink ||
        m_m.dragging())
        return;
    m_m.clearSelections();
    m_m.setPlaneCursor(true);
    m_m.setActiveTool(toolId);
    m_m.setCreatingByDrag(true);
    const int x = p.view.HScroll()->value() + 300;
    const int y = p.view.VScroll()->value() + 1500;
    m_m.DragObject(QRect(QPoint(x, y), m_m.newObjects().sizeForTool(toolId)));
    m_m.setPlaneCursor(false);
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
    static const QStringList keys{QStringLiteral("NW"), QStringLiteral("N"),  QStringLiteral("NE"),
                                  QStringLiteral("E"),  QStringLiteral("SE"), QStringLiteral("S"),
                                  QStringLiteral("SW"), QStringLiteral("W")};
    return int(keys.indexOf(key));
}

void ToolPad::ButtonClick(const QString& ButtonKey)
{
    const PageMediator::Parts& p = m_m.parts();
    if (p.state.iActiveTool == ToolId::Pointer) {
        // A default type the palette has no tool for leaves the pointer: nothing is made.
        const int tool = toolForObjectType(p.objects.ObjectDefaultType());
        if (tool >= 0)
            m_m.selectTool(tool);
    }
    const int direction = directionOfKey(ButtonKey);
    if (direction >= 0)
        m_m.connectedObject().AddConnectedObject(direction, 1);
    m_timerToolToPointer.start();
    if (p.state.bRepaintEnabled)
        p.renderer.RenderPage();
}

void ToolPad::ButtonRightClick()
{
    const PageMediator::Parts& p = m_m.parts();
    p.styleWindows.showObjectDefaults(-4, p.state.options.EnableCustomXML);
}
