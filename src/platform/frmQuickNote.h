#pragma once

#include "NoticeWindow.h"

class QLabel;

// The note after text was dropped onto an object: "Link updated" as made, the caller sets
// "Text Updated" for objects other than links. Closes itself 800 ms after it was made.
class frmQuickNote : public NoticeWindow
{
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 800;
    // The note that is open, or a fresh one with its design values.
    static frmQuickNote* get();
    static frmQuickNote* current();

    const QLabel* lblNote() const { return m_lblNote; }
    // The label is sized to its text.
    void setNoteText(const QString& text);

private:
    frmQuickNote();
    QLabel* m_lblNote;
};
