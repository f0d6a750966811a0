/*
 * Creates the command objects behind the small dialogs and connects menu items to them. The
 * constructor hands each the parts it needs, gives the favourites callbacks to the open page, and
 * connects the menus last, when the members the handlers use exist.
 */
#include "DialogCommands.h"

#include "MainMenus.h"
#include "MainWinState.h"
#include "PageLoader.h"
#include "WindowOps.h"

#include <QAction>
#include <QWidget>

DialogCommands::DialogCommands(const Parts& p)
    : m_window(p.window), m_menus(p.menus), m_favorites(p.menus, &p.window.widget()),
      m_options({p.window, p.state.options, p.select, p.addressBox, p.plane, p.documents}),
      m_pageProperties({p.window, p.state, p.page, p.objects, p.renderer}), m_helpLinks(&p.window.widget())
{
    const bool keeps = p.window.keepsSettings();
    m_favorites.keepsSettings = keeps;
    MainWinState& state = p.state;
    const PageLoader& loader = p.loader;
    // The callbacks hold the state and the loader, not the Parts struct, which may be gone after
    // construction. They are evaluated when called, so they give the page open then.
    m_favorites.currentDocument = [&state] { return state.sCurrentDocument(); };
    m_favorites.currentTrust = [&loader] { return loader.trust(); };
    if (keeps)
        m_helpLinks.addresses = WebAddresses::fromSettings();
    wireMenus();
}

void DialogCommands::wireMenus()
{
    const MainMenus::Items& it = m_menus.items();
    // This class is no QObject, so the window's widget is the receiver and the connections end
    // with it. The handlers use this object, which must therefore exist as long as the items can
    // be chosen.
    const auto wire = [this](QAction* a, auto handler) {
        MainMenus::markBuilt(a);
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &m_window.widget(), handler);
    };
    wire(it.mnuOptions, [this] { m_options.mnuOptions_Click(); });
    wire(it.mnuPageProperties, [this] { m_pageProperties.mnuPU1PageProperties_Click(); });
    wire(it.mnuVideoTutorials, [] {});
    wire(it.mnuIntroductionTozenLattice, [this] { m_helpLinks.mnuIntroductionTozenLattice_Click(); });
    wire(it.mnuLinkTutorial, [this] { m_helpLinks.mnuLinkTutorial_Click(); });
    wire(it.mnuDrawTutorial, [this] { m_helpLinks.mnuDrawTutorial_Click(); });
    wire(it.mnuSVGExportTutorial, [this] { m_helpLinks.mnuSVGExportTutorial_Click(); });
    wire(it.mnuWebSite, [this] { m_helpLinks.mnuWebSite_Click(); });
    wire(it.mnuCheckForUpdates, [this] { m_helpLinks.mnuCheckForUpdates_Click(); });
    wire(it.mnuAbout, [this] { m_helpLinks.mnuAbout_Click(); });
    wire(it.mnuInternetExplorer, [this] { m_helpLinks.mnuInternetExplorer_Click(); });
}
