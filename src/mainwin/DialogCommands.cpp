#include "DialogCommands.h"

#include "PageLoading.h"
#include "frmMainWin.h"

#include <QAction>

DialogCommands::DialogCommands(frmMainWin& w)
    : m_w(w), m_favorites(w.menus(), &w), m_options(w), m_pageProperties(w), m_helpLinks(&w)
{
    const bool keeps = w.keepsSettings();
    m_favorites.keepsSettings = keeps;
    m_favorites.currentDocument = [&w] { return w.state().sCurrentDocument(); };
    m_favorites.currentTrust = [&w] { return w.loading().loader().trust(); };
    if (keeps)
        m_helpLinks.addresses = WebAddresses::fromSettings();
    wireMenus();
}

void DialogCommands::wireMenus()
{
    const auto wire = [this](const char* name, auto handler) {
        QAction* a = m_w.item(QString::fromLatin1(name));
        m_w.menus().markBuilt(a->objectName());
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &m_w, handler);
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
