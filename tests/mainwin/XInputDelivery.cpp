#include "XInputDelivery.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace {

// A round trip takes milliseconds; seconds on a machine many times slower than this one.
constexpr int kRoundBoundMs = 20000;
// Input that still comes after this many round trips is not the tail of what a test sent.
constexpr int kMaxRounds = 50;

// The reply to a request already sent, waited for within a bound; null without one.
void* replyTo(xcb_connection_t* c, unsigned int sequence)
{
    xcb_flush(c);
    const QDeadlineTimer deadline(kRoundBoundMs);
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    while (!xcb_poll_for_reply(c, sequence, &reply, &error)) {
        if (deadline.hasExpired() || xcb_connection_has_error(c))
            return nullptr;
        QThread::msleep(1);
    }
    std::free(error);
    return reply;
}
template <class Reply> Reply* replyOf(xcb_connection_t* c, unsigned int sequence)
{
    return static_cast<Reply*>(replyTo(c, sequence));
}

// The program's connection as the toolkit reads it: every event from the server passes here, in
// the order the server sent it, as the event loop takes it in.
class Watch : public QAbstractNativeEventFilter
{
public:
    // The one watch of the process, made at the first use on an X server.
    static Watch* instance()
    {
        static Watch* watch = create();
        return watch;
    }

    // Sends a marker through the server to the program and waits until the event loop has handed
    // it out and turned a few more times, so that the events taken in ahead of it are handed out.
    bool roundTrip()
    {
        // First in line again, ahead of filters installed since, so that discarded input reaches
        // none of them.
        qApp->installNativeEventFilter(this);
        xcb_client_message_event_t marker;
        std::memset(&marker, 0, sizeof marker);
        marker.response_type = XCB_CLIENT_MESSAGE;
        marker.format = 32;
        marker.window = m_window;
        marker.type = m_atom;
        marker.data.data32[0] = ++m_sent;
        xcb_send_event(m_c, false, m_window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&marker));
        xcb_flush(m_c);
        int turns = 0;
        return QTest::qWaitFor([&] { return m_seen == m_sent && ++turns > 3; }, kRoundBoundMs);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
            if (m->window != m_window || m->type != m_atom)
                return false;
            m_seen = m->data.data32[0];
            return true;
        }
        const QString what = inputName(e);
        if (what.isEmpty())
            return false;
        ++input;
        if (!discard)
            return false;
        discarded << what;
        return true;
    }

    quint64 input = 0;
    bool discard = false;
    QStringList discarded;

private:
    Watch(xcb_connection_t* c, xcb_window_t window, xcb_atom_t atom, int xi)
        : m_c(c), m_window(window), m_atom(atom), m_xi(xi)
    {
    }

    static Watch* create()
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return nullptr;
        // A window of the program's own, never shown, for the markers to be sent to.
        const xcb_window_t window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window,
                          xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_ZL_TEST_INPUT_MARKER";
        auto* atom =
            replyOf<xcb_intern_atom_reply_t>(c, xcb_intern_atom(c, false, std::strlen(name), name).sequence);
        // The toolkit takes the pointer's events through the input extension.
        const char xiName[] = "XInputExtension";
        auto* xi = replyOf<xcb_query_extension_reply_t>(
            c, xcb_query_extension(c, std::strlen(xiName), xiName).sequence);
        Watch* watch = nullptr;
        if (atom)
            watch = new Watch(c, window, atom->atom, xi && xi->present ? xi->major_opcode : -1);
        std::free(atom);
        std::free(xi);
        return watch;
    }

    // Keys, clicks and pointer moves, as the core protocol and the input extension carry them.
    QString inputName(const xcb_generic_event_t* e) const
    {
        const char* core[] = {nullptr,        nullptr,          "key press",   "key release",
                              "button press", "button release", "pointer move"};
        const int type = e->response_type & 0x7f;
        const QString back = e->response_type & 0x80 ? QStringLiteral(" sent back") : QString();
        if (type >= 2 && type <= 6)
            return QString::fromLatin1(core[type]) + QStringLiteral(" %1").arg(e->pad0) + back;
        if (type != XCB_GE_GENERIC || m_xi < 0)
            return {};
        const auto* g = reinterpret_cast<const xcb_ge_generic_event_t*>(e);
        if (g->extension != m_xi)
            return {};
        // XI_KeyPress .. XI_Motion, and touches.
        if (g->event_type >= 2 && g->event_type <= 6)
            return QString::fromLatin1(core[g->event_type]) + QStringLiteral(" (input extension)");
        if (g->event_type >= 18 && g->event_type <= 20)
            return QStringLiteral("touch (input extension)");
        return {};
    }

    xcb_connection_t* m_c;
    xcb_window_t m_window;
    xcb_atom_t m_atom;
    int m_xi;
    quint32 m_sent = 0;
    quint32 m_seen = 0;
};

} // namespace

bool XInputDelivery::processed(xcb_connection_t* c)
{
    void* reply = replyTo(c, xcb_get_input_focus(c).sequence);
    std::free(reply);
    return reply != nullptr;
}

bool XInputDelivery::onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") && Watch::instance();
}

::testing::AssertionResult XInputDelivery::settle(bool discard)
{
    if (!onX11())
        return ::testing::AssertionSuccess();
    Watch& watch = *Watch::instance();
    watch.discard = discard;
    watch.discarded.clear();
    for (int round = 0; round < kMaxRounds; ++round) {
        const quint64 before = watch.input;
        if (!watch.roundTrip()) {
            watch.discard = false;
            return ::testing::AssertionFailure()
                   << "the program's marker did not come back through the X server "
                   << "within " << kRoundBoundMs << " ms";
        }
        if (watch.input == before) {
            watch.discard = false;
            return ::testing::AssertionSuccess();
        }
    }
    watch.discard = false;
    return ::testing::AssertionFailure() << "input still came after " << kMaxRounds << " round trips";
}

::testing::AssertionResult XInputDelivery::nothingUnderWay()
{
    const ::testing::AssertionResult settled = settle(true);
    if (!settled)
        return settled;
    if (!onX11() || Watch::instance()->discarded.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "input sent before this test reached it, dropped: "
           << Watch::instance()->discarded.join(QStringLiteral(", ")).toStdString();
}
