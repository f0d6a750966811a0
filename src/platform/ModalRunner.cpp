#include "ModalRunner.h"

#include <QDialog>
#include <utility>

ModalRunner::Runner& ModalRunner::current()
{
    static Runner runner;
    return runner;
}

void ModalRunner::run(QDialog& dialog)
{
    if (const Runner& runner = current()) {
        runner(dialog);
        return;
    }
    dialog.exec();
}

ModalRunner::Scope::Scope(Runner runner) : m_previous(std::exchange(current(), std::move(runner))) {}

ModalRunner::Scope::~Scope()
{
    current() = std::move(m_previous);
}
