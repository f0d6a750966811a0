/*
 * Switches the window between editing and the read-only browser mode, and runs the View menu's
 * switches, the window opacity, Stop and the timed busy pointer. wire() connects the menu items to
 * the handlers. A change of mode goes through SetBrowserMode, which sets the flags first and then
 * brings the tools, menus, panes, selection and drawing into line with them.
 * SetEditingMenusVisible reads the mode back from the window state, so it has to run after the
 * flags are set. Choices that are options are stored in the documents' options and written out by
 * saveOptions.
 */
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
#include <QSignalBlocker>
#include <QWidget>

BrowserModeView::BrowserModeView(const Parts& parts, QObject* parent) : QObject(parent), m_p(parts)
{
    m_timerNormalCursor.setSingleShot(true);
    m_timerNormalCursor.setInterval(500);
    // Emptying the optional destroys the pointer object, which ends the busy pointer.
    connect(&m_timerNormalCursor, &QTimer::timeout, this, [this] {
        m_timerNormalCursor.stop();
        m_busyPointer.reset();
    });
}

void BrowserModeView::show(std::initializer_list<QAction*> items, bool on)
{
    // A null item is skipped, so a list may name items that were not created.
    for (QAction* a : items)
        if (a)
            a->setVisible(on);
}

void BrowserModeView::saveOptions()
{
    // A window that does not keep its settings still applies the change, but writes nothing.
    if (m_p.window.keepsSettings())
        m_p.documents.XMLSaveGeneralOptions();
}

void BrowserModeView::wire()
{
    const MainMenus::Items& it = m_p.menus.items();
    // One handler serves all three switches, with the member pointer choosing the option. The
    // option is set before the layout runs and written last.
    const auto toggle = [this](QAction* a, bool GeneralOptions::*option) {
        connect(a, &QAction::toggled, this, [this, option](bool on) {
            m_p.documents.setMenuOption(option, on);
            m_p.window.Layout();
            saveOptions();
        });
    };
    // Checked before toggled is connected, so setting the starting marks neither lays out the
    // window nor writes the options.
    it.mnuToolbar->setChecked(true);
    it.mnuToolbox->setChecked(true);
    toggle(it.mnuToolbar, &GeneralOptions::ToolBar);
    toggle(it.mnuToolbox, &GeneralOptions::ToolBox);
    toggle(it.mnuStatusBar, &GeneralOptions::StatusBar);

    QAction* always = it.mnuAlwaysBrowserMode;
    MainMenus::markBuilt(always);
    always->setEnabled(true);
    // Connected to triggered, which setChecked does not emit: only the user's choice runs the
    // handler, not a mark set by the program.
    connect(always, &QAction::triggered, this, &BrowserModeView::mnuAlwaysBrowserMode_Click);

    for (int i = 0; i < 5; ++i) {
        QAction* a = it.mnuOpacityChoice[std::size_t(i)];
        MainMenus::markBuilt(a);
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this, i] { mnuOpacityChoice_Click(i); });
    }
    MainMenus::markBuilt(it.mnuOpacity);
    it.mnuOpacity->setEnabled(true);

    QAction* stopItem = it.mnuStop;
    MainMenus::markBuilt(stopItem);
    stopItem->setEnabled(true);
    connect(stopItem, &QAction::triggered, this, &BrowserModeView::mnuStop_Click);
}

void BrowserModeView::SetBrowserMode(bool b)
{
    MapPageDocuments& page = m_p.documents.page();
    // A repeated call, such as from one web page to the next, leaves menus and selection as they
    // are and draws nothing.
    if (page.bBrowserMode == b)
        return;
    MainWinState& s = m_p.state;
    if (b) {
        // The tool box and the mediator each take the active tool, so both are told. Leaving
        // browser mode does not bring the earlier tool back.
        m_p.toolBox.setActiveTool(ToolId::Pointer);
        m_p.mediator.setActiveTool(ToolId::Pointer);
    }
    page.bBrowserMode = b;
    s.bReadOnly = b;
    const MainMenus::Items& it = m_p.menus.items();
    if (QAction* a = it.mnuBrowserMode) {
        // setChecked would emit toggled; the mark only follows the mode here and must not act as a
        // choice by the user.
        const QSignalBlocker block(a);
        a->setChecked(b);
    }
    emit BrowserModeChanged(b);
    show({it.mnuToolbox}, !b);
    const bool alwaysChecked = it.mnuAlwaysBrowserMode->isChecked();
    WindowOps& w = m_p.window;
    if (b) {
        m_p.drawPlane.setAcceptDrops(false);
        m_p.toolBoxPane.hide();
        w.Layout();
        m_p.commands.ResetUndoMenu();
        w.UpdateCaption();
        // New stays available when only this page is in browser mode, and goes when the mode is
        // kept for all pages.
        show({it.mnuNew}, !alwaysChecked);
        MainMenus::setEnabled(it.mnuCut, false);
        MainMenus::setEnabled(it.mnuDelete, false);
        show({it.mnuUndo, it.mnuEditSepa1, it.mnuCut, it.mnuPaste, it.mnuDelete}, false);
        m_p.commands.UpdatePasteMenu();
        show({it.mnuFormatSepa1}, false);
        for (QAction* a : {it.mnuOrder, it.mnuArrange, it.mnuAlignMain}) {
            a->setEnabled(false);
            // BusySwitch enables these items from their tags when a load ends. Without the cleared
            // tag they would come on again in browser mode.
            MainMenus::setTag(a, false);
        }
    } else {
        m_p.drawPlane.setAcceptDrops(true);
        // Layout shows the tool box and the toolbar strip as the View menu has them.
        w.Layout();
        w.UpdateCaption();
        show({it.mnuNew, it.mnuUndo, it.mnuEditSepa1, it.mnuCut, it.mnuPaste, it.mnuDelete}, true);
        m_p.commands.UpdatePasteMenu();
        show({it.mnuFormatSepa1}, true);
    }
    show({it.mnuAlignMain, it.mnuMakeSameSizeMain, it.mnuMakeSame, it.mnuOrder, it.mnuArrange,
          it.mnuWebPreviewSVG, it.mnuAutoExportSVG, it.mnuAutoSave, it.mnuSave, it.mnuObjectDefaultStyle,
          it.mnuLineDefaultStyle},
         !b);
    // Nothing is resized in browser mode, and a page that edits nothing shows no handles or marks
    // on its selection, also none that was already made.
    m_p.select.setEnableResize(!b);
    m_p.select.setHandlesOnScreen(!b);
    // Called with true in both modes: the viewing items are shown either way, while the editing
    // ones follow the flag set above.
    SetEditingMenusVisible(true);
    if (s.bRepaintEnabled)
        m_p.renderer.RenderPage();
}

void BrowserModeView::SetEditingMenusVisible(bool bVisible)
{
    // In browser mode a call with true still shows Print Preview and Select All, but not the items
    // for aligning or sizing.
    const bool editing = bVisible && !m_p.state.bBrowserMode();
    const MainMenus::Items& it = m_p.menus.items();
    show({it.mnuPrintPreview}, bVisible);
    show({it.mnuWebPreviewSVG, it.mnuAutoExportSVG}, editing);
    show({it.mnuSelectLines, it.mnuSelectAll, it.mnuSelectAllSeparator, it.mnuViewSepa1,
          it.mnuAlwaysBrowserMode, it.mnuAlwaysBrowserModeSeparator},
         bVisible);
    show({it.mnuAlignMain, it.mnuMakeSameSizeMain, it.mnuMakeSame, it.mnuFormatSepa1}, editing);
    show({it.mnuMyComputer, it.mnuInternetExplorer, it.mnToolsSepa1}, bVisible);
    m_p.window.UpdateCaption();
}

void BrowserModeView::mnuAlwaysBrowserMode_Click(bool checked)
{
    QAction* always = m_p.menus.items().mnuAlwaysBrowserMode;
    MapPageDocuments& page = m_p.documents.page();
    const bool web = CPath::IsUrl(page.sCurrentDocument);
    // Only switching on for a local page asks about unsaved changes. The click has already set the
    // mark, so a refusal has to take it back.
    if (checked && !web && !page.AskSaveChanges()) {
        const QSignalBlocker block(always);
        always->setChecked(false);
        return;
    }
    show({m_p.menus.items().mnuNew}, !checked);
    // A web page stays in browser mode either way.
    if (!web)
        SetBrowserMode(checked);
    // Needed also when SetBrowserMode was skipped or returned at once: the selection is dropped
    // and the page drawn without it.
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
        m_p.menus.items().mnuOpacityChoice[std::size_t(i)]->setChecked(i == Index);
    QWidget& window = m_p.window.widget();
    // The last choice is the opaque window. It must return here, as kOpacity has entries for 0 to
    // 3 only.
    if (Index == 4) {
        GeneralFunctions::SetWindowLayered(&window, false);
        return;
    }
    GeneralFunctions::SetWindowLayered(&window, true);
    // Index 0 gives 51 / 255 = 0.2 and index 3 gives 204 / 255 = 0.8.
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
    // A second call keeps the pointer already up and starts the 500 ms again: called at 0 and 300
    // ms, it ends at 800 ms.
    if (!m_busyPointer)
        m_busyPointer.emplace(Qt::BusyCursor);
    m_timerNormalCursor.start();
}
