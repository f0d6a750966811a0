#pragma once

#include <QCursor>
#include <QGuiApplication>

// The busy pointer for the length of a scope, given back on every path out of it. The application
// keeps pointers set this way on a stack and each guard takes back only its own, so guards nest and
// the pointer that showed before comes back. The arrow serves a question that interrupts a task.
class BusyPointer
{
public:
    explicit BusyPointer(Qt::CursorShape shape = Qt::WaitCursor)
    {
        QGuiApplication::setOverrideCursor(QCursor(shape));
    }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
