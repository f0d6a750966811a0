#pragma once

#include "PageTrust.h"

#include <functional>

class DrawPlane;
class MainWinDocuments;
class QComboBox;
class Select;
class WindowOps;
class GeneralOptions;

// Tools > Options: fills the options dialog from the window, and after OK applies the values at
// once and writes the options document. A write that fails is reported.
class OptionsCommand
{
public:
    struct Parts
    {
        WindowOps& window;
        const GeneralOptions& options;
        Select& select;
        QComboBox& addressBox;
        DrawPlane& plane;
        // The writer of the options and of their document.
        MainWinDocuments& documents;
    };
    explicit OptionsCommand(const Parts& parts) : m_p(parts) {}
    void mnuOptions_Click();

    // The trust of the address box's address, which "Use Current" takes with it into the home
    // page; the window wires it to the navigation. Unset: trusted.
    std::function<PageTrust()> linkAddressTrust;

private:
    Parts m_p;
};
