#include "frmMainWin.h"

#include "DocumentsHook.h"
#include "DrawPlane.h"
#include "PageMediator.h"
#include "PageView.h"
#include "PrintableArea.h"

#include "platform/CClipboard.h"
#include "platform/CPath.h"
#include "platform/GeneralFunctions.h"
#include "platform/MouseWheel.h"
#include "platform/MsgBox.h"
#include "platform/SystemInfo.h"
#include "platform/ZlError.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/ToolbarPropertyBag.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int Tpp = MainWinState::TwipsPerPixel;
int px(int twips)
{
    return roundHalfEven(double(twips) / Tpp);
}
const QString kProgram = QStringLiteral("zenLattice");
const QString kExtension = QStringLiteral("wvm");

void fillColor(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}
// The picture that lies over the direction pad while it is disabled: it greys the pad and takes
// its clicks.
class CoverPicture : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(248, 248, 248, 140));
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};
// A label that runs a command when clicked.
class ClickLabel : public QLabel
{
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};
} // namespace

frmMainWin::frmMainWin(Setup setup, QWidget* parent) : QMainWindow(parent), m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("frmMainWin"));
    setWindowTitle(kProgram);
    setAcceptDrops(true);
    if (!m_setup.printableArea)
        m_setup.printableArea = [] { return PrintableArea::defaultPrinter(); };
    m_menus.build(menuBar());
    buildPanes();

    m_mediator = std::make_unique<PageMediator>(PageMediator::Parts{m_state, m_pageObjects, *m_lines,
                                                                    *m_select, *m_toolBox, m_renderer,
                                                                    *m_drawBase, *m_drawPlane, m_commands},
                                                this);
    m_pageObjects.setEvents(m_mediator.get());
    m_flowLines->setMediator(m_mediator.get());
    m_objectStorage.setHost(m_mediator.get());
    m_select->setEvents(m_mediator.get());
    m_toolBox->setEvents(m_mediator.get());
    m_drawPlane->setMouseSink(m_mediator.get());
    m_mediator->mainWindow = this;
    m_mediator->setStatusText = [this](const QString& s) { SetStatusText(s); };
    m_mediator->setPlaneCursor = [this](bool cross) {
        m_drawPlane->setCursor(cross ? Qt::CrossCursor : Qt::ArrowCursor);
    };

    m_renderer.repaint = [this](const QRect& pixels) {
        if (pixels.isNull())
            m_drawPlane->update();
        else
            m_drawPlane->update(pixels);
    };
    m_renderer.clearClipboardVisible = [this] { return m_lblClearClipboard->isVisibleTo(m_picToolBox); };
    m_renderer.setClearClipboardVisible = [this](bool on) { m_lblClearClipboard->setVisible(on); };
    m_renderer.clipboardHasOwnFormat = [] { return CClipboard().GetCBFormat(kProgram); };

    m_commands.setDirectionPad(m_tbDirections, m_picDirectionDisabled);
    m_commands.selectedLineCount = [this] { return m_lines->GetNumberOfSelectedLines(); };
    m_busy.setWidgets(m_drawPlane, {m_picToolBar, m_picToolBox});
    m_busy.updatePasteMenu = [this] { UpdatePasteMenu(); };
    wireMenus();

    m_timerLoad.setSingleShot(true);
    m_timerLoad.setInterval(10);
    connect(&m_timerLoad, &QTimer::timeout, this, [this] {
        if (m_setup.documents)
            m_setup.documents->timerLoad(*this, m_setup.commandLine);
    });
    m_timerLoadHomePage.setSingleShot(true);
    m_timerLoadHomePage.setInterval(10);
    connect(&m_timerLoadHomePage, &QTimer::timeout, this, [this] {
        if (m_setup.documents)
            m_setup.documents->timerLoadHomePage(*this);
        m_drawPlane->show();
    });
    resize(1024, 700);
}

frmMainWin::~frmMainWin()
{
    // The components go before the mediator they report to.
    m_objectStorage.setHost(nullptr);
    m_flowLines->setMediator(nullptr);
    m_pageObjects.setEvents(nullptr);
    m_select->setEvents(nullptr);
    m_toolBox->setEvents(nullptr);
    m_drawPlane->setMouseSink(nullptr);
    delete m_wheel;
    m_wheel = nullptr;
    delete m_client; // the page widgets reference the state and renderer of this window
    m_client = nullptr;
}

void frmMainWin::trace(const QString& step)
{
    if (m_setup.documents)
        m_setup.documents->trace(step);
}

// --- panes ---

void frmMainWin::buildPanes()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    m_picToolBar = new QWidget(m_client);
    m_picToolBar->setObjectName(QStringLiteral("picToolBar"));
    fillColor(m_picToolBar, QColor(0xF8, 0xF8, 0xF8));

    m_picToolBox = new QWidget(m_client);
    m_picToolBox->setObjectName(QStringLiteral("picToolBox"));
    fillColor(m_picToolBox, QColor(0xF8, 0xF8, 0xF8));
    m_toolBox = new ToolBox(m_picToolBox);
    m_toolBox->setObjectName(QStringLiteral("ToolBox1"));
    m_toolBox->InitProperties();
    m_toolBox->setGeometry(QRect(QPoint(0, 0), m_toolBox->sizeHint()));

    buildToolbars();

    m_txtFilter = new QLineEdit(m_picToolBox);
    m_txtFilter->setObjectName(QStringLiteral("txtFilter"));
    m_txtFilter->setPlaceholderText(QStringLiteral("Search Filter"));
    m_txtFilter->setEnabled(false); // the search filter comes with Find
    const int filterTop = m_picDirection->geometry().bottom() + 8;
    m_txtFilter->setGeometry(4, filterTop, px(PaneLayout::ToolBoxWidth) - 8, 22);
    int labelTop = filterTop + 28;
    for (const char* text : {"Search Filter", "File Explorer", "Web", "This PC"}) {
        auto* l = new QLabel(QString::fromLatin1(text), m_picToolBox);
        l->setObjectName(QStringLiteral("lblQuickLink"));
        l->setStyleSheet(QStringLiteral("color: #404040; font-size: 8pt"));
        l->setGeometry(6, labelTop, px(PaneLayout::ToolBoxWidth) - 8, 18);
        labelTop += 20;
    }
    m_lblClearClipboard = new ClickLabel(QStringLiteral(" Clear Clipboard"), m_picToolBox, [this] {
        if (QClipboard* c = QGuiApplication::clipboard())
            c->clear();
        m_lblClearClipboard->hide();
    });
    m_lblClearClipboard->setObjectName(QStringLiteral("lblClearClipboard"));
    m_lblClearClipboard->setToolTip(
        QStringLiteral("System resources are low. Clearing clipboard could free resources."));
    fillColor(m_lblClearClipboard, QColor(0xFF, 0, 0));
    m_lblClearClipboard->setGeometry(2, labelTop + 6, px(PaneLayout::ToolBoxWidth) - 4, 18);
    m_lblClearClipboard->hide();

    m_drawBase = new PageView(m_client);
    m_drawPlane = new DrawPlane(m_state, m_renderer, m_drawBase);
    m_drawBase->setPlane(m_drawPlane);
    m_select = new Select(m_drawPlane);
    m_select->setObjectName(QStringLiteral("SelectStorage"));
    m_select->InitProperties();
    if (QWidget* flow = m_lines->widget()) {
        flow->setParent(m_drawPlane);
        flow->stackUnder(m_select);
    }

    m_statusBar = new QWidget(m_client);
    m_statusBar->setObjectName(QStringLiteral("StatusBar"));
    fillColor(m_statusBar, palette().color(QPalette::Window));
    m_statusBar->hide();
}

void frmMainWin::buildToolbars()
{
    // A bar with its shipped settings and place; false when they cannot be read.
    const auto readStored = [](qvtToolbar* tb) {
        try {
            const ToolbarPropertyBag bag = ToolbarPropertyBag::loadMainToolbar(tb->objectName());
            tb->ReadProperties(bag);
            if (bag.placement)
                tb->setGeometry(px(bag.placement->left()), px(bag.placement->top()),
                                px(bag.placement->width()), px(bag.placement->height()));
            return true;
        } catch (const ZlError&) {
            return false;
        }
    };
    // Without them: captions instead of pictures. Each bar gets its height before its buttons, so
    // that the buttons size it along its row.
    const auto builtIn = [](qvtToolbar* tb, int height, const QStringList& keys, const QStringList& captions,
                            int fixedButton) {
        tb->InitProperties();
        tb->resize(800, height);
        if (fixedButton > 0) {
            tb->setStyle(tbtsFixed);
            tb->setFixedSize(float(fixedButton));
        }
        tb->setBackColor(0xF8F8F8u);
        tb->setAutoSize(true);
        tb->setBorderStyle(tbbsNone);
        for (int k = 0; k < keys.size(); ++k)
            tb->AddButtonEx(keys[k], tbbsButton, {}, keys[k], 0xFF00FFu, true, captions[k]);
    };
    const auto makeBar = [&](QWidget* parent, const QString& name, int height, const QStringList& keys,
                             const QStringList& captions, int fixedButton = 0) {
        auto* tb = new qvtToolbar(parent);
        tb->setObjectName(name);
        if (!readStored(tb))
            builtIn(tb, height, keys, captions, fixedButton);
        return tb;
    };

    const QStringList navigation{"Back", "Forward", "Up", "Stop", "Refresh", "Home", "Open", "Save"};
    const int barHeight = px(PaneLayout::ToolBarHeight) - 4;
    m_toolbar1 = makeBar(m_picToolBar, QStringLiteral("Toolbar1"), barHeight, navigation, navigation);
    m_lblAddress = new QLabel(QStringLiteral("Address"), m_picToolBar);
    m_lblAddress->setObjectName(QStringLiteral("lblAddress"));
    m_linkAddress = new QComboBox(m_picToolBar);
    m_linkAddress->setObjectName(QStringLiteral("LinkAddress"));
    m_linkAddress->setEditable(true);
    m_toolbar2 = makeBar(m_picToolBar, QStringLiteral("Toolbar2"), barHeight, {QStringLiteral("Go")},
                         {QStringLiteral("Go")});
    // Navigation comes with the documents half of the window; until then its buttons rest.
    for (qvtToolbar* tb : {m_toolbar1, m_toolbar2})
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            tb->setButtonEnabled(i, false);
    m_picAnim = new QLabel(m_picToolBar);
    m_picAnim->setObjectName(QStringLiteral("picAnim"));
    fillColor(m_picAnim, QColor(0xE0, 0xE0, 0xE0));

    // The direction pad: the top row, the left and right buttons, the bottom row.
    m_picDirection = new QWidget(m_picToolBox);
    m_picDirection->setObjectName(QStringLiteral("picDirection"));
    const std::array<QStringList, 4> keys{QStringList{"NW", "N", "NE"}, QStringList{"W"}, QStringList{"E"},
                                          QStringList{"SW", "S", "SE"}};
    const std::array<QStringList, 4> arrows{
        QStringList{QStringLiteral("\u2196"), QStringLiteral("\u2191"), QStringLiteral("\u2197")},
        QStringList{QStringLiteral("\u2190")}, QStringList{QStringLiteral("\u2192")},
        QStringList{QStringLiteral("\u2199"), QStringLiteral("\u2193"), QStringLiteral("\u2198")}};
    bool storedPad = true;
    for (int i = 0; i < 4; ++i) {
        m_tbDirections[i] = new qvtToolbar(m_picDirection);
        m_tbDirections[i]->setObjectName(QStringLiteral("tbDirections%1").arg(i));
        if (!readStored(m_tbDirections[i])) {
            builtIn(m_tbDirections[i], 22, keys[i], arrows[i], 22);
            storedPad = false;
        }
    }
    const int w = px(PaneLayout::ToolBoxWidth);
    if (!storedPad) {
        const int rowH = m_tbDirections[0]->height();
        m_tbDirections[0]->move((w - m_tbDirections[0]->width()) / 2, 0);
        m_tbDirections[1]->move((w - m_tbDirections[0]->width()) / 2, rowH);
        m_tbDirections[2]->move((w + m_tbDirections[0]->width()) / 2 - m_tbDirections[2]->width(), rowH);
        m_tbDirections[3]->move((w - m_tbDirections[3]->width()) / 2, 2 * rowH);
    }
    int padHeight = 0;
    for (qvtToolbar* tb : m_tbDirections)
        padHeight = std::max(padHeight, tb->geometry().bottom() + 1);
    const int padTop = m_toolBox->geometry().bottom() + 6;
    m_picDirection->setGeometry(0, padTop, w, padHeight);
    m_picDirectionDisabled = new CoverPicture(m_picToolBox);
    m_picDirectionDisabled->setObjectName(QStringLiteral("picDirectionDisabled"));
    m_picDirectionDisabled->setGeometry(m_picDirection->geometry());
    for (qvtToolbar* tb : m_tbDirections)
        connect(tb, &qvtToolbar::ButtonClick, this, [](int, const QString&) {
            // New connected objects come with the keyboard's connected-object command.
        });
}

void frmMainWin::wireMenus()
{
    connect(item(QStringLiteral("mnuExit")), &QAction::triggered, this, &QWidget::close);
    QAction* toolbar = item(QStringLiteral("mnuToolbar"));
    QAction* toolbox = item(QStringLiteral("mnuToolbox"));
    QAction* status = item(QStringLiteral("mnuStatusBar"));
    toolbar->setChecked(true);
    toolbox->setChecked(true);
    connect(toolbar, &QAction::toggled, this, [this](bool on) {
        m_state.options.ToolbarVisible = on;
        Layout();
    });
    connect(toolbox, &QAction::toggled, this, [this](bool on) {
        m_state.options.ToolboxVisible = on;
        Layout();
    });
    connect(status, &QAction::toggled, this, [this](bool on) {
        m_state.options.StatusBarVisible = on;
        Layout();
    });
    connect(item(QStringLiteral("mnuBrowserMode")), &QAction::toggled, this,
            [this](bool on) { SetBrowserMode(on); });
    connect(item(QStringLiteral("mnuAutoSave")), &QAction::toggled, this,
            [this](bool on) { m_state.options.AutoSaveChanges = on; });
    connect(item(QStringLiteral("mnuSelectAll")), &QAction::triggered, this, [this] {
        std::vector<ObjectRecord> all;
        m_pageObjects.GetFullCopyOfData(all);
        m_lines->ClearSelectedLines();
        m_select->ClearSelectedObjects();
        m_select->setHandleDrawEnabled(false);
        for (const ObjectRecord& r : all)
            m_select->SelectObject(true, r.Obj);
        m_select->SelectObjectEnd();
        m_select->setHandleDrawEnabled(true);
        m_select->ShowHandles();
    });
    m_menus.markBuilt(QStringLiteral("mnuProperties"));
    connect(item(QStringLiteral("mnuProperties")), &QAction::triggered, this,
            [this] { m_mediator->ShowPropertiesWindow(this); });
    const std::pair<const char*, int> defaults[] = {
        {"mnuObjectDefaultStyle", 2}, {"mnuLinkDefaultStyle", 3}, {"mnuLineDefaultStyle", 1}};
    for (const auto& [name, show] : defaults) {
        QAction* a = item(QString::fromLatin1(name));
        m_menus.markBuilt(a->objectName());
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, show = show] {
            const bool linesSelected = m_lines->GetNumberOfSelectedLines() > 0;
            m_mediator->ShowDefaultsWindow(show, this);
            // The line default style re-renders only while lines were selected.
            if (show == 1 && linesSelected)
                RenderPage();
        });
    }
    QAction* undo = item(QStringLiteral("mnuUndo"));
    m_menus.markBuilt(QStringLiteral("mnuUndo"));
    connect(undo, &QAction::triggered, this, [this] {
        // Undo of deletes comes with the delete command; the selection's own undo is here.
        if (m_state.UndoSource == 1) {
            m_lines->ClearSelectedLines();
            m_select->Undo();
        }
        RenderPage();
    });
}

// --- start-up ---

bool frmMainWin::Load()
{
    trace(QStringLiteral("Load"));
    const int platformId = SystemInfo::get().platformId();
    if (platformId == 2) {
        m_wheel = new MouseWheel(this, m_drawBase->VScroll(), m_drawBase->HScroll());
        trace(QStringLiteral("MouseWheel installed"));
    }
    if (platformId == 1)
        item(QStringLiteral("mnuOpacity"))->setEnabled(false);
    // The theme-border probe: frameless offscreen and the usual themes report no wide borders.
    m_state.iThemeMargin = 0;
    m_state.PageGeneralData.PageBackColor = 0xFFFFFFu;
    m_state.PageGeneralData.UseDefaultBackground = true;
    m_state.bStartupFailed = false;

    trace(QStringLiteral("Component check"));
    const QString missing = ComponentCheck::missingComponents(m_setup.probes);
    if (!missing.isEmpty()) {
        MsgBox::ask(ComponentCheck::message(missing), MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram,
                    0, this);
        m_state.bStartupFailed = true;
        close();
        return false;
    }

    trace(QStringLiteral("SelectStorage.Init"));
    m_select->Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    m_select->move(0, 0);
    trace(QStringLiteral("Flow1.Init"));
    m_lines->Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    if (QWidget* flow = m_lines->widget())
        flow->move(-1, 0);
    m_state.iActiveTool = 0;
    trace(QStringLiteral("ObjectStorage.Init"));
    m_objectStorage.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    trace(QStringLiteral("ToolBox1.Init"));
    m_toolBox->Init();
    m_state.bUserInterfaceEnabled = true;
    ResetPageState();
    SetEditingMenusVisible(true);
    trace(QStringLiteral("CreateBackBuffer"));
    CreateBackBuffer();
    trace(QStringLiteral("RenderPage"));
    RenderPage();
    m_state.iMruCount = -1;
    if (m_setup.documents) {
        m_setup.documents->LoadRecentFiles(*this);
        m_setup.documents->XMLReadGeneralOptions(*this, true, false);
        m_setup.documents->MigrateHomePagePath(*this);
        m_setup.documents->XMLReadFavorites(*this);
    }
    m_state.bTextBoxHasFocus = false;
    m_state.sOpenFileFilter = kProgram + QStringLiteral(" (*.") + kExtension + QStringLiteral(")|*.") +
                              kExtension + QStringLiteral("|All files (*.*)|*.*");
    m_state.sSaveFileFilter = m_state.sOpenFileFilter;
    m_select->SetMinSize(float(PageMediator::LinkIconWidth() - 4 * Tpp),
                         float(PageMediator::LinkIconHeight() - 15 * Tpp));
    m_state.bPaintSuppressed = false;

    if (!m_setup.commandLine.isEmpty()) {
        if (CPath::IsUrl(m_setup.commandLine))
            SetBrowserMode(true);
        trace(QStringLiteral("Start timerLoad"));
        m_timerLoad.start();
    } else {
        if (m_state.options.ShowSplashScreen) {
            m_drawPlane->hide();
            if (m_setup.documents) {
                m_setup.documents->AddFavoriteMenuItem(*this, QStringLiteral("Notes and Styles"),
                                                       QCoreApplication::applicationDirPath() +
                                                           QStringLiteral("\\Styles.") + kExtension);
                m_setup.documents->XMLSaveFavorites(*this);
            }
        }
        // Shown here; the window does not wait for pending events.
        show();
        trace(QStringLiteral("Show"));
        if (!m_state.options.HomePage.isEmpty()) {
            if (CPath::IsUrl(m_state.options.HomePage))
                SetBrowserMode(true);
            trace(QStringLiteral("Start timerLoadHomePage"));
            m_timerLoadHomePage.start();
        }
    }
    m_state.bRepaintEnabled = true;
    m_commands.setDirectionPadEnabled(false);
    for (qvtToolbar* tb : m_tbDirections)
        tb->update();
    trace(QStringLiteral("Ready"));
    return true;
}

// --- caption and menus ---

void frmMainWin::UpdateCaption()
{
    QString caption = m_state.bBrowserMode ? QStringLiteral("zenLattice [Browser Mode]") : kProgram;
    if (!m_state.PageGeneralData.Description.isEmpty())
        caption = m_state.PageGeneralData.Description + QStringLiteral(" - ") + caption;
    setWindowTitle(caption);
}

void frmMainWin::SetEditingMenusVisible(bool bVisible)
{
    const bool editing = bVisible && !m_state.bBrowserMode;
    const auto show = [this](const char* name, bool on) {
        if (QAction* a = item(QString::fromLatin1(name)))
            a->setVisible(on);
    };
    show("mnuPrintPreview", bVisible);
    show("mnuWebPreviewSVG", editing);
    show("mnuAutoExportSVG", editing);
    for (const char* n : {"mnuSelectLines", "mnuSelectAll", "mnuSelectAllSeparator", "mnuViewSepa1",
                          "mnuAlwaysBrowserMode", "mnuAlwaysBrowserModeSeparator"})
        show(n, bVisible);
    for (const char* n : {"mnuAlignMain", "mnuMakeSameSizeMain", "mnuMakeSame", "mnuFormatSepa1"})
        show(n, editing);
    for (const char* n : {"mnuMyComputer", "mnuInternetExplorer", "mnToolsSepa1"})
        show(n, bVisible);
    UpdateCaption();
}

void frmMainWin::SetBrowserMode(bool bBrowserMode)
{
    if (m_state.bBrowserMode == bBrowserMode)
        return;
    m_state.bBrowserMode = bBrowserMode;
    m_state.bReadOnly = bBrowserMode;
    {
        const QSignalBlocker block(item(QStringLiteral("mnuBrowserMode")));
        item(QStringLiteral("mnuBrowserMode"))->setChecked(bBrowserMode);
    }
    m_picToolBox->setVisible(!bBrowserMode && m_state.options.ToolboxVisible);
    SetEditingMenusVisible(!bBrowserMode);
    m_select->setEnableResize(!bBrowserMode);
    m_commands.ResetUndoMenu();
    UpdateCaption();
    Layout();
    if (m_state.bRepaintEnabled)
        RenderPage();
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

void frmMainWin::ResetPageState()
{
    m_mediator->resetPageState();
    UpdatePrintableAreaLines();
    UpdatePasteMenu();
    item(QStringLiteral("mnuAddToFavorites"))->setEnabled(false);
    item(QStringLiteral("mnuWebViewSVG"))->setEnabled(false);
}

void frmMainWin::UpdatePrintableAreaLines()
{
    const auto hide = [this] {
        m_drawPlane->lineMargin(0)->hide();
        m_drawPlane->lineMargin(1)->hide();
    };
    if (!m_state.options.ShowPrintableArea) {
        hide();
        return;
    }
    const std::optional<QSize> area = m_setup.printableArea();
    if (!area)
        return; // the printer could not be asked: the lines stay as they were
    m_drawPlane->placeMarginLines(area->width(), area->height());
    m_drawPlane->lineMargin(0)->show();
    m_drawPlane->lineMargin(1)->show();
    m_drawPlane->lineMargin(0)->raise();
    m_drawPlane->lineMargin(1)->raise();
}

void frmMainWin::UpdatePasteMenu()
{
    if (!m_drawPlane->isEnabled())
        return;
    const QMimeData* data = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    m_commands.UpdatePasteMenu(true, CClipboard().GetCBFormat(kProgram) || (data && data->hasText()));
}

void frmMainWin::EnableUserInterface(bool bEnable)
{
    m_busy.EnableUserInterface(bEnable);
}

void frmMainWin::AutoScrollToPoint(float x, float y)
{
    m_mediator->AutoScrollToPoint(x, y);
}

// --- layout ---

int frmMainWin::outerWidthTwips() const
{
    return frameGeometry().width() * Tpp;
}

int frmMainWin::scaleHeightTwips() const
{
    return m_client->height() * Tpp;
}

void frmMainWin::Layout()
{
    const int state = int(windowState() & Qt::WindowMinimized);
    if (state && m_state.iLastWindowState != state) {
        FreeBackBuffer();
    } else if (state != m_state.iLastWindowState && !m_renderer.hasBackBuffer()) {
        CreateBackBuffer();
        RenderPage();
    }
    m_state.iLastWindowState = state;

    const bool toolBarVisible = m_state.options.ToolbarVisible;
    const bool toolBoxVisible = m_state.options.ToolboxVisible && !m_state.bBrowserMode;
    m_picToolBar->setVisible(toolBarVisible);
    m_picToolBox->setVisible(toolBoxVisible);
    m_statusBar->setVisible(m_state.options.StatusBarVisible);

    LayoutInput in;
    in.Width = outerWidthTwips();
    in.ScaleHeight = scaleHeightTwips();
    in.toolBarVisible = toolBarVisible;
    in.toolBoxVisible = toolBoxVisible;
    in.statusBarVisible = m_state.options.StatusBarVisible;
    in.iThemeMargin = m_state.iThemeMargin;
    m_lblAddress->setGeometry(m_toolbar1->geometry().right() + 8, 0, 48, px(PaneLayout::ToolBarHeight));
    m_geometry.LinkAddressLeft = (m_lblAddress->geometry().right() + 4) * Tpp;
    m_geometry.Toolbar2Width = m_toolbar2->width() * Tpp;
    PaneLayout::apply(in, m_geometry);
    applyGeometry();
}

void frmMainWin::applyGeometry()
{
    const PaneGeometry& g = m_geometry;
    const int clientW = m_client->width();
    const int clientH = m_client->height();
    m_picToolBar->setGeometry(0, 0, clientW, px(PaneLayout::ToolBarHeight));
    const int boxH = 22;
    const int barTop = (px(PaneLayout::ToolBarHeight) - boxH) / 2;
    m_linkAddress->setGeometry(px(g.LinkAddressLeft), barTop, px(g.LinkAddressWidth), boxH);
    m_toolbar2->move(px(g.Toolbar2Left),
                     std::max(0, (px(PaneLayout::ToolBarHeight) - m_toolbar2->height()) / 2));
    m_picAnim->setGeometry(px(g.picAnimLeft), (px(PaneLayout::ToolBarHeight) - 20) / 2, 20, 20);
    m_picToolBox->setGeometry(0, px(g.picToolBoxTop), px(PaneLayout::ToolBoxWidth),
                              std::max(0, clientH - px(g.picToolBoxTop)));
    m_drawBase->setGeometry(px(g.DrawBaseLeft), px(g.DrawBaseTop), px(g.DrawBaseWidth), px(g.DrawBaseHeight));
    m_drawBase->applyGeometry(g);
    const int statusH = px(PaneLayout::StatusBarHeight);
    m_statusBar->setGeometry(0, clientH - statusH, clientW, statusH);
}

void frmMainWin::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Layout();
}

void frmMainWin::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Layout();
}

// --- shutdown ---

void frmMainWin::closeEvent(QCloseEvent* event)
{
    if (m_unloaded || Unload())
        event->accept();
    else
        event->ignore();
}

bool frmMainWin::Unload()
{
    trace(QStringLiteral("Unload"));
    if (m_state.bOsGateFired)
        m_state.bStartupFailed = true;
    if (m_state.bStartupFailed) {
        delete m_wheel;
        m_wheel = nullptr;
        m_unloaded = true;
        return true;
    }
    if (m_state.bDownloading)
        return false;
    if (m_setup.documents) {
        const bool go = item(QStringLiteral("mnuAutoSave"))->isChecked()
                            ? m_setup.documents->AutoSaveOrAskSaveChanges(*this)
                            : m_setup.documents->AskSaveChanges(*this);
        if (!go)
            return false;
    }
    delete m_wheel;
    m_wheel = nullptr;
    if (m_setup.documents) {
        m_setup.documents->SaveRecentFiles(*this);
        m_setup.documents->XMLSaveFavorites(*this);
        m_setup.documents->XMLSaveGeneralOptions(*this);
    }
    ResetPageState();
    FreeBackBuffer();
    trace(QStringLiteral("FreeBackBuffer"));
    for (const QString& f : {m_state.sXMLPreviewFile, m_state.sSVGPreviewFile})
        if (!f.isEmpty())
            QFile::remove(f);
    trace(QStringLiteral("Temporary files deleted"));
    m_unloaded = true;
    return true;
}
