#pragma once

#include "GeneralOptions.h"
#include "MapPageDocuments.h"
#include "MapPageDocumentsEvents.h"

#include <functional>

class frmMainWin;

// The window's side of its two documents: it owns the open page as a document (read, write, Save,
// Save As, the save questions) and answers what the page document and the options document ask of
// the window: emptying the page, the caption, the address box, browser mode, the grid, the panes
// and the window placement.
class MainWinDocuments : public MapPageDocumentsEvents, public GeneralOptionsEvents
{
public:
    explicit MainWinDocuments(frmMainWin& w);
    ~MainWinDocuments() override;

    MapPageDocuments& page() { return m_page; }
    GeneralOptions& options();

    // Reads the options document and brings the window's menus in line with it.
    void XMLReadGeneralOptions(bool bRestoreWindow, bool bSharedOnly);
    // Writes the options document; a write that fails is reported. False when it failed.
    bool XMLSaveGeneralOptions();
    // Format > Order: the page written as text with the selection last (front) or first (back)
    // and read back, since painting follows the slot order.
    void BringToX(bool bBringToFront);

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

    // The export after a save and View Exported SVG's enabling, given by the window's output.
    std::function<void(const QString&)> exportSVG;
    std::function<void()> enableWebViewSVG;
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

private:
    void setChecked(const char* item, bool on);

    frmMainWin& m_w;
    MapPageDocuments m_page;
};
