#pragma once

#include <QObject>
#include <QPointer>

class QScrollBar;
class QWidget;

// Makes the wheel scroll the main window's page: each wheel event moves the vertical scroll bar,
// or the horizontal one while Ctrl alone is held, by one large step, kept within the bar's
// range. Watches the main window (wheel events its children leave unused reach it) and the two
// bars (which would otherwise scroll by their own step). Every other event passes unchanged.
class MouseWheel : public QObject
{
    Q_OBJECT
public:
    // The key state of a wheel event: 1 left, 2 right, 16 middle, 32 and 64 extra buttons,
    // 4 Shift, 8 Ctrl. Alt takes no part.
    enum KeyState {
        LeftButton = 1,
        RightButton = 2,
        Shift = 4,
        Control = 8,
        MiddleButton = 16,
        XButton1 = 32,
        XButton2 = 64
    };

    MouseWheel(QWidget* window, QScrollBar* vScroll, QScrollBar* hScroll);
    ~MouseWheel() override;

    static int keyState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
    // Moves the chosen bar by one large step: back (towards its minimum) for a distance of 0 or
    // more, forward otherwise.
    static void scroll(QScrollBar* vScroll, QScrollBar* hScroll, int keyState, int distance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QScrollBar> m_vScroll;
    QPointer<QScrollBar> m_hScroll;
};
