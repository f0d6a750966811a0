#include "Navigation.h"

#include "AddressBox.h"
#include "DrawPlane.h"
#include "FolderMaps.h"
#include "GeneralOptions.h"
#include "MainMenus.h"
#include "MainWinState.h"
#include "MapPageDocuments.h"
#include "PageLoader.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "RecentFiles.h"
#include "WindowOps.h"
#include "frmOpenWebLocation.h"

#include "lines/Flow.h"
#include "objects/Objects.h"

#include "base/ProgramTexts.h"
#include "files/LocalFs.h"
#include "platform/CPath.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/UntrustedLinks.h"
#include "platform/WindowsHelpers.h"
#include "selection/Select.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <utility>

namespace {
using ProgramTexts::kProgram;
} // namespace

Navigation::Navigation(const Parts& parts)
    : m_p(parts), m_recentFiles(std::make_unique<RecentFiles>(parts.menus))
{
}

QWidget& Navigation::window() const
{
    return m_p.window.widget();
}

void Navigation::wire()
{
    const MainMenus::Items& it = m_p.menus.items();
    const auto command = [this](QAction* a, auto slot) {
        MainMenus::markBuilt(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    command(it.mnuBack, [this] { mnuBack_Click(); });
    command(it.mnuForward, [this] { mnuForward_Click(); });
    command(it.mnuOpen, [this] { mnuOpen_Click(); })->setEnabled(true);
    command(it.mnuOpenPath, [this] { mnuOpenPath_Click(); })->setEnabled(true);
    QAction* web = command(it.mnuOpenWebLocation, [this] { mnuOpenWebLocation_Click(); });
    command(it.mnuRefresh, [this] { mnuRefresh_Click(); })->setEnabled(true);
    web->setEnabled(true);
    // A hidden item takes no shortcut of its own: the window keeps Ctrl+L for it.
    auto* ctrlL = new QShortcut(QKeySequence(QStringLiteral("Ctrl+L")), &window());
    connect(ctrlL, &QShortcut::activated, web, &QAction::trigger);
    for (QAction* a : {it.mnuGoTo, it.mnuRecentFiles}) {
        MainMenus::markBuilt(a);
        a->setEnabled(true);
    }

    qvtToolbar* tb1 = &m_p.toolbar1;
    for (const char* key : {"Up", "Stop", "Refresh", "Home", "Open", "Save"})
        tb1->setButtonEnabled(QString::fromLatin1(key), true);
    connect(tb1, &qvtToolbar::ButtonClick, this,
            [this](int, const QString& key) { Toolbar1_ButtonClick(key); });
    connect(tb1, &qvtToolbar::ButtonRightClick, this, [this](int, const QString& key, bool& cancelBeep) {
        Toolbar1_ButtonRightClick(key, cancelBeep);
    });
    qvtToolbar* tb2 = &m_p.toolbar2;
    tb2->setButtonEnabled(QStringLiteral("Go"), true);
    connect(tb2, &qvtToolbar::ButtonClick, this,
            [this](int, const QString&) { m_p.addressBox.KeyPressEnter(); });
    UpdateBackForward();
}

Navigation::~Navigation()
{
    delete m_popUpBack;
    delete m_popUpForward;
}

// --- the visit step and the toolbar state ---

bool Navigation::load(const QString& sAddress, PageTrust trust, int Mode)
{
    m_lastLoad = Step{sAddress, trust};
    return loadAddress && loadAddress(sAddress, trust, Mode);
}

bool Navigation::loadAsStep(const QString& sAddress, PageTrust trust, int Mode)
{
    m_visitWhenLoaded = Step{sAddress, trust};
    const bool loaded = load(sAddress, trust, Mode);
    // The loader has reported the end already, unless it was a stand-in: the visit is recorded once.
    if (loaded && m_visitWhenLoaded) {
        const Step step = *std::exchange(m_visitWhenLoaded, std::nullopt);
        VisitStep(step.address, step.trust);
    }
    return loaded;
}

PageTrust Navigation::pageTrust() const
{
    return m_p.loader.trust();
}

void Navigation::LoadFinished(const QString& sAddress, bool bLoaded, PageTrust trust)
{
    if (bLoaded)
        m_recentFiles->AddRecentFile(sAddress, trust);
    const std::optional<Step> step = std::exchange(m_visitWhenLoaded, std::nullopt);
    // The step keeps the trust the page has now: a page from the web is never trusted. A page that a
    // server sent elsewhere is recorded where it came from.
    if (bLoaded && step && !step->address.isEmpty())
        VisitStep(m_p.loader.movedTo().isEmpty() ? step->address : m_p.loader.movedTo(),
                  trust == PageTrust::Untrusted ? trust : step->trust);
    if (std::exchange(m_keysToPageWhenLoaded, false) && bLoaded && m_p.plane.isVisible())
        m_p.plane.setFocus(Qt::OtherFocusReason);
}

bool Navigation::autoSaveOrAsk()
{
    return m_p.page.AutoSaveOrAskSaveChanges();
}

int Navigation::vScroll() const
{
    return m_p.view.VScroll()->value();
}

int Navigation::hScroll() const
{
    return m_p.view.HScroll()->value();
}

void Navigation::setScroll(int vertical, int horizontal)
{
    m_p.view.VScroll()->setValue(vertical);
    m_p.view.HScroll()->setValue(horizontal);
}

void Navigation::clickSound()
{
    if (m_p.state.options.PlaySounds)
        GeneralFunctions::PlayClickSound();
}

void Navigation::VisitStep(const QString& sAddress, PageTrust trust)
{
    // Loading leaves the bars alone: they still say where the page left was scrolled.
    m_history.DocScrollPosition(vScroll(), hScroll());
    m_history.addLink(sAddress, trust);
    ClearForwardHistory();
    setScroll(0, 0);
}

void Navigation::NewPageHistory()
{
    m_history.DocScrollPosition(vScroll(), hScroll());
    if (m_history.BackList.isEmpty() || !m_history.BackList.last()->sLink.isEmpty())
        m_history.addLink(QString(), PageTrust::Trusted);
    ClearForwardHistory();
}

void Navigation::UpdateBackForward()
{
    MainMenus::setEnabled(m_p.menus.items().mnuBack, m_history.getBackExist());
    MainMenus::setEnabled(m_p.menus.items().mnuForward, m_history.getForwardExist());
    qvtToolbar* tb = &m_p.toolbar1;
    tb->setButtonEnabled(QStringLiteral("Back"), m_history.getBackExist());
    tb->setButtonEnabled(QStringLiteral("Forward"), m_history.getForwardExist());
    tb->Refresh();
}

void Navigation::ClearForwardHistory()
{
    m_history.clearForward();
    UpdateBackForward();
}

// --- Back and Forward ---

void Navigation::mnuBack_Click()
{
    if (!m_history.getBackExist())
        return;
    if (!autoSaveOrAsk())
        return;
    m_history.DocScrollPosition(vScroll(), hScroll());
    const CExplore::Entry e = m_history.getBack(1);
    clickSound();
    // A page that cannot be loaded (deleted since) keeps its entry: its message is shown and the
    // history stays whole, so Back and Forward still reach every other page.
    if (e && load(e->sLink, e->trust, FolderMaps::NotApplicable))
        setScroll(e->VScrollPosition, e->HScrollPosition);
    UpdateBackForward();
}

void Navigation::mnuForward_Click()
{
    if (!m_history.getForwardExist())
        return;
    clickSound();
    if (!autoSaveOrAsk())
        return;
    m_history.DocScrollPosition(vScroll(), hScroll());
    const CExplore::Entry e = m_history.getForward(1);
    if (e)
        load(e->sLink, e->trust, FolderMaps::NotApplicable);
    UpdateBackForward();
    if (e)
        setScroll(e->VScrollPosition, e->HScrollPosition);
}

QMenu* Navigation::showPopup(QMenu*& menu, const QStringList& captions, QPoint pos, bool back)
{
    if (!menu) {
        menu = new QMenu(&window());
        menu->setObjectName(back ? QStringLiteral("mnuPopUpBack") : QStringLiteral("mnuPopUpForward"));
    }
    // The items of the last pop-up are dropped when the next one is made.
    menu->clear();
    for (int k = 0; k < captions.size(); ++k) {
        QAction* a = menu->addAction(MainMenus::literalText(captions[k]));
        a->setObjectName((back ? QStringLiteral("mnuBackMenu") : QStringLiteral("mnuForwardMenu")) +
                         QString::number(k));
        connect(a, &QAction::triggered, this, [this, k, back] {
            if (back)
                mnuBackMenu_Click(k);
            else
                mnuForwardMenu_Click(k);
        });
    }
    menu->popup(pos);
    return menu;
}

QMenu* Navigation::showBackPopup(QPoint globalPos)
{
    const qsizetype c = m_history.BackList.size();
    const qsizetype m = std::min<qsizetype>(c, 15) - 1;
    if (m < 1)
        return nullptr;
    QStringList captions;
    for (qsizetype k = 0; k < m; ++k)
        captions << m_history.BackList.at(c - 2 - k)->sLink;
    return showPopup(m_popUpBack, captions, globalPos, true);
}

QMenu* Navigation::showForwardPopup(QPoint globalPos)
{
    const qsizetype f = m_history.ForwardList.size();
    const qsizetype m = std::min<qsizetype>(f, 16);
    if (m < 1)
        return nullptr;
    QStringList captions;
    for (qsizetype k = 0; k < m; ++k)
        captions << m_history.ForwardList.at(f - 1 - k)->sLink;
    return showPopup(m_popUpForward, captions, globalPos, false);
}

void Navigation::mnuBackMenu_Click(int Index)
{
    if (Index < 0 || Index + 1 >= m_history.BackList.size())
        return;
    if (!autoSaveOrAsk())
        return;
    m_history.DocScrollPosition(vScroll(), hScroll());
    const CExplore::Entry e = m_history.getBack(Index + 1);
    if (!e)
        return;
    setScroll(e->VScrollPosition, e->HScrollPosition);
    load(e->sLink, e->trust, FolderMaps::NotApplicable);
    UpdateBackForward();
}

void Navigation::mnuForwardMenu_Click(int Index)
{
    if (Index < 0 || Index >= m_history.ForwardList.size())
        return;
    if (!autoSaveOrAsk())
        return;
    m_history.DocScrollPosition(vScroll(), hScroll());
    const CExplore::Entry e = m_history.getForward(Index + 1);
    if (!e)
        return;
    setScroll(e->VScrollPosition, e->HScrollPosition);
    load(e->sLink, e->trust, FolderMaps::NotApplicable);
    UpdateBackForward();
}

// --- the navigation toolbars ---

void Navigation::UpIfEnabled()
{
    qvtToolbar* tb = &m_p.toolbar1;
    for (int i = 1; i <= tb->ButtonCount(); ++i)
        if (tb->ButtonKey(i) == QLatin1String("Up")) {
            if (tb->ButtonEnabled(i))
                Toolbar1_ButtonClick(QStringLiteral("Up"));
            break;
        }
}

void Navigation::Toolbar1_ButtonClick(const QString& key)
{
    // Read when the button is clicked, from the items as they are then.
    const auto trigger = [this](MainMenus::Item item) {
        if (QAction* a = m_p.menus[item])
            a->trigger();
    };
    if (key == QLatin1String("Back"))
        mnuBack_Click();
    else if (key == QLatin1String("Forward"))
        mnuForward_Click();
    else if (key == QLatin1String("Up"))
        Up();
    else if (key == QLatin1String("Stop"))
        trigger(&MainMenus::Items::mnuStop);
    else if (key == QLatin1String("Refresh"))
        trigger(&MainMenus::Items::mnuRefresh);
    else if (key == QLatin1String("Home")) {
        clickSound();
        trigger(&MainMenus::Items::mnuHomePage);
    } else if (key == QLatin1String("Open"))
        mnuOpen_Click();
    else if (key == QLatin1String("Save"))
        trigger(&MainMenus::Items::mnuSave);
}

void Navigation::Toolbar1_ButtonRightClick(const QString& key, bool& CancelBeep)
{
    if (key == QLatin1String("Back")) {
        showBackPopup(QCursor::pos());
        CancelBeep = true;
    } else if (key == QLatin1String("Forward")) {
        showForwardPopup(QCursor::pos());
        CancelBeep = true;
    } else if (key == QLatin1String("Home")) {
        if (QAction* a = m_p.menus.items().mnuOptions)
            a->trigger();
        CancelBeep = true;
    }
}

QString Navigation::UpTarget(const QString& A, const QString& homePage, QString* explorerFolder)
{
    if (A.isEmpty())
        return homePage;
    if (!A.endsWith(FolderMaps::kFolderMapName)) {
        if (CPath::IsUrl(A))
            return homePage;
        return CPath::PageFolder(A) + FolderMaps::kFolderMapName;
    }
    // A folder map in the root of a drive, or at the top of a network share, has no folder
    // above it. The root is asked of the path itself, since on this system a drive root is one
    // character long and a length rule would take /a/zenLattice.wvm for a root.
    const QString folder = CPath::PageFolder(A);
    const bool driveRoot = !folder.startsWith(QLatin1String("\\\\")) && CPath::IsPathARoot(folder);
    const bool shareTop = A.startsWith(QLatin1String("\\\\")) && A.count(QLatin1Char('\\')) == 4;
    if (driveRoot || shareTop) {
        if (shareTop && explorerFolder)
            *explorerFolder = CPath::GetPath(folder.left(folder.size() - 1));
        return homePage;
    }
    return CPath::GetAbsolutePath(A, QStringLiteral("..\\"));
}

void Navigation::Up()
{
    QString server;
    const QString target =
        UpTarget(m_p.page.sCurrentDocument, GeneralOptions::GetDefaultHomePagePath(), &server);
    if (!server.isEmpty() &&
        UntrustedLinks::mayExplore(CPath::ExplorerFolder(server, false), pageTrust() == PageTrust::Trusted,
                                   &m_p.window.widget()))
        CPath::ShowWindowsExplorer(server, false);
    clickSound();
    // The folder above a page that is not trusted is reached the same way.
    NavigateTo(target, pageTrust(), FolderMaps::NotApplicable);
}

// --- opening an address as a new step ---

bool Navigation::NavigateTo(const QString& sLink, PageTrust trust, int Mode)
{
    if (!autoSaveOrAsk())
        return false;
    m_p.addressBox.ShowAddress(sLink);
    return loadAsStep(sLink, trust, Mode);
}

bool Navigation::OpenWithSaveCheck(const QString& sAddress, bool DoNotAskSave, PageTrust trust)
{
    const QString boxText = m_p.addressBox.text();
    if (!DoNotAskSave && !m_p.page.AskSaveChanges())
        return false;
    m_p.addressBox.ShowAddress(boxText);
    return loadAsStep(sAddress, trust, FolderMaps::NotApplicable);
}

// --- the address box ---

bool Navigation::namesOpenPage(const QString& sAddress) const
{
    const QString& current = m_p.page.sCurrentDocument;
    if (current.isEmpty() || sAddress.isEmpty())
        return false;
    if (sAddress == current)
        return true;
    if (CPath::IsUrl(current))
        return false;
    // A name relative to the page, another spelling of its path, or its folder.
    const QFileInfo named = LocalFs::info(CPath::GetAbsolutePath(current, sAddress));
    const QFileInfo page = LocalFs::info(current);
    if (!named.exists() || !page.exists())
        return false;
    if (named.isDir())
        return CPath::GetFileName(current).compare(FolderMaps::kFolderMapName, Qt::CaseInsensitive) == 0 &&
               named.canonicalFilePath() == page.canonicalPath();
    return named.canonicalFilePath() == page.canonicalFilePath();
}

PageTrust Navigation::AddressBoxTrust(const QString& sAddress, bool bEdited) const
{
    if (namesOpenPage(sAddress))
        return pageTrust();
    if (!bEdited && m_lastLoad && m_lastLoad->address == sAddress)
        return m_lastLoad->trust;
    return PageTrust::Trusted;
}

PageTrust Navigation::AddressBoxTrust() const
{
    return AddressBoxTrust(AddressBox::addressOf(m_p.addressBox.text()), m_p.addressBox.edited());
}

void Navigation::OpenFromAddressBox(const QString& sAddress, bool bEdited)
{
    m_keysToPageWhenLoaded = true;
    OpenWithSaveCheck(sAddress, true, AddressBoxTrust(sAddress, bEdited));
    // Unless a download goes on, the load has ended (or none began): a later one is not the box's.
    if (!m_p.state.bDownloading)
        m_keysToPageWhenLoaded = false;
}

void Navigation::mnuOpen_Click()
{
    MapPageDocuments& page = m_p.page;
    if (!page.sCurrentDocument.isEmpty())
        page.AutoSaveOrAsk(false);
    if (!page.AskSaveChanges())
        return;
    CommonDialog::FileRequest request;
    request.filter = CommonDialog::filterFromPipes(m_p.state.sOpenFileFilter);
    request.parent = &window();
    const QString& current = page.sCurrentDocument;
    if (!current.isEmpty() && !CPath::IsUrl(current))
        request.initialDir = CPath::PageFolder(current);
    const std::optional<QString> chosen = CommonDialog::get().openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    loadAsStep(*chosen, PageTrust::Trusted, FolderMaps::NotApplicable);
}

void Navigation::mnuOpenPath_Click()
{
    const QString folder =
        GeneralFunctions::BrowseForFolder(&window(), QStringLiteral("Browse Folders"), QString());
    if (folder.isEmpty())
        return;
    if (!autoSaveOrAsk())
        return;
    loadAsStep(folder, PageTrust::Trusted, FolderMaps::NotApplicable);
}

void Navigation::mnuOpenWebLocation_Click()
{
    const std::optional<QString> address = frmOpenWebLocation::ask(&window());
    if (!address)
        return;
    m_p.addressBox.ShowAddress(*address);
    m_p.addressBox.KeyPressEnter();
}

void Navigation::mnuMRU_Click(int Index)
{
    const QString A = recentFiles().caption(Index);
    if (A.isEmpty())
        return;
    if (Index == 0 && A == m_p.page.sCurrentDocument)
        return; // that page is open
    if (!autoSaveOrAsk())
        return;
    loadAsStep(A, recentFiles().trust(Index), FolderMaps::NotApplicable);
}

void Navigation::OpenFavorite(const QString& sAddress, PageTrust trust)
{
    // The box names the page shown until another is read: one that cannot be read says so in its
    // notice, and the page and its address stay.
    if (!autoSaveOrAsk())
        return;
    loadAsStep(sAddress, trust, FolderMaps::NotApplicable);
}

void Navigation::SaveAsHistory(const QString& sPreviousAddress, const QString& sCurrentDocument)
{
    // A page from the web stays as the entry before its saved copy.
    const PageTrust trust = pageTrust();
    if (CPath::IsUrl(sPreviousAddress) && sPreviousAddress != sCurrentDocument) {
        m_history.DocScrollPosition(vScroll(), hScroll());
        m_history.addLink(sCurrentDocument, trust);
    }
    m_history.removeCurrent();
    m_history.addLink(sCurrentDocument, trust);
    ClearForwardHistory();
}

// --- Refresh ---

void Navigation::mnuRefresh_Click()
{
    m_p.mediator.setCtrlDown(false);
    window().update();
    MapPageDocuments& page = m_p.page;
    const QString current = page.sCurrentDocument;
    if (page.isModified() && !current.isEmpty()) {
        const MsgBox::Answer a = MsgBox::ask(
            QStringLiteral(
                "The document has been changed.\n\rDo you really want to discard changes and refresh?"),
            MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation, kProgram, 1, &window());
        if (a != MsgBox::Answer::Yes)
            return;
    }
    if (current.isEmpty()) {
        m_p.plane.update();
        m_p.window.UpdatePrintableAreaLines();
        return;
    }
    // The page reloads as what it was: a page that was not trusted stays so, and is not laid out
    // afresh, since nothing of it may be written back.
    const PageTrust trust = pageTrust();
    const bool loaded = load(current, trust, FolderMaps::NotApplicable);
    // Only a map just read from its file is laid out afresh and written back.
    if (loaded && trust == PageTrust::Trusted)
        m_p.maps.ArrangeUntouchedMap(current);
    if (loaded)
        m_p.addressBox.ShowAddress(m_p.page.sCurrentDocument);
}
