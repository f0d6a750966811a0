#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// The toolbar's tooltip: a borderless tool window with one label, not in the task bar, never
// activated. It closes itself when the pointer moves onto it and, checked every 100 ms, when the
// watched window stops being the application's active window.
class frmTooltip : public QWidget
{
    Q_OBJECT

public:
    frmTooltip();
    ~frmTooltip() override;

    QLabel* lblTip = nullptr;
    // The watch timer, 100 ms; started by ShowToolTip.
    QTimer tmrTip;
    // The window whose activation the tooltip depends on.
    QPointer<QWidget> CtlHWnd;

    // True while one of the window's own handlers runs.
    bool isHandling() const { return m_handling > 0; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void watch();
    int m_handling = 0;
};
