/*
 * Builds the about box at fixed positions and makes its labels act as buttons and drag handles.
 * The constructor paints the pictures and the program's name once, as pixmaps, then makes the
 * dialog the event filter of six labels. A left release on OK, the logo or the small picture is
 * acted on in eventFilter, while a move with the left button held starts a window drag. Moves over
 * the remaining area arrive in mouseMoveEvent; both routes end in dragWindow, since a frameless
 * window has no title bar to drag.
 */
#include "frmAbout.h"

#include "ProgramVersion.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "platform/CPath.h"
#include "platform/WindowsHelpers.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace {

// Cast to a whole number so that the divisions in twips() are integer ones.
constexpr int Tpp = int(GeneralFunctions::kDocumentTwipsPerPixel);

// Each value is divided on its own and the remainder dropped: at 15 twips to the pixel a height of
// 1746 becomes 116, not 116.4.
QRect twips(int left, int top, int width, int height)
{
    return {left / Tpp, top / Tpp, width / Tpp, height / Tpp};
}

// The program's name in white on the black band.
QPixmap logoPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::black);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f(QStringLiteral("Times"));
    f.setPixelSize(size.height() / 2);
    // The name fills most of the width, whatever face the system gives for Times.
    const int width = QFontMetrics(f).horizontalAdvance(ProgramTexts::kProgram);
    // Scales the font by the ratio of the allowed width to the measured one. In a picture 255 wide
    // and 102 high the font starts at 51 pixels and may fill 229; a name measuring 300 brings it
    // down to 39. The lower bound of 1 is there because a pixel size must be above zero.
    if (width > size.width() * 9 / 10)
        f.setPixelSize(std::max(1, f.pixelSize() * size.width() * 9 / 10 / width));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, ProgramTexts::kProgram);
    return pm;
}

// A small lattice of boxes joined by lines: the large picture and, smaller, the author's one.
QPixmap latticePicture(QSize size, const QColor& ground)
{
    QPixmap pm(size);
    pm.fill(ground);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int cols = 4;
    const int rows = 3;
    // Kept in floating point so that the cells fill the picture exactly even when its size does
    // not divide by 4 or 3.
    const QSizeF cell(double(size.width()) / cols, double(size.height()) / rows);
    const QSizeF box = cell * 0.4;
    const auto centre = [&](int c, int r) {
        return QPointF((c + 0.5) * cell.width(), (r + 0.5) * cell.height());
    };
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    // The lines run from centre to centre and are drawn before the boxes, which then cover their
    // ends.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (c + 1 < cols)
                p.drawLine(centre(c, r), centre(c + 1, r));
            // The link to the row below slants to the next column; the last column has none to its
            // right, so there it drops straight down.
            if (r + 1 < rows)
                p.drawLine(centre(c, r), centre(c + 1 < cols ? c + 1 : c, r + 1));
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QPointF m = centre(c, r);
            // The hue moves on by 40 degrees a box and wraps to stay below 360: the tenth box (c =
            // 1, r = 2) gets 40 * 9 = 360, which becomes 0, the hue of the first.
            p.setBrush(QColor::fromHsv((40 * (c + cols * r)) % 360, 90, 230));
            p.drawRoundedRect(QRectF(m - QPointF(box.width() / 2, box.height() / 2), box), 4, 4);
        }
    return pm;
}

} // namespace

frmAbout::frmAbout(const QString& sWebSite, const QString& sAuthorProfile, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_webSite(sWebSite),
      m_authorProfile(sAuthorProfile)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QCoreApplication::applicationName());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setFixedSize(twips(0, 0, 9045, 7035).size());

    // Sibling widgets stack in the order of their creation, so the band has to come before the
    // pictures and the version text that lie on it.
    auto* band = new QLabel(this);
    band->setGeometry(twips(0, 0, 9015, 1746));
    band->setStyleSheet(QStringLiteral("background-color: black;"));

    Image2 = new QLabel(this);
    Image2->setGeometry(twips(120, 120, 1500, 1500));
    Image2->setPixmap(latticePicture(Image2->size(), Qt::black));
    Image2->setCursor(Qt::PointingHandCursor);

    imgLogo = new QLabel(this);
    imgLogo->setGeometry(twips(2400, 120, 3825, 1530));
    imgLogo->setScaledContents(true);
    imgLogo->setPixmap(logoPicture(imgLogo->size()));
    imgLogo->setCursor(Qt::PointingHandCursor);

    lblVersion = new QLabel(QStringLiteral("v") + ProgramVersion::text(), this);
    lblVersion->setGeometry(twips(7920, 240, 1000, 300));
    QFont versionFont(QStringLiteral("Comic Sans MS"));
    versionFont.setPointSizeF(9);
    lblVersion->setFont(versionFont);
    lblVersion->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));

    frameLower = new QFrame(this);
    frameLower->setGeometry(twips(600, 2040, 7785, 4605));
    frameLower->setStyleSheet(QStringLiteral("QFrame { border: 1px solid #404040; }"));
    Image1 = new QLabel(this);
    Image1->setGeometry(twips(720, 2160, 7545, 4365));
    Image1->setPixmap(latticePicture(Image1->size(), Qt::white));

    // Created last because it overlaps the right edge of the large picture, which would otherwise
    // cover it and take its clicks.
    lblOK = new QLabel(QStringLiteral("OK"), this);
    lblOK->setGeometry(twips(8160, 6120, 600, 420));
    QFont okFont(QStringLiteral("Arial"));
    okFont.setPointSizeF(12.75);
    okFont.setBold(true);
    okFont.setUnderline(true);
    lblOK->setFont(okFont);
    lblOK->setStyleSheet(QStringLiteral("color: blue;"));
    lblOK->setCursor(Qt::PointingHandCursor);

    // The lower frame is not in this list; moves over its visible edge pass up to the dialog's own
    // mouseMoveEvent.
    for (QWidget* w :
         {static_cast<QWidget*>(band), static_cast<QWidget*>(Image1), static_cast<QWidget*>(Image2),
          static_cast<QWidget*>(imgLogo), static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(lblOK)})
        w->installEventFilter(this);

    GeneralFunctions::SetWindowLayered(this, true);
    setWindowOpacity(243.0 / 255.0);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        const auto* m = static_cast<QMouseEvent*>(event);
        // OK is left out so that a slight movement during a click does not turn it into a window
        // drag.
        if ((m->buttons() & Qt::LeftButton) && watched != lblOK) {
            dragWindow();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == lblOK) {
            accept();
            return true;
        }
        if (watched == imgLogo) {
            CPath::StartDefaultBrowser(this, m_webSite);
            return true;
        }
        if (watched == Image2) {
            CPath::StartDefaultBrowser(this, m_authorProfile);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Esc closes the box; no other key does anything, Return and Space included: "OK" is a link
    // to click, not a default button.
    if (event->key() == Qt::Key_Escape)
        reject();
    // Accepted for every key without calling the base class, so QDialog's own handling of Enter
    // and Esc never runs.
    event->accept();
}

void frmAbout::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        dragWindow();
    QDialog::mouseMoveEvent(event);
}

// Hands the drag to the window system, which moves the window from here on. The handle is null
// until the native window exists, and then nothing happens.
void frmAbout::dragWindow()
{
    if (QWindow* w = windowHandle())
        w->startSystemMove();
}
