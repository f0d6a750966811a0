#pragma once

#include <functional>

class QDialog;

// Shows the property dialogs modally. Tests install a runner that shows the dialog, works its
// controls and closes it, so no test waits in a dialog's own event loop.
class ModalRunner
{
public:
    using Runner = std::function<void(QDialog&)>;

    // The keys typed on while it opens go to it, in order (see TypeAhead).
    static void run(QDialog& dialog);

    // How many dialogs have run so far: a caller learns whether a command showed one.
    static int runs();

    // Installs a runner for the life of the scope.
    class Scope
    {
    public:
        explicit Scope(Runner runner);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Runner m_previous;
    };

private:
    static Runner& current();
    static inline int s_runs = 0;
};
