#include "BrowserModeView.h"

#include "DrawPlane.h"
#include "MainWinDocuments.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "frmMainWin.h"

#include "platform/CPath.h"
#include "platform/WindowsHelpers.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"

#include <QAction>
#include <QGuiApplication>
#include <QSignalBlocker>

BrowserModeView::BrowserModeView(frmMainWin& w) : m_w(w)
{
    stop = [&w] { w.page().bStopLoading = true; };
    m_timerNormalCursor.setSingleShot(true);
    m_timerNormalCursor.setInterval(500);
    connect(&m_timerNormalCursor, &QTimer::timeout, this, [this] {
        m_timerNormalCursor.stop();
        if (m_cursorSet)
            QGuiApplication::restoreOverrideCursor();
        m_cursorSet = false;
    });
}

void BrowserModeView::show(const char* name, bool on)
{
    if (QAction* a = m_w.item(QString::fromLatin1(name)))
        a->setVisible(on);
}

void BrowserModeView::saveOptions()
{
    if (m_w.keepsSettings())
        m_w.documents().XMLSaveGeneralOptions();
}

void BrowserModeView::wire()
{
    MainMenus& menus = m_w.menus();
    const auto toggle = [this](const char* name, bool GeneralOptions::*field) {
        connect(m_w.item(QString::fromLatin1(name)), &QAction::toggled, this, [this, field](bool on) {
            m_w.options().*field = on;
            m_w.Layout();
            saveOptions();
        });
    };
    m_w.item(QStringLiteral("mnuToolbar"))->setChecked(true);
    m_w.item(QStringLiteral("mnuToolbox"))->setChecked(true);
    toggle("mnuToolbar", &GeneralOptions::ToolBar);
    toggle("mnuToolbox", &GeneralOptions::ToolBox);
    toggle("mnuStatusBar", &GeneralOptions::StatusBar);

    QAction* always = m_w.item(QStringLiteral("mnuAlwaysBrowserMode"));
    menus.markBuilt(always->objectName());
    always->setEnabled(true);
    connect(always, &QAction::triggered, this, &BrowserModeView::mnuAlwaysBrowserMode_Click);

    for (int i = 0; i < 5; ++i) {
        QAction* a = m_w.item(QStringLiteral("mnuOpacityChoice%1").arg(i));
        menus.markBuilt(a->objectName());
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuOpacityChoice_Click(i); });
    }
    menus.markBuilt(QStringLiteral("mnuOpacity"));
    m_w.item(QStringLiteral("mnuOpacity"))->setEnabled(true);

    QAction* stopItem = m_w.item(QStringLiteral("mnuStop"));
    menus.markBuilt(stopItem->objectName());
    stopItem->setEnabled(true);
    connect(stopItem, &QAction::triggered, this, &BrowserModeView::mnuStop_Click);
}

void BrowserModeView::SetBrowserMode(bool b)
{
    MapPageDocuments& page = m_w.page();
    if (page.bBrowserMode == b)
        return;
    MainWinState& s = m_w.state();
    if (b) {
        m_w.ToolBox1()->setActiveTool(0);
        m_w.mediator().setActiveTool(0);
    }
    page.bBrowserMode = b;
    s.bReadOnly = b;
    if (QAction* a = m_w.item(QStringLiteral("mnuBrowserMode"))) {
        const QSignalBlocker block(a);
        a->setChecked(b);
    }
    if (setPopupItemsForBrowserMode)
        setPopupItemsForBrowserMode(b);
    show("mnuToolbox", !b);
    const bool alwaysChecked = m_w.item(QStringLiteral("mnuAlwaysBrowserMode"))->isChecked();
    if (b) {
        m_w.drawPlane()->setAcceptDrops(false);
        m_w.picToolBox()->hide();
        m_w.Layout();
        m_w.commands().ResetUndoMenu();
        m_w.UpdateCaption();
        show("mnuNew", !alwaysChecked);
        m_w.menus().setEnabled(QStringLiteral("mnuCut"), false);
        m_w.menus().setEnabled(QStringLiteral("mnuDelete"), false);
        for (const char* n : {"mnuUndo", "mnuEditSepa1", "mnuCut", "mnuPaste", "mnuDelete"})
            show(n, false);
        m_w.UpdatePasteMenu();
        show("mnuFormatSepa1", false);
        for (const char* n : {"mnuOrder", "mnuArrange", "mnuAlignMain"}) {
            QAction* a = m_w.item(QString::fromLatin1(n));
            a->setEnabled(false);
            MainMenus::setTag(a, false);
        }
    } else {
        m_w.drawPlane()->setAcceptDrops(true);
        // Layout shows the tool box and the toolbar strip as the View menu has them.
        m_w.Layout();
        m_w.UpdateCaption();
        for (const char* n : {"mnuNew", "mnuUndo", "mnuEditSepa1", "mnuCut", "mnuPaste", "mnuDelete"})
            show(n, true);
        m_w.UpdatePasteMenu();
        show("mnuFormatSepa1", true);
    }
    for (const char* n :
         {"mnuAlignMain", "mnuMakeSameSizeMain", "mnuMakeSame", "mnuOrder", "mnuArrange", "mnuWebPreviewSVG",
          "mnuAutoExportSVG", "mnuAutoSave", "mnuSave", "mnuObjectDefaultStyle", "mnuLineDefaultStyle"})
        show(n, !b);
    // A selection already made takes the new mode's handles: none in browser mode.
    Select* select = m_w.SelectStorage();
    select->HideHandles();
    select->setEnableResize(!b);
    select->ShowHandles();
    m_w.SetEditingMenusVisible(true);
    if (s.bRepaintEnabled)
        m_w.RenderPage();
}

void BrowserModeView::mnuAlwaysBrowserMode_Click(bool checked)
{
    QAction* always = m_w.item(QStringLiteral("mnuAlwaysBrowserMode"));
    const bool web = CPath::IsUrl(m_w.page().sCurrentDocument);
    if (checked && !web && !m_w.page().AskSaveChanges()) {
        const QSignalBlocker block(always);
        always->setChecked(false);
        return;
    }
    show("mnuNew", !checked);
    // A web page stays in browser mode either way.
    if (!web)
        SetBrowserMode(checked);
    m_w.lines().ClearSelectedLines();
    m_w.SelectStorage()->ClearSelectedObjects();
    m_w.RenderPage();
    m_w.options().AlwaysBrowserMode = checked;
    saveOptions();
}

void BrowserModeView::mnuOpacityChoice_Click(int Index)
{
    if (Index < 0 || Index > 4)
        return;
    for (int i = 0; i < 5; ++i)
        m_w.item(QStringLiteral("mnuOpacityChoice%1").arg(i))->setChecked(i == Index);
    if (Index == 4) {
        GeneralFunctions::SetWindowLayered(&m_w, false);
        return;
    }
    GeneralFunctions::SetWindowLayered(&m_w, true);
    m_w.setWindowOpacity(kOpacity[Index] / 255.0);
    m_w.update();
    m_w.RenderPage();
}

void BrowserModeView::mnuStop_Click()
{
    if (stop)
        stop();
}

void BrowserModeView::startNormalCursorTimer()
{
    if (!m_cursorSet)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
    m_timerNormalCursor.start();
}
