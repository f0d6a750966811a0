/*
 * Turns selection reports into the state of the menu items, the pop-up flags, the direction pad
 * and the status text. EnableMenus takes reports about objects and LinesEnableMenus those about
 * lines; both pass a report of -1 to undoCaption, which deals with undo alone. In state 0 each
 * asks the page about the other kind of selection before settling Properties; until setPage has
 * run, the page counts as having nothing selected. Selecting a line clears the object selection,
 * which re-enters EnableMenus while LinesEnableMenus is still running.
 */
#include "CommandState.h"

#include "MainMenus.h"
#include "MainWinState.h"
#include "PageLines.h"

#include "objects/Objects.h"
#include "selection/Select.h"

#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QWidget>

namespace {
using I = MainMenus::Items;
constexpr MainMenus::Item Undo = &I::mnuUndo;
constexpr MainMenus::Item Properties = &I::mnuProperties;
constexpr MainMenus::Item Order = &I::mnuOrder;
constexpr MainMenus::Item Arrange = &I::mnuArrange;
constexpr MainMenus::Item Align = &I::mnuAlignMain;
constexpr MainMenus::Item MakeSameSize = &I::mnuMakeSameSizeMain;
constexpr MainMenus::Item MakeSame = &I::mnuMakeSame;
constexpr MainMenus::Item Delete = &I::mnuDelete;
constexpr MainMenus::Item Cut = &I::mnuCut;
constexpr MainMenus::Item Copy = &I::mnuCopy;
constexpr MainMenus::Item SelectLines = &I::mnuSelectLines;
// The object pop-up's own items, whose states are kept here for the pop-up.
using P = CommandState::PopupStates;
constexpr CommandState::PopupItem PU1Delete = &P::mnuPU1Delete;
constexpr CommandState::PopupItem PU1Order = &P::mnuPU1Order;
constexpr CommandState::PopupItem PU1DrawLines = &P::mnuPU1DrawLinesToOtherObjects;
} // namespace

CommandState::CommandState(MainWinState& state, MainMenus& menus) : m_state(state), m_menus(menus) {}

void CommandState::setDirectionPad(const std::array<qvtToolbar*, 4>& pad, QWidget* cover)
{
    m_pad = pad;
    m_padCover = cover;
}

void CommandState::enable(MainMenus::Item item, bool on)
{
    m_menus.setEnabled(item, on);
}

void CommandState::enableTagged(MainMenus::Item item, bool on)
{
    // The tag carries the logical state beside the enabled flag, so both change together; an item
    // without an action is passed over.
    QAction* a = m_menus[item];
    if (!a)
        return;
    MainMenus::setEnabled(a, on);
    MainMenus::setTag(a, on);
}

void CommandState::enablePopup(PopupItem item, bool on)
{
    m_popup.*item = on;
}

void CommandState::ResetUndoMenu()
{
    QAction* undo = m_menus[Undo];
    undo->setText(QStringLiteral("Can't Undo"));
    undo->setEnabled(false);
    MainMenus::setTag(undo, false);
}

int CommandState::selectedObjectCount() const
{
    return m_page ? m_page->select.GetNumberOfSelectedObjects() : 0;
}

void CommandState::setUndoSource(int source)
{
    m_state.UndoSource = source;
}

void CommandState::setDirectionPadEnabled(bool enabled)
{
    for (qvtToolbar* tb : m_pad) {
        if (!tb)
            continue;
        // Buttons are numbered from 1. Those already in the wanted state are not set again, though
        // the bar is refreshed either way.
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            if (tb->ButtonEnabled(i) != enabled)
                tb->setButtonEnabled(i, enabled);
        tb->Refresh();
    }
    // The cover is visible exactly while the pad is off, and it needs raise to come in front of
    // its sibling widgets.
    if (m_padCover) {
        m_padCover->setVisible(!enabled);
        if (!enabled)
            m_padCover->raise();
    }
}

// The source becomes 1 in every case, even when nothing can be undone. A status of 0 leaves the
// kept deleted objects alone; any other status drops them, since Undo now leads to the selection
// control's step instead.
void CommandState::undoCaption(int lUndoStatus, const QString& sUndoText)
{
    m_menus[Undo]->setText(sUndoText);
    setUndoSource(1);
    enableTagged(Undo, lUndoStatus != 0);
    // The objects kept for undoing a delete go.
    if (lUndoStatus != 0 && m_page)
        m_page->objects.UndoOff();
}

// Without a selection the text counts the whole page: 0 gives "Ready", 1 gives "1 object" and 12
// gives "12 objects". NumberOfSelected matters only for states 2 and 3.
void CommandState::statusText(int lSelection, int NumberOfSelected)
{
    if (!setStatusText)
        return;
    if (lSelection == 0) {
        const int n = m_page ? m_page->objects.GetNumberOfObjects() : 0;
        setStatusText(n == 0 ? QStringLiteral("Ready")
                             : QString::number(n) +
                                   (n == 1 ? QStringLiteral(" object") : QStringLiteral(" objects")));
    } else if (lSelection == 1) {
        setStatusText(QStringLiteral("1 object selected"));
    } else {
        setStatusText(QString::number(NumberOfSelected) + QStringLiteral(" objects selected"));
    }
}

void CommandState::EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText,
                               int NumberOfSelected)
{
    if (lSelection == -1) {
        undoCaption(lUndoStatus, sUndoText);
        return;
    }
    if (lSelection < 0 || lSelection > 3)
        return;
    const bool editable = m_state.mayEditPage();
    switch (lSelection) {
    case 0:
        // With no object selected, Properties can still apply to a selected line, so it stays on
        // when the page has at least one.
        enableTagged(Properties, m_page && m_page->lines.GetNumberOfSelectedLines() >= 1);
        enableTagged(Order, false);
        enablePopup(PU1Order, false);
        enableTagged(Arrange, false);
        enableTagged(Align, false);
        enable(MakeSameSize, false);
        enable(MakeSame, false);
        enable(Delete, false);
        enablePopup(PU1Delete, false);
        enable(Cut, false);
        enable(Copy, false);
        enable(SelectLines, false);
        break;
    case 1:
        enableTagged(Properties, true);
        enableTagged(Order, true);
        enablePopup(PU1Order, true);
        enableTagged(Arrange, false);
        enablePopup(PU1DrawLines, false);
        enableTagged(Align, false);
        enable(MakeSameSize, false);
        enable(MakeSame, false);
        enable(Delete, editable);
        enablePopup(PU1Delete, editable);
        enable(Cut, editable);
        enable(Copy, true);
        enable(SelectLines, true);
        break;
    default: // 2 several, 3 several with a link among them
        // State 3 runs the same lines as 2 and differs in two items: Properties and MakeSame go
        // off when a link is among the selected objects.
        enableTagged(Properties, lSelection == 2);
        enableTagged(Order, editable);
        enableTagged(Arrange, editable);
        enableTagged(Align, editable);
        enable(MakeSameSize, editable);
        enable(MakeSame, lSelection == 2);
        enable(Delete, editable);
        enablePopup(PU1Delete, editable);
        enable(Cut, editable);
        enable(Copy, true);
        enable(SelectLines, true);
        break;
    }
    // The pad is switched only when it is not already as wanted, and a tool being dragged onto
    // the page keeps it on.
    const bool padOn = m_pad[0] && m_pad[0]->ButtonCount() >= 1 && m_pad[0]->ButtonEnabled(1);
    // The first button of the first toolbar stands for the whole pad. One selected object turns
    // the pad on; states 0, 2 and 3 turn it off, unless bCreatingByDrag holds it on.
    if (lSelection == 1) {
        if (!padOn)
            setDirectionPadEnabled(true);
    } else if (padOn && !m_state.bCreatingByDrag) {
        setDirectionPadEnabled(false);
    }
    statusText(lSelection, NumberOfSelected);
}

void CommandState::LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText)
{
    const bool editable = m_state.mayEditPage();
    switch (lSelection) {
    case -1:
        undoCaption(lUndoStatus, sUndoText);
        break;
    case 0:
        enableTagged(Properties, selectedObjectCount() > 0);
        for (MainMenus::Item n : {Order, Arrange, Align})
            enableTagged(n, editable);
        enable(MakeSameSize, editable);
        enable(MakeSame, editable);
        enable(Delete, false);
        enablePopup(PU1Delete, false);
        break;
    case 1:
        enableTagged(Properties, true);
        for (MainMenus::Item n : {Order, Arrange, Align})
            enableTagged(n, false);
        enable(MakeSameSize, false);
        enable(MakeSame, false);
        // The object selection goes; its own event runs the state 0 column meanwhile.
        if (m_page)
            m_page->select.ClearSelectedObjects();
        // These two come after ClearSelectedObjects because the state 0 branch of EnableMenus
        // turns Delete off in both the menu and the pop-up; set earlier, they would be lost
        // although a line is selected.
        enable(Delete, editable);
        enablePopup(PU1Delete, editable);
        break;
    default:
        break;
    }
}

void CommandState::UpdatePasteMenu(bool planeEnabled, bool clipboardHasData)
{
    if (!planeEnabled)
        return;
    enable(&I::mnuPaste, !m_state.bReadOnly && clipboardHasData);
}

void CommandState::UpdatePasteMenu()
{
    // Nothing happens until both the page and the clipboard callback are set; calling an empty
    // std::function would throw.
    if (m_page && clipboardHasPasteable)
        UpdatePasteMenu(m_page->plane.isEnabled(), clipboardHasPasteable());
}
