#include "cDraw.h"

#include "FileIcons.h"
#include "base/GeneralFunctions.h"

#include <QPainter>

using GeneralFunctions::roundHalfEven;

void cDraw::DrawFileIcon(const QString& strEXEName, int X1, int Y1, int X2, int Y2, bool bBrokenLink,
                         bool bIsFolder, bool bIsWeb)
{
    const int size = FileIcons::kIconSize;
    // Sixteen screen pixels left of the box's centre; in pixels when the caller works in pixels.
    const double centre = X1 + (X2 - X1) / 2.0;
    const int iconLeft = roundHalfEven(centre - (UseTwips ? 16 * m_screenTppX : 16.0));
    const int x = UseTwips ? TToPX(iconLeft) : iconLeft;
    const int y = UseTwips ? TToPY(Y1) : Y1;

    const QPixmap icon = FileIcons::iconFor(strEXEName, bBrokenLink, bIsFolder, bIsWeb);
    if (m_targetDC && !icon.isNull()) {
        if (CurrentTarget == DrawTargetPrinter || CurrentTarget == DrawTargetMetafile) {
            // Paper and pictures get the icon as a block on the window colour, as on the screen.
            QImage block(size, size, QImage::Format_RGB32);
            block.fill(qColor(Colors::SystemFlag | 5));
            QPainter(&block).drawPixmap(0, 0, icon);
            if (CurrentTarget == DrawTargetPrinter) {
                // Its natural size on paper: 32 pixels of the screen.
                const int w = roundHalfEven(size * m_screenTppX / printerTwipsPerPixelX());
                const int h = roundHalfEven(size * m_screenTppY / printerTwipsPerPixelY());
                m_targetDC->drawImage(QRect(x, y, w, h), block);
            } else {
                m_targetDC->drawImage(QPoint(x, y), block);
            }
        } else {
            // The SVG document gets its link icon from the link element; the device still shows it.
            m_targetDC->drawPixmap(x, y, icon);
        }
    }
    if (bDrawScreenTipsAndShortcuts)
        FlowStart(X1, Y1, X2, Y2);
}
