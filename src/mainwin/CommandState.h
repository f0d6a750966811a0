#pragma once

#include "MainMenus.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

struct MainWinState;
class Objects;
class PageLines;
class Select;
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

    // The page the handlers ask about its selected lines and objects and its live objects, whose
    // object selection goes when a line is selected; given once the panes are built.
    struct Page
    {
        Select& select;
        Objects& objects;
        PageLines& lines;
        // The page's surface: while it is switched off, Paste stays as it is.
        QWidget& plane;
    };
    void setPage(const Page& page) { m_page.emplace(page); }
    // The selected objects; none before the page is there.
    int selectedObjectCount() const;
    std::function<void(const QString&)> setStatusText;

    // lSelection: -1 the undo caption only, 0 nothing, 1 one object, 2 several, 3 several with a
    // link among them. lUndoStatus: non-zero when something can be undone.
    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText, int NumberOfSelected = 0);
    // The lines control's: -1 the undo caption, 0 no line selected, 1 a line selected.
    void LinesEnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText);
    void ResetUndoMenu();
    // What the next Undo takes back: 1 the selection control's step, 2 the deleted objects, 3 the
    // deleted lines.
    void setUndoSource(int source);
    void setDirectionPadEnabled(bool enabled);
    // Paste follows the clipboard unless the page is read-only or switched off.
    void UpdatePasteMenu(bool planeEnabled, bool clipboardHasData);
    // The same for the page given and the clipboard as `clipboardHasPasteable` finds it.
    void UpdatePasteMenu();
    std::function<bool()> clipboardHasPasteable;

    // The states the selection handlers give the object pop-up's items, named as the items. Off
    // until a handler has set them. The pop-up itself follows the menu bar's matching items.
    struct PopupStates
    {
        bool mnuPU1Delete = false;
        bool mnuPU1Order = false;
        bool mnuPU1DrawLinesToOtherObjects = false;
    };
    using PopupItem = bool PopupStates::*;
    const PopupStates& popupStates() const { return m_popup; }

private:
    void undoCaption(int lUndoStatus, const QString& sUndoText);
    void enable(MainMenus::Item item, bool on);
    void enableTagged(MainMenus::Item item, bool on);
    void enablePopup(PopupItem item, bool on);
    void statusText(int lSelection, int NumberOfSelected);

    MainWinState& m_state;
    MainMenus& m_menus;
    std::array<qvtToolbar*, 4> m_pad{};
    QWidget* m_padCover = nullptr;
    PopupStates m_popup;
    std::optional<Page> m_page;
};
