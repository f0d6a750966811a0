#pragma once

class frmMainWin;

// The host of a window that keeps its settings. A window without a hook keeps none: nothing is
// read from or written to the settings folder.
class DocumentsHook
{
public:
    virtual ~DocumentsHook() = default;
};
