#pragma once

#include <QString>

class frmMainWin;

// What the window tells a host that follows it. trace() names the
// window's own start-up and shutdown steps as they run, so a host can follow the whole order.
// A window without a hook keeps no settings: nothing is read from or written to the settings
// folder.
class DocumentsHook
{
public:
    virtual ~DocumentsHook() = default;

    virtual void trace(const QString& /*step*/) {}
};
