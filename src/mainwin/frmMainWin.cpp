/*
 * Assembles the main window from panes and helper classes, connects them, and runs start-up,
 * layout and shutdown. The constructor builds the helpers in order of dependence, giving them the
 * shared state, the panes and one another; signals and stored functions then carry a link,
 * favourite or dropped file to the navigation, and from there to the page loader. Load() has to
 * follow the constructor: it checks the components, sizes the planes, reads the settings and sets
 * a timer if there is a first page to open. Resizing and minimising end in Layout(). Closing runs
 * Unload(), which may refuse.
 */
#include "frmMainWin.h"

#include "AddressBox.h"
#include "BrowserModeView.h"
#include "CanvasWiring.h"
#include "ClipboardCommands.h"
#include "ContextMenus.h"
#include "DialogCommands.h"
#include "DocumentsHook.h"
#include "DrawPlane.h"
#include "DropTargets.h"
#include "EditCommands.h"
#include "Favorites.h"
#include "FindCommands.h"
#include "FolderMaps.h"
#include "KeyboardMap.h"
#include "LinkFollower.h"
#include "MainWinDocuments.h"
#include "Navigation.h"
#include "PageLoader.h"
#include "PageMediator.h"
#include "PageOutput.h"
#include "PageView.h"
#include "PaintSuspender.h"
#include "PrintableArea.h"
#include "RecentFiles.h"
#include "SearchFilter.h"
#include "StartupLoads.h"
#include "StatusLamp.h"
#include "StyleWindows.h"
#include "UpdateCheck.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/SystemInfo.h"
#include "platform/CClipboard.h"
#include "platform/CPath.h"
#include "platform/HeldPress.h"
#include "platform/MouseWheel.h"
#include "platform/MsgBox.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int Tpp = MainWinState::TwipsPerPixel;
using ProgramTexts::kProgram;
// Held without a dot, since both users put their own in front: the file filter makes "*.wvm" of it
// and the favourite added at start-up "Styles.wvm".
const QString kExtension = QStringLiteral("wvm");

} // namespace

// The order of the steps is fixed by the dereferences in them: a helper handed *m_x needs m_x to
// be built already. No settings are read and the window is not shown here; both are left to
// Load().
frmMainWin::frmMainWin(Setup setup, QWidget* parent) : QMainWindow(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("frmMainWin"));
    setWindowTitle(kProgram);
    setAcceptDrops(true);
    // A function given by the caller is kept. The default looks at m_output when it is called, not
    // now, because m_output is still null here and is null again once the destructor has reset it;
    // in both cases the default printer is asked instead. After this line printableArea can be
    // called without testing it.
    if (!m_setup.printableArea)
        m_setup.printableArea = [this] {
            return m_output ? m_output->printableArea() : PrintableArea::defaultPrinter();
        };
    m_menus.build(menuBar());
    m_panes.build(this, m_state, m_renderer, m_lines->widget());
    setCentralWidget(m_panes.client);
    // Below this the panes would be cut off; the window's own minimum follows from its layout.
    m_panes.client->setMinimumSize(m_panes.minimumClientSize());
    // Carries the new minimum size through to the window at once instead of at a later turn of the
    // event loop, so it already holds when the constructor sets the starting size.
    layout()->activate();
    m_styleWindows = std::make_unique<StyleWindows>(StyleWindows::Parts{
        m_state, m_objectStorage, *m_lines, *m_panes.SelectStorage, m_renderer, m_commands, *this});
    m_mediator = std::make_unique<PageMediator>(
        PageMediator::Parts{m_state, m_objectStorage, *m_lines, *m_panes.SelectStorage, *m_panes.ToolBox1,
                            m_renderer, *m_panes.DrawBase, *m_panes.drawPlane, m_commands, *m_styleWindows,
                            *this, *m_menus.items().mnuProperties},
        this);
    // These five were made before the mediator and so could not be given it when built. The
    // destructor sets the same five links back to null; a link added here needs its counterpart
    // there.
    m_flowLines->setMediator(m_mediator.get());
    m_objectStorage.setHost(m_mediator.get());
    m_panes.SelectStorage->setEvents(m_mediator.get());
    m_panes.ToolBox1->setEvents(m_mediator.get());
    m_panes.drawPlane->setMouseSink(m_mediator.get());
    m_documents = std::make_unique<MainWinDocuments>(MainWinDocuments::Parts{
        *this, m_state, m_menus, m_objectStorage, m_flowLines->flow(), *m_panes.SelectStorage, m_commands,
        *m_mediator, *m_panes.LinkAddress, m_renderer});
    m_browserMode = std::make_unique<BrowserModeView>(BrowserModeView::Parts{
        *this, m_state, m_menus, *m_documents, m_commands, *m_panes.SelectStorage, *m_lines,
        *m_panes.ToolBox1, *m_panes.drawPlane, *m_panes.picToolBox, *m_mediator, m_renderer});
    connect(m_documents.get(), &MainWinDocuments::BrowserModeWanted, m_browserMode.get(),
            &BrowserModeView::SetBrowserMode);
    m_output = std::make_unique<PageOutput>(PageOutput::Parts{*this, m_state, m_menus, m_objectStorage,
                                                              m_flowLines->flow(), m_documents->page()});
    // Has to come before DialogCommands and Navigation are built, as their parts dereference
    // m_loader and m_maps.
    buildLoading();

    // A null rectangle (width and height both 0) stands for the whole plane. update() only
    // schedules the painting, so several calls in one turn of the event loop are merged into one
    // paint.
    m_renderer.repaint = [this](const QRect& pixels) {
        if (pixels.isNull())
            m_panes.drawPlane->update();
        else
            m_panes.drawPlane->update(pixels);
    };
    // Asks whether the label would show if the tool box did. isVisible() would answer false
    // whenever the tool box or the window is hidden, even with the label itself switched on.
    m_renderer.clearClipboardVisible = [this] {
        return m_panes.lblClearClipboard->isVisibleTo(m_panes.picToolBox);
    };
    m_renderer.setClearClipboardVisible = [this](bool on) { m_panes.lblClearClipboard->setVisible(on); };
    m_renderer.clipboardHasOwnFormat = [] { return CClipboard().GetCBFormat(kProgram); };

    m_commands.setDirectionPad(m_panes.tbDirections, m_panes.picDirectionDisabled);
    m_commands.setStatusText = [this](const QString& s) { SetStatusText(s); };
    m_commands.clipboardHasPasteable = &ClipboardCommands::clipboardHasPasteable;
    CanvasWiring::wire({m_panes, m_objectStorage, *m_lines, *m_mediator, m_commands, m_busy});
    // A drag on the page that a modal window interrupts ends where it was.
    new HeldPress(*this);
    wireMenus();
    m_output->wire();
    m_documents->exportSVG = [this](const QString& sFileName) {
        m_output->ExportSVG(sFileName, 0, 1, SafeFileWrite::NamedBy::Program);
    };
    m_dialogCommands = std::make_unique<DialogCommands>(DialogCommands::Parts{
        *this, m_state, m_menus, *m_panes.SelectStorage, *m_panes.LinkAddress, *m_panes.drawPlane,
        m_objectStorage, *m_documents, m_documents->page(), *m_loader, m_renderer});
    connect(&m_busy, &BusySwitch::UserInterfaceSwitched, &m_dialogCommands->favorites(),
            &Favorites::EnableUserInterface);
    connect(&m_dialogCommands->helpLinks().updateCheck(), &UpdateCheck::OpenWebSite,
            &m_dialogCommands->helpLinks(), &HelpLinks::mnuWebSite_Click);
    m_addressBox =
        std::make_unique<AddressBox>(m_panes.LinkAddress, m_panes.Toolbar1, m_state, page(), m_busy);
    // Comes after the address box, which it takes by reference; the destructor therefore resets
    // the navigation first and the address box after it.
    m_navigation = std::make_unique<Navigation>(
        Navigation::Parts{*this, m_state, m_menus, page(), *m_loader, *m_panes.DrawBase, *m_panes.drawPlane,
                          *m_addressBox, *m_panes.Toolbar1, *m_panes.Toolbar2, *m_mediator, *m_maps});
    m_navigation->wire();
    m_browserMode->wire();
    connect(&m_busy, &BusySwitch::UserInterfaceEnabled, m_navigation.get(), &Navigation::UpdateBackForward);
    connect(m_output.get(), &PageOutput::ShowBusyPointer, this,
            [this] { m_browserMode->startNormalCursorTimer(); });
    // Must run before the lines below, which set a function on m_clipboard, and before
    // wireLoadingAndNavigation(), which dereferences m_contextMenus and connects m_keyboard.
    buildEditing();
    wireEditing();
    // A copy carries the trust of its page; a paste weighs it against the trust of the page it lands on.
    m_clipboard->pageTrust = [&loader = *m_loader] { return loader.trust(); };
    // Both functions hold the loader by reference and ask for the trust at the moment of the copy
    // or output, so a page loaded later is judged by its own trust. The loader has to outlive
    // m_output and m_clipboard, and the destructor resets it after them.
    m_output->pageTrust = [&loader = *m_loader] { return loader.trust(); };
    wireLoading();
    wireLoadingAndNavigation();
    // The panes besides the page and the address box that take drops: they open dropped files.
    const QList<QWidget*> fileTargets{m_panes.lblAddress, m_panes.picToolBar, m_panes.picToolBox,
                                      m_panes.lblClearClipboard};
    auto* drops = new DropTargets(DropTargets::Parts{
        m_state, *this, m_objectStorage, *m_lines, *m_panes.SelectStorage, *m_mediator, *m_maps,
        *m_panes.DrawBase, *m_panes.drawPlane, *m_panes.LinkAddress, m_renderer, m_busy, fileTargets});
    drops->install();
    connect(drops, &DropTargets::OpenFile, this,
            [this](const QString& f, PageTrust trust) { m_navigation->OpenWithSaveCheck(f, false, trust); });
    connect(drops, &DropTargets::ShellStarting, this, [this] { m_browserMode->startNormalCursorTimer(); });

    // Load() starts at most one of the two timers. Being single-shot with 10 ms, they let Load()
    // return and the event loop turn before the first page is opened, and they open it once.
    m_timerLoad.setSingleShot(true);
    m_timerLoad.setInterval(10);
    connect(&m_timerLoad, &QTimer::timeout, this, [this] { m_startup->timerLoad(m_setup.commandLine); });
    m_timerLoadHomePage.setSingleShot(true);
    m_timerLoadHomePage.setInterval(10);
    connect(&m_timerLoadHomePage, &QTimer::timeout, this, [this] { m_startup->timerLoadHomePage(); });
    resize(1024, 700);
}

// The helpers are reset by hand because they hold references to one another: users go before what
// they use, for instance m_navigation before m_addressBox, m_loader and m_maps. The mediator and
// the style windows are not reset here; they go with the members after this body, so the mediator
// still exists while the components are unhooked from it.
frmMainWin::~frmMainWin()
{
    m_output.reset();
    m_dialogCommands.reset();
    m_navigation.reset();
    m_addressBox.reset();
    m_find.reset();
    m_clipboard.reset();
    m_edit.reset();
    m_startup.reset();
    m_links.reset();
    m_loader.reset();
    m_maps.reset();
    m_lamp.reset();
    m_browserMode.reset();
    m_documents.reset();
    // The components go before the mediator they report to.
    m_objectStorage.setHost(nullptr);
    m_flowLines->setMediator(nullptr);
    m_panes.SelectStorage->setEvents(nullptr);
    m_panes.ToolBox1->setEvents(nullptr);
    m_panes.drawPlane->setMouseSink(nullptr);
    // Already null after a completed Unload(), which deleting allows; this serves a window
    // destroyed without being closed. It goes before the panes because it was given the scroll
    // bars of one of them.
    delete m_wheel;
    m_wheel = nullptr;
    // Left to Qt, the child widgets would be deleted by the base class, which runs after the
    // members of this window are gone.
    delete m_panes.client; // the page widgets reference the state and renderer of this window
    m_panes.client = nullptr;
}

MapPageDocuments& frmMainWin::page()
{
    return m_documents->page();
}

// --- panes ---

void frmMainWin::wireLoadingAndNavigation()
{
    // Every address opens through the navigation, which hands it to the loader with its trust and
    // records the step in the history (a web page once its download has ended).
    PageLoader& loader = *m_loader;
    // The mode travels as a plain int and becomes a FolderMaps::Result here without a range check,
    // so callers have to pass a value of that enumeration.
    m_navigation->loadAddress = [&loader](const QString& a, PageTrust trust, int mode) {
        return loader.LoadAddress(a, trust, FolderMaps::Result(mode));
    };
    connect(m_browserMode.get(), &BrowserModeView::StopRequested, &loader, &PageLoader::mnuStop_Click);
    // Links and start-up loads share this one way in, so both get the navigation's handling of
    // trust and history rather than reaching the loader directly.
    const auto navigate = [this](const QString& a, PageTrust trust, int mode) {
        m_navigation->NavigateTo(a, trust, mode);
    };
    connect(m_links.get(), &LinkFollower::OpenAddress, this, navigate);
    connect(m_startup.get(), &StartupLoads::OpenAddress, this, navigate);
    connect(&m_dialogCommands->favorites(), &Favorites::OpenFavorite, m_navigation.get(),
            &Navigation::OpenFavorite);
    connect(&loader, &PageLoader::NewDocumentStarted, m_navigation.get(), &Navigation::NewPageHistory);
    connect(m_browserMode.get(), &BrowserModeView::BrowserModeChanged, this,
            [this](bool b) { m_contextMenus->setPopupItemsForBrowserMode(b); });
    // The tool box's "Web" link and Tools > Web Browser open the same page.
    connect(m_links.get(), &LinkFollower::WebBrowserClicked, this,
            [this] { m_dialogCommands->helpLinks().mnuInternetExplorer_Click(); });
    connect(m_links.get(), &LinkFollower::ShellStarting, this,
            [this] { m_browserMode->startNormalCursorTimer(); });
    connect(&loader, &PageLoader::LoadFinished, m_navigation.get(), &Navigation::LoadFinished);
    connect(&m_navigation->recentFiles(), &RecentFiles::EntryChosen, m_navigation.get(),
            &Navigation::mnuMRU_Click);
    // The navigation decides what trust the box's address opens with, and opens it.
    connect(m_addressBox.get(), &AddressBox::OpenAddress, m_navigation.get(),
            &Navigation::OpenFromAddressBox);
    // Options' "Use Current" keeps the trust of what the box holds with the home page.
    m_dialogCommands->options().linkAddressTrust = [this] { return m_navigation->AddressBoxTrust(); };
    connect(m_documents.get(), &MainWinDocuments::AddressToShow, m_addressBox.get(),
            &AddressBox::ShowAddress);
    connect(m_documents.get(), &MainWinDocuments::SaveAsStep, m_navigation.get(), &Navigation::SaveAsHistory);
    // The saved copy keeps the trust of the page it was saved from.
    connect(
        m_documents.get(), &MainWinDocuments::PageSavedAs, m_navigation.get(),
        [this, &loader](const QString& n) { m_navigation->recentFiles().AddRecentFile(n, loader.trust()); });
    connect(m_addressBox.get(), &AddressBox::UserEntered, this, [this] {
        m_panes.SelectStorage->ClearSelectedObjects();
        m_lines->ClearSelectedLines();
    });
    // The keyboard and the pop-up menu pass the object's index on to the same call, so a link
    // opens alike from either.
    const auto openObjectLink = [this](int index) { m_links->OpenObjectLink(index); };
    connect(m_keyboard, &KeyboardMap::OpenObjectLink, this, openObjectLink);
    connect(m_contextMenus, &ContextMenus::OpenObjectLink, this, openObjectLink);
    connect(m_keyboard, &KeyboardMap::PopupMenuRequested, m_contextMenus, &ContextMenus::showForSelection);
    connect(m_contextMenus, &ContextMenus::ExplorePath, this,
            [this](const QString& p) { m_links->mnuPU1ExplorePath_Click(p); });
    // The page's events that open a pop-up menu or follow a link.
    ContextMenus& menus = *m_contextMenus;
    connect(m_mediator.get(), &PageMediator::showObjectPopup, &menus, &ContextMenus::showObjectPopup);
    connect(m_mediator.get(), &PageMediator::showPagePopup, &menus, &ContextMenus::showPagePopup);
    connect(m_mediator.get(), &PageMediator::showLinePopup, &menus, &ContextMenus::showLinePopup);
    for (QMenu* popup : {menus.mnuPopUp1(), menus.mnuPopUp2()})
        connect(popup, &QMenu::aboutToHide, m_mediator.get(), &PageMediator::popupMenuClosed);
    connect(m_mediator.get(), &PageMediator::followLink, m_links.get(), &LinkFollower::followLink);
}

// Runs before buildEditing(), while m_edit is still null. The handlers therefore capture the
// window and look m_edit up when the item is chosen; connecting to the object itself or capturing
// its pointer here would fail.
void frmMainWin::wireMenus()
{
    const MainMenus::Items& it = m_menus.items();
    connect(it.mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(it.mnuBrowserMode, &QAction::toggled, this,
            [this](bool on) { m_browserMode->SetBrowserMode(on); });
    // The two save options are written at once.
    const auto saveOption = [this](QAction* a, bool GeneralOptions::*option) {
        // The member pointer says which option the item stands for: unticking mnuAutoSave passes
        // &GeneralOptions::AutoSaveChanges with false. The toggled signal also comes when code
        // changes the tick with setChecked(), so such a change is stored and written like a click.
        // Without settings documents nothing is written.
        connect(a, &QAction::toggled, this, [this, option](bool on) {
            m_documents->setMenuOption(option, on);
            if (m_setup.documents)
                m_documents->XMLSaveGeneralOptions();
        });
    };
    saveOption(it.mnuAutoSave, &GeneralOptions::AutoSaveChanges);
    saveOption(it.mnuAutoExportSVG, &GeneralOptions::AutoExportSVG);
    // mnuOrder is marked here but missing from the loop that enables, so its enabled state is left
    // as it was.
    for (QAction* a : {it.mnuSave, it.mnuSaveAs, it.mnuBringToFront, it.mnuSendToBack, it.mnuOrder})
        MainMenus::markBuilt(a);
    for (QAction* a : {it.mnuSave, it.mnuSaveAs, it.mnuBringToFront, it.mnuSendToBack})
        a->setEnabled(true);
    connect(it.mnuSave, &QAction::triggered, this, [this] { page().mnuSave_Click(); });
    connect(it.mnuSaveAs, &QAction::triggered, this, [this] { page().mnuSaveAs_Click(); });
    // The shared options another instance may have changed are taken over when Tools opens.
    connect(m_menus.menus().mnuTools, &QMenu::aboutToShow, this, [this] {
        if (m_setup.documents)
            m_documents->XMLReadGeneralOptions(false, true);
    });
    // One method serves both directions: 0 brings the selection to the front, 1 sends it to the
    // back.
    connect(it.mnuBringToFront, &QAction::triggered, this, [this] { m_edit->BringToX(0); });
    connect(it.mnuSendToBack, &QAction::triggered, this, [this] { m_edit->BringToX(1); });
}

// --- start-up ---

bool frmMainWin::Load()
{
    // Id 2 gets the wheel handler and id 1 has the opacity item disabled; any other id gets
    // neither, so m_wheel may stay null for the whole run.
    const int platformId = SystemInfo::get().platformId();
    if (platformId == 2) {
        m_wheel = new MouseWheel(this, m_panes.DrawBase->VScroll(), m_panes.DrawBase->HScroll());
    }
    if (platformId == 1)
        m_menus.items().mnuOpacity->setEnabled(false);
    // The theme-border probe: frameless offscreen and the usual themes report no wide borders.
    m_iThemeMargin = 0;
    page().PageGeneralData.PageBackColor = 0xFFFFFFu;
    page().PageGeneralData.UseDefaultBackground = true;
    // Unload() reads this flag to decide whether to skip the save question and the settings, so it
    // has to be false before the check below may set it.
    m_state.bStartupFailed = false;

    const QString missing = ComponentCheck::missingComponents(m_setup.probes);
    if (!missing.isEmpty()) {
        MsgBox::ask(ComponentCheck::message(missing), MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram,
                    0, this);
        // Must be set before close(), which comes back through closeEvent() into Unload(): with
        // the flag set, the window closes without asking to save a page that was never set up and
        // without writing settings that were never read.
        m_state.bStartupFailed = true;
        close();
        return false;
    }

    // The selection, the lines and the objects are given the same plane size, so that a position
    // means the same in all three. A change of size has to reach all of them.
    m_panes.SelectStorage->Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    m_panes.SelectStorage->move(0, 0);
    m_lines->Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    // The lines may have no widget of their own; then there is nothing to move.
    if (QWidget* flow = m_lines->widget())
        flow->move(-1, 0);
    m_mediator->setActiveTool(0);
    m_objectStorage.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    m_panes.ToolBox1->Init();
    m_busy.startEnabled();
    m_documents->ResetPageState();
    m_browserMode->SetEditingMenusVisible(true);
    CreateBackBuffer();
    RenderPage();
    // Read before the splash, browser mode and home page decisions below, which depend on the
    // options. The home page path is migrated after the options have been read and before HomePage
    // is used.
    if (m_setup.documents) {
        m_navigation->recentFiles().LoadRecentFiles();
        m_documents->XMLReadGeneralOptions(true, false);
        m_startup->MigrateHomePagePath();
        m_dialogCommands->favorites().XMLReadFavorites();
    }
    m_busy.setTextBoxHasFocus(false);
    // Descriptions and patterns alternate, parted by bars: the program's name with "(*.wvm)", then
    // "*.wvm", then "All files (*.*)", then "*.*". Opening and saving use the same text.
    m_state.sOpenFileFilter = kProgram + QStringLiteral(" (*.") + kExtension + QStringLiteral(")|*.") +
                              kExtension + QStringLiteral("|All files (*.*)|*.*");
    m_state.sSaveFileFilter = m_state.sOpenFileFilter;
    page().sSaveFileFilter = m_state.sSaveFileFilter;
    // The smallest selection is the link icon less 4 pixels in width and 15 in height; the pixels
    // are multiplied by Tpp because the icon is measured in twips.
    m_panes.SelectStorage->SetMinSize(float(PageMediator::LinkIconWidth() - 4 * Tpp),
                                      float(PageMediator::LinkIconHeight() - 15 * Tpp));

    // A command line takes precedence: the splash step and the home page are both skipped. This
    // branch does not call show(), while the other one does. For a web address browser mode is
    // switched on before the timer starts, so the page loads into a window already in that mode.
    if (!m_setup.commandLine.isEmpty()) {
        if (CPath::IsUrl(m_setup.commandLine))
            m_browserMode->SetBrowserMode(true);
        m_timerLoad.start();
    } else {
        if (m_state.options.ShowSplashScreen) {
            m_panes.drawPlane->hide();
            if (m_setup.documents) {
                // The page the build places beside the program, named in this system's form.
                m_dialogCommands->favorites().AddFavoriteMenuItem(
                    QStringLiteral("Notes and Styles"),
                    QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath())
                                                 .filePath(QStringLiteral("Styles.") + kExtension)),
                    PageTrust::Trusted);
                m_dialogCommands->favorites().XMLSaveFavorites();
            }
        }
        // Shown here; the window does not wait for pending events.
        show();
        // An empty HomePage starts no timer, and the window stays on the page set up above.
        if (!m_state.options.HomePage.isEmpty()) {
            if (CPath::IsUrl(m_state.options.HomePage))
                m_browserMode->SetBrowserMode(true);
            m_timerLoadHomePage.start();
        }
    }
    PaintSuspender::startRendering(m_state);
    m_commands.setDirectionPadEnabled(false);
    for (qvtToolbar* tb : m_panes.tbDirections)
        tb->update();
    return true;
}

// --- caption and menus ---

void frmMainWin::UpdateCaption()
{
    // The description goes in front when there is one: "Plan" in browser mode gives "Plan -
    // zenLattice [Browser Mode]", and without a description the part after the dash stands alone.
    QString caption = m_state.bBrowserMode() ? QStringLiteral("zenLattice [Browser Mode]") : kProgram;
    const QString& description = m_state.PageGeneralData().Description;
    if (!description.isEmpty())
        caption = description + QStringLiteral(" - ") + caption;
    setWindowTitle(caption);
}

// --- the page ---

void frmMainWin::CreateBackBuffer()
{
    m_renderer.CreateBackBuffer();
}

void frmMainWin::FreeBackBuffer()
{
    m_renderer.FreeBackBuffer();
}

void frmMainWin::RenderPage()
{
    m_renderer.RenderPage();
}

void frmMainWin::UpdatePrintableAreaLines()
{
    const auto hide = [this] {
        m_panes.drawPlane->lineMargin(0)->hide();
        m_panes.drawPlane->lineMargin(1)->hide();
    };
    // With the option off the lines are hidden and the printer is not asked at all, which spares a
    // query whose answer would not be used.
    if (!m_state.options.ShowPrintableArea) {
        hide();
        return;
    }
    const std::optional<QSize> area = m_setup.printableArea();
    if (!area)
        return; // the printer could not be asked: the lines stay as they were
    // Placed before they are shown, so the lines do not appear for a moment at their old position;
    // raising them then puts them above the plane's other child widgets.
    m_panes.drawPlane->placeMarginLines(area->width(), area->height());
    m_panes.drawPlane->lineMargin(0)->show();
    m_panes.drawPlane->lineMargin(1)->show();
    m_panes.drawPlane->lineMargin(0)->raise();
    m_panes.drawPlane->lineMargin(1)->raise();
}

// --- layout ---

int frmMainWin::outerWidthTwips() const
{
    // Includes the window's frame, whereas scaleHeightTwips() measures the client pane alone,
    // without title bar or menu bar. PaneLayout is given this pair, so the two must not be
    // measured alike.
    return frameGeometry().width() * Tpp;
}

int frmMainWin::scaleHeightTwips() const
{
    return m_panes.client->height() * Tpp;
}

void frmMainWin::Layout()
{
    // Keeps the minimised bit alone, so normal, maximised and full screen all count as 0. Going
    // from 0 to minimised frees the back buffer; coming back makes and renders a new one, unless
    // one exists already. Further calls in the same state leave the buffer alone, so an ordinary
    // resize (0 after 0) does not render here.
    const int state = int(windowState() & Qt::WindowMinimized);
    if (state && m_iLastWindowState != state) {
        FreeBackBuffer();
    } else if (state != m_iLastWindowState && !m_renderer.hasBackBuffer()) {
        CreateBackBuffer();
        RenderPage();
    }
    m_iLastWindowState = state;

    const bool toolBarVisible = m_state.options.ToolBar;
    // Browser mode hides the tool box whatever the option says; the option itself is not changed,
    // so the tool box returns when the mode ends.
    const bool toolBoxVisible = m_state.options.ToolBox && !m_state.bBrowserMode();
    m_panes.picToolBar->setVisible(toolBarVisible);
    m_panes.picToolBox->setVisible(toolBoxVisible);
    m_panes.StatusBar->setVisible(m_state.options.StatusBar);

    LayoutInput in;
    in.Width = outerWidthTwips();
    in.ScaleHeight = scaleHeightTwips();
    in.toolBarVisible = toolBarVisible;
    in.toolBoxVisible = toolBoxVisible;
    in.statusBarVisible = m_state.options.StatusBar;
    in.iThemeMargin = m_iThemeMargin;
    // m_geometry passes through three steps in turn: the address label's part, the computed
    // layout, and last the moving of the panes by the result. It is kept between calls, and
    // geometry() shows the latest.
    m_panes.placeAddressLabel(m_geometry);
    PaneLayout::apply(in, m_geometry);
    m_panes.place(m_geometry);
}

void frmMainWin::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Layout();
}

// Minimising or restoring need not change the window's size, so resizeEvent() alone could miss it.
// A maximise may bring both events and lay out twice, which does no harm because
// m_iLastWindowState guards the buffer.
void frmMainWin::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Layout();
}

// --- shutdown ---

void frmMainWin::closeEvent(QCloseEvent* event)
{
    // m_unloaded is tested first, so a second close after a successful one neither asks about the
    // page nor writes the settings again.
    if (m_unloaded || Unload())
        event->accept();
    else
        event->ignore();
}

// Everything that can refuse the close comes before anything is released: false is returned with
// the wheel handler, the page and the back buffer still in place, so the window can go on working.
bool frmMainWin::Unload()
{
    if (m_state.bOsGateFired)
        m_state.bStartupFailed = true;
    // A failed start closes without questions. After a failed component check the recent files and
    // favourites have not been read, and saving them here would replace the stored lists with
    // unread ones.
    if (m_state.bStartupFailed) {
        delete m_wheel;
        m_wheel = nullptr;
        m_unloaded = true;
        return true;
    }
    // Tested before the save question, so the user is not asked about a page when the close would
    // be refused anyway.
    if (m_state.bDownloading)
        return false;
    if (!page().AutoSaveOrAsk(true))
        return false;
    delete m_wheel;
    m_wheel = nullptr;
    // Written while the page is still as the user left it, before ResetPageState(); skipped
    // altogether when the window keeps no settings.
    if (m_setup.documents) {
        m_navigation->recentFiles().SaveRecentFiles();
        m_dialogCommands->favorites().XMLSaveFavorites();
        m_documents->XMLSaveGeneralOptions();
    }
    m_documents->ResetPageState();
    FreeBackBuffer();
    // Preview files last no longer than the window. An empty name means none was recorded, and a
    // file that cannot be removed does not hold up the close.
    for (const QString& f : {m_state.sXMLPreviewFile, m_state.sSVGPreviewFile})
        if (!f.isEmpty())
            QFile::remove(f);
    // Set last, once all the work above is done; from here on closeEvent() accepts without calling
    // Unload().
    m_unloaded = true;
    return true;
}
