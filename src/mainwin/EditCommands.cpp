#include "EditCommands.h"

#include "CommandState.h"
#include "DrawPlane.h"
#include "MainWinDocuments.h"
#include "PageMediator.h"
#include "SelectionDuplicate.h"
#include "frmMainWin.h"

#include "lines/Flow.h"
#include "selection/Select.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>

namespace {
const QString kUndoDelete = QStringLiteral("&Undo Delete");
} // namespace

EditCommands::EditCommands(frmMainWin& w) : m_w(w) {}

std::vector<ObjectRef> EditCommands::selection(ObjectRef* active) const
{
    QList<ObjectRef> list;
    m_w.SelectStorage()->GetSelectedObjects(list, active);
    return std::vector<ObjectRef>(list.begin(), list.end());
}

bool EditCommands::filterMatches(const QString& text, const QString& sFilter)
{
    if (sFilter.isEmpty())
        return true;
    const QStringList parts = sFilter.split(QLatin1Char('*'));
    const qsizetype first = text.indexOf(parts[0], 0, Qt::CaseInsensitive);
    if (first < 0 || text.isEmpty())
        return false;
    if (parts.size() != 2)
        return true;
    // The part after the one "*" follows the first occurrence of the part before it; an empty
    // part after it matches even when nothing follows.
    return text.indexOf(parts[1], first + parts[0].size(), Qt::CaseInsensitive) >= 0;
}

void EditCommands::UndoOff()
{
    m_w.Flow1().UndoOff();
    m_w.ObjectStorage().UndoOff();
    m_w.commands().ResetUndoMenu();
}

void EditCommands::Undo()
{
    MainWinState& s = m_w.state();
    Select& select = *m_w.SelectStorage();
    switch (s.UndoSource) {
    case 1:
        m_w.Flow1().ClearSelectedLines();
        select.Undo();
        break;
    case 2: {
        const auto held = select.holdReports();
        select.ClearSelectedObjects();
        m_w.Flow1().ClearSelectedLines();
        m_w.commands().ResetUndoMenu();
        m_w.ObjectStorage().Undo();
        m_w.Flow1().Undo();
        // The restored objects come back selected; one the restore itself selected stays so.
        const std::vector<ObjectRef> restored = std::exchange(m_deleted, {});
        select.setHandleDrawEnabled(false);
        for (const ObjectRef& o : restored) {
            const Objects& store = m_w.ObjectStorage();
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
        m_w.commands().ResetUndoMenu();
        m_w.Flow1().Undo();
        break;
    default:
        break;
    }
    m_w.RenderPage();
}

void EditCommands::Delete()
{
    Select& select = *m_w.SelectStorage();
    if (select.GetNumberOfSelectedObjects() > 0) {
        m_w.commands().setUndoSource(2);
        QAction* undo = m_w.item(QStringLiteral("mnuUndo"));
        undo->setText(kUndoDelete);
        undo->setEnabled(true);
        MainMenus::setTag(undo, true);
        const std::vector<ObjectRef> list = selection();
        const int n = static_cast<int>(list.size());
        m_w.Flow1().UndoOff();
        m_w.Flow1().ObjectDeleted(list, n);
        m_w.ObjectStorage().UndoOff();
        m_w.ObjectStorage().ObjectsDeleted(list, n);
        m_deleted = list;
        select.ClearSelectedObjects();
        m_w.Flow1().ClearSelectedLines();
    } else {
        m_w.Flow1().DeleteSelectedLines();
        m_w.item(QStringLiteral("mnuDelete"))->setEnabled(false);
        m_w.commands().setUndoSource(3);
    }
    m_w.RenderPage();
}

void EditCommands::FilterSelect(const QString& sFilter)
{
    if (m_filterBusy)
        return;
    m_filterBusy = true;
    const auto done = qScopeGuard([this] { m_filterBusy = false; });
    if (!m_w.drawPlane()->isEnabled())
        return;
    Objects& store = m_w.ObjectStorage();
    Select& select = *m_w.SelectStorage();
    const int n = store.GetNumberOfObjects();
    // Everything selected already: Select All has nothing to add, but a filter still narrows.
    if (n == 0 || (sFilter.isEmpty() && n == select.GetNumberOfSelectedObjects()))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_w.Flow1().ClearSelectedLines();
    select.ClearSelectedObjects();
    select.setHandleDrawEnabled(false);
    for (int i = 0; i < store.SlotCount() - 1; ++i) {
        const ObjectRecord& r = store.Slot(i);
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
    Select& select = *m_w.SelectStorage();
    const std::vector<ObjectRef> list = selection();
    if (list.size() <= 1) {
        ObjectRef next;
        const int from = list.empty() ? -1 : list.front().Bs.Index;
        if (!m_w.ObjectStorage().GetNextObject(from, next) || (!list.empty() && next.Bs.Index == from))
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
    select.SelectObject(false, list[(k + 1) % list.size()]);
    select.SelectObjectEnd();
}

void EditCommands::SelectLinesAt(int i)
{
    static constexpr int which[] = {2, 1, 0};
    if (i < 0 || i > 2)
        return;
    const ObjectRef active = m_w.SelectStorage()->GetActiveObject();
    m_w.Flow1().GetConnections(active.Bs.ObjectType, active.Bs.Index, which[i]);
}

void EditCommands::Align(int i)
{
    static constexpr int direction[] = {3, 5, 1, -1, 0, 4, 2};
    if (i < 0 || i > 6 || direction[i] < 0)
        return;
    m_w.SelectStorage()->Align(direction[i]);
}

void EditCommands::MakeSameSize(int i)
{
    if (i >= 0 && i <= 2)
        m_w.SelectStorage()->MakeSameSize(6 + i);
}

void EditCommands::MakeSame(int i)
{
    if (m_w.SelectStorage()->GetNumberOfSelectedObjects() == 0)
        return;
    MainWinState& s = m_w.state();
    s.bRepaintEnabled = false;
    ObjectRef active;
    const std::vector<ObjectRef> list = selection(&active);
    m_w.ObjectStorage().MakeSame(i, list, active);
    m_w.commands().ResetUndoMenu();
    s.bRepaintEnabled = true;
    m_w.RenderPage();
}

void EditCommands::BringToX(int i)
{
    m_w.documents().BringToX(i == 0);
    m_w.item(QStringLiteral("mnuWebViewSVG"))->setEnabled(true);
}

void EditCommands::Arrange()
{
    m_w.SelectStorage()->ArrangeObjects(MainWinState::PlaneWidth, MainWinState::PlaneHeight,
                                        PageMediator::LinkIconWidth(), PageMediator::LinkIconHeight());
}

void EditCommands::DuplicateSelection()
{
    SelectionDuplicate(*m_w.SelectStorage(), m_w.ObjectStorage(), m_w.lines())
        .DuplicateSelection(m_w.state().options.GenerateGuids);
}

void EditCommands::DrawLines(int i)
{
    if (m_w.SelectStorage()->GetNumberOfSelectedObjects() >= 2) {
        ObjectRef active;
        const std::vector<ObjectRef> list = selection(&active);
        active = m_w.SelectStorage()->GetActiveObject();
        const bool guids = m_w.state().options.GenerateGuids;
        for (const ObjectRef& o : list) {
            if (o.Bs.ID == active.Bs.ID)
                continue;
            if (i == 0)
                m_w.Flow1().DrawLine(321, active, o, false, guids);
            else
                m_w.Flow1().DrawLine(321, o, active, false, guids);
        }
    }
    m_w.mediator().ChangeToolToPointerIfNeeded();
    if (m_w.state().bRepaintEnabled)
        m_w.RenderPage();
}

void EditCommands::wire()
{
    MainMenus& menus = m_w.menus();
    const auto on = [&](const QString& name, auto slot, const QKeySequence& key = {}) {
        QAction* a = m_w.item(name);
        menus.markBuilt(name);
        if (!key.isEmpty())
            a->setShortcut(key);
        QObject::connect(a, &QAction::triggered, &m_w, slot);
        return a;
    };
    on(
        QStringLiteral("mnuUndo"), [this] { Undo(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    on(
        QStringLiteral("mnuDelete"), [this] { Delete(); }, QKeySequence(Qt::Key_Delete));
    on(
        QStringLiteral("mnuSelectAll"), [this] { FilterSelect(QString()); },
        QKeySequence(Qt::CTRL | Qt::Key_A));
    m_w.item(QStringLiteral("mnuBringToFront"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    m_w.item(QStringLiteral("mnuSendToBack"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    on(QStringLiteral("mnuArrange"), [this] { Arrange(); });

    // Each item of a submenu runs its command with its index; the submenu's own item carries the
    // enabled state.
    const auto entries = [&](const std::vector<std::pair<const char*, int>>& list, auto run) {
        for (const auto& [name, index] : list) {
            const QString n = QString::fromLatin1(name);
            QAction* a = m_w.item(n);
            menus.markBuilt(n);
            a->setEnabled(true);
            QObject::connect(a, &QAction::triggered, &m_w, [run, index = index] { run(index); });
        }
    };
    for (const char* n : {"mnuAlignMain", "mnuMakeSameSizeMain", "mnuMakeSame"})
        menus.markBuilt(QString::fromLatin1(n));
    entries({{"mnuAlignLefts", 0},
             {"mnuAlignCenters", 1},
             {"mnuAlignRights", 2},
             {"mnuAlignTops", 4},
             {"mnuAlignMiddles", 5},
             {"mnuAlignBottoms", 6}},
            [this](int i) { Align(i); });
    entries({{"mnuSameWidth", 0}, {"mnuSameHeight", 1}, {"mnuSameBoth", 2}},
            [this](int i) { MakeSameSize(i); });
    entries({{"mnuSameFont", 0}, {"mnuSameColors", 1}, {"mnuSameBorder", 2}, {"mnuSameAll", 3}},
            [this](int i) { MakeSame(i); });

    // Select lines and Draw lines open submenus of their own.
    const auto submenu = [&](const QString& name, const QStringList& captions, auto run) {
        QAction* owner = m_w.item(name);
        menus.markBuilt(name);
        auto* sub = new QMenu(&m_w);
        sub->setObjectName(name + QStringLiteral("Menu"));
        for (int i = 0; i < captions.size(); ++i) {
            QAction* a = sub->addAction(captions[i]);
            a->setObjectName(name + QStringLiteral("FromToObject") + QString::number(i));
            QObject::connect(a, &QAction::triggered, &m_w, [run, i] { run(i); });
        }
        owner->setMenu(sub);
    };
    submenu(QStringLiteral("mnuSelectLines"),
            {QStringLiteral("from Object"), QStringLiteral("to Object"), QStringLiteral("Both")},
            [this](int i) { SelectLinesAt(i); });
    submenu(QStringLiteral("mnuDrawLines"), {QStringLiteral("from object"), QStringLiteral("to object")},
            [this](int i) { DrawLines(i); });
    // Draw lines is offered exactly when Arrange is.
    QAction* arrange = m_w.item(QStringLiteral("mnuArrange"));
    QObject::connect(arrange, &QAction::changed, &m_w, [this, arrange] {
        m_w.item(QStringLiteral("mnuDrawLines"))->setEnabled(arrange->isEnabled());
    });
}
