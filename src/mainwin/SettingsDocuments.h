#pragma once

#include "DocumentsHook.h"

#include <QStringList>

// The favourites and the recent files the window keeps between runs, in their per-user settings
// documents of the settings folder, until navigation is built. The general options are the
// window's own (GeneralOptions).
class SettingsDocuments : public DocumentsHook
{
public:
    void LoadRecentFiles(frmMainWin& w) override;
    void SaveRecentFiles(frmMainWin& w) override;
    void XMLReadFavorites(frmMainWin& w) override;
    void XMLSaveFavorites(frmMainWin& w) override;
    void AddFavoriteMenuItem(frmMainWin& w, const QString& sName, const QString& sAddress) override;

    const QStringList& recentFiles() const { return m_recent; }

private:
    QStringList m_recent;
    QStringList m_favoriteNames;
    QStringList m_favoriteAddresses;
};
