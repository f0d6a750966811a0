#include "TypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

// The window the user typed into when the dialog was asked for.
QWidget* typedIntoWindow(const QDialog& dialog)
{
    if (QWidget* active = QApplication::activeWindow(); active && active != &dialog)
        return active;
    return dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
}

bool hasKeyboard(const QWindow* window)
{
    return window && QGuiApplication::focusWindow() == window;
}

#if QT_CONFIG(xcb)

// The key events of the X connection (X11 only). The toolkit turns every event waiting on the
// connection into its own events at once and delivers them later, so a key that opens a dialog
// may have keys behind it already on their way to the page, which the dialog then blocks; and a
// key that closes the dialog may have keys behind it on their way to the dialog.
//
// Each key passes the native filter once: let through (kept in m_passed until the toolkit
// delivers it), held (m_held, waiting until the window it is due to has the keyboard) or, once
// sent back through the server, in flight (m_inFlight, in the order sent; the server returns them
// in that order). Every key keeps its place among the keys typed, so however often it is held
// again, the keys reach their window in the order typed.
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
        qApp->installNativeEventFilter(this);
        qApp->installEventFilter(this);
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
            noteDialogWindow();
            moveOn();
        });
    }
    // The native filter removes itself from the application.
    ~X11KeyHold() override { instance() = nullptr; }
    X11KeyHold(const X11KeyHold&) = delete;
    X11KeyHold& operator=(const X11KeyHold&) = delete;

    // A dialog opened by a key typed into page. The keys let through to the page and not yet
    // delivered would be dropped now that the dialog blocks it: they are held for the dialog.
    void begin(const QDialog& dialog, QWindow* page)
    {
        m_dialog = &dialog;
        m_dialogWindow = XCB_NONE;
        if (page)
            m_page = page;
        m_holding = true;
        for (auto it = m_passed.begin(); it != m_passed.end();) {
            if (m_page && windowOf(it->event.event) == m_page) {
                hold(*it);
                it = m_passed.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The dialog has closed: what is still held, and what still comes for it, goes to the page.
    void end(const QDialog& dialog)
    {
        if (m_dialog != &dialog)
            return;
        noteDialogWindow();
        // Keys typed before the server saw it close still come addressed to its window, which the
        // toolkit may have destroyed by then.
        if (m_dialogWindow != XCB_NONE)
            m_closed.push_back(m_dialogWindow);
        m_dialog = nullptr;
        m_dialogWindow = XCB_NONE;
        moveOn();
    }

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
        noteDialogWindow();
        if (sent) {
            if (m_inFlight.empty() || !sameKey(m_inFlight.front().event, key))
                return false; // another program's
            Key back = m_inFlight.front();
            back.event = key;
            m_inFlight.pop_front();
            if (hasKeyboard(target())) {
                m_passed.push_back(back);
                return false;
            }
            // Its window closed or lost the keyboard on the way: it waits for the next one.
            hold(back);
            moveOn();
            return true;
        }
        const Key typed{key, m_next++, false};
        const QWindow* to = windowOf(key.event);
        const bool forClosed = closedDialog(key.event);
        if (!forClosed && to && to->isVisible())
            m_closed.clear(); // the server has moved on from the closed dialogs
        // A key for a dialog that has closed goes to the page. While holding, a key for the page
        // waits for its turn, and so does a key for the dialog while earlier ones are still on
        // their way to it. Keys for any other window are not ours to hold.
        if (forClosed || (m_holding && to && (to == m_page || (to == target() && pending())))) {
            hold(typed);
            moveOn();
            return true;
        }
        m_passed.push_back(typed);
        if (m_passed.size() > kPassedLimit)
            m_passed.pop_front();
        return false;
    }

protected:
    // The toolkit delivers a key to a window: it has left m_passed, with every key before it (those
    // the toolkit dropped). A key reaching the dialog after it closed (an Escape just before it
    // cancelled the dialog) would be lost there: it goes to the page instead.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous() ||
            !watched->isWindowType())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        // Keys sent by the program itself or by QTest carry no key code of the server.
        if (key->nativeScanCode() == 0)
            return false;
        const int xType = type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        const auto time = static_cast<xcb_timestamp_t>(key->timestamp());
        const auto it = std::find_if(m_passed.begin(), m_passed.end(), [&](const Key& k) {
            return k.event.response_type == xType && k.event.detail == key->nativeScanCode() &&
                   k.event.time == time;
        });
        if (it == m_passed.end())
            return false;
        const Key delivered = *it;
        m_passed.erase(m_passed.begin(), it + 1);
        if (closedDialog(*static_cast<const QWindow*>(watched))) {
            hold(delivered);
            moveOn();
            return true;
        }
        if (delivered.ours)
            moveOn();
        return false;
    }

private:
    struct Key
    {
        xcb_key_press_event_t event;
        quint64 typed; // its place among the keys typed
        bool ours;     // sent back through the server by the hold
    };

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

    // The X window of the dialog, once it has one; kept for when the toolkit has destroyed it.
    void noteDialogWindow()
    {
        const QWindow* window = m_dialog ? m_dialog->windowHandle() : nullptr;
        if (window && window->handle() && m_dialog->isVisible())
            m_dialogWindow = static_cast<xcb_window_t>(window->winId());
    }

    // A window of a dialog opened by a typed key that has closed.
    bool closedDialog(xcb_window_t id) const
    {
        if (m_dialog && !m_dialog->isVisible() && id == m_dialogWindow && id != XCB_NONE)
            return true;
        return std::find(m_closed.begin(), m_closed.end(), id) != m_closed.end();
    }

    // The toolkit may have destroyed the X window of a dialog that has closed.
    bool closedDialog(const QWindow& window) const
    {
        if (window.isVisible())
            return false;
        if (m_dialog && &window == m_dialog->windowHandle())
            return true;
        return window.handle() && closedDialog(static_cast<xcb_window_t>(window.winId()));
    }

    // Where the held keys go: the dialog while it is open, the page once it has closed.
    QWindow* target() const
    {
        if (m_dialog)
            return m_dialog->isVisible() ? m_dialog->windowHandle() : nullptr;
        return m_page;
    }

    bool oursUndelivered() const
    {
        return std::any_of(m_passed.begin(), m_passed.end(), [](const Key& k) { return k.ours; });
    }
    bool pending() const { return !m_held.empty() || !m_inFlight.empty() || oursUndelivered(); }

    void hold(Key key)
    {
        key.ours = false;
        const auto at = std::upper_bound(m_held.begin(), m_held.end(), key,
                                         [](const Key& a, const Key& b) { return a.typed < b.typed; });
        m_held.insert(at, key);
        m_holding = true;
    }

    // Once the window the keys are due to has the keyboard and none of ours is still on its way,
    // the held keys go to it; with none left, the hold ends for good.
    void moveOn()
    {
        if (!m_holding)
            return;
        if (!m_dialog && !m_page) {
            // The page is gone: nowhere left for the keys to go.
            m_held.clear();
            m_inFlight.clear();
            m_holding = false;
            return;
        }
        QWindow* to = target();
        if (!hasKeyboard(to) || !m_inFlight.empty() || oursUndelivered())
            return;
        if (m_held.empty()) {
            m_holding = false;
            return;
        }
        // Sent to the window that has the keyboard, so that the toolkit types them there.
        const auto id = static_cast<xcb_window_t>(to->winId());
        for (Key key : m_held) {
            key.event.event = id;
            key.event.child = XCB_NONE;
            key.ours = true;
            xcb_send_event(m_connection, false, id, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&key.event));
            m_inFlight.push_back(key);
        }
        m_held.clear();
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    quint64 m_next = 0;
    std::deque<Key> m_passed;
    std::vector<Key> m_held; // in the order typed
    std::deque<Key> m_inFlight;
    QPointer<const QDialog> m_dialog; // the dialog opened by a typed key, while it runs
    xcb_window_t m_dialogWindow = XCB_NONE;
    std::vector<xcb_window_t> m_closed; // such dialogs closed, while keys may still come for them
    QPointer<QWindow> m_page;           // the window the keys were typed into
    bool m_holding = false;             // keys are held for the dialog or, once it has closed, the page
};

#endif

} // namespace

void TypeAhead::watchKeys()
{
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

TypeAhead::TypeAhead(QDialog& dialog, QWidget& box)
    : m_dialog(dialog), m_box(&box), m_page(typedIntoWindow(dialog))
{
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (dialogHasKeyboard())
            m_routing = false;
    });
#if QT_CONFIG(xcb)
    if (X11KeyHold* hold = X11KeyHold::instance())
        hold->begin(dialog, m_page ? m_page->windowHandle() : nullptr);
#endif
}

TypeAhead::~TypeAhead()
{
#if QT_CONFIG(xcb)
    if (X11KeyHold* hold = X11KeyHold::instance())
        hold->end(m_dialog);
#endif
    qApp->removeEventFilter(this);
}

bool TypeAhead::dialogHasKeyboard() const
{
    return hasKeyboard(m_dialog.windowHandle());
}

// Key events sent straight to a widget (QTest; on X11 the server's keys never reach a blocked
// window's widgets, see X11KeyHold): those for the page's widgets go to the box until the dialog
// has the keyboard. Keys for any other window, such as one opened from the dialog, are left alone.
bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_routing || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    if (!m_box || !m_page || dialogHasKeyboard()) {
        m_routing = false;
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_page)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    QKeyEvent copy(type, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(m_box, &copy);
    return true;
}
