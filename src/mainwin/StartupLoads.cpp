#include "StartupLoads.h"

#include "AddressBox.h"
#include "BusySwitch.h"
#include "DrawPlane.h"
#include "MainWinDocuments.h"
#include "MainWinState.h"
#include "MapPageDocuments.h"
#include "PageLoader.h"
#include "WindowOps.h"

#include "base/ProgramTexts.h"
#include "base/SystemInfo.h"
#include "files/LocalFs.h"
#include "platform/BusyPointer.h"
#include "platform/CPath.h"
#include "platform/MsgBox.h"

#include <QAction>
#include <QCoreApplication>
#include <utility>

namespace {
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
const QString kHomeName = QStringLiteral("zenLattice Home.wvm");
} // namespace

StartupLoads::StartupLoads(const Parts& parts) : m_p(parts)
{
    // The only timer of the window that runs from the start.
    TimerWindowsVersionCheck.setSingleShot(true);
    TimerWindowsVersionCheck.setInterval(4000);
    connect(&TimerWindowsVersionCheck, &QTimer::timeout, this, &StartupLoads::TimerWindowsVersionCheck_Timer);
    TimerWindowsVersionCheck.start();
    // A Home that ends without its page (a failed or cancelled load) leaves the box naming the
    // page still shown, not the home page it tried.
    connect(&m_p.loader, &PageLoader::LoadFinished, this, [this](const QString&, bool bLoaded, PageTrust) {
        if (std::exchange(m_homeLoading, false) && !bLoaded)
            showShownPage();
    });
}

void StartupLoads::showShownPage()
{
    m_p.documents.ShowAddress(m_p.documents.page().sCurrentDocument);
}

StartupLoads::CommandLine StartupLoads::commandLineAddress(const QString& sCommandLine)
{
    CommandLine c;
    c.address = sCommandLine;
    if (c.address.startsWith(QLatin1String("zenlattice:"))) {
        c.address.remove(0, 11);
        c.ownScheme = true;
    }
    // A file may be named with "%20" itself: only an address that names nothing here is decoded.
    if (c.address.contains(QLatin1String("%20")) && !LocalFs::fileExists(c.address) &&
        !LocalFs::folderExists(c.address))
        c.address.replace(QLatin1String("%20"), QLatin1String(" "));
    if (c.address.startsWith(QLatin1String("https:\\\\")) || c.address.startsWith(QLatin1String("http:\\\\")))
        c.address.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return c;
}

int StartupLoads::optionsEnd(const QStringList& args)
{
    const qsizetype end = args.indexOf(QStringLiteral("--"), 1);
    return int(end < 0 ? args.size() : end);
}

QString StartupLoads::commandLineArgument(const QStringList& args, const QString& startFolder)
{
    const qsizetype at = args.size() > 1 && args.at(1) == QLatin1String("--") ? 2 : 1;
    if (args.size() <= at)
        return {};
    QString a = args.at(at);
    if (!a.isEmpty() && !a.startsWith(QLatin1Char('/'))) {
        // Made absolute as written: a ".." in it is the system's, the folder above where the name
        // before it leads (through a link, above the link's target), never that name dropped.
        const QString absolute =
            startFolder + (startFolder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + a;
        if (LocalFs::fileExists(absolute) || LocalFs::folderExists(absolute))
            a = absolute;
    }
    return a;
}

QString StartupLoads::oldHomePagePath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('\\') + kHomeName;
}

void StartupLoads::MigrateHomePagePath()
{
    const QString& home = m_p.state.options.HomePage;
    const QString old = oldHomePagePath();
    QString oldWithSlash = old;
    oldWithSlash[old.size() - kHomeName.size() - 1] = QLatin1Char('/');
    if (home == old || home == oldWithSlash)
        m_p.documents.useDefaultHomePage();
}

void StartupLoads::mnuHomePage_Click()
{
    MigrateHomePagePath();
    m_p.documents.ShowAddress(m_p.state.options.HomePage);
    // Another instance may have changed the home page.
    m_p.documents.XMLReadSharedGeneralOptionsIfNeeded();
    MapPageDocuments& page = m_p.documents.page();
    const QString home = m_p.state.options.HomePage;
    if (!home.isEmpty()) {
        if (!page.sCurrentDocument.isEmpty())
            page.AutoSaveOrAsk(false);
        // A home page taken from a page that was not trusted opens as that page did.
        m_homeLoading = true;
        emit OpenAddress(home, m_p.state.options.HomePageTrust, FolderMaps::NotApplicable);
        // No load began (the save question was cancelled); a download ends later.
        if (!m_p.loader.isDownloading() && std::exchange(m_homeLoading, false))
            showShownPage();
        return;
    }
    if (!page.sCurrentDocument.isEmpty())
        page.AutoSaveOrAskSaveChanges();
    m_p.loader.mnuNewDocument_Click();
}

void StartupLoads::timerLoad(const QString& sCommandLine)
{
    const CommandLine c = commandLineAddress(sCommandLine);
    m_p.documents.ShowAddress(c.address);
    // A name given here is one of this system: when it names nothing as written, it is missing,
    // even where its backslashes read as separators would name another file.
    if (const QString exact = LocalFs::systemPath(c.address);
        !c.ownScheme && !exact.isEmpty() && LocalFs::nativePath(c.address) != exact) {
        m_p.loader.ReportMissing(exact);
        return;
    }
    // An address handed over through the program's own scheme comes from a web page.
    emit OpenAddress(c.address, c.ownScheme ? PageTrust::Untrusted : PageTrust::Trusted,
                     FolderMaps::NotApplicable);
}

void StartupLoads::timerLoadHomePage()
{
    const QString& home = m_p.state.options.HomePage;
    // The program never makes the default home page: the first start finds none and stays on the
    // empty page it started with, without reporting a failure the user had no part in.
    const bool noHomePageYet =
        m_p.state.options.ShowSplashScreen && !CPath::IsUrl(home) &&
        AddressBox::IsDefaultHomePage(home, GeneralOptions::GetDefaultHomePagePath()) &&
        !LocalFs::fileExists(home);
    if (!noHomePageYet) {
        m_p.documents.ShowAddress(home);
        mnuHomePage_Click();
    }
    if (m_p.state.options.ShowSplashScreen) {
        const BusyPointer busy;
        // Saved at once, so that the next start is not a first run.
        m_p.documents.firstRunDone();
        m_p.documents.XMLSaveGeneralOptions();
        m_p.busy.EnableUserInterface(false);
        m_p.busy.EnableUserInterface(true);
    }
    m_p.plane.show();
    m_p.documents.firstRunDone();
}

void StartupLoads::TimerWindowsVersionCheck_Timer()
{
    TimerWindowsVersionCheck.stop();
    MainWinState& s = m_p.state;
    if (s.bStartupFailed)
        return; // the window has already closed
    s.bOsGateFired = false;
    if (SystemInfo::get().osVersion().startsWith(QLatin1String("10.")))
        return;
    s.bOsGateFired = true;
    m_p.window.widget().hide();
    MsgBox::ask(
        QStringLiteral("Sorry, zenLattice 10 only supports Windows 10 or newer.") + kCrLf + kCrLf +
            QStringLiteral("Older zenLattice versions are no longer available or supported on any OS. ") +
            QStringLiteral("Do not download old versions from unofficial Web Sites.") + kCrLf + kCrLf +
            QStringLiteral("zenLattice will now terminate."),
        MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
    // The window closes without a question and without writing anything; the program then ends
    // as it always does when its last window has closed.
    m_p.window.widget().close();
}
