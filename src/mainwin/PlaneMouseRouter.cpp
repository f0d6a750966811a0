/*
 * Routes the page's mouse events to the lines, the objects or the selection, by the active tool
 * and by what the press began. MouseDown records in flags whether a line was clicked, a rubber
 * band started or a new object is being sized; moves and the release read these flags, and the
 * release ends them. The window's state is only read here, and changes to it are requested through
 * signals.
 */
#include "PlaneMouseRouter.h"

#include "MainWinState.h"
#include "ManualDrag.h"
#include "PageLines.h"
#include "PageView.h"
#include "StyleWindows.h"

#include "objects/Objects.h"
#include "platform/MouseCodes.h"
#include "selection/Select.h"
#include "selection/SelectErrorBox.h"
#include "selection/SelectionTypes.h"
#include "selection/ToolBox.h"

#include <QAction>
#include <QCursor>

namespace {
bool isObjectTool(int tool)
{
    // Relies on the order of the ids: a tool numbered between these two counts as an object tool.
    return tool >= ToolId::Rectangle && tool <= ToolId::NewDocumentLink;
}
} // namespace

void PlaneMouseRouter::MouseDown(int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        const MainWinState& s = m_p.state;
        emit creatingByDragRequested(false);
        // The press point is where lines are looked for, whatever the last move reported.
        emit lastPlanePointRequested(X, Y);
        const int tool = s.iActiveTool;
        if (tool == ToolId::Pointer) {
            int b = Button, sh = Shift;
            float x = X, y = Y;
            m_lineClicked = m_p.lines.PlaneClick(b, sh, x, y);
            if (m_lineClicked)
                return;
            // Shift or Ctrl keeps the selected lines for a left press only; a right press clears
            // them even with a key held.
            const bool keep =
                Button == MouseCode::LeftButton && (Shift & (MouseCode::ShiftBit | MouseCode::CtrlBit)) != 0;
            if (m_p.lines.GetNumberOfSelectedLines() > 0 && !keep)
                m_p.lines.ClearSelectedLines();
        }
        if (tool == ToolId::Pointer || tool == ToolId::Line) {
            float x = X, y = Y;
            if (m_p.objects.MouseDown(Button, Shift, x, y, -1)) {
                m_p.lines.ClearSelectedLines(false);
                return;
            }
        }
        // Reached when neither a line nor an object took the press, or at once with an object
        // tool. With Shift or Ctrl held, the selected objects stay selected while a rubber band is
        // drawn.
        if ((Shift & (MouseCode::ShiftBit | MouseCode::CtrlBit)) == 0)
            m_p.select.ClearSelectedObjects();
        if (Button == MouseCode::LeftButton) {
            emit noAutoScrollRequested(false);
            if (tool == ToolId::Pointer || tool == ToolId::Line) {
                // On an empty place the line tool gives way to the pointer. The switch is needed
                // because moves and the release carry a rubber band on only while the pointer tool
                // is active.
                if (tool == ToolId::Line) {
                    emit planeCursorRequested(false);
                    emit selectToolRequested(ToolId::Pointer);
                }
                m_p.select.AreaInit(X, Y);
                m_rubberBand = true;
            } else if (isObjectTool(tool)) {
                // A new object starts with nothing else selected, even when Shift or Ctrl spared
                // the selection above.
                m_p.select.ClearSelectedObjects();
                m_p.lines.ClearSelectedLines();
                float x = X, y = Y;
                m_p.select.InitNewObjectSize(x, y);
                m_sizingNew = true;
            }
        } else if (Button == MouseCode::RightButton) {
            emit showPagePopup(X, Y, QCursor::pos());
        }
    });
}

void PlaneMouseRouter::reset()
{
    m_sizingNew = false;
    m_rubberBand = false;
    m_lineClicked = false;
}

void PlaneMouseRouter::MouseMove(int Button, int Shift, float X, float Y)
{
    // A move that arrives while one is handled is taken up when that one returns.
    m_moves.post(Move{Button, Shift, X, Y}, [this](const Move& m) { handleMove(m); });
}

void PlaneMouseRouter::handleMove(const Move& m)
{
    SelectErrorBox::guard([&] {
        const MainWinState& s = m_p.state;
        emit lastPlanePointRequested(m.X, m.Y);
        // The point is reported before this return, so it stays current for a double click even
        // while a line holds the press.
        if (m_lineClicked)
            return;
        // The button is tested as a bit here, so a drag goes on when another button is held with
        // the left one.
        const bool left = (m.Button & MouseCode::LeftButton) != 0;
        if (!left)
            return;
        if (!m_rubberBand)
            m_p.objects.MouseMove(MouseCode::LeftButton, m.Shift, m.X, m.Y);
        const int tool = s.iActiveTool;
        if (isObjectTool(tool) && m_sizingNew) {
            float x = m.X, y = m.Y;
            m_p.select.SizeNewObject(4, m.Button, m.Shift, x, y);
        } else if (tool == ToolId::Pointer && m_rubberBand) {
            m_p.select.AreaMouseMove(m.X, m.Y);
        }
        // The press lifted the scroll block and the release sets it again; a manual drag is left
        // out here.
        if (!s.bNoAutoScroll && !m_p.drag.dragging())
            m_p.view.AutoScrollToPoint(m.X, m.Y);
    });
}

void PlaneMouseRouter::MouseUp(int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        const MainWinState& s = m_p.state;
        if (m_lineClicked) {
            m_lineClicked = false;
            return;
        }
        // The objects hear of the release of any button, but not at the end of a rubber band,
        // which they had no part in.
        if (!m_rubberBand)
            m_p.objects.MouseUp(Button, Shift, X, Y);
        if (Button != MouseCode::LeftButton)
            return;
        if (s.iActiveTool != ToolId::Pointer) {
            m_p.lines.ClearSelectedLines();
            if (m_sizingNew) {
                // Cleared before the call, so the flag is down even if ending the new object
                // throws.
                m_sizingNew = false;
                m_p.select.SizeNewObjectEnd();
            }
            emit pointerToolRequested();
        } else if (m_rubberBand) {
            m_p.select.AreaEnd(X, Y);
            m_rubberBand = false;
        }
        m_sizingNew = false;
        emit noAutoScrollRequested(true);
        // Without this the timer could go on scrolling after the button is up.
        m_p.view.stopAutoScroll();
    });
}

// Takes its point from the state, since it is given none. A link that is followed ends the
// handling; in the other cases the lines get the double click too, even after a style window was
// shown.
void PlaneMouseRouter::DblClick()
{
    const MainWinState& s = m_p.state;
    const int n = m_p.select.GetNumberOfSelectedObjects();
    QList<ObjectRef> selected;
    ObjectRef active;
    m_p.select.GetSelectedObjects(selected, &active);
    if (n == 1 && !selected.isEmpty()) {
        const ObjectRef obj = selected.first();
        if (m_p.objects.CarriesLink(obj.Bs.Index)) {
            emit followLink(obj);
            return;
        }
        m_p.styleWindows.showObject(obj.Bs.Index, {}, s.options.EnableCustomXML, QString(), true);
    } else if (n > 1) {
        if (!m_p.properties.isEnabled()) {
            if (m_p.objects.CarriesLink(active.Bs.Index)) {
                emit followLink(active);
                return;
            }
        } else {
            // The index -2 goes with the whole list of selected objects, in place of a single
            // object's index.
            m_p.styleWindows.showObject(-2, std::vector<ObjectRef>(selected.begin(), selected.end()), false);
        }
    }
    float x = s.sngLastPlaneX, y = s.sngLastPlaneY;
    m_p.lines.PlaneDblClick(x, y);
}
