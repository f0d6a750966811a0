#pragma once

#include <QObject>
#include <QString>
#include <memory>

class UpdateCheck;
class QWidget;

// The web addresses of the Help and Tools menus and of the update check. Each is a setting: a
// value of the same name under Software\zenLattice\WebAddresses in the program's registry
// overrides the built-in one.
struct WebAddresses
{
    QString IntroductionTutorial;
    QString LinkTutorial;
    QString DrawTutorial;
    QString SVGExportTutorial;
    QString WebSite;
    QString AuthorProfile;
    QString WebSearch;
    // The web server that holds the update information document.
    QString UpdateServer;

    static WebAddresses builtIn();
    static WebAddresses fromSettings();
};

// Help: the video tutorials, the web site, the update check and the about box; Tools > Web
// Browser. Each address goes to the default browser.
class HelpLinks : public QObject
{
    Q_OBJECT
public:
    explicit HelpLinks(QWidget* mainWindow);
    ~HelpLinks() override;

    WebAddresses addresses = WebAddresses::builtIn();
    UpdateCheck& updateCheck() { return *m_update; }

    void mnuIntroductionTozenLattice_Click();
    void mnuLinkTutorial_Click();
    void mnuDrawTutorial_Click();
    void mnuSVGExportTutorial_Click();
    void mnuWebSite_Click();
    void mnuCheckForUpdates_Click();
    void mnuAbout_Click();
    void mnuInternetExplorer_Click();

private:
    void browse(const QString& address);

    QWidget* m_mainWindow;
    std::unique_ptr<UpdateCheck> m_update;
};
