#pragma once

#include "TestDoubles.h"

#include "base/ZlError.h"
#include "files/LocalFs.h"
#include "platform/UntrustedLinks.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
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

// Follows the link twice, answering No, then Yes. With `why` empty it starts unasked; otherwise the
// question gives `why` on a line of its own, No starts nothing and Yes starts the command. Either way
// what starts is `started`: the program, then each argument (one handed on by its handle as its
// file's name). What the Yes did, for a test to look at further.
inline Followed expectJudged(const QString& link, const QString& page, bool open, const QString& why,
                             const QStringList& started)
{
    const Followed no = follow(link, page, MsgBox::Answer::No, open);
    if (why.isEmpty()) {
        EXPECT_TRUE(no.question.isEmpty()) << no.question.toStdString();
        EXPECT_TRUE(no.started) << no.refused.toStdString();
        if (no.started) {
            EXPECT_EQ(QStringList(no.started->target) + no.started->arguments, started);
        }
        return no;
    }
    EXPECT_TRUE(no.question.contains(QStringLiteral("\r\n") + why))
        << no.question.toStdString() << no.refused.toStdString() << "\nnames no\n"
        << why.toStdString();
    EXPECT_FALSE(no.started);
    const Followed yes = follow(link, page, MsgBox::Answer::Yes, open);
    EXPECT_TRUE(yes.started) << yes.refused.toStdString();
    if (yes.started) {
        EXPECT_EQ(QStringList(yes.started->target) + yes.started->arguments, started);
    }
    return yes;
}
