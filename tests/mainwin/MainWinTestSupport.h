#pragma once

#include "mainwin/DocumentsHook.h"
#include "mainwin/frmMainWin.h"
#include "support/TestDoubles.h"

#include <QStringList>
#include <memory>

// A documents hook that records every call and the window's own steps, and answers the save
// question from a script.
class RecordingHost : public DocumentsHook
{
public:
    QStringList calls;
    bool saveAnswer = true;

    void trace(const QString& step) override { calls << step; }
    void LoadRecentFiles(frmMainWin&) override { calls << QStringLiteral("LoadRecentFiles"); }
    void SaveRecentFiles(frmMainWin&) override { calls << QStringLiteral("SaveRecentFiles"); }
    void XMLReadGeneralOptions(frmMainWin&, bool bRestoreWindow, bool bSharedOnly) override
    {
        calls << QStringLiteral("XMLReadGeneralOptions(%1,%2)").arg(bRestoreWindow).arg(bSharedOnly);
    }
    void XMLSaveGeneralOptions(frmMainWin&) override { calls << QStringLiteral("XMLSaveGeneralOptions"); }
    void MigrateHomePagePath(frmMainWin&) override { calls << QStringLiteral("MigrateHomePagePath"); }
    void XMLReadFavorites(frmMainWin&) override { calls << QStringLiteral("XMLReadFavorites"); }
    void XMLSaveFavorites(frmMainWin&) override { calls << QStringLiteral("XMLSaveFavorites"); }
    void AddFavoriteMenuItem(frmMainWin&, const QString& sName, const QString&) override
    {
        calls << QStringLiteral("AddFavoriteMenuItem ") + sName;
    }
    bool AskSaveChanges(frmMainWin&) override
    {
        calls << QStringLiteral("AskSaveChanges");
        return saveAnswer;
    }
    bool AutoSaveOrAskSaveChanges(frmMainWin&) override
    {
        calls << QStringLiteral("AutoSaveOrAskSaveChanges");
        return saveAnswer;
    }
    void timerLoad(frmMainWin&, const QString& sAddress) override
    {
        calls << QStringLiteral("timerLoad ") + sAddress;
    }
    void timerLoadHomePage(frmMainWin&) override { calls << QStringLiteral("timerLoadHomePage"); }
};

// The printable area every test window sees: 8 x 10 inches.
inline std::optional<QSize> testPrintableArea()
{
    return QSize(8 * 1440, 10 * 1440);
}

inline std::unique_ptr<frmMainWin> makeWindow(DocumentsHook* host = nullptr, const QString& commandLine = {},
                                              ComponentProbes probes = {6, true, true})
{
    frmMainWin::Setup setup;
    setup.commandLine = commandLine;
    setup.probes = probes;
    setup.documents = host;
    setup.printableArea = [] { return testPrintableArea(); };
    return std::make_unique<frmMainWin>(setup);
}

// A window that has started and is shown at 1024 x 700 pixels.
inline std::unique_ptr<frmMainWin> startedWindow(DocumentsHook* host = nullptr)
{
    auto w = makeWindow(host);
    w->Load();
    w->setWindowState(Qt::WindowNoState);
    w->resize(1024, 700);
    w->show();
    w->Layout();
    return w;
}
