#pragma once

#include "Favorites.h"
#include "HelpLinks.h"
#include "OptionsCommand.h"
#include "PagePropertiesCommand.h"

class frmMainWin;

// The window's commands that work through the program's small dialogs: the favourites, Tools >
// Options, Page Properties, the Help menu and Tools > Web Browser. Built by the window, which
// then reads and writes the favourites at start-up and shutdown.
class DialogCommands
{
public:
    explicit DialogCommands(frmMainWin& w);

    Favorites& favorites() { return m_favorites; }
    OptionsCommand& options() { return m_options; }
    PagePropertiesCommand& pageProperties() { return m_pageProperties; }
    HelpLinks& helpLinks() { return m_helpLinks; }

private:
    void wireMenus();

    frmMainWin& m_w;
    Favorites m_favorites;
    OptionsCommand m_options;
    PagePropertiesCommand m_pageProperties;
    HelpLinks m_helpLinks;
};
