/*
 * Runs Find and Find Next over the objects and, if asked, the line texts. Both read their terms
 * from one Find window that stays alive between uses, then call search(), which derives a start
 * from the selection and looks for a single hit. The hit becomes the new selection, and that is
 * how the following search knows where to go on.
 */
#include "FindCommands.h"

#include "MainMenus.h"
#include "PageView.h"

#include "base/ProgramTexts.h"
#include "dialogs/frmFind.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBox.h"
#include "selection/Select.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

// The parent widget may have deleted the window already; the QPointer is then null and the delete
// does nothing.
FindCommands::~FindCommands()
{
    delete m_find.data();
}

void FindCommands::wire()
{
    const MainMenus::Items& it = m_p.menus.items();
    for (const auto& [a, key] : {std::pair{it.mnuFind, QKeySequence(QKeySequence::Find)},
                                 std::pair{it.mnuFindNext, QKeySequence(Qt::Key_F3)}}) {
        MainMenus::markBuilt(a);
        a->setEnabled(true);
        a->setShortcut(key);
    }
    // The window is only the context of the connection; the lambda holds this, so this object must
    // live as long as the menu items can fire.
    QObject::connect(it.mnuFind, &QAction::triggered, &m_p.window, [this] { Find(); });
    QObject::connect(it.mnuFindNext, &QAction::triggered, &m_p.window, [this] { FindNext(); });
}

frmFind& FindCommands::findWindow()
{
    // Deleting the window sets the QPointer to null, so the next test makes a fresh one.
    if (m_find && m_find->closedForGood())
        delete m_find.data();
    if (!m_find)
        m_find = new frmFind(&m_p.window);
    return *m_find;
}

void FindCommands::Find()
{
    frmFind& f = findWindow();
    ModalRunner::run(f);
    // The pointer is tested again because the window may have gone while it ran. An empty tag ends
    // without a search.
    if (!m_find || m_find->tag().isEmpty())
        return;
    search(false);
}

void FindCommands::FindNext()
{
    frmFind& f = findWindow();
    const bool lines = f.chkSearchForLines->isChecked();
    // A selected line counts only with the Lines box ticked, and only when it is the sole one.
    const bool somethingSelected =
        m_p.select.GetNumberOfSelectedObjects() > 0 || (lines && m_p.flow.GetNumberOfSelectedLines() == 1);
    if (!somethingSelected || f.txtFindWhat->text().isEmpty())
        return;
    search(true);
}

void FindCommands::search(bool findNext)
{
    frmFind& f = findWindow();
    const QString text = f.txtFindWhat->text();
    const bool matchCase = f.chkMatchCase->isChecked();
    const bool texts = f.chkSearchForText->isChecked();
    const bool addresses = f.chkForAddress->isChecked();
    const bool custom = f.chkCustomXml->isChecked();
    const bool lines = f.chkSearchForLines->isChecked();
    Select& select = m_p.select;
    Objects& store = m_p.objects;
    Flow& flow = m_p.flow;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;

    const int selectedObjects = select.GetNumberOfSelectedObjects();
    int start = 0;
    // With three objects selected and the active one at index 4, Find starts at 0 and Find Next at
    // 5. With just that one selected, both start at 5.
    if (findNext ? selectedObjects > 0 : selectedObjects == 1)
        start = select.GetActiveObject().Bs.Index + 1;

    ObjectRef hit;
    int lineHit = -1;
    if (!lines) {
        if (!store.FindText(text, hit, start, matchCase, texts, addresses, custom))
            hit.Bs.Index = -1;
    } else {
        // Objects and lines make one round: the objects in slot order, then the lines. The round
        // starts after the selected object, or after the one selected line.
        const auto lineFrom = [&](int from, int to) {
            for (int i = std::max(0, from); i < std::min(to, flow.SlotCount() - 1); ++i) {
                const FlowLine& l = flow.Line(i);
                // Hidden lines are found as well as shown ones.
                if ((l.Status == LineStatus::Shown || l.Status == LineStatus::Hidden) &&
                    l.Text.contains(text, cs))
                    return i;
            }
            return -1;
        };
        // A hit outside from..below-1 is refused, so an object before the start cannot get ahead
        // of the lines that are due first.
        const auto objectFrom = [&](int from, int below) {
            ObjectRef o;
            if (store.FindText(text, o, from, matchCase, texts, addresses, custom) && o.Bs.Index >= from &&
                o.Bs.Index < below) {
                hit = o;
                return true;
            }
            return false;
        };
        const int all = std::numeric_limits<int>::max();
        hit.Bs.Index = -1;
        const bool fromLine = selectedObjects == 0 && flow.GetNumberOfSelectedLines() == 1;
        if (fromLine) {
            const int after = flow.SelectedLines().front() + 1;
            if ((lineHit = lineFrom(after, all)) < 0 && !objectFrom(0, all))
                lineHit = lineFrom(0, after);
        } else if (!objectFrom(start, all) && (lineHit = lineFrom(0, all)) < 0) {
            // With start 5 the order is objects 5 and up, all lines, then objects 0 to 4. With
            // start 0 this range is empty and adds nothing.
            objectFrom(0, start);
        }
    }

    if (lineHit >= 0) {
        select.ClearSelectedObjects();
        flow.ClearSelectedLines();
        // The Ctrl state must be off, or the click would toggle the line instead of selecting it
        // plainly.
        flow.setKeyControlDown(false);
        flow.LineClickOperations(lineHit, 1, false);
        const PointPair& p = flow.Line(lineHit).points;
        // A line may run leftwards or upwards; normalized() turns its end points into a proper
        // rectangle.
        m_p.view.showArea(QRect(QPoint(p.X1, p.Y1), QPoint(p.X2, p.Y2)).normalized());
        return;
    }
    if (hit.Bs.Index >= 0) {
        flow.ClearSelectedLines();
        select.ClearSelectedObjects();
        select.SelectObject(false, hit);
        select.SelectObjectEnd();
        m_p.view.showArea(QRect(hit.Pos.Left, hit.Pos.Top, hit.Pos.Width, hit.Pos.Height));
        return;
    }
    MsgBox::ask(QStringLiteral("Can not find \"") + text + QLatin1Char('"'), MsgBox::Buttons::Ok,
                MsgBox::Icon::Information, ProgramTexts::kProgram, 0, &m_p.window);
}
