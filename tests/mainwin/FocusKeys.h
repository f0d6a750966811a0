#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// Keys as a user's arrive: at the focus widget of the active window, with the window's shortcuts
// competing for them first.
namespace FocusKeys {

// Shows the window and makes it the active one, so that its shortcuts are live.
inline bool activate(QWidget& window)
{
    window.show();
    window.raise();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Where the system delivers a key: an open menu, else the focus widget, else the active window
// itself.
inline QWidget* target()
{
    if (QWidget* menu = QApplication::activePopupWidget())
        return menu->focusWidget() ? menu->focusWidget() : menu;
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : QApplication::activeWindow();
}

// One key; without a text the key's own character is sent, as QTest derives it.
inline void click(Qt::Key key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    QWidget* to = target();
    ASSERT_NE(to, nullptr) << "no active window to take the key";
    if (text.isEmpty())
        QTest::keyClick(to, key, mods);
    else
        QTest::sendKeyEvent(QTest::Click, to, key, text, mods);
}

// Typed text, each character to wherever the focus is when it is typed.
inline void type(const QString& text)
{
    QWidget* to = target();
    ASSERT_NE(to, nullptr) << "no active window to take the keys";
    QTest::keyClicks(to, text);
}

} // namespace FocusKeys
