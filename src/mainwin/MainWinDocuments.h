#pragma once

#include "GeneralOptions.h"
#include "MapPageDocuments.h"
#include "MapPageDocumentsEvents.h"

#include <QObject>
#include <functional>

class PageRenderer;
struct MainWinState;
class CommandState;
class Flow;
class MainMenus;
class Objects;
class PageMediator;
class QAction;
class QComboBox;
class Select;
class WindowOps;

// The window's side of its two documents: it owns the open page as a document (read, write, Save,
// Save As, the save questions) and answers what the page document and the options document ask of
// the window: emptying the page, the caption, the address box, browser mode, the grid, the panes
// and the window placement. The only writer of the window's options: the other classes change
// them through the methods below.
class MainWinDocuments : public QObject, public MapPageDocumentsEvents, public GeneralOptionsEvents
{
    Q_OBJECT
public:
    struct Parts
    {
        WindowOps& window;
        MainWinState& state;
        MainMenus& menus;
        Objects& objects;
        Flow& flow;
        Select& select;
        CommandState& commands;
        PageMediator& mediator;
        QComboBox& addressBox;
        PageRenderer& renderer;
    };
    explicit MainWinDocuments(const Parts& parts, QObject* parent = nullptr);
    ~MainWinDocuments() override;

    MapPageDocuments& page() { return m_page; }
    const GeneralOptions& options() const;

    // Reads the options document and brings the window's menus in line with it.
    void XMLReadGeneralOptions(bool bRestoreWindow, bool bSharedOnly);
    // The shared keys again when another instance has written the document since.
    void XMLReadSharedGeneralOptionsIfNeeded();
    // Writes the options document; a write that fails is reported. False when it failed.
    bool XMLSaveGeneralOptions();
    // An option a menu item switches (Auto Save, the toolbars, ...); the callers write the document.
    void setMenuOption(bool GeneralOptions::*option, bool on);
    // The splash screen is shown once only.
    void firstRunDone();
    // The home page that lived beside the program moves to the default one.
    void useDefaultHomePage();
    // The values the Options dialog edits, taken from `chosen`; the other options stay.
    void applyDialogOptions(const GeneralOptions& chosen);
    // Format > Order: the page written as text with the selection last (front) or first (back)
    // and read back, since painting follows the slot order.
    void BringToX(bool bBringToFront);
    // The page's marks, lines and menu items as an empty page has them.
    void ResetPageState();

    // MapPageDocumentsEvents
    QWidget* mainWindow() override;
    void ClearDocument(bool bClearAddress) override;
    void UpdateCaption() override;
    void PageRead(const QString& sFileName, int numberOfObjects) override;
    void ShowAddress(const QString& sAddress) override;
    void SetBrowserMode(bool bBrowserMode) override;
    void PageRenamed(const QString& sPreviousAddress, const QString& sNewName) override;
    void ExportSVG(const QString& sFileName) override;
    void EnableWebViewSVG() override;

    // The export after a save, given by the window's output. A call, not a signal: a failed export
    // throws ZlError back to the save.
    std::function<void(const QString&)> exportSVG;
    void SaveAsHistory(const QString& sPreviousAddress, const QString& sCurrentDocument) override;

    // GeneralOptionsEvents
    void CollectGrid(int& GridX, int& GridY, bool& UseGrid) override;
    void CollectWindow(int& WindowState, WindowTwipsRect& normalTwips) override;
    void ApplyGrid(int GridX, int GridY, bool UseGrid) override;
    void ApplyToolbox(bool bVisible) override;
    void Resize() override;
    void ApplyToolbar(bool bVisible) override;
    void ApplyStatusBar(bool bVisible) override;
    void ApplyPrintableArea(bool bShow) override;
    void ApplyWindow(int WindowState, const WindowTwipsRect& normalTwips) override;
    QSize MinimumWindowTwips() const override;

signals:
    // The address box is to show this address.
    void AddressToShow(const QString& sAddress);
    // Save As gave the page a new name (it goes to the recent files with the page's trust).
    void PageSavedAs(const QString& sNewName);
    // Save As renews the history's current entry.
    void SaveAsStep(const QString& sPreviousAddress, const QString& sCurrentDocument);
    // The page document switches browser mode (a page read with the mode stored in it).
    void BrowserModeWanted(bool bBrowserMode);

private:
    static void setChecked(QAction* item, bool on);
    QWidget& window() const;

    Parts m_p;
    MapPageDocuments m_page;
};
