#pragma once

#include "DocumentsHook.h"

#include <QStringList>

// The settings the window keeps between runs, in the per-user settings documents of the settings
// folder: the general options (window placement, view, grid and the options the window applies),
// the favourites and the recent files. A small stand-in for the documents class; the command-line
// load reads a page's objects and lines straight into the stores.
class SettingsDocuments : public DocumentsHook
{
public:
    void LoadRecentFiles(frmMainWin& w) override;
    void SaveRecentFiles(frmMainWin& w) override;
    void XMLReadGeneralOptions(frmMainWin& w, bool bRestoreWindow, bool bSharedOnly) override;
    void XMLSaveGeneralOptions(frmMainWin& w) override;
    void XMLReadFavorites(frmMainWin& w) override;
    void XMLSaveFavorites(frmMainWin& w) override;
    void AddFavoriteMenuItem(frmMainWin& w, const QString& sName, const QString& sAddress) override;
    void timerLoad(frmMainWin& w, const QString& sAddress) override;

    const QStringList& recentFiles() const { return m_recent; }

private:
    QStringList m_recent;
    QStringList m_favoriteNames;
    QStringList m_favoriteAddresses;
};
