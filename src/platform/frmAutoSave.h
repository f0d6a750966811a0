#pragma once

#include "NoticeWindow.h"

class QLabel;

// "Auto Saved", with "Auto Export SVG" below when the window is made tall enough to show it
// (1530 twips; 700 hides it). Closes itself 750 ms after it was made.
class frmAutoSave : public NoticeWindow
{
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 750;
    // The note that is open, or a fresh one with its design values.
    static frmAutoSave* get();
    // The open note, if any.
    static frmAutoSave* current();

    QLabel* lblNote() const { return m_lblNote; }
    QLabel* lblAutoExportHtmlFlashSvg() const { return m_lblAutoExport; }

private:
    frmAutoSave();
    QLabel* m_lblNote;
    QLabel* m_lblAutoExport;
};
