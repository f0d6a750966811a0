#pragma once

class QWidget;

// What the window's classes may ask of the window itself: the steps that touch its panes and
// caption as a whole. Siblings are never reached through it; they come through each class's
// constructor.
class WindowOps
{
public:
    virtual ~WindowOps() = default;

    // The window as the parent of boxes and dialogs, and for its geometry and state.
    virtual QWidget& widget() = 0;
    virtual void UpdateCaption() = 0;
    virtual void Layout() = 0;
    virtual void UpdatePrintableAreaLines() = 0;
    // Whether the window reads and writes its settings documents.
    virtual bool keepsSettings() const = 0;
};
