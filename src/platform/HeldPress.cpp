#include "HeldPress.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWidget>

HeldPress::HeldPress(QWidget& window) : QObject(&window), m_window(window)
{
    qApp->installEventFilter(this);
}

HeldPress::~HeldPress()
{
    qApp->removeEventFilter(this);
}

bool HeldPress::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowBlocked) {
        if (watched == &m_window && m_pressed && (QGuiApplication::mouseButtons() & m_button))
            releaseNow();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
        type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!event->spontaneous() || !widget || widget->window() != &m_window)
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (m_spent != Qt::NoButton) {
        // The rest of a press released on the user's behalf; a new press, or a move without the
        // button, says its release went elsewhere.
        if (type == QEvent::MouseButtonRelease && mouse->button() == m_spent) {
            m_spent = Qt::NoButton;
            return true;
        }
        if (type == QEvent::MouseMove && (mouse->buttons() & m_spent))
            return true;
        m_spent = Qt::NoButton;
    }
    // The first widget to see a press is the one the toolkit gives its moves and release; the
    // widgets it then passes on to see it after. A release taken by a drag is not seen here.
    const bool over = m_button == Qt::NoButton || !(mouse->buttons() & m_button);
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && over) {
        m_pressed = const_cast<QWidget*>(widget);
        m_button = mouse->button();
    } else if (type == QEvent::MouseButtonRelease && mouse->button() == m_button) {
        m_pressed = nullptr;
        m_button = Qt::NoButton;
    }
    return false;
}

void HeldPress::releaseNow()
{
    QWidget* to = m_pressed;
    m_pressed = nullptr;
    m_spent = std::exchange(m_button, Qt::NoButton);
    const QPointF global = QCursor::pos();
    QMouseEvent release(QEvent::MouseButtonRelease, to->mapFromGlobal(global), global, m_spent, Qt::NoButton,
                        QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(to, &release);
}
