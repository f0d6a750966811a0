/*
 * Shows the notice for a failed open and keeps at most one of them current. showFor closes the
 * previous notice, fills and sizes a new one, then centres and shows it. A static guarded pointer
 * remembers it between calls, and current reads that same pointer.
 */
#include "frmOpenError.h"

#include "base/ProgramTexts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {

constexpr qsizetype kMostShownChars = 1000;

// QPointer turns null by itself when the notice is deleted, so the callers test it before use and
// never meet a dangling pointer.
QPointer<frmOpenError>& openNotice()
{
    static QPointer<frmOpenError> notice;
    return notice;
}

} // namespace

frmOpenError::frmOpenError()
    : NoticeWindow(4860, 1695, kCloseAfterMs), m_lblNote(new QLabel(QStringLiteral("Open Error"), this)),
      m_lblAddress(new QLabel(this)), m_lblReason(new QLabel(this))
{
    setObjectName(QStringLiteral("frmOpenError"));
    // Unlike the other notes this one may be clicked away or closed with Esc.
    setWindowFlag(Qt::WindowTransparentForInput, false);
    // Without this the window would not take the keyboard focus and Esc would not reach
    // keyPressEvent.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, false);
    setWindowOpacity(1.0);
    QFont note(QStringLiteral("MS Sans Serif"));
    note.setPointSize(18);
    placeLabel(m_lblNote, 1560, 240, qRgb(0xC0, 0, 0), note);
    m_lblNote->adjustSize();
    placeLabel(m_lblAddress, 120, 840, qRgb(0xE0, 0xE0, 0xE0), font());
    m_lblAddress->setAlignment(Qt::AlignCenter);
    m_lblAddress->setWordWrap(true);
    m_lblAddress->setTextFormat(Qt::PlainText);
    m_lblAddress->resize(toPixels(4695), toPixels(735));
    // The label starts at 1575 in a window 1695 high, so it has no room until showFor adds 480:
    // 1575 + 480 = 2055 then fits into 2175.
    placeLabel(m_lblReason, 120, 1575, qRgb(0xE0, 0xE0, 0xE0), font());
    m_lblReason->setAlignment(Qt::AlignCenter);
    m_lblReason->setWordWrap(true);
    m_lblReason->setTextFormat(Qt::PlainText);
    m_lblReason->resize(toPixels(4695), toPixels(480));
    m_lblReason->hide();
}

frmOpenError* frmOpenError::showFor(const QString& sAddress, const QWidget* mainWindow,
                                    const QString& sReason)
{
    if (openNotice())
        openNotice()->close();
    auto* notice = new frmOpenError;
    openNotice() = notice;
    // The notice has room for a few lines: a longer text would only be laid out to be clipped.
    notice->m_lblAddress->setText(ProgramTexts::cutShort(sAddress, kMostShownChars));
    if (!sReason.isEmpty()) {
        notice->m_lblReason->setText(ProgramTexts::cutShort(sReason, kMostShownChars));
        notice->m_lblReason->show();
        notice->resize(notice->width(), notice->height() + toPixels(480));
    }
    // Centring comes after the resize, so that it uses the final height.
    notice->centerOver(mainWindow);
    notice->show();
    return notice;
}

frmOpenError* frmOpenError::current()
{
    // A closed notice may still exist for a while, so a set pointer alone does not mean it is
    // open.
    return openNotice() && !openNotice()->isClosed() ? openNotice().data() : nullptr;
}

void frmOpenError::mousePressEvent(QMouseEvent*)
{
    close();
}

void frmOpenError::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}
