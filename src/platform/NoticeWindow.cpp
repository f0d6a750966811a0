/*
 * Builds and places a small frameless window that closes itself. The constructor starts a
 * single-shot timer whose timeout calls close; closeEvent then marks the window closed, and
 * WA_DeleteOnClose has Qt delete it, so it must be made with new. Positions are converted between
 * twips and whole pixels on each call, and only the pixels are stored.
 */
#include "NoticeWindow.h"

#include "WindowsHelpers.h"
#include "base/GeneralFunctions.h"

#include <QLabel>
#include <QPalette>

NoticeWindow::NoticeWindow(int widthTwips, int heightTwips, int closeAfterMs)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Form1"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    resize(toPixels(widthTwips), toPixels(heightTwips));

    GeneralFunctions::SetWindowLayered(this, true);
    // Qt takes an opacity from 0 to 1: 140 of 255 is about 0.55.
    setWindowOpacity(kOpacity / 255.0);

    // The note lives from the moment it is made, whether or not it has been shown yet.
    m_timerCloseWindow.setSingleShot(true);
    m_timerCloseWindow.setTimerType(Qt::PreciseTimer);
    m_timerCloseWindow.setInterval(closeAfterMs);
    connect(&m_timerCloseWindow, &QTimer::timeout, this, &QWidget::close);
    m_timerCloseWindow.start();
}

void NoticeWindow::closeEvent(QCloseEvent* event)
{
    // The window may be closed before its time is up; the stopped timer cannot call close again
    // while the deletion is pending.
    m_timerCloseWindow.stop();
    m_closed = true;
    QWidget::closeEvent(event);
}

int NoticeWindow::toPixels(int twips)
{
    return GeneralFunctions::roundHalfEven(twips / GeneralFunctions::kDocumentTwipsPerPixel);
}

int NoticeWindow::toTwips(int pixels)
{
    // Results are whole pixels' worth of twips, so a position set to 100 reads back as a multiple
    // of 15.
    return GeneralFunctions::roundHalfEven(pixels * GeneralFunctions::kDocumentTwipsPerPixel);
}

int NoticeWindow::Left() const
{
    return toTwips(x());
}

int NoticeWindow::Top() const
{
    return toTwips(y());
}

int NoticeWindow::Width() const
{
    return toTwips(width());
}

int NoticeWindow::Height() const
{
    return toTwips(height());
}

void NoticeWindow::setLeft(int twips)
{
    move(toPixels(twips), y());
}

void NoticeWindow::setTop(int twips)
{
    move(x(), toPixels(twips));
}

void NoticeWindow::setHeight(int twips)
{
    resize(width(), toPixels(twips));
}

void NoticeWindow::centerOver(const QWidget* window)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    const int left = toTwips(frame.x()), top = toTwips(frame.y());
    const int width = toTwips(frame.width()), height = toTwips(frame.height());
    // A window at 1500 twips, 6000 wide, and a note 3000 wide give 1500 + 3000 - 1500 = 3000.
    // Halving as doubles leaves the rounding to the end.
    setLeft(GeneralFunctions::roundHalfEven(left + width / 2.0 - Width() / 2.0));
    setTop(GeneralFunctions::roundHalfEven(top + height / 2.0 - Height() / 2.0));
}

void NoticeWindow::placeLabel(QLabel* label, int leftTwips, int topTwips, QRgb color, const QFont& font)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(color));
    label->setPalette(pal);
    // Unfilled, the label lets the window's black show behind its text.
    label->setAutoFillBackground(false);
    label->setFont(font);
    // Notices show names and addresses from outside: plain text, never markup or a link.
    label->setTextFormat(Qt::PlainText);
    label->move(toPixels(leftTwips), toPixels(topTwips));
}
