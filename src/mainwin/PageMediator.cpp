/*
 * Sits between the page's events (mouse, tool palette, selection, lines, menus) and the helpers
 * that act on them. Events come in as method calls and are passed on to the mouse router, the
 * drag, the tool pad, the selection or the lines. Those helpers answer with signals, which are
 * tied here to small setters that write the shared window state, such as the active tool and the
 * scroll flags. Tool changes pass a check that the page may be edited. Changes to objects end in a
 * render of the touched region or, when a full repaint is pending, of the whole page.
 */
#include "PageMediator.h"

#include "CommandState.h"
#include "ConnectedObject.h"
#include "DrawPlane.h"
#include "MainWinState.h"
#include "ManualDrag.h"
#include "NewObjects.h"
#include "PageLines.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "PlaneMouseRouter.h"
#include "StyleWindows.h"
#include "ToolPad.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "objects/Objects.h"
#include "platform/BusyPointer.h"
#include "platform/MouseCodes.h"
#include "selection/Select.h"
#include "selection/SelectErrorBox.h"
#include "selection/SelectPublic.h"
#include "selection/ToolBox.h"

#include <QCursor>

using GeneralFunctions::roundHalfEven;

// Helpers made earlier are handed to later ones: the new-object maker goes into the drag, both go
// into the connected-object helper, and all three into the tool pad. C++ initialises members in
// the order they are declared, so the header has to keep this order, with mainWindow and m_p ahead
// of the helpers.
PageMediator::PageMediator(const Parts& parts, QObject* parent)
    : QObject(parent), mainWindow(&parts.window.widget()), m_p(parts),
      m_newObjects(std::make_unique<NewObjects>(NewObjects::Parts{
          m_p.state, m_p.objects, m_p.lines, m_p.select, m_p.renderer, m_p.commands, *mainWindow})),
      m_drag(std::make_unique<ManualDrag>(ManualDrag::Parts{m_p.state, m_p.objects, m_p.lines, m_p.select,
                                                            m_p.toolBox, m_p.renderer, m_p.view, m_p.plane,
                                                            m_p.commands, *m_newObjects})),
      m_connected(std::make_unique<ConnectedObject>(
          ConnectedObject::Parts{m_p.state, m_p.objects, m_p.lines, m_p.select, *m_newObjects, *m_drag})),
      m_toolPad(
          std::make_unique<ToolPad>(ToolPad::Parts{m_p.state, m_p.objects, m_p.view, m_p.renderer,
                                                   m_p.styleWindows, *m_newObjects, *m_connected, *m_drag})),
      m_router(std::make_unique<PlaneMouseRouter>(
          PlaneMouseRouter::Parts{m_p.state, m_p.objects, m_p.lines, m_p.select, m_p.view, m_p.styleWindows,
                                  *m_drag, m_p.properties}))
{
    connectHelpers();
    // While the page scrolls under a mouse held still, what the drag draws follows the page.
    m_p.view.onRepeatAutoScroll = [this](float x, float y) {
        // The repeat is replayed as a move with the left button down and no modifier keys.
        planeMouseMove(MouseCode::LeftButton, 0, x, y);
    };
    m_p.view.onRepeatDragOver = [this](float x, float y) { DragOver(x, y); };
}

PageMediator::~PageMediator() = default;

// Helpers ask for changes by signal and the mediator carries them out. Sender and receiver live in
// the same thread, so Qt calls the slot directly, and the state is already changed when the
// helper's emit returns.
void PageMediator::connectHelpers()
{
    NewObjects* made = m_newObjects.get();
    connect(made, &NewObjects::planeRefreshRequested, this, &PageMediator::refreshPlane);

    ManualDrag* drag = m_drag.get();
    connect(drag, &ManualDrag::lastPlanePointRequested, this, &PageMediator::setLastPlanePoint);
    connect(drag, &ManualDrag::noDragScrollRequested, this, &PageMediator::setNoDragScroll);
    connect(drag, &ManualDrag::noAutoScrollRequested, this, &PageMediator::setNoAutoScroll);
    connect(drag, &ManualDrag::creatingByDragRequested, this, &PageMediator::setCreatingByDrag);
    connect(drag, &ManualDrag::ctrlDownRequested, this, &PageMediator::setCtrlDown);
    connect(drag, &ManualDrag::fullRepaintRequested, this, &PageMediator::requestFullRepaint);
    connect(drag, &ManualDrag::pointerToolRequested, this, &PageMediator::ChangeToolToPointerIfNeeded);
    connect(drag, &ManualDrag::released, this, &PageMediator::planeReleasedByDrag);

    connect(m_connected.get(), &ConnectedObject::planeRefreshRequested, this, &PageMediator::refreshPlane);
    connect(m_connected.get(), &ConnectedObject::pageRegionChanged, this, &PageMediator::renderChanged);

    ToolPad* pad = m_toolPad.get();
    connect(pad, &ToolPad::defaultsWindowRequested, this, &PageMediator::ShowDefaultsWindow);
    connect(pad, &ToolPad::clearSelectionsRequested, this, &PageMediator::clearSelections);
    connect(pad, &ToolPad::planeCursorRequested, this, &PageMediator::setPlaneCursor);
    connect(pad, &ToolPad::activeToolRequested, this, &PageMediator::setActiveTool);
    connect(pad, &ToolPad::selectToolRequested, this, &PageMediator::selectTool);
    connect(pad, &ToolPad::creatingByDragRequested, this, &PageMediator::setCreatingByDrag);

    PlaneMouseRouter* router = m_router.get();
    connect(router, &PlaneMouseRouter::showPagePopup, this, &PageMediator::showPagePopup);
    connect(router, &PlaneMouseRouter::followLink, this, &PageMediator::followLink);
    connect(router, &PlaneMouseRouter::lastPlanePointRequested, this, &PageMediator::setLastPlanePoint);
    connect(router, &PlaneMouseRouter::creatingByDragRequested, this, &PageMediator::setCreatingByDrag);
    connect(router, &PlaneMouseRouter::noAutoScrollRequested, this, &PageMediator::setNoAutoScroll);
    connect(router, &PlaneMouseRouter::selectToolRequested, this, &PageMediator::selectTool);
    connect(router, &PlaneMouseRouter::pointerToolRequested, this,
            &PageMediator::ChangeToolToPointerIfNeeded);
    connect(router, &PlaneMouseRouter::planeCursorRequested, this, &PageMediator::setPlaneCursor);
}

int PageMediator::LinkIconWidth()
{
    return NewObjects::LinkIconWidth();
}

int PageMediator::LinkIconHeight()
{
    return NewObjects::LinkIconHeight();
}

void PageMediator::clearSelections()
{
    m_p.lines.ClearSelectedLines();
    m_p.select.ClearSelectedObjects();
}

// Updates the printable-area lines as well as the plane; RefreshScreen does the plane alone. The
// update call only schedules a paint, so several calls in a row cost one.
void PageMediator::refreshPlane()
{
    m_p.plane.update();
    m_p.window.UpdatePrintableAreaLines();
}

void PageMediator::setPlaneCursor(bool cross)
{
    m_p.plane.setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Renders one changed region, in twips. A null rectangle stands for the whole page, and so does a
// pending full repaint, whatever region is passed. While repainting is disabled nothing is
// rendered and the pending flag stays set for a later call.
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

// Drops what mouse work on a page leaves in the selection, the drag, the router and the shared
// state, so that none of it carries over. It cancels the drag and stops both the no-scroll timer
// and auto-scrolling, which could otherwise still fire after the reset.
void PageMediator::resetPageState()
{
    clearSelections();
    m_drag->cancel();
    m_router->reset();
    m_p.state.bFullRepaintPending = false;
    m_drag->dragStartTaken();
    setNoDragScroll(false);
    m_objectDownX = 0;
    m_objectDownY = 0;
    m_drag->TimerNoScroll().stop();
    m_p.view.stopAutoScroll();
}

int PageMediator::CreateNewObject(ObjectPos Pos, int tool, bool bSelect)
{
    return m_newObjects->CreateNewObject(Pos, tool, bSelect);
}

// Goes back to the pointer after another tool has done its work. While the toolbox reports Ctrl
// down, both the tool and the cursor stay as they are.
void PageMediator::ChangeToolToPointerIfNeeded()
{
    if (m_p.toolBox.CtrlDown())
        return;
    selectTool(ToolId::Pointer);
    setPlaneCursor(false);
}

void PageMediator::DragObject(const QRect& twips)
{
    m_drag->DragObject(twips);
}

bool PageMediator::dragging() const
{
    return m_drag->dragging();
}

void PageMediator::DragOver(float x, float y)
{
    m_drag->DragOver(x, y);
}

void PageMediator::DragDrop(float x, float y)
{
    m_drag->DragDrop(x, y);
}

QTimer& PageMediator::TimerNoScroll()
{
    return m_drag->TimerNoScroll();
}

void PageMediator::AutoScrollToPoint(float x, float y)
{
    m_p.view.AutoScrollToPoint(x, y);
}

void PageMediator::planeReleasedByDrag()
{
    m_router->releasedByDrag();
}

void PageMediator::popupMenuClosed()
{
    m_router->reset();
    m_p.lines.popupMenuClosed();
}

bool PageMediator::toolAllowed(int tool) const
{
    // A page that may not be edited keeps the pointer: every other tool makes or joins objects.
    return tool == ToolId::Pointer || m_p.state.mayEditPage();
}

// Writes the shared state only and leaves the toolbox alone; selectTool changes both.
void PageMediator::setActiveTool(int tool)
{
    if (toolAllowed(tool))
        m_p.state.iActiveTool = tool;
}

void PageMediator::selectTool(int tool)
{
    // Tested before the toolbox is touched: setActiveTool would refuse the tool anyway, and the
    // toolbox would then show a different tool from the one in the state.
    if (!toolAllowed(tool))
        return;
    m_p.toolBox.setActiveTool(tool);
    setActiveTool(tool);
}

void PageMediator::setCreatingByDrag(bool on)
{
    m_p.state.bCreatingByDrag = on;
}

void PageMediator::setNoDragScroll(bool on)
{
    m_p.state.bNoDragScroll = on;
}

void PageMediator::setCtrlDown(bool down)
{
    m_p.state.bCtrlDown = down;
}

void PageMediator::setNoAutoScroll(bool on)
{
    m_p.state.bNoAutoScroll = on;
}

// DrawLineGraphics looks for the object at the end of a new line at this point, so it must be
// current before a line is finished.
void PageMediator::setLastPlanePoint(float x, float y)
{
    m_p.state.sngLastPlaneX = x;
    m_p.state.sngLastPlaneY = y;
}

// Renders nothing by itself: the next renderChanged call that finds repainting enabled renders the
// whole page and clears the flag.
void PageMediator::requestFullRepaint()
{
    m_p.state.bFullRepaintPending = true;
}

// --- objects ---

void PageMediator::ObjectMouseDown(ObjectRef& Obj, int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        MainWinState& s = m_p.state;
        m_objectDownX = X;
        m_objectDownY = Y;
        if (!s.bBrowserMode()) {
            // The connector spot: 7 x 7 pixels at the bottom centre of the object.
            const double tpp = MainWinState::TwipsPerPixel;
            const ObjectPos& p = Obj.Pos;
            // Both bounds are inclusive, so a span of 6 pixels' worth of twips covers 7 pixel
            // positions. If a pixel were 15 twips, an object with Left 1000, Top 2000, Width 600
            // and Height 400 would have its centre at 1300 and its spot from 1255 to 1345 across
            // and from 2295 to 2385 down.
            const int cx = roundHalfEven(p.Left + p.Width / 2.0);
            const int xMin = roundHalfEven(cx - 3 * tpp);
            const int xMax = roundHalfEven(xMin + 6 * tpp);
            const int yMin = roundHalfEven(p.Top + p.Height - 7 * tpp);
            const int yMax = roundHalfEven(p.Top + p.Height - tpp);
            // X and Y count from the object's top left corner, so its position is added before
            // comparing. In the example above, a press at X 300, Y 350 becomes 1300, 2350 and hits
            // the spot.
            const int px = roundHalfEven(p.Left + double(X));
            const int py = roundHalfEven(p.Top + double(Y));
            if (Button == MouseCode::LeftButton && px >= xMin && px <= xMax && py >= yMin && py <= yMax) {
                // Done before the selection sees the press, so this same press already starts a
                // line. On a page that may not be edited selectTool refuses, and the press goes on
                // with the current tool.
                selectTool(ToolId::Line);
            }
        }
        if (m_p.select.ObjectMouseDown(s.iActiveTool, Obj, Button, Shift, X, Y) == 6)
            ChangeToolToPointerIfNeeded();
        // Auto-scrolling is allowed from the press on; ObjectMouseUp blocks it again.
        setNoAutoScroll(false);
        mainWindow->setFocus();
    });
}

void PageMediator::ObjectMouseMove(ObjectRef& Obj, int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        // A move that reports exactly the point of the press is not passed on, so a press without
        // real movement does not reach the selection as a move.
        if (X == m_objectDownX && Y == m_objectDownY)
            return;
        if (m_p.select.ObjectMouseMove(m_p.state.iActiveTool, Obj, Button, Shift, X, Y) == 3)
            ChangeToolToPointerIfNeeded();
    });
}

void PageMediator::ObjectMouseUp(ObjectRef& Obj, int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        setNoAutoScroll(true);
        const int type = Obj.Bs.ObjectType;
        // The popup needs a right-button release strictly inside the object: a release on its
        // edge, at 0 or at the full width or height, does not count. Objects of type 2502 and 100
        // get no popup.
        if (Button == MouseCode::RightButton && type != 2502 && type != 100 && X > 0 && X < Obj.Pos.Width &&
            Y > 0 && Y < Obj.Pos.Height)
            emit showObjectPopup(Obj, QCursor::pos());
        // The selection is told of each release, whether or not a popup was asked for.
        m_p.select.ObjectMouseUp(m_p.state.iActiveTool, Obj, Button, Shift, X, Y);
    });
}

void PageMediator::ObjectDragOver(float X, float Y)
{
    m_drag->dragStartOver(X, Y);
}

void PageMediator::RefreshScreen()
{
    m_p.plane.update();
}

// Only the object itself is used. Its extent is rendered directly and not through renderChanged,
// so a pending full repaint stays pending.
void PageMediator::ChangeObject(ObjectRef& Obj, int, int, ColorValue, const QString&, ColorValue, ColorValue,
                                int, int, const QString&, int, bool, bool, bool, bool)
{
    SelectErrorBox::guard([&] {
        m_p.select.ObjectChanged(Obj);
        if (m_p.state.bRepaintEnabled)
            m_p.renderer.RenderRegion(PageRenderer::objectExtent(Obj.Pos));
    });
}

void PageMediator::MoveResizeObject(ObjectRef&, bool&, bool&)
{
    setCreatingByDrag(false);
}

// Called for one object at a time while handle drawing is off. UndoObjectEnd has to follow the
// last one, because it switches drawing on again.
void PageMediator::UndoObject(ObjectRef& Obj)
{
    m_p.select.setHandleDrawEnabled(false);
    m_p.select.SelectObject(true, Obj);
}

// The selection is closed before drawing is enabled, so ShowHandles draws the handles for the
// finished selection and not for each object added.
void PageMediator::UndoObjectEnd()
{
    m_p.select.SelectObjectEnd();
    m_p.select.setHandleDrawEnabled(true);
    m_p.select.ShowHandles();
}

// --- selection ---

void PageMediator::MovingObjectIsCoordinateOK(float& x, float& Y, const QList<ObjectRef>& Obj)
{
    m_p.objects.FixCoordinatesAccordingToOtherObjects(x, Y, std::vector<ObjectRef>(Obj.begin(), Obj.end()));
}

// Finishes a line drawn from srcObj by joining it to the object under the last plane point. When
// there is no object there, or the page may not be edited, no line is made, but the tool still
// falls back and the page is rendered.
void PageMediator::DrawLineGraphics(const ObjectRef& srcObj)
{
    ObjectRef dst;
    if (m_p.state.mayEditPage() &&
        m_p.objects.GetObjectOnXY(m_p.state.sngLastPlaneX, m_p.state.sngLastPlaneY, dst) >= 0) {
        // A line from an object to itself is not made. This return also skips the tool change and
        // the render, so the line tool stays active.
        if (dst.Bs.ID == srcObj.Bs.ID)
            return;
        m_p.lines.DrawLine(321, srcObj, dst, true, m_p.state.options.GenerateGuids);
    }
    ChangeToolToPointerIfNeeded();
    if (m_p.state.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

void PageMediator::EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText,
                               int NumberOfSelected)
{
    SelectErrorBox::guard(
        [&] { m_p.commands.EnableMenus(lSelection, lUndoStatus, sUndoText, NumberOfSelected); });
}

void PageMediator::SizeOfSelectionArea(int X1, int Y1, int X2, int Y2)
{
    const BusyPointer busy;
    std::vector<ObjectRecord> all;
    // On an empty page this returns before handle drawing is switched off, so it cannot be left
    // off.
    if (m_p.objects.GetFullCopyOfData(all) == 0)
        return;
    // Emptied first, so the toggles below start with nothing selected and an earlier selection
    // does not turn them round.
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
    if (tool == ToolId::Link || tool == ToolId::NewDocumentLink) {
        // The size has to be settled before the position is limited. With an icon 600 wide and a
        // plane 10000 wide, a link at Left 9800 with Width 100 becomes 600 wide and moves to Left
        // 9400. For a link larger than the plane the outer limit wins and the position is 0.
        Pos.Width = std::max(Pos.Width, LinkIconWidth());
        Pos.Height = std::max(Pos.Height, LinkIconHeight());
        // A link grown to its size near the page's edge grows inwards: it stays on the page.
        Pos.Left = std::max(0, std::min(Pos.Left, MainWinState::PlaneWidth - Pos.Width));
        Pos.Top = std::max(0, std::min(Pos.Top, MainWinState::PlaneHeight - Pos.Height));
    }
    CreateNewObject(Pos, tool, true);
}

void PageMediator::SelectionCoordinates(int X1, int Y1, int X2, int Y2)
{
    // A QRect built from two points includes both of them, hence the minus one: X1 100 and X2 400
    // give a rectangle 300 wide.
    if (m_p.state.mayEditPage())
        DragObject(QRect(QPoint(X1, Y1), QPoint(X2 - 1, Y2 - 1)));
}

void PageMediator::MoveResizeObject(const QList<ObjectRef>& Obj, const QList<bool>& Resize, int lNumberOfData)
{
    // The count is capped by the length of the list, so a larger number cannot read past its end.
    const int n = std::min<int>(lNumberOfData, Obj.size());
    // The region to render again: where the objects were and where they are now, with the lines
    // that end at them.
    QRect region;
    std::vector<int> moved;
    moved.reserve(n);
    for (int i = 0; i < n; ++i) {
        const int index = Obj[i].Bs.Index;
        // The slot still holds the old position, because Objects is told of the move only further
        // down. An index outside the slots adds the new position alone.
        if (index >= 0 && index < m_p.objects.SlotCount())
            region |= PageRenderer::objectExtent(m_p.objects.Slot(index).Obj.Pos);
        // Uniting rectangles gives their bounding box. Leaving out any margin, an object 300 wide
        // that moves from Left 100 to Left 1000 yields a region from 100 to 1300, gap included.
        region |= PageRenderer::objectExtent(Obj[i].Pos);
        moved.push_back(index);
    }
    // Taken once before the move and once after it, so that both the old and the new course of the
    // lines are rendered.
    region |= m_p.lines.linesExtent(moved);
    const std::vector<ObjectRef> batch(Obj.begin(), Obj.begin() + n);
    // The lines are told first, while Objects still holds the positions from before the move.
    m_p.lines.ObjectMovedOrResized(batch, n);
    m_p.objects.ObjectMovedOrResized(batch, n);
    region |= m_p.lines.linesExtent(moved);
    // Has to come before renderChanged, which clears the pending flag tested here.
    if ((n == 1 && !Resize.isEmpty() && Resize.first()) || m_p.state.bFullRepaintPending)
        refreshPlane();
    renderChanged(region);
}

// --- tool palette ---

void PageMediator::ToolClicked(int toolId, int Button)
{
    m_toolPad->ToolClicked(toolId, Button);
}

void PageMediator::paletteToolClicked(int tool)
{
    if (!toolAllowed(tool))
        return;
    // The toolbox is set here first, and the tool pad then handles the choice like a left click on
    // the tool.
    m_p.toolBox.setActiveTool(tool);
    ToolClicked(tool, MouseCode::LeftButton);
}

void PageMediator::ToolDoubleClicked(int& toolId, int& Button)
{
    if (!toolAllowed(toolId))
        return;
    m_toolPad->ToolDoubleClicked(toolId, Button);
}

void PageMediator::ShowDefaultsWindow(int show)
{
    clearSelections();
    // 1 opens the line defaults. Any other value opens the object defaults, with -3 for 3 and -1
    // for the rest, so 2 gives -1.
    if (show == 1)
        m_p.styleWindows.showLineDefaults(m_p.state.options.EnableCustomXML);
    else
        m_p.styleWindows.showObjectDefaults(show == 3 ? -3 : -1, m_p.state.options.EnableCustomXML);
}

// --- lines ---

void PageMediator::LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText)
{
    m_p.commands.LinesEnableMenus(lSelection, lUndoStatus, sUndoText);
}

void PageMediator::LineClicked(int InternalLineID, int Button, int)
{
    // Clicking a line always ends in the pointer tool, even with Ctrl down, unlike
    // ChangeToolToPointerIfNeeded. The switch comes before the popup signal, so whoever opens the
    // menu finds the pointer active.
    if (m_p.state.iActiveTool != ToolId::Pointer) {
        m_p.toolBox.setActiveTool(ToolId::Pointer);
        ToolClicked(ToolId::Pointer, MouseCode::LeftButton);
    }
    if (Button == MouseCode::RightButton)
        emit showLinePopup(InternalLineID, QCursor::pos());
}

void PageMediator::LineDoubleClicked(int)
{
    ShowLineProperties();
}

void PageMediator::ShowLineProperties()
{
    m_p.styleWindows.showLines(m_p.state.options.EnableCustomXML);
    m_p.window.UpdatePrintableAreaLines();
}

// --- the page's mouse ---

void PageMediator::planeMouseDown(int Button, int Shift, float x, float y)
{
    m_router->MouseDown(Button, Shift, x, y);
}

// Also called by the page view's auto-scroll repeat, so a move can arrive here while the mouse
// itself is still.
void PageMediator::planeMouseMove(int Button, int Shift, float x, float y)
{
    m_router->MouseMove(Button, Shift, x, y);
}

void PageMediator::planeMouseUp(int Button, int Shift, float x, float y)
{
    m_router->MouseUp(Button, Shift, x, y);
}

// The position is dropped, since the router's double click takes none.
void PageMediator::planeDoubleClick(float, float)
{
    m_router->DblClick();
}
