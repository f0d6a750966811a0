/*
 * Runs the edit commands on the current selection and keeps what a single Undo needs. wire() ties
 * menu items to the methods; those that change the page check mayEditPage before they hand the
 * work to the selection, the object store or the line store. Undo goes by UndoSource in the shared
 * window state: Delete sets it to 2 for objects or 3 for lines, and keeps the deleted objects in
 * m_deleted so that Undo can select them again.
 */
#include "EditCommands.h"

#include "CommandState.h"
#include "DrawPlane.h"
#include "MainMenus.h"
#include "MainWinDocuments.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PaintSuspender.h"
#include "SelectionDuplicate.h"
#include "WindowOps.h"

#include "objects/Objects.h"
#include "platform/BusyPointer.h"
#include "selection/Select.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>

namespace {
const QString kUndoDelete = QStringLiteral("&Undo Delete");
} // namespace

// Returns a copy, so a caller can clear the selection and still work through the list, as Delete
// does.
std::vector<ObjectRef> EditCommands::selection(ObjectRef* active) const
{
    QList<ObjectRef> list;
    m_p.select.GetSelectedObjects(list, active);
    return std::vector<ObjectRef>(list.begin(), list.end());
}

bool EditCommands::filterMatches(const QString& text, const QString& sFilter)
{
    if (sFilter.isEmpty())
        return true;
    const QStringList parts = sFilter.split(QLatin1Char('*'));
    // An empty first part, as in "*voice", is found at position 0; the isEmpty test still keeps
    // objects without text out.
    const qsizetype first = text.indexOf(parts[0], 0, Qt::CaseInsensitive);
    if (first < 0 || text.isEmpty())
        return false;
    // The second part is tested only when the filter has exactly one star: "in*ice" on "Invoice"
    // finds "in" at 0, then searches for "ice" from position 2 and finds it at 4.
    if (parts.size() != 2)
        return true;
    // The part after the one "*" follows the first occurrence of the part before it; an empty
    // part after it matches even when nothing follows.
    return text.indexOf(parts[1], first + parts[0].size(), Qt::CaseInsensitive) >= 0;
}

void EditCommands::UndoOff()
{
    m_p.lines.UndoOff();
    m_p.objects.UndoOff();
    m_p.commands.ResetUndoMenu();
}

void EditCommands::Undo()
{
    if (!m_p.state.mayEditPage())
        return;
    MainWinState& s = m_p.state;
    Select& select = m_p.select;
    // 1 undoes a step of the selection, 2 an object delete together with its lines, 3 a change of
    // lines alone; other values only render the page.
    switch (s.UndoSource) {
    case 1:
        m_p.lines.ClearSelectedLines();
        select.Undo();
        break;
    case 2: {
        const auto held = select.holdReports();
        select.ClearSelectedObjects();
        m_p.lines.ClearSelectedLines();
        m_p.commands.ResetUndoMenu();
        // The reverse of the order in Delete, which tells the lines first and the objects second.
        m_p.objects.Undo();
        m_p.lines.Undo();
        // The restored objects come back selected; one the restore itself selected stays so.
        const std::vector<ObjectRef> restored = std::exchange(m_deleted, {});
        select.setHandleDrawEnabled(false);
        for (const ObjectRef& o : restored) {
            const Objects& store = m_p.objects;
            // A remembered object is selected only if its slot is in range and live again. The
            // last slot is left out, as in FilterSelect: with a SlotCount of 5, indexes 0 to 3
            // qualify.
            if (o.Bs.Index >= 0 && o.Bs.Index < store.SlotCount() - 1 &&
                store.Slot(o.Bs.Index).State == SlotState::Live &&
                !select.IsObjectSelected(o.Bs.ObjectType, o.Bs.Index))
                select.SelectObject(true, store.Slot(o.Bs.Index).Obj);
        }
        select.SelectObjectEnd();
        select.setHandleDrawEnabled(true);
        select.ShowHandles();
        break;
    }
    case 3:
        m_p.commands.ResetUndoMenu();
        m_p.lines.Undo();
        break;
    default:
        break;
    }
    m_p.renderer.RenderPage();
}

void EditCommands::Delete()
{
    if (!m_p.state.mayEditPage())
        return;
    Select& select = m_p.select;
    // Selected objects take precedence: DeleteSelectedLines runs only when no object is selected.
    if (select.GetNumberOfSelectedObjects() > 0) {
        m_p.commands.setUndoSource(2);
        QAction* undo = m_p.menus.items().mnuUndo;
        undo->setText(kUndoDelete);
        undo->setEnabled(true);
        MainMenus::setTag(undo, true);
        const std::vector<ObjectRef> list = selection();
        const int n = static_cast<int>(list.size());
        m_p.lines.UndoOff();
        m_p.lines.ObjectDeleted(list, n);
        m_p.objects.UndoOff();
        m_p.objects.ObjectsDeleted(list, n);
        m_deleted = list;
        select.ClearSelectedObjects();
        m_p.lines.ClearSelectedLines();
    } else {
        m_p.lines.DeleteSelectedLines();
        m_p.menus.items().mnuDelete->setEnabled(false);
        m_p.commands.setUndoSource(3);
    }
    m_p.renderer.RenderPage();
}

void EditCommands::FilterSelect(const QString& sFilter)
{
    if (m_filterBusy)
        return;
    // Set only after the check above: a nested call returns there without creating the guard, so
    // it cannot clear the flag of the call still running. The guard resets the flag on each return
    // below.
    m_filterBusy = true;
    const auto done = qScopeGuard([this] { m_filterBusy = false; });
    if (!m_p.plane.isEnabled())
        return;
    Objects& store = m_p.objects;
    Select& select = m_p.select;
    const int n = store.GetNumberOfObjects();
    // Everything selected already: Select All has nothing to add, but a filter still narrows.
    if (n == 0 || (sFilter.isEmpty() && n == select.GetNumberOfSelectedObjects()))
        return;
    const BusyPointer busy;
    m_p.lines.ClearSelectedLines();
    // The old selection goes before the search, so a filter that matches nothing leaves no object
    // selected.
    select.ClearSelectedObjects();
    select.setHandleDrawEnabled(false);
    for (int i = 0; i < store.SlotCount() - 1; ++i) {
        const ObjectRecord& r = store.Slot(i);
        // Objects in the Moving state count here too, while Undo takes live slots only.
        if (r.State != SlotState::Live && r.State != SlotState::Moving)
            continue;
        if (filterMatches(r.Text, sFilter))
            select.SelectObject(true, r.Obj);
    }
    select.SelectObjectEnd();
    select.setHandleDrawEnabled(true);
    select.ShowHandles();
}

void EditCommands::NavigateToNextObject()
{
    Select& select = m_p.select;
    const std::vector<ObjectRef> list = selection();
    if (list.size() <= 1) {
        ObjectRef next;
        const int from = list.empty() ? -1 : list.front().Bs.Index;
        // Getting the same index back means there is no other object to go to, and the selection
        // stays as it is.
        if (!m_p.objects.GetNextObject(from, next) || (!list.empty() && next.Bs.Index == from))
            return;
        select.ClearSelectedObjects();
        select.SelectObject(false, next);
        select.SelectObjectEnd();
        return;
    }
    const int active = select.GetActiveObject().Bs.Index;
    std::size_t k = 0;
    while (k < list.size() && list[k].Bs.Index != active)
        ++k;
    // The remainder wraps the step round: with 3 selected and the active one at position 2, (2 +
    // 1) % 3 gives 0. If the active object is not in the list, k ends at 3 and position 1 is
    // taken.
    select.SelectObject(false, list[(k + 1) % list.size()]);
    select.SelectObjectEnd();
}

void EditCommands::SelectLinesAt(int i)
{
    // Translates the menu index to the code GetConnections takes: 0 (from) becomes 2, 1 (to) stays
    // 1 and 2 (both) becomes 0.
    static constexpr int which[] = {2, 1, 0};
    if (i < 0 || i > 2)
        return;
    const ObjectRef active = m_p.select.GetActiveObject();
    m_p.lines.GetConnections(active.Bs.ObjectType, active.Bs.Index, which[i]);
}

void EditCommands::Align(int i)
{
    // Indexed by menu position: 4 (tops) gives 0, 6 (bottoms) gives 2. Position 3 has no command,
    // and its -1 is refused below. The range test must stay ahead of the lookup, or an index
    // outside the table would be read.
    static constexpr int direction[] = {3, 5, 1, -1, 0, 4, 2};
    if (i < 0 || i > 6 || direction[i] < 0 || !m_p.state.mayEditPage())
        return;
    m_p.select.Align(direction[i]);
}

void EditCommands::MakeSameSize(int i)
{
    // Indexes 0 to 2 become 6 to 8, the numbers right above the 0 to 5 that Align passes.
    if (i >= 0 && i <= 2 && m_p.state.mayEditPage())
        m_p.select.MakeSameSize(6 + i);
}

void EditCommands::MakeSame(int i)
{
    if (m_p.select.GetNumberOfSelectedObjects() == 0 || !m_p.state.mayEditPage())
        return;
    PaintSuspender suspended(m_p.state);
    ObjectRef active;
    const std::vector<ObjectRef> list = selection(&active);
    m_p.objects.MakeSame(i, list, active);
    m_p.commands.ResetUndoMenu();
    // Ended by hand rather than at the end of the scope, so that the render does not run while
    // painting is still suspended.
    suspended.restore();
    m_p.renderer.RenderPage();
}

void EditCommands::BringToX(int i)
{
    if (!m_p.state.mayEditPage())
        return;
    m_p.documents.BringToX(i == 0);
    m_p.menus.items().mnuWebViewSVG->setEnabled(true);
}

void EditCommands::Arrange()
{
    if (!m_p.state.mayEditPage())
        return;
    m_p.select.ArrangeObjects(MainWinState::PlaneWidth, MainWinState::PlaneHeight,
                              PageMediator::LinkIconWidth(), PageMediator::LinkIconHeight());
}

void EditCommands::DuplicateSelection()
{
    if (!m_p.state.mayEditPage())
        return;
    SelectionDuplicate(m_p.select, m_p.objects, m_p.lines)
        .DuplicateSelection(m_p.state.options.GenerateGuids);
}

void EditCommands::DrawLines(int i)
{
    if (!m_p.state.mayEditPage())
        return;
    // With fewer than two objects no line is drawn, but the tool change and the render below still
    // follow.
    if (m_p.select.GetNumberOfSelectedObjects() >= 2) {
        ObjectRef active;
        const std::vector<ObjectRef> list = selection(&active);
        active = m_p.select.GetActiveObject();
        const bool guids = m_p.state.options.GenerateGuids;
        for (const ObjectRef& o : list) {
            // The active object gets no line to itself: 4 selected objects give 3 lines.
            if (o.Bs.ID == active.Bs.ID)
                continue;
            if (i == 0)
                m_p.lines.DrawLine(321, active, o, false, guids);
            else
                m_p.lines.DrawLine(321, o, active, false, guids);
        }
    }
    m_p.mediator.ChangeToolToPointerIfNeeded();
    if (m_p.state.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

void EditCommands::wire()
{
    const MainMenus::Items& it = m_p.menus.items();
    // The slots capture this object, but the connections end with the window's widget, so this
    // object must live as long as the items can be triggered. Without a key the item's shortcut is
    // left as it is.
    const auto on = [&](QAction* a, auto slot, const QKeySequence& key = {}) {
        MainMenus::markBuilt(a);
        if (!key.isEmpty())
            a->setShortcut(key);
        QObject::connect(a, &QAction::triggered, &m_p.window.widget(), slot);
        return a;
    };
    on(
        it.mnuUndo, [this] { Undo(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    on(
        it.mnuDelete, [this] { Delete(); }, QKeySequence(Qt::Key_Delete));
    on(
        it.mnuSelectAll, [this] { FilterSelect(QString()); }, QKeySequence(Qt::CTRL | Qt::Key_A));
    it.mnuBringToFront->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    it.mnuSendToBack->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    on(it.mnuArrange, [this] { Arrange(); });

    // Each item of a submenu runs its command with its index; the submenu's own item carries the
    // enabled state.
    const auto entries = [&](const std::vector<std::pair<QAction*, int>>& list, auto run) {
        for (const auto& [a, index] : list) {
            MainMenus::markBuilt(a);
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, &m_p.window.widget(),
                             [run, index = index] { run(index); });
        }
    };
    for (QAction* a : {it.mnuAlignMain, it.mnuMakeSameSizeMain, it.mnuMakeSame})
        MainMenus::markBuilt(a);
    // Index 3 is left out to match the gap in Align's table.
    entries({{it.mnuAlignLefts, 0},
             {it.mnuAlignCenters, 1},
             {it.mnuAlignRights, 2},
             {it.mnuAlignTops, 4},
             {it.mnuAlignMiddles, 5},
             {it.mnuAlignBottoms, 6}},
            [this](int i) { Align(i); });
    entries({{it.mnuSameWidth, 0}, {it.mnuSameHeight, 1}, {it.mnuSameBoth, 2}},
            [this](int i) { MakeSameSize(i); });
    entries({{it.mnuSameFont, 0}, {it.mnuSameColors, 1}, {it.mnuSameBorder, 2}, {it.mnuSameAll, 3}},
            [this](int i) { MakeSame(i); });

    // Select lines and Draw lines open submenus of their own.
    const auto submenu = [&](QAction* owner, const QStringList& captions, auto run) {
        const QString name = owner->objectName();
        MainMenus::markBuilt(owner);
        // setMenu takes no ownership; the window, as parent, deletes the menu.
        auto* sub = new QMenu(&m_p.window.widget());
        sub->setObjectName(name + QStringLiteral("Menu"));
        for (int i = 0; i < captions.size(); ++i) {
            QAction* a = sub->addAction(captions[i]);
            a->setObjectName(name + QStringLiteral("FromToObject") + QString::number(i));
            QObject::connect(a, &QAction::triggered, &m_p.window.widget(), [run, i] { run(i); });
        }
        owner->setMenu(sub);
    };
    submenu(it.mnuSelectLines,
            {QStringLiteral("from Object"), QStringLiteral("to Object"), QStringLiteral("Both")},
            [this](int i) { SelectLinesAt(i); });
    submenu(it.mnuDrawLines, {QStringLiteral("from object"), QStringLiteral("to object")},
            [this](int i) { DrawLines(i); });
    // Draw lines is offered exactly when Arrange is.
    QAction* arrange = it.mnuArrange;
    // The signal comes with any change of the Arrange item, not just its enabled state; setting
    // the same state again has no effect. Only later changes are followed: the state at this
    // moment is not copied.
    QObject::connect(arrange, &QAction::changed, &m_p.window.widget(),
                     [arrange, draw = it.mnuDrawLines] { draw->setEnabled(arrange->isEnabled()); });
}
