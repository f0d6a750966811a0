#include "FocusKeys.h"
#include "PlaneTestSupport.h"

#include "mainwin/MapPageDocuments.h"
#include "mainwin/NewObjects.h"
#include "mainwin/SettingsDocuments.h"
#include "objects/frmLink.h"
#include "platform/ModalRunner.h"
#include "render/FileIcons.h"
#include "selection/Select.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Links to absolute paths, made with the link tool and the link dialog on a page in another folder
// than their targets: an existing target shows its own icon, a missing one the broken-link icon,
// before and after the page is saved and read again.
TEST(AbsoluteLink, IconAndBrokenMarkFollowTheTargetAsItStands)
{
    testDoubles().reset();
    ScopedHome scopedHome;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("maps")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("docs")));
    const QString home = dir.filePath(QStringLiteral("maps/home.wvm"));
    ASSERT_TRUE(QFile::copy(NewObjects::templatePath(), home));
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner);
    const QString existing = dir.filePath(QStringLiteral("docs/notes.txt"));
    const QString missing = dir.filePath(QStringLiteral("docs/gone.txt"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("notes");
    }
    GeneralOptions o;
    o.ShowSplashScreen = false;
    o.WindowState = 0;
    o.WindowTwips = {0, 0, 1024 * 15, 700 * 15};
    o.HomePage = home;
    o.XMLSaveGeneralOptions();
    SettingsDocuments settings;
    auto w = makeWindow(&settings);
    ASSERT_TRUE(w->Load());
    ASSERT_TRUE(FocusKeys::activate(*w));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->page().sCurrentDocument == home; }));

    // Each link drawn with the link tool, its address typed into its properties.
    Objects& store = w->ObjectStorage();
    const QString targets[] = {existing, missing};
    for (int i = 0; i < 2; ++i) {
        clickTool(*w, 6);
        const int left = 3000 + i * 4500;
        dragOnPlane(*w, pixel(left, 3000), pixel(left + 1200, 4000));
        ASSERT_EQ(store.GetNumberOfObjects(), i + 1);
        ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
        bool edited = false;
        ModalRunner::Scope runner([&](QDialog& d) {
            auto* link = qobject_cast<frmLink*>(&d);
            ASSERT_NE(link, nullptr) << d.windowTitle().toStdString();
            link->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(link));
            link->txtLink->setFocus();
            link->txtLink->selectAll();
            QTest::keyClicks(link->txtLink, targets[i]);
            QTest::mouseClick(link->cmdOk, Qt::LeftButton);
            edited = true;
        });
        ASSERT_TRUE(FocusKeys::activate(*w));
        FocusKeys::click(Qt::Key_F4);
        ASSERT_TRUE(edited);
        ASSERT_EQ(store.GetLink(i).Target, targets[i]);
    }
    const auto iconOf = [&](int i) {
        const LinkData link = store.GetLink(i);
        return FileIcons::choose(store.LinkIconPath(link.Target), link.Broken, link.Folder, false).kind;
    };
    EXPECT_EQ(store.LinkIconPath(existing), existing);
    EXPECT_EQ(iconOf(0), FileIcons::Kind::FilePath);
    EXPECT_EQ(iconOf(1), FileIcons::Kind::BrokenLink);

    // Saved, then read again: the check after reading marks only the missing target.
    w->items().mnuSave->trigger();
    EXPECT_FALSE(store.modified);
    w->items().mnuRefresh->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.GetNumberOfObjects() == 2; }));
    EXPECT_EQ(w->page().sCurrentDocument, home);
    EXPECT_EQ(store.GetLink(0).Target, existing);
    EXPECT_FALSE(store.GetLink(0).Broken);
    EXPECT_TRUE(store.GetLink(1).Broken);
    EXPECT_EQ(iconOf(0), FileIcons::Kind::FilePath);
    EXPECT_EQ(iconOf(1), FileIcons::Kind::BrokenLink);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    w->state().bStartupFailed = true; // leave without writing
    w->close();
}

} // namespace
