#pragma once

#include "platform/ModalRunner.h"

#include <QDialog>
#include <functional>

// Stands in for the user at every modal dialog while it lives: the dialog is shown, the test's
// `work` acts on it, and a dialog still open afterwards is cancelled.
struct DialogScript
{
    std::function<void(QDialog&)> work;
    ModalRunner::Scope runner{[this](QDialog& d) {
        d.show();
        if (work)
            work(d);
        if (d.isVisible())
            d.reject();
    }};
};
