#pragma once

#include "PageTrust.h"

#include <QSize>
#include <QString>

// The main window's normal frame in twips.
struct WindowTwipsRect
{
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const WindowTwipsRect&) const = default;
};

// What the options document needs of the window: the grid of the selection control, the window's
// placement and the effects of the view keys. Every body does nothing (the grid and placement
// stay as the options hold them) until the window takes the part.
class GeneralOptionsEvents
{
public:
    virtual ~GeneralOptionsEvents() = default;
    // Before a write: the values to store, taken from where they live at that moment.
    virtual void CollectGrid(int& /*GridX*/, int& /*GridY*/, bool& /*UseGrid*/) {}
    // 0 normal, 1 minimized, 2 maximized; the normal frame in twips.
    virtual void CollectWindow(int& /*WindowState*/, WindowTwipsRect& /*normalTwips*/) {}
    // After a full read: each value read has been stored in the options.
    virtual void ApplyGrid(int /*GridX*/, int /*GridY*/, bool /*UseGrid*/) {}
    virtual void ApplyToolbox(bool /*bVisible*/) {}
    virtual void Resize() {}
    virtual void ApplyToolbar(bool /*bVisible*/) {}
    virtual void ApplyStatusBar(bool /*bVisible*/) {}
    virtual void SetBrowserMode(bool /*bBrowserMode*/) {}
    virtual void ApplyPrintableArea(bool /*bShow*/) {}
    // The placement read: a state and, for a normal window, the frame in twips.
    virtual void ApplyWindow(int /*WindowState*/, const WindowTwipsRect& /*normalTwips*/) {}
    // The primary screen in twips; the placement is pulled onto it.
    virtual QSize ScreenTwips() const { return {}; }
    // The smallest frame (twips) at which the window stays usable; a kept frame grows to it.
    virtual QSize MinimumWindowTwips() const { return {}; }
};

// The per-user general options document (GeneralOptions<user>.xml in the settings folder): 24
// keys under the header `Options`, their defaults, the writer, the reader with its shared, full and
// window groups, and the re-read of the shared keys when another instance changed the file.
class GeneralOptions
{
public:
    explicit GeneralOptions(GeneralOptionsEvents* host = nullptr) : m_host(host) {}
    void setHost(GeneralOptionsEvents* host) { m_host = host; }

    // The grid in twips; the document keeps it between 1 and 25 pixels.
    int GridX = 90;
    int GridY = 90;
    bool UseGrid = false;
    QString HomePage;
    // The home page taken from a page that was not trusted opens untrusted: kept as an attribute of
    // HomePage, which readers that do not know it pass over.
    PageTrust HomePageTrust = PageTrust::Trusted;
    bool UseInternetExplorer = true;
    QString BrowserPath;
    bool ToolBox = true;
    bool ToolBar = true;
    bool StatusBar = false;
    bool AutoSaveChanges = false;
    bool AutoExportSVG = false;
    bool AlwaysBrowserMode = false;
    bool ShowSplashScreen = true;
    bool ShowPrintableArea = false;
    bool SecurityWarningRun = true;
    bool PlaySounds = true;
    QString XmlEncoding = QStringLiteral("encoding=\"UTF-16\"");
    bool GenerateGuids = false;
    bool EnableCustomXML = true;
    int WindowState = 2;
    WindowTwipsRect WindowTwips;

    // The file's modification date at the last own write or read; empty when there was no file.
    QString sOptionsFileDate;
    // Whether a printer is installed: without one the printable-area lines stay hidden.
    bool bPrinterInstalled = true;

    static QString fileName();
    // The default home page, taken whenever the document does not say UseInternetExplorer.
    static QString GetDefaultHomePagePath();

    // Writes the whole document; a failure leaves the old file and the remembered date as they were.
    bool XMLSaveGeneralOptions();
    void XMLReadGeneralOptions(bool bRestoreWindow, bool bSharedOnly);
    void XMLReadSharedGeneralOptionsIfNeeded();

    static constexpr int kGridMinTwips = 15;
    static constexpr int kGridMaxTwips = 375;

private:
    GeneralOptionsEvents& host() { return m_host ? *m_host : m_noHost; }
    GeneralOptionsEvents* m_host;
    GeneralOptionsEvents m_noHost;
};
