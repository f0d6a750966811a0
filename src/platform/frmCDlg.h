#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

class CommonDialog;

// A hidden host for the standard dialogs: callers place it over their window with
// CenterWindow, open their dialogs through commonDialog() with dialogParent() as the parent,
// and close it. Positions are in twips (15 per pixel).
class frmCDlg : public QWidget
{
    Q_OBJECT
public:
    explicit frmCDlg(QWidget* parent = nullptr);

    int Left() const;
    int Top() const;
    // Places the host so that its dialogs open centred over the window.
    void CenterWindow(const QWidget* window);
    // The new position of a host at `current` for a window given in twips: each coordinate moves
    // only when the new one is above 0.
    static QPoint centeredPosition(const QRect& windowTwips, const QPoint& current);

    CommonDialog& commonDialog() const;
    // The window the host was centred over, else the host.
    QWidget* dialogParent();

private:
    QPointer<QWidget> m_over;
};
