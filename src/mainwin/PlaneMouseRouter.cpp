#include "PlaneMouseRouter.h"

#include "CommandState.h"
#include "MainMenus.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "PageRenderer.h"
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
    return tool >= ToolId::Rectangle && tool <= ToolId::NewDocumentLink;
}
} // namespace

void PlaneMouseRouter::MouseDown(int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        const PageMediator::Parts& p = m_m.parts();
        MainWinState& s = p.state;
        m_m.setCreatingByDrag(false);
        // The press point is where lines are looked for, whatever the last move reported.
        m_m.setLastPlanePoint(X, Y);
        const int tool = s.iActiveTool;
        if (tool == ToolId::Pointer) {
            int b = Button, sh = Shift;
            float x = X, y = Y;
            s.bLineClicked = p.lines.PlaneClick(b, sh, x, y);
            if (s.bLineClicked)
                return;
            const bool keep =
                Button == MouseCode::LeftButton && (Shift & (MouseCode::ShiftBit | MouseCode::CtrlBit)) != 0;
            if (p.lines.GetNumberOfSelectedLines() > 0 && !keep)
                p.lines.ClearSelectedLines();
        }
        if (tool == ToolId::Pointer || tool == ToolId::Line) {
            float x = X, y = Y;
            if (p.objects.MouseDown(Button, Shift, x, y, -1)) {
                p.lines.ClearSelectedLines(false);
                return;
            }
        }
        if ((Shift & (MouseCode::ShiftBit | MouseCode::CtrlBit)) == 0)
            p.select.ClearSelectedObjects();
        if (Button == MouseCode::LeftButton) {
            m_m.setNoAutoScroll(false);
            if (tool == ToolId::Pointer || tool == ToolId::Line) {
                if (tool == ToolId::Line) {
                    m_m.setPlaneCursor(false);
                    m_m.selectTool(ToolId::Pointer);
                }
                p.select.AreaInit(X, Y);
                s.bRubberBand = true;
            } else if (isObjectTool(tool)) {
                p.select.ClearSelectedObjects();
                p.lines.ClearSelectedLines();
                float x = X, y = Y;
                p.select.InitNewObjectSize(x, y);
                m_sizingNew = true;
            }
        } else if (Button == MouseCode::RightButton) {
            emit m_m.showPagePopup(X, Y, QCursor::pos());
        }
    });
}

void PlaneMouseRouter::reset()
{
    m_sizingNew = false;
    MainWinState& s = m_m.parts().state;
    s.bRubberBand = false;
    s.bLineClicked = false;
}

void PlaneMouseRouter::MouseMove(int Button, int Shift, float X, float Y)
{
    // A move that arrives while one is handled is taken up when that one returns.
    m_moves.post(Move{Button, Shift, X, Y}, [this](const Move& m) { handleMove(m); });
}

void PlaneMouseRouter::handleMove(const Move& m)
{
    SelectErrorBox::guard([&] {
        const PageMediator::Parts& p = m_m.parts();
        MainWinState& s = p.state;
        m_m.setLastPlanePoint(m.X, m.Y);
        if (s.bLineClicked)
            return;
        const bool left = (m.Button & MouseCode::LeftButton) != 0;
        if (!left)
            return;
        if (!s.bRubberBand)
            p.objects.MouseMove(MouseCode::LeftButton, m.Shift, m.X, m.Y);
        const int tool = s.iActiveTool;
        if (isObjectTool(tool) && m_sizingNew) {
            float x = m.X, y = m.Y;
            p.select.SizeNewObject(4, m.Button, m.Shift, x, y);
        } else if (tool == ToolId::Pointer && s.bRubberBand) {
            p.select.AreaMouseMove(m.X, m.Y);
        }
        if (!s.bNoAutoScroll && !m_m.dragging())
            m_m.AutoScrollToPoint(m.X, m.Y);
    });
}

void PlaneMouseRouter::MouseUp(int Button, int Shift, float X, float Y)
{
    SelectErrorBox::guard([&] {
        const PageMediator::Parts& p = m_m.parts();
        MainWinState& s = p.state;
        if (s.bLineClicked) {
            s.bLineClicked = false;
            return;
        }
        if (!s.bRubberBand)
            p.objects.MouseUp(Button, Shift, X, Y);
        if (Button != MouseCode::LeftButton)
            return;
        if (s.iActiveTool != ToolId::Pointer) {
            p.lines.ClearSelectedLines();
            if (m_sizingNew) {
                m_sizingNew = false;
                p.select.SizeNewObjectEnd();
            }
            m_m.ChangeToolToPointerIfNeeded();
        } else if (s.bRubberBand) {
            p.select.AreaEnd(X, Y);
            s.bRubberBand = false;
        }
        m_sizingNew = false;
        m_m.setNoAutoScroll(true);
        p.view.stopAutoScroll();
    });
}

void PlaneMouseRouter::DblClick()
{
    const PageMediator::Parts& p = m_m.parts();
    MainWinState& s = p.state;
    const int n = p.select.GetNumberOfSelectedObjects();
    QList<ObjectRef> selected;
    ObjectRef active;
    p.select.GetSelectedObjects(selected, &active);
    if (n == 1 && !selected.isEmpty()) {
        const ObjectRef obj = selected.first();
        if (!p.objects.GetLink(obj.Bs.Index).Target.isEmpty()) {
            emit m_m.followLink(obj);
            return;
        }
        p.styleWindows.showObject(obj.Bs.Index, {}, s.options.EnableCustomXML, QString(), true);
    } else if (n > 1) {
        const QAction* properties = p.commands.menus().item(QStringLiteral("mnuProperties"));
        if (properties && !properties->isEnabled()) {
            if (active.Bs.ObjectType == ObjectKind::Link) {
                emit m_m.followLink(active);
                return;
            }
        } else {
            p.styleWindows.showObject(-2, std::vector<ObjectRef>(selected.begin(), selected.end()), false);
        }
    }
    float x = s.sngLastPlaneX, y = s.sngLastPlaneY;
    p.lines.PlaneDblClick(x, y);
}
