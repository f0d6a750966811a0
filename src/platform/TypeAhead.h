#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWidget;

// Keeps the keys a user types on while a modal dialog opens and hands them, in order, to the
// dialog. Until the dialog holds the keyboard the keys still go to the window the user typed into
// (the page), which the dialog already blocks. Two paths, by where the keys come from:
//
// - Keys of an X server (platform xcb, a real display or xvfb): the server sends every key to the
//   window with the X input focus, and the toolkit drops those for a blocked window before any
//   widget sees them. watchKeys() therefore reads the key events of the X connection from the
//   start: the keys still on their way to the page when the dialog opens and those typed until
//   the dialog has the keyboard are held, then sent to the dialog through the server, ahead of
//   every key typed after them. The hold ends for good once the dialog has the keyboard and the
//   held keys have reached it. Keys for any window other than the page (the dialog itself once
//   nothing is held, a window opened from it, another program's window) are never taken. Keys
//   still on their way to the dialog when it closed, typed right after an Escape that cancelled
//   it, would be lost there: they go to the page once it has the keyboard again, as if typed
//   after a pause, so that the next one may open the dialog again.
// - Key events sent straight to a widget (QTest, on any platform; the offscreen platform of the
//   tests has no other keys): they bypass the toolkit's modal block, so those sent to the page's
//   widgets are passed to the dialog's text box at once, until the dialog has the keyboard.
//
// Other window systems (Wayland) drop the keys typed before the dialog has the keyboard; nothing
// here holds them. Lives for one run of the dialog.
class TypeAhead : public QObject
{
    Q_OBJECT
public:
    TypeAhead(QDialog& dialog, QWidget& box);
    ~TypeAhead() override;
    TypeAhead(const TypeAhead&) = delete;
    TypeAhead& operator=(const TypeAhead&) = delete;

    // Starts watching the key events of the X server, once per process; nothing on other
    // platforms. Called before the first key that may open a dialog.
    static void watchKeys();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dialogHasKeyboard() const;

    QDialog& m_dialog;
    QPointer<QWidget> m_box;
    QPointer<QWidget> m_page; // the window typed into, which the dialog blocks
    bool m_routing = true;    // keys sent to the page's widgets go to the box
};
