/*
 * Lays out eight tool pictures in a column, paints a frame behind each and turns the pictures'
 * mouse reports into calls on a host. A press is only remembered: moves are measured against it to
 * detect a drag, and the release picks the active tool, notes Ctrl and then reports a click or a
 * double click. m_frames holds what paintEvent draws, and its setters request the repaint.
 * ReadProperties and InitProperties set just the number, so Init has to follow before the frames
 * match the active tool.
 */
#include "ToolBox.h"

#include "base/GeneralFunctions.h"
#include "platform/PropertyBag.h"
#include "platform/SystemColors.h"
#include "selection/SelectionTypes.h"
#include "selection/ToolPicture.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using GeneralFunctions::px;
using GeneralFunctions::roundHalfEven;

namespace {

const QString kActiveTool = QStringLiteral("ActiveTool");
constexpr double Tpp = GeneralFunctions::kDocumentTwipsPerPixel;

// Where each picture stands, in twips, as the palette was laid out.
QRect pictureTwips(int toolId)
{
    int left = 375;
    // The regular place is 15 twips inside the tool's frame on each side: for tool 1 the picture
    // starts at 855 and its frame, by frameRect, at 840.
    int top = 135 + 720 * toolId;
    int width = 570;
    if (toolId == ToolId::Line)
        width = 555;
    if (toolId == ToolId::Rectangle)
        top = 1585;
    if (toolId == ToolId::RoundRectangle) {
        left = 360;
        top = 2295;
    }
    return QRect(left, top, width, 570);
}

} // namespace

ToolBox::ToolBox(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves with no button held would not arrive, and mouseMoveEvent could not
    // end the hover look between the pictures.
    setMouseTracking(true);
    for (int k = 0; k < ToolCount; ++k) {
        const QRect t = pictureTwips(k);
        ToolPicture* picture = new ToolPicture(k, this);
        picture->setGeometry(px(t.left()), px(t.top()), px(t.width()), px(t.height()));
        // Direct: the palette answers each report before the picture's event handler returns.
        connect(picture, &ToolPicture::mousePressed, this, &ToolBox::pictureMouseDown, Qt::DirectConnection);
        connect(picture, &ToolPicture::doubleClicked, this, &ToolBox::pictureDoubleClick,
                Qt::DirectConnection);
        connect(picture, &ToolPicture::mouseMoved, this, &ToolBox::pictureMouseMove, Qt::DirectConnection);
        connect(picture, &ToolPicture::mouseReleased, this, &ToolBox::pictureMouseUp, Qt::DirectConnection);
        m_pictures[k] = picture;
    }
}

QSize ToolBox::sizeHint() const
{
    return QSize(px(1215), px(6015));
}

ToolBoxEvents& ToolBox::events() const
{
    // Stands in while no host is set; its handlers do nothing, so callers need no null test.
    static ToolBoxEvents nobody;
    return m_host ? *m_host : nobody;
}

void ToolBox::InitProperties()
{
    m_activeTool = 0;
}

void ToolBox::ReadProperties(const PropertyBag& bag)
{
    // Straight into the value: Init brings the frames into line later. Stored settings come from
    // outside; a value that names no tool falls back to the default.
    bool ok = false;
    const int stored = bag.ReadProperty(kActiveTool, 0).toInt(&ok);
    m_activeTool = ok && isTool(stored) ? stored : 0;
}

void ToolBox::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(kActiveTool, m_activeTool, 0);
}

void ToolBox::Init()
{
    ClearToolFrames();
    setActiveTool(ToolId::Pointer);
    // Needed although setActiveTool fills frames: it returns early if Pointer is already active,
    // and ClearToolFrames has just emptied that frame.
    setFrameFilled(ToolId::Pointer, true);
}

void ToolBox::EnableToolbox(bool bEnable)
{
    // Only the pictures are disabled; they then get no mouse input and draw themselves faded.
    for (ToolPicture* picture : m_pictures)
        picture->setEnabled(bEnable);
}

void ToolBox::ResetShadow(int Index)
{
    for (int k = 0; k < ToolCount; ++k) {
        if (k != Index && m_frames[k].borderColor != FrameGrey)
            setFrameBorderColor(k, FrameGrey);
    }
}

void ToolBox::setActiveTool(int New_ActiveTool)
{
    if (New_ActiveTool == m_activeTool || !isTool(New_ActiveTool))
        return;
    // m_activeTool still names the old tool here, so its frame can be emptied. The new value is
    // stored before the signal, so that a listener reading ActiveTool() sees it.
    setFrameFilled(m_activeTool, false);
    setFrameFilled(New_ActiveTool, true);
    m_activeTool = New_ActiveTool;
    emit propertyChanged(kActiveTool);
}

void ToolBox::pictureMouseDown(int /*toolId*/, int button, float x, float y)
{
    // Kept past the release, because the double click report that replaces a second press carries
    // no button.
    m_downButton = button;
    m_downX = roundHalfEven(x);
    m_downY = roundHalfEven(y);
}

void ToolBox::pictureDoubleClick(int /*toolId*/)
{
    m_doubleClicked = true;
}

void ToolBox::pictureMouseMove(int toolId, int buttons, float x, float y)
{
    // A press at the picture's very edge (0) never starts a drag: 0 also means "no press".
    const bool dragged = buttons == MouseCode::LeftButton && m_downY > 0 && m_downX > 0 &&
                         std::fabs(double(x) - m_downX) > Tpp && std::fabs(double(y) - m_downY) > Tpp;
    // Both distances must exceed one pixel, so a purely horizontal or vertical pull is no drag.
    // They are measured from the press, which stays stored, so further moves report again until
    // the release.
    if (dragged) {
        setActiveTool(toolId);
        // The host takes references; copies keep its changes away from the palette's own state.
        int tool = toolId;
        int button = m_downButton;
        events().ToolDoubleClicked(tool, button);
    }
    ResetShadow(toolId);
    if (m_frames[toolId].borderColor != FrameHover)
        setFrameBorderColor(toolId, FrameHover);
}

void ToolBox::pictureMouseUp(int toolId, int button, int shift)
{
    // Tool and Ctrl state are settled before the host is called, so it can query both from its
    // handler. Other buttons are reported without changing the tool.
    if (button == MouseCode::LeftButton)
        setActiveTool(toolId);
    m_toolCtrlDown = (shift & MouseCode::CtrlBit) != 0;
    if (m_doubleClicked) {
        // Cleared before the call, so a release handled while the host is still busy counts as a
        // plain click.
        m_doubleClicked = false;
        int tool = toolId;
        int downButton = m_downButton;
        events().ToolDoubleClicked(tool, downButton);
    } else {
        events().ToolClicked(toolId, button);
    }
    // Back to "no press": the second half of a double click stores no position and so cannot start
    // a drag.
    m_downX = m_downY = 0;
}

void ToolBox::mouseMoveEvent(QMouseEvent* event)
{
    ResetShadow(-1);
    event->ignore();
}

void ToolBox::ClearToolFrames()
{
    for (int k = 0; k < ToolCount; ++k) {
        m_frames[k].filled = false;
        m_frames[k].border = false;
        update(frameRect(k));
    }
}

void ToolBox::setFrameFilled(int toolId, bool filled)
{
    m_frames[toolId].filled = filled;
    update(frameRect(toolId));
}

void ToolBox::setFrameBorderColor(int toolId, ColorValue color)
{
    m_frames[toolId].borderColor = color;
    update(frameRect(toolId));
}

QRect ToolBox::frameRect(int toolId) const
{
    return QRect(px(360), px(120 + 720 * toolId), px(600), px(600));
}

void ToolBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The palette's own background: its blue, lighter toward the top.
    const QColor base = SystemColors::toQColor(BackColor);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, base.lighter(125));
    shade.setColorAt(1, base);
    p.fillRect(rect(), shade);

    for (int k = 0; k < ToolCount; ++k) {
        const Frame& f = m_frames[k];
        const QRect r = frameRect(k);
        if (f.filled)
            p.fillRect(r, SystemColors::toQColor(ActiveFill));
        if (f.border) {
            p.setPen(QPen(SystemColors::toQColor(f.borderColor), 2));
            p.setBrush(Qt::NoBrush);
            // The 2 pixel pen straddles the outline; moving it in by 1 keeps the stroke inside the
            // area that update(frameRect()) repaints.
            p.drawRect(QRectF(r).adjusted(1, 1, -1, -1));
        }
    }
}
