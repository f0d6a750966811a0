#include "Select.h"

#include "base/Colors.h"
#include "base/GeneralFunctions.h"
#include "platform/PropertyBag.h"
#include "platform/SystemColors.h"
#include "selection/ArrangeLayout.h"
#include "selection/SizeHandle.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

using GeneralFunctions::kDocumentTwipsPerPixel;
using GeneralFunctions::px;
using namespace SelectMetrics;

namespace {

constexpr int LogoSize = 450; // twips, the control's size until Init
const QString kGridX = QStringLiteral("GridX");
const QString kGridY = QStringLiteral("GridY");
const QString kUseGrid = QStringLiteral("UseGrid");
const QString kHandleDrawEnabled = QStringLiteral("HandleDrawEnabled");

constexpr ColorValue ActiveCaption = 0x80000002u;
constexpr ColorValue Highlight = 0x8000000Du;
constexpr ColorValue WindowBackground = 0x80000005u;

QPointF pxPoint(const QPointF& twips)
{
    return twips / GeneralFunctions::kDocumentTwipsPerPixel;
}

} // namespace

Select::Select(QWidget* parent) : QWidget(parent)
{
    // Hover moves must reach this widget to be passed on to the plane, which may track them.
    setMouseTracking(true);
    setFixedSize(px(LogoSize), px(LogoSize));
    setToolTip(QStringLiteral("Select"));
    for (int k = 0; k < SelectionVisuals::HandleCount; ++k)
        m_handleWidgets[k] = new SizeHandle(k, m_handleSizing, m_visuals, this);
    m_visuals.areaChanged = [this](const QRect& area) { repaintArea(area); };
    m_visuals.handlesChanged = [this] { syncHandleWidgets(); };
    m_set.cleared = [this] { m_mover.forgetGrab(); };
    syncHandleWidgets();
}

Select::~Select()
{
    m_visuals.areaChanged = nullptr;
    m_visuals.handlesChanged = nullptr;
    // The handles talk to members that go before the base class would delete them.
    qDeleteAll(m_handleWidgets);
    m_handleWidgets = {};
}

void Select::InitProperties()
{
    const SelectionVisuals::Operation op(m_visuals);
    m_context.HandleDrawEnabled = true;
    m_grid.GridY = GridSnap::DefaultGrid;
    m_grid.UseGrid = false;
    m_grid.GridX = GridSnap::DefaultGrid;
    m_frame.PlaceSizingFrame(m_handles.frameLeftFromHandles(), m_handles.frameTopFromHandles(),
                             m_handles.frameRightFromHandles(), m_handles.frameBottomFromHandles());
}

void Select::ReadProperties(const PropertyBag& bag)
{
    m_grid.GridY = bag.ReadProperty(kGridY, GridSnap::DefaultGrid).toInt();
    m_grid.UseGrid = bag.ReadProperty(kUseGrid, false).toBool();
    m_grid.GridX = bag.ReadProperty(kGridX, GridSnap::DefaultGrid).toInt();
    m_context.HandleDrawEnabled = bag.ReadProperty(kHandleDrawEnabled, true).toBool();
}

void Select::WriteProperties(PropertyBag& bag) const
{
    bag.WriteProperty(kGridY, m_grid.GridY, GridSnap::DefaultGrid);
    bag.WriteProperty(kUseGrid, m_grid.UseGrid, false);
    bag.WriteProperty(kGridX, m_grid.GridX, GridSnap::DefaultGrid);
    bag.WriteProperty(kHandleDrawEnabled, m_context.HandleDrawEnabled, true);
}

int Select::Init(int select_width, int select_height)
{
    m_context.events().EnableMenus(SelectionState::None, UndoKind::Nothing, QString(), 0);
    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Nothing,
                                   QStringLiteral("Can't Undo"), 0);
    setToolTip(QString());
    m_context.bInitDone = true;
    m_context.lPlaneWidth = select_width;
    m_context.lPlaneHeight = select_height;
    setFixedSize(px(select_width), px(select_height));
    update();
    return 0;
}

void Select::setGridX(int New_GridX)
{
    m_grid.GridX = New_GridX;
    emit propertyChanged(kGridX);
}

void Select::setGridY(int New_GridY)
{
    m_grid.GridY = New_GridY;
    emit propertyChanged(kGridY);
}

void Select::setUseGrid(bool New_UseGrid)
{
    m_grid.UseGrid = New_UseGrid;
    emit propertyChanged(kUseGrid);
}

void Select::setHandleDrawEnabled(bool New_HandleDrawEnabled)
{
    m_context.HandleDrawEnabled = New_HandleDrawEnabled;
    emit propertyChanged(kHandleDrawEnabled);
}

void Select::SetMinSize(float min_width, float min_height)
{
    m_context.MinWidth = min_width;
    m_context.MinHeight = min_height;
}

void Select::setHandlesOnScreen(bool on)
{
    if (m_handlesOnScreen == on)
        return;
    m_handlesOnScreen = on;
    syncHandleWidgets();
    update();
}

void Select::CalculateArrangePositionForObjects(int lNumberOfObjects, float x, float y,
                                                QList<ObjectPos>& out_Pos, int DrawWidth, int DrawHeight,
                                                int DefaultObjectWidth, int DefaultObjectHeight,
                                                bool bUseWidePositioning)
{
    ArrangeLayout::CalculateArrangePositionForObjects(lNumberOfObjects, x, y, out_Pos, DrawWidth, DrawHeight,
                                                      DefaultObjectWidth, DefaultObjectHeight,
                                                      bUseWidePositioning);
}

void Select::syncHandleWidgets()
{
    // A visible widget that moves or shows asks the window for a repaint of its own, which the
    // window keeps apart from this control's. Thousands of operations before the next paint would
    // leave it merging thousands of small areas. The handles' areas are part of the area this
    // control repaints at the end of the operation, so their own requests are held back meanwhile.
    QList<QWidget*> quiet{this};
    for (SizeHandle* handle : m_handleWidgets)
        if (handle)
            quiet.append(handle);
    QList<bool> wasDisabled;
    for (QWidget* w : quiet) {
        wasDisabled.append(w->testAttribute(Qt::WA_UpdatesDisabled));
        w->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    for (int k = 0; k < SelectionVisuals::HandleCount; ++k) {
        SizeHandle* handle = m_handleWidgets[k];
        if (!handle)
            continue;
        const QPoint at = m_visuals.handlePos(k);
        handle->move(px(at.x()), px(at.y()));
        handle->setFixedLook(m_visuals.fixedLook());
        handle->setShown(m_handlesOnScreen && m_visuals.handlesShown());
    }
    for (int i = 0; i < quiet.size(); ++i)
        quiet[i]->setAttribute(Qt::WA_UpdatesDisabled, wasDisabled[i]);
}

QRect Select::toPixels(const QRect& twips) const
{
    const int left = int(std::floor(double(twips.left()) / kDocumentTwipsPerPixel));
    const int top = int(std::floor(double(twips.top()) / kDocumentTwipsPerPixel));
    const int right = int(std::ceil(double(twips.left() + twips.width()) / kDocumentTwipsPerPixel));
    const int bottom = int(std::ceil(double(twips.top() + twips.height()) / kDocumentTwipsPerPixel));
    return QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(-1, -1, 1, 1);
}

void Select::repaintArea(const QRect& twips)
{
    // Until the next paint every request names the whole area asked for so far: the window then
    // keeps one rectangle to repaint instead of merging thousands of small ones.
    const QRect area = toPixels(twips);
    if (m_unpainted.contains(area))
        return;
    m_unpainted |= area;
    ++m_repaintRequests;
    update(m_unpainted);
}

void Select::paintEvent(QPaintEvent* event)
{
    m_unpainted = QRect();
    QPainter p(this);
    if (!m_context.bInitDone) {
        // The control's own picture, until it is given the page.
        const QRect r = rect().adjusted(4, 4, -5, -5);
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.drawRect(r);
        for (const QPoint& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            p.fillRect(QRect(c - QPoint(2, 2), QSize(5, 5)), QColor(0, 0, 128));
        return;
    }

    const QRect dirty = event->rect();
    const int mark = px(MarkSize);
    // The marks lie on the page, whose ground stays light on a dark desktop too.
    const QColor markFill = SystemColors::onLightGround(WindowBackground);
    const QColor caption = SystemColors::onLightGround(ActiveCaption);
    // Each mark is filled and outlined; drawn in one call, a selection of thousands stays cheap.
    QList<QRect> marks;
    for (int set = 0; m_handlesOnScreen && set < m_visuals.markSetCount(); ++set) {
        if (!m_visuals.marksShown(set))
            continue;
        for (int corner = 0; corner < 4; ++corner) {
            const QPoint at = m_visuals.markRect(set, corner).topLeft();
            const QRect r(px(at.x()), px(at.y()), mark, mark);
            if (r.intersects(dirty))
                marks.append(r);
        }
    }
    if (!marks.isEmpty()) {
        // The outline colour over the whole mark, then the fill inside it: plain fills only.
        p.setPen(Qt::NoPen);
        p.setBrush(caption);
        p.drawRects(marks.constData(), int(marks.size()));
        for (QRect& r : marks)
            r.adjust(1, 1, -1, -1);
        p.setBrush(markFill);
        p.drawRects(marks.constData(), int(marks.size()));
        p.setBrush(Qt::NoBrush);
    }

    if (m_visuals.barsShown()) {
        const QColor highlight = SystemColors::onLightGround(Highlight);
        for (int i = 0; i < 4; ++i) {
            const ObjectPos b = m_visuals.bar(i);
            const QRect r(px(b.Left), px(b.Top), px(qMax(0, b.Width)), px(qMax(0, b.Height)));
            p.fillRect(r, (i == SizingFrame::Top || i == SizingFrame::Left) ? highlight : caption);
        }
    }

    if (m_visuals.bandShown()) {
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        for (int i = 0; i < 4; ++i) {
            const QLineF l = m_visuals.bandLine(i);
            p.drawLine(pxPoint(l.p1()), pxPoint(l.p2()));
        }
    }

    if (m_visuals.previewShown()) {
        // Inverting what lies beneath keeps the line visible on any page colour.
        p.setCompositionMode(QPainter::CompositionMode_Difference);
        p.setPen(QPen(Qt::white, 0));
        const QLineF l = m_visuals.previewLine();
        p.drawLine(pxPoint(l.p1()), pxPoint(l.p2()));
    }
}
