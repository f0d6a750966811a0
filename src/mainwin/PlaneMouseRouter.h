#pragma once

#include "objects/ObjectTypes.h"

#include <QObject>
#include <QPoint>
#include <optional>
#include <utility>

struct MainWinState;
class ManualDrag;
class Objects;
class PageLines;
class PageView;
class QAction;
class Select;
class StyleWindows;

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
class PlaneMouseRouter : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        const MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        PageView& view;
        StyleWindows& styleWindows;
        const ManualDrag& drag;
        // The Properties menu item: disabled, a double click on several objects follows the link.
        const QAction& properties;
    };
    explicit PlaneMouseRouter(const Parts& parts) : m_p(parts) {}

    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void DblClick();
    // A manual drag took over the release.
    void releasedByDrag() { m_sizingNew = false; }
    // Forgets the press: no new object, rubber band or line click is under way.
    void reset();
    // A rubber band is being drawn; the press went to a line.
    bool rubberBand() const { return m_rubberBand; }
    bool lineClicked() const { return m_lineClicked; }

signals:
    // The pop-up menu of the empty page at a page point, and a double click on an object with a
    // link.
    void showPagePopup(float x, float y, QPoint globalPos);
    void followLink(const ObjectRef& obj);
    // The page's interaction state the mediator keeps.
    void lastPlanePointRequested(float x, float y);
    void creatingByDragRequested(bool on);
    void noAutoScrollRequested(bool on);
    void selectToolRequested(int tool);
    // The pointer tool back unless Ctrl kept the tool.
    void pointerToolRequested();
    // The page's pointer: a cross while a tool draws.
    void planeCursorRequested(bool cross);

private:
    struct Move
    {
        int Button;
        int Shift;
        float X;
        float Y;
    };
    void handleMove(const Move& m);

    Parts m_p;
    LatestOnly<Move> m_moves;
    bool m_sizingNew = false; // a press with an object tool began a new object's frame
    bool m_rubberBand = false;
    bool m_lineClicked = false;
};
