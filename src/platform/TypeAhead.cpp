#include "TypeAhead.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <optional>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

bool hasKeyboard(const QWindow* window)
{
    return window && window->isVisible() && QGuiApplication::focusWindow() == window;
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
// - A modal window that closes with the keyboard gives it back to the window it was opened from.
//   A window manager does so too; without one the keyboard would stay with no window and the keys
//   typed on would go nowhere.
// - A mnemonic clicks its button at once. The toolkit shows the button pressed and clicks it a
//   tenth of a second later, when the keys typed after the mnemonic have already gone to the window
//   of the button instead of the window the click opens.
// - Key events sent straight to a widget (QTest) bypass the toolkit's modal block: those for a
//   blocked window go to the focus widget of the modal window on top. The toolkit's own keys never
//   reach a blocked window's widgets.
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
        if (type == QEvent::Shortcut)
            return mnemonic(watched, *static_cast<const QShortcutEvent*>(event));
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !blocked(widget->window()->windowHandle()))
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* to = modal && modal->focusWidget() ? modal->focusWidget() : modal;
        if (!to)
            return true; // a modal window without widgets: nowhere for the key to go
        const auto* key = static_cast<const QKeyEvent*>(event);
        QKeyEvent copy(type, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
        QCoreApplication::sendEvent(to, &copy);
        return true;
    }

private:
    static void giveKeyboardBack(const QWindow& closed)
    {
        QWindow* from = closed.transientParent();
        const QWindow* focus = QGuiApplication::focusWindow();
        if (closed.modality() != Qt::NonModal && from && from->isVisible() && (!focus || focus == &closed))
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

// The key events of the X connection (X11 only). The toolkit turns every event waiting on the
// connection into its own events at once and delivers them later, so a key that opens a modal
// window may have keys behind it already on their way to the window it blocks; and a key that
// closes a modal window may have keys behind it on their way to the closed window.
//
// Each key passes the native filter once: let through (kept in m_passed until the toolkit
// delivers it), held (m_held, until the window it is due to has the keyboard) or, once sent back
// through the server, in flight (m_inFlight, in the order sent; the server returns them in that
// order). Every key keeps its place among the keys typed, so however often it is held again, the
// keys reach their window in the order typed.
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
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            noteModal();
            moveOn();
        });
    }
    // The native filter removes itself from the application.
    ~X11KeyHold() override { instance() = nullptr; }
    X11KeyHold(const X11KeyHold&) = delete;
    X11KeyHold& operator=(const X11KeyHold&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        xcb_key_press_event_t key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        const bool sent = key.response_type & 0x80;
        key.response_type &= 0x7f;
        noteModal();
        QWindow* to = windowOf(key.event);
        if (sent) {
            if (m_inFlight.empty() || !sameKey(m_inFlight.front().event, key))
                return false; // another program's
            Key back = m_inFlight.front();
            back.event = key;
            m_inFlight.pop_front();
            // The window closed, or a modal window opened above it, while the key was on its way;
            // or the window is gone.
            if (closedModal(key.event))
                holdFor(back, nullptr);
            else if (blocked(to))
                holdForModal(back);
            else if (to)
                return pass(back);
            else
                return true;
            moveOn();
            return true;
        }
        const Key typed{key, m_next++, m_clock.elapsed(), false, false, false, {}, {}};
        const bool forClosed = closedModal(key.event);
        if (!forClosed && to && to->isVisible())
            forgetClosed(); // the server has moved on from the closed windows
        // A key for a modal window that has closed goes to the window that has the keyboard next;
        // a key for a blocked window to the modal window on top. A key for the window that held
        // keys are due to, or for any window while that one is not known yet, waits behind them.
        // Keys for another program's windows are not ours to hold.
        if (forClosed)
            holdFor(typed, nullptr);
        else if (blocked(to))
            holdForModal(typed);
        else if (to && pending() && (!pendingTarget() || pendingTarget() == to))
            holdFor(typed, to);
        else
            return pass(typed);
        moveOn();
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::WindowBlocked && watched->isWindowType()) {
            windowBlocked();
            return false;
        }
        if (!event->spontaneous())
            return false;
        if (type == QEvent::ShortcutOverride) {
            shortcutCheck(*static_cast<const QKeyEvent*>(event));
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const std::optional<Key> done =
            delivered(*key, type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE);
        if (!done)
            return false;
        // A key reaching a modal window after it closed (typed right after the Escape that closed
        // it) would be lost there: it goes to the window that has the keyboard next.
        if (closedModal(*static_cast<const QWindow*>(watched))) {
            holdFor(*done, nullptr);
            moveOn();
            return true;
        }
        if (done->ours)
            moveOn();
        return false;
    }

private:
    struct Key
    {
        xcb_key_press_event_t event;
        quint64 typed;           // its place among the keys typed
        qint64 since;            // when it began to wait, held or sent back, on m_clock
        bool ours = false;       // sent back through the server by the hold
        bool handled = false;    // the toolkit is handling it: a shortcut may take it
        bool forModal = false;   // typed at a window that a modal window blocks
        QPointer<QWindow> modal; // that modal window, while forModal
        QPointer<QWindow> at;    // else the window it waits for; none: the one with the keyboard next
    };
    struct Modal
    {
        QPointer<QWindow> window;
        xcb_window_t id;
    };

    // A key never waits longer than this for the window it is due to; the time the program itself
    // takes to open the windows the keys ask for does not count.
    static constexpr qint64 kLatestMs = 1000;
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

    bool pass(const Key& key)
    {
        m_passed.push_back(key);
        if (m_passed.size() > kPassedLimit)
            m_passed.pop_front();
        return false;
    }

    // The key let through that the toolkit is handling now; every key before it was dropped.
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
        return it == m_passed.end() ? it : m_passed.erase(m_passed.begin(), it);
    }

    // The toolkit checks a key press for a shortcut before it delivers it. A shortcut that opens a
    // modal window has used the key: it is not held for that window.
    void shortcutCheck(const QKeyEvent& key)
    {
        const auto it = handling(key, XCB_KEY_PRESS);
        if (it == m_passed.end())
            return;
        it->handled = true;
        if (it->ours)
            moveOn();
    }

    // The toolkit delivers a key to a window: it has left m_passed.
    std::optional<Key> delivered(const QKeyEvent& key, int xType)
    {
        const auto it = handling(key, xType);
        if (it == m_passed.end())
            return std::nullopt;
        const Key done = *it;
        m_passed.erase(it);
        return done;
    }

    // The modal window on top and its X window, kept for when the toolkit has destroyed it.
    void noteModal()
    {
        QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || !modal->handle() || !modal->isVisible())
            return;
        const auto id = static_cast<xcb_window_t>(modal->winId());
        for (Modal& m : m_modals)
            if (m.window == modal) {
                m.id = id;
                return;
            }
        m_modals.push_back({modal, id});
    }
    static bool closed(const Modal& m) { return !m.window || !m.window->isVisible(); }
    bool closedModal(xcb_window_t id) const
    {
        return std::any_of(m_modals.begin(), m_modals.end(),
                           [&](const Modal& m) { return m.id == id && closed(m); });
    }
    bool closedModal(const QWindow& window) const
    {
        return !window.isVisible() && std::any_of(m_modals.begin(), m_modals.end(),
                                                  [&](const Modal& m) { return m.window == &window; });
    }
    void forgetClosed() { std::erase_if(m_modals, closed); }

    // A modal window has opened: the keys let through to a window it now blocks and not yet
    // delivered would be dropped: they are held for it, as are the keys waiting for such a window.
    void windowBlocked()
    {
        noteModal();
        for (auto it = m_passed.begin(); it != m_passed.end();) {
            if (it->handled) {
                it = m_passed.erase(it);
            } else if (blocked(windowOf(it->event.event))) {
                holdForModal(*it);
                it = m_passed.erase(it);
            } else {
                ++it;
            }
        }
        moveOn();
    }

    void hold(Key key)
    {
        key.ours = false;
        key.handled = false;
        key.since = m_clock.elapsed();
        const auto at = std::upper_bound(m_held.begin(), m_held.end(), key,
                                         [](const Key& a, const Key& b) { return a.typed < b.typed; });
        m_held.insert(at, key);
    }
    void holdForModal(Key key)
    {
        key.forModal = true;
        key.modal = QGuiApplication::modalWindow();
        hold(key);
    }
    void holdFor(Key key, QWindow* window)
    {
        key.forModal = false;
        key.at = window;
        hold(key);
    }

    // Where a held key goes: the modal window on top for a key typed at a window it blocks (the one
    // it was held for, or one opened from that); else the window it waits for, or the one that has
    // the keyboard.
    static QWindow* targetOf(const Key& key)
    {
        if (key.forModal)
            return QGuiApplication::modalWindow();
        QWindow* to = key.at ? key.at.data() : QGuiApplication::focusWindow();
        return blocked(to) ? QGuiApplication::modalWindow() : to;
    }

    // One of ours the toolkit has not delivered yet. One sent more than a second ago will not be
    // delivered now (the toolkit dropped it) and holds up nothing.
    bool oursUndelivered() const
    {
        const qint64 now = m_clock.elapsed();
        return std::any_of(m_passed.begin(), m_passed.end(),
                           [&](const Key& k) { return k.ours && !k.handled && now - k.since <= kLatestMs; });
    }
    bool pending() const { return !m_held.empty() || !m_inFlight.empty() || oursUndelivered(); }
    // The window the keys held or on their way are due to, if it is known yet.
    QWindow* pendingTarget() const
    {
        if (!m_held.empty())
            return targetOf(m_held.front());
        return !m_inFlight.empty() || oursUndelivered() ? m_sentTo.data() : nullptr;
    }

    // Once the window the held keys are due to has the keyboard and none of ours is still on its
    // way, they go to it. A key held for a modal window that closed before it got there, or that
    // waited longer than a second, is dropped.
    void moveOn()
    {
        const qint64 now = m_clock.elapsed();
        for (Key& k : m_held)
            if (!k.forModal && blocked(k.at)) {
                k.forModal = true;
                k.modal = QGuiApplication::modalWindow();
            }
        std::erase_if(m_held, [&](const Key& k) {
            return now - k.since > kLatestMs || (k.forModal && (!k.modal || !k.modal->isVisible()));
        });
        if (m_held.empty() || !m_inFlight.empty() || oursUndelivered())
            return;
        QWindow* to = targetOf(m_held.front());
        if (!hasKeyboard(to))
            return;
        // Sent to the window that has the keyboard, so that the toolkit types them there.
        const auto id = static_cast<xcb_window_t>(to->winId());
        for (Key key : m_held) {
            key.event.event = id;
            key.event.child = XCB_NONE;
            key.ours = true;
            key.since = now;
            xcb_send_event(m_connection, false, id, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&key.event));
            m_inFlight.push_back(key);
        }
        m_held.clear();
        m_sentTo = to;
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    QElapsedTimer m_clock;
    quint64 m_next = 0;
    std::deque<Key> m_passed;
    std::vector<Key> m_held; // in the order typed
    std::deque<Key> m_inFlight;
    QPointer<QWindow> m_sentTo;  // where the keys in flight go
    std::vector<Modal> m_modals; // modal windows seen, open or closed while keys may still come for them
};

#endif

} // namespace

void TypeAhead::watchKeys()
{
    // Ahead of every other filter of the application's events, also those installed since.
    if (!KeyWatch::instance())
        KeyWatch::instance() = new KeyWatch(qApp);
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
