#pragma once

#include <optional>
#include <utility>

class PageMediator;

// Runs a handler for the latest of a stream of values: a value that arrives while the handler
// runs (the handler led, directly or not, to another one) waits and only the newest waiting one
// is handled when the handler returns. Nothing is dropped for good and nothing nests.
template <class T> class LatestOnly
{
public:
    template <class Handler> void post(const T& value, Handler&& handler)
    {
        m_pending = value;
        if (m_running)
            return;
        m_running = true;
        struct Reset
        {
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_running};
        while (m_pending) {
            const T next = *std::exchange(m_pending, std::nullopt);
            handler(next);
        }
    }
    bool running() const { return m_running; }

private:
    std::optional<T> m_pending;
    bool m_running = false;
};

// The page's own mouse handlers: a press goes to the lines (pointer tool), then to the objects
// (pointer and line tools), then starts a rubber band; with an object tool it starts sizing a new
// object. Moves and releases follow what the press began; a double click opens or follows.
class PlaneMouseRouter
{
public:
    explicit PlaneMouseRouter(PageMediator& mediator) : m_m(mediator) {}

    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void DblClick();
    // A manual drag took over the release.
    void releasedByDrag() { m_sizingNew = false; }
    // Forgets the press: no new object, rubber band or line click is under way.
    void reset();

private:
    struct Move
    {
        int Button;
        int Shift;
        float X;
        float Y;
    };
    void handleMove(const Move& m);

    PageMediator& m_m;
    LatestOnly<Move> m_moves;
    bool m_sizingNew = false; // a press with an object tool began a new object's frame
};
