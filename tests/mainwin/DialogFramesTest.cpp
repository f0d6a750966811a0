#include "FocusKeys.h"
#include "MainWinTestSupport.h"

#include "dialogs/frmOrganizeFavorites.h"
#include "lines/Flow.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "objects/frmObjectStyle.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A started window with what its dialogs open from: two rectangles joined by a line, a link, a page
// to add to the favourites and a favourite. A dialog is looked at once it is shown and active; one
// that opens on the way to it (the organize dialog before a favourite's properties) is handed to
// onTheWay and closed.
class DialogFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = startedWindow();
        ASSERT_TRUE(FocusKeys::activate(*w));
        rect = addObject(*w, ObjectKind::Rectangle, {3000, 3000, 1425, 630});
        link = addObject(*w, ObjectKind::Link, {6000, 3000, 1215, 1035});
        const int other = addObject(*w, ObjectKind::Rectangle, {3000, 6000, 1425, 630});
        ObjectRef from, to;
        w->ObjectStorage().GetObjectData(rect, from);
        w->ObjectStorage().GetObjectData(other, to);
        w->Flow1().DrawLine(1, from, to);
        w->page().sCurrentDocument = QStringLiteral("/maps/plan.wvm"); // a page to add to the favourites
        w->dialogCommands().favorites().AddFavoriteMenuItem(
            QStringLiteral("plan"), QStringLiteral("/maps/plan.wvm"), PageTrust::Trusted);
        w->ObjectStorage().modified = false; // nothing to ask about before a page is opened
        w->RenderPage();
    }
    void TearDown() override
    {
        w->ObjectStorage().modified = false;
        w->Flow1().modified = false;
    }

    struct Case
    {
        const char* title; // the end of the caption
        std::function<void()> open;
        std::function<void(QDialog&)> onTheWay = {};
    };

    static void look(const Case& c, const std::function<void(QDialog&)>& at)
    {
        bool seen = false;
        ModalRunner::Scope runner([&](QDialog& d) {
            d.show();
            // Active itself: a dialog counts as active too while its owner is.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }, 5000));
            if (!d.windowTitle().endsWith(QLatin1String(c.title)) && c.onTheWay) {
                c.onTheWay(d);
            } else {
                seen = true;
                at(d);
            }
            d.reject();
        });
        c.open();
        EXPECT_TRUE(seen) << "no dialog ending in " << c.title;
    }

    std::function<void()> properties(int index)
    {
        return [this, index] {
            ObjectRef r;
            w->ObjectStorage().GetObjectData(index, r);
            QTest::mouseClick(
                w->drawPlane(), Qt::LeftButton, {},
                QPoint((r.Pos.Left + r.Pos.Width / 2) / 15, (r.Pos.Top + r.Pos.Height / 2) / 15));
            ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
            w->items().mnuProperties->trigger();
        };
    }
    std::function<void()> lineProperties()
    {
        return [this] {
            const FlowLine& l = w->Flow1().Line(0);
            QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {},
                              QPoint((l.points.X1 + l.points.X2) / 30, (l.points.Y1 + l.points.Y2) / 30));
            ASSERT_EQ(w->Flow1().GetNumberOfSelectedLines(), 1);
            w->items().mnuProperties->trigger();
        };
    }
    std::function<void()> menu(QAction* item)
    {
        return [item] { item->trigger(); };
    }
    static void throughOrganize(QDialog& d)
    {
        auto& organize = dynamic_cast<frmOrganizeFavorites&>(d);
        organize.lstFavorites->setCurrentRow(0);
        organize.cmdProperties->click();
    }

    ScopedHome home;
    std::unique_ptr<frmMainWin> w;
    int rect = -1;
    int link = -1;
};

// The Find, Object, Link and Line Properties, Open Web Location and the three favourites dialogs
// have fixed frames: no
// minimise or maximise button, a size the user cannot change (a window manager offers maximise for
// any window it may resize), and a close box only where the dialog has one.
TEST_F(DialogFrames, FixedFramesWithoutMinimiseOrMaximise)
{
    const std::pair<Case, bool> cases[] = {
        {{"Find", menu(w->items().mnuFind)}, true},
        {{"Open", menu(w->items().mnuOpenWebLocation)}, true},
        {{"Object Properties", properties(rect)}, false},
        {{"Link Properties", properties(link)}, false},
        {{"Line Properties", lineProperties()}, false},
        {{"Add Favorite", [&] { w->dialogCommands().favorites().mnuAddtoFavorites_Click(); }}, true},
        {{"Organize Favorites", menu(w->items().mnuOrganizeFavorites)}, false},
        {{"Favorite Properties", menu(w->items().mnuOrganizeFavorites), throughOrganize}, true},
    };
    for (const auto& [c, closeBox] : cases) {
        SCOPED_TRACE(c.title);
        look(c, [closeBox = closeBox](QDialog& d) {
            const Qt::WindowFlags flags = d.windowHandle()->flags();
            EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
            EXPECT_TRUE(flags & Qt::WindowTitleHint);
            EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
            EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
            EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), closeBox);
            EXPECT_TRUE(d.minimumSize() == d.maximumSize() && d.size() == d.minimumSize());
        });
    }
}

// Every dialog of the window opens with the keyboard in its first box, so that what the user types
// first lands there; also one opened from another, with the boxes before it hidden.
TEST_F(DialogFrames, EveryDialogOpensWithTheKeyboardInItsFirstBox)
{
    const auto linkOfTheObject = [](QDialog& d) {
        auto& object = dynamic_cast<frmObjectStyle&>(d);
        object.tabObject->setCurrentIndex(frmObjectStyle::TabAdvanced);
        object.cmdLinkProperties->click();
    };
    const std::pair<Case, const char*> cases[] = {
        {{"Find", menu(w->items().mnuFind)}, "txtFindWhat"},
        {{"Open", menu(w->items().mnuOpenWebLocation)}, "txtAddress"},
        {{"Object Properties", properties(rect)}, "txtLineText"},
        {{"Link Properties", properties(link)}, "txtDescription"},
        {{"Link Properties", properties(rect), linkOfTheObject}, "txtLink"},
        {{"Line Properties", lineProperties()}, "txtLineText"},
        // The default styles show no text box: their first control.
        {{"Object Default Style", menu(w->items().mnuObjectDefaultStyle)}, nullptr},
        {{"Link Default Style", menu(w->items().mnuLinkDefaultStyle)}, nullptr},
        {{"Line Default Style", menu(w->items().mnuLineDefaultStyle)}, nullptr},
        {{"Add Favorite", [&] { w->dialogCommands().favorites().mnuAddtoFavorites_Click(); }}, "txtName"},
        {{"Organize Favorites", menu(w->items().mnuOrganizeFavorites)}, "lstFavorites"},
        {{"Favorite Properties", menu(w->items().mnuOrganizeFavorites), throughOrganize}, "txtName"},
        {{"Page Properties", menu(w->items().mnuPageProperties)}, "txtTitle"},
        {{"Options", menu(w->items().mnuOptions)}, "txtLinkAddress"},
        {{"Export", menu(w->items().mnuExportSVG)}, "txtFileName"},
    };
    for (const auto& [c, box] : cases) {
        SCOPED_TRACE(c.title);
        look(c, [box = box](QDialog& d) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && focus->window() == &d) << "the keyboard is not in the dialog";
            const char* in = focus->metaObject()->className();
            if (box)
                EXPECT_EQ(focus->objectName().toStdString(), box) << "the keyboard is in a " << in;
            else
                EXPECT_FALSE(qobject_cast<QTabBar*>(focus)) << "the keyboard is on the tab row";
        });
    }
}

} // namespace
