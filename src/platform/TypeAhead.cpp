#include "TypeAhead.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>
#include <deque>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace {

#if QT_CONFIG(xcb)

// The key events of the X connection. The toolkit turns every event waiting on the connection
// into its own events at once and delivers them later, so when a key opens a dialog the keys
// typed after it may already be on their way to the window the dialog then blocks. The log keeps
// the key events not yet delivered; while a dialog is held for, they and the keys that follow
// wait until the dialog has the keyboard and then go to it through the server.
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
            if (m_dialog && dialogHasKeyboard())
                send();
        });
    }
    ~X11KeyHold() override { instance() = nullptr; }

    void begin(const QDialog& dialog)
    {
        m_dialog = &dialog;
        m_held.assign(m_log.begin(), m_log.end());
        m_log.clear();
        m_inFlight = 0;
        m_done = false;
    }

    void end()
    {
        m_dialog = nullptr;
        m_held.clear();
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7f;
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const bool sent = event->response_type & 0x80;
        const auto& key = *reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (!m_dialog) {
            if (!sent) {
                m_log.push_back(key);
                if (m_log.size() > kLogSize)
                    m_log.pop_front();
            }
            return false;
        }
        if (m_done)
            return false;
        // While some of ours are on their way, a sent key is one of them, back to be typed
        // into the dialog.
        if (sent && m_inFlight > 0) {
            if (--m_inFlight == 0 && dialogHasKeyboard())
                send();
            return false;
        }
        if (dialogHasKeyboard() && m_held.empty() && m_inFlight == 0) {
            m_done = true;
            return false;
        }
        // Typed before the dialog had the keyboard, or after it while earlier keys are still
        // on their way: it waits for its turn.
        m_held.push_back(key);
        return true;
    }

protected:
    // A key the toolkit delivers to a window has left the log, with every one before it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !event->spontaneous() ||
            !watched->isWindowType() || m_log.empty())
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        const int xType = type == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        const auto time = static_cast<xcb_timestamp_t>(key->timestamp());
        for (auto it = m_log.begin(); it != m_log.end(); ++it) {
            if ((it->response_type & 0x7f) == xType && it->detail == key->nativeScanCode() &&
                it->time == time) {
                m_log.erase(m_log.begin(), it + 1);
                return false;
            }
        }
        // Not logged: everything up to its time has been dealt with.
        while (!m_log.empty() && m_log.front().time <= time)
            m_log.pop_front();
        return false;
    }

private:
    static constexpr std::size_t kLogSize = 256;

    bool dialogHasKeyboard() const
    {
        const QWindow* window = m_dialog ? m_dialog->windowHandle() : nullptr;
        return window && QGuiApplication::focusWindow() == window;
    }

    // The held keys go to the dialog's window, behind those already sent, so that the toolkit
    // types them where the keyboard now is.
    void send()
    {
        if (m_held.empty() || m_inFlight > 0)
            return;
        const auto to = static_cast<xcb_window_t>(m_dialog->windowHandle()->winId());
        for (xcb_key_press_event_t key : m_held) {
            key.event = to;
            key.child = XCB_NONE;
            xcb_send_event(m_connection, false, to, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&key));
        }
        m_inFlight = static_cast<int>(m_held.size());
        m_held.clear();
        xcb_flush(m_connection);
    }

    xcb_connection_t* m_connection;
    std::deque<xcb_key_press_event_t> m_log;
    QPointer<const QDialog> m_dialog;
    std::vector<xcb_key_press_event_t> m_held;
    int m_inFlight = 0;
    bool m_done = false;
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

TypeAhead::TypeAhead(QDialog& dialog, QWidget& box) : m_dialog(dialog), m_box(&box)
{
    qApp->installEventFilter(this);
#if QT_CONFIG(xcb)
    if (X11KeyHold* hold = X11KeyHold::instance())
        hold->begin(dialog);
#endif
}

TypeAhead::~TypeAhead()
{
#if QT_CONFIG(xcb)
    if (X11KeyHold* hold = X11KeyHold::instance())
        hold->end();
#endif
    qApp->removeEventFilter(this);
}

bool TypeAhead::dialogHasKeyboard() const
{
    const QWindow* window = m_dialog.windowHandle();
    return window && QGuiApplication::focusWindow() == window;
}

bool TypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!m_routing || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    if (!m_box || dialogHasKeyboard()) {
        m_routing = false;
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() == &m_dialog)
        return false;
    // A key that reached the window behind the dialog is the box's.
    const auto* key = static_cast<const QKeyEvent*>(event);
    QKeyEvent copy(type, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                   key->nativeModifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(m_box, &copy);
    return true;
}
