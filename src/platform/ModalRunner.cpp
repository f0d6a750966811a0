#include "ModalRunner.h"

#include "TypeAhead.h"

#include <QDialog>
#include <optional>
#include <utility>

ModalRunner::Runner& ModalRunner::current()
{
    static Runner runner;
    return runner;
}

void ModalRunner::run(QDialog& dialog, QWidget* typedInto)
{
    std::optional<TypeAhead> typedOn;
    if (typedInto)
        typedOn.emplace(dialog, *typedInto);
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
