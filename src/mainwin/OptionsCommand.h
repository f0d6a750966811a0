#pragma once

class frmMainWin;

// Tools > Options: fills the options dialog from the window, and after OK applies the values at
// once and writes the options document. A write that fails is reported.
class OptionsCommand
{
public:
    explicit OptionsCommand(frmMainWin& w) : m_w(w) {}
    void mnuOptions_Click();

private:
    frmMainWin& m_w;
};
