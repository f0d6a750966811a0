/*
 * Paints a small bordered window and decides when it closes. ShowToolTip fills the label and
 * starts the timer; from then on a mouse move over the window, or a tick of watch that finds
 * another active window, ends it through HideToolTip, which may delete this object.
 */
#include "frmTooltip.h"

#include "base/Colors.h"
#include "platform/SystemColors.h"
#include "toolbar/basOvrelIFceComp.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr ColorValue kInfoBack = 0x80000018u;
constexpr ColorValue kInfoText = 0x80000017u;
constexpr ColorValue k3DLight = 0x80000016u;
constexpr ColorValue k3DDarkShadow = 0x80000015u;

// Counts running handlers for the length of a scope. While the count is above 0, HideToolTip
// defers deletion, so the destructor here still has a live depth to lower.
struct Handling
{
    int& depth;
    explicit Handling(int& d) : depth(d) { ++depth; }
    ~Handling() { --depth; }
};

} // namespace

frmTooltip::frmTooltip()
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColors::toQColor(kInfoBack));
    pal.setColor(QPalette::WindowText, SystemColors::toQColor(kInfoText));
    setPalette(pal);
    setAutoFillBackground(true);

    lblTip = new QLabel(this);
    // Tips come from settings files and page names: plain text, never markup.
    lblTip->setTextFormat(Qt::PlainText);
    lblTip->setPalette(pal);
    lblTip->setAutoFillBackground(true);
    lblTip->setMargin(0);
    lblTip->setIndent(0);
    lblTip->move(3, 2);
    // Moves over the label reach the window, which closes on them.
    lblTip->setAttribute(Qt::WA_TransparentForMouseEvents);

    tmrTip.setInterval(100);
    connect(&tmrTip, &QTimer::timeout, this, &frmTooltip::watch);
}

frmTooltip::~frmTooltip()
{
    tmrTip.stop();
}

void frmTooltip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), SystemColors::toQColor(kInfoBack));
    p.setPen(SystemColors::toQColor(k3DLight));
    p.drawLine(0, 0, w - 1, 0);
    p.drawLine(0, 0, 0, h - 1);
    // Drawn second, so the dark colour takes the top-right and bottom-left corners.
    p.setPen(SystemColors::toQColor(k3DDarkShadow));
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
}

void frmTooltip::mouseMoveEvent(QMouseEvent*)
{
    Handling h(m_handling);
    // A window that is no longer the current tooltip just hides itself, as HideToolTip would
    // destroy its successor.
    if (basOvrelIFceComp::CurrentToolTip() == this)
        basOvrelIFceComp::HideToolTip();
    else
        hide();
}

void frmTooltip::watch()
{
    Handling h(m_handling);
    // Qt's active window is a top-level one, so CtlHWnd must be too; a child widget there would
    // close the tooltip at the first tick.
    if (basOvrelIFceComp::desktop().activeWindow() == CtlHWnd.data())
        return;
    tmrTip.stop();
    if (basOvrelIFceComp::CurrentToolTip() == this)
        basOvrelIFceComp::HideToolTip();
    else
        hide();
}
