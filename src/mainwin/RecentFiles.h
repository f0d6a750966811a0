#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "PageTrust.h"

class MainMenus;
class QAction;
class QMenu;

// The last ten pages opened or saved, newest first, under File > Recent Files; kept in the
// per-user settings document MostRecentlyUsed<user>.xml, read at start-up and written at exit.
// The menu items are the list: there is no other copy. An entry keeps the trust its page had, so a
// page reached from the web opens from here as untrusted as it was.
class RecentFiles : public QObject
{
    Q_OBJECT
public:
    static constexpr int kMaxEntries = 10;

    // The items go into the window's File menu, which holds the hidden separator and submenu.
    explicit RecentFiles(MainMenus& menus, QObject* parent = nullptr);

    void AddRecentFile(const QString& sAddress, PageTrust trust);
    // The index of the entry naming the address in any letter case, or -1.
    int FindRecentFile(const QString& sAddress) const;
    void InsertRecentFile(const QString& sAddress, PageTrust trust);
    void MoveRecentFileToTop(const QString& sAddress, PageTrust trust, int index);

    void LoadRecentFiles();
    void SaveRecentFiles();

    // Index of the last entry in use, -1 while the list is empty.
    int iMruCount() const { return int(m_items.size()) - 1; }
    QString caption(int index) const;
    PageTrust trust(int index) const;
    QStringList addresses() const;
    QList<QAction*> items() const { return m_items; }

    static QString fileName();

signals:
    // An entry was chosen from the menu.
    void EntryChosen(int Index);

private:
    // Entry "to" takes what entry "from" held.
    void copyEntry(int from, int to);

    MainMenus& m_menus;
    QMenu* m_menu = nullptr;
    QList<QAction*> m_items;
};
