#pragma once

// Keys typed ahead, while a window opens or closes, reach the window they were typed for.
//
// One idea: a key that its window cannot take now (a modal window has just blocked it, or it has
// closed: a menu whose entry was chosen, a window closed by the key before) starts a run. The run
// holds that key and every key typed after it, in the order typed, and hands them all to the
// window that takes the keyboard next (the modal window the user opened above, or the window
// under the one that closed) once it has the keyboard; it drops them all when that window has not
// taken the keyboard a second after it could, when the window it waits for is gone, or at a click
// elsewhere. Nothing else is held: a key for a window that takes it never starts a run, and a
// popup other than a menu (a completion list) takes every key, open or just closed, for the
// window it belongs to.
//
// Two paths, by where the keys come from:
// - Keys of an X server (platform xcb): the toolkit reads the keys from the connection ahead of
//   handing them out, and drops those for a window that a modal window has blocked meanwhile. The
//   run is taken from the connection's events and sent back through the server to its window.
// - Key events sent straight to a widget (QTest, any platform): those for a window a modal window
//   blocks go to the focus widget of the modal window on top.
//
// Besides, so that a window is there for the keys typed after the key that opens it, a mnemonic
// clicks its button at once; and a modal window that closes gives the keyboard back to the window
// under it, also without a window manager, on X11 before it leaves the screen. On X11 a completion
// list never takes the keyboard from the window it belongs to, however fast it opens and closes;
// a drop-down list has it while it is open, as the toolkit knows, so that the key that closes the
// list (Return, Escape) is the list's alone and never the dialog's as well.
//
// Other window systems (Wayland) drop the keys typed before the window has the keyboard; nothing
// here holds them.
class TypeAhead
{
public:
    // Starts watching the keys, once per process, and puts the watch ahead of the application's
    // other event filters, so that a key for a blocked window reaches none of them. Called before
    // the first key that may open a modal window, and again before each window the program runs.
    static void watchKeys();
};
