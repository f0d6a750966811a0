#pragma once

#include "objects/ObjectTypes.h"

#include <QString>
#include <vector>

class PageRenderer;
struct MainWinState;
class CommandState;
class DrawPlane;
class MainMenus;
class MainWinDocuments;
class Objects;
class PageLines;
class PageMediator;
class Select;
class WindowOps;

// The Edit and Format commands that act on the selection, and the window's one level of Undo:
// Undo by its source, Delete, Select All and the search filter, Tab from object to object, the
// lines at an object, Align, Make Same Size, Make Same, Order, Arrange, Duplicate and the two
// option toggles of the File menu.
class EditCommands
{
public:
    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        CommandState& commands;
        MainMenus& menus;
        DrawPlane& plane;
        MainWinDocuments& documents;
        PageMediator& mediator;
        WindowOps& window;
        PageRenderer& renderer;
    };
    explicit EditCommands(const Parts& parts) : m_p(parts) {}
    // Connects the menu items and gives them their shortcuts.
    void wire();

    void UndoOff();
    void Undo();
    void Delete();
    // Selects the objects whose text matches the filter; an empty filter selects all of them.
    void FilterSelect(const QString& sFilter);
    void NavigateToNextObject();
    // 0 lines from the active object, 1 lines to it, 2 both.
    void SelectLinesAt(int i);
    // The Align items in menu order: 0 lefts, 1 centres, 2 rights, 4 tops, 5 middles, 6 bottoms.
    void Align(int i);
    // 0 width, 1 height, 2 both.
    void MakeSameSize(int i);
    // 0 font, 1 colours, 2 border, 3 all except size.
    void MakeSame(int i);
    // 0 to front, 1 to back.
    void BringToX(int i);
    void Arrange();
    void DuplicateSelection();
    // 0 from the active object to the others, 1 from the others to it.
    void DrawLines(int i);

    // Whether an object's text matches a filter of parts joined by "*".
    static bool filterMatches(const QString& text, const QString& sFilter);

private:
    std::vector<ObjectRef> selection(ObjectRef* active = nullptr) const;

    Parts m_p;
    bool m_filterBusy = false;
    // What the last object delete took, selected again by its Undo.
    std::vector<ObjectRef> m_deleted;
};
