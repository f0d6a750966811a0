#pragma once

// Keys typed while a modal window opens reach that window. A key typed at a window that a newly
// opened modal window blocks goes, in the order typed, to the modal window on top once it holds
// the keyboard (its focus widget: the first box, or the text box of type-to-edit), or is dropped:
// it never lands later in the blocked window or on the page. Keys typed after the key that opens
// a menu go to that menu (its entries chosen by their letters), and those typed after the letter
// that chooses an entry go to the window the entry opens, never to the closed menu.
// The keys held are one run: delivered whole, in order, or dropped whole, when the window they
// wait for has not taken the keyboard a second after it could (it is on screen; the time the
// program takes to open it does not count), when nothing opens for them, or at a click elsewhere.
// A run goes only to the window it was held for or to one opened from that one by a key or a
// click: a modal window that opens meanwhile on its own (the answer of a check from the network, a
// timer's) never takes a key typed before it showed, and with it on top the run is dropped.
// The same holds for every modal window of the program, the property windows as well as the
// font, colour and file windows and the message boxes, also for a window opened from another.
// Two paths, by where the keys come from:
//
// - Keys of an X server (platform xcb, a real display or xvfb): the server sends every key to the
//   window with the X input focus, and the toolkit drops those for a blocked window before any
//   widget sees them. The key events of the X connection are read from the start: those still on
//   their way to a window when a modal window blocks it, and those typed at it until the modal
//   window has the keyboard, are held and then sent to the modal window through the server, ahead
//   of every key typed after them. Keys still on their way to a modal window or a menu when it
//   closed (typed right after the Escape that closed it, or after the letter that chose an entry)
//   go to the window that has the keyboard next, as if typed after a pause. Keys for another
//   program's windows are never taken.
// - Key events sent straight to a widget (QTest, on any platform; the offscreen platform of the
//   tests has no other keys): they bypass the toolkit's modal block, so those sent to a blocked
//   window's widgets go to the focus widget of the modal window on top.
//
// So that a window is there for the keys typed after the key that opens it, a mnemonic clicks its
// button at once; and a modal window that closes gives the keyboard back to the window under it
// (the modal window below, or the one it was opened from), also without a window manager, and on
// X11 before it leaves the screen, so that no key typed right after the one that closed it is lost.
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
