// The window's loading and editing classes, each built with the references it uses.
#include "frmMainWin.h"

#include "BrowserModeView.h"
#include "ClipboardCommands.h"
#include "ContextMenus.h"
#include "DrawPlane.h"
#include "EditCommands.h"
#include "FindCommands.h"
#include "FolderMaps.h"
#include "KeyboardMap.h"
#include "LinkFollower.h"
#include "MainWinDocuments.h"
#include "Navigation.h"
#include "PageLoader.h"
#include "PageMediator.h"
#include "PageView.h"
#include "SearchFilter.h"
#include "StartupLoads.h"
#include "StatusLamp.h"
#include "StyleWindows.h"

#include "selection/Select.h"

#include <QAction>
#include <QLabel>
#include <functional>
#include <utility>

// Order matters here: each Parts bundle dereferences what was built before it, so the lamp comes
// before the maps, the maps before the loader, and the loader before the link follower and the
// startup loads. The panes, m_lines, m_mediator, m_documents and m_browserMode must exist already
// when this runs.
void frmMainWin::buildLoading()
{
    Select& select = *m_panes.SelectStorage;
    m_lamp = std::make_unique<StatusLamp>();
    m_maps = std::make_unique<FolderMaps>(FolderMaps::Parts{m_state, page(), m_objectStorage, select,
                                                            *m_lines, *m_mediator, m_commands, *m_lamp,
                                                            m_menus, m_renderer, m_busy});
    m_loader = std::make_unique<PageLoader>(
        PageLoader::Parts{m_state, *this, m_menus, *m_documents, m_objectStorage, Flow1(), *m_panes.drawPlane,
                          *m_panes.DrawBase, *m_lamp, *m_maps, m_renderer, m_busy});
    // The loader is not given the browser mode view among its parts; it asks for a mode change by
    // this signal alone.
    connect(m_loader.get(), &PageLoader::BrowserModeWanted, m_browserMode.get(),
            &BrowserModeView::SetBrowserMode);
    m_links = std::make_unique<LinkFollower>(LinkFollower::Parts{
        m_state, *this, m_objectStorage, select, *m_panes.LinkAddress, *m_loader, *m_maps, *m_documents});
    m_startup = std::make_unique<StartupLoads>(
        StartupLoads::Parts{m_state, *this, *m_documents, *m_panes.drawPlane, *m_loader, m_busy});
}

// Runs after buildLoading, since it reaches through m_lamp, m_links and m_loader.
void frmMainWin::wireLoading()
{
    // The lamp is handed to the maps and the loader before it has a label; it gets the label only
    // here.
    m_lamp->setLamp(m_panes.picAnim);
    m_links->wireQuickLinks(
        {*m_panes.lblMyComputer, *m_panes.lblWebBrowser, *m_panes.lblFileExplorer, *m_panes.lblFilter});
    const MainMenus::Items& it = m_menus.items();
    it.mnuMyComputer->setShortcut(Qt::Key_F12);
    // The lambdas capture the window and look up the member when the action fires, not when the
    // table is built.
    const std::pair<QAction*, std::function<void()>> commands[] = {
        {it.mnuNew, [this] { m_loader->mnuNewDocument_Click(); }},
        {it.mnuHomePage, [this] { m_startup->mnuHomePage_Click(); }},
        {it.mnuMyComputer, [this] { m_links->mnuMyComputer_Click(); }},
    };
    for (const auto& [a, run] : commands) {
        MainMenus::markBuilt(a);
        a->setEnabled(true);
        // The loader is the context object for all three commands, also those that run on
        // m_startup or m_links, so Qt drops these connections once the loader is destroyed.
        connect(a, &QAction::triggered, m_loader.get(), run);
    }
}

// m_edit comes first because the clipboard, context menus, keyboard and filter take a reference to
// it, and the context menus also need m_clipboard. m_navigation and m_styleWindows must have been
// built earlier.
void frmMainWin::buildEditing()
{
    Select& select = *m_panes.SelectStorage;
    DrawPlane& plane = *m_panes.drawPlane;
    m_edit = std::make_unique<EditCommands>(EditCommands::Parts{m_state, m_objectStorage, *m_lines, select,
                                                                m_commands, m_menus, plane, *m_documents,
                                                                *m_mediator, *this, m_renderer});
    m_clipboard = std::make_unique<ClipboardCommands>(
        ClipboardCommands::Parts{m_state, m_objectStorage, Flow1(), select, m_commands, m_menus, plane,
                                 *m_panes.DrawBase, m_renderer, *m_mediator, *m_edit, *this});
    m_find = std::make_unique<FindCommands>(
        FindCommands::Parts{m_objectStorage, Flow1(), select, m_menus, *m_panes.DrawBase, *this});
    // This object and the two below are made with plain new, so no unique_ptr sets the moment of
    // their destruction.
    m_contextMenus = new ContextMenus(ContextMenus::Parts{m_state, m_objectStorage, Flow1(), select, m_menus,
                                                          plane, *m_edit, *m_clipboard, *m_mediator,
                                                          *m_styleWindows, *this, m_renderer});
    m_keyboard = new KeyboardMap(KeyboardMap::Parts{m_state, m_objectStorage, *m_lines, select, m_menus,
                                                    *m_panes.DrawBase, m_panes.tbDirections[0], *m_mediator,
                                                    *m_edit, *m_navigation, *m_styleWindows, *this});
    m_filter = new SearchFilter(SearchFilter::Parts{m_state, select, *m_edit, *m_panes.LinkAddress,
                                                    *m_panes.txtFilter, *m_panes.lblFilter, m_busy},
                                this);
}

// Needs both build steps done: besides the editing classes it connects to m_startup and m_links,
// which buildLoading makes.
void frmMainWin::wireEditing()
{
    m_edit->wire();
    m_clipboard->wire();
    m_find->wire();
    m_contextMenus->wire();
    m_filter->wire();
    // The keyboard's request ends in the same method as the mnuHomePage action, so a change there
    // affects both.
    connect(m_keyboard, &KeyboardMap::HomePageRequested, m_startup.get(), &StartupLoads::mnuHomePage_Click);
    // lblFilter is shared: the link follower wires it as a quick link and the filter holds it too,
    // so the filter passes hovering on to the link follower's highlight.
    connect(m_filter, &SearchFilter::LabelHovered, m_links.get(), &LinkFollower::highlightQuickLink);
}
