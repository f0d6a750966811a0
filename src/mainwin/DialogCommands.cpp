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
    m_favorites.currentDocument = [&state] { return state.sCurrentDocument(); };
    m_favorites.currentTrust = [&loader] { return loader.trust(); };
    if (keeps)
        m_helpLinks.addresses = WebAddresses::fromSettings();
    wireMenus();
}

void DialogCommands::wireMenus()
{
    const auto wire = [this](const char* name, auto handler) {
        QAction* a = m_menus.item(QString::fromLatin1(name));
        m_menus.markBuilt(a->objectName());
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &m_window.widget(), handler);
    };
    wire("mnuOptions", [this] { m_options.mnuOptions_Click(); });
    wire("mnuPageProperties", [this] { m_pageProperties.mnuPU1PageProperties_Click(); });
    wire("mnuVideoTutorials", [] {});
    wire("mnuIntroductionTozenLattice", [this] { m_helpLinks.mnuIntroductionTozenLattice_Click(); });
    wire("mnuLinkTutorial", [this] { m_helpLinks.mnuLinkTutorial_Click(); });
    wire("mnuDrawTutorial", [this] { m_helpLinks.mnuDrawTutorial_Click(); });
    wire("mnuSVGExportTutorial", [this] { m_helpLinks.mnuSVGExportTutorial_Click(); });
    wire("mnuWebSite", [this] { m_helpLinks.mnuWebSite_Click(); });
    wire("mnuCheckForUpdates", [this] { m_helpLinks.mnuCheckForUpdates_Click(); });
    wire("mnuAbout", [this] { m_helpLinks.mnuAbout_Click(); });
    wire("mnuInternetExplorer", [this] { m_helpLinks.mnuInternetExplorer_Click(); });
}
