#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "PageTrust.h"

class MainMenus;
class QAction;
class QMenu;
class QWidget;

// The favourites: named addresses in the Favorites menu, one menu item per favourite beside a
// parallel list of addresses, kept per user in Favorites<user>.xml and read again when another
// instance changed that file. Add and Organize end with a save.
//
// A favourite added while its page was not trusted keeps that trust: it opens untrusted.
//
// A favourite without an address would end the document for every reader and lose the ones
// behind it at the next save: such entries are refused here and skipped when read.
class Favorites : public QObject
{
    Q_OBJECT
public:
    Favorites(MainMenus& menus, QWidget* mainWindow);

    // The open page's address and trust, which Add to Favorites adds.
    std::function<QString()> currentDocument;
    std::function<PageTrust()> currentTrust;
    // False: the document is neither read nor written (a window that keeps no settings).
    bool keepsSettings = true;

    int count() const { return int(m_names.size()); }
    const QStringList& names() const { return m_names; }
    const QStringList& FavoritesAddressList() const { return m_addresses; }
    PageTrust trust(int k) const { return m_trust.value(k, PageTrust::Trusted); }
    // Item k of the menu (0-based); item 0 always exists, hidden while the list is empty.
    QAction* mnuFavoritesElement(int k) const;

    // Appends a favourite; false, and nothing appended, for an empty address.
    bool AddFavoriteMenuItem(const QString& sName, const QString& sAddress, PageTrust trust);
    void ClearFavoritesMenu();
    void XMLReadFavorites();
    void XMLReadFavoritesIfNeeded();
    // False when the document could not be written; the user has been told.
    bool XMLSaveFavorites();

    // While a page loads, Add, Organize and every favourite are off; afterwards Add comes back
    // only for a page that has an address.
    void EnableUserInterface(bool bEnable);

    void mnuAddtoFavorites_Click();
    void mnuOrganizeFavorites_Click();

    // The name Add to Favorites proposes for an address.
    static QString ProposedName(const QString& sAddress);
    // Favorites<user>.xml in the settings folder; empty when the user's name is not known.
    static QString fileName();

    // The document's date at the last own read or write; empty when there was no file.
    QString sFavoritesFileDate;
    // One tick after the Favorites menu opened: the document is read again if it changed.
    QTimer TimerFavorites;

signals:
    // A favourite was chosen: its address opens as a new step of the history.
    void OpenFavorite(const QString& sAddress, PageTrust trust);

private:
    QAction* newItem();
    QPoint dialogPosition(int leftTwips, int topTwips) const;

    MainMenus& m_menus;
    QWidget* m_mainWindow;
    QMenu* m_menu;
    QAction* m_separator;
    std::vector<QAction*> m_items;
    QStringList m_names;
    QStringList m_addresses;
    QList<PageTrust> m_trust;
};
