#pragma once

#include <QList>
#include <functional>

struct MainWinState;
class MainMenus;
class QWidget;

// Switches the page, the menus and the toolbars off while a page loads and on again, giving each
// command its state back: the tagged items from their tags, the others simply re-enabled.
class BusySwitch
{
public:
    BusySwitch(MainWinState& state, MainMenus& menus) : m_state(state), m_menus(menus) {}
    void setWidgets(QWidget* plane, const QList<QWidget*>& bars)
    {
        m_plane = plane;
        m_bars = bars;
    }
    std::function<void()> updatePasteMenu;

    void EnableUserInterface(bool bEnable);

private:
    MainWinState& m_state;
    MainMenus& m_menus;
    QWidget* m_plane = nullptr;
    QList<QWidget*> m_bars;
};
