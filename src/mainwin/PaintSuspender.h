#pragma once

#include "MainWinState.h"

// Holds the page's rendering off for its scope and gives back what was there before, so that
// suspensions nest and no early return or exception leaves the page frozen. It is the only writer
// of MainWinState::bRepaintEnabled.
class PaintSuspender
{
public:
    explicit PaintSuspender(MainWinState& state) : m_state(state), m_was(state.bRepaintEnabled)
    {
        m_state.bRepaintEnabled = false;
    }
    ~PaintSuspender() { restore(); }
    PaintSuspender(const PaintSuspender&) = delete;
    PaintSuspender& operator=(const PaintSuspender&) = delete;

    // Gives rendering back before the scope ends, for a render that must follow at once.
    void restore()
    {
        if (!m_active)
            return;
        m_active = false;
        m_state.bRepaintEnabled = m_was;
    }

    // The window turns rendering on once, when its start-up is complete.
    static void startRendering(MainWinState& state) { state.bRepaintEnabled = true; }

private:
    MainWinState& m_state;
    bool m_was;
    bool m_active = true;
};
