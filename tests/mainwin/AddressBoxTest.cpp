/*
 * Checks the address box of the main window: completing what was typed, showing the current
 * address, opening it by Enter or by the Go button, and deciding who has the keyboard afterwards.
 * Complete() is tested alone with a table; the other tests use a started window and send keys to
 * whatever has the focus, so the box must be clicked first. Some tests load real pages from a
 * temporary folder, others replace the load function of Navigation with a recorder. The dialog for
 * web locations is covered at the end.
 */
#include "FocusKeys.h"
#include "NavigationTestSupport.h"

#include "mainwin/AddressBox.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageLoader.h"
#include "mainwin/PageView.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmOpenError.h"
#include "mainwin/frmOpenWebLocation.h"

#include "objects/Objects.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(AddressBox, CompletionTable)
{
    struct Case
    {
        const char* typed;
        const char* box;    // the address box; "" when nothing changes
        const char* dialog; // the web-location dialog
    };
    const Case cases[] = {
        {"h", "http://", "http://"},
        {"HT", "http://", "http://"},
        {" htt ", "http://", "http://"},
        {"http", "http://", "http://"},
        {"http:", "http://", "http://"},
        {"http:/", "http://", "http://"},
        {"http://", "http://www.", "http://www."},
        {"http://w", "http://www.", "http://www."},
        {"HTTP://WW", "http://www.", "http://www."},
        {"http://www", "http://www.", "http://www."},
        {"http://l", "http://localhost/", "http://localhost/"},
        {"m", "zenLattice Home", ""},
        {"M", "zenLattice Home", ""},
        {"f", "", ""},
        {"x", "", ""},
        {"http://www.", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromLatin1(c.typed);
        for (const bool box : {true, false}) {
            const QString want = QString::fromLatin1(box ? c.box : c.dialog);
            const auto got = AddressBox::Complete(typed, box);
            // An empty expectation means that no completion is returned, which differs from one
            // with an empty text.
            if (want.isEmpty()) {
                EXPECT_FALSE(got) << c.typed;
                continue;
            }
            ASSERT_TRUE(got) << c.typed;
            EXPECT_EQ(got->text, want);
            EXPECT_EQ(got->caret, want.size()); // 7, 11, 17 and 15: the caret ends the text
        }
    }
}

// The members are set up in the order they are declared: the window first, then the navigation,
// the box and its line edit, which are taken from it. Moving one of them above w would use the
// window before it exists.
class AddressBoxWindow : public ::testing::Test
{
protected:
    PageFolder folder;
    std::unique_ptr<frmMainWin> w = startedWindow();
    Navigation& nav = w->navigation();
    QComboBox* box = w->LinkAddress();
    QLineEdit* edit = box->lineEdit();
    QStringList loads;

    // Replaces the load function for the rest of the test, so no page is opened after this call.
    // The given result tells the caller whether the load counts as successful.
    void recordLoads(bool result)
    {
        nav.loadAddress = [this, result](const QString& a, PageTrust, int) {
            loads << a;
            return result;
        };
    }
    // The user clicks into the box of the active window: the keys that follow go where the focus is.
    void clickIntoBox()
    {
        ASSERT_TRUE(FocusKeys::activate(*w));
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    }
    // The completion runs from a timer and not within the key press, so the text may be checked
    // only once the timer has stopped. Use this where a completion is expected: when there is none
    // the timer does not start and the first assertion fails.
    void ctrlSpace()
    {
        FocusKeys::click(Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(w->addressBox().timerAddressComplete().isActive());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w->addressBox().timerAddressComplete().isActive(); }));
    }
    bool upEnabled() { return w->Toolbar1()->ButtonEnabled(QStringLiteral("Up")); }
};

TEST_F(AddressBoxWindow, CtrlSpaceCompletesWhatWasTypedWithTheCaretAtTheEnd)
{
    clickIntoBox();
    box->setEditText(QString());
    FocusKeys::type(QStringLiteral("H"));
    ctrlSpace();
    EXPECT_EQ(box->currentText(), QStringLiteral("http://"));
    EXPECT_EQ(edit->cursorPosition(), 7);
    ctrlSpace();
    EXPECT_EQ(box->currentText(), QStringLiteral("http://www."));
    EXPECT_EQ(edit->cursorPosition(), 11);
    box->setEditText(QStringLiteral("m"));
    ctrlSpace();
    EXPECT_EQ(box->currentText(), QStringLiteral("zenLattice Home"));
    EXPECT_EQ(edit->cursorPosition(), 15);
    box->setEditText(QStringLiteral("notes"));
    // Nothing completes this word, so the key is sent directly: ctrlSpace() would fail on the
    // timer that does not start.
    FocusKeys::click(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(w->addressBox().timerAddressComplete().isActive());
    EXPECT_EQ(box->currentText(), QStringLiteral("notes"));
}

TEST_F(AddressBoxWindow, TheDefaultHomePageIsShownByNameAndDisablesUp)
{
    const QString home = GeneralOptions::GetDefaultHomePagePath();
    // The upper-case path is still recognised as the default home page, so the comparison ignores
    // case.
    w->addressBox().ShowAddress(home.toUpper());
    EXPECT_EQ(box->currentText(), QStringLiteral("zenLattice Home"));
    EXPECT_FALSE(upEnabled());
    // A web address leaves Up as it was.
    w->addressBox().ShowAddress(QStringLiteral("http://example.com/page.wvm"));
    EXPECT_EQ(box->currentText(), QStringLiteral("http://example.com/page.wvm"));
    // Up was disabled by the home page just before; had it been enabled, a web address would have
    // left it so.
    EXPECT_FALSE(upEnabled());
    EXPECT_EQ(w->Toolbar1()->ButtonToolTipText(QStringLiteral("Up")), QStringLiteral("zenLattice Home"));
    w->addressBox().ShowAddress(QStringLiteral("/maps/plan.wvm"));
    EXPECT_EQ(box->currentText(), QStringLiteral("/maps/plan.wvm"));
    EXPECT_TRUE(upEnabled());
}

TEST_F(AddressBoxWindow, EnterOpensTheTypedAddressAsANewStep)
{
    const QString page = folder.page(QStringLiteral("typed.wvm"));
    clickIntoBox();
    edit->selectAll();
    FocusKeys::type(page);
    FocusKeys::click(Qt::Key_Return);
    EXPECT_EQ(w->page().sCurrentDocument, page);
    // A successful load from the box adds the page to the back list, as a new step.
    EXPECT_EQ(links(nav.history().BackList), QStringList{page});
    // Keypad Enter as well; the load left the keyboard on the page, so the user clicks back in.
    const QString second = folder.page(QStringLiteral("second.wvm"));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));
    clickIntoBox();
    edit->selectAll();
    FocusKeys::type(second);
    FocusKeys::click(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w->page().sCurrentDocument, second);
    EXPECT_EQ(links(nav.history().BackList), (QStringList{page, second}));

    struct Case
    {
        QString typed;
        QString loaded;
    };
    const Case cases[] = {
        {QStringLiteral("www.example.com/map.wvm"), QStringLiteral("http://www.example.com/map.wvm")},
        {QStringLiteral("WWW.example.com/map.wvm"), QStringLiteral("WWW.example.com/map.wvm")},
        {QStringLiteral("ZENLATTICE home"), GeneralOptions::GetDefaultHomePagePath()},
    };
    // The option points elsewhere to show that the name leads to the default home page and not to
    // the one set in the options.
    w->options().HomePage = QStringLiteral("/somewhere/else.wvm");
    clickIntoBox(); // loads that fail below leave the keyboard there
    for (const Case& c : cases) {
        loads.clear();
        recordLoads(false);
        box->setEditText(c.typed);
        nav.Toolbar1_ButtonClick(QStringLiteral("Go")); // not Toolbar1's: nothing happens
        EXPECT_TRUE(loads.isEmpty());
        FocusKeys::click(Qt::Key_Return);
        EXPECT_EQ(loads, QStringList{c.loaded}) << c.typed.toStdString();
        box->setEditText(c.typed);
        // The button of the second toolbar must give the same address as Return, so the list then
        // holds it twice. The text is set again first because the box may have been rewritten by
        // the first attempt.
        emit w->Toolbar2()->ButtonClick(1, QStringLiteral("Go"));
        EXPECT_EQ(loads, (QStringList{c.loaded, c.loaded})) << c.typed.toStdString();
    }
    // The address box shows a www address as it is opened.
    box->setEditText(QStringLiteral("www.example.com/map.wvm"));
    w->addressBox().KeyPressEnter();
    EXPECT_EQ(box->currentText(), QStringLiteral("http://www.example.com/map.wvm"));
    // A failed load records nothing.
    EXPECT_EQ(links(nav.history().BackList), (QStringList{page, second}));
}

// The first load creates the map file of the folder. A file added afterwards is new when the
// folder is opened again, and the load adds a link for it and selects it. Moving the focus from
// the box to the page must not undo that selection.
TEST_F(AddressBoxWindow, AFolderOpenedFromTheBoxKeepsItsNewLinksSelected)
{
    QDir(folder.path()).mkdir(QStringLiteral("maps"));
    const QString maps = folder.path() + QStringLiteral("/maps");
    ASSERT_TRUE(w->loader().LoadAddress(maps, PageTrust::Trusted,
                                        FolderMaps::NotApplicable)); // the folder's map exists from now on
    QFile added(maps + QStringLiteral("/added.txt"));
    ASSERT_TRUE(added.open(QIODevice::WriteOnly));
    added.close();

    clickIntoBox();
    edit->selectAll();
    FocusKeys::type(maps);
    FocusKeys::click(Qt::Key_Return);
    EXPECT_EQ(w->page().sCurrentDocument, maps + QStringLiteral("/zenLattice.wvm"));
    // The page has the keyboard, and the new entry's link stays selected.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w->drawPlane()->hasFocus(); }));
    QList<ObjectRef> selected;
    // Exactly one selected object is expected, the link to the added file, and its target is
    // relative to the folder.
    w->SelectStorage()->GetSelectedObjects(selected);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(w->ObjectStorage().GetLink(selected.front().Bs.Index).Target, QStringLiteral("added.txt"));
    // Entering the box afresh is the user's: it empties the selection.
    w->drawPlane()->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 0);
}

// Enter that loads a page leaves the keyboard on the page, as a click on a link does: the keys
// after it scroll and edit the page. A load that fails leaves it in the box, with what was typed.
TEST_F(AddressBoxWindow, EnterThatLoadsAPageGivesThePageTheKeysAFailedOneKeepsThemInTheBox)
{
    const QString page = folder.page(QStringLiteral("keys.wvm"));
    clickIntoBox();
    edit->selectAll();
    FocusKeys::type(page);
    FocusKeys::click(Qt::Key_Return);
    ASSERT_EQ(w->page().sCurrentDocument, page);
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));
    EXPECT_FALSE(w->state().bTextBoxHasFocus);
    EXPECT_EQ(box->currentText(), page);
    FocusKeys::click(Qt::Key_Down);
    // One press of Down scrolls the page to 195. The value serves again below, where a key that
    // stays in the box must leave it unchanged.
    EXPECT_EQ(w->DrawBase()->VScroll()->value(), 195);
    EXPECT_EQ(box->currentText(), page);

    const QString missing = folder.path() + QStringLiteral("/missing.wvm");
    clickIntoBox();
    edit->selectAll();
    FocusKeys::type(missing);
    FocusKeys::click(Qt::Key_Return);
    EXPECT_EQ(w->page().sCurrentDocument, page);
    ASSERT_NE(frmOpenError::current(), nullptr);
    // The error window is closed first, so that the focus can return to the box.
    frmOpenError::current()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_TRUE(w->state().bTextBoxHasFocus);
    FocusKeys::click(Qt::Key_Down);
    EXPECT_EQ(w->DrawBase()->VScroll()->value(), 195);
}

// New gives the new page the keys, as a load does, wherever they were; Return or Go in an empty box
// opens nothing: no error, no red lamp, the page stays.
TEST_F(AddressBoxWindow, NewGivesThePageTheKeysAndAnEmptyBoxOpensNothing)
{
    const QString page = folder.page(QStringLiteral("keys.wvm"));
    const auto go = [&] { FocusKeys::click(Qt::Key_Return); };
    const auto goButton = [&] { emit w->Toolbar2()->ButtonClick(1, QStringLiteral("Go")); };
    // Both ways of opening must behave alike, so each one runs through the full sequence with a
    // page loaded afresh.
    for (const auto& open : {std::function<void()>(go), std::function<void()>(goButton)}) {
        clickIntoBox();
        edit->selectAll();
        FocusKeys::type(page);
        FocusKeys::click(Qt::Key_Return);
        ASSERT_EQ(w->page().sCurrentDocument, page);
        clickIntoBox();
        FocusKeys::click(Qt::Key_N, Qt::ControlModifier);
        ASSERT_TRUE(w->page().sCurrentDocument.isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));
        EXPECT_TRUE(box->currentText().isEmpty());
        // Taken before the attempt: the test asks for an unchanged lamp, whatever colour it had.
        const QColor lamp = w->lamp().color();
        clickIntoBox();
        open();
        EXPECT_EQ(frmOpenError::current(), nullptr);
        EXPECT_EQ(w->lamp().color(), lamp);
        EXPECT_TRUE(w->page().sCurrentDocument.isEmpty());
        // With nothing opened, the keyboard stays where the user was typing.
        EXPECT_TRUE(edit->hasFocus());
    }
}

TEST_F(AddressBoxWindow, FocusInTheBoxMarksItForTheKeyboardCommands)
{
    w->activateWindow();
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    EXPECT_TRUE(w->state().bTextBoxHasFocus);
    // Leaving the box must clear the flag again, or keyboard commands would go on treating the box
    // as the target.
    w->DrawBase()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->hasFocus(); }));
    EXPECT_FALSE(w->state().bTextBoxHasFocus);
}

TEST_F(AddressBoxWindow, OpenWebLocationOpensWhatTheDialogGives)
{
    recordLoads(false);
    const QString local = folder.page(QStringLiteral("browsed.wvm"));
    testDoubles().dialogs.openFiles = {local};
    int shown = 0;
    // The handler runs for each dialog that opens. The first time it cancels, the second time it
    // completes an address, replaces it by browsing and confirms, so the counter decides which
    // path is taken.
    ModalRunner::Scope runner([&](QDialog& d) {
        auto& dlg = static_cast<frmOpenWebLocation&>(d);
        ++shown;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Open"));
        EXPECT_EQ(dlg.txtAddress->text(), QStringLiteral("http://"));
        EXPECT_EQ(dlg.txtAddress->cursorPosition(), 7);
        dlg.txtAddress->clear();
        // An empty address cannot be confirmed; the file chosen by browsing enables the button
        // again.
        EXPECT_FALSE(dlg.cmdOK->isEnabled());
        if (shown == 1) {
            dlg.cmdCancel->click();
            return;
        }
        dlg.txtAddress->setText(QStringLiteral("http://w"));
        QTest::keyClick(dlg.txtAddress, Qt::Key_Space, Qt::ControlModifier);
        // As in the main window, the completion comes from a timer, so the text is read after it
        // has stopped.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dlg.timerAddressComplete.isActive(); }));
        EXPECT_EQ(dlg.txtAddress->text(), QStringLiteral("http://www."));
        dlg.cmdBrowse->click();
        EXPECT_EQ(dlg.txtAddress->text(), local);
        EXPECT_TRUE(dlg.cmdOK->isEnabled());
        dlg.cmdOK->click();
    });
    w->items().mnuOpenWebLocation->trigger();
    EXPECT_TRUE(loads.isEmpty());
    // The action does not show in the menu, yet triggering it opens the dialog.
    EXPECT_FALSE(w->items().mnuOpenWebLocation->isVisible());
    w->items().mnuOpenWebLocation->trigger();
    EXPECT_EQ(shown, 2);
    // One entry: the cancelled dialog loaded nothing, and the second passed on the browsed file
    // instead of the web address typed before it.
    EXPECT_EQ(loads, QStringList{local});
}

} // namespace
