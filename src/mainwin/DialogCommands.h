#pragma once

#include "Favorites.h"
#include "HelpLinks.h"
#include "OptionsCommand.h"
#include "PagePropertiesCommand.h"

class PageRenderer;
class MainMenus;
class PageLoader;

// The window's commands that work through the program's small dialogs: the favourites, Tools >
// Options, Page Properties, the Help menu and Tools > Web Browser. Built by the window, which
// then reads and writes the favourites at start-up and shutdown.
class DialogCommands
{
public:
    struct Parts
    {
        WindowOps& window;
        MainWinState& state;
        MainMenus& menus;
        Select& select;
        QComboBox& addressBox;
        DrawPlane& plane;
        Objects& objects;
        MainWinDocuments& documents;
        MapPageDocuments& page;
        // The open page's trust, which Add to Favorites keeps.
        const PageLoader& loader;
        PageRenderer& renderer;
    };
    explicit DialogCommands(const Parts& parts);

    Favorites& favorites() { return m_favorites; }
    OptionsCommand& options() { return m_options; }
    PagePropertiesCommand& pageProperties() { return m_pageProperties; }
    HelpLinks& helpLinks() { return m_helpLinks; }

private:
    void wireMenus();

    WindowOps& m_window;
    MainMenus& m_menus;
    Favorites m_favorites;
    OptionsCommand m_options;
    PagePropertiesCommand m_pageProperties;
    HelpLinks m_helpLinks;
};
