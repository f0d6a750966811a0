/*
 * Shows a colour as the background of a small fixed frame and lets it travel between swatches by
 * dragging. The colour goes as decimal text under kMimeType, and a picked or dropped one is taken
 * through setColor. A drop is announced by a signal, a pick only by the return value.
 */
#include "ColorSwatch.h"

#include "CommonDialog.h"
#include "SystemColors.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    setAcceptDrops(true);
    setFixedSize(40, 16); // 600 x 240 twips
    setColor(Colors::Black);
}

void ColorSwatch::setColor(ColorValue color)
{
    m_color = color;
    QPalette p = palette();
    // Only the painted colour is adapted; color() and a drag still give the value that was set.
    p.setColor(QPalette::Window, SystemColors::onLightGround(color));
    setPalette(p);
}

bool ColorSwatch::pickColor(QWidget* dialogParent)
{
    const std::optional<QColor> chosen =
        CommonDialog::get().chooseColor(SystemColors::onLightGround(m_color), dialogParent);
    if (!chosen || !chosen->isValid())
        return false;
    const ColorValue c = Colors::fromQColor(*chosen);
    if (c != m_color) {
        setColor(c);
        Tag.clear();
        setVisible(true);
    }
    return true;
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    auto* mime = new QMimeData;
    mime->setData(kMimeType, QByteArray::number(m_color));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    // This returns when the drag has ended. The drag owns the mime data and Qt deletes the drag,
    // so neither is deleted here.
    drag->exec(Qt::CopyAction);
}

void ColorSwatch::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(kMimeType) && event->source() != this)
        event->acceptProposedAction();
}

void ColorSwatch::dropEvent(QDropEvent* event)
{
    bool ok = false;
    const ColorValue c = event->mimeData()->data(kMimeType).toUInt(&ok);
    if (!ok)
        return;
    event->acceptProposedAction();
    setColor(c);
    emit colorDropped();
}
