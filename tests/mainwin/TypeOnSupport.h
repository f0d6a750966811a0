#pragma once

#include "EditingTestSupport.h"
#include "FocusKeys.h"
#include "XInputDelivery.h"
#include "XKeyboard.h"
#include "support/ModalGuard.h"

#include "lines/frmLineStyle.h"
#include "mainwin/DrawPlane.h"
#include "objects/frmLink.h"
#include "objects/frmObjectStyle.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

// Keystrokes typed one after another, gapMs apart, in the order given however late the program
// comes to each (timers that are all due at once may run in any order); with no gap, all at once.
// Each stroke is timed before it runs, so that one that opens a modal window does not hold up the
// rest. The strokes not yet typed end with the typist.
class Typist
{
public:
    Typist(std::vector<std::function<void()>> strokes, int gapMs)
        : m_strokes(std::move(strokes)), m_gapMs(gapMs)
    {
        QTimer::singleShot(gapMs, &m_context, [this] { next(); });
    }

private:
    void next()
    {
        if (m_gapMs == 0) {
            for (const auto& stroke : m_strokes)
                stroke();
            return;
        }
        const std::size_t now = m_next++;
        if (m_next < m_strokes.size())
            QTimer::singleShot(m_gapMs, &m_context, [this] { next(); });
        if (now < m_strokes.size())
            m_strokes[now]();
    }

    std::vector<std::function<void()>> m_strokes;
    int m_gapMs;
    std::size_t m_next = 0;
    QObject m_context;
};

// Type-to-edit as a user does it: a fresh window, an object or line selected, and keys typed a few
// milliseconds apart from the first one on, which opens the style window. The keys run from
// timers, so they arrive while the window is being built, shown and given the keyboard.
//
// No test's input reaches another: each waits until every key and click it sent has been handled
// before it ends (and its steps before they end), and each starts on a window that holds no earlier
// input and has no window open above it. A window left open fails the test that left it.
class TypeOnTest : public EditingTest
{
protected:
    struct Case
    {
        const char* name;
        std::function<void()> select;
        std::function<QString()> text;
    };

    void SetUp() override
    {
        EditingTest::SetUp();
        const int r = make(ObjectKind::Rectangle, {3000, 3000, 1425, 630}, QStringLiteral("bee"));
        const int l = make(ObjectKind::Link, {6000, 3000, 1215, 1035}, QStringLiteral("l"));
        store().SetLink(ObjectKind::Link, l, QStringLiteral("http://www.x.org"));
        flow().DrawLine(321, ref(r), ref(l), false, false);
        cases = {
            {"rectangle", [this, r] { selectOnly({r}); },
             [this, r] { return store().GetText(ObjectKind::Rectangle, r); }},
            {"link", [this, l] { selectOnly({l}); },
             [this, l] { return store().GetText(ObjectKind::Link, l); }},
            {"line",
             [this] {
                 select().ClearSelectedObjects();
                 flow().setKeyControlDown(false);
                 flow().LineClickOperations(0, 1, false);
             },
             [this] { return flow().Line(0).Text; }},
        };
        ASSERT_TRUE(noWindowLeftOpen()) << "before the test";
        ASSERT_TRUE(XInputDelivery::nothingUnderWay()) << "before the test";
    }

    void TearDown() override { EXPECT_TRUE(inputHandled()) << "at the end of the test"; }

    // The page holds the keyboard of the active window, as after a click on it, and nothing typed
    // or clicked before is still on its way to it.
    ::testing::AssertionResult pageHasKeyboard()
    {
        // What was sent so far lands where it was sent.
        if (::testing::AssertionResult handled = inputHandled(); !handled)
            return handled;
        QApplication::setActiveWindow(w.get());
        if (!FocusKeys::activate(*w))
            return ::testing::AssertionFailure() << "the window did not become active";
        // Keys that the program held for a window that is gone would come now.
        if (::testing::AssertionResult clean = XInputDelivery::nothingUnderWay(); !clean)
            return clean;
        w->drawPlane()->setFocus();
        if (QApplication::focusWidget() != w->drawPlane())
            return ::testing::AssertionFailure() << "the page did not take the keyboard";
        return ::testing::AssertionSuccess();
    }

    // Every key and click sent so far has been handled, and no window is left above the main
    // window: one that is, is closed, and the test fails rather than let what follows run on it.
    static ::testing::AssertionResult inputHandled()
    {
        const ::testing::AssertionResult settled = XKeyboard::settleAll();
        const ::testing::AssertionResult closed = noWindowLeftOpen();
        return settled ? closed : settled;
    }
    static ::testing::AssertionResult noWindowLeftOpen()
    {
        QStringList open = ModalGuard::closeAll();
        for (int i = 0; i < 32 && QApplication::activePopupWidget(); ++i) {
            QWidget* popup = QApplication::activePopupWidget();
            open << QString::fromLatin1(popup->metaObject()->className());
            popup->close();
        }
        if (open.isEmpty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a window was left open and is closed now: "
                                             << open.join(QStringLiteral(", ")).toStdString();
    }

    // The text box of the style window open now, and its OK button.
    static QString typedText()
    {
        QWidget* d = QApplication::activeModalWidget();
        if (auto* o = dynamic_cast<frmObjectStyle*>(d))
            return o->txtLineText->toPlainText();
        if (auto* k = dynamic_cast<frmLink*>(d))
            return k->txtDescription->text();
        if (auto* n = dynamic_cast<frmLineStyle*>(d))
            return n->txtLineText->toPlainText();
        return QStringLiteral("(no window)");
    }
    static QPushButton* okButton()
    {
        QWidget* d = QApplication::activeModalWidget();
        if (auto* o = dynamic_cast<frmObjectStyle*>(d))
            return o->cmdOk;
        if (auto* k = dynamic_cast<frmLink*>(d))
            return k->cmdOk;
        if (auto* n = dynamic_cast<frmLineStyle*>(d))
            return n->cmdOk;
        return nullptr;
    }

    // Sends key i of n from a timer gapMs after key i-1; once the window's text box shows
    // `expected`, or a generous time has passed, OK closes the window. Every wait is bounded: a
    // window still open at the bound is closed, with every modal window above it.
    static ::testing::AssertionResult typeOn(int n, int gapMs, const std::function<void(int)>& send,
                                             const QString& expected)
    {
        ModalGuard guard(kWindowBoundMs);
        std::vector<std::function<void()>> strokes;
        for (int i = 0; i < n; ++i)
            strokes.push_back([=] { send(i); });
        QObject keys;
        const Typist typist(strokes, gapMs);
        QString shown;
        bool closing = false;
        const QDeadlineTimer deadline(kTypingBoundMs);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (typedText() != expected && !deadline.hasExpired())
                return;
            closer.stop();
            shown = typedText();
            closing = true;
            if (QPushButton* ok = okButton())
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                ModalGuard::closeAll();
        });
        QTimer::singleShot(n * gapMs, &keys, [&] { closer.start(5); });
        const bool closed =
            QTest::qWaitFor([&] { return (closing || guard.fired()) && !QApplication::activeModalWidget(); },
                            kWindowBoundMs + 5000);
        closer.stop();
        if (!closed)
            return ::testing::AssertionFailure() << "a modal window stayed open";
        if (::testing::AssertionResult handled = inputHandled(); !handled)
            return handled;
        if (shown != expected)
            return ::testing::AssertionFailure() << "the window showed \"" << shown.toStdString()
                                                 << "\", not \"" << expected.toStdString() << '"';
        return ::testing::AssertionSuccess();
    }

    // A user's steps in the windows that keys open: each step waits until it is ready (looked at
    // every few milliseconds, also inside a window's own event loop) and then acts from a timer of
    // its own, so that a window the act opens runs its loop while the next steps wait. All of it
    // is bounded: at the bound every modal window is closed and the step waited for is named.
    struct Step
    {
        const char* what;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    static ::testing::AssertionResult runSteps(const std::vector<Step>& steps)
    {
        ModalGuard guard(kWindowBoundMs);
        QObject acts;
        std::size_t next = 0;
        std::size_t acted = 0; // the acts that ran to their end: the last one too, before this ends
        QString seen;          // the windows while the last step waited
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!guard.fired())
                seen = windowsNow();
            if (next < steps.size() && steps[next].ready())
                QTimer::singleShot(0, &acts, [&, act = steps[next++].act] {
                    act();
                    ++acted;
                });
        });
        poll.start(5);
        const bool ended = QTest::qWaitFor(
            [&] { return (acted == steps.size() || guard.fired()) && !QApplication::activeModalWidget(); },
            kWindowBoundMs + 5000);
        poll.stop();
        if (next < steps.size())
            return ::testing::AssertionFailure()
                   << "waited in vain for: " << steps[next].what << " (" << seen.toStdString() << ")";
        if (!ended)
            return ::testing::AssertionFailure() << "a modal window stayed open";
        if (::testing::AssertionResult handled = inputHandled(); !handled)
            return handled;
        return ::testing::AssertionSuccess();
    }

    // The modal window open and the window with the keyboard, as a failure names them.
    static QString windowsNow()
    {
        const auto name = [](const QObject* o) {
            return o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("none");
        };
        return QStringLiteral("modal: %1, active: %2, keyboard: %3")
            .arg(name(QApplication::activeModalWidget()), name(QApplication::activeWindow()),
                 QGuiApplication::focusWindow() ? QGuiApplication::focusWindow()->title()
                                                : QStringLiteral("none"));
    }

    static bool hasKeyboard(const QWidget* window)
    {
        return window && window->windowHandle() && QGuiApplication::focusWindow() == window->windowHandle();
    }

    // Generous on a loaded machine, and bounded.
    static constexpr int kTypingBoundMs = 15000;
    static constexpr int kWindowBoundMs = 25000;

    std::vector<Case> cases;
};
