#pragma once

#include <QString>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

// The program's side of the input an X server delivers to it. Keys and clicks reach the program
// through its connection and are handed out later by the event loop; one sent near the end of a
// test may still be on its way when the next test has opened its window, and land there. A marker
// that the program sends itself through the server comes back behind every event the server had
// for it by then, so once the event loop has handed the marker out (and turned once more, for the
// events it took in ahead of it), everything before it has been handled.
//
// All of it does nothing where the program does not run on an X server.
class XInputDelivery
{
public:
    // Until a round trip through the server brings no more input, every event the server has for
    // the program is taken in and handed out, and so is whatever those lead to (keys that the
    // program holds and sends back to itself). Keys, clicks and pointer moves are handled as
    // usual; with `discard`, none of them reaches the program and the failure names them.
    // Bounded: a marker that does not come back, or input that never stops, fails.
    static ::testing::AssertionResult settle(bool discard = false);

    // A settle() in which any input at all is a failure: the start of a test, when nothing it
    // sent can be under way yet. What came is dropped.
    static ::testing::AssertionResult nothingUnderWay();

    // A round trip on a connection, bounded: the server has processed every request sent on it
    // before. It generates the events of a fake key or click as it processes the request, so once
    // it has answered, those are on their way to the program.
    static bool processed(xcb_connection_t* c);

    // Whether there is an X server to settle with.
    static bool onX11();
};
