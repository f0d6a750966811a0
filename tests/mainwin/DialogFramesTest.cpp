#include "FocusKeys.h"
#include "MainWinTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"

#include <QAction>
#include <QDialog>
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
// has them, and whether its size is fixed.
Frame frameOf(const std::function<void()>& open)
{
    Frame f;
    ModalRunner::Scope runner([&](QDialog& d) {
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        f.title = d.windowTitle();
        f.flags = d.windowHandle()->flags();
        f.fixedSize = d.minimumSize() == d.maximumSize() && d.size() == d.minimumSize();
        d.reject();
    });
    open();
    return f;
}

// The Find, Object and Link Properties and Open Web Location dialogs have fixed frames: no
// minimise or maximise button, a size the user cannot change (a window manager offers maximise for
// any window it may resize), and a close box only where the dialog has one.
TEST(DialogFrames, FixedFramesWithoutMinimiseOrMaximise)
{
    auto w = startedWindow();
    ASSERT_TRUE(FocusKeys::activate(*w));
    const int rect = addObject(*w, ObjectKind::Rectangle, {3000, 3000, 1425, 630});
    const int link = addObject(*w, ObjectKind::Link, {6000, 3000, 1215, 1035});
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
    struct Case
    {
        const char* title; // the end of the caption
        std::function<void()> open;
        bool closeBox;
    } cases[] = {
        {"Find", [&] { w->items().mnuFind->trigger(); }, true},
        {"Open", [&] { w->items().mnuOpenWebLocation->trigger(); }, true},
        {"Object Properties", properties(rect), false},
        {"Link Properties", properties(link), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const Frame f = frameOf(c.open);
        EXPECT_TRUE(f.title.endsWith(QLatin1String(c.title))) << f.title.toStdString();
        EXPECT_EQ(f.flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(f.flags & Qt::WindowTitleHint);
        EXPECT_FALSE(f.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(bool(f.flags & Qt::WindowCloseButtonHint), c.closeBox);
        EXPECT_TRUE(f.fixedSize);
    }
}

} // namespace
