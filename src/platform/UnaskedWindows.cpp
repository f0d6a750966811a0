#include "UnaskedWindows.h"

#include "TypeAhead.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <vector>

namespace {

constexpr int kLookAgainMs = 50;

struct Waiting
{
    QPointer<const QObject> context;
    std::function<void()> open;
};

struct Shown
{
    QPointer<QWindow> window;
    QElapsedTimer since;
};

// Notes the first modal window that shows while a window is opened on the program's own account.
class ShowWatch : public QObject
{
public:
    explicit ShowWatch(std::vector<Shown>& shown) : m_shown(shown) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    ShowWatch(const ShowWatch&) = delete;
    ShowWatch& operator=(const ShowWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWindowType() || m_noted)
            return false;
        auto* window = static_cast<QWindow*>(watched);
        if (window->modality() == Qt::NonModal)
            return false;
        m_noted = true;
        std::erase_if(m_shown, [](const Shown& s) { return !s.window || !s.window->isVisible(); });
        m_shown.push_back({window, {}});
        m_shown.back().since.start();
        return false;
    }

private:
    std::vector<Shown>& m_shown;
    bool m_noted = false;
};

struct Gate
{
    std::deque<Waiting> waiting;
    std::vector<Shown> shown;
    QTimer lookAgain;
    bool opening = false;

    Gate()
    {
        lookAgain.setInterval(kLookAgainMs);
        QObject::connect(&lookAgain, &QTimer::timeout, [this] { openWaiting(); });
    }

    void openWaiting()
    {
        while (!waiting.empty() && !opening && !UnaskedWindows::userBusy()) {
            Waiting next = std::move(waiting.front());
            waiting.pop_front();
            if (!next.context)
                continue;
            opening = true;
            {
                ShowWatch watch(shown);
                next.open();
            }
            opening = false;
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

const Shown* shownOf(const QWindow* window)
{
    for (const Shown& s : gate().shown)
        if (window && s.window == window && window->isVisible())
            return &s;
    return nullptr;
}

} // namespace

void UnaskedWindows::show(const QObject* context, std::function<void()> open)
{
    gate().waiting.push_back({context, std::move(open)});
    gate().openWaiting();
}

bool UnaskedWindows::userBusy()
{
    // A window that opened on its own is on screen: the next one waits for it too.
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           QGuiApplication::modalWindow() || TypeAhead::keysOnTheirWay();
}

bool UnaskedWindows::isUnasked(const QWindow* window)
{
    return shownOf(window) != nullptr;
}

bool UnaskedWindows::takesKeys(const QWindow* window)
{
    const Shown* s = shownOf(window);
    return !s || s->since.elapsed() >= kNoKeysMs;
}
