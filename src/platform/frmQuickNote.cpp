/*
 * Shares one drop notice between callers. get() returns the open note with whatever text it has,
 * and makes a new one only when none is open; current() never creates.
 */
#include "frmQuickNote.h"

#include <QLabel>
#include <QPointer>

namespace {

QPointer<frmQuickNote>& openNote()
{
    static QPointer<frmQuickNote> note;
    return note;
}

} // namespace

frmQuickNote::frmQuickNote() : NoticeWindow(3510, 1035, kCloseAfterMs), m_lblNote(new QLabel(this))
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(24);
    placeLabel(m_lblNote, 360, 240, 0xFFFFFF, f);
    setNoteText(QStringLiteral("Link updated"));
}

void frmQuickNote::setNoteText(const QString& text)
{
    m_lblNote->setText(text);
    // Without this a longer text would be cut off at the old label size.
    m_lblNote->adjustSize();
}

frmQuickNote* frmQuickNote::get()
{
    if (!openNote() || openNote()->isClosed())
        openNote() = new frmQuickNote;
    return openNote();
}

frmQuickNote* frmQuickNote::current()
{
    return openNote() && !openNote()->isClosed() ? openNote().data() : nullptr;
}
