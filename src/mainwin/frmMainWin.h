#pragma once

#include "BusySwitch.h"
#include "CommandState.h"
#include "ComponentCheck.h"
#include "FlowLines.h"
#include "MainMenus.h"
#include "MainPanes.h"
#include "MainWinState.h"
#include "PageRenderer.h"
#include "PaneLayout.h"
#include "WindowOps.h"

#include "objects/Objects.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class AddressBox;
class BrowserModeView;
class ClipboardCommands;
class ContextMenus;
class DialogCommands;
class DocumentsHook;
class DrawPlane;
class EditCommands;
class FindCommands;
class FolderMaps;
class KeyboardMap;
class LinkFollower;
class MainWinDocuments;
class MapPageDocuments;
class Flow;
class MouseWheel;
class Navigation;
class PageLines;
class PageLoader;
class PageMediator;
class PageOutput;
class PageView;
class QComboBox;
class QLabel;
class QLineEdit;
class SearchFilter;
class Select;
class StartupLoads;
class StatusLamp;
class StyleWindows;
class ToolBox;
class qvtToolbar;

// The program's main window: the panes, the menus, start-up, layout and shutdown. The page
// components, the mediation between them, the rendering, the command state and the busy switch
// live in classes of their own that share the window's state.
class frmMainWin : public QMainWindow, public WindowOps
{
    Q_OBJECT
public:
    struct Setup
    {
        QString commandLine;
        ComponentProbes probes = ComponentProbes::real();
        // Not owned. None: no settings are kept, neither the options nor the favourites and recent
        // files are read or written.
        DocumentsHook* documents = nullptr;
        // The printable area of one printer page in twips; none when no printer can be asked.
        std::function<std::optional<QSize>()> printableArea;
    };
    explicit frmMainWin(Setup setup, QWidget* parent = nullptr);
    ~frmMainWin() override;

    // The start-up; false when the component check failed and the window closes.
    bool Load();
    // The layout of the panes (the Resize handler).
    void Layout() override;
    void UpdateCaption() override;
    void SetStatusText(const QString&) {}
    void CreateBackBuffer();
    void FreeBackBuffer();
    void RenderPage();
    void UpdatePrintableAreaLines() override;

    MainWinState& state() { return m_state; }
    const PaneGeometry& geometry() const { return m_geometry; }
    Objects& ObjectStorage() { return m_objectStorage; }
    PageLines& lines() { return *m_lines; }
    Flow& Flow1() { return m_flowLines->flow(); }
    PageRenderer& renderer() { return m_renderer; }
    PageMediator& mediator() { return *m_mediator; }
    CommandState& commands() { return m_commands; }
    BusySwitch& busy() { return m_busy; }
    MainWinDocuments& documents() { return *m_documents; }
    PageOutput& output() { return *m_output; }
    DialogCommands& dialogCommands() { return *m_dialogCommands; }
    Navigation& navigation() { return *m_navigation; }
    BrowserModeView& browserMode() { return *m_browserMode; }
    AddressBox& addressBox() { return *m_addressBox; }
    // Whether the window reads and writes its settings documents.
    bool keepsSettings() const override { return m_setup.documents != nullptr; }
    QWidget& widget() override { return *this; }
    EditCommands& edit() { return *m_edit; }
    ClipboardCommands& clipboard() { return *m_clipboard; }
    ContextMenus& contextMenus() { return *m_contextMenus; }
    FindCommands& find() { return *m_find; }
    KeyboardMap& keyboard() { return *m_keyboard; }
    SearchFilter& filter() { return *m_filter; }
    StatusLamp& lamp() { return *m_lamp; }
    FolderMaps& maps() { return *m_maps; }
    PageLoader& loader() { return *m_loader; }
    LinkFollower& links() { return *m_links; }
    StartupLoads& startup() { return *m_startup; }
    MapPageDocuments& page();
    GeneralOptions& options() { return m_state.options; }
    MainMenus& menus() { return m_menus; }
    const MainMenus::Items& items() const { return m_menus.items(); }
    Select* SelectStorage() const { return m_panes.SelectStorage; }
    ToolBox* ToolBox1() const { return m_panes.ToolBox1; }
    qvtToolbar* Toolbar1() const { return m_panes.Toolbar1; }
    qvtToolbar* Toolbar2() const { return m_panes.Toolbar2; }
    qvtToolbar* tbDirections(int i) const { return m_panes.tbDirections[i]; }
    QWidget* picToolBar() const { return m_panes.picToolBar; }
    QWidget* picToolBox() const { return m_panes.picToolBox; }
    QWidget* picDirectionDisabled() const { return m_panes.picDirectionDisabled; }
    QWidget* StatusBar() const { return m_panes.StatusBar; }
    QLabel* picAnim() const { return m_panes.picAnim; }
    QComboBox* LinkAddress() const { return m_panes.LinkAddress; }
    QLabel* lblClearClipboard() const { return m_panes.lblClearClipboard; }
    PageView* DrawBase() const { return m_panes.DrawBase; }
    DrawPlane* drawPlane() const { return m_panes.drawPlane; }
    QTimer& timerLoad() { return m_timerLoad; }
    QTimer& timerLoadHomePage() { return m_timerLoadHomePage; }
    bool wheelInstalled() const { return m_wheel != nullptr; }

    // The window's outer width and client height in twips, as the layout reads them.
    int outerWidthTwips() const;
    int scaleHeightTwips() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void wireMenus();
    // Builds the loading and the editing classes, each with what it uses, and connects them.
    void buildLoading();
    void wireLoading();
    void buildEditing();
    void wireEditing();
    void wireLoadingAndNavigation();
    // The Unload handler; false keeps the window open.
    bool Unload();

    Setup m_setup;
    MainWinState m_state;
    PaneGeometry m_geometry;
    MainMenus m_menus;
    Objects m_objectStorage;
    std::unique_ptr<FlowLines> m_flowLines = std::make_unique<FlowLines>();
    PageLines* m_lines = m_flowLines.get();
    PageRenderer m_renderer{m_state, m_objectStorage, *m_lines};
    CommandState m_commands{m_state, m_menus};
    BusySwitch m_busy{m_state, m_menus, m_commands};
    std::unique_ptr<StyleWindows> m_styleWindows;
    std::unique_ptr<PageMediator> m_mediator;
    std::unique_ptr<MainWinDocuments> m_documents;
    std::unique_ptr<BrowserModeView> m_browserMode;
    std::unique_ptr<PageOutput> m_output;
    std::unique_ptr<DialogCommands> m_dialogCommands;
    std::unique_ptr<AddressBox> m_addressBox;
    std::unique_ptr<Navigation> m_navigation;
    // The loading classes: the lamp, folder maps, the loader, link following, the start-up loads.
    std::unique_ptr<StatusLamp> m_lamp;
    std::unique_ptr<FolderMaps> m_maps;
    std::unique_ptr<PageLoader> m_loader;
    std::unique_ptr<LinkFollower> m_links;
    std::unique_ptr<StartupLoads> m_startup;
    // The editing classes; the pop-up menus, the keyboard map and the search filter are children
    // of the window.
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<ClipboardCommands> m_clipboard;
    std::unique_ptr<FindCommands> m_find;
    ContextMenus* m_contextMenus = nullptr;
    KeyboardMap* m_keyboard = nullptr;
    SearchFilter* m_filter = nullptr;

    MainPanes m_panes;
    MouseWheel* m_wheel = nullptr;
    QTimer m_timerLoad;
    QTimer m_timerLoadHomePage;
    int m_iThemeMargin = 0;
    int m_iLastWindowState = 0; // Qt::WindowStates as an int
    bool m_closing = false;
    bool m_unloaded = false;
};
