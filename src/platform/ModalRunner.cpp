#include "ModalRunner.h"

#include "TypeAhead.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>
#include <optional>
#include <utility>

ModalRunner::Runner& ModalRunner::current()
{
    static Runner runner;
    return runner;
}

int ModalRunner::runs()
{
    return s_runs;
}

void ModalRunner::run(QDialog& dialog, QWidget* typedInto)
{
    ++s_runs;
    std::optional<TypeAhead> typedOn;
    if (typedInto)
        typedOn.emplace(dialog, *typedInto);
    if (const Runner& runner = current()) {
        runner(dialog);
        return;
    }
    dialog.exec();
    giveKeyboardBack(dialog);
}

// The window the dialog was opened from takes the keyboard again. A window manager does so too;
// without one the keyboard would stay with no window and the keys typed on would go nowhere.
void ModalRunner::giveKeyboardBack(const QDialog& dialog)
{
    QWidget* from = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const QWindow* focus = QGuiApplication::focusWindow();
    if (from && from->isVisible() && (!focus || focus == dialog.windowHandle()))
        from->activateWindow();
}

ModalRunner::Scope::Scope(Runner runner) : m_previous(std::exchange(current(), std::move(runner))) {}

ModalRunner::Scope::~Scope()
{
    current() = std::move(m_previous);
}
