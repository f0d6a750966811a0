/*
 * Runs a dialog through the installed runner, or in its own event loop when there is none.
 */
#include "ModalRunner.h"

#include "DialogParts.h"
#include "TypeAhead.h"

#include <QDialog>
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

void ModalRunner::run(QDialog& dialog)
{
    // Counted before the dialog opens, so one still showing is included.
    ++s_runs;
    // The keys typed while it opens reach it, in its first box.
    TypeAhead::watchKeys();
    DialogParts::keyboardToFirstBox(dialog);
    if (const Runner& runner = current()) {
        runner(dialog);
        return;
    }
    dialog.exec();
}

ModalRunner::Scope::Scope(Runner runner) : m_previous(std::exchange(current(), std::move(runner))) {}

ModalRunner::Scope::~Scope()
{
    // Nested scopes must end in reverse order, or a replaced runner comes back.
    current() = std::move(m_previous);
}
