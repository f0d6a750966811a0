#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A mouse button held in a window that a modal window then blocks loses its release: the toolkit
// drops it. A drag under way (an object moved, a rubber band, a new object's frame) would never
// end, and the next click would end it. So, as the window is blocked, the press is released where
// the pointer is then, as if the user had let go there; the rest of that press (moves with the
// button still held, its own release) reaches the window no more.
class HeldPress : public QObject
{
public:
    explicit HeldPress(QWidget& window);
    ~HeldPress() override;
    HeldPress(const HeldPress&) = delete;
    HeldPress& operator=(const HeldPress&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void releaseNow();

    QWidget& m_window;
    QPointer<QWidget> m_pressed; // the widget the press went to
    Qt::MouseButton m_button = Qt::NoButton;
    Qt::MouseButton m_spent = Qt::NoButton; // released on the user's behalf, still held
};
