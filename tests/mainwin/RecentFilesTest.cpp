/*
 * Exercises the list of recently opened pages, both through a whole window's navigation and as a
 * RecentFiles object standing alone on freshly built menus. Opening a page puts its address and
 * trust on top of the list, which fills the menu and is stored in an XML file. That file is the
 * state the restart tests share between their two runs, so ScopedHome comes first in each test
 * that reads or writes it directly. Addresses are matched without regard to case, at most ten are
 * kept, and the last test checks that choosing an entry navigates to it.
 */
#include "NavigationTestSupport.h"

#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageLoader.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/SettingsDocuments.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "support/SavedText.h"
#include "xml/CSimpleXML.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

QString recentFile()
{
    return RecentFiles::fileName();
}

// The body goes in unescaped between the root tags, so a caller supplies its own AddressList
// element and may leave it out. The file is closed on return, ready for a reader. A failed ASSERT
// here leaves only this helper, not the calling test.
void writeRecentFile(const QString& body)
{
    QFile f(recentFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write((QStringLiteral("<?xml version=\"1.0\"?>\n<MostRecentlyUsed>") + body +
             QStringLiteral("</MostRecentlyUsed>"))
                .toUtf8());
}

QStringList menuCaptions(frmMainWin& w)
{
    QStringList out;
    for (QAction* a : w.navigation().recentFiles().items())
        out << a->text();
    return out;
}

TEST(RecentFiles, ElevenOpensLeaveTheTenNewestAndTheListSurvivesARestart)
{
    ScopedHome home;
    writeLaterRunOptions();
    PageFolder folder;
    // Lives outside the block below because the second window's list is compared with it after the
    // first window is gone.
    QStringList expected;
    {
        // Declared before the window that is given its address, so it is destroyed after it.
        SettingsDocuments settings;
        auto w = startedWindow(&settings);
        EXPECT_FALSE(w->items().mnuRecentFiles->isVisible());
        EXPECT_FALSE(w->items().mnuSeparatorMRU->isVisible());
        QStringList pages;
        for (int i = 0; i < 11; ++i) {
            pages << folder.page(QStringLiteral("page%1.wvm").arg(i));
            ASSERT_TRUE(
                w->navigation().NavigateTo(pages.last(), PageTrust::Trusted, FolderMaps::NotApplicable));
        }
        // Eleven pages were opened, page0 to page10; newest first this gives page10 down to page1,
        // and page0 has dropped off.
        for (int i = 10; i >= 1; --i)
            expected << pages[i];
        RecentFiles& recent = w->navigation().recentFiles();
        EXPECT_EQ(recent.addresses(), expected);
        // This is the index of the last entry, not a count: 9 for ten entries and, as a later test
        // shows, -1 for none.
        EXPECT_EQ(recent.iMruCount(), 9);
        EXPECT_EQ(menuCaptions(*w), expected);
        EXPECT_TRUE(w->items().mnuRecentFiles->isVisible());
        EXPECT_TRUE(w->items().mnuSeparatorMRU->isVisible());

        // The same address in other letters: one entry, on top, spelled as last opened.
        const QString upper = folder.path() + QStringLiteral("/PAGE5.WVM");
        // Where file names are case-sensitive this makes a second file that can really be opened;
        // elsewhere the name already exists and copy() leaves it untouched.
        QFile::copy(pages[5], upper);
        ASSERT_TRUE(w->navigation().NavigateTo(upper, PageTrust::Trusted, FolderMaps::NotApplicable));
        // page5 sat sixth. Its old spelling goes and the new one moves to the top, so the list
        // still has ten entries and page1 is not pushed out.
        expected.removeAll(pages[5]);
        expected.prepend(upper);
        EXPECT_EQ(recent.addresses(), expected);
        EXPECT_EQ(menuCaptions(*w), expected);
        ASSERT_TRUE(w->close());
    }
    SettingsDocuments settings;
    auto w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(w->navigation().recentFiles().addresses(), expected);
    EXPECT_TRUE(w->items().mnuRecentFiles->isVisible());
    w->state().bStartupFailed = true;
}

TEST(RecentFiles, ReaderTakesEveryAddressWhateverLiesBetween)
{
    ScopedHome home;
    struct Case
    {
        const char* name;
        QString body;
        QStringList read;
    };
    const QStringList ten{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    QString eleven;
    // Builds a to k, one address more than the list holds, so k must be missing from the result.
    for (const QString& a : ten + QStringList{"k"})
        eleven += QStringLiteral("<Address>%1</Address>").arg(a);
    // Each body is what stands inside the root element, and read is the list expected from it. In
    // the duplicates case the file runs from newest to oldest, so the earlier spelling, One.wvm,
    // wins over the later one.wvm.
    const Case cases[] = {
        {"line breaks and indentation",
         QStringLiteral(
             "\n  <AddressList>\n    <Address>/m/one.wvm</Address>\n    "
             "<Address>/m/two.wvm</Address>\r\n\t<Address>/m/three.wvm</Address>\n  </AddressList>\n"),
         {"/m/one.wvm", "/m/two.wvm", "/m/three.wvm"}},
        {"a comment between",
         QStringLiteral("<AddressList><Address>/m/one.wvm</Address><!-- kept --><Address>/m/two.wvm</Address>"
                        "</AddressList>"),
         {"/m/one.wvm", "/m/two.wvm"}},
        {"an empty address ends the list",
         QStringLiteral("<AddressList><Address>/m/one.wvm</Address><Address/><Address>/m/two.wvm</Address>"
                        "</AddressList>"),
         {"/m/one.wvm"}},
        {"duplicates collapse, the first spelling on top",
         QStringLiteral("<AddressList><Address>/m/One.wvm</Address><Address>/m/two.wvm</Address>"
                        "<Address>/m/one.wvm</Address></AddressList>"),
         {"/m/One.wvm", "/m/two.wvm"}},
        {"more than ten: the first ten",
         QStringLiteral("<AddressList>") + eleven + QStringLiteral("</AddressList>"), ten},
        {"no address list", QStringLiteral("<MRU><Address>/m/one.wvm</Address></MRU>"), {}},
    };
    for (const Case& c : cases) {
        writeRecentFile(c.body);
        // New menus and a new list for each case, so no entry or visible menu item carries over
        // from the case before. The menus are built before the list is attached to them.
        MainMenus menus;
        QMenuBar bar;
        menus.build(&bar);
        RecentFiles recent(menus);
        recent.LoadRecentFiles();
        EXPECT_EQ(recent.addresses(), c.read) << c.name;
        EXPECT_EQ(menus.items().mnuRecentFiles->isVisible(), !c.read.isEmpty()) << c.name;
    }
    // With the last case's file removed, loading meets no file at all. That counts as an empty
    // list and shows no message box.
    QFile::remove(recentFile());
    MainMenus menus;
    QMenuBar bar;
    menus.build(&bar);
    RecentFiles recent(menus);
    recent.LoadRecentFiles();
    EXPECT_EQ(recent.iMruCount(), -1);
    EXPECT_TRUE(recent.items().isEmpty());
    EXPECT_FALSE(menus.items().mnuRecentFiles->isVisible());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());

    // An empty list is written as an empty address list.
    recent.SaveRecentFiles();
    const QString text = savedText(recentFile());
    EXPECT_TRUE(text.contains(QStringLiteral("<MostRecentlyUsed><AddressList/></MostRecentlyUsed>")))
        << text.toStdString();
}

TEST(RecentFiles, EntriesKeepTheTrustOfTheirPageAcrossARestart)
{
    ScopedHome home;
    // An address without the Untrusted attribute loads as trusted, which covers lists written
    // without the mark.
    writeRecentFile(QStringLiteral("<AddressList><Address>/m/old.wvm</Address>"
                                   "<Address Untrusted=\"1\">/m/marked.wvm</Address></AddressList>"));
    MainMenus menus;
    QMenuBar bar;
    menus.build(&bar);
    // Held by pointer so that a second object can take its place further down and stand for the
    // next run.
    auto recent = std::make_unique<RecentFiles>(menus);
    recent->LoadRecentFiles();
    EXPECT_EQ(recent->addresses(), (QStringList{"/m/old.wvm", "/m/marked.wvm"}));
    EXPECT_EQ(recent->trust(0), PageTrust::Trusted);
    EXPECT_EQ(recent->trust(1), PageTrust::Untrusted);
    // From old, marked the list grows to web, old, marked and then mine, web, old, marked. Adding
    // MARKED matches marked without regard to case, so it moves to the top with its new spelling
    // and trust instead of becoming a fifth entry.
    recent->AddRecentFile(QStringLiteral("/m/web.wvm"), PageTrust::Untrusted);
    recent->AddRecentFile(QStringLiteral("/m/mine.wvm"), PageTrust::Trusted);
    // The latest visit decides: the page opened by the user is trusted again.
    recent->AddRecentFile(QStringLiteral("/m/MARKED.wvm"), PageTrust::Trusted);
    recent->SaveRecentFiles();

    // A reader that knows nothing of the mark reads the same addresses.
    CSimpleXML plain;
    plain.ReadDoc(recentFile());
    plain.ActivateHeaderElement(QStringLiteral("AddressList"));
    QStringList read;
    // The loop takes the empty string as the end of the list.
    for (QString a = plain.GetFirstHeaderSubElement(QStringLiteral("Address")); !a.isEmpty();
         a = plain.GetNextHeaderSubElement(QStringLiteral("Address")))
        read << a;
    const QStringList saved{"/m/MARKED.wvm", "/m/mine.wvm", "/m/web.wvm", "/m/old.wvm"};
    EXPECT_EQ(read, saved);

    // The new object knows only what the file holds, so the trust checked below must have been
    // saved. It is constructed before the assignment destroys the old one.
    recent = std::make_unique<RecentFiles>(menus);
    recent->LoadRecentFiles();
    ASSERT_EQ(recent->addresses(), saved);
    // In the order of saved; only web.wvm, third from the top, is still untrusted.
    const PageTrust expected[] = {PageTrust::Trusted, PageTrust::Trusted, PageTrust::Untrusted,
                                  PageTrust::Trusted};
    for (int i = 0; i < saved.size(); ++i)
        EXPECT_EQ(recent->trust(i), expected[i]) << saved[i].toStdString();
}

TEST(RecentFiles, AListThatCannotBeWrittenSaysSo)
{
    ScopedHome home;
    ASSERT_TRUE(QDir().mkpath(recentFile())); // a folder where the file should go
    MainMenus menus;
    QMenuBar bar;
    menus.build(&bar);
    RecentFiles recent(menus);
    recent.AddRecentFile(QStringLiteral("/m/one.wvm"), PageTrust::Trusted);
    recent.SaveRecentFiles();
    // Stops the test if no box was shown, since front() below needs an element.
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const auto& box = testDoubles().msgBox.shown.front();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error: Can not save MRU list\r\n75 ")))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, MsgBox::Icon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
}

TEST(RecentFiles, ChoosingAnEntryOpensItAsANewStep)
{
    PageFolder folder;
    auto w = startedWindow();
    Navigation& nav = w->navigation();
    const QString a = folder.page(QStringLiteral("a.wvm"));
    const QString b = folder.page(QStringLiteral("b.wvm"));
    ASSERT_TRUE(nav.NavigateTo(a, PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_TRUE(nav.NavigateTo(b, PageTrust::Trusted, FolderMaps::NotApplicable));
    QStringList loads;
    // A copy, taken before the member is replaced; a reference would make the wrapper call itself
    // without end. The wrapper goes in after both pages are open, so loads records only what the
    // menu entries cause.
    const auto real = nav.loadAddress;
    nav.loadAddress = [&](const QString& s, PageTrust t, int m) {
        loads << s;
        return real(s, t, m);
    };
    RecentFiles& recent = nav.recentFiles();
    recent.items()[0]->trigger(); // the open page: nothing happens
    EXPECT_TRUE(loads.isEmpty());
    recent.items()[1]->trigger();
    EXPECT_EQ(loads, QStringList{a});
    EXPECT_EQ(recent.addresses(), (QStringList{a, b}));
    // The choice adds a third step instead of going back to the first, while the recent list above
    // only moves a to the top.
    EXPECT_EQ(links(nav.history().BackList), (QStringList{a, b, a}));
    // The top entry in another spelling than the page's own is loaded again.
    w->page().sCurrentDocument = a.toUpper();
    // Unlike the matching inside the list, the comparison with the open page is case-sensitive, so
    // the entry no longer counts as already open and a is loaded a second time.
    recent.items()[0]->trigger();
    EXPECT_EQ(loads, (QStringList{a, a}));
}

} // namespace
