#pragma once

#include "PageTrust.h"

#include "platform/MsgBox.h"

#include <QObject>
#include <functional>

struct ObjectRef;
class FolderMaps;
class PageLoader;
class frmMainWin;

// Following the link of a link object: map pages and folders open as the next page, web addresses
// go to the default browser, everything else is opened or run through the shell. The links of a
// page that is not trusted open web and mail addresses and map pages freely, judged by the parsed
// address; anything else (folders too) asks first, a run link always, and no folder map is made
// for them.
class LinkFollower : public QObject
{
    Q_OBJECT
public:
    LinkFollower(frmMainWin& w, PageLoader& loader, FolderMaps& maps);

    // The double click on a link object (and the context menu's Open).
    void followLink(const ObjectRef& obj);
    void OpenObjectLink(int index);
    // "WWW SECURITY WARNING", the target shown exactly (control characters as visible marks), No
    // the default.
    static MsgBox::Answer ConfirmSecurityWarning(const QString& target, QWidget* parent);

    // The file explorer on the one selected link object's target, or on the page's folder.
    void OpenFolderInFileExplorer();
    // The object menu's "Open Folder in File Explorer" for the right-clicked link's target.
    void mnuPU1ExplorePath_Click(const QString& sPopupLinkPath);
    // Tools > This PC and the tool box's quick links ("This PC", "Web", "File Explorer").
    void mnuMyComputer_Click();
    void wireQuickLinks(QWidget* picToolBox);
    void ResetQuickLinkColors();
    // The "Web" label's click: the window hands it to Tools > Web Browser, so both open the same
    // start page.
    std::function<void()> webBrowser;

signals:
    // A link leads to a map page or a folder map: it opens as the next page with the trust of the
    // page it is on and the folder-map mode found for it.
    void OpenAddress(const QString& sAddress, PageTrust trust, int Mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setQuickLinkColor(QWidget* label, const char* color);

    void runProgram(const QString& target);
    // The arrow-and-hourglass pointer for half a second after a target went to the shell.
    void busyPointer();

    frmMainWin& m_w;
    PageLoader& m_loader;
    FolderMaps& m_maps;
    QList<QWidget*> m_quickLinks; // This PC, Web, File Explorer, Search Filter
};
