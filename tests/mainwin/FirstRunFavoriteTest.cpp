#include "MainWinTestSupport.h"

#include "lines/Flow.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/Favorites.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/frmOpenError.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(FirstRunFavorite, NotesAndStylesOpensThePageBesideTheProgram)
{
    ScopedHome home; // no options document: the first run
    RecordingHost host;
    auto w = makeWindow(&host);
    ASSERT_TRUE(w->Load());
    Favorites& fav = w->dialogCommands().favorites();
    ASSERT_EQ(fav.names(), QStringList{QStringLiteral("Notes and Styles")});
    const QString address = fav.FavoritesAddressList().value(0);
    // In this system's form, naming the file beside the program.
    EXPECT_FALSE(address.contains(QLatin1Char('\\')));
    EXPECT_EQ(QFileInfo(address).absolutePath(), QDir(QCoreApplication::applicationDirPath()).absolutePath());
    ASSERT_TRUE(QFileInfo(address).isFile());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->timerLoadHomePage().isActive(); }));
    fav.mnuFavoritesElement(0)->trigger();
    // (The test's home has no home page; its error is not the favourite's.)
    if (frmOpenError* e = frmOpenError::current()) {
        EXPECT_NE(e->lblAddress()->text(), address);
    }
    EXPECT_EQ(w->page().sCurrentDocument, address);
    // The page shows every kind of object, all of them in a small window's first view.
    std::set<int> kinds;
    for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i) {
        const ObjectRecord& r = w->ObjectStorage().Slot(i);
        if (r.State != SlotState::Live)
            continue;
        kinds.insert(r.Obj.Bs.ObjectType);
        EXPECT_LE(r.Obj.Pos.Left + r.Obj.Pos.Width, 800 * 15) << r.Text.toStdString();
        EXPECT_LE(r.Obj.Pos.Top + r.Obj.Pos.Height, 560 * 15) << r.Text.toStdString();
    }
    EXPECT_EQ(kinds, (std::set<int>{ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                                    ObjectKind::Link, ObjectKind::Text}));
    std::set<int> lineStyles;
    for (int i = 0; i < w->Flow1().SlotCount() - 1; ++i)
        if (w->Flow1().Line(i).Status == LineStatus::Shown)
            lineStyles.insert(w->Flow1().Line(i).LineBorderStyle);
    // Solid, dashes and dots.
    EXPECT_TRUE(lineStyles.count(1) && lineStyles.count(2) && lineStyles.count(3));
    w->state().bStartupFailed = true; // leave without writing
    w->close();
}

} // namespace
