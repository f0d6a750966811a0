#pragma once

#include <QString>

class frmMainWin;

// Page Properties: the open page's description, background and default SVG target frame, edited
// in the page properties dialog. OK always counts as a change of the page.
class PagePropertiesCommand
{
public:
    explicit PagePropertiesCommand(frmMainWin& w) : m_w(w) {}
    void mnuPU1PageProperties_Click();

    // The target frame as it is stored: without double quotes, "<", ">" and "|".
    static QString cleanTargetFrame(const QString& text);

private:
    frmMainWin& m_w;
};
