#include "TypeAhead.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

const QWidget* widgetOf(const QWindow* window)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto it = std::find_if(windows.begin(), windows.end(),
                                 [window](const QWidget* w) { return w->windowHandle() == window; });
    return it != windows.end() ? *it : nullptr;
}

bool isMenu(const QWindow* window)
{
    return qobject_cast<const QMenu*>(widgetOf(window));
}

// A completion list gives its focus to the box it completes: it never has the keyboard of its own.
bool givesItsFocusAway(const QWindow* window)
{
    const QWidget* widget = widgetOf(window);
    return widget && widget->focusProxy();
}

// A popup other than a menu (a completion list, a drop-down list) belongs to the window of the
// widget it serves: the keys typed at it are that window's. It is never a reason to hold a key: the
// toolkit delivers the keys typed at it in order, a completion list hands every one on to its box,
// open or just closed, and a drop-down list takes those typed while it is open. It may close and
// open again between two keys, and the toolkit may even give it the keyboard after it closed.
bool handsKeysOn(const QWindow* window)
{
    return window && window->type() == Qt::Popup && !isMenu(window);
}

// The last window that had the keyboard, popups that hand their keys on aside: the window those
// popups belong to. The toolkit's active window is no guide: it becomes such a popup when the
// popup gets the keyboard after it closed.
QPointer<QWindow>& lastKeysWindow()
{
    static QPointer<QWindow> window;
    return window;
}

void keyboardMoved(QWindow* to)
{
    if (to && !handsKeysOn(to))
        lastKeysWindow() = to;
}

// The window whose keys those typed at `window` are.
QWindow* keysWindow(QWindow* window)
{
    if (!handsKeysOn(window))
        return window;
    QWindow* owner = lastKeysWindow();
    return owner ? owner : window;
}

bool hasKeyboard(const QWindow* window)
{
    return window && window->isVisible() && keysWindow(QGuiApplication::focusWindow()) == window;
}

// Whether the modal window on top blocks the window, as the toolkit decides it: an application
// modal one blocks every window but itself and those it owns, a window-modal one only the windows
// it belongs to; popups and tips are never blocked.
bool blocked(const QWindow* window)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!window || !modal || window == modal || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
        return false;
    if (modal->isAncestorOf(window, QWindow::IncludeTransients))
        return false;
    if (modal->modality() == Qt::WindowModal)
        return window->isAncestorOf(modal, QWindow::IncludeTransients);
    return true;
}

// What the toolkit does with keys and the keyboard in any window system:
// - A dialog that closes with the keyboard gives it back to the window it was opened from.
//   A window manager does so too; without one the keyboard would stay with no window and the keys
//   typed on would go nowhere.
// - A mnemonic clicks its button at once. The toolkit shows the button pressed and clicks it a
//   tenth of a second later, when the keys typed after the mnemonic have already gone to the window
//   of the button instead of the window the click opens.
// - Key events sent straight to a widget (QTest) bypass the toolkit's modal block: those for a
//   blocked window go to the focus widget of the modal window.
class KeyWatch : public QObject
{
public:
    using QObject::QObject;

    static KeyWatch*& instance()
    {
        static KeyWatch* watch = nullptr;
        return watch;
    }
    ~KeyWatch() override { instance() = nullptr; }
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide && watched->isWindowType()) {
            giveKeyboardBack(*static_cast<const QWindow*>(watched));
            return false;
        }
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        if (!key && type != QEvent::Shortcut && type != QEvent::ShortcutOverride)
            return false;
        if (type == QEvent::Shortcut)
            return mnemonic(watched, *static_cast<const QShortcutEvent*>(event));
        if (!key || !qobject_cast<QWidget*>(watched) || !blocked(windowOf(watched)))
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* to = modal && modal->focusWidget() ? modal->focusWidget() : modal;
        if (!to)
            return true; // a modal window without widgets: nowhere for the key to go
        const auto* typed = static_cast<const QKeyEvent*>(event);
        QKeyEvent copy(type, typed->key(), typed->modifiers(), typed->nativeScanCode(),
                       typed->nativeVirtualKey(), typed->nativeModifiers(), typed->text(),
                       typed->isAutoRepeat(), typed->count());
        QCoreApplication::sendEvent(to, &copy);
        return true;
    }

private:
    static const QWindow* windowOf(const QObject* watched)
    {
        if (watched->isWindowType())
            return static_cast<const QWindow*>(watched);
        const auto* widget = qobject_cast<const QWidget*>(watched);
        return widget ? widget->window()->windowHandle() : nullptr;
    }

    static void giveKeyboardBack(const QWindow& closed)
    {
        QWindow* from = closed.transientParent();
        const QWindow* focus = QGuiApplication::focusWindow();
        const bool dialog = closed.modality() != Qt::NonModal || closed.type() == Qt::Dialog;
        if (dialog && from && from->isVisible() && (!focus || focus == &closed))
            from->requestActivate();
    }

    // An ambiguous mnemonic only moves the keyboard to its button: the toolkit does that.
    static bool mnemonic(QObject* watched, const QShortcutEvent& event)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || event.isAmbiguous() || !button->isEnabled() ||
            event.key() != QKeySequence::mnemonic(button->text()))
            return false;
        button->click();
        return true;
    }
};

#if QT_CONFIG(xcb)

// The run of an X server's keys (see TypeAhead.h).
//
// The toolkit turns every event waiting on the connection into its own events at once and hands
// them out later: a key that opens a modal window may have keys behind it already read for the
// window it blocks, which the toolkit then drops; a key that closes a window or a menu may have
// keys behind it read for that window, which would be lost there or choose the closed menu's
// entries. So each key the toolkit is let have is kept (m_passed) until it hands it out; such a
// key that the toolkit would drop or lose, and every key let through after it, joins the run: the
// toolkit's copies of those are taken away as it hands them out.
//
// The run's keys wait in m_held until the window they go to has the keyboard; then they are sent
// back through the server to that window, which returns them behind any key typed before they
// were sent and ahead of any typed after (m_inFlight). While any are held or on their way, every
// key typed for the window they go to joins them, so that none overtakes another.
class X11KeyHold : public QObject, public QAbstractNativeEventFilter
{
public:
    static X11KeyHold*& instance()
    {
        static X11KeyHold* hold = nullptr;
        return hold;
    }

    explicit X11KeyHold(xcb_connection_t* connection) : QObject(qApp), m_connection(connection)
    {
        m_clock.start();
        m_tick.setInterval(int(kTickMs));
        connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { moveOn(); });
    }
    // The native filter removes itself from the application.
    ~X11KeyHold() override { instance() = nullptr; }
    X11KeyHold(const X11KeyHold&) = delete;
    X11KeyHold& operator=(const X11KeyHold&) = delete;

    bool running() const { return !m_held.empty() || !m_inFlight.empty(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) {
            keyboardOfTheWindowItBelongsTo(*static_cast<xcb_focus_in_event_t*>(message));
            return false;
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        xcb_key_press_event_t key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        const bool sent = key.response_type & 0x80;
        key.response_type &= 0x7f;
        const QWindow* to = keysWindow(windowOf(key.event));
        if (sent) {
            if (m_inFlight.empty() || !sameKey(m_inFlight.front().event, key))
                return false; // another program's
            Key back = m_inFlight.front();
            m_inFlight.pop_front();
            m_flightWaited = 0;
            back.event = key;
            // Its window closed, or was blocked, while it was on its way; or a key typed before it
            // is held again.
            const bool again = !canTake(to) || (!m_held.empty() && m_held.front().typed < back.typed);
            const bool taken = again ? hold(back) : pass(back);
            moveOn();
            return taken;
        }
        // A run starts with a key its window cannot take; every key typed after it joins it, whatever
        // window it was typed at, so that none overtakes the run's keys on their way back.
        const Key typed{key, m_next++};
        const bool taken = (running() || !canTake(to)) ? hold(typed) : pass(typed);
        moveOn();
        return taken;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowUnblocked && watched->isWindowType()) {
            keyboardBackBeforeClosing(*static_cast<QWindow*>(watched));
            return false;
        }
        // The keys let through to a window that a modal window now blocks would be dropped.
        if (type == QEvent::WindowBlocked && watched->isWindowType()) {
            const auto lost = std::find_if(m_passed.begin(), m_passed.end(), [](const Key& k) {
                return !k.taken && !k.inHand && blocked(keysWindow(windowOf(k.event.event)));
            });
            takeFrom(lost);
            moveOn();
            return false;
        }
        if (!event->spontaneous())
            return false;
        // A click elsewhere takes the user's mind off what the held keys were typed for.
        if (type == QEvent::MouseButtonPress && watched->isWindowType() && !m_held.empty() &&
            keysWindow(static_cast<QWindow*>(watched)) != target()) {
            dropRun();
            return false;
        }
        // The toolkit checks a key press for a shortcut before it hands it out: the key is in hand
        // now, and a shortcut that opens a window has used it. One taken for the run does nothing.
        if (type == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const auto it = handling(*key, XCB_KEY_PRESS);
            if (it == m_passed.end())
                return false;
            if (it->taken) {
                key->accept();
                return true;
            }
            // Kept until the key is handed out or the next one is: the check goes to each widget
            // the key would reach, and the same key may follow at the same time.
            it->inHand = true;
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto it = handling(*static_cast<const QKeyEvent*>(event),
                                 type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE);
        if (it == m_passed.end())
            return false;
        if (it->taken) {
            m_passed.erase(it);
            return true;
        }
        // A key reaching a window after it closed (typed right after the key that closed it, or
        // after the letter that chose a menu's entry) would be lost there, or choose the closed
        // menu's entries.
        const auto* at = static_cast<const QWindow*>(watched);
        if (!at->isVisible() && !handsKeysOn(at)) {
            it->inHand = false;
            takeFrom(it);
            m_passed.erase(it);
            moveOn();
            return true;
        }
        m_passed.erase(it);
        return false;
    }

private:
    struct Key
    {
        xcb_key_press_event_t event;
        quint64 typed; // its place among the keys typed
        // Let through, and joined the run since: the toolkit's copy is taken away.
        bool taken = false;
        // Being handed out: checked for a shortcut, which may have used it.
        bool inHand = false;
    };

    // Held keys never wait longer than this for the window they go to, counted from when it is on
    // screen; the time the program itself takes to open the windows the keys ask for does not
    // count. Keys sent back that the server has not returned after this long are not coming.
    static constexpr qint64 kLatestMs = 1000;
    static constexpr qint64 kTickMs = 50;
    static constexpr std::size_t kPassedLimit = 256;

    static bool sameKey(const xcb_key_press_event_t& a, const xcb_key_press_event_t& b)
    {
        return a.response_type == b.response_type && a.detail == b.detail && a.time == b.time;
    }

    // The top-level window of an X window of this program, if it is one.
    static QWindow* windowOf(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        for (QWindow* w : windows) {
            if (!w->handle() || static_cast<xcb_window_t>(w->winId()) != id)
                continue;
            while (w->parent())
                w = w->parent();
            return w;
        }
        return nullptr;
    }

    // A popup that hands its keys on takes the server's keyboard as it opens and gives it back as
    // it closes, and the toolkit follows. A drop-down list has the keyboard while it is open, and
    // the toolkit must know it: a key that closes the list as the toolkit checks it for a shortcut
    // (Return, Escape, F4, Alt+Down) then stays with the list, where it would otherwise go on to
    // the dialog, choose its default button or cancel it, or open the list again.
    // But a popup may open and close again between two keys, before the toolkit has read that it
    // took the keyboard: the toolkit would then make the closed popup its active window for a
    // moment, where the window the popup belongs to loses its focus. So the word that a closed
    // popup has or lost the keyboard is taken for the window it belongs to. A completion list is
    // no window of its own for the keyboard at all: its word is the window's also while it is
    // open, since the toolkit may hand the word out only after the next key has closed the list
    // (Save As, its name box without the focus for that moment, would write over the name typed
    // so far whatever file the name with its suffix names).
    static void keyboardOfTheWindowItBelongsTo(xcb_focus_in_event_t& focus)
    {
        QWindow* at = windowOf(focus.event);
        if (!handsKeysOn(at) || (at->isVisible() && !givesItsFocusAway(at)))
            return;
        const QWindow* owner = keysWindow(at);
        if (owner != at && owner->isVisible() && owner->handle())
            focus.event = static_cast<xcb_window_t>(owner->winId());
    }

    // Whether the toolkit would hand a key for the window out there: it is on screen and no modal
    // window blocks it.
    static bool canTake(const QWindow* window) { return window && window->isVisible() && !blocked(window); }

    // The window the run goes to: the modal window on top (the one the user opened above the
    // window its keys were typed for), or else the one that has the keyboard (the window under the
    // one that closed).
    static QWindow* target()
    {
        QWindow* to = QGuiApplication::modalWindow();
        if (!to)
            to = keysWindow(QGuiApplication::focusWindow());
        return to && to->isVisible() ? to : nullptr;
    }

    bool pass(const Key& key)
    {
        // The toolkit dropped its copy of a key taken for the run: this one is the run's, sent on.
        std::erase_if(m_passed, [&](const Key& k) { return k.taken && sameKey(k.event, key.event); });
        m_passed.push_back(key);
        if (m_passed.size() > kPassedLimit)
            m_passed.pop_front();
        return false;
    }

    // Adds a key to the run, at its place among the keys typed.
    bool hold(const Key& key)
    {
        if (!running())
            m_waited = 0;
        const auto at = std::upper_bound(m_held.begin(), m_held.end(), key,
                                         [](const Key& a, const Key& b) { return a.typed < b.typed; });
        m_held.insert(at, Key{key.event, key.typed});
        return true;
    }

    // The key let through at `from`, and every one let through after it, join the run: the toolkit
    // would hand the later ones out ahead of the first.
    void takeFrom(std::deque<Key>::iterator from)
    {
        for (auto it = from; it != m_passed.end(); ++it)
            if (!it->taken && !it->inHand) {
                it->taken = true;
                hold(*it);
            }
    }

    // The key let through that the toolkit is handing out now; every key let through before it was
    // dropped.
    std::deque<Key>::iterator handling(const QKeyEvent& key, int xType)
    {
        // Keys sent by the program itself or by QTest carry no key code of the server.
        if (key.nativeScanCode() == 0)
            return m_passed.end();
        const auto time = static_cast<xcb_timestamp_t>(key.timestamp());
        const auto it = std::find_if(m_passed.begin(), m_passed.end(), [&](const Key& k) {
            return k.event.response_type == xType && k.event.detail == key.nativeScanCode() &&
                   k.event.time == time;
        });
        if (it == m_passed.end())
            return it;
        return m_passed.erase(m_passed.begin(), it);
    }

    // A modal window that closes unblocks the windows below it while it is still on screen with the
    // keyboard. Once it has left the screen the server would hand the keys typed on to no window of
    // the program until the next one takes the keyboard (the window manager gives it back some time
    // later, or the program does as it hides): some letters of a word typed right after the key
    // that closed it would be lost. The keyboard goes now to the window that has it next: the modal
    // window below, or else the window the closing one was opened from.
    void keyboardBackBeforeClosing(const QWindow& unblocked) const
    {
        const QWindow* closing = QGuiApplication::focusWindow();
        if (!closing || closing->isVisible() || closing->modality() == Qt::NonModal)
            return;
        const QWindow* next = QGuiApplication::modalWindow();
        if (!next)
            next = closing->transientParent();
        if (next != &unblocked || !next->isVisible() || !next->handle())
            return;
        // Now: the closing window has the keyboard, so no other program's is taken; a window
        // manager may have given it later than the last key came.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(next->winId()),
                            XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }

    // Once the window the run goes to has the keyboard, and none of its keys is still on its way,
    // the held keys are sent to it; if it does not take the keyboard within a second of the
    // program's own time, they are all dropped.
    void moveOn()
    {
        QWindow* to = target();
        if (!m_held.empty() && m_inFlight.empty() && hasKeyboard(to)) {
            // Sent to the window that has the keyboard, so that the toolkit types them there.
            const auto id = static_cast<xcb_window_t>(to->winId());
            for (Key key : m_held) {
                key.event.event = id;
                key.event.child = XCB_NONE;
                xcb_send_event(m_connection, false, id, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char*>(&key.event));
                m_inFlight.push_back(key);
            }
            m_held.clear();
            m_waited = 0;
            xcb_flush(m_connection);
        }
        if (!running()) {
            endRun();
        } else if (!m_tick.isActive()) {
            m_lastTick = m_clock.elapsed();
            m_tick.start();
        }
    }

    // Counts the time the run waits while the program is free to take it: a turn that comes late
    // (the program was busy opening a window) adds no more than two ticks.
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 step = std::min(now - m_lastTick, 2 * kTickMs);
        m_lastTick = now;
        if (!m_inFlight.empty() && (m_flightWaited += step) > kLatestMs) {
            m_inFlight.clear(); // the window they went to is gone
            m_flightWaited = 0;
        }
        if (!m_held.empty() && (m_waited += step) > kLatestMs)
            dropRun();
        moveOn();
    }

    void dropRun()
    {
        m_held.clear();
        if (m_inFlight.empty())
            endRun();
    }
    void endRun()
    {
        m_tick.stop();
        m_waited = 0;
        m_flightWaited = 0;
    }

    xcb_connection_t* m_connection;
    QElapsedTimer m_clock;
    quint64 m_next = 0;
    std::deque<Key> m_passed;
    // The run: held in the order typed, then on their way in the order sent.
    std::vector<Key> m_held;
    std::deque<Key> m_inFlight;
    qint64 m_waited = 0;
    qint64 m_flightWaited = 0;
    qint64 m_lastTick = 0;
    QTimer m_tick;
};

#endif

} // namespace

void TypeAhead::watchKeys()
{
    // Ahead of every other filter of the application's events, also those installed since.
    if (!KeyWatch::instance()) {
        KeyWatch::instance() = new KeyWatch(qApp);
        keyboardMoved(QGuiApplication::focusWindow());
        QObject::connect(qApp, &QGuiApplication::focusWindowChanged, KeyWatch::instance(), keyboardMoved);
    }
    qApp->installEventFilter(KeyWatch::instance());
#if QT_CONFIG(xcb)
    if (X11KeyHold::instance())
        return;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        X11KeyHold::instance() = new X11KeyHold(x11->connection());
#endif
}
