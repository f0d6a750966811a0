#pragma once

#include <QString>

class frmMainWin;

// What the window asks of its settings and navigation half that is not built yet: the recent
// files and the favourites. Every call does nothing here. trace() names the
// window's own start-up and shutdown steps as they run, so a host can follow the whole order.
// A window without a hook keeps no settings: nothing is read from or written to the settings
// folder.
class DocumentsHook
{
public:
    virtual ~DocumentsHook() = default;

    virtual void trace(const QString& /*step*/) {}

    virtual void LoadRecentFiles(frmMainWin& /*w*/) {}
    virtual void SaveRecentFiles(frmMainWin& /*w*/) {}
    virtual void XMLReadFavorites(frmMainWin& /*w*/) {}
    virtual void XMLSaveFavorites(frmMainWin& /*w*/) {}
    virtual void AddFavoriteMenuItem(frmMainWin& /*w*/, const QString& /*sName*/, const QString& /*sAddress*/)
    {
    }
};
