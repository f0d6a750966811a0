#pragma once

#include <QObject>

#include "FolderMaps.h"
#include "PageTrust.h"
#include "PaintSuspender.h"
#include "WebDownload.h"

#include <optional>

class BusySwitch;
class PageRenderer;
class DrawPlane;
class Flow;
class MainMenus;
class MainWinDocuments;
class Objects;
class PageView;
class StatusLamp;
class WindowOps;
struct MainWinState;
struct ZlError;

// Every page the window shows arrives here: a map page file, a folder (through its folder map) or a
// web address (downloaded without blocking the window). The loader switches the window to busy,
// resolves the address against the open page, reads the document, keeps folder maps up to date,
// reports failures and remembers whether the open page can be trusted. Every address reaches it
// through the window's navigation, which owns the history; the loader reports by signal. New lives
// here too.
//
// Trust: a page from the web, one reached by following a link of such a page, and one opened
// through the program's own "zenlattice:" scheme are not trusted. Loading one never writes to the
// local disk: no folder map is made, filled or cleaned.
class PageLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr long kFileMissing = 0x8004007BL;
    static constexpr qint64 kMaxPageBytes = 64 * 1024 * 1024;

    // What a load reads into, shows and reports on.
    struct Parts
    {
        MainWinState& state;
        WindowOps& window;
        MainMenus& menus;
        MainWinDocuments& documents;
        Objects& objects;
        Flow& flow;
        DrawPlane& plane;
        PageView& view;
        StatusLamp& lamp;
        FolderMaps& maps;
        PageRenderer& renderer;
        BusySwitch& busy;
    };
    explicit PageLoader(const Parts& parts);
    ~PageLoader() override;

    // Loads an address with the trust its origin gives it (a web page is never trusted). Mode
    // NotApplicable resolves it (a folder becomes its folder map); link following passes its own
    // folder-map result. True when the page is open now. Every load ends with LoadFinished, a web
    // address once its download has ended (it returns false at once).
    bool LoadAddress(const QString& sFileLink, PageTrust trust, FolderMaps::Result Mode);
    // A load that found no file of that name, reported and ended as one.
    void ReportMissing(const QString& source);

    // Stop: ends a running download at its next turn; a page being read from a file is too quick to
    // stop. A Stop while nothing loads is forgotten by the next load.
    void mnuStop_Click();
    void mnuNewDocument_Click();

    bool isDownloading() const { return m_download.isRunning(); }
    // Where a server sent the last download that opened a page; empty when it came from the address
    // asked for. The page's address is this one.
    const QString& movedTo() const { return m_movedTo; }
    // The open page came from the web, from a page that did, or through the program's own scheme.
    bool untrusted() const { return m_untrusted; }
    PageTrust trust() const { return m_untrusted ? PageTrust::Untrusted : PageTrust::Trusted; }

    // Limits of a web download: the longest silence, the whole transfer, the largest body (as it
    // came and after any content encoding is undone).
    int transferTimeoutMs = 30000;
    int transferDeadlineMs = 60000;
    qint64 maxPageBytes = kMaxPageBytes;
    // The most bytes the last download held at once for its body, counted as the room of its
    // buffers: the limit and a small working room at most, however far a compressed body inflates
    // and however small the pieces it came in.
    qint64 largestBodyHeld() const { return m_download.largestBodyHeld(); }

signals:
    // A load ended; when it succeeded the address is the page now open and trust is its trust.
    void LoadFinished(const QString& sAddress, bool bLoaded, PageTrust trust);
    // New is about to empty the page (the save question was answered).
    void NewDocumentStarted();
    // The page just read or emptied asks for browser mode: on for a web page, off otherwise.
    void BrowserModeWanted(bool bBrowserMode);

private:
    struct Pending
    {
        QString url;
    };
    void begin();
    bool readLocal(QString& source, FolderMaps::Result& Mode, bool bUntrusted);
    void startDownload(const QString& url);
    void downloadFinished(const WebDownload::Result& result);
    bool finishRead(bool bRead, const QString& source, bool bWeb, FolderMaps::Result Mode, bool bUntrusted);
    // A failure found on the program's own account (the end of a download) tells it as a window
    // that opens on its own.
    bool fail(const ZlError& e, const QString& source, bool onItsOwn = false);
    bool end(bool bResult, const QString& source);
    // The window leaves its busy state and shows what the load left.
    void release();
    void updateFolderMap(FolderMaps::Result Mode);

    Parts m_p;
    StatusLamp& m_lamp;
    FolderMaps& m_maps;
    // Rendering waits from the start of a load to its end, a download's too.
    std::optional<PaintSuspender> m_noPaint;
    WebDownload m_download;
    Pending m_pending;
    QString m_movedTo;
    bool m_untrusted = false;
};
