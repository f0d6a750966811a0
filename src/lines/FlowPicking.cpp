#include "Flow.h"

#include "LineGeometry.h"

#include "base/GeneralFunctions.h"
#include "platform/MouseCodes.h"
#include "platform/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

using LineGeometry::GetLineAngle;
using LineGeometry::nearest;

namespace {

// Lines this far off the page cannot be under the mouse; their coordinates would not even
// subtract within 32 bits.
constexpr int kFarAway = 1 << 29;

bool farAway(int v)
{
    return v > kFarAway || v < -kFarAway;
}

bool farAway(const PointPair& p)
{
    return farAway(p.X1) || farAway(p.Y1) || farAway(p.X2) || farAway(p.Y2);
}

// A span from a to b grown by pad at both ends, a staying first.
std::pair<int, int> grownSpan(int a, int b, double pad)
{
    if (a <= b)
        return {nearest(a - pad), nearest(b + pad)};
    return {nearest(a + pad), nearest(b - pad)};
}

double distanceToSegment(const QPointF& p, const QLineF& s)
{
    const QPointF d = s.p2() - s.p1();
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - s.x1()) * d.x() + (p.y() - s.y1()) * d.y()) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return QLineF(p, s.p1() + t * d).length();
}

} // namespace

int Flow::HitTestLines(int Button, int, float x, float y, bool doubleClick)
{
    // The first test after a right-button hit misses, so the context menu's own click does not
    // select again.
    if (m_lastHitButton == 2) {
        m_lastHitButton = 1;
        return -1;
    }
    const int px = nearest(x);
    const int py = nearest(y);
    if (farAway(px) || farAway(py))
        return -1;
    const double tx = m_tppX, ty = m_tppY;
    for (int i = lineSlotCount() - 1; i >= 0; --i) {
        const FlowLine& l = m_lines[static_cast<size_t>(i)];
        if (l.Status == LineStatus::Free || l.Status == LineStatus::Deleted || l.Status == LineStatus::Spare)
            continue;
        const PointPair& p = l.points;
        if (farAway(p))
            continue;
        // A box three pixels larger than the segment, its first corner on the first end's side.
        auto [xa, xb] = grownSpan(p.X1, p.X2, 3 * tx);
        auto [ya, yb] = grownSpan(p.Y1, p.Y2, 3 * ty);
        if (!GeneralFunctions::IsPointInLineBounds(px, py, xa, ya, xb, yb))
            continue;
        const int d = std::abs(GetLineAngle(xa, ya, xb, yb) - GetLineAngle(xa, ya, px, py));
        if (d < 7 || p.X1 == p.X2 || p.Y1 == p.Y2) {
            m_lastHitButton = Button;
            LineClickOperations(i, Button, doubleClick);
            return i;
        }
    }
    return -1;
}

bool Flow::PlaneClick(int& Button, int& Shift, float& x, float& Y)
{
    const int i = HitTestLines(Button, Shift, x, Y, false);
    if (i == -1)
        return false;
    host().LineClicked(i, Button, Shift);
    return true;
}

void Flow::PlaneDblClick(float& x, float& Y)
{
    const int i = HitTestLines(1, 0, x, Y, true);
    if (i != -1)
        host().LineDoubleClicked(i);
}

void Flow::popupMenuClosed()
{
    if (m_lastHitButton == 2)
        m_lastHitButton = 1;
}

bool Flow::selectionContains(int index) const
{
    return std::find(m_selected.begin(), m_selected.end(), index) != m_selected.end();
}

void Flow::selectionChanged()
{
    update();
}

void Flow::LineClickOperations(int InternalIndex, int Button, bool bDoubleClickCheck)
{
    m_lastClickTime = now();
    const bool ctrl = m_defaults.KeyControlDown;
    const int n = GetNumberOfSelectedLines();
    const bool selected = selectionContains(InternalIndex);

    // Ctrl-click on the only selected line empties the selection.
    if (ctrl && n == 1 && selected) {
        ClearSelectedLines(false);
        host().EnableMenus(0, 0, QString());
        return;
    }
    if (ctrl || (Button != 1 && Button != 2)) {
        // Adding to the selection, or taking a line out of it again.
        if (selected && n > 1) {
            if (!bDoubleClickCheck && Button != 2) {
                std::erase(m_selected, InternalIndex);
                selectionChanged();
            }
            return;
        }
    } else if (!selected) {
        m_selected.clear();
    } else if (n > 1) {
        // A click on one of several selected lines (a right click for its menu) keeps them all.
        return;
    }
    if (!selectionContains(InternalIndex))
        m_selected.push_back(InternalIndex);
    selectionChanged();
    host().EnableMenus(1, 4, QStringLiteral("Undo Delete Line"));
}

void Flow::ClearSelectedLines(bool bSendMenuEvents)
{
    m_selected.clear();
    selectionChanged();
    if (bSendMenuEvents)
        host().EnableMenus(0, 0, QString());
    setKeyControlDown(false);
}

void Flow::DeleteSelectedLines()
{
    modified = true;
    if (m_selected.empty())
        return;
    freeDeletedLines();
    m_undo = true;
    const std::vector<int> lines = m_selected;
    for (const int i : lines)
        DeleteLine(i);
    m_selected.clear();
    selectionChanged();
    host().EnableMenus(-1, 4, QStringLiteral("Undo Delete Line"));
}

std::vector<Flow::Marker> Flow::markers() const
{
    std::vector<Marker> result;
    for (const int i : m_selected) {
        if (!isLineSlot(i))
            continue;
        const FlowLine& l = Line(i);
        Marker m;
        m.line = i;
        m.pixels = QLine(nearest(l.points.X1 / m_tppX), nearest(l.points.Y1 / m_tppY),
                         nearest(l.points.X2 / m_tppX), nearest(l.points.Y2 / m_tppY));
        m.BorderWidth = l.LineBorderWidth + 2;
        result.push_back(m);
    }
    return result;
}

int Flow::markerAt(const QPoint& pos) const
{
    // The last marker lies on top.
    const std::vector<Marker> all = markers();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (distanceToSegment(QPointF(pos), QLineF(it->pixels)) <= std::max(it->BorderWidth / 2.0, 1.0) + 1.0)
            return it->line;
    return -1;
}

void Flow::paintEvent(QPaintEvent*)
{
    const std::vector<Marker> all = markers();
    if (all.empty())
        return;
    QPainter painter(this);
    for (const Marker& m : all) {
        painter.setPen(QPen(SystemColors::onLightGround(MarkerColor), std::max(1, m.BorderWidth),
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(m.pixels);
    }
}

void Flow::mousePressEvent(QMouseEvent* event)
{
    // Only the markers belong to the control; a press anywhere else is the plane's.
    if (markerAt(event->position().toPoint()) < 0)
        event->ignore();
    else
        event->accept();
}

void Flow::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF twips(event->position().x() * m_tppX, event->position().y() * m_tppY);
    m_lastRelease = twips;
    const double t0 = m_lastClickTime;
    int button = MouseCodes::button(event->button());
    int shift = MouseCodes::shift(event->modifiers());
    const int i =
        HitTestLines(button, shift, static_cast<float>(twips.x()), static_cast<float>(twips.y()), false);
    if (i == -1)
        return;
    // A left release soon after the previous line click is the second half of a double click;
    // time running backwards (past midnight) counts as soon.
    if (button == 1 && nearest(now() - t0) < 1)
        host().LineDoubleClicked(i);
    else
        host().LineClicked(i, button, shift);
}

void Flow::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (markerAt(event->position().toPoint()) < 0) {
        event->ignore();
        return;
    }
    const int i = HitTestLines(1, 0, static_cast<float>(m_lastRelease.x()),
                               static_cast<float>(m_lastRelease.y()), true);
    if (i != -1)
        host().LineDoubleClicked(i);
}
