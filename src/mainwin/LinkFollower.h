#pragma once

#include "FolderMaps.h"
#include "PageTrust.h"

#include "platform/MsgBox.h"

#include <QObject>

struct LinkData;
struct MainWinState;
struct ObjectRef;
class MainWinDocuments;
class Objects;
class PageLoader;
class QComboBox;
class QLabel;
class Select;
class WindowOps;

// Following the link an object carries: map pages and folders open as the next page, web addresses
// go to the default browser, everything else is opened or run through the shell. What a link does
// is decided once by UntrustedLinks::decide from the link as the page holds it, the page's address
// and its trust; this class only acts on the answer. The file manager started from a page that is
// not trusted asks first.
class LinkFollower : public QObject
{
    Q_OBJECT
public:
    // What following a link reads: the page's links and selection, the address box, the trust of
    // the open page and its folder maps.
    struct Parts
    {
        MainWinState& state;
        WindowOps& window;
        Objects& objects;
        Select& select;
        QComboBox& addressBox;
        PageLoader& loader;
        FolderMaps& maps;
        // The shared options are read again before a link leaves the program.
        MainWinDocuments& documents;
    };
    explicit LinkFollower(const Parts& parts);

    // The first line of the message of a link that could not be followed, for the error number it
    // ended in (0 for none): the one place that decides it.
    static QString errorHeading(long number);

    // The double click on a link object (and the context menu's Open).
    void followLink(const ObjectRef& obj);
    void OpenObjectLink(int index);
    // The file explorer on the one selected link's target, or on the page's folder; from a page
    // that is not trusted only after asking.
    void OpenFolderInFileExplorer();
    // The object menu's "Open Folder in File Explorer" for the right-clicked link's target.
    void mnuPU1ExplorePath_Click(const QString& sPopupLinkPath);
    // Tools > This PC and the tool box's quick links ("This PC", "Web", "File Explorer").
    void mnuMyComputer_Click();
    // The tool box's link labels; the search filter's label only takes the hover colours here.
    struct QuickLinks
    {
        QLabel& myComputer;
        QLabel& webBrowser;
        QLabel& fileExplorer;
        QLabel& filter;
    };
    void wireQuickLinks(const QuickLinks& links);
    // The hover colours: this label black, the other links grey.
    void highlightQuickLink(QWidget* label);
    void ResetQuickLinkColors();

signals:
    // A link leads to a map page or a folder map: it opens as the next page with the trust of the
    // page it is on and the folder-map mode found for it.
    void OpenAddress(const QString& sAddress, PageTrust trust, FolderMaps::Result Mode);
    // The "Web" label was clicked: it opens what Tools > Web Browser opens.
    void WebBrowserClicked();
    // A target goes to the shell now: the pointer shows that something starts.
    void ShellStarting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setQuickLinkColor(QWidget* label, const char* color);

    // The file manager may start on this folder: a page that is not trusted asks first.
    bool mayExplore(const QString& folder);
    Parts m_p;
    QList<QWidget*> m_quickLinks; // This PC, Web, File Explorer, Search Filter
};
