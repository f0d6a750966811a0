/*
 * Keeps a single shared reference to the auto-save notice. get() hands out the open one or makes
 * another, while current() only looks and never creates.
 */
#include "frmAutoSave.h"

#include <QLabel>
#include <QPointer>

namespace {

QPointer<frmAutoSave>& openNote()
{
    // The QPointer turns null when the note is deleted, so callers test for null before they ask
    // isClosed().
    static QPointer<frmAutoSave> note;
    return note;
}

QFont noteFont(const QString& family, double points, bool bold)
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

frmAutoSave::frmAutoSave()
    : NoticeWindow(3210, 1200, kCloseAfterMs), m_lblNote(new QLabel(QStringLiteral("Auto Saved"), this)),
      m_lblAutoExport(new QLabel(QStringLiteral("Auto Export SVG"), this))
{
    placeLabel(m_lblNote, 720, 120, 0xE0E0E0, noteFont(QStringLiteral("Segoe UI"), 18, false));
    m_lblNote->adjustSize();
    placeLabel(m_lblAutoExport, 120, 720, 0xFFFFFF, noteFont(QStringLiteral("Segoe UI"), 8.25, true));
    m_lblAutoExport->setAlignment(Qt::AlignCenter);
    // The fixed box gives AlignCenter room to centre in; the other label just shrinks to its text.
    m_lblAutoExport->resize(toPixels(3015), toPixels(255));
}

frmAutoSave* frmAutoSave::get()
{
    if (!openNote() || openNote()->isClosed())
        openNote() = new frmAutoSave;
    return openNote();
}

frmAutoSave* frmAutoSave::current()
{
    return openNote() && !openNote()->isClosed() ? openNote().data() : nullptr;
}
