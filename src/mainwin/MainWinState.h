#pragma once

#include "GeneralOptions.h"
#include "MapPageGeneralData.h"

#include "base/GeneralFunctions.h"

#include <QString>

class MapPageDocuments;

// The one state the main window and the classes it is split into share. Booleans start false and
// numbers 0 unless said.
struct MainWinState
{
    static constexpr int PlaneWidth = 30000; // twips
    static constexpr int PlaneHeight = 18000;
    static constexpr int TwipsPerPixel =
        int(GeneralFunctions::kDocumentTwipsPerPixel); // the document scale, whole

    // Each field names the one class that writes it; the others only read it.
    int iActiveTool = 0;                // PageMediator: the tool the page's mouse uses (ToolId)
    int UndoSource = 0;                 // CommandState: what Undo undoes (1 components, 2 objects, 3 lines)
    bool bRepaintEnabled = false;       // PaintSuspender
    bool bReadOnly = false;             // BrowserModeView
    bool bUserInterfaceEnabled = false; // BusySwitch
    bool bTextBoxHasFocus = false;      // BusySwitch: the address or the filter box has the keyboard
    bool bCtrlDown = false;             // PageMediator: Ctrl held, a drop duplicates
    bool bStartupFailed = false;        // frmMainWin
    bool bOsGateFired = false;          // StartupLoads: the version check refused the system
    bool bPaintSuppressed = false;      // FolderMaps: links to files are being made
    bool bCreatingByDrag = false;       // PageMediator: a tool dragged out of the palette
    bool bNoAutoScroll = true;          // PageMediator
    bool bNoDragScroll = false;         // PageMediator: drag-over scrolling paused after a placement
    bool bFullRepaintPending = false;   // PageMediator: a drag scrolled the page
    bool bDownloading = false;          // PageLoader: a web page downloads, the window may not close
    float sngLastPlaneX = 0;            // PageMediator: the last page point of the mouse
    float sngLastPlaneY = 0;            // PageMediator
    // The general options, read at start-up and written at shutdown when the window keeps settings.
    GeneralOptions options; // MainWinDocuments
    // The open page as a document owns its address, browser mode and general data; the window's
    // classes ask it.
    MapPageDocuments* documents = nullptr; // MainWinDocuments
    const QString& sCurrentDocument() const;
    bool bBrowserMode() const;
    // Whether the page may be changed now: never in browser mode. Every command that changes the
    // page asks this first, whichever key, menu, tool or mouse action reached it.
    bool mayEditPage() const { return !bReadOnly; }
    const MapPageGeneralData& PageGeneralData() const;
    QString sOpenFileFilter; // frmMainWin
    QString sSaveFileFilter; // frmMainWin
    // The last preview files, deleted at shutdown.
    QString sSVGPreviewFile; // PageOutput
    QString sXMLPreviewFile; // PageOutput
};
