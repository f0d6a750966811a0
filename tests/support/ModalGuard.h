#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

// A test that opens modal windows closes them whatever happens: when the guard's scope ends, and
// at the latest once its bound has passed, from a timer that fires inside a window's own event
// loop as well, so that a wait below that loop returns. The newest window is closed first, so that
// the event loop of each one below it can end in turn.
class ModalGuard
{
public:
    explicit ModalGuard(int boundMs)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this, boundMs] {
            const QStringList closed = closeAll();
            m_fired = !closed.isEmpty();
            if (m_fired)
                ADD_FAILURE() << "a modal window was still open after " << boundMs
                              << " ms and was closed: " << closed.join(QStringLiteral(", ")).toStdString();
        });
        m_timer.start(boundMs);
    }
    ~ModalGuard()
    {
        m_timer.stop();
        closeAll();
    }
    ModalGuard(const ModalGuard&) = delete;
    ModalGuard& operator=(const ModalGuard&) = delete;

    // The bound passed with a window open.
    bool fired() const { return m_fired; }

    // Closes every visible modal window, newest first; returns their class names.
    static QStringList closeAll()
    {
        QStringList closed;
        for (int i = 0; i < 32; ++i) {
            QPointer<QWidget> top = QApplication::activeModalWidget();
            if (!top) {
                const QWidgetList windows = QApplication::topLevelWidgets();
                for (QWidget* w : windows)
                    if (w->isVisible() && w->isModal())
                        top = w;
            }
            if (!top)
                break;
            closed << QString::fromLatin1(top->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(top.data()))
                dialog->reject();
            else
                top->close();
            if (top && top->isVisible()) // refused to close
                top->hide();
        }
        return closed;
    }

private:
    QTimer m_timer;
    bool m_fired = false;
};
