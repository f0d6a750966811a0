#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class PageLoader;
class frmMainWin;

// What happens once the window has started: the address of the command line or else the home
// page, the first run, the Home command, and the check of the system's version four seconds later.
class StartupLoads : public QObject
{
    Q_OBJECT
public:
    StartupLoads(frmMainWin& w, PageLoader& loader);

    // The command line as one address: "%20" is a blank; a leading "zenlattice:" (the program's own
    // scheme, lower case only) is removed and marks the address as not trusted; a web address
    // written with "http:\\" or "https:\\" gets slashes.
    struct CommandLine
    {
        QString address;
        bool ownScheme = false;
    };
    static CommandLine commandLineAddress(const QString& sCommandLine);
    // Where the home page lived before it moved to the user's data folder.
    static QString oldHomePagePath();

    void MigrateHomePagePath();
    void mnuHomePage_Click();
    void timerLoad(const QString& sCommandLine);
    void timerLoadHomePage();
    void TimerWindowsVersionCheck_Timer();

    QTimer TimerWindowsVersionCheck;

private:
    frmMainWin& m_w;
    PageLoader& m_loader;
};
