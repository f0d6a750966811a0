#pragma once

#include "PageTrust.h"

#include "files/SafeFileWrite.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Flow;
class MainMenus;
class MapPageDocuments;
class Objects;
class QPrinter;
class QTemporaryFile;
class WindowOps;
struct MainWinState;

// The open page on paper and for web browsers: page setup, print preview and printing on the
// current printer; the SVG export (a file or the clipboard, on request or after every save); the
// previews of the SVG and of the page's XML source, and the page's exported SVG, in the default
// browser.
class PageOutput : public QObject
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
        // The open page, whose source View Source shows.
        MapPageDocuments& page;
    };
    explicit PageOutput(const Parts& parts);
    ~PageOutput() override;

    // Connects the File and View items to the commands.
    void wire();

    // The current printer of the window; the dialogs change it.
    QPrinter& printer() { return *m_printer; }
    // The printable area of one printer page in twips, for the guide lines.
    std::optional<QSize> printableArea() const;
    // Whether a printer is there to print on (a PDF file counts).
    std::function<bool()> printerInstalled;
    // The trust of the open page: the SVG of a page that is not trusted holds only the links it would
    // follow without a question, and View Exported SVG asks before it opens a file this window did
    // not write. Unset, the page is trusted.
    std::function<PageTrust()> pageTrust;

    void mnuPageSetup_Click();
    void mnuPrint_Click();
    void mnuPrintPreview_Click();
    // The file a print to PDF offers: the page's own name with ".pdf", beside the page's file; for
    // a page with no file here (a new page, one from the web), in the user's documents folder, or
    // in the home folder where there is no documents folder to write into.
    QString pdfFileName() const;
    void ShowNoPrinterMessage();
    void ShowPrinterInfoError();

    // Draws the whole page into a new SVG document and saves it under sFileName (target 0) or
    // puts its text on the clipboard (target 1). Throws ZlError when it cannot be delivered. A file
    // whose name the program made itself is written only where a regular file or nothing stands:
    // false when something else there was left alone (the user has been told).
    bool ExportSVG(const QString& sFileName, int iTargetDst, int SubTarget,
                   SafeFileWrite::NamedBy namedBy = SafeFileWrite::NamedBy::User);
    // The SVG canvas in pixels: the page's extent from its origin and a margin of 15 pixels.
    static QSize svgCanvasSize(int X2, int Y2);

    void mnuExportSVG_Click();
    void mnuWebViewSVG_Click();
    void mnuWebPreviewSVG_Click();
    void mnuViewSource_Click();

    // Every preview file made so far; all are deleted when the window goes.
    QStringList previewFiles() const;
    void removePreviewFiles();

signals:
    // A browser is about to start: the pointer shows that the window is busy for a moment.
    void ShowBusyPointer();

private:
    // A new owner-only file in the temporary folder, named with the prefix and the suffix; kept
    // until removePreviewFiles. Throws ZlError when it cannot be made.
    QString newPreviewFile(const QString& prefix, const QString& suffix);
    // Shows an address in the default browser.
    void browse(const QString& address);
    void reportExportFailure(const QString& what, const QString& description);
    bool untrusted() const { return pageTrust && pageTrust() == PageTrust::Untrusted; }
    // Whether the file of that name, not followed through a link, holds exactly the bytes this
    // window wrote there.
    bool wroteExport(const QString& sFileName) const;

    Parts m_p;
    // Every SVG file this window wrote, by its absolute path, with the size and SHA-256 digest of
    // the bytes written.
    struct Written
    {
        qint64 size = 0;
        QByteArray digest;
    };
    QHash<QString, Written> m_written;
    std::unique_ptr<QPrinter> m_printer;
    std::vector<std::unique_ptr<QTemporaryFile>> m_previews;
};
