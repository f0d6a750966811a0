#pragma once

#include "DocumentsHook.h"

#include <QStringList>

// The recent files the window keeps between runs, in their per-user settings document of the
// settings folder, until navigation is built. The general options (GeneralOptions) and the
// favourites (Favorites) are the window's own.
class SettingsDocuments : public DocumentsHook
{
public:
    void LoadRecentFiles(frmMainWin& w) override;
    void SaveRecentFiles(frmMainWin& w) override;

    const QStringList& recentFiles() const { return m_recent; }

private:
    QStringList m_recent;
};
