#pragma once

#include "AddressBox.h"
#include "CExplore.h"
#include "PageTrust.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct MainWinState;
class DrawPlane;
class FolderMaps;
class MainMenus;
class MapPageDocuments;
class PageLoader;
class PageMediator;
class PageView;
class QMenu;
class QWidget;
class RecentFiles;
class WindowOps;
class qvtToolbar;

// Browser-style moving from page to page: the history with Back and Forward and their pop-ups,
// the navigation toolbar, Up, Refresh, the open commands of the File menu and the two roads by
// which other commands open an address as a new step of the history (NavigateTo,
// OpenWithSaveCheck). Every address the window opens reaches the loader from here, with the trust
// its origin gives it; history entries and recent files keep the trust their page had.
class Navigation : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        WindowOps& window;
        MainWinState& state;
        MainMenus& menus;
        MapPageDocuments& page;
        // Asked for the trust of the open page and where a server sent it.
        const PageLoader& loader;
        PageView& view;
        DrawPlane& plane;
        AddressBox& addressBox;
        qvtToolbar& toolbar1;
        qvtToolbar& toolbar2;
        PageMediator& mediator;
        // Refresh lays an untouched folder map out afresh.
        FolderMaps& maps;
    };
    // The browser mode view is the window's; the navigation holds it with its toolbar commands.
    explicit Navigation(const Parts& parts);
    ~Navigation() override;

    // Loads an address as the open page with a trust and a folder-map mode; true when it is now
    // open. The window wires it to the loader.
    std::function<bool(const QString&, PageTrust, int Mode)> loadAddress;

    // Connects the menus and toolbars of the window to the commands below.
    void wire();

    CExplore& history() { return m_history; }
    RecentFiles& recentFiles() { return *m_recentFiles; }

    // Records a successful visit of an address as a new step: the page left keeps its scroll
    // position, the forward list is emptied and the new page starts at its top-left corner.
    void VisitStep(const QString& sAddress, PageTrust trust);
    void UpdateBackForward();
    void ClearForwardHistory();
    // New: the page left keeps its scroll position and an entry without address stands for the
    // unsaved new page (the next visit replaces it); nothing lies ahead of it.
    void NewPageHistory();

    void mnuBack_Click();
    void mnuForward_Click();
    // The history pop-ups of the Back and Forward buttons; the menu shown, or null.
    QMenu* showBackPopup(QPoint globalPos);
    QMenu* showForwardPopup(QPoint globalPos);
    void mnuBackMenu_Click(int Index);
    void mnuForwardMenu_Click(int Index);
    void Toolbar1_ButtonClick(const QString& ButtonKey);
    // Up, while its button is enabled (the Backspace key).
    void UpIfEnabled();
    void Toolbar1_ButtonRightClick(const QString& ButtonKey, bool& CancelBeep);

    // Where Up goes from the address A; explorerFolder gets the server of a network share whose
    // top folder map A is, else stays empty.
    static QString UpTarget(const QString& A, const QString& homePage, QString* explorerFolder = nullptr);
    void Up();

    // Saves or asks, shows the address, loads it and records the visit. False when nothing opened.
    // Mode is the folder-map mode the loader takes (NotApplicable: it resolves the address).
    bool NavigateTo(const QString& sLink, PageTrust trust, int Mode);
    // Asks about unsaved changes unless told not to, loads the address and records the visit.
    bool OpenWithSaveCheck(const QString& sAddress, bool DoNotAskSave, PageTrust trust);
    // Enter or Go in the address box: opens the box's address with the trust it has (below) as a
    // new step, without the save question, which the box has asked.
    void OpenFromAddressBox(const QString& sAddress, bool bEdited);
    // The trust an address from the box opens with. The open page's own address, however it got
    // there, reopens as what the page is; an address the program put there and the user left
    // alone keeps the trust it was opened with (a link's target that did not load); any other
    // address is the user's own.
    PageTrust AddressBoxTrust(const QString& sAddress, bool bEdited) const;
    // The trust of what the address box holds now (Options' "Use Current" takes it).
    PageTrust AddressBoxTrust() const;
    // Reloads the open page as what it was: a page that was not trusted stays so.
    void mnuRefresh_Click();

    void mnuOpen_Click();
    void mnuOpenPath_Click();
    void mnuOpenWebLocation_Click();
    // A recent file chosen from the File menu.
    void mnuMRU_Click(int Index);
    // A favourite chosen from the Favorites menu; it opens as a recent file does.
    void OpenFavorite(const QString& sAddress, PageTrust trust);

    // Save As renews the current entry for the page's address as it now stands.
    void SaveAsHistory(const QString& sPreviousAddress, const QString& sCurrentDocument);

    // Every load ends here: a page read goes to the top of the recent files with its trust, and a
    // load opened as a new step records its visit (a web page's once its download has ended).
    void LoadFinished(const QString& sAddress, bool bLoaded, PageTrust trust);

private:
    struct Step
    {
        QString address;
        PageTrust trust;
    };
    // Loads an address opened as a new step; the visit is recorded now, or when a download ends.
    bool loadAsStep(const QString& sAddress, PageTrust trust, int Mode);
    bool load(const QString& sAddress, PageTrust trust, int Mode);
    // The trust of the open page.
    PageTrust pageTrust() const;
    // The address names the open page: the same file, or the folder whose map it is.
    bool namesOpenPage(const QString& sAddress) const;
    // The last address handed to the loader, with the trust it was opened with.
    std::optional<Step> m_lastLoad;
    bool autoSaveOrAsk();
    void setScroll(int vertical, int horizontal);
    int vScroll() const;
    int hScroll() const;
    void clickSound();
    std::optional<Step> m_visitWhenLoaded;
    // A load from the address box is under way: once it has read a page the keyboard goes to the
    // page, as after a click on a link; a load that failed leaves it in the box.
    bool m_keysToPageWhenLoaded = false;
    QMenu* showPopup(QMenu*& menu, const QStringList& captions, QPoint pos, bool back);

    QWidget& window() const;

    Parts m_p;
    CExplore m_history;
    std::unique_ptr<RecentFiles> m_recentFiles;
    QMenu* m_popUpBack = nullptr;
    QMenu* m_popUpForward = nullptr;
};
