#pragma once

#include <QPoint>
#include <gtest/gtest.h>
#include <set>
#include <vector>
#include <xcb/xcb.h>

// A keyboard and mouse of the X server: the keys and clicks are made by the server itself, as a
// user's are, and reach the program through its connection.
//
// What it sends is delivered before it goes: when it ends, the keys and the button it still holds
// are let go, and it waits (bounded) until the server has processed all of it and the program has
// handled every event that came of it, so that none of its input reaches a later test. A test
// step can wait for the same at any time (settle, settleAll).
class XKeyboard
{
public:
    XKeyboard();
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // Presses and releases the key of a Latin-1 character, with Shift where the keyboard needs it.
    void type(char c) { key(static_cast<xcb_keysym_t>(static_cast<unsigned char>(c))); }
    void type(const char* text);
    // Presses and releases the key of a keysym.
    void key(xcb_keysym_t sym);
    // A mnemonic: the key of a letter with Alt held.
    void alt(char c) { with(0xffe9, static_cast<unsigned char>(c)); } // Alt_L
    // The key of a keysym with Alt held, as Alt+Down.
    void altKey(xcb_keysym_t sym) { with(0xffe9, sym); }
    // A shortcut: the key of a letter with Ctrl held.
    void ctrl(char c) { with(0xffe3, static_cast<unsigned char>(c)); } // Control_L
    // Moves the pointer to a point of the screen.
    void pointAt(int x, int y);
    void pointAt(QPoint global) { pointAt(global.x(), global.y()); }
    // Presses or lets go of the left mouse button where the pointer is.
    void button(bool down);

    // Waits until the server has processed everything this keyboard sent and the program has
    // handled every event that came of it.
    ::testing::AssertionResult settle();
    // The same for every keyboard there is now, and for the program's own input when there is
    // none.
    static ::testing::AssertionResult settleAll();

private:
    void with(xcb_keysym_t modifier, xcb_keysym_t sym);
    int code(xcb_keysym_t sym, int level) const;
    void fake(uint8_t type, int key);
    // A round trip on this connection: the server has processed every request sent before it.
    bool processed();

    xcb_connection_t* m_c;
    int m_min = 0;
    int m_perCode = 0;
    std::vector<xcb_keysym_t> m_syms;
    // Pressed and not yet let go.
    std::set<int> m_keysDown;
    bool m_buttonDown = false;
};
