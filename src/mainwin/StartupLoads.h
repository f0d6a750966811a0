#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "FolderMaps.h"
#include "PageTrust.h"

class BusySwitch;
class DrawPlane;
class MainWinDocuments;
class PageLoader;
class WindowOps;
struct MainWinState;

// What happens once the window has started: the address of the command line or else the home
// page, the first run, the Home command, and the check of the system's version four seconds later.
class StartupLoads : public QObject
{
    Q_OBJECT
public:
    // What the start-up loads read and show.
    struct Parts
    {
        MainWinState& state;
        WindowOps& window;
        MainWinDocuments& documents;
        DrawPlane& plane;
        PageLoader& loader;
        BusySwitch& busy;
    };
    explicit StartupLoads(const Parts& parts);

    // The command line as one address: a leading "zenlattice:" (the program's own scheme, lower case
    // only) is removed and marks the address as not trusted; "%20" is a blank unless the address
    // names an existing file or folder as it stands; a web address written with "http:\\" or
    // "https:\\" gets slashes.
    struct CommandLine
    {
        QString address;
        bool ownScheme = false;
    };
    static CommandLine commandLineAddress(const QString& sCommandLine);
    // The program's arguments as the system gave them: "--" ends the options, so Qt may take its own
    // only from those before it. The number of arguments, the program's name included, before it.
    static int optionsEnd(const QStringList& args);
    // The one optional address among the arguments, as given: the first one, or the one after a
    // "--" that comes first, whatever it begins with. A local file named relative to the folder the
    // program was started in becomes absolute, since addresses never resolve against the current
    // folder later.
    static QString commandLineArgument(const QStringList& args, const QString& startFolder);
    // Where the home page lived before it moved to the user's data folder.
    static QString oldHomePagePath();

    void MigrateHomePagePath();
    void mnuHomePage_Click();
    void timerLoad(const QString& sCommandLine);
    void timerLoadHomePage();
    void TimerWindowsVersionCheck_Timer();

    QTimer TimerWindowsVersionCheck;

signals:
    // The home page or the command line's address opens as the next page.
    void OpenAddress(const QString& sAddress, PageTrust trust, FolderMaps::Result Mode);

private:
    void showShownPage();

    Parts m_p;
    bool m_homeLoading = false; // a Home's load has begun and not ended
};
