#pragma once

#include <QString>
#include <array>
#include <functional>

struct MainWinState;
class MainMenus;
class qvtToolbar;
class QWidget;

// The state of the editing commands as the selection control and the lines control report it:
// the Undo caption and source, the selection-dependent items with their logical states in tags,
// and the direction pad.
class CommandState
{
public:
    CommandState(MainWinState& state, MainMenus& menus);
    void setDirectionPad(const std::array<qvtToolbar*, 4>& pad, QWidget* cover);
    // How many lines are selected, for Properties with no object selected.
    std::function<int()> selectedLineCount;

    // lSelection: -1 the undo caption only, 0 nothing, 1 one object, 2 several, 3 several with a
    // link among them. lUndoStatus: non-zero when something can be undone.
    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText);
    void ResetUndoMenu();
    void setDirectionPadEnabled(bool enabled);
    bool directionPadEnabled() const { return m_padEnabled; }
    // Paste follows the clipboard unless the page is read-only or switched off.
    void UpdatePasteMenu(bool planeEnabled, bool clipboardHasData);

private:
    void enable(const QString& name, bool on);
    void enableTagged(const QString& name, bool on);

    MainWinState& m_state;
    MainMenus& m_menus;
    std::array<qvtToolbar*, 4> m_pad{};
    QWidget* m_padCover = nullptr;
    bool m_padEnabled = false;
};
