#include "FocusKeys.h"
#include "MainWinTestSupport.h"

#include "dialogs/frmOrganizeFavorites.h"
#include "lines/Flow.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"

#include <QAction>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Frame
{
    QString title;
    Qt::WindowFlags flags;
    bool fixedSize = false;
};

// What the window system is told of a dialog the window opens: its flags as its platform window
// has them, and whether its size is fixed. A dialog that opens on the way to the one looked at
// (the organize dialog before a favourite's properties) is handed to onTheWay and closed.
Frame frameOf(const std::function<void()>& open, const QString& title,
              const std::function<void(QDialog&)>& onTheWay = {})
{
    Frame f;
    ModalRunner::Scope runner([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        if (!d.windowTitle().endsWith(title) && onTheWay) {
            onTheWay(d);
        } else {
            f.title = d.windowTitle();
            f.flags = d.windowHandle()->flags();
            f.fixedSize = d.minimumSize() == d.maximumSize() && d.size() == d.minimumSize();
        }
        d.reject();
    });
    open();
    return f;
}

// The Find, Object, Link and Line Properties, Open Web Location and the three favourites dialogs
// have fixed frames: no
// minimise or maximise button, a size the user cannot change (a window manager offers maximise for
// any window it may resize), and a close box only where the dialog has one.
TEST(DialogFrames, FixedFramesWithoutMinimiseOrMaximise)
{
    ScopedHome home;
    auto w = startedWindow();
    ASSERT_TRUE(FocusKeys::activate(*w));
    const int rect = addObject(*w, ObjectKind::Rectangle, {3000, 3000, 1425, 630});
    const int link = addObject(*w, ObjectKind::Link, {6000, 3000, 1215, 1035});
    const int other = addObject(*w, ObjectKind::Rectangle, {3000, 6000, 1425, 630});
    ObjectRef from, to;
    w->ObjectStorage().GetObjectData(rect, from);
    w->ObjectStorage().GetObjectData(other, to);
    w->Flow1().DrawLine(1, from, to);
    w->page().sCurrentDocument = QStringLiteral("/maps/plan.wvm"); // a page to add to the favourites
    w->dialogCommands().favorites().AddFavoriteMenuItem(QStringLiteral("plan"),
                                                        QStringLiteral("/maps/plan.wvm"), PageTrust::Trusted);
    w->ObjectStorage().modified = false; // nothing to ask about before a page is opened
    w->RenderPage();
    const auto properties = [&](int index) {
        return [&w, index] {
            ObjectRef r;
            w->ObjectStorage().GetObjectData(index, r);
            QTest::mouseClick(
                w->drawPlane(), Qt::LeftButton, {},
                QPoint((r.Pos.Left + r.Pos.Width / 2) / 15, (r.Pos.Top + r.Pos.Height / 2) / 15));
            ASSERT_EQ(w->SelectStorage()->GetNumberOfSelectedObjects(), 1);
            w->items().mnuProperties->trigger();
        };
    };
    const auto lineProperties = [&] {
        const FlowLine& l = w->Flow1().Line(0);
        QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {},
                          QPoint((l.points.X1 + l.points.X2) / 30, (l.points.Y1 + l.points.Y2) / 30));
        ASSERT_EQ(w->Flow1().GetNumberOfSelectedLines(), 1);
        w->items().mnuProperties->trigger();
    };
    const auto throughOrganize = [](QDialog& d) {
        auto& organize = dynamic_cast<frmOrganizeFavorites&>(d);
        organize.lstFavorites->setCurrentRow(0);
        organize.cmdProperties->click();
    };
    struct Case
    {
        const char* title; // the end of the caption
        std::function<void()> open;
        bool closeBox;
        std::function<void(QDialog&)> onTheWay = {};
    } cases[] = {
        {"Find", [&] { w->items().mnuFind->trigger(); }, true},
        {"Open", [&] { w->items().mnuOpenWebLocation->trigger(); }, true},
        {"Object Properties", properties(rect), false},
        {"Link Properties", properties(link), false},
        {"Line Properties", lineProperties, false},
        {"Add Favorite", [&] { w->dialogCommands().favorites().mnuAddtoFavorites_Click(); }, true},
        {"Organize Favorites", [&] { w->items().mnuOrganizeFavorites->trigger(); }, false},
        {"Favorite Properties", [&] { w->items().mnuOrganizeFavorites->trigger(); }, true, throughOrganize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Frame f = frameOf(c.open, QLatin1String(c.title), c.onTheWay);
        EXPECT_TRUE(f.title.endsWith(QLatin1String(c.title))) << f.title.toStdString();
        EXPECT_EQ(f.flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(f.flags & Qt::WindowTitleHint);
        EXPECT_FALSE(f.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(f.flags & Qt::WindowCloseButtonHint), c.closeBox);
        EXPECT_TRUE(f.fixedSize);
    }
    w->ObjectStorage().modified = false;
    w->Flow1().modified = false;
}

} // namespace
