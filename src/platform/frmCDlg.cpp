/*
 * Places a host window in twips while Qt works in pixels, so each position is converted on the way
 * in and out. CenterWindow remembers its window, and dialogParent() later hands that window to the
 * dialogs, so centring has to come first.
 */
#include "frmCDlg.h"

#include "CommonDialog.h"
#include "base/GeneralFunctions.h"

namespace {

using GeneralFunctions::kDocumentTwipsPerPixel;

int toTwips(int pixels)
{
    return GeneralFunctions::roundHalfEven(pixels * kDocumentTwipsPerPixel);
}

int toPixels(int twips)
{
    return GeneralFunctions::roundHalfEven(twips / kDocumentTwipsPerPixel);
}

} // namespace

frmCDlg::frmCDlg(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("frmCDlg"));
    resize(toPixels(2715), toPixels(885));
}

int frmCDlg::Left() const
{
    return toTwips(x());
}

int frmCDlg::Top() const
{
    return toTwips(y());
}

// Each axis is decided alone. A window at x 1500, 9000 wide, gives 1500 + 4500 - 3000 = 3000 and
// moves the host; one at x 0, 6000 wide, gives 0, so the current x stays.
QPoint frmCDlg::centeredPosition(const QRect& w, const QPoint& current)
{
    QPoint p = current;
    const int top = GeneralFunctions::roundHalfEven(w.y() + w.height() / 2.0 - 2300);
    if (top > 0)
        p.setY(top);
    const int left = GeneralFunctions::roundHalfEven(w.x() + w.width() / 2.0 - 3000);
    if (left > 0)
        p.setX(left);
    return p;
}

void frmCDlg::CenterWindow(const QWidget* window)
{
    // Null leaves both the position and the remembered window as they were.
    if (!window)
        return;
    m_over = const_cast<QWidget*>(window);
    const QRect f = window->frameGeometry();
    const QRect twips(toTwips(f.x()), toTwips(f.y()), toTwips(f.width()), toTwips(f.height()));
    const QPoint p = centeredPosition(twips, QPoint(Left(), Top()));
    move(toPixels(p.x()), toPixels(p.y()));
}

CommonDialog& frmCDlg::commonDialog() const
{
    return CommonDialog::get();
}

QWidget* frmCDlg::dialogParent()
{
    // Qt centres a dialog over its parent, which the hidden host cannot show.
    return m_over ? m_over.data() : this;
}
