#pragma once

#include <memory>

struct MainWinState;
class ClipboardCommands;
class BusySwitch;
class CommandState;
class ContextMenus;
class DrawPlane;
class EditCommands;
class FindCommands;
class Flow;
class KeyboardMap;
class MainMenus;
class MainWinDocuments;
class Navigation;
class Objects;
class PageLines;
class PageMediator;
class PageRenderer;
class PageView;
class QComboBox;
class SearchFilter;
class Select;
class StartupLoads;
class StyleWindows;
class ToolBox;
class WindowOps;
class qvtToolbar;

// The window's editing: the keyboard map, the editing commands, the clipboard, the style windows
// and pop-up menus, Find and the search filter. Built and wired in one go by the window.
class Editing
{
public:
    // What the editing classes use between them.
    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        Flow& flow;
        PageLines& lines;
        Select& select;
        ToolBox& toolBox;
        CommandState& commands;
        MainMenus& menus;
        DrawPlane& plane;
        PageView& view;
        PageRenderer& renderer;
        MainWinDocuments& documents;
        PageMediator& mediator;
        Navigation& navigation;
        StartupLoads& startup;
        StyleWindows& styleWindows;
        qvtToolbar& toolbar;
        qvtToolbar* directionPad;
        QComboBox* address;
        WindowOps& window;
        BusySwitch& busy;
    };
    explicit Editing(const Parts& parts);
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
    PageMediator& m_mediator;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<FindCommands> m_find;
    ContextMenus* m_menus;   // owned by the window
    KeyboardMap* m_keyboard; // owned by the window
    SearchFilter* m_filter;  // owned by the window
};
