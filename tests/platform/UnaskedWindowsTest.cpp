#include "platform/UnaskedWindows.h"

#include "support/ModalGuard.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What keeps the user busy, begun and ended as the user does.
struct Busy
{
    const char* name;
    std::function<void(QWidget&)> begin;
    std::function<void(QWidget&)> end;
};

// Windows that come on their own while the user is in a menu, a modal window or a mouse press
// open only once the user is out of it, in the order they came; one whose owner went meanwhile
// never opens.
TEST(UnaskedWindows, WaitForTheUserAndComeInOrder)
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    QDialog dialog(&window);
    dialog.setModal(true);
    const Busy cases[] = {
        {"a menu", [&](QWidget&) { menu.popup(window.mapToGlobal(QPoint(10, 10))); },
         [&](QWidget&) { menu.close(); }},
        {"a modal window", [&](QWidget&) { dialog.show(); }, [&](QWidget&) { dialog.reject(); }},
        {"a mouse button held", [](QWidget& w) { QTest::mousePress(&w, Qt::LeftButton, {}, QPoint(50, 50)); },
         [](QWidget& w) { QTest::mouseRelease(&w, Qt::LeftButton, {}, QPoint(60, 60)); }},
    };
    for (const Busy& c : cases) {
        SCOPED_TRACE(c.name);
        ModalGuard guard(20000);
        c.begin(window);
        ASSERT_TRUE(UnaskedWindows::userBusy());
        QStringList opened;
        QObject owner;
        auto gone = std::make_unique<QObject>();
        UnaskedWindows::show(&owner, [&] { opened << "first"; });
        UnaskedWindows::show(gone.get(), [&] { opened << "gone"; });
        UnaskedWindows::show(&owner, [&] { opened << "second"; });
        gone.reset();
        // Several of the looks the waiting windows take.
        QTest::qWait(200);
        EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
        c.end(window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return opened.size() == 2; }, 5000));
        EXPECT_EQ(opened, QStringList({"first", "second"}));
    }
}

// With nothing in the way, a window opens at once.
TEST(UnaskedWindows, OpenAtOnceWhenTheUserIsFree)
{
    ASSERT_FALSE(UnaskedWindows::userBusy());
    QObject owner;
    bool opened = false;
    UnaskedWindows::show(&owner, [&] { opened = true; });
    EXPECT_TRUE(opened);
}

} // namespace
