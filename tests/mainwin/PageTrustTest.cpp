#include "LoadingTestSupport.h"
#include "NavigationTestSupport.h"
#include "support/DialogScript.h"

#include "dialogs/frmAddFavorites.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/Favorites.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageMediator.h"
#include "mainwin/RecentFiles.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

// A web page links to a local folder whose folder map holds a run link and a link to a file that is
// gone, beside a file the map does not list yet: a trusted load would clean, fill and save it.
class PageTrustTest : public LoadingWindow
{
protected:
    LoopbackServer server;
    Navigation& nav = w->navigation();
    QString maps, map, other, run, web;
    QByteArray mapBytes;
    DialogScript dialogs;

    void SetUp() override
    {
        QDir(dir.path()).mkdir(QStringLiteral("maps"));
        maps = path(QStringLiteral("maps"));
        map = path(QStringLiteral("maps/zenLattice.wvm"));
        other = path(QStringLiteral("other.wvm"));
        run = QStringLiteral("/usr/bin/touch ") + path(QStringLiteral("pwned"));
        TestPages::write(path(QStringLiteral("maps/new.txt")), "new");
        TestPages::write(map, TestPages::page(TestPages::link(0, QStringLiteral("gone.txt"), 2) +
                                                  TestPages::link(1, run, 1, 200),
                                              QStringLiteral("Map")));
        TestPages::write(other, TestPages::page({}, QStringLiteral("Other")));
        mapBytes = bytesOf(map);
        server.routes[QStringLiteral("/start.wvm")] = {"200 OK",
                                                       TestPages::page(TestPages::link(0, maps, 2))};
        web = server.url(QStringLiteral("/start.wvm"));
    }

    void waitForWeb(const std::function<void()>& act)
    {
        LoadResult r(loader);
        act();
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
        ASSERT_EQ(w->page().sCurrentDocument, web);
    }
    int slotOf(const QString& target) const
    {
        const Objects& objects = w->ObjectStorage();
        for (int i = 0; i < objects.SlotCount(); ++i)
            if (objects.Slot(i).State == SlotState::Live && objects.Slot(i).LinkInfo.Target == target)
                return i;
        return -1;
    }
    // The web page, then its link to the folder: the folder map opens as a page reached from the web.
    void reachMapFromTheWeb()
    {
        waitForWeb([&] { EXPECT_FALSE(nav.NavigateTo(web, PageTrust::Trusted, FolderMaps::NotApplicable)); });
        w->mediator().followLink(w->ObjectStorage().Slot(slotOf(maps)).Obj);
        ASSERT_EQ(w->page().sCurrentDocument, map);
        ASSERT_TRUE(loader.untrusted());
    }
    static void triggerPopupItem(QMenu* menu, const QString& name)
    {
        ASSERT_NE(menu, nullptr);
        QAction* a = menu->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name.toStdString();
        menu->hide();
        a->trigger();
    }
    void leaveForOtherPage()
    {
        ASSERT_TRUE(nav.NavigateTo(other, PageTrust::Trusted, FolderMaps::NotApplicable));
    }
    // The map as a page that is not trusted: its run link asks (No answers), nothing ran, and the
    // map on disk is as it was.
    void expectUntrustedMap(const char* way)
    {
        EXPECT_EQ(w->page().sCurrentDocument, map) << way;
        EXPECT_TRUE(loader.untrusted()) << way;
        for (const auto& b : testDoubles().msgBox.shown)
            EXPECT_FALSE(b.text.contains(QStringLiteral("removed from this folder map"))) << way;
        const int slot = slotOf(run);
        ASSERT_GE(slot, 0) << way;
        testDoubles().msgBox.reset();
        testDoubles().shell.reset();
        w->mediator().followLink(w->ObjectStorage().Slot(slot).Obj);
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u) << way;
        EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(QStringLiteral("WWW SECURITY WARNING")))
            << way;
        EXPECT_TRUE(testDoubles().msgBox.shown[0].text.contains(run)) << way;
        EXPECT_EQ(testDoubles().msgBox.shown[0].defaultButton, 1) << way; // No
        EXPECT_TRUE(testDoubles().shell.calls.empty()) << way;
        EXPECT_EQ(bytesOf(map), mapBytes) << way;
    }
};

TEST_F(PageTrustTest, APageReachedFromTheWebStaysUntrustedOnEveryWayBack)
{
    struct Way
    {
        const char* name;
        std::function<void()> go; // from the map just reached from the web
    };
    const Way ways[] = {
        {"Back",
         [&] {
             leaveForOtherPage();
             w->items().mnuBack->trigger();
         }},
        {"Back pop-up",
         [&] {
             leaveForOtherPage();
             triggerPopupItem(nav.showBackPopup(QPoint()), QStringLiteral("mnuBackMenu0"));
         }},
        {"Forward",
         [&] {
             waitForWeb([&] { w->items().mnuBack->trigger(); });
             w->items().mnuForward->trigger();
         }},
        {"Forward pop-up",
         [&] {
             leaveForOtherPage();
             waitForWeb([&] { nav.mnuBackMenu_Click(1); });
             triggerPopupItem(nav.showForwardPopup(QPoint()), QStringLiteral("mnuForwardMenu0"));
         }},
        {"Refresh", [&] { w->items().mnuRefresh->trigger(); }},
        {"Recent files",
         [&] {
             leaveForOtherPage();
             RecentFiles& recent = nav.recentFiles();
             const int i = recent.FindRecentFile(map);
             ASSERT_GT(i, 0);
             recent.items()[i]->trigger();
         }},
        {"Favourites",
         [&] {
             dialogs.work = [](QDialog& d) { dynamic_cast<frmAddFavorites&>(d).cmdOk->click(); };
             w->items().mnuAddToFavorites->trigger();
             dialogs.work = nullptr;
             Favorites& fav = w->dialogCommands().favorites();
             ASSERT_EQ(fav.FavoritesAddressList().last(), map);
             leaveForOtherPage();
             fav.mnuFavoritesElement(fav.count() - 1)->trigger();
         }},
    };
    for (const Way& way : ways) {
        TestPages::write(map, mapBytes); // each way starts from the map as it was
        reachMapFromTheWeb();
        testDoubles().msgBox.reset();
        QStringList loads;
        const auto c =
            QObject::connect(&loader, &PageLoader::LoadFinished, [&](const QString& a, bool ok, PageTrust) {
                if (ok)
                    loads << a;
            });
        way.go();
        QObject::disconnect(c);
        ASSERT_FALSE(loads.isEmpty()) << way.name;
        EXPECT_EQ(loads.last(), map) << way.name; // the way back loaded the map again
        expectUntrustedMap(way.name);
    }

    // Up from it goes on untrusted: no folder map is made above it.
    reachMapFromTheWeb();
    nav.Toolbar1_ButtonClick(QStringLiteral("Up"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("zenLattice.wvm"))));

    // The same map opened by the user is trusted: it is filled, cleaned and saved.
    ASSERT_TRUE(nav.NavigateTo(map, PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_FALSE(loader.untrusted());
    EXPECT_NE(bytesOf(map), mapBytes);
}

TEST_F(PageTrustTest, HistoryEntriesKeepTheTrustTheirPageHad)
{
    reachMapFromTheWeb();
    leaveForOtherPage();
    const QList<CExplore::Entry>& back = nav.history().BackList;
    ASSERT_GE(back.size(), 3);
    EXPECT_EQ(back.at(back.size() - 3)->sLink, web);
    EXPECT_EQ(back.at(back.size() - 3)->trust, PageTrust::Untrusted);
    EXPECT_EQ(back.at(back.size() - 2)->sLink, map);
    EXPECT_EQ(back.at(back.size() - 2)->trust, PageTrust::Untrusted);
    EXPECT_EQ(back.last()->sLink, other);
    EXPECT_EQ(back.last()->trust, PageTrust::Trusted);
    // The recent files say the same.
    const RecentFiles& recent = nav.recentFiles();
    EXPECT_EQ(recent.trust(recent.FindRecentFile(map)), PageTrust::Untrusted);
    EXPECT_EQ(recent.trust(recent.FindRecentFile(other)), PageTrust::Trusted);
}

} // namespace
