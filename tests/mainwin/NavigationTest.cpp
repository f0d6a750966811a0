/*
 * Checks how the main window moves between pages: the back and forward lists with their pop-ups
 * and scroll positions, the Up and Open commands, and Save As. The list logic and the Up rules are
 * tested without a window; the remaining tests drive a started window through Navigation, its
 * menus and its toolbar. The last entry of BackList is the current step and the last entry of
 * ForwardList is the next page forward, so a step moves an entry from the end of one list to the
 * end of the other. Dialogs and message boxes get scripted answers.
 */
#include "NavigationTestSupport.h"

#include "mainwin/AddressBox.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageLoader.h"
#include "mainwin/PageView.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmOpenError.h"

#include "objects/Objects.h"
#include "platform/ModalRunner.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

TEST(CExplore, EntriesMoveBetweenTheListsAndANewPageIsNeverReturnedTo)
{
    CExplore h;
    // With no entries there is no step in either direction. A single entry in BackList is not
    // enough for a step back either, as the check after the two steps below shows.
    EXPECT_FALSE(h.getBackExist());
    EXPECT_FALSE(h.getForwardExist());
    for (const char* a : {"A", "B", "C"})
        h.addLink(QString::fromLatin1(a), PageTrust::Trusted);
    EXPECT_EQ(links(h.BackList), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(h.getBackExist());
    const CExplore::Entry c = h.BackList.last();
    // The scroll position goes to C, the last entry of BackList. The vertical value comes first:
    // 300 down, 45 across.
    h.DocScrollPosition(300, 45);
    h.getBack(1);
    // The first step moved C across; this one moves B and leaves A alone in BackList. ForwardList
    // therefore reads C, B, with the nearest page at its end.
    EXPECT_EQ(h.getBack(1)->sLink, QStringLiteral("A"));
    EXPECT_EQ(links(h.ForwardList), (QStringList{"C", "B"}));
    EXPECT_FALSE(h.getBackExist());
    EXPECT_TRUE(h.getForwardExist());
    EXPECT_EQ(h.ForwardList.first(), c); // the same entry, with its scroll position
    EXPECT_EQ(c->VScrollPosition, 300);
    EXPECT_EQ(c->HScrollPosition, 45);
    EXPECT_EQ(h.getForward(1)->sLink, QStringLiteral("B"));
    // BackList is A, B here and ForwardList still holds C. Adding D appends it after B and drops
    // C, so C can no longer be reached.
    h.addLink(QStringLiteral("D"), PageTrust::Trusted);
    EXPECT_EQ(links(h.BackList), (QStringList{"A", "B", "D"}));
    EXPECT_TRUE(h.ForwardList.isEmpty());
    EXPECT_FALSE(h.getForwardExist());

    // A new page: Back leaves it behind for good, and the next visit replaces it.
    h.addLink(QString(), PageTrust::Trusted);
    EXPECT_EQ(h.getBack(1)->sLink, QStringLiteral("D"));
    EXPECT_TRUE(h.ForwardList.isEmpty());
    h.addLink(QString(), PageTrust::Trusted);
    h.addLink(QStringLiteral("E"), PageTrust::Trusted);
    EXPECT_EQ(links(h.BackList), (QStringList{"A", "B", "D", "E"}));
}

// Starts a main window for each test and gives short access to its navigation and scroll bars. The
// member order matters: nav, v and h are initialized from w, so they must come after it, and
// folder is declared first so that the page files outlive the window.
class NavigationWindow : public ::testing::Test
{
protected:
    PageFolder folder;
    std::unique_ptr<frmMainWin> w = startedWindow();
    Navigation& nav = w->navigation();
    QScrollBar* v = w->DrawBase()->VScroll();
    QScrollBar* h = w->DrawBase()->HScroll();

    // A different scroll position for every page.
    int vPos(int i) const { return (i + 1) * v->maximum() / 32; }
    // The divisors keep the positions of 21 pages inside the range and apart from each other once
    // the maximum is above 64. With a maximum of 128, page 0 gets 4 down and 2 across, page 1 gets
    // 8 and 4.
    int hPos(int i) const { return (i + 1) * h->maximum() / 64; }

    // Opens count pages in turn and returns their paths, with page i at index i. A newly opened
    // page must start at the top left; only then is its own position set, so that a later return
    // can be told from a fresh load.
    QStringList visit(int count)
    {
        QStringList pages;
        for (int i = 0; i < count; ++i) {
            const QString p = folder.page(QStringLiteral("p%1.wvm").arg(i));
            EXPECT_TRUE(nav.NavigateTo(p, PageTrust::Trusted, FolderMaps::NotApplicable));
            EXPECT_EQ(v->value(), 0);
            EXPECT_EQ(h->value(), 0);
            v->setValue(vPos(i));
            h->setValue(hPos(i));
            pages << p;
        }
        return pages;
    }
    // Compares the document and both scroll bars, so a step that loads the right page but loses
    // its position fails too. The index is printed on failure.
    void expectShown(const QStringList& pages, int i)
    {
        EXPECT_EQ(w->page().sCurrentDocument, pages[i]);
        EXPECT_EQ(v->value(), vPos(i)) << i;
        EXPECT_EQ(h->value(), hPos(i)) << i;
    }
    bool backEnabled() { return w->Toolbar1()->ButtonEnabled(QStringLiteral("Back")); }
    bool forwardEnabled() { return w->Toolbar1()->ButtonEnabled(QStringLiteral("Forward")); }
    // Collects the texts in menu order. The tests compare them with full page paths, so both the
    // order and the whole caption count.
    static QStringList captions(QMenu* m)
    {
        QStringList out;
        for (QAction* a : m->actions())
            out << a->text();
        return out;
    }
};

TEST_F(NavigationWindow, BackAndForwardWalkThePagesWithTheirPopUpsAndScrollPositions)
{
    // Smaller ranges would round neighbouring pages to the same position, and the scroll checks
    // would then prove nothing.
    ASSERT_GT(v->maximum(), 64);
    ASSERT_GT(h->maximum(), 64);
    EXPECT_FALSE(backEnabled());
    EXPECT_FALSE(w->items().mnuBack->isEnabled());
    // Page 20 is now current, with pages 0 to 19 behind it.
    const QStringList pages = visit(21);
    EXPECT_TRUE(backEnabled());
    EXPECT_TRUE(w->items().mnuBack->isEnabled());
    EXPECT_FALSE(forwardEnabled());
    EXPECT_FALSE(w->items().mnuForward->isEnabled());

    // 20 earlier pages: the pop-up lists 14, the most recent first.
    QMenu* back = nav.showBackPopup(QPoint(10, 10));
    ASSERT_NE(back, nullptr);
    QStringList expected;
    // Runs from page 19 down to page 6; pages 0 to 5 do not fit in the pop-up.
    for (int k = 0; k < 14; ++k)
        expected << pages[19 - k];
    EXPECT_EQ(captions(back), expected);
    back->actions()[2]->trigger(); // three steps back
    back->close();
    expectShown(pages, 17);
    EXPECT_EQ(nav.history().ForwardList.size(), 3);
    EXPECT_TRUE(forwardEnabled());
    EXPECT_TRUE(w->items().mnuForward->isEnabled());

    // From page 17 the pop-up lists pages 16 down to 3. Index 13 is its last item, fourteen steps
    // back, which gives page 3.
    nav.showBackPopup(QPoint(10, 10))->actions()[13]->trigger();
    expectShown(pages, 3);
    nav.showBackPopup(QPoint(10, 10))->actions()[2]->trigger();
    expectShown(pages, 0);
    EXPECT_FALSE(backEnabled());
    // With no earlier page there is no menu at all, so callers have to expect a null pointer.
    EXPECT_EQ(nav.showBackPopup(QPoint(10, 10)), nullptr);

    // 20 later pages: the pop-up lists 16, the next page first.
    QMenu* forward = nav.showForwardPopup(QPoint(10, 10));
    ASSERT_NE(forward, nullptr);
    expected.clear();
    for (int k = 0; k < 16; ++k)
        expected << pages[1 + k];
    EXPECT_EQ(captions(forward), expected);
    // Index 4 means five steps, from page 0 to page 5. Pages 6 to 20 stay ahead, which makes the
    // 15 entries checked below.
    forward->actions()[4]->trigger();
    expectShown(pages, 5);
    EXPECT_EQ(nav.history().ForwardList.size(), 15);

    // One step each way, by menu and by toolbar.
    w->items().mnuBack->trigger();
    expectShown(pages, 4);
    nav.Toolbar1_ButtonClick(QStringLiteral("Forward"));
    expectShown(pages, 5);
    w->items().mnuForward->trigger();
    expectShown(pages, 6);
    nav.Toolbar1_ButtonClick(QStringLiteral("Back"));
    expectShown(pages, 5);
    // The current page counts as part of BackList, so page 5 is included.
    EXPECT_EQ(links(nav.history().BackList), pages.mid(0, 6));

    // A visit from here empties the forward list.
    const QString other = folder.page(QStringLiteral("other.wvm"));
    ASSERT_TRUE(nav.NavigateTo(other, PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_TRUE(nav.history().ForwardList.isEmpty());
    EXPECT_FALSE(forwardEnabled());
    // The step back skips the dropped pages 6 to 20 and also restores the scroll position page 5
    // had when it was left.
    w->items().mnuBack->trigger();
    expectShown(pages, 5);
}

TEST_F(NavigationWindow, APageDeletedSinceShowsItsMessageAndTheHistoryStaysWhole)
{
    const QStringList pages = visit(3);
    ASSERT_TRUE(QFile::remove(pages[1]));
    testDoubles().msgBox.reset();

    // The null check comes first because there may be no notice open. Only the file name is looked
    // for, so the label may hold other text around it.
    const auto noticeFor = [](const QString& page) {
        const frmOpenError* n = frmOpenError::current();
        return n && n->lblAddress()->text().contains(QFileInfo(page).fileName());
    };
    nav.mnuBack_Click();
    EXPECT_TRUE(noticeFor(pages[1]));
    frmOpenError::current()->close();
    EXPECT_EQ(w->page().sCurrentDocument, pages[2]); // the page shown stays
    // The history has moved although the load failed: the missing page is now the current step
    // while page 2 is still on screen. This is what lets the next Back go on to page 0 instead of
    // trying the same file again.
    EXPECT_EQ(links(nav.history().BackList), pages.mid(0, 2));
    EXPECT_EQ(links(nav.history().ForwardList), QStringList{pages[2]});
    EXPECT_TRUE(backEnabled());
    EXPECT_TRUE(forwardEnabled());

    nav.mnuBack_Click();
    expectShown(pages, 0);
    EXPECT_EQ(links(nav.history().ForwardList), (QStringList{pages[2], pages[1]}));

    nav.mnuForward_Click();
    EXPECT_TRUE(noticeFor(pages[1]));
    EXPECT_EQ(links(nav.history().BackList), pages.mid(0, 2));
    // The missing page was again taken as the current step, so this second Forward reaches page 2
    // and all three entries are back in BackList.
    nav.mnuForward_Click();
    expectShown(pages, 2);
    EXPECT_EQ(links(nav.history().BackList), pages);
    EXPECT_TRUE(nav.history().ForwardList.isEmpty());
}

TEST(Navigation, UpRules)
{
    const QString home = QStringLiteral("/home/u/.local/share/zenLattice/zenLattice Home.wvm");
    struct Case
    {
        const char* address;
        QString target;
        const char* explorer;
    };
    // An ordinary page leads to the folder map beside it. A folder map leads to the folder above,
    // given as a folder and not as a file: /maps/work/zenLattice.wvm gives /maps. Where there is
    // no folder above, and for an empty or web address, the target is the home page. The map at
    // the root of a network share also reports its server through the third value.
    const Case cases[] = {
        {"", home, ""},
        {"http://example.com/maps/page.wvm", home, ""},
        {"C:\\Maps\\plan.wvm", QStringLiteral("C:\\Maps\\zenLattice.wvm"), ""},
        {"/maps/plan.wvm", QStringLiteral("/maps/zenLattice.wvm"), ""},
        {"C:\\Maps\\Work\\zenLattice.wvm", QStringLiteral("C:\\Maps"), ""},
        {"/maps/work/zenLattice.wvm", QStringLiteral("/maps"), ""},
        {"/a/zenLattice.wvm", QStringLiteral("/"), ""},
        {"C:\\zenLattice.wvm", home, ""},
        {"/zenLattice.wvm", home, ""},
        {"\\\\srv\\share\\zenLattice.wvm", home, "\\\\srv\\"},
        {"\\\\srv\\share\\sub\\zenLattice.wvm", QStringLiteral("\\\\srv\\share"), ""},
        // The folder map's name is matched with its letter case.
        {"/maps/ZENLATTICE.WVM", QStringLiteral("/maps/zenLattice.wvm"), ""},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so an expected empty value shows that the call left
        // nothing in it.
        QString explorer;
        EXPECT_EQ(Navigation::UpTarget(QString::fromLatin1(c.address), home, &explorer), c.target)
            << c.address;
        EXPECT_EQ(explorer, QString::fromLatin1(c.explorer)) << c.address;
    }
}

TEST_F(NavigationWindow, UpOpensTheFolderMapOfThePagesFolderAsANewStep)
{
    const QString page = folder.page(QStringLiteral("plan.wvm"));
    // Creates the folder map on disk before Up is used, so that the load has a file to open.
    const QString map = folder.page(QStringLiteral("zenLattice.wvm"));
    ASSERT_TRUE(nav.NavigateTo(page, PageTrust::Trusted, FolderMaps::NotApplicable));
    nav.Toolbar1_ButtonClick(QStringLiteral("Up"));
    EXPECT_EQ(w->page().sCurrentDocument, map);
    EXPECT_EQ(links(nav.history().BackList), (QStringList{page, map}));
}

TEST_F(NavigationWindow, RightClicksOnTheToolbarBeepExceptBackForwardAndHome)
{
    visit(2);
    // Page 0 is now shown, so there is a page ahead but none behind. The Back key must still
    // cancel the beep even though it has no pop-up to show.
    nav.mnuBack_Click();
    // Home's right click opens the options; that dialog is answered with Cancel.
    int dialogs = 0;
    // Must stay in scope during the loop, since it answers the dialog that would otherwise wait
    // for a user. The final count shows that just one key opened a dialog.
    ModalRunner::Scope answer([&dialogs](QDialog& d) {
        ++dialogs;
        d.reject();
    });
    const std::pair<const char*, bool> cases[] = {{"Back", true},  {"Forward", true}, {"Home", true},
                                                  {"Up", false},   {"Stop", false},   {"Refresh", false},
                                                  {"Open", false}, {"Save", false}};
    for (const auto& [key, cancel] : cases) {
        bool cancelBeep = false;
        nav.Toolbar1_ButtonRightClick(QString::fromLatin1(key), cancelBeep);
        EXPECT_EQ(cancelBeep, cancel) << key;
    }
    EXPECT_EQ(dialogs, 1);
}

TEST_F(NavigationWindow, OpenCommandsLoadAndRecordTheVisit)
{
    const QString first = folder.page(QStringLiteral("first.wvm"));
    const QString chosen = folder.page(QStringLiteral("chosen.wvm"));
    ASSERT_TRUE(nav.NavigateTo(first, PageTrust::Trusted, FolderMaps::NotApplicable));

    // File > Open starts in the page's folder; Cancel does nothing.
    testDoubles().dialogs.openFiles = {std::nullopt, chosen};
    w->items().mnuOpen->trigger();
    EXPECT_EQ(w->page().sCurrentDocument, first);
    ASSERT_EQ(testDoubles().dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(testDoubles().dialogs.fileRequests[0].initialDir, folder.path() + QLatin1Char('/'));
    EXPECT_EQ(testDoubles().dialogs.fileRequests[0].filter,
              QStringLiteral("zenLattice (*.wvm);;All files (*.*)"));
    nav.Toolbar1_ButtonClick(QStringLiteral("Open"));
    EXPECT_EQ(w->page().sCurrentDocument, chosen);
    EXPECT_EQ(links(nav.history().BackList), (QStringList{first, chosen}));

    // Open Folder records the folder itself, which the load opens through its folder map.
    QStringList loads;
    // Replaces the real load with a recorder. Returning true reports success, so the visit is
    // still entered in the history.
    nav.loadAddress = [&](const QString& a, PageTrust, int) {
        loads << a;
        return true;
    };
    testDoubles().dialogs.folders = {std::nullopt, folder.path()};
    w->items().mnuOpenPath->trigger();
    EXPECT_TRUE(loads.isEmpty());
    w->items().mnuOpenPath->trigger();
    EXPECT_EQ(loads, QStringList{folder.path()});
    EXPECT_EQ(nav.history().BackList.last()->sLink, folder.path());
}

TEST_F(NavigationWindow, ACancelledSaveQuestionKeepsThePageAndTheHistory)
{
    const QStringList pages = visit(2);
    // Setting the flag is enough to bring up the save question; the page itself is not edited.
    // Each of the three attempts below uses up one Cancel.
    w->ObjectStorage().modified = true;
    testDoubles().msgBox.script = {MsgBox::Answer::Cancel, MsgBox::Answer::Cancel, MsgBox::Answer::Cancel};
    nav.mnuBack_Click();
    EXPECT_FALSE(nav.NavigateTo(pages[0], PageTrust::Trusted, FolderMaps::NotApplicable));
    w->LinkAddress()->setEditText(pages[0]);
    EXPECT_FALSE(w->addressBox().KeyPressEnter());
    EXPECT_EQ(w->page().sCurrentDocument, pages[1]);
    EXPECT_EQ(w->LinkAddress()->currentText(), pages[0]);
    // Unlike a failed load, a cancelled question stops the step before the history moves. The
    // address box, however, keeps the text that was typed.
    EXPECT_EQ(links(nav.history().BackList), pages);
    EXPECT_EQ(testDoubles().msgBox.shown.size(), 3u);
    // Cleared so that the window is not torn down with a change still marked as unsaved.
    w->ObjectStorage().modified = false;
}

TEST_F(NavigationWindow, SaveAsRenewsTheCurrentEntryAndPutsTheNewNameOnTopOfTheRecentFiles)
{
    const QStringList pages = visit(3);
    nav.mnuBack_Click();
    const QString copy = folder.path() + QStringLiteral("/copy.wvm");
    testDoubles().dialogs.saveFiles = {copy};
    w->items().mnuSaveAs->trigger();
    EXPECT_EQ(w->page().sCurrentDocument, copy);
    // Page 1 was current after the step back, so its entry is the one replaced by the copy. Page
    // 2, which lay ahead, is dropped.
    EXPECT_EQ(links(nav.history().BackList), (QStringList{pages[0], copy}));
    EXPECT_TRUE(nav.history().ForwardList.isEmpty());
    EXPECT_FALSE(forwardEnabled());
    EXPECT_EQ(nav.recentFiles().caption(0), copy);
    EXPECT_EQ(w->LinkAddress()->currentText(), copy);
}

} // namespace
