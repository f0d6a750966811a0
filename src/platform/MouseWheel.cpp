/*
 * Turns wheel events on the window and two scroll bars into moves of one bar by a page step. The
 * event filter reduces an event to a signed distance and a bit set of held keys and buttons; the
 * static scroll picks the bar from that set and moves it. The watched objects are held by
 * QPointer, so the destructor skips whichever is already gone.
 */
#include "MouseWheel.h"

#include <QScrollBar>
#include <QWheelEvent>

MouseWheel::MouseWheel(QWidget* window, QScrollBar* vScroll, QScrollBar* hScroll)
    : QObject(window), m_window(window), m_vScroll(vScroll), m_hScroll(hScroll)
{
    for (QObject* o :
         {static_cast<QObject*>(window), static_cast<QObject*>(vScroll), static_cast<QObject*>(hScroll)})
        if (o)
            o->installEventFilter(this);
}

MouseWheel::~MouseWheel()
{
    for (QObject* o : {static_cast<QObject*>(m_window.data()), static_cast<QObject*>(m_vScroll.data()),
                       static_cast<QObject*>(m_hScroll.data())})
        if (o)
            o->removeEventFilter(this);
}

int MouseWheel::keyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    int state = 0;
    if (buttons & Qt::LeftButton)
        state |= LeftButton;
    if (buttons & Qt::RightButton)
        state |= RightButton;
    if (buttons & Qt::MiddleButton)
        state |= MiddleButton;
    if (buttons & Qt::XButton1)
        state |= XButton1;
    if (buttons & Qt::XButton2)
        state |= XButton2;
    if (modifiers & Qt::ShiftModifier)
        state |= Shift;
    if (modifiers & Qt::ControlModifier)
        state |= Control;
    return state;
}

void MouseWheel::scroll(QScrollBar* vScroll, QScrollBar* hScroll, int keyState, int distance)
{
    // Equality, not a bit test: Ctrl with Shift gives 8 | 4 = 12 and Ctrl with the left button 9,
    // and both move the vertical bar.
    QScrollBar* bar = keyState == Control ? hScroll : vScroll;
    if (!bar)
        return;
    const int value = bar->value();
    const int step = bar->pageStep();
    // The sign alone decides: a high-resolution wheel reports turns smaller than a notch.
    if (distance >= 0) {
        // With value 30, step 50 and minimum 0, wanted is -20 and the bar stops at 0.
        const int wanted = value - step;
        bar->setValue(bar->minimum() > wanted ? bar->minimum() : wanted);
    } else {
        const int wanted = value + step;
        bar->setValue(bar->maximum() >= wanted ? wanted : bar->maximum());
    }
}

bool MouseWheel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint angle = wheel->angleDelta();
    // Touchpads open and close a gesture with events that carry no turn at all.
    if (angle.isNull() && wheel->phase() != Qt::NoScrollPhase)
        return true;
    // Qt hands a wheel turned with Alt held on as a horizontal one.
    const int distance = angle.y() != 0 ? angle.y() : angle.x();
    // An event with neither turn nor gesture phase gets here with distance 0, which scroll takes
    // as a turn back.
    scroll(m_vScroll, m_hScroll, keyState(wheel->modifiers(), wheel->buttons()), distance);
    return true;
}
