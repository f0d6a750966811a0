#pragma once

#include <QObject>
#include <functional>

class QWindow;

// Windows that open on the program's own account: the answer of a check from the network, the
// message of a download that ended. They never come between the user and a window the user asked
// for: each opens only once no menu, no modal window and no keys typed ahead for one are open or
// on their way, in the order they came; and once on screen it takes no key for half a second, so
// that a word being typed elsewhere cannot answer it.
class UnaskedWindows
{
public:
    // Runs `open`, which shows the window, at once when the program is free, else as soon as it
    // is; never once `context` is gone.
    static void show(const QObject* context, std::function<void()> open);

    // Whether a window the user asked for is open or opening.
    static bool userBusy();

    // The modal windows that `open` showed, while they are open.
    static bool isUnasked(const QWindow* window);
    // Whether the window takes keys now: all do but one that opened on its own a moment ago.
    static bool takesKeys(const QWindow* window);

    static constexpr int kNoKeysMs = 500;
};
