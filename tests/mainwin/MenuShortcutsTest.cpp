#include "FocusKeys.h"
#include "MainWinTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "support/DialogScript.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Shortcut
{
    const char* menu; // the menu-bar title the item is found under
    const char* item;
    const char* caption; // none for Undo, whose caption follows what it undoes
    const char* key;
    bool fire; // run here by its key: commands whose dialogs the test doubles answer
};

// Every shortcut the menus give, with the item that carries it.
const Shortcut kShortcuts[] = {
    {"&File", "mnuNew", "&New", "Ctrl+N", true},
    {"&File", "mnuOpen", "&Open...", "Ctrl+O", true},
    {"&File", "mnuPrint", "&Print...", "Ctrl+P", true},
    {"&Edit", "mnuUndo", nullptr, "Ctrl+Z", false},
    {"&Edit", "mnuCut", "Cu&t", "Ctrl+X", false},
    {"&Edit", "mnuCopy", "&Copy", "Ctrl+C", false},
    {"&Edit", "mnuPaste", "&Paste", "Ctrl+V", false},
    {"&Edit", "mnuDelete", "&Delete", "Del", false},
    {"&Edit", "mnuSelectAll", "Select &All", "Ctrl+A", true},
    {"&Edit", "mnuFind", "Find...", "Ctrl+F", true},
    {"&Edit", "mnuFindNext", "Find Next", "F3", true},
    {"&View", "mnuAlwaysBrowserMode", "&Always Browser Mode", "F9", false},
    {"&View", "mnuRefresh", "&Refresh", "F5", true},
    {"F&ormat", "mnuProperties", "&Properties...", "F4", false},
    {"F&ormat", "mnuBringToFront", "&Bring to Front", "Ctrl+J", false},
    {"F&ormat", "mnuSendToBack", "&Send to Back", "Ctrl+K", false},
    {"&Tools", "mnuMyComputer", "&This PC", "F12", true},
};

void eachItem(QMenu* menu, const std::function<void(QAction*)>& f)
{
    for (QAction* a : menu->actions()) {
        f(a);
        if (a->menu())
            eachItem(a->menu(), f);
    }
}

// An item as the user finds it: under its title on the menu bar, in the menu or a submenu.
QAction* onMenuBar(QMenuBar* bar, const QString& title, const QString& name)
{
    QAction* found = nullptr;
    for (QAction* top : bar->actions())
        if (top->text() == title && top->menu())
            eachItem(top->menu(), [&](QAction* a) {
                if (a->objectName() == name)
                    found = a;
            });
    return found;
}

// Where the accelerator letter sits aside.
QString plain(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

class MenuShortcuts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        w = startedWindow();
        ASSERT_TRUE(FocusKeys::activate(*w));
    }
    // The key pressed with the keyboard on the page, as after a click on it.
    void keyOnPage(const QKeySequence& key)
    {
        QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(20, 20));
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(w->drawPlane()));
        const QKeyCombination k = key[0];
        FocusKeys::click(k.key(), k.keyboardModifiers());
    }

    std::unique_ptr<frmMainWin> w;
};

TEST_F(MenuShortcuts, EachItemCarriesItsShortcutAndNoOtherHasOne)
{
    QHash<QString, QKeySequence> given;
    for (const Shortcut& s : kShortcuts) {
        SCOPED_TRACE(s.item);
        QAction* a = onMenuBar(w->menuBar(), QString::fromLatin1(s.menu), QString::fromLatin1(s.item));
        ASSERT_NE(a, nullptr);
        if (s.caption) {
            EXPECT_EQ(plain(a->text()).toStdString(), plain(QString::fromLatin1(s.caption)).toStdString());
        }
        EXPECT_EQ(a->shortcut().toString().toStdString(), s.key);
        given.insert(QString::fromLatin1(s.item), QKeySequence(QString::fromLatin1(s.key)));
    }
    for (QAction* top : w->menuBar()->actions())
        eachItem(top->menu(), [&](QAction* a) {
            if (!a->shortcut().isEmpty()) {
                EXPECT_TRUE(given.contains(a->objectName()))
                    << a->objectName().toStdString() << " " << a->shortcut().toString().toStdString();
            }
        });
}

TEST_F(MenuShortcuts, TheKeysRunTheirItemsFromThePage)
{
    DialogScript cancel; // every dialog a command opens is cancelled
    for (const Shortcut& s : kShortcuts) {
        if (!s.fire)
            continue;
        SCOPED_TRACE(s.item);
        QAction* a = onMenuBar(w->menuBar(), QString::fromLatin1(s.menu), QString::fromLatin1(s.item));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->isEnabled());
        int runs = 0;
        const auto counted = QObject::connect(a, &QAction::triggered, [&] { ++runs; });
        keyOnPage(QKeySequence(QString::fromLatin1(s.key)));
        QObject::disconnect(counted);
        EXPECT_EQ(runs, 1);
    }
    // The hidden Open Web Location item keeps its key.
    QAction* web = onMenuBar(w->menuBar(), QStringLiteral("&File"), QStringLiteral("mnuOpenWebLocation"));
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(web->isVisible());
    int shown = 0;
    cancel.work = [&](QDialog&) { ++shown; };
    keyOnPage(QKeySequence(QStringLiteral("Ctrl+L")));
    EXPECT_EQ(shown, 1);
}

} // namespace
