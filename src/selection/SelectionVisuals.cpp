/*
 * Holds the positions and shown flags of the selection's screen furniture and turns changes into
 * repaint reports. Setters return early when nothing changes; otherwise they unite the old and new
 * areas into one pending rectangle. With no Operation open that rectangle is reported at once, and
 * inside one it grows until the outermost Operation ends. Hidden marks, bars and lines take new
 * positions without a report, as nothing on screen changes.
 */
#include "SelectionVisuals.h"

#include "base/GeneralFunctions.h"
#include "selection/SelectionTypes.h"

#include <utility>

namespace {

// A negative length counts as zero: a width of -30 gives an empty rectangle at Left, not one that
// reaches back past it.
QRect barRect(const ObjectPos& b)
{
    return QRect(b.Left, b.Top, qMax(0, b.Width), qMax(0, b.Height));
}

} // namespace

SelectionVisuals::SelectionVisuals()
{
    // Set 0 must exist before any other call, because addMarkSet copies its corners.
    m_marks.append(MarkSet{});
}

QRect SelectionVisuals::handleRect(int k) const
{
    return QRect(m_handles[k], QSize(SelectMetrics::HandleSize, SelectMetrics::HandleSize));
}

void SelectionVisuals::setHandleLeft(int k, int left)
{
    if (m_handles[k].x() == left)
        return;
    // Both the old and the new place need drawing. A handle 105 wide that moves from left 0 to
    // left 300 dirties a strip 405 wide, which also covers the gap between.
    const QRect before = handleRect(k);
    m_handles[k].setX(left);
    handlesDirty(before | handleRect(k));
}

void SelectionVisuals::setHandleTop(int k, int top)
{
    if (m_handles[k].y() == top)
        return;
    const QRect before = handleRect(k);
    m_handles[k].setY(top);
    handlesDirty(before | handleRect(k));
}

void SelectionVisuals::setHandlesShown(bool shown)
{
    if (m_handlesShown == shown)
        return;
    m_handlesShown = shown;
    handlesDirty(allHandlesArea());
}

void SelectionVisuals::setFixedLook(bool fixed)
{
    if (m_fixedLook == fixed)
        return;
    m_fixedLook = fixed;
    handlesDirty(allHandlesArea());
}

void SelectionVisuals::addMarkSet()
{
    MarkSet set;
    // The new set starts on set 0's corners and hidden, so there is nothing to repaint yet.
    set.corners = m_marks[0].corners;
    m_marks.append(set);
}

void SelectionVisuals::removeMarkSetsFrom(int first)
{
    // Raised to at least 1, so a call with 0 still keeps set 0.
    first = qMax(1, first);
    while (m_marks.size() > first) {
        const MarkSet gone = m_marks.takeLast();
        if (gone.shown)
            dirty(markSetArea(gone));
    }
}

QRect SelectionVisuals::markRect(int set, int corner) const
{
    return QRect(m_marks[set].corners[corner], QSize(SelectMetrics::MarkSize, SelectMetrics::MarkSize));
}

void SelectionVisuals::setMarkPos(int set, int corner, QPoint topLeft)
{
    QPoint& p = m_marks[set].corners[corner];
    if (p == topLeft)
        return;
    const QRect before = markRect(set, corner);
    p = topLeft;
    if (m_marks[set].shown)
        dirty(before | markRect(set, corner));
}

bool SelectionVisuals::marksShown(int set) const
{
    // An entry without a mark set simply counts as not shown. markRect and setMarkPos index
    // directly and need a set that exists.
    return set >= 0 && set < m_marks.size() && m_marks[set].shown;
}

void SelectionVisuals::setMarksShown(int set, bool shown)
{
    if (set < 0 || set >= m_marks.size() || m_marks[set].shown == shown)
        return;
    m_marks[set].shown = shown;
    dirty(markSetArea(m_marks[set]));
}

void SelectionVisuals::setBar(int i, const ObjectPos& bar)
{
    if (m_bars[i] == bar)
        return;
    const QRect before = barRect(m_bars[i]);
    m_bars[i] = bar;
    if (m_barsShown)
        dirty(before | barRect(bar));
}

void SelectionVisuals::setBarsShown(bool shown)
{
    if (m_barsShown == shown)
        return;
    m_barsShown = shown;
    // The same areas are dirty whether the bars appear or vanish. Outside an Operation each bar is
    // reported on its own.
    for (const ObjectPos& b : m_bars)
        dirty(barRect(b));
}

void SelectionVisuals::setBandLine(int i, const QLineF& line)
{
    if (m_band[i] == line)
        return;
    if (m_bandShown) {
        dirtyLine(m_band[i]);
        dirtyLine(line);
    }
    m_band[i] = line;
}

void SelectionVisuals::setBandShown(bool shown)
{
    if (m_bandShown == shown)
        return;
    m_bandShown = shown;
    for (const QLineF& l : m_band)
        dirtyLine(l);
}

void SelectionVisuals::setPreviewLine(const QLineF& line)
{
    if (m_preview == line)
        return;
    if (m_previewShown) {
        dirtyLine(m_preview);
        dirtyLine(line);
    }
    m_preview = line;
}

void SelectionVisuals::setPreviewShown(bool shown)
{
    if (m_previewShown == shown)
        return;
    m_previewShown = shown;
    dirtyLine(m_preview);
}

SelectionVisuals::Operation::~Operation()
{
    // Only the outermost Operation brings the depth back to 0; an inner one takes it from 2 to 1
    // and reports nothing.
    if (--m_visuals.m_depth == 0)
        m_visuals.report();
}

void SelectionVisuals::report()
{
    // Taken before telling: a listener may start an operation of its own.
    const QRect area = std::exchange(m_pendingArea, QRect());
    const bool handles = std::exchange(m_pendingHandles, false);
    if (handles && handlesChanged)
        handlesChanged();
    if (!area.isNull() && areaChanged)
        areaChanged(area);
}

void SelectionVisuals::dirty(const QRect& area)
{
    if (area.isNull())
        return;
    m_pendingArea |= area;
    if (m_depth == 0)
        report();
}

void SelectionVisuals::dirtyLine(const QLineF& line)
{
    // A line may run right to left or upwards, hence the normalizing. A horizontal line has a box
    // of height 0 and gets its height from the slack alone.
    const QRectF box = QRectF(line.p1(), line.p2()).normalized();
    // A pixel of slack on every side: a line is drawn one pixel wide around its mathematical path.
    const int slack = GeneralFunctions::PixelsToTwipsX(1);
    dirty(box.toAlignedRect().adjusted(-slack, -slack, slack, slack));
}

void SelectionVisuals::handlesDirty(const QRect& area)
{
    // The handles are widgets of their own; their area is repainted with the rest so that the
    // page beneath a moved handle is drawn again in the same pass.
    m_pendingHandles = true;
    m_pendingArea |= area;
    if (m_depth == 0)
        report();
}

QRect SelectionVisuals::allHandlesArea() const
{
    QRect area;
    // The union starts from a null rectangle, which adds nothing, so the result is the bounding
    // box of the handles.
    for (int k = 0; k < HandleCount; ++k)
        area |= handleRect(k);
    return area;
}

QRect SelectionVisuals::markSetArea(const MarkSet& set) const
{
    QRect area;
    for (const QPoint& p : set.corners)
        area |= QRect(p, QSize(SelectMetrics::MarkSize, SelectMetrics::MarkSize));
    return area;
}
