#pragma once

#include "FolderMaps.h"
#include "LinkFollower.h"
#include "PageLoader.h"
#include "StartupLoads.h"
#include "StatusLamp.h"

class BrowserModeView;
class BusySwitch;
class PageRenderer;
class CommandState;
class DrawPlane;
class Flow;
class MainMenus;
class MainWinDocuments;
class MapPageDocuments;
class Objects;
class PageLines;
class PageMediator;
class PageView;
class QComboBox;
class QLabel;
class QWidget;
class Select;
class WindowOps;
struct MainWinState;

// The loading half of the window in one place: the lamp, folder maps, the loader, link following
// and the start-up loads, wired to the window's menus and page.
class PageLoading
{
public:
    // What the loading classes share of the window: its state and operations, the page and its
    // components, and the panes they show in.
    struct Parts
    {
        MainWinState& state;
        WindowOps& window;
        MainMenus& menus;
        MainWinDocuments& documents;
        MapPageDocuments& page;
        Objects& objects;
        Flow& flow;
        PageLines& lines;
        Select& select;
        PageMediator& mediator;
        CommandState& commands;
        PageView& view;
        DrawPlane& plane;
        QComboBox& linkAddress;
        QLabel& picAnim;
        QWidget& picToolBox;
        PageRenderer& renderer;
        BusySwitch& busy;
        BrowserModeView& browserMode;
    };
    explicit PageLoading(const Parts& parts);
    void wire();

    StatusLamp& lamp() { return m_lamp; }
    FolderMaps& maps() { return m_maps; }
    PageLoader& loader() { return m_loader; }
    LinkFollower& links() { return m_links; }
    StartupLoads& startup() { return m_startup; }

private:
    Parts m_p;
    StatusLamp m_lamp;
    FolderMaps m_maps{{m_p.state, m_p.window, m_p.page, m_p.objects, m_p.select, m_p.lines, m_p.mediator,
                       m_p.commands, m_lamp, m_p.busy}};
    PageLoader m_loader{{m_p.state, m_p.window, m_p.menus, m_p.documents, m_p.page, m_p.objects, m_p.flow,
                         m_p.plane, m_p.view, m_lamp, m_maps, m_p.renderer, m_p.busy, m_p.browserMode}};
    LinkFollower m_links{
        {m_p.state, m_p.window, m_p.objects, m_p.select, m_p.linkAddress, m_loader, m_maps, m_p.documents}};
    StartupLoads m_startup{{m_p.state, m_p.window, m_p.documents, m_p.plane, m_loader, m_p.busy}};
};
