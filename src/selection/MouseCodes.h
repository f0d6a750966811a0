/*
 * Translates Qt's mouse and keyboard state into MouseCode numbers. One function maps the single
 * button behind an event, the other two combine what is held down into one value.
 */
#pragma once

#include "selection/SelectionTypes.h"

#include <Qt>

// Qt's buttons and modifiers as the button and shift codes the page components exchange.
namespace MouseCodes {

inline int button(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return MouseCode::LeftButton;
    case Qt::RightButton:
        return MouseCode::RightButton;
    case Qt::MiddleButton:
        return MouseCode::MiddleButton;
    // Qt::NoButton and extra buttons, such as the back button, end here.
    default:
        return 0;
    }
}

inline int buttons(Qt::MouseButtons held)
{
    // Codes of buttons held together are joined, so a handler that tests for equality with
    // LeftButton does not match while the right button is down too.
    return (held.testFlag(Qt::LeftButton) ? MouseCode::LeftButton : 0) |
           (held.testFlag(Qt::RightButton) ? MouseCode::RightButton : 0) |
           (held.testFlag(Qt::MiddleButton) ? MouseCode::MiddleButton : 0);
}

inline int shift(Qt::KeyboardModifiers modifiers)
{
    return (modifiers.testFlag(Qt::ShiftModifier) ? MouseCode::ShiftBit : 0) |
           (modifiers.testFlag(Qt::ControlModifier) ? MouseCode::CtrlBit : 0) |
           (modifiers.testFlag(Qt::AltModifier) ? MouseCode::AltBit : 0);
}

} // namespace MouseCodes
