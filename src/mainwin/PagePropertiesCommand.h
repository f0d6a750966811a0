#pragma once

#include <QString>

class PageRenderer;
class MapPageDocuments;
class Objects;
class WindowOps;
struct MainWinState;

// Page Properties: the open page's description, background and default SVG target frame, edited
// in the page properties dialog. OK always counts as a change of the page.
class PagePropertiesCommand
{
public:
    struct Parts
    {
        WindowOps& window;
        MainWinState& state;
        MapPageDocuments& page;
        Objects& objects;
        PageRenderer& renderer;
    };
    explicit PagePropertiesCommand(const Parts& parts) : m_p(parts) {}
    void mnuPU1PageProperties_Click();

    // The target frame as it is stored: without double quotes, "<", ">" and "|".
    static QString cleanTargetFrame(const QString& text);

private:
    Parts m_p;
};
