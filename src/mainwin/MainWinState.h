#pragma once

#include "GeneralOptions.h"
#include "MapPageGeneralData.h"

#include <QString>

class MapPageDocuments;

// The one state the main window and the classes it is split into share. Booleans start false and
// numbers 0 unless said.
struct MainWinState
{
    static constexpr int PlaneWidth = 30000; // twips
    static constexpr int PlaneHeight = 18000;
    static constexpr int TwipsPerPixel = 15;

    int iActiveTool = 0;
    int UndoSource = 0; // CommandState
    bool bRepaintEnabled = false;
    bool bReadOnly = false;             // BrowserModeView
    bool bUserInterfaceEnabled = false; // BusySwitch
    bool bTextBoxHasFocus = false;
    bool bCtrlDown = false;
    bool bStartupFailed = false;
    bool bOsGateFired = false; // StartupLoads: the version check refused the system
    int iThemeMargin = 0;
    int iLastWindowState = 0; // Qt::WindowStates as an int
    bool bPaintSuppressed = false;
    bool bCreatingByDrag = false;
    bool bNoAutoScroll = true;
    bool bRubberBand = false;
    bool bLineClicked = false;
    bool bNoDragScroll = false;
    bool bDragStarting = false;
    bool bFullRepaintPending = false;
    bool bDownloading = false; // PageLoader: a web page downloads, the window may not close
    float sngLastPlaneX = 0;
    float sngLastPlaneY = 0;
    float sngObjectDownX = -1;
    float sngObjectDownY = -1;
    float sngPopupX = 0; // the page point of the last right press on an empty spot (the page's mouse)
    float sngPopupY = 0;
    // The general options, read at start-up and written at shutdown when the window keeps settings.
    GeneralOptions options;
    // The open page as a document owns its address, browser mode and general data; the window's
    // classes ask it.
    MapPageDocuments* documents = nullptr; // MainWinDocuments
    const QString& sCurrentDocument() const;
    bool bBrowserMode() const;
    const MapPageGeneralData& PageGeneralData() const;
    QString sOpenFileFilter;
    QString sSaveFileFilter;
    // The last preview files, deleted at shutdown.
    QString sSVGPreviewFile; // PageOutput
    QString sXMLPreviewFile; // PageOutput
};
