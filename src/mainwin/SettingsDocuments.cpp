/*
 * Holds the favourites as two lists, names and addresses, that belong together by position, and
 * moves them between memory, a per-user XML document and the menu. Without a user name the
 * document is neither read nor written, and a save that fails with a ZlError is dropped silently.
 */
#include "SettingsDocuments.h"

#include "frmMainWin.h"

#include "platform/CSimpleXML.h"
#include "platform/ZlError.h"

#include <QAction>
#include <QMenu>

namespace {
const QString kFavorites = QStringLiteral("Favorites");

QString fileOf(const QString& document)
{
    try {
        return CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(document, 1);
    } catch (const ZlError&) {
        return {}; // no user name: nothing is read or written
    }
}

void save(CSimpleXML& x, const QString& file)
{
    if (file.isEmpty())
        return;
    try {
        x.Save(file);
    } catch (const ZlError&) {
        // Settings that cannot be written are not worth stopping the shutdown for.
    }
}
} // namespace

void SettingsDocuments::XMLReadFavorites(frmMainWin&)
{
    // Cleared before the file name is checked, so a second read does not append and a missing user
    // name leaves no old favourites.
    m_favoriteNames.clear();
    m_favoriteAddresses.clear();
    const QString file = fileOf(kFavorites);
    if (file.isEmpty())
        return;
    CSimpleXML x;
    x.ReadDoc(file);
    x.ActivateHeaderElement(QStringLiteral("Favorites"));
    // Names and addresses are read in separate passes, each ending at its first empty text, and
    // are paired by their order alone.
    for (QString n = x.GetFirstHeaderSubElement(QStringLiteral("Name")); !n.isEmpty();
         n = x.GetNextHeaderSubElement(QStringLiteral("Name")))
        m_favoriteNames << n;
    for (QString a = x.GetFirstHeaderSubElement(QStringLiteral("Address")); !a.isEmpty();
         a = x.GetNextHeaderSubElement(QStringLiteral("Address")))
        m_favoriteAddresses << a;
}

void SettingsDocuments::XMLSaveFavorites(frmMainWin&)
{
    CSimpleXML x;
    x.CreateDocAndHeaderElement(kFavorites, QStringLiteral("Favorites"));
    for (int i = 0; i < m_favoriteNames.size(); ++i) {
        x.CreateHeaderSubElement(QStringLiteral("Name"), m_favoriteNames[i]);
        x.CreateHeaderSubElement(QStringLiteral("Address"), m_favoriteAddresses.value(i));
    }
    save(x, fileOf(kFavorites));
}

void SettingsDocuments::AddFavoriteMenuItem(frmMainWin& w, const QString& sName, const QString& sAddress)
{
    m_favoriteNames << sName;
    m_favoriteAddresses << sAddress;
    // The lists above grow even without this menu; the item is added disabled, so it cannot be
    // chosen.
    if (QMenu* m = w.menus().menu(QStringLiteral("mnuFavorites")))
        m->addAction(sName)->setEnabled(false);
}
