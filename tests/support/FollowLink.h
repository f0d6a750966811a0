#pragma once

#include "TestDoubles.h"

#include "platform/LocalFs.h"
#include "platform/UntrustedLinks.h"
#include "platform/ZlError.h"

#include <functional>
#include <optional>

// What following one link of a trusted page did.
struct Followed
{
    QString question;
    std::optional<FakeShell::Call> started;
    QString refused;
};

// Follows a link of a trusted page as the window does: the one decision, then handing it on; the
// question, if any, gets `answer`, and `whileAsked` happens while it is on screen.
inline Followed follow(const QString& link, const QString& page, MsgBox::Answer answer, bool open = false,
                       const std::function<void()>& whileAsked = {})
{
    testDoubles().reset();
    testDoubles().msgBox.script = {answer};
    if (whileAsked)
        testDoubles().msgBox.whileShown = [&](const MsgBox::Request&) { whileAsked(); };
    Followed out;
    {
        const LocalFs::Readings readings;
        const UntrustedLinks::Decision d = UntrustedLinks::decide({link, open, !open}, page, true);
        try {
            UntrustedLinks::handOn(d, nullptr);
        } catch (const ZlError& e) {
            out.refused = e.description;
        }
    }
    testDoubles().msgBox.whileShown = nullptr;
    if (!testDoubles().msgBox.shown.empty())
        out.question = testDoubles().msgBox.shown.back().text;
    if (!testDoubles().shell.calls.empty())
        out.started = testDoubles().shell.calls.front();
    return out;
}
