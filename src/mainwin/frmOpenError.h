#pragma once

#include "platform/NoticeWindow.h"

class QLabel;

// "Open Error" with the address that could not be opened and, when known, why; centred on the
// main window. It closes
// after two seconds, on a click or on Esc. It is not modal: the load that failed has already ended
// when it shows.
class frmOpenError : public NoticeWindow
{
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 2000;
    // A fresh notice for the address, centred on the window and shown; a reason shows below it.
    static frmOpenError* showFor(const QString& sAddress, const QWidget* mainWindow,
                                 const QString& sReason = {});
    // The notice that is open, if any.
    static frmOpenError* current();

    QLabel* lblNote() const { return m_lblNote; }
    QLabel* lblAddress() const { return m_lblAddress; }
    QLabel* lblReason() const { return m_lblReason; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    frmOpenError();
    QLabel* m_lblNote;
    QLabel* m_lblAddress;
    QLabel* m_lblReason;
};
