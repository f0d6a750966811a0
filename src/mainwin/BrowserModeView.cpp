#include "BrowserModeView.h"

#include "CommandState.h"
#include "MainMenus.h"
#include "MainWinDocuments.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "WindowOps.h"

#include "platform/CPath.h"
#include "platform/WindowsHelpers.h"
#include "selection/Select.h"
#include "selection/SelectionTypes.h"
#include "selection/ToolBox.h"

#include <QAction>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QWidget>

BrowserModeView::BrowserModeView(const Parts& parts, QObject* parent) : QObject(parent), m_p(parts)
{
    m_timerNormalCursor.setSingleShot(true);
    m_timerNormalCursor.setInterval(500);
    connect(&m_timerNormalCursor, &QTimer::timeout, this, [this] {
        m_timerNormalCursor.stop();
        if (m_cursorSet)
            QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    });
}

QAction* BrowserModeView::item(const char* name) const
{
    return m_p.menus.item(QString::fromLatin1(name));
}

void BrowserModeView::show(const char* name, bool on)
{
    if (QAction* a = item(name))
        a->setVisible(on);
}

void BrowserModeView::saveOptions()
{
    if (m_p.window.keepsSettings())
        m_p.documents.XMLSaveGeneralOptions();
}

void BrowserModeView::wire()
{
    MainMenus& menus = m_p.menus;
    const auto toggle = [this](const char* name, bool GeneralOptions::*option) {
        connect(item(name), &QAction::toggled, this, [this, option](bool on) {
            m_p.documents.setMenuOption(option, on);
            m_p.window.Layout();
            saveOptions();
        });
    };
    item("mnuToolbar")->setChecked(true);
    item("mnuToolbox")->setChecked(true);
    toggle("mnuToolbar", &GeneralOptions::ToolBar);
    toggle("mnuToolbox", &GeneralOptions::ToolBox);
    toggle("mnuStatusBar", &GeneralOptions::StatusBar);

    QAction* always = item("mnuAlwaysBrowserMode");
    menus.markBuilt(always->objectName());
    always->setEnabled(true);
    connect(always, &QAction::triggered, this, &BrowserModeView::mnuAlwaysBrowserMode_Click);

    for (int i = 0; i < 5; ++i) {
        QAction* a = menus.item(QStringLiteral("mnuOpacityChoice%1").arg(i));
        menus.markBuilt(a->objectName());
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuOpacityChoice_Click(i); });
    }
    menus.markBuilt(QStringLiteral("mnuOpacity"));
    item("mnuOpacity")->setEnabled(true);

    QAction* stopItem = item("mnuStop");
    menus.markBuilt(stopItem->objectName());
    stopItem->setEnabled(true);
    connect(stopItem, &QAction::triggered, this, &BrowserModeView::mnuStop_Click);
}

void BrowserModeView::SetBrowserMode(bool b)
{
    MapPageDocuments& page = m_p.documents.page();
    if (page.bBrowserMode == b)
        return;
    MainWinState& s = m_p.state;
    if (b) {
        m_p.toolBox.setActiveTool(ToolId::Pointer);
        m_p.mediator.setActiveTool(ToolId::Pointer);
    }
    page.bBrowserMode = b;
    s.bReadOnly = b;
    if (QAction* a = item("mnuBrowserMode")) {
        const QSignalBlocker block(a);
        a->setChecked(b);
    }
    emit BrowserModeChanged(b);
    show("mnuToolbox", !b);
    const bool alwaysChecked = item("mnuAlwaysBrowserMode")->isChecked();
    WindowOps& w = m_p.window;
    if (b) {
        m_p.drawPlane.setAcceptDrops(false);
        m_p.toolBoxPane.hide();
        w.Layout();
        m_p.commands.ResetUndoMenu();
        w.UpdateCaption();
        show("mnuNew", !alwaysChecked);
        m_p.menus.setEnabled(QStringLiteral("mnuCut"), false);
        m_p.menus.setEnabled(QStringLiteral("mnuDelete"), false);
        for (const char* n : {"mnuUndo", "mnuEditSepa1", "mnuCut", "mnuPaste", "mnuDelete"})
            show(n, false);
        m_p.commands.UpdatePasteMenu();
        show("mnuFormatSepa1", false);
        for (const char* n : {"mnuOrder", "mnuArrange", "mnuAlignMain"}) {
            QAction* a = item(n);
            a->setEnabled(false);
            MainMenus::setTag(a, false);
        }
    } else {
        m_p.drawPlane.setAcceptDrops(true);
        // Layout shows the tool box and the toolbar strip as the View menu has them.
        w.Layout();
        w.UpdateCaption();
        for (const char* n : {"mnuNew", "mnuUndo", "mnuEditSepa1", "mnuCut", "mnuPaste", "mnuDelete"})
            show(n, true);
        m_p.commands.UpdatePasteMenu();
        show("mnuFormatSepa1", true);
    }
    for (const char* n :
         {"mnuAlignMain", "mnuMakeSameSizeMain", "mnuMakeSame", "mnuOrder", "mnuArrange", "mnuWebPreviewSVG",
          "mnuAutoExportSVG", "mnuAutoSave", "mnuSave", "mnuObjectDefaultStyle", "mnuLineDefaultStyle"})
        show(n, !b);
    // Nothing is resized in browser mode, and a page that edits nothing shows no handles or marks
    // on its selection, also none that was already made.
    m_p.select.setEnableResize(!b);
    m_p.select.setHandlesOnScreen(!b);
    SetEditingMenusVisible(true);
    if (s.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

void BrowserModeView::SetEditingMenusVisible(bool bVisible)
{
    const bool editing = bVisible && !m_p.state.bBrowserMode();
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
    m_p.window.UpdateCaption();
}

void BrowserModeView::mnuAlwaysBrowserMode_Click(bool checked)
{
    QAction* always = item("mnuAlwaysBrowserMode");
    MapPageDocuments& page = m_p.documents.page();
    const bool web = CPath::IsUrl(page.sCurrentDocument);
    if (checked && !web && !page.AskSaveChanges()) {
        const QSignalBlocker block(always);
        always->setChecked(false);
        return;
    }
    show("mnuNew", !checked);
    // A web page stays in browser mode either way.
    if (!web)
        SetBrowserMode(checked);
    m_p.lines.ClearSelectedLines();
    m_p.select.ClearSelectedObjects();
    m_p.renderer.RenderPage();
    m_p.documents.setMenuOption(&GeneralOptions::AlwaysBrowserMode, checked);
    saveOptions();
}

void BrowserModeView::mnuOpacityChoice_Click(int Index)
{
    if (Index < 0 || Index > 4)
        return;
    for (int i = 0; i < 5; ++i)
        m_p.menus.item(QStringLiteral("mnuOpacityChoice%1").arg(i))->setChecked(i == Index);
    QWidget& window = m_p.window.widget();
    if (Index == 4) {
        GeneralFunctions::SetWindowLayered(&window, false);
        return;
    }
    GeneralFunctions::SetWindowLayered(&window, true);
    window.setWindowOpacity(kOpacity[Index] / 255.0);
    window.update();
    m_p.renderer.RenderPage();
}

void BrowserModeView::mnuStop_Click()
{
    emit StopRequested();
}

void BrowserModeView::startNormalCursorTimer()
{
    if (!m_cursorSet)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
    m_timerNormalCursor.start();
}
