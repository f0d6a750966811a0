#include "PageMediator.h"

#include "CommandState.h"
#include "DrawPlane.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageRenderer.h"
#include "PageView.h"

#include "objects/Objects.h"
#include "platform/GeneralFunctions.h"
#include "platform/MouseCodes.h"
#include "selection/Select.h"
#include "selection/SelectPublic.h"
#include "selection/ToolBox.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <cmath>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int NoScrollPause = 1500; // ms without drag-over scrolling after objects were placed

std::vector<ObjectRef> firstN(const QList<ObjectRef>& list, int n)
{
    return std::vector<ObjectRef>(list.begin(), list.begin() + std::min<qsizetype>(n, list.size()));
}
} // namespace

PageMediator::PageMediator(const Parts& parts, QObject* parent) : QObject(parent), m_p(parts)
{
    m_timerNoScroll.setSingleShot(true);
    m_timerNoScroll.setInterval(NoScrollPause);
    connect(&m_timerNoScroll, &QTimer::timeout, this, [this] { m_p.state.bNoDragScroll = false; });
    // While the page scrolls under a mouse held still, what the drag draws follows the page.
    m_p.view.onRepeatAutoScroll = [this](float x, float y) {
        planeMouseMove(MouseCode::LeftButton, 0, x, y);
    };
    m_p.view.onRepeatDragOver = [this](float x, float y) { DragOver(x, y); };
}

PageMediator::~PageMediator()
{
    if (m_dragging)
        qApp->removeEventFilter(this);
}

int PageMediator::LinkIconWidth()
{
    return 81 * MainWinState::TwipsPerPixel;
}

int PageMediator::LinkIconHeight()
{
    return 69 * MainWinState::TwipsPerPixel;
}

void PageMediator::clearSelections()
{
    m_p.lines.ClearSelectedLines();
    m_p.select.ClearSelectedObjects();
}

void PageMediator::renderChanged(const QRect& twips)
{
    if (!m_p.state.bRepaintEnabled)
        return;
    if (m_p.state.bFullRepaintPending || twips.isNull()) {
        m_p.renderer.RenderPage();
        m_p.state.bFullRepaintPending = false;
    } else {
        m_p.renderer.RenderRegion(twips);
    }
}

void PageMediator::resetPageState()
{
    clearSelections();
    if (m_dragging)
        endDrag();
    m_sizingNew = false;
    m_p.state.bRubberBand = false;
    m_p.state.bLineClicked = false;
    m_p.state.bFullRepaintPending = false;
    m_p.state.bDragStarting = false;
    m_p.state.bNoDragScroll = false;
    m_p.state.sngObjectDownX = 0;
    m_p.state.sngObjectDownY = 0;
    m_timerNoScroll.stop();
    m_p.view.stopAutoScroll();
}

// --- objects ---

void PageMediator::ObjectMouseDown(ObjectRef& Obj, int Button, int Shift, float X, float Y)
{
    const double tpp = MainWinState::TwipsPerPixel;
    const bool connectorSpot = std::abs(X - Obj.Pos.Width / 2.0) <= 3 * tpp &&
                               Y >= Obj.Pos.Height - 7 * tpp && Y <= Obj.Pos.Height - 1 * tpp;
    if (!m_p.state.bBrowserMode() && Button == MouseCode::LeftButton && connectorSpot) {
        m_p.toolBox.setActiveTool(1);
        ToolClicked(1, MouseCode::LeftButton);
    }
    if (m_p.select.ObjectMouseDown(m_p.state.iActiveTool, Obj, Button, Shift, X, Y) == 6)
        ChangeToolToPointerIfNeeded();
    m_p.state.sngObjectDownX = X;
    m_p.state.sngObjectDownY = Y;
}

void PageMediator::ObjectMouseMove(ObjectRef& Obj, int Button, int Shift, float X, float Y)
{
    if (X == m_p.state.sngObjectDownX && Y == m_p.state.sngObjectDownY)
        return;
    if (m_p.select.ObjectMouseMove(m_p.state.iActiveTool, Obj, Button, Shift, X, Y) == 3)
        ChangeToolToPointerIfNeeded();
}

void PageMediator::ObjectMouseUp(ObjectRef& Obj, int Button, int Shift, float X, float Y)
{
    if (Button == MouseCode::RightButton && X > 0 && X < Obj.Pos.Width && Y > 0 && Y < Obj.Pos.Height &&
        showObjectPopup)
        showObjectPopup(Obj, QCursor::pos());
    m_p.select.ObjectMouseUp(m_p.state.iActiveTool, Obj, Button, Shift, X, Y);
}

void PageMediator::ObjectDragOver(float X, float Y)
{
    if (m_p.state.bDragStarting) {
        m_p.select.DragInProgress(X, Y);
        m_p.state.bDragStarting = false;
    }
}

void PageMediator::RefreshScreen()
{
    if (m_p.state.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

// --- selection ---

void PageMediator::MovingObjectIsCoordinateOK(float& x, float& Y, const QList<ObjectRef>& Obj)
{
    m_p.objects.FixCoordinatesAccordingToOtherObjects(x, Y, std::vector<ObjectRef>(Obj.begin(), Obj.end()));
}

void PageMediator::DrawLineGraphics(const ObjectRef& srcObj)
{
    ObjectRef dst;
    if (m_p.objects.GetObjectOnXY(m_p.state.sngLastPlaneX, m_p.state.sngLastPlaneY, dst) >= 0) {
        if (dst.Bs.ID != srcObj.Bs.ID)
            m_p.lines.DrawLine(321, srcObj, dst, true, m_p.state.options.GenerateGuids);
    }
    ChangeToolToPointerIfNeeded();
    if (m_p.state.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

void PageMediator::EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText,
                               int NumberOfSelected)
{
    m_p.commands.EnableMenus(lSelection, lUndoStatus, sUndoText);
    if (lSelection == -1 && lUndoStatus != 0)
        m_p.objects.UndoOff();
    if (!setStatusText)
        return;
    switch (lSelection) {
    case 0: {
        const int n = m_p.objects.GetNumberOfObjects();
        setStatusText(n == 0 ? QStringLiteral("Ready")
                             : QString::number(n) +
                                   (n == 1 ? QStringLiteral(" object") : QStringLiteral(" objects")));
        break;
    }
    case 1:
        setStatusText(QStringLiteral("1 object selected"));
        break;
    case 2:
    case 3:
        setStatusText(QString::number(NumberOfSelected) + QStringLiteral(" objects selected"));
        break;
    default:
        break;
    }
}

void PageMediator::SizeOfSelectionArea(int X1, int Y1, int X2, int Y2)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    std::vector<ObjectRecord> all;
    m_p.objects.GetFullCopyOfData(all);
    m_p.select.ClearSelectedObjects();
    m_p.select.setHandleDrawEnabled(false);
    for (const ObjectRecord& r : all)
        SelectPublic::ToggleSelectionInArea(m_p.select, r.Obj, X1, Y1, X2, Y2);
    m_p.select.SelectObjectEnd();
    m_p.select.setHandleDrawEnabled(true);
    m_p.select.ShowHandles();
}

void PageMediator::SizeOfNewObject(ObjectPos& Pos)
{
    const int tool = m_p.state.iActiveTool;
    if (tool == 6 || tool == 7) {
        Pos.Width = std::max(Pos.Width, LinkIconWidth());
        Pos.Height = std::max(Pos.Height, LinkIconHeight());
    }
    CreateNewObject(Pos, tool, true);
}

void PageMediator::SelectionCoordinates(int X1, int Y1, int X2, int Y2)
{
    if (!m_p.state.bReadOnly)
        DragObject(QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)));
}

void PageMediator::MoveResizeObject(const QList<ObjectRef>& Obj, const QList<bool>& /*Resize*/,
                                    int lNumberOfData)
{
    const int n = std::min<int>(lNumberOfData, Obj.size());
    // The region to render again: where the objects were and where they are now, with the lines
    // that end at them.
    QRect region;
    std::vector<int> moved;
    for (int i = 0; i < n; ++i) {
        const int index = Obj[i].Bs.Index;
        if (index >= 0 && index < m_p.objects.SlotCount())
            region |= PageRenderer::objectExtent(m_p.objects.Slot(index).Obj.Pos);
        region |= PageRenderer::objectExtent(Obj[i].Pos);
        moved.push_back(index);
    }
    region |= m_p.lines.linesExtent(moved);
    const std::vector<ObjectRef> batch = firstN(Obj, n);
    m_p.lines.ObjectMovedOrResized(batch, n);
    m_p.objects.ObjectMovedOrResized(batch, n);
    region |= m_p.lines.linesExtent(moved);
    renderChanged(region);
}

// --- tool palette ---

void PageMediator::ToolClicked(int toolId, int Button)
{
    if (Button == MouseCode::RightButton) {
        ShowDefaultsWindow(toolId == 1 ? 1 : toolId == 6 ? 3 : 2, mainWindow);
        return;
    }
    if (Button != MouseCode::LeftButton)
        return;
    m_p.state.iActiveTool = toolId;
    if (setPlaneCursor)
        setPlaneCursor(toolId != 0);
    if (toolId == 1)
        clearSelections();
    m_p.state.bCreatingByDrag = false;
}

void PageMediator::ToolDoubleClicked(int& toolId, int& Button)
{
    if (Button != MouseCode::LeftButton || toolId < 2 || toolId > 7 || m_dragging)
        return;
    clearSelections();
    m_p.state.iActiveTool = toolId;
    m_p.state.bCreatingByDrag = true;
    const bool link = toolId == 6 || toolId == 7;
    const int w = link ? LinkIconWidth() : m_p.objects.ObjectDefaultWidth();
    const int h = link ? LinkIconHeight() : m_p.objects.ObjectDefaultHeight();
    const int left = m_p.view.HScroll()->value() + 300;
    const int top = m_p.view.VScroll()->value() + 1500;
    DragObject(QRect(left, top, w, h));
}

void PageMediator::ShowPropertiesWindow(QWidget* mainwin)
{
    QList<ObjectRef> selected;
    ObjectRef active;
    const int n = m_p.select.GetSelectedObjects(selected, &active);
    const QPoint corner = mainwin ? mainwin->pos() * MainWinState::TwipsPerPixel : QPoint();
    const bool wasEnabled = m_p.state.bRepaintEnabled;
    m_p.state.bRepaintEnabled = false;
    bool changed = false;
    if (n == 1) {
        changed = m_p.objects.ShowObjectStyleWindow(active.Bs.Index, {}, m_p.state.bBrowserMode(), corner.x(),
                                                    corner.y(), QString(), m_p.state.sCurrentDocument(),
                                                    m_p.state.options.EnableCustomXML, mainwin);
    } else if (n > 1) {
        const std::vector<ObjectRef> list(selected.begin(), selected.end());
        changed = m_p.objects.ShowObjectStyleWindow(-2, list, m_p.state.bBrowserMode(), corner.x(),
                                                    corner.y(), QString(), m_p.state.sCurrentDocument(),
                                                    m_p.state.options.EnableCustomXML, mainwin);
    } else if (m_p.lines.GetNumberOfSelectedLines() > 0) {
        changed = m_p.lines.ShowLineStyleWindow(false, m_p.state.bBrowserMode(), corner.x(), corner.y(),
                                                m_p.state.options.EnableCustomXML, mainwin);
    }
    m_p.state.bRepaintEnabled = wasEnabled;
    if (changed) {
        m_p.commands.ResetUndoMenu();
        m_p.renderer.RenderPage();
    }
}

void PageMediator::ShowDefaultsWindow(int show, QWidget* mainwin)
{
    clearSelections();
    const QPoint corner = mainwin ? mainwin->pos() * MainWinState::TwipsPerPixel : QPoint();
    const bool wasEnabled = m_p.state.bRepaintEnabled;
    m_p.state.bRepaintEnabled = false;
    if (show == 1)
        m_p.lines.ShowLineStyleWindow(true, m_p.state.bBrowserMode(), corner.x(), corner.y(),
                                      m_p.state.options.EnableCustomXML, mainwin);
    else
        m_p.objects.ShowObjectStyleWindow(show == 3 ? -3 : -1, {}, m_p.state.bBrowserMode(), corner.x(),
                                          corner.y(), QString(), m_p.state.sCurrentDocument(),
                                          m_p.state.options.EnableCustomXML, mainwin);
    m_p.state.bRepaintEnabled = wasEnabled;
}

void PageMediator::ChangeToolToPointerIfNeeded()
{
    if (m_p.toolBox.CtrlDown())
        return;
    m_p.toolBox.setActiveTool(0);
    m_p.state.iActiveTool = 0;
    if (setPlaneCursor)
        setPlaneCursor(false);
}

int PageMediator::CreateNewObject(ObjectPos Pos, int ToolId, bool bSelect)
{
    int type = 0;
    switch (ToolId) {
    case 2:
        type = ObjectKind::Rectangle;
        break;
    case 3:
        type = ObjectKind::RoundRectangle;
        break;
    case 4:
        type = ObjectKind::Ellipse;
        break;
    case 5:
        type = ObjectKind::Text;
        break;
    case 6:
        type = ObjectKind::Link;
        break;
    default:
        // A new page document with a link to it comes with the documents.
        return 0;
    }
    Objects& store = m_p.objects;
    const int attributes = type == ObjectKind::Link ? store.LinkAttribute() : ObjectAttributeFlags::Shape;
    const int index = store.CreateObject(type, attributes, Pos, m_p.state.options.GenerateGuids);
    if (bSelect) {
        ObjectRef obj;
        store.GetObjectData(index, obj);
        clearSelections();
        m_p.select.SelectObject(false, obj);
        m_p.select.SelectObjectEnd();
        m_p.select.ShowHandles();
    }
    m_p.commands.ResetUndoMenu();
    m_p.renderer.RenderRegion(PageRenderer::objectExtent(Pos));
    return index;
}

// --- lines ---

void PageMediator::LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText)
{
    if (lSelection == -1) {
        m_p.commands.EnableMenus(-1, lUndoStatus, sUndoText);
        return;
    }
    // Properties follows the line selection while no object is selected.
    if (m_p.select.GetNumberOfSelectedObjects() == 0)
        m_p.commands.EnableMenus(0, 0, QString());
}

void PageMediator::LineClicked(int InternalLineID, int Button, int)
{
    if (Button == MouseCode::RightButton && showLinePopup)
        showLinePopup(InternalLineID, QCursor::pos());
    if (m_p.toolBox.ActiveTool() != 0) {
        m_p.toolBox.setActiveTool(0);
        ToolClicked(0, MouseCode::LeftButton);
    }
}

// --- the page's mouse ---

void PageMediator::planeMouseDown(int Button, int Shift, float x, float y)
{
    m_p.state.bNoAutoScroll = false;
    m_p.state.sngLastPlaneX = x;
    m_p.state.sngLastPlaneY = y;
    m_p.state.bLineClicked = false;
    const int tool = m_p.state.iActiveTool;
    if (tool <= 1) {
        if (tool == 0) {
            int b = Button, s = Shift;
            float px = x, py = y;
            if (m_p.lines.PlaneClick(b, s, px, py)) {
                m_p.state.bLineClicked = true;
                return;
            }
        }
        float ox = x, oy = y;
        if (m_p.objects.MouseDown(Button, Shift, ox, oy, -1)) {
            m_p.lines.ClearSelectedLines();
            return;
        }
        if (Button == MouseCode::RightButton && showPagePopup)
            showPagePopup(x, y, QCursor::pos());
        if (Button != MouseCode::LeftButton)
            return;
        if (tool == 1)
            ChangeToolToPointerIfNeeded();
        m_p.lines.ClearSelectedLines();
        m_p.state.bRubberBand = true;
        m_p.select.AreaInit(x, y);
        return;
    }
    if (Button != MouseCode::LeftButton)
        return;
    m_p.lines.ClearSelectedLines();
    m_p.select.ClearSelectedObjects();
    float sx = x, sy = y;
    m_p.select.InitNewObjectSize(sx, sy);
    m_sizingNew = true;
}

void PageMediator::planeMouseMove(int Button, int Shift, float x, float y)
{
    m_p.state.sngLastPlaneX = x;
    m_p.state.sngLastPlaneY = y;
    const bool left = (Button & MouseCode::LeftButton) != 0;
    if (m_p.state.bRubberBand) {
        m_p.select.AreaMouseMove(x, y);
    } else if (m_sizingNew) {
        if (left) {
            float sx = x, sy = y;
            m_p.select.SizeNewObject(0, Button, Shift, sx, sy);
        }
    } else if (left) {
        m_p.objects.MouseMove(Button, Shift, x, y);
    }
    if (left && !m_p.state.bNoAutoScroll && !m_dragging)
        AutoScrollToPoint(x, y);
}

void PageMediator::planeMouseUp(int Button, int Shift, float x, float y)
{
    if (m_p.state.bRubberBand) {
        m_p.state.bRubberBand = false;
        m_p.select.AreaEnd(x, y);
    } else {
        m_p.objects.MouseUp(Button, Shift, x, y);
    }
    if (Button == MouseCode::LeftButton && m_sizingNew) {
        m_sizingNew = false;
        m_p.lines.ClearSelectedLines();
        m_p.select.SizeNewObjectEnd();
        ChangeToolToPointerIfNeeded();
    }
    m_p.state.bNoAutoScroll = true;
    m_p.view.stopAutoScroll();
}

void PageMediator::AutoScrollToPoint(float x, float y)
{
    m_p.view.AutoScrollToPoint(x, y);
}

// --- the manual drag ---

void PageMediator::DragObject(const QRect& twips)
{
    m_dragRect = twips;
    // The selection's frame keeps the place where it was grabbed (the last point the page saw); a
    // frame that starts away from the pointer (a tool dragged from the palette) follows with its
    // corner under the pointer.
    const QPointF pointer(m_p.state.sngLastPlaneX, m_p.state.sngLastPlaneY);
    m_dragGrab = twips.contains(pointer.toPoint()) ? pointer - QPointF(twips.topLeft()) : QPointF(0, 0);
    m_p.plane.placeDragRect(twips);
    m_p.plane.DragRect()->show();
    m_p.state.bDragStarting = true;
    if (!m_dragging) {
        m_dragging = true;
        qApp->installEventFilter(this);
    }
}

void PageMediator::DragOver(float x, float y)
{
    if (!m_dragging)
        return;
    m_p.state.sngLastPlaneX = x;
    m_p.state.sngLastPlaneY = y;
    m_dragRect.moveTopLeft((QPointF(x, y) - m_dragGrab).toPoint());
    m_p.plane.placeDragRect(m_dragRect);
    if (m_p.state.bReadOnly || m_p.state.bNoDragScroll)
        return;
    if (m_p.state.bDragStarting) {
        m_p.select.DragInProgress(x, y);
        m_p.state.bDragStarting = false;
    }
    if (m_p.view.DragOver(x, y) != ScrollRules::None)
        m_p.state.bFullRepaintPending = true;
}

void PageMediator::endDrag()
{
    m_dragging = false;
    qApp->removeEventFilter(this);
    m_p.plane.DragRect()->hide();
    m_p.view.stopAutoScroll();
}

void PageMediator::DragDrop(float x, float y)
{
    if (!m_dragging)
        return;
    endDrag();
    if (m_p.state.bCreatingByDrag) {
        m_p.state.bCreatingByDrag = false;
        const QPoint corner = (QPointF(x, y) - m_dragGrab).toPoint();
        CreateNewObject({corner.x(), corner.y(), m_dragRect.width(), m_dragRect.height()},
                        m_p.state.iActiveTool, true);
        m_p.state.bNoDragScroll = true;
        m_timerNoScroll.start();
    } else {
        m_p.select.MoveSelectedObjects(x, y);
    }
    ChangeToolToPointerIfNeeded();
}

QPointF PageMediator::globalToPage(const QPointF& global) const
{
    return QPointF(m_p.plane.mapFromGlobal(global)) * MainWinState::TwipsPerPixel;
}

bool PageMediator::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_dragging)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPointF p = globalToPage(me->globalPosition());
        DragOver(float(p.x()), float(p.y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        const QPointF p = globalToPage(me->globalPosition());
        const QPoint pixel = m_p.plane.mapFromGlobal(me->globalPosition().toPoint());
        // A drop outside the visible page is no drop: the drag simply ends.
        const QWidget* viewport = &m_p.view;
        if (viewport->rect().contains(viewport->mapFromGlobal(me->globalPosition().toPoint())) &&
            m_p.plane.rect().contains(pixel)) {
            DragDrop(float(p.x()), float(p.y()));
        } else {
            endDrag();
            m_p.state.bCreatingByDrag = false;
        }
        m_p.state.bNoAutoScroll = true;
        m_sizingNew = false;
        // The drag took over the press: the object store lets go of it with a release of no button.
        m_p.objects.MouseUp(0, 0, float(p.x()), float(p.y()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
