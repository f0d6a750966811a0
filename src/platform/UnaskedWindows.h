#pragma once

#include <QObject>
#include <functional>

// Windows that open on the program's own account: the answer of a check from the network, the
// message of a download that ended. They never come between the user and what the user is doing:
// each opens only while no menu and no modal window is open and no mouse button is held, in the
// order they came; and it opens without taking the keyboard, blocking no window (see
// MsgBox::showOnItsOwn), so that whatever is typed goes on to where it was typed.
class UnaskedWindows
{
public:
    // Runs `open`, which shows the window, at once when the user is free, else as soon as the user
    // is; never once `context` is gone.
    static void show(const QObject* context, std::function<void()> open);

    // Whether a menu or a modal window is open, or a mouse button held.
    static bool userBusy();
};
