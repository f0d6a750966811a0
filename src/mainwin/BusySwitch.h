#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

struct MainWinState;
class CommandState;
class MainMenus;
class QComboBox;
class ToolBox;
class qvtToolbar;

// Switches the page, the menus, the toolbars, the tool box, the direction pad and the address box
// off while a page loads and on again, leaving Stop alone so that a load can always be stopped.
// Switching on gives each command its state back: the tagged items from their tags, Paste and the
// history commands re-evaluated, the buttons as they were.
class BusySwitch : public QObject
{
    Q_OBJECT
public:
    BusySwitch(MainWinState& state, MainMenus& menus, CommandState& commands)
        : m_state(state), m_menus(menus), m_commands(commands)
    {
    }
    struct Widgets
    {
        QWidget* plane = nullptr;
        qvtToolbar* Toolbar1 = nullptr;
        qvtToolbar* Toolbar2 = nullptr;
        ToolBox* toolBox = nullptr;
        QComboBox* LinkAddress = nullptr;
    };
    void setWidgets(const Widgets& w) { m_w = w; }

    void EnableUserInterface(bool bEnable);
    // The window starts with its interface on, before anything was switched.
    void startEnabled();

    // Whether a text box of the window (the address or the filter box) has the keyboard.
    void setTextBoxHasFocus(bool bHasFocus);

signals:
    // The interface is on again: Back and Forward (menu items and buttons) follow the history.
    void UserInterfaceEnabled();
    // The interface was switched on or off; what lives outside the window's menus follows.
    void UserInterfaceSwitched(bool bEnable);

private:
    void setUserInterfaceEnabled(bool bEnable);
    // Where the keyboard is while busy and afterwards: see the definition.
    void keepFocus(bool bEnable);
    void menuItems(bool bEnable);
    void toolbars(bool bEnable);

    MainWinState& m_state;
    MainMenus& m_menus;
    CommandState& m_commands;
    Widgets m_w;
    // The navigation buttons' states when the interface went off, by key.
    QHash<QString, bool> m_buttons;
    bool m_off = false;
    // While the window holds the keyboard: the widget that gets it back when the interface is on.
    bool m_holdingFocus = false;
    QPointer<QWidget> m_focus;
};
