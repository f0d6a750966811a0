/*
 * Sends the addresses behind the Help menu to the default browser and shows the about box. The
 * addresses start as a built-in set, and a table of value names and member pointers lets registry
 * values replace them one by one. Each handler reads its address at the moment of the click, so
 * assigning a new set to `addresses` takes effect at once. The update check is handed a document
 * URL built from the server address instead of going through the browser helper.
 */
#include "HelpLinks.h"

#include "UpdateCheck.h"

#include "dialogs/frmAbout.h"
#include "platform/CPath.h"
#include "platform/ModalRunner.h"
#include "platform/Registry.h"

#include <QWidget>

namespace {

const Registry::Key kSettingsKey{Registry::RootKey::CurrentUser,
                                 QStringLiteral("Software\\zenLattice\\WebAddresses")};

struct Field
{
    const char* name;
    QString WebAddresses::*member;
};

// An address without a row here keeps its built-in value, because the override loop walks this
// table and nothing else.
const Field kFields[] = {
    {"IntroductionTutorial", &WebAddresses::IntroductionTutorial},
    {"LinkTutorial", &WebAddresses::LinkTutorial},
    {"DrawTutorial", &WebAddresses::DrawTutorial},
    {"SVGExportTutorial", &WebAddresses::SVGExportTutorial},
    {"WebSite", &WebAddresses::WebSite},
    {"AuthorProfile", &WebAddresses::AuthorProfile},
    {"WebSearch", &WebAddresses::WebSearch},
    {"UpdateServer", &WebAddresses::UpdateServer},
};

// The topic goes into the query unencoded, so a caller writes a space as a plus sign, as in
// "svg+export".
QString videoSearch(const char* topic)
{
    return QStringLiteral("https://www.youtube.com/results?search_query=zenLattice+") +
           QString::fromLatin1(topic);
}

} // namespace

WebAddresses WebAddresses::builtIn()
{
    WebAddresses a;
    a.IntroductionTutorial = videoSearch("introduction");
    a.LinkTutorial = videoSearch("links");
    a.DrawTutorial = videoSearch("diagrams");
    a.SVGExportTutorial = videoSearch("svg+export");
    a.WebSite = QStringLiteral("https://www.zenlattice.com/");
    a.AuthorProfile = QStringLiteral("https://www.linkedin.com/search/results/all/?keywords=zenLattice");
    a.WebSearch = QStringLiteral("www.duckduckgo.com");
    a.UpdateServer = QStringLiteral("https://www.zenlattice.com");
    return a;
}

WebAddresses WebAddresses::fromSettings()
{
    // Starting from the full built-in set means that a registry value which is absent or has empty
    // text leaves the default standing.
    WebAddresses a = builtIn();
    const Registry registry;
    for (const Field& f : kFields)
        if (const auto v = registry.value(kSettingsKey, QString::fromLatin1(f.name));
            v && !v->toText().isEmpty())
            a.*f.member = v->toText();
    return a;
}

HelpLinks::HelpLinks(QWidget* mainWindow)
    : m_mainWindow(mainWindow), m_update(std::make_unique<UpdateCheck>(mainWindow))
{
}

// Defined here because deleting through the unique_ptr needs the complete UpdateCheck type, which
// the header only forward-declares.
HelpLinks::~HelpLinks() = default;

void HelpLinks::browse(const QString& address)
{
    CPath::StartDefaultBrowser(m_mainWindow, address);
}

void HelpLinks::mnuIntroductionTozenLattice_Click()
{
    browse(addresses.IntroductionTutorial);
}

void HelpLinks::mnuLinkTutorial_Click()
{
    browse(addresses.LinkTutorial);
}

void HelpLinks::mnuDrawTutorial_Click()
{
    browse(addresses.DrawTutorial);
}

void HelpLinks::mnuSVGExportTutorial_Click()
{
    browse(addresses.SVGExportTutorial);
}

void HelpLinks::mnuWebSite_Click()
{
    browse(addresses.WebSite);
}

void HelpLinks::mnuInternetExplorer_Click()
{
    browse(addresses.WebSearch);
}

void HelpLinks::mnuCheckForUpdates_Click()
{
    m_update->mnuCheckForUpdates_Click(UpdateCheck::documentUrl(addresses.UpdateServer));
}

void HelpLinks::mnuAbout_Click()
{
    frmAbout about(addresses.WebSite, addresses.AuthorProfile, m_mainWindow);
    // move() sets the top left corner, so half the box is taken off the window's centre: a centre
    // of (800, 500) and a box of 400 by 300 give (601, 351).
    if (m_mainWindow)
        about.move(m_mainWindow->geometry().center() - about.rect().center());
    ModalRunner::run(about);
}
