/*
 * Drives a favourites list through its menu items and dialogs, then checks three results against
 * each other: the entries in memory, the menu shown, and the XML file in the home folder. Most
 * cases use a bare menu bar; a dialog script must be set before the menu handler is called,
 * because the handler opens the dialog and the script answers it. Changes made by hand or by
 * Organize end in a save, and a file changed elsewhere is picked up when the menu opens. The last
 * cases run the whole main window to see a favourite opened, blocked during loading, kept across a
 * restart, or found missing.
 */
#include "FocusKeys.h"
#include "MainWinTestSupport.h"
#include "support/DialogScript.h"

#include "dialogs/frmAddFavorites.h"
#include "dialogs/frmOrganizeFavorites.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/Favorites.h"
#include "mainwin/FileDates.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MainMenus.h"
#include "mainwin/MainWinDocuments.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageLoader.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmOpenError.h"
#include "xml/CSimpleXML.h"
#include "xml/XmlDocument.h"

#include <QAction>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The Favorites menu of a menu bar of its own, with a favourites list on it.
class FavoritesFixture : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so fav goes before the menus and the owner it was
    // constructed with, and the home goes last. Keep fav below those two.
    ScopedHome home;
    QMenuBar bar;
    MainMenus menus;
    QWidget owner;
    std::unique_ptr<Favorites> fav;
    DialogScript dialogs;

    void SetUp() override
    {
        // The menu items have to exist before Favorites is constructed on them.
        menus.build(&bar);
        fav = std::make_unique<Favorites>(menus, &owner);
    }
    QAction* separator() const { return menus.items().mnuSeparatorFavorites; }
    // The header's children as "Name=text" in document order.
    static QStringList fileContent()
    {
        XmlDocument doc;
        // The markers keep failures apart from an empty result: an empty list means that the file
        // exists with its header and holds no entries, while a missing file yields "no file".
        if (!doc.loadFile(Favorites::fileName()))
            return {QStringLiteral("no file")};
        QStringList out;
        const XmlNode header = doc.documentElement().firstChildElement(QStringLiteral("DefaultAddressList"));
        if (doc.documentElement().name() != QLatin1String("Favorites") || !header)
            return {QStringLiteral("no header")};
        // Element names and texts alone are collected, so anything stored as an attribute does not
        // show up in the comparisons.
        for (const XmlNode& c : header.children())
            if (c.isElement())
                out << c.name() + QLatin1Char('=') + c.text();
        return out;
    }
    // What another instance writes, with a modification time of its own.
    static void writeAsAnotherInstance(const QStringList& pairs)
    {
        CSimpleXML xml;
        xml.CreateDocAndHeaderElement(QStringLiteral("Favorites"), QStringLiteral("DefaultAddressList"));
        for (const QString& p : pairs) {
            // The text ends at a second '=', so pairs must not have one in their value. "Address="
            // gives an empty text.
            const QStringList kv = p.split(QLatin1Char('='));
            xml.CreateHeaderSubElement(kv[0], kv.value(1));
        }
        xml.Save(Favorites::fileName());
        QFile f(Favorites::fileName());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // An hour back makes the date differ from the one noted at the fixture's own save, even
        // when both writes fall within the same second. It is also an older date, so the reread
        // has to react to a different date and not just to a newer one.
        f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    void addPage(const QString& address, const QString& name = {})
    {
        // The address is captured by value because fav keeps this callback after addPage has
        // returned.
        fav->currentDocument = [address] { return address; };
        dialogs.work = [name](QDialog& d) {
            auto& add = dynamic_cast<frmAddFavorites&>(d);
            // Without a name the dialog's proposal stands, so "/m/a.wvm" is stored as "a".
            if (!name.isEmpty())
                add.txtName->setText(name);
            add.cmdOk->click();
        };
        fav->mnuAddtoFavorites_Click();
        // Cleared so that this answer is not given to a dialog opened later in the test.
        dialogs.work = nullptr;
    }
};

} // namespace

TEST(FavoriteNames, ProposalFromTheAddress)
{
    // The name is normally the part after the last separator without ".wvm". The extension is
    // matched by case, so "Plan.WVM" keeps it, and a bare ".wvm" is not cut down to nothing. An
    // address ending in a slash, or one without a folder, is proposed whole. A local
    // zenLattice.wvm takes its folder as the name, whereas the same file on the web gives
    // "zenLattice".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Maps\\Projects.wvm", "Projects"},
        {"C:\\Maps\\zenLattice.wvm", "C:\\Maps\\"},
        {"D:\\Work\\Plan.WVM", "Plan.WVM"},
        {"/home/me/maps/Plan.wvm", "Plan"},
        {"http://example.com/home.wvm", "home"},
        {"http://example.com/zenLattice.wvm", "zenLattice"},
        {"http://example.com/maps/", "http://example.com/maps/"},
        {"Projects.wvm", "Projects.wvm"},
        {"C:\\Maps\\.wvm", ".wvm"},
    };
    for (const auto& [address, name] : cases)
        EXPECT_EQ(Favorites::ProposedName(QString::fromLatin1(address)), QString::fromLatin1(name))
            << address;
}

TEST_F(FavoritesFixture, AddShowsTheItemAndWritesTheFileCancelWritesToo)
{
    EXPECT_FALSE(separator()->isVisible());
    // The first favourite item exists even with an empty list; it is merely hidden.
    EXPECT_FALSE(fav->mnuFavoritesElement(0)->isVisible());

    fav->currentDocument = [] { return QStringLiteral("/maps/Projects.wvm"); };
    dialogs.work = [](QDialog& d) {
        auto& add = dynamic_cast<frmAddFavorites&>(d);
        EXPECT_EQ(add.txtName->text(), QStringLiteral("Projects"));
        // The proposal comes up fully selected, so typing replaces it.
        EXPECT_EQ(add.txtName->selectedText(), QStringLiteral("Projects"));
        add.cmdCancel->click();
    };
    fav->mnuAddtoFavorites_Click();
    EXPECT_EQ(fav->count(), 0);
    // An empty list here, and not "no file", is the proof that Cancel wrote the file.
    EXPECT_EQ(fileContent(), QStringList());

    addPage(QStringLiteral("/maps/Projects.wvm"), QStringLiteral("My & projects"));
    EXPECT_TRUE(separator()->isVisible());
    // Qt takes a single '&' in a menu text as the shortcut marker, so the item needs it doubled.
    // The file below keeps the name as typed.
    EXPECT_EQ(fav->mnuFavoritesElement(0)->text(), QStringLiteral("My && projects"));
    addPage(QStringLiteral("http://example.com/home.wvm"));
    EXPECT_EQ(fileContent(), (QStringList{"Name=My & projects", "Address=/maps/Projects.wvm", "Name=home",
                                          "Address=http://example.com/home.wvm"}));
    // The own write is not read again.
    EXPECT_EQ(fav->sFavoritesFileDate, FileDates::GetFileDateLastModified(Favorites::fileName()));
}

TEST_F(FavoritesFixture, OrganizeMovesAndDeletesThenWrites)
{
    addPage(QStringLiteral("/m/a.wvm"));
    addPage(QStringLiteral("/m/b.wvm"));
    addPage(QStringLiteral("/m/c.wvm"));
    dialogs.work = [](QDialog& d) {
        auto& org = dynamic_cast<frmOrganizeFavorites&>(d);
        EXPECT_EQ(org.names(), (QStringList{"a", "b", "c"}));
        // Row 2 is c; Up turns a, b, c into a, c, b. Deleting row 0 then removes a and leaves c,
        // b.
        org.lstFavorites->setCurrentRow(2, QItemSelectionModel::ClearAndSelect);
        org.cmdUp->click();
        org.lstFavorites->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        org.cmdDelete->click();
        org.cmdClose->click();
    };
    fav->mnuOrganizeFavorites_Click();
    EXPECT_EQ(fav->names(), (QStringList{"c", "b"}));
    EXPECT_EQ(fileContent(), (QStringList{"Name=c", "Address=/m/c.wvm", "Name=b", "Address=/m/b.wvm"}));

    // Deleting the last one empties the menu and writes an empty list.
    dialogs.work = [](QDialog& d) {
        auto& org = dynamic_cast<frmOrganizeFavorites&>(d);
        // Row 0 is deleted twice: first c, then b, which has moved up into its place.
        for (int i = 0; i < 2; ++i) {
            org.lstFavorites->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
            org.cmdDelete->click();
        }
    };
    fav->mnuOrganizeFavorites_Click();
    EXPECT_EQ(fav->count(), 0);
    EXPECT_FALSE(separator()->isVisible());
    EXPECT_FALSE(fav->mnuFavoritesElement(0)->isVisible());
    // Items after the first are removed together with their favourites, so asking for index 1
    // gives null, while index 0 stays as a hidden item.
    EXPECT_EQ(fav->mnuFavoritesElement(1), nullptr);
    EXPECT_EQ(fileContent(), QStringList());
}

// Organize opens with the first favourite selected and the keyboard on the list, so that Alt+D
// deletes it there and then.
TEST_F(FavoritesFixture, OrganizeOpensOnTheFirstFavouriteSoAltDDeletesIt)
{
    addPage(QStringLiteral("/m/a.wvm"));
    addPage(QStringLiteral("/m/b.wvm"));
    dialogs.work = [](QDialog& d) {
        // Key presses go to the active window, so the shortcut has to wait until the dialog is
        // active. A failed ASSERT leaves just this lambda, not the test.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, 5000));
        FocusKeys::click(Qt::Key_D, Qt::AltModifier);
    };
    fav->mnuOrganizeFavorites_Click();
    EXPECT_EQ(fav->names(), QStringList{"b"});
}

TEST_F(FavoritesFixture, AnotherWritersFileIsReadWhenTheMenuOpensSkippingEmptyAddresses)
{
    addPage(QStringLiteral("/m/mine.wvm"));
    // Of the four pairs the second has no address and is dropped. The third lacks only a name and
    // is kept with an empty one, which leaves three.
    writeAsAnotherInstance({"Name=first", "Address=/m/1.wvm", "Name=no address", "Address=", "Name=",
                            "Address=/m/unnamed.wvm", "Name=last", "Address=/m/last.wvm"});
    emit menus.menus().mnuFavorites->aboutToShow();
    EXPECT_TRUE(fav->TimerFavorites.isActive());
    // Opening the menu starts a timer instead of reading at once. The list still holds its one
    // entry until the timer's read brings in three, so a count other than 1 marks the end of the
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fav->count() != 1; }));
    EXPECT_EQ(fav->names(), (QStringList{"first", "", "last"}));
    EXPECT_EQ(fav->FavoritesAddressList(), (QStringList{"/m/1.wvm", "/m/unnamed.wvm", "/m/last.wvm"}));
    // The next save keeps everything behind the refused entry.
    ASSERT_TRUE(fav->XMLSaveFavorites());
    EXPECT_EQ(fileContent(), (QStringList{"Name=first", "Address=/m/1.wvm", "Name=", "Address=/m/unnamed.wvm",
                                          "Name=last", "Address=/m/last.wvm"}));
}

TEST_F(FavoritesFixture, AFavouriteAddedFromAnUntrustedPageStaysUntrusted)
{
    // The trust is asked for when the page is added, so changing the callback afterwards leaves
    // the earlier entry as it was.
    fav->currentTrust = [] { return PageTrust::Untrusted; };
    addPage(QStringLiteral("/maps/from-web.wvm"));
    fav->currentTrust = [] { return PageTrust::Trusted; };
    addPage(QStringLiteral("/maps/mine.wvm"));
    // Readers that know nothing of the mark see the names and addresses as before.
    EXPECT_EQ(fileContent(), (QStringList{"Name=from-web", "Address=/maps/from-web.wvm", "Name=mine",
                                          "Address=/maps/mine.wvm"}));
    // Reading the list back from disk shows that the trust is stored in the file and not just
    // remembered.
    fav->XMLReadFavorites();
    ASSERT_EQ(fav->FavoritesAddressList(), (QStringList{"/maps/from-web.wvm", "/maps/mine.wvm"}));
    EXPECT_EQ(fav->trust(0), PageTrust::Untrusted);
    EXPECT_EQ(fav->trust(1), PageTrust::Trusted);

    // Organize moves the rows; each address keeps its trust, and the choice opens with it.
    dialogs.work = [](QDialog& d) {
        auto& org = dynamic_cast<frmOrganizeFavorites&>(d);
        // Moving row 1 up swaps the two entries. Trust tied to the row instead of the address
        // would now give Untrusted first, and the order expected in opened below would fail.
        org.lstFavorites->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
        org.cmdUp->click();
        org.cmdClose->click();
    };
    fav->mnuOrganizeFavorites_Click();
    ASSERT_EQ(fav->FavoritesAddressList(), (QStringList{"/maps/mine.wvm", "/maps/from-web.wvm"}));
    QList<PageTrust> opened;
    QObject::connect(fav.get(), &Favorites::OpenFavorite, [&](const QString&, PageTrust t) { opened << t; });
    fav->mnuFavoritesElement(0)->trigger();
    fav->mnuFavoritesElement(1)->trigger();
    EXPECT_EQ(opened, (QList<PageTrust>{PageTrust::Trusted, PageTrust::Untrusted}));
}

TEST_F(FavoritesFixture, EmptyAddressesAreRefused)
{
    // An empty address is refused at two points: here by the list itself, and below by the menu
    // handler, before a dialog opens.
    EXPECT_FALSE(fav->AddFavoriteMenuItem(QStringLiteral("nothing"), QString(), PageTrust::Trusted));
    EXPECT_EQ(fav->count(), 0);
    fav->currentDocument = [] { return QString(); };
    dialogs.work = [](QDialog&) { ADD_FAILURE() << "no dialog for a page without an address"; };
    fav->mnuAddtoFavorites_Click();
    EXPECT_EQ(fav->count(), 0);
}

TEST_F(FavoritesFixture, AFailedSaveSaysSoAndKeepsTheList)
{
    addPage(QStringLiteral("/m/a.wvm"));
    // A folder where the file should be: nothing can replace it.
    ASSERT_TRUE(QFile::remove(Favorites::fileName()));
    ASSERT_TRUE(QDir().mkpath(Favorites::fileName()));
    // Forgets earlier messages, so the one counted below comes from the failed save.
    testDoubles().msgBox.reset();
    EXPECT_FALSE(fav->XMLSaveFavorites());
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const MsgBox::Request& box = testDoubles().msgBox.shown.front();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Can not save favorites: \r\n")))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, MsgBox::Icon::Exclamation);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
    EXPECT_EQ(fav->names(), QStringList{"a"});
}

TEST(FavoritesInTheWindow, ChoosingOneNavigatesAndAddFollowsThePage)
{
    ScopedHome home;
    // On a first run the list would already hold an entry. With these options it starts empty, so
    // indexes 0 and 1 below are the two favourites added here.
    writeLaterRunOptions();
    RecordingHost host;
    auto w = startedWindow(&host);
    Favorites& fav = w->dialogCommands().favorites();
    QAction* add = w->items().mnuAddToFavorites;
    EXPECT_FALSE(add->isEnabled());
    // A page read enables Add to Favorites.
    const QString page = home.path() + QStringLiteral("/p.wvm");
    ASSERT_EQ(w->page().WriteMapPageXml(page, false, false), MapPageDocuments::kWritten);
    ASSERT_TRUE(w->loader().LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_TRUE(add->isEnabled());

    ASSERT_TRUE(
        fav.AddFavoriteMenuItem(QStringLiteral("one"), QStringLiteral("/m/1.wvm"), PageTrust::Trusted));
    ASSERT_TRUE(
        fav.AddFavoriteMenuItem(QStringLiteral("two"), QStringLiteral("/m/2.wvm"), PageTrust::Trusted));
    QStringList opened;
    QObject::connect(&fav, &Favorites::OpenFavorite, [&](const QString& a, PageTrust) { opened << a; });
    // Index 1 is the second one added, so its address must be the one announced.
    fav.mnuFavoritesElement(1)->trigger();
    EXPECT_EQ(opened, QStringList{"/m/2.wvm"});
    // While a page loads the favourites wait.
    w->busy().EnableUserInterface(false);
    for (QAction* a : {w->items().mnuAddToFavorites, w->items().mnuOrganizeFavorites})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(fav.mnuFavoritesElement(0)->isEnabled());
    w->busy().EnableUserInterface(true);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_TRUE(fav.mnuFavoritesElement(1)->isEnabled());
    EXPECT_TRUE(w->close());
    // Shutdown writes them; the next start reads them back.
    auto next = startedWindow(&host);
    EXPECT_EQ(next->dialogCommands().favorites().names(), (QStringList{"one", "two"}));
    // With this flag set the window closes without writing.
    next->state().bStartupFailed = true;
    next->close();
}

// A favourite whose page was removed is told as a recent file is, by the Open Error notice; the page
// shown stays, and the address box goes on naming it.
TEST(FavoritesInTheWindow, ARemovedFavouriteSaysSoAndTheBoxKeepsNamingThePageShown)
{
    ScopedHome home;
    writeLaterRunOptions();
    RecordingHost host;
    auto w = startedWindow(&host);
    const QString shown = home.path() + QStringLiteral("/shown.wvm");
    const QString gone = home.path() + QStringLiteral("/gone.wvm");
    // Both pages are written, so the favourite names a real file when it is added; it is removed
    // only afterwards.
    for (const QString& p : {shown, gone})
        ASSERT_EQ(w->page().WriteMapPageXml(p, false, false), MapPageDocuments::kWritten);
    ASSERT_TRUE(w->loader().LoadAddress(shown, PageTrust::Trusted, FolderMaps::NotApplicable));
    Favorites& fav = w->dialogCommands().favorites();
    ASSERT_TRUE(fav.AddFavoriteMenuItem(QStringLiteral("gone"), gone, PageTrust::Trusted));
    ASSERT_TRUE(QFile::remove(gone));

    fav.mnuFavoritesElement(0)->trigger();
    // The notice must be up as soon as the trigger returns, without blocking the test. Stopping
    // here on null protects the calls below.
    ASSERT_NE(frmOpenError::current(), nullptr);
    EXPECT_EQ(frmOpenError::current()->lblAddress()->text(), gone);
    frmOpenError::current()->close();
    EXPECT_EQ(w->page().sCurrentDocument, shown);
    // The box must name the page still shown, although the address just tried was gone.wvm.
    EXPECT_EQ(w->LinkAddress()->currentText(), shown);
    w->state().bStartupFailed = true;
    w->close();
}
