#pragma once

#include <QString>

class frmMainWin;

// What the window asks of its documents, settings and navigation half: reading and writing the
// settings documents, the save question, the start-up loads. Every call does nothing here; the
// documents class fills it. trace() names the window's own start-up and shutdown steps as they
// run, so a host can follow the whole order.
class DocumentsHook
{
public:
    virtual ~DocumentsHook() = default;

    virtual void trace(const QString& /*step*/) {}

    virtual void LoadRecentFiles(frmMainWin& /*w*/) {}
    virtual void SaveRecentFiles(frmMainWin& /*w*/) {}
    virtual void XMLReadGeneralOptions(frmMainWin& /*w*/, bool /*bRestoreWindow*/, bool /*bSharedOnly*/) {}
    virtual void XMLSaveGeneralOptions(frmMainWin& /*w*/) {}
    virtual void MigrateHomePagePath(frmMainWin& /*w*/) {}
    virtual void XMLReadFavorites(frmMainWin& /*w*/) {}
    virtual void XMLSaveFavorites(frmMainWin& /*w*/) {}
    virtual void AddFavoriteMenuItem(frmMainWin& /*w*/, const QString& /*sName*/, const QString& /*sAddress*/)
    {
    }
    // False when the user cancels.
    virtual bool AskSaveChanges(frmMainWin& /*w*/) { return true; }
    virtual bool AutoSaveOrAskSaveChanges(frmMainWin& /*w*/) { return true; }
    // The one-shot start-up loads.
    virtual void timerLoad(frmMainWin& /*w*/, const QString& /*sAddress*/) {}
    virtual void timerLoadHomePage(frmMainWin& /*w*/) {}
};
