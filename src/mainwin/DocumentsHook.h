#pragma once

#include <QString>

class frmMainWin;

// What the window asks of its settings and navigation half that is not built yet: the home
// page. Every call does nothing here. trace() names the
// window's own start-up and shutdown steps as they run, so a host can follow the whole order.
// A window without a hook keeps no settings: nothing is read from or written to the settings
// folder.
class DocumentsHook
{
public:
    virtual ~DocumentsHook() = default;

    virtual void trace(const QString& /*step*/) {}

    virtual void MigrateHomePagePath(frmMainWin& /*w*/) {}
    // The one-shot home-page load of the start-up.
    virtual void timerLoadHomePage(frmMainWin& /*w*/) {}
};
