/*
 * Stands between the window and its two documents, the open page and the options, which call back
 * here for menus, panes, grid and window placement. A call from either is passed to the mediator,
 * the commands, the menus or the window layout, or leaves as a signal when the address, browser
 * mode or history is concerned. The shared state holds pointers to this object and to its page
 * from the constructor until the destructor. Stored window measures are twips and Qt's are pixels,
 * so they are converted on the way in and out.
 */
#include "MainWinDocuments.h"

#include "CommandState.h"
#include "MainMenus.h"
#include "MainWinState.h"
#include "MapPageReader.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PaintSuspender.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/MsgBox.h"
#include "selection/Select.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

namespace {
constexpr int Tpp = MainWinState::TwipsPerPixel;
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;

// Dividing as double keeps the fraction for the rounding: at 15 twips per pixel, 100 twips are
// 6.67 and give 7, where integer division would give 6.
int toPixels(int twips)
{
    return GeneralFunctions::roundHalfEven(double(twips) / Tpp);
}
} // namespace

MainWinDocuments::MainWinDocuments(const Parts& parts, QObject* parent)
    : QObject(parent), m_p(parts), m_page(parts.objects, parts.flow, parts.state.options, this)
{
    m_p.state.options.setHost(this);
    // Until the options document is read: not a first run, and no guide lines.
    firstRunDone();
    // The accessors of MainWinState dereference this pointer without a test, so they may be called
    // only from here until the destructor.
    m_p.state.documents = &m_page;
}

// Both pointers are cleared in the body, before m_page is destroyed as a member, so the shared
// state does not keep the address of a dead document.
MainWinDocuments::~MainWinDocuments()
{
    m_p.state.options.setHost(nullptr);
    m_p.state.documents = nullptr;
}

const GeneralOptions& MainWinDocuments::options() const
{
    return m_p.state.options;
}

QWidget& MainWinDocuments::window() const
{
    return m_p.window.widget();
}

// --- options, stacking order ---

void MainWinDocuments::XMLReadGeneralOptions(bool bRestoreWindow, bool bSharedOnly)
{
    m_p.state.options.XMLReadGeneralOptions(bRestoreWindow, bSharedOnly);
    // A shared-only read leaves the menu marks as they are.
    if (bSharedOnly)
        return;
    setChecked(m_p.menus.items().mnuAutoSave, options().AutoSaveChanges);
    setChecked(m_p.menus.items().mnuAutoExportSVG, options().AutoExportSVG);
    setChecked(m_p.menus.items().mnuAlwaysBrowserMode, options().AlwaysBrowserMode);
}

void MainWinDocuments::XMLReadSharedGeneralOptionsIfNeeded()
{
    m_p.state.options.XMLReadSharedGeneralOptionsIfNeeded();
}

bool MainWinDocuments::XMLSaveGeneralOptions()
{
    if (m_p.state.options.XMLSaveGeneralOptions())
        return true;
    QString file;
    try {
        // The name is looked up just for the message; if that throws, `file` stays empty and the
        // box opens without it.
        file = GeneralOptions::fileName();
    } catch (const ZlError&) {
        // No user name: the reason the write failed; the box still says that it did.
    }
    MsgBox::ask(QStringLiteral("Can not save options: ") + kCrLf + file, MsgBox::Buttons::Ok,
                MsgBox::Icon::Exclamation, kProgram, 0, &window());
    return false;
}

// The caller picks the option by member pointer, such as &GeneralOptions::AutoSaveChanges. Only
// the value in memory changes here.
void MainWinDocuments::setMenuOption(bool GeneralOptions::*option, bool on)
{
    m_p.state.options.*option = on;
}

void MainWinDocuments::firstRunDone()
{
    m_p.state.options.ShowSplashScreen = false;
}

void MainWinDocuments::useDefaultHomePage()
{
    // Path and trust change together, so the default page does not inherit the trust level of the
    // page it replaces.
    m_p.state.options.HomePage = GeneralOptions::GetDefaultHomePagePath();
    m_p.state.options.HomePageTrust = PageTrust::Trusted;
}

// Copied field by field because `chosen` is a whole GeneralOptions: assigning it would also
// overwrite options outside this list, such as AutoSaveChanges. An option added to the dialog
// needs its own line here.
void MainWinDocuments::applyDialogOptions(const GeneralOptions& chosen)
{
    GeneralOptions& o = m_p.state.options;
    o.HomePage = chosen.HomePage;
    o.HomePageTrust = chosen.HomePageTrust;
    o.GridX = chosen.GridX;
    o.GridY = chosen.GridY;
    o.UseGrid = chosen.UseGrid;
    o.UseInternetExplorer = chosen.UseInternetExplorer;
    o.ShowPrintableArea = chosen.ShowPrintableArea;
    o.PlaySounds = chosen.PlaySounds;
    o.SecurityWarningRun = chosen.SecurityWarningRun;
    o.GenerateGuids = chosen.GenerateGuids;
    o.EnableCustomXML = chosen.EnableCustomXML;
    o.BrowserPath = chosen.BrowserPath;
    o.XmlEncoding = chosen.XmlEncoding;
}

void MainWinDocuments::BringToX(bool bBringToFront)
{
    Objects& objects = m_p.objects;
    // Rendering stays suspended while the page is written and read back, so no half-rebuilt page
    // is drawn.
    PaintSuspender suspended(m_p.state);
    QList<ObjectRef> selected;
    m_p.select.GetSelectedObjects(selected);
    // The store is told the selection before the write and released by BringToXEnd after it; the
    // new order exists only in the text held in `xml`.
    objects.BringToXBegin(std::vector<ObjectRef>(selected.begin(), selected.end()), bBringToFront);
    try {
        QString xml;
        const int written = m_page.WriteMapPageXml(QString(), false, true, &xml, false);
        objects.BringToXEnd();
        // Unless the write reports kWritten, the text is not read back and the objects keep their
        // slots.
        if (written == MapPageDocuments::kWritten)
            m_page.ReadMapPageXml(QString(), xml, true);
    } catch (const ZlError& e) {
        // The read can throw after BringToXEnd has already run above, so that call has to bear
        // being repeated.
        objects.BringToXEnd();
        suspended.restore();
        MsgBox::ask(QStringLiteral("Bring to Front or Send to Back failed: ") + QString::number(e.number) +
                        QLatin1Char(' ') + e.description,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &window());
        return;
    }
    // Restored before RenderPage, which draws the new order.
    suspended.restore();
    objects.modified = true;
    objects.NotifyLastFileName(m_page.sCurrentDocument);
    m_p.renderer.RenderPage();
}

void MainWinDocuments::setChecked(QAction* a, bool on)
{
    // With signals blocked, a mark set from stored options does not emit toggled and so cannot act
    // like a click of the user.
    const QSignalBlocker block(a);
    a->setChecked(on);
}

// --- what the page document asks of the window ---

QWidget* MainWinDocuments::mainWindow()
{
    return &window();
}

void MainWinDocuments::ResetPageState()
{
    m_p.mediator.resetPageState();
    m_p.window.UpdatePrintableAreaLines();
    m_p.commands.UpdatePasteMenu();
    // Both items wait for a page that has been read; PageRead enables them again.
    MainMenus::setEnabled(m_p.menus.items().mnuAddToFavorites, false);
    MainMenus::setEnabled(m_p.menus.items().mnuWebViewSVG, false);
}

void MainWinDocuments::ClearDocument(bool bClearAddress)
{
    ResetPageState();
    m_p.commands.ResetUndoMenu();
    m_p.mediator.setCtrlDown(false);
    // Without bClearAddress the page is emptied but keeps its file name and the text in the
    // address box.
    if (bClearAddress) {
        m_page.forgetFile();
        m_p.addressBox.setEditText(QString());
    }
}

void MainWinDocuments::UpdateCaption()
{
    m_p.window.UpdateCaption();
}

void MainWinDocuments::PageRead(const QString&, int numberOfObjects)
{
    MainMenus::setEnabled(m_p.menus.items().mnuSave, true);
    MainMenus::setEnabled(m_p.menus.items().mnuAddToFavorites, true);
    m_p.mediator.EnableMenus(0, 0, QString(), numberOfObjects);
    EnableWebViewSVG();
    m_p.window.UpdateCaption();
}

void MainWinDocuments::ShowAddress(const QString& sAddress)
{
    emit AddressToShow(sAddress);
}

void MainWinDocuments::SetBrowserMode(bool bBrowserMode)
{
    emit BrowserModeWanted(bBrowserMode);
}

// The previous name is not needed here; SaveAsHistory passes it on for the history entry.
void MainWinDocuments::PageRenamed(const QString&, const QString& sNewName)
{
    MainMenus::setEnabled(m_p.menus.items().mnuSave, true);
    MainMenus::setEnabled(m_p.menus.items().mnuAddToFavorites, true);
    emit PageSavedAs(sNewName);
}

void MainWinDocuments::SaveAsHistory(const QString& sPreviousAddress, const QString& sCurrentDocument)
{
    emit SaveAsStep(sPreviousAddress, sCurrentDocument);
}

void MainWinDocuments::ExportSVG(const QString& sFileName)
{
    // Until a callback is set the export is skipped, since calling an empty std::function throws
    // std::bad_function_call.
    if (exportSVG)
        exportSVG(sFileName);
}

void MainWinDocuments::EnableWebViewSVG()
{
    MainMenus::setEnabled(m_p.menus.items().mnuWebViewSVG, true);
}

// --- what the options document asks of the window ---

void MainWinDocuments::CollectGrid(int& GridX, int& GridY, bool& UseGrid)
{
    // The grid in force is kept by the selection control, so it is fetched from there; ApplyGrid
    // is the way back.
    const Select& sel = m_p.select;
    GridX = sel.GridX();
    GridY = sel.GridY();
    UseGrid = sel.UseGrid();
}

void MainWinDocuments::CollectWindow(int& WindowState, WindowTwipsRect& normalTwips)
{
    const QWidget& w = window();
    const Qt::WindowStates st = w.windowState();
    // 0 is normal, 1 minimized, 2 maximized. Minimized is tested first, so a window with both
    // flags gives 1.
    WindowState = (st & Qt::WindowMinimized) ? 1 : (st & Qt::WindowMaximized) ? 2 : 0;
    // The frame a normal window has, also while the window is maximized or minimized.
    QRect g = w.normalGeometry();
    // Qt gives an invalid rectangle for a child widget, for example; the current geometry then
    // stands in.
    if (!g.isValid())
        g = w.geometry();
    // Whole multiples survive the round trip: at 15 twips per pixel, a width of 800 is stored as
    // 12000 and toPixels gives 800 again.
    normalTwips = {g.x() * Tpp, g.y() * Tpp, g.width() * Tpp, g.height() * Tpp};
}

void MainWinDocuments::ApplyGrid(int GridX, int GridY, bool UseGrid)
{
    Select& sel = m_p.select;
    sel.setGridX(GridX);
    sel.setGridY(GridY);
    sel.setUseGrid(UseGrid);
}

// Sets the mark without laying out the panes; Resize does that, whereas ApplyToolbar and
// ApplyStatusBar lay out at once.
void MainWinDocuments::ApplyToolbox(bool bVisible)
{
    setChecked(m_p.menus.items().mnuToolbox, bVisible);
}

void MainWinDocuments::Resize()
{
    m_p.window.Layout();
}

void MainWinDocuments::ApplyToolbar(bool bVisible)
{
    setChecked(m_p.menus.items().mnuToolbar, bVisible);
    m_p.window.Layout();
}

void MainWinDocuments::ApplyStatusBar(bool bVisible)
{
    setChecked(m_p.menus.items().mnuStatusBar, bVisible);
    m_p.window.Layout();
}

void MainWinDocuments::ApplyPrintableArea(bool)
{
    m_p.window.UpdatePrintableAreaLines();
}

QSize MainWinDocuments::MinimumWindowTwips() const
{
    return window().minimumSize() * Tpp;
}

void MainWinDocuments::ApplyWindow(int WindowState, const WindowTwipsRect& normalTwips)
{
    QWidget& w = window();
    // The maximized case returns early, so the stored normal rectangle is not applied.
    if (WindowState == 2) {
        // Filling the screen also where no window manager maximises.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            w.setGeometry(screen->availableGeometry());
        // Only the two flags named here change; other window states, such as full screen, are
        // kept.
        w.setWindowState((w.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    // Any value but 2 ends here, so a window stored as minimized (1) comes back normal.
    w.setWindowState(w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    const int width = toPixels(normalTwips.Width);
    const int height = toPixels(normalTwips.Height);
    // A size that rounds to 0 or is negative leaves the geometry alone: at 15 twips per pixel, a
    // width of 7 twips becomes 0 and is ignored.
    if (width > 0 && height > 0)
        w.setGeometry(toPixels(normalTwips.Left), toPixels(normalTwips.Top), width, height);
    m_p.window.Layout();
}
