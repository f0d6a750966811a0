#pragma once

#include <memory>

class ClipboardCommands;
class ContextMenus;
class EditCommands;
class FindCommands;
class KeyboardMap;
class SearchFilter;
class frmMainWin;

// The window's editing: the keyboard map, the editing commands, the clipboard, the style windows
// and pop-up menus, Find and the search filter. Built and wired in one go by the window.
class Editing
{
public:
    explicit Editing(frmMainWin& w);
    ~Editing();
    // Connects the menus, the page's pop-up seams and the filter box.
    void wire();

    EditCommands& edit() { return *m_edit; }
    ClipboardCommands& clipboard() { return *m_clipboard; }
    ContextMenus& menus() { return *m_menus; }
    FindCommands& find() { return *m_find; }
    KeyboardMap& keyboard() { return *m_keyboard; }
    SearchFilter& filter() { return *m_filter; }

private:
    frmMainWin& m_w;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<FindCommands> m_find;
    ContextMenus* m_menus;   // owned by the window
    KeyboardMap* m_keyboard; // owned by the window
    SearchFilter* m_filter;  // owned by the window
};
