/*
 * Checks that turning the wheel over a small window moves one of its two scroll bars by a page
 * step, chosen by the keys and buttons held. The tests build the window with its wheel object,
 * send it wheel events marked as coming from the window system, and read the values of the bars
 * afterwards. Events are delivered directly, so the window is never shown. Further tests cover the
 * ends of the range, events that are passed on, and how long the wheel object lives.
 */
#include "platform/MouseWheel.h"

#include <QApplication>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The main window as far as the wheel is concerned: a plane that leaves the wheel alone and the
// two scroll bars.
struct Window
{
    QWidget window;
    QWidget* plane = new QWidget(&window);
    QScrollBar* vScroll = new QScrollBar(Qt::Vertical, &window);
    QScrollBar* hScroll = new QScrollBar(Qt::Horizontal, &window);
    // Declared last so that it is destroyed first: the window deletes a MouseWheel still attached
    // to it, and this pointer would then delete it a second time.
    std::unique_ptr<MouseWheel> wheel;

    Window()
    {
        for (QScrollBar* bar : {vScroll, hScroll}) {
            // The range comes before the value, which would otherwise be cut to the default
            // maximum of 99. Page and single step differ so that the result tells which was used:
            // from 3000, one turn away gives 2250 by page and would give 2805 by single step.
            bar->setRange(0, 16000);
            bar->setPageStep(750);
            bar->setSingleStep(195);
            bar->setValue(3000);
        }
        wheel = std::make_unique<MouseWheel>(&window, vScroll, hScroll);
    }

    static void turn(QWidget* target, int distance, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     Qt::MouseButtons buttons = Qt::NoButton)
    {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, distance), buttons, modifiers,
                      Qt::NoScrollPhase, false);
        // As from the window system: a wheel the widget leaves unused goes on to its parents.
        // (sendEvent would mark it as made by the program, which Qt delivers to the receiver only).
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(target, &e);
    }
};

TEST(MouseWheel, ChoosesTheBarByTheKeyStateAndMovesItOneLargeStep)
{
    const struct
    {
        const char* name;
        int distance;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButtons buttons;
        // Where both bars must stand after one turn from 3000. The size of the distance does not
        // matter, only its sign: 30 and 120 both give 2250, -30 and -360 both give 3750.
        int v, h;
    } cases[] = {
        {"away from the user", 120, Qt::NoModifier, Qt::NoButton, 2250, 3000},
        {"towards the user", -120, Qt::NoModifier, Qt::NoButton, 3750, 3000},
        {"Ctrl alone", 120, Qt::ControlModifier, Qt::NoButton, 3000, 2250},
        {"Ctrl alone towards", -120, Qt::ControlModifier, Qt::NoButton, 3000, 3750},
        {"Ctrl with Alt: Alt takes no part", 120, Qt::ControlModifier | Qt::AltModifier, Qt::NoButton, 3000,
         2250},
        {"Ctrl with Shift", 120, Qt::ControlModifier | Qt::ShiftModifier, Qt::NoButton, 2250, 3000},
        {"Ctrl with a button held", 120, Qt::ControlModifier, Qt::LeftButton, 2250, 3000},
        {"Shift alone", -120, Qt::ShiftModifier, Qt::NoButton, 3750, 3000},
        {"high resolution away", 30, Qt::NoModifier, Qt::NoButton, 2250, 3000},
        {"high resolution towards", -30, Qt::NoModifier, Qt::NoButton, 3750, 3000},
        {"several notches at once", -360, Qt::NoModifier, Qt::NoButton, 3750, 3000},
        {"no distance counts as away", 0, Qt::NoModifier, Qt::NoButton, 2250, 3000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Window w;
        Window::turn(w.plane, c.distance, c.modifiers, c.buttons);
        EXPECT_EQ(w.vScroll->value(), c.v);
        EXPECT_EQ(w.hScroll->value(), c.h);
    }
}

TEST(MouseWheel, StopsAtTheEndsOfTheBar)
{
    Window w;
    w.vScroll->setRange(0, 29800);
    w.vScroll->setPageStep(300);
    w.vScroll->setValue(500);
    // 500 less 300 is 200; the next turn would reach -100 and stops at 0, where a third changes
    // nothing.
    for (int expected : {200, 0, 0}) {
        Window::turn(w.plane, 120);
        EXPECT_EQ(w.vScroll->value(), expected);
    }
    w.vScroll->setValue(29700);
    Window::turn(w.plane, -120);
    EXPECT_EQ(w.vScroll->value(), 29800);
    Window::turn(w.plane, -120);
    EXPECT_EQ(w.vScroll->value(), 29800);
}

TEST(MouseWheel, OverAScrollBarMovesByTheLargeStepToo)
{
    Window w;
    Window::turn(w.vScroll, -120);
    EXPECT_EQ(w.vScroll->value(), 3750);
    // Without Ctrl the vertical bar moves even when the pointer is over the horizontal one, here
    // from 3750 to 4500.
    Window::turn(w.hScroll, -120);
    EXPECT_EQ(w.vScroll->value(), 4500);
    EXPECT_EQ(w.hScroll->value(), 3000);
}

// Sees what the wheel filter passes on.
struct Recorder : QObject
{
    std::vector<QEvent::Type> seen;
    bool eventFilter(QObject*, QEvent* e) override
    {
        seen.push_back(e->type());
        return false;
    }
};

TEST(MouseWheel, OtherEventsPassUnchangedAndRemovingItEndsTheScrolling)
{
    Window w;
    // Qt calls the filter installed last first, so the wheel is made anew after the recorder is in
    // place. The recorder then sees only what the wheel lets through.
    w.wheel.reset();
    Recorder recorder;
    w.window.installEventFilter(&recorder);
    w.wheel = std::make_unique<MouseWheel>(&w.window, w.vScroll, w.hScroll);

    QEvent polish(QEvent::FontChange);
    QApplication::sendEvent(&w.window, &polish);
    Window::turn(&w.window, 120);
    // Finding the font change proves that the recorder works, which gives the missing wheel event
    // below its meaning.
    EXPECT_NE(std::find(recorder.seen.begin(), recorder.seen.end(), QEvent::FontChange), recorder.seen.end());
    EXPECT_EQ(std::find(recorder.seen.begin(), recorder.seen.end(), QEvent::Wheel), recorder.seen.end());
    EXPECT_EQ(w.vScroll->value(), 2250);

    w.wheel.reset();
    Window::turn(w.plane, 120);
    EXPECT_EQ(w.vScroll->value(), 2250);
}

TEST(MouseWheel, GoesWithTheWindow)
{
    // On the heap, so that the test can delete the window itself; the QPointer turns null once the
    // wheel object is destroyed with it.
    auto* window = new QWidget;
    auto* v = new QScrollBar(Qt::Vertical, window);
    const QPointer<MouseWheel> wheel = new MouseWheel(window, v, new QScrollBar(Qt::Horizontal, window));
    ASSERT_FALSE(wheel.isNull());
    delete window;
    EXPECT_TRUE(wheel.isNull());
}

TEST(MouseWheel, TouchpadGestureEdgesWithoutATurnDoNotScroll)
{
    Window w;
    // Differs from a turn of distance 0, which does scroll, only in its phase: ScrollBegin instead
    // of NoScrollPhase.
    QWheelEvent begin(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(), Qt::NoButton, Qt::NoModifier,
                      Qt::ScrollBegin, false);
    QSpontaneKeyEvent::setSpontaneous(&begin);
    qApp->notify(w.plane, &begin);
    EXPECT_EQ(w.vScroll->value(), 3000);
}

} // namespace
