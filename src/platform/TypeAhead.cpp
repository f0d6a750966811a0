#include "TypeAhead.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QThread>
#include <QTimer>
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
        m_tick.setInterval(int(kTickMs));
        connect(&m_tick, &QTimer::timeout, this, [this] { tick(); });
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            noteKeyed();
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
        if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
            m_inputTime = reinterpret_cast<const xcb_button_press_event_t*>(event)->time;
            return false;
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        xcb_key_press_event_t key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        const bool sent = key.response_type & 0x80;
        key.response_type &= 0x7f;
        noteKeyed();
        QWindow* to = windowOf(key.event);
        if (sent) {
            if (m_inFlight.empty() || !sameKey(m_inFlight.front().event, key))
                return false; // another program's
            Key back = m_inFlight.front();
            back.event = key;
            m_inFlight.pop_front();
            // The window closed, or a modal window opened above it, while the key was on its way;
            // or the window is gone.
            if (closedKeyed(key.event))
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
        m_inputTime = key.time;
        const Key typed{
            key, m_next++, requestOrder(key.sequence), m_clock.elapsed(), false, false, false, false, {}, {}};
        const bool forClosed = closedKeyed(key.event);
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
        // The event loop has turned: what it does now is not part of the key or click handled at
        // this level (the answer from the network, a timer).
        if (type == QEvent::MetaCall || type == QEvent::Timer || type == QEvent::SockAct) {
            if (!m_inHand.empty())
                handled(loopLevel());
            return false;
        }
        if (type == QEvent::WindowUnblocked && watched->isWindowType()) {
            keyboardBackBeforeClosing(*static_cast<QWindow*>(watched));
            return false;
        }
        if (type == QEvent::WindowBlocked && watched->isWindowType()) {
            windowBlocked();
            return false;
        }
        if (type == QEvent::Show && watched->isWindowType()) {
            auto* shown = static_cast<QWindow*>(watched);
            // A menu is noted as it shows: it may close before the toolkit calls it the open one.
            if (shown->type() == Qt::Popup)
                note(shown);
            else if (shown->modality() != Qt::NonModal)
                noteModal(shown);
            return false;
        }
        if (!event->spontaneous())
            return false;
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
            watched->isWindowType()) {
            inHand(m_next);
            // A click elsewhere takes the user's mind off what the held keys were typed for.
            if (type == QEvent::MouseButtonPress && !m_held.empty() && watched != m_runTarget.data())
                dropRun();
            return false;
        }
        if (type == QEvent::ShortcutOverride) {
            const auto* receiver = qobject_cast<const QWidget*>(watched);
            shortcutCheck(*static_cast<const QKeyEvent*>(event),
                          receiver ? receiver->window()->windowHandle() : QGuiApplication::focusWindow());
            return false;
        }
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWindowType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const std::optional<Key> done = delivered(
            *key, type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE, static_cast<QWindow*>(watched));
        if (type == QEvent::KeyPress)
            inHand(done ? done->typed : m_next);
        if (!done)
            return false;
        if (done->taken)
            return true;
        // A key reaching a modal window after it closed (typed right after the Escape that closed
        // it) would be lost there, and one reaching a closed menu would choose its entries: it goes
        // to the window that has the keyboard next.
        if (closedKeyed(*static_cast<const QWindow*>(watched))) {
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
        quint32 request;         // the program's requests the server had taken when it was typed
        qint64 since;            // when it was sent back through the server, on m_clock
        bool ours = false;       // sent back through the server by the hold
        bool handled = false;    // the toolkit is handling it: a shortcut may take it
        bool forModal = false;   // typed at a window that a modal window blocks
        bool taken = false;      // let through, then held: the toolkit's copy goes nowhere
        QPointer<QWindow> modal; // that modal window, while forModal
        QPointer<QWindow> at;    // else the window it waits for; none: the one with the keyboard next
    };
    struct Keyed
    {
        QPointer<QWindow> window;
        xcb_window_t id;
    };
    // A modal window as it showed: the program's requests the server had taken by then, and the
    // key or click it opened from, if it opened while the program handled one.
    struct Shown
    {
        QPointer<QWindow> window;
        quint32 request;
        std::optional<quint64> openedBy;
    };
    struct Handling
    {
        quint64 typed;
        int loopLevel;
    };

    // Held keys never wait longer than this for the window they are due to, counted from when it
    // is on screen; the time the program itself takes to open the windows the keys ask for does
    // not count.
    static constexpr qint64 kLatestMs = 1000;
    static constexpr qint64 kTickMs = 50;
    static constexpr std::size_t kPassedLimit = 256;
    static constexpr std::size_t kKeyedLimit = 32;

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

    // The key let through that the toolkit is handling now, in a window; every key before it was
    // dropped.
    std::deque<Key>::iterator handling(const QKeyEvent& key, int xType, const QWindow* at)
    {
        // Keys sent by the program itself or by QTest carry no key code of the server.
        if (key.nativeScanCode() == 0)
            return m_passed.end();
        const auto time = static_cast<xcb_timestamp_t>(key.timestamp());
        const auto same = [&](const Key& k) {
            return k.event.response_type == xType && k.event.detail == key.nativeScanCode() &&
                   k.event.time == time;
        };
        auto it = std::find_if(m_passed.begin(), m_passed.end(), same);
        if (it == m_passed.end())
            return it;
        // A key may be here twice: as typed at a window that has closed since (the toolkit drops its
        // copy there when a modal window blocks that window) and as sent on to the window it goes
        // to. The one in the window the toolkit delivers to is the one it is handling.
        if (at && at->handle()) {
            const auto id = static_cast<xcb_window_t>(at->winId());
            const auto there = std::find_if(std::next(it), m_passed.end(),
                                            [&](const Key& k) { return same(k) && k.event.event == id; });
            if (it->event.event != id && there != m_passed.end())
                it = there;
        }
        return m_passed.erase(m_passed.begin(), it);
    }

    // The toolkit checks a key press for a shortcut before it delivers it. A shortcut that opens a
    // modal window has used the key: it is not held for that window.
    void shortcutCheck(const QKeyEvent& key, const QWindow* at)
    {
        const auto it = handling(key, XCB_KEY_PRESS, at);
        inHand(it == m_passed.end() ? m_next : it->typed);
        if (it == m_passed.end())
            return;
        it->handled = true;
        if (it->ours)
            moveOn();
    }

    // The toolkit delivers a key to a window: it has left m_passed.
    std::optional<Key> delivered(const QKeyEvent& key, int xType, const QWindow* at)
    {
        const auto it = handling(key, xType, at);
        if (it == m_passed.end())
            return std::nullopt;
        const Key done = *it;
        m_passed.erase(it);
        return done;
    }

    // A modal window that closes unblocks the windows below it while it is still on screen with the
    // keyboard. Once it has left the screen the server would hand the keys typed on to no window of
    // the program until the next one takes the keyboard (the window manager gives it back some time
    // later, or the program does as it hides): some letters of a word typed right after the key
    // that closed it would be lost. The keyboard goes now to the window that has it next: the modal
    // window below, or else the window the closing one was opened from; at the time of the key or
    // click that closed it.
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
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(next->winId()),
                            m_inputTime);
        xcb_flush(m_connection);
    }

    // How many requests of the program the server had taken when it sent an event that carries the
    // low bits of that number: counted on from those sent so far.
    quint32 requestOrder(quint16 low) const
    {
        const quint32 sent = xcb_no_operation(m_connection).sequence;
        return sent - static_cast<quint16>(static_cast<quint16>(sent) - low);
    }

    // The key or click the program is handling, for each level of event loops: a modal window
    // that shows while it is handled, at the level it came in, opened from it. Its handling is over
    // once the loop of that level turns again; a window it opened may run loops of its own
    // meanwhile.
    static int loopLevel() { return QThread::currentThread()->loopLevel(); }
    void inHand(quint64 typed)
    {
        handled(loopLevel());
        m_inHand.push_back({typed, loopLevel()});
        // A turn of the loop for certain, should nothing else come.
        QMetaObject::invokeMethod(
            this, [] {}, Qt::QueuedConnection);
    }
    void handled(int level)
    {
        std::erase_if(m_inHand, [&](const Handling& h) { return h.loopLevel >= level; });
    }
    void noteModal(QWindow* window)
    {
        std::erase_if(m_shown, [&](const Shown& s) {
            return !s.window || !s.window->isVisible() || s.window == window;
        });
        std::optional<quint64> openedBy;
        const auto by = std::find_if(m_inHand.begin(), m_inHand.end(),
                                     [](const Handling& h) { return h.loopLevel == loopLevel(); });
        if (by != m_inHand.end())
            openedBy = by->typed;
        m_shown.push_back({window, xcb_no_operation(m_connection).sequence, openedBy});
    }
    // Keys typed for one window never go to a modal window that has opened meanwhile on its own
    // (the answer of a check from the network, a timer's): a modal window takes a key that was
    // typed while it was on screen, or that was typed after the key or click it opened from.
    bool mayTake(const QWindow* modal, const Key& key) const
    {
        const auto shown =
            std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) { return s.window == modal; });
        if (shown == m_shown.end())
            return true; // on screen before any key was watched
        const bool typedWhileShown = static_cast<qint32>(key.request - shown->request) >= 0;
        return typedWhileShown || (shown->openedBy && *shown->openedBy <= key.typed);
    }

    // The modal window on top and the open menu, with their X windows, kept for when the toolkit
    // has hidden or destroyed them: keys still on their way to such a window once it has closed
    // belong to whatever opens next, never to the closed window (a closed menu would still choose
    // its entries by their letters).
    void noteKeyed()
    {
        note(QGuiApplication::modalWindow());
        if (const QWidget* menu = QApplication::activePopupWidget())
            note(menu->windowHandle());
    }
    void note(QWindow* w)
    {
        if (!w || !w->handle() || !w->isVisible())
            return;
        const auto id = static_cast<xcb_window_t>(w->winId());
        const auto known =
            std::find_if(m_keyed.begin(), m_keyed.end(), [&](const Keyed& m) { return m.window == w; });
        if (known != m_keyed.end()) {
            known->id = id;
            return;
        }
        // The server sends a closed window no keys typed after it closed, and a menu keys typed
        // at its window before the menu took the keyboard: a closed window is kept while keys
        // for it may still come, the oldest forgotten first.
        if (m_keyed.size() >= kKeyedLimit) {
            const auto old = std::find_if(m_keyed.begin(), m_keyed.end(), closed);
            if (old != m_keyed.end())
                m_keyed.erase(old);
        }
        m_keyed.push_back({w, id});
    }
    static bool closed(const Keyed& m) { return !m.window || !m.window->isVisible(); }
    bool closedKeyed(xcb_window_t id) const
    {
        return std::any_of(m_keyed.begin(), m_keyed.end(),
                           [&](const Keyed& m) { return m.id == id && closed(m); });
    }
    bool closedKeyed(const QWindow& window) const
    {
        return !window.isVisible() && std::any_of(m_keyed.begin(), m_keyed.end(),
                                                  [&](const Keyed& m) { return m.window == &window; });
    }

    // A modal window has opened: the keys let through to a window it now blocks and not yet
    // delivered would be dropped: they are held for it, as are the keys waiting for such a window.
    // Keys let through to a menu that has closed since (the key that chose its entry opened the
    // window) are held for the window that has the keyboard next.
    void windowBlocked()
    {
        noteKeyed();
        for (auto it = m_passed.begin(); it != m_passed.end();) {
            if (it->handled) {
                it = m_passed.erase(it);
            } else if (blocked(windowOf(it->event.event))) {
                holdForModal(*it);
                it = m_passed.erase(it);
            } else if (!it->taken && closedKeyed(it->event.event)) {
                // The toolkit would still hand this one to the closed menu: it is swallowed there.
                holdFor(*it, nullptr);
                it->taken = true;
                ++it;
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
        key.taken = false;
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
    // the keyboard. None while that window is not on screen (the toolkit keeps a closed menu as the
    // window with the keyboard until the next one takes it).
    static QWindow* targetOf(const Key& key)
    {
        QWindow* to = key.forModal ? QGuiApplication::modalWindow()
                                   : (key.at ? key.at.data() : QGuiApplication::focusWindow());
        if (!key.forModal && blocked(to))
            to = QGuiApplication::modalWindow();
        return to && to->isVisible() && to->isExposed() ? to : nullptr;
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

    // The held keys are one run: once the window they are due to has the keyboard and none of ours
    // is still on its way, they all go to it; if it does not take the keyboard within a second of
    // the program's own time from when it could (it is on screen), or nothing it could be opens
    // within that time, they are all dropped. Keys held for a modal window that closed before they
    // got there are dropped with it.
    void moveOn()
    {
        const qint64 now = m_clock.elapsed();
        for (Key& k : m_held)
            if (!k.forModal && blocked(k.at)) {
                k.forModal = true;
                k.modal = QGuiApplication::modalWindow();
            }
        // Keys held for a modal window that closed before they got there are dropped with it, and
        // the run with them.
        if (std::any_of(m_held.begin(), m_held.end(),
                        [](const Key& k) { return k.forModal && (!k.modal || !k.modal->isVisible()); })) {
            dropRun();
            return;
        }
        if (m_held.empty()) {
            endRun();
            return;
        }
        if (!m_inFlight.empty() || oursUndelivered())
            return;
        QWindow* to = targetOf(m_held.front());
        // A run goes to the window it was held for or one opened from that one, never to a modal
        // window that opened meanwhile on its own: there it is dropped.
        if (to && to->modality() != Qt::NonModal &&
            !std::all_of(m_held.begin(), m_held.end(), [&](const Key& k) { return mayTake(to, k); })) {
            dropRun();
            return;
        }
        if (to != m_runTarget) {
            m_runTarget = to;
            m_waited = 0;
        }
        if (!hasKeyboard(to)) {
            if (m_waited > kLatestMs)
                dropRun();
            else if (!m_tick.isActive()) {
                m_lastTick = now;
                m_tick.start();
            }
            return;
        }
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
        endRun();
    }

    // Counts the time the held keys wait while the program is free to take them: a turn that comes
    // late (the program was busy opening a window) adds no more than two ticks.
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_waited += std::min(now - m_lastTick, 2 * kTickMs);
        m_lastTick = now;
        moveOn();
    }
    void dropRun()
    {
        m_held.clear();
        endRun();
    }
    void endRun()
    {
        m_tick.stop();
        m_runTarget = nullptr;
        m_waited = 0;
    }

    xcb_connection_t* m_connection;
    xcb_timestamp_t m_inputTime = XCB_CURRENT_TIME; // of the last key or click from the server
    QElapsedTimer m_clock;
    quint64 m_next = 0;
    std::deque<Key> m_passed;
    std::vector<Key> m_held; // in the order typed
    std::deque<Key> m_inFlight;
    QPointer<QWindow> m_sentTo; // where the keys in flight go
    // The held run: the window it is due to once that is on screen, and how long it has waited
    // for it, on the program's own time.
    QPointer<QWindow> m_runTarget;
    qint64 m_waited = 0;
    qint64 m_lastTick = 0;
    QTimer m_tick;
    // Modal windows and menus seen, open or closed while keys may still come for them.
    std::vector<Keyed> m_keyed;
    // The modal windows on screen, as they showed.
    std::vector<Shown> m_shown;
    std::vector<Handling> m_inHand;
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
