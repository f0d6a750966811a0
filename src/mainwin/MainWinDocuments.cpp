#include "MainWinDocuments.h"

#include "AddressBox.h"
#include "DrawPlane.h"
#include "MapPageReader.h"
#include "Navigation.h"
#include "PageLoading.h"
#include "PageMediator.h"
#include "RecentFiles.h"
#include "frmMainWin.h"

#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/GeneralFunctions.h"
#include "platform/MsgBox.h"
#include "platform/ZlError.h"
#include "selection/Select.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalBlocker>

namespace {
constexpr int Tpp = MainWinState::TwipsPerPixel;
const QString kProgram = QStringLiteral("zenLattice");
const QString kCrLf = QStringLiteral("\r\n");

int toPixels(int twips)
{
    return GeneralFunctions::roundHalfEven(double(twips) / Tpp);
}
} // namespace

MainWinDocuments::MainWinDocuments(frmMainWin& w)
    : m_w(w), m_page(w.ObjectStorage(), w.Flow1(), w.state().options, this)
{
    w.state().options.setHost(this);
    w.state().documents = &m_page;
}

MainWinDocuments::~MainWinDocuments()
{
    m_w.state().options.setHost(nullptr);
    m_w.state().documents = nullptr;
}

GeneralOptions& MainWinDocuments::options()
{
    return m_w.state().options;
}

// --- options, stacking order ---

void MainWinDocuments::XMLReadGeneralOptions(bool bRestoreWindow, bool bSharedOnly)
{
    options().XMLReadGeneralOptions(bRestoreWindow, bSharedOnly);
    if (bSharedOnly)
        return;
    setChecked("mnuAutoSave", options().AutoSaveChanges);
    setChecked("mnuAutoExportSVG", options().AutoExportSVG);
    setChecked("mnuAlwaysBrowserMode", options().AlwaysBrowserMode);
}

bool MainWinDocuments::XMLSaveGeneralOptions()
{
    if (options().XMLSaveGeneralOptions())
        return true;
    QString file;
    try {
        file = GeneralOptions::fileName();
    } catch (const ZlError&) {
        // No user name: the reason the write failed; the box still says that it did.
    }
    MsgBox::ask(QStringLiteral("Can not save options: ") + kCrLf + file, MsgBox::Buttons::Ok,
                MsgBox::Icon::Exclamation, kProgram, 0, &m_w);
    return false;
}

void MainWinDocuments::BringToX(bool bBringToFront)
{
    MainWinState& s = m_w.state();
    Objects& objects = m_w.ObjectStorage();
    s.bRepaintEnabled = false;
    QList<ObjectRef> selected;
    m_w.SelectStorage()->GetSelectedObjects(selected);
    objects.BringToXBegin(std::vector<ObjectRef>(selected.begin(), selected.end()), bBringToFront);
    try {
        QString xml;
        const int written = m_page.WriteMapPageXml(QString(), false, true, &xml, false);
        objects.BringToXEnd();
        if (written == MapPageDocuments::kWritten)
            m_page.ReadMapPageXml(QString(), xml, true);
    } catch (const ZlError& e) {
        objects.BringToXEnd();
        s.bRepaintEnabled = true;
        MsgBox::ask(QStringLiteral("Bring to Front or Send to Back failed: ") + QString::number(e.number) +
                        QLatin1Char(' ') + e.description,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_w);
        return;
    }
    s.bRepaintEnabled = true;
    objects.modified = true;
    objects.NotifyLastFileName(m_page.sCurrentDocument);
    m_w.RenderPage();
}

void MainWinDocuments::setChecked(const char* item, bool on)
{
    QAction* a = m_w.item(QString::fromLatin1(item));
    const QSignalBlocker block(a);
    a->setChecked(on);
}

// --- what the page document asks of the window ---

QWidget* MainWinDocuments::mainWindow()
{
    return &m_w;
}

void MainWinDocuments::ClearDocument(bool bClearAddress)
{
    m_w.ResetPageState();
    m_w.commands().ResetUndoMenu();
    m_w.mediator().setCtrlDown(false);
    if (bClearAddress) {
        m_page.sDocumentFileDate.clear();
        m_page.sCurrentDocument.clear();
        m_w.LinkAddress()->setEditText(QString());
    }
}

void MainWinDocuments::UpdateCaption()
{
    m_w.UpdateCaption();
}

void MainWinDocuments::PageRead(const QString&, int numberOfObjects)
{
    m_w.menus().setEnabled(QStringLiteral("mnuSave"), true);
    m_w.menus().setEnabled(QStringLiteral("mnuAddToFavorites"), true);
    m_w.mediator().EnableMenus(0, 0, QString(), numberOfObjects);
    EnableWebViewSVG();
    m_w.UpdateCaption();
}

void MainWinDocuments::ShowAddress(const QString& sAddress)
{
    m_w.navigation().addressBox().ShowAddress(sAddress);
}

void MainWinDocuments::SetBrowserMode(bool bBrowserMode)
{
    m_w.SetBrowserMode(bBrowserMode);
}

void MainWinDocuments::PageRenamed(const QString&, const QString& sNewName)
{
    m_w.menus().setEnabled(QStringLiteral("mnuSave"), true);
    m_w.menus().setEnabled(QStringLiteral("mnuAddToFavorites"), true);
    // The saved copy keeps the trust of the page it was saved from.
    m_w.navigation().recentFiles().AddRecentFile(sNewName, m_w.loading().loader().trust());
}

void MainWinDocuments::SaveAsHistory(const QString& sPreviousAddress, const QString& sCurrentDocument)
{
    m_w.navigation().SaveAsHistory(sPreviousAddress, sCurrentDocument);
}

void MainWinDocuments::ExportSVG(const QString& sFileName)
{
    if (exportSVG)
        exportSVG(sFileName);
}

void MainWinDocuments::EnableWebViewSVG()
{
    if (enableWebViewSVG)
        enableWebViewSVG();
}

// --- what the options document asks of the window ---

void MainWinDocuments::CollectGrid(int& GridX, int& GridY, bool& UseGrid)
{
    const Select* sel = m_w.SelectStorage();
    GridX = sel->GridX();
    GridY = sel->GridY();
    UseGrid = sel->UseGrid();
}

void MainWinDocuments::CollectWindow(int& WindowState, WindowTwipsRect& normalTwips)
{
    const Qt::WindowStates st = m_w.windowState();
    WindowState = (st & Qt::WindowMinimized) ? 1 : (st & Qt::WindowMaximized) ? 2 : 0;
    // The frame a normal window has, also while the window is maximized or minimized.
    QRect g = m_w.normalGeometry();
    if (!g.isValid())
        g = m_w.QWidget::geometry();
    normalTwips = {g.x() * Tpp, g.y() * Tpp, g.width() * Tpp, g.height() * Tpp};
}

void MainWinDocuments::ApplyGrid(int GridX, int GridY, bool UseGrid)
{
    Select* sel = m_w.SelectStorage();
    sel->setGridX(GridX);
    sel->setGridY(GridY);
    sel->setUseGrid(UseGrid);
}

void MainWinDocuments::ApplyToolbox(bool bVisible)
{
    setChecked("mnuToolbox", bVisible);
}

void MainWinDocuments::Resize()
{
    m_w.Layout();
}

void MainWinDocuments::ApplyToolbar(bool bVisible)
{
    setChecked("mnuToolbar", bVisible);
    m_w.Layout();
}

void MainWinDocuments::ApplyStatusBar(bool bVisible)
{
    setChecked("mnuStatusBar", bVisible);
    m_w.Layout();
}

void MainWinDocuments::ApplyPrintableArea(bool)
{
    m_w.UpdatePrintableAreaLines();
}

void MainWinDocuments::ApplyWindow(int WindowState, const WindowTwipsRect& normalTwips)
{
    if (WindowState == 2) {
        // Filling the screen also where no window manager maximises.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            m_w.setGeometry(screen->availableGeometry());
        m_w.setWindowState((m_w.windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    m_w.setWindowState(m_w.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    const int width = toPixels(normalTwips.Width);
    const int height = toPixels(normalTwips.Height);
    if (width > 0 && height > 0)
        m_w.setGeometry(toPixels(normalTwips.Left), toPixels(normalTwips.Top), width, height);
    m_w.Layout();
}
