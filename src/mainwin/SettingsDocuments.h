#pragma once

#include "DocumentsHook.h"

#include <QStringList>

// The favourites the window keeps between runs, in their per-user settings document of the
// settings folder, until the favourites are built. The general options are the
// window's own (GeneralOptions).
class SettingsDocuments : public DocumentsHook
{
public:
    void XMLReadFavorites(frmMainWin& w) override;
    void XMLSaveFavorites(frmMainWin& w) override;
    void AddFavoriteMenuItem(frmMainWin& w, const QString& sName, const QString& sAddress) override;

private:
    QStringList m_favoriteNames;
    QStringList m_favoriteAddresses;
};
