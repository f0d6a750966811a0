/*
 * Fakes keys, pointer moves and clicks with the XTEST extension, on a connection of its own. The
 * constructor copies the server's keyboard mapping, key() and with() look key codes up in it
 * through code(), and fake() sends each press or release while keeping the set of held keys. The
 * destructor lets go of whatever that set still holds and settles before it disconnects. A list
 * shared by the live keyboards lets settleAll() cover them together.
 */
#include "XKeyboard.h"

#include "XInputDelivery.h"

#include <cstdlib>
#include <xcb/xtest.h>

namespace {

// The keyboards there are now, so that a test step can wait for all of their input.
std::vector<XKeyboard*>& keyboards()
{
    static std::vector<XKeyboard*> all;
    return all;
}

} // namespace

XKeyboard::XKeyboard() : m_c(xcb_connect(nullptr, nullptr))
{
    const xcb_setup_t* setup = xcb_get_setup(m_c);
    m_min = setup->min_keycode;
    // Both ends count: codes 8 to 255 make 248, which still fits the request's 8-bit field.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto* reply = xcb_get_keyboard_mapping_reply(
        m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    if (reply) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
        m_perCode = reply->keysyms_per_keycode;
        m_syms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(reply));
        std::free(reply);
    }
    keyboards().push_back(this);
}

XKeyboard::~XKeyboard()
{
    // A key or the button still held (a test that ended half way) would go on holding it in the
    // next test.
    for (const int key : m_keysDown)
        xcb_test_fake_input(m_c, XCB_KEY_RELEASE, static_cast<uint8_t>(key), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                            0);
    m_keysDown.clear();
    if (m_buttonDown)
        button(false);
    xcb_flush(m_c);
    // Needs the open connection, so it comes before the disconnect, and after the releases above
    // so that it waits for them too.
    EXPECT_TRUE(settle()) << "the input of the X keyboard of this test";
    std::erase(keyboards(), this);
    xcb_disconnect(m_c);
}

void XKeyboard::type(const char* text)
{
    for (; *text; ++text)
        type(*text);
}

void XKeyboard::key(xcb_keysym_t sym)
{
    const int shift = code(0xffe1, 0); // Shift_L
    // Level 0 goes first, so Shift is pressed only for a symbol not found without it. In a row of
    // a and A, 'a' matches at level 0 and 'A' at level 1.
    for (int level : {0, 1}) {
        const int key = code(sym, level);
        if (key < 0)
            continue;
        if (level)
            fake(XCB_KEY_PRESS, shift);
        fake(XCB_KEY_PRESS, key);
        fake(XCB_KEY_RELEASE, key);
        if (level)
            fake(XCB_KEY_RELEASE, shift);
        xcb_flush(m_c);
        return;
    }
    ADD_FAILURE() << "no key for keysym " << sym;
}

void XKeyboard::pointAt(int x, int y)
{
    // Detail 0 makes the coordinates absolute on the root window instead of relative to the
    // pointer.
    xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME,
                        xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    xcb_flush(m_c);
}

void XKeyboard::button(bool down)
{
    xcb_test_fake_input(m_c, down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
    m_buttonDown = down;
    xcb_flush(m_c);
}

::testing::AssertionResult XKeyboard::settle()
{
    if (!processed())
        return ::testing::AssertionFailure() << "the X server did not answer in time";
    return XInputDelivery::settle();
}

::testing::AssertionResult XKeyboard::settleAll()
{
    // Separate connections share no order of requests, so each needs its own round trip before the
    // program's input is settled.
    for (XKeyboard* k : keyboards())
        if (!k->processed())
            return ::testing::AssertionFailure() << "the X server did not answer in time";
    return XInputDelivery::settle();
}

void XKeyboard::with(xcb_keysym_t modifier, xcb_keysym_t sym)
{
    const int held = code(modifier, 0);
    fake(XCB_KEY_PRESS, held);
    key(sym);
    fake(XCB_KEY_RELEASE, held);
    xcb_flush(m_c);
}

int XKeyboard::code(xcb_keysym_t sym, int level) const
{
    // The symbols lie in rows of m_perCode, one row for each key code. With 7 in a row and a
    // lowest code of 8, i = 14 at level 1 reads entry 15 and gives 8 + 14 / 7 = 10. Without a
    // mapping m_perCode is 0 and the loop ends at once instead of standing still.
    for (std::size_t i = 0; m_perCode > level && i + level < m_syms.size(); i += m_perCode)
        if (m_syms[i + level] == sym)
            return m_min + static_cast<int>(i / m_perCode);
    return -1;
}

void XKeyboard::fake(uint8_t type, int key)
{
    xcb_test_fake_input(m_c, type, static_cast<uint8_t>(key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    if (type == XCB_KEY_PRESS)
        m_keysDown.insert(key);
    else
        m_keysDown.erase(key);
}

bool XKeyboard::processed()
{
    return XInputDelivery::processed(m_c);
}
