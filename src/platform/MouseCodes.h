#pragma once

#include <Qt>

// Mouse buttons and shift bits as the page components, the object store and the window pass them.
namespace MouseCode {
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
constexpr int MiddleButton = 4;
constexpr int ShiftBit = 1;
constexpr int CtrlBit = 2;
constexpr int AltBit = 4;
} // namespace MouseCode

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
    default:
        return 0;
    }
}

inline int buttons(Qt::MouseButtons held)
{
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
