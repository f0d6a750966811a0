#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <functional>

struct MainWinState;
class MainMenus;
class qvtToolbar;
class QWidget;

// The state of the editing commands as the selection control and the lines control report it:
// the Undo caption and source, the selection-dependent items with their logical states in tags,
// the object pop-up's items, the direction pad and the status text.
class CommandState
{
public:
    CommandState(MainWinState& state, MainMenus& menus);
    void setDirectionPad(const std::array<qvtToolbar*, 4>& pad, QWidget* cover);
    MainMenus& menus() const { return m_menus; }

    // What the handlers ask of the page: selected lines and objects, live objects, and the
    // object selection cleared when a line is selected.
    std::function<int()> selectedLineCount;
    std::function<int()> selectedObjectCount;
    std::function<int()> objectCount;
    std::function<void()> clearSelectedObjects;
    // Drops the objects kept for undoing a delete.
    std::function<void()> objectsUndoOff;
    std::function<void(const QString&)> setStatusText;

    // lSelection: -1 the undo caption only, 0 nothing, 1 one object, 2 several, 3 several with a
    // link among them. lUndoStatus: non-zero when something can be undone.
    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText, int NumberOfSelected = 0);
    // The lines control's: -1 the undo caption, 0 no line selected, 1 a line selected.
    void LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText);
    void ResetUndoMenu();
    // What Undo undoes: 1 the page components, 2 a deletion of objects, 3 of lines.
    void setUndoSource(int source);
    void setDirectionPadEnabled(bool enabled);
    // Paste follows the clipboard unless the page is read-only or switched off.
    void UpdatePasteMenu(bool planeEnabled, bool clipboardHasData);

    // The object pop-up's items these handlers set (mnuPU1Delete, mnuPU1Order,
    // mnuPU1DrawLinesToOtherObjects); the pop-up applies them when it opens. An item a menu
    // registers under that name follows at once.
    bool popupEnabled(const QString& name) const { return m_popup.value(name, false); }

private:
    void undoCaption(int lUndoStatus, const QString& sUndoText);
    void enable(const QString& name, bool on);
    void enableTagged(const QString& name, bool on);
    void enablePopup(const QString& name, bool on);
    void statusText(int lSelection, int NumberOfSelected);

    MainWinState& m_state;
    MainMenus& m_menus;
    std::array<qvtToolbar*, 4> m_pad{};
    QWidget* m_padCover = nullptr;
    QHash<QString, bool> m_popup;
};
