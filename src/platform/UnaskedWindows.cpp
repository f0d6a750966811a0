/*
 * Opens windows the user did not ask for in the order requested, each once no modal window, popup
 * or pressed mouse button is in the way. What cannot open at once stays queued, and a timer looks
 * again until the queue is empty.
 */
#include "UnaskedWindows.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace {

constexpr int kLookAgainMs = 50;

struct Waiting
{
    QPointer<const QObject> context;
    std::function<void()> open;
};

struct Gate
{
    std::deque<Waiting> waiting;
    QTimer lookAgain;

    Gate()
    {
        lookAgain.setInterval(kLookAgainMs);
        QObject::connect(&lookAgain, &QTimer::timeout, [this] { openWaiting(); });
    }

    void openWaiting()
    {
        while (!waiting.empty() && !UnaskedWindows::userBusy()) {
            // Off the queue before it opens: open() may run an event loop in which this function
            // is entered again.
            Waiting next = std::move(waiting.front());
            waiting.pop_front();
            // A context destroyed meanwhile, or null from the start, drops the request unopened.
            if (next.context)
                next.open();
        }
        std::erase_if(waiting, [](const Waiting& w) { return !w.context; });
        if (waiting.empty())
            lookAgain.stop();
        else if (!lookAgain.isActive())
            lookAgain.start();
    }
};

Gate& gate()
{
    static Gate* g = new Gate; // lives as long as the process: its timer outlives any window
    return *g;
}

} // namespace

void UnaskedWindows::show(const QObject* context, std::function<void()> open)
{
    gate().waiting.push_back({context, std::move(open)});
    gate().openWaiting();
}

bool UnaskedWindows::userBusy()
{
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           QGuiApplication::modalWindow() || QGuiApplication::mouseButtons() != Qt::NoButton;
}
