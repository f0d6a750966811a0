#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "dialogs/frmOptions.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/RecentFiles.h"
#include "platform/ModalRunner.h"
#include "toolbar/qvtToolbar.h"
#include "xml/CSimpleXML.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A web page links to a local page whose run link would start a program. Reached by a double click
// on that link, the local page is not trusted: its run link must ask, whatever way leads back to it.
class FromTheWeb : public ::testing::Test
{
protected:
    ScopedHome home;
    RecordingHost host;
    QTemporaryDir dir;
    LoopbackServer server;
    QString runPage, other, gone, web, marker;
    std::unique_ptr<frmMainWin> w;

    void SetUp() override
    {
        writeLaterRunOptions();
        runPage = dir.filePath(QStringLiteral("run.wvm"));
        other = dir.filePath(QStringLiteral("other.wvm"));
        // A page the server does not have: the link loads it as a page, and the load fails.
        gone = server.url(QStringLiteral("/gone.wvm"));
        marker = dir.filePath(QStringLiteral("ran"));
        TestPages::write(runPage,
                         TestPages::page(TestPages::link(0, QStringLiteral("/usr/bin/touch ") + marker, 1),
                                         QStringLiteral("Run")));
        TestPages::write(other, TestPages::page({}, QStringLiteral("Other")));
        server.routes[QStringLiteral("/start.wvm")] = {
            "200 OK", TestPages::page(TestPages::link(0, runPage, 2) + TestPages::link(1, gone, 2, 200))};
        web = server.url(QStringLiteral("/start.wvm"));
        startWindow();
    }
    void TearDown() override
    {
        if (w)
            w->state().bStartupFailed = true;
    }
    void startWindow()
    {
        w = startedWindow(&host);
        ASSERT_TRUE(FocusKeys::activate(*w));
    }
    PageLoader& loader() { return w->loader(); }
    QLineEdit* edit() { return w->LinkAddress()->lineEdit(); }
    // The middle of the first or second link of a page; the pages place them in pixels.
    static QPoint linkCentre(int n) { return QPoint(10 + 190 * n + 40, 10 + 34); }

    void openWebPage()
    {
        LoadResult r(loader());
        w->navigation().NavigateTo(web, PageTrust::Trusted, FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
    }
    void reachRunPageFromTheWeb()
    {
        openWebPage();
        doubleClickOnPlane(*w, linkCentre(0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == runPage; }));
        ASSERT_TRUE(loader().untrusted());
    }
    void clickIntoBox()
    {
        QTest::mouseClick(edit(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit()->hasFocus(); }));
    }
    void leaveForOtherPage()
    {
        ASSERT_TRUE(w->navigation().NavigateTo(other, PageTrust::Trusted, FolderMaps::NotApplicable));
    }
    // The run page is open and not trusted: a double click on its run link asks (No answers) and
    // nothing runs; the recent files keep it untrusted.
    void expectRunLinkAsks(const std::string& way)
    {
        ASSERT_EQ(w->page().sCurrentDocument, runPage) << way;
        EXPECT_TRUE(loader().untrusted()) << way;
        const RecentFiles& recent = w->navigation().recentFiles();
        EXPECT_EQ(recent.trust(recent.FindRecentFile(runPage)), PageTrust::Untrusted) << way;
        testDoubles().msgBox.reset();
        testDoubles().shell.reset();
        doubleClickOnPlane(*w, linkCentre(0));
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u) << way;
        EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(QStringLiteral("WWW SECURITY WARNING")))
            << way;
        EXPECT_EQ(testDoubles().msgBox.shown[0].defaultButton, 1) << way; // No
        EXPECT_TRUE(testDoubles().shell.calls.empty()) << way;
        EXPECT_FALSE(QFile::exists(marker)) << way;
    }
};

TEST_F(FromTheWeb, EnterOrGoOnThePagesOwnAddressReloadsItAsUntrustedAsItWas)
{
    struct Way
    {
        const char* name;
        std::function<void()> press; // with the box holding the page's address and the focus
    };
    const Way ways[] = {
        {"Enter", [] { FocusKeys::click(Qt::Key_Return); }},
        {"keypad Enter", [] { FocusKeys::click(Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Go", [&] { emit w->Toolbar2()->ButtonClick(1, QStringLiteral("Go")); }},
        // The same page named anew is still that page.
        {"typed again",
         [&] {
             edit()->selectAll();
             FocusKeys::type(runPage);
             FocusKeys::click(Qt::Key_Return);
         }},
        {"typed beside it",
         [&] {
             edit()->selectAll();
             FocusKeys::type(QStringLiteral("run.wvm"));
             FocusKeys::click(Qt::Key_Return);
         }},
    };
    for (const Way& way : ways) {
        reachRunPageFromTheWeb();
        clickIntoBox();
        ASSERT_EQ(w->LinkAddress()->currentText(), runPage);
        QStringList loads;
        const auto c =
            QObject::connect(&loader(), &PageLoader::LoadFinished, [&](const QString& a, bool ok, PageTrust) {
                if (ok)
                    loads << a;
            });
        way.press();
        QObject::disconnect(c);
        EXPECT_EQ(loads, QStringList{runPage}) << way.name; // the page was loaded again
        expectRunLinkAsks(way.name);
    }
}

TEST_F(FromTheWeb, AnotherAddressTheUserTypesOpensTrustedAndALinksTargetLeftInTheBoxDoesNot)
{
    reachRunPageFromTheWeb();
    clickIntoBox();
    edit()->selectAll();
    FocusKeys::type(other);
    FocusKeys::click(Qt::Key_Return);
    EXPECT_EQ(w->page().sCurrentDocument, other);
    EXPECT_FALSE(loader().untrusted());

    // The web page's link to a page that is not there: the box shows its address after the failed
    // load, and Enter on it, untouched, asks the loader for it as untrusted as the link did; typed
    // by the user it is the user's own.
    std::vector<std::pair<QString, PageTrust>> asked;
    const auto load = w->navigation().loadAddress;
    w->navigation().loadAddress = [&](const QString& a, PageTrust trust, int mode) {
        asked.emplace_back(a, trust);
        return load(a, trust, mode);
    };
    openWebPage();
    {
        LoadResult r(loader());
        doubleClickOnPlane(*w, linkCentre(1));
        ASSERT_TRUE(r.wait());
        ASSERT_FALSE(r.loaded);
    }
    ASSERT_TRUE(FocusKeys::activate(*w)); // the failed load's notice may have taken it
    clickIntoBox();
    ASSERT_EQ(w->LinkAddress()->currentText(), gone);
    asked.clear();
    FocusKeys::click(Qt::Key_Return);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(gone, PageTrust::Untrusted));
    ASSERT_TRUE(FocusKeys::activate(*w));
    clickIntoBox();
    edit()->selectAll();
    FocusKeys::type(gone);
    FocusKeys::click(Qt::Key_Return);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], std::make_pair(gone, PageTrust::Trusted));
}

TEST_F(FromTheWeb, AHomePageTakenWithUseCurrentOpensUntrustedWithHomeAndAtTheNextStart)
{
    reachRunPageFromTheWeb();
    int shown = 0;
    {
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& o = dynamic_cast<frmOptions&>(d);
            ++shown;
            o.show();
            o.cmdUseCurrent->click();
            EXPECT_EQ(o.txtLinkAddress->text(), runPage);
            o.cmdOk->click();
        });
        w->items().mnuOptions->trigger();
    }
    ASSERT_EQ(shown, 1);
    leaveForOtherPage();
    w->items().mnuHomePage->trigger();
    expectRunLinkAsks("Home");

    // The options document keeps the mark with the home page.
    CSimpleXML xml;
    xml.ReadDoc(GeneralOptions::fileName());
    const XmlNode homePage =
        xml.headerElement(QStringLiteral("Options")).firstChildElement(QStringLiteral("HomePage"));
    EXPECT_EQ(homePage.text(), runPage);
    EXPECT_EQ(homePage.attribute(QStringLiteral("Untrusted")), QStringLiteral("1"));

    // The next start opens the home page as untrusted.
    w->state().bStartupFailed = true;
    w.reset();
    startWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == runPage; }));
    expectRunLinkAsks("start-up");
}

TEST(HomePageTrust, KeptAsAnAttributeThatOlderDocumentsDoNotHave)
{
    ScopedHome home;
    GeneralOptions o;
    o.HomePage = QStringLiteral("/maps/home.wvm");
    o.HomePageTrust = PageTrust::Untrusted;
    ASSERT_TRUE(o.XMLSaveGeneralOptions());
    GeneralOptions read;
    read.XMLReadGeneralOptions(false, true);
    EXPECT_EQ(read.HomePage, o.HomePage);
    EXPECT_EQ(read.HomePageTrust, PageTrust::Untrusted);

    // A document without the mark, as every one written before it: trusted.
    o.HomePageTrust = PageTrust::Trusted;
    ASSERT_TRUE(o.XMLSaveGeneralOptions());
    CSimpleXML xml;
    xml.ReadDoc(GeneralOptions::fileName());
    const XmlNode homePage =
        xml.headerElement(QStringLiteral("Options")).firstChildElement(QStringLiteral("HomePage"));
    ASSERT_TRUE(homePage);
    EXPECT_FALSE(homePage.hasAttribute(QStringLiteral("Untrusted")));
    read.XMLReadGeneralOptions(false, true);
    EXPECT_EQ(read.HomePageTrust, PageTrust::Trusted);
}

} // namespace
