/*
 * Works out where each line runs, where its arrow strokes lie and where its text stands, in twips.
 * ObjectMovedOrResized finds the lines that end at the moved objects through linesAtObject, while
 * RecalculateLine handles one given slot; both rely on CalculateLineGeometry and PlaceLineText.
 * The results for a slot are spread over m_lines, m_strokes, m_labels and m_frames, which share
 * the slot number as index. Painting and hit testing read them from there.
 */
#include "Flow.h"

#include "LineGeometry.h"

#include "platform/TextMeasurer.h"

#include <algorithm>
#include <cstdlib>

using namespace LineGeometry;

namespace {
constexpr int kLabelPoints = 8; // the size of the control's own font
}

namespace {

// Steps 4 and 5 of the geometry for one axis: equal extents, equal centres or nearly equal ends
// make the line exactly vertical or horizontal.
void alignAxis(std::int32_t& a1, std::int32_t& a2, int sPos, int sSize, int dPos, int dSize)
{
    if (sPos == dPos && sSize == dSize)
        a1 = a2;
    const int sc = center(sPos, sSize);
    if (sc == center(dPos, dSize)) {
        a1 = sc;
        a2 = sc;
    }
    // The source end gives way: with a1 = 1000 and a2 = 1100 the gap is 100, so a1 becomes 1100. A
    // gap of 105 stays slanted. The subtraction is done in 64 bits so that distant ends cannot
    // overflow.
    const long long d = std::llabs(static_cast<long long>(a1) - a2);
    if (d >= 1 && d <= 104)
        a1 = a2;
}

// Both strokes start at the tip, so callers pass the line's opposite end first and the tip second.
void headStrokes(int fromX, int fromY, int tipX, int tipY, ArrowStroke& s1, ArrowStroke& s2)
{
    const PointPair w = GetArrowHeadPoints(fromX, fromY, tipX, tipY);
    s1 = {tipX, tipY, w.X1, w.Y1};
    s2 = {tipX, tipY, w.X2, w.Y2};
}

} // namespace

void Flow::CalculateLineGeometry(int index)
{
    FlowLine& l = lineAt(index);
    const ObjectPos& S = l.srcObj.Pos;
    const ObjectPos& D = l.dstObj.Pos;
    const long long sL = S.Left, sT = S.Top, sR = sL + S.Width, sB = sT + S.Height;
    const long long dL = D.Left, dT = D.Top, dR = dL + D.Width, dB = dT + D.Height;

    // Objects that touch, overlap or lie at most 30 twips apart vertically hide their line.
    if (sL <= dR && dL <= sR && sT <= dB + 30 && dT <= sB + 30) {
        // With the source's bottom at 1000, a destination top of 1030 still hides the line and
        // 1031 does not, given that they overlap horizontally. Points and strokes keep their old
        // values.
        l.Status = LineStatus::Hidden;
        return;
    }

    PointPair& p = l.points;
    // The source end is aimed at the destination end already stored in l.points, so that must be
    // set beforehand. The destination end is then aimed at the new source end, which fixes the
    // order of the two calls.
    const PointPair srcEnd = GetObjectEdgePoint(p.X2, p.Y2, S.Left, S.Top, S.Width, S.Height);
    p.X1 = srcEnd.X1;
    p.Y1 = srcEnd.Y1;
    const PointPair dstEnd = GetObjectEdgePoint(p.X1, p.Y1, D.Left, D.Top, D.Width, D.Height);
    p.X2 = dstEnd.X1;
    p.Y2 = dstEnd.Y1;

    alignAxis(p.X1, p.X2, S.Left, S.Width, D.Left, D.Width);
    alignAxis(p.Y1, p.Y2, S.Top, S.Height, D.Top, D.Height);

    // Strokes are taken from the aligned ends, so this must follow alignAxis. Those the arrow
    // styles do not call for keep old values, which forEachDrawnStroke skips.
    LineStrokes& st = m_strokes.at(static_cast<size_t>(index));
    if (l.LineArrowSource > 0)
        headStrokes(p.X2, p.Y2, p.X1, p.Y1, st.SrcHeadStroke1, st.SrcHeadStroke2);
    if (l.LineArrowSource == ArrowStyle::Two) {
        const PointPair tip2 = GetPointBackOnLine(p.X2, p.Y2, p.X1, p.Y1);
        headStrokes(p.X2, p.Y2, tip2.X1, tip2.Y1, st.SrcBackStroke1, st.SrcBackStroke2);
    }
    if (l.LineArrowDest > 0)
        headStrokes(p.X1, p.Y1, p.X2, p.Y2, st.DstHeadStroke1, st.DstHeadStroke2);
    if (l.LineArrowDest == ArrowStyle::Two) {
        const PointPair tip2 = GetPointBackOnLine(p.X1, p.Y1, p.X2, p.Y2);
        headStrokes(p.X1, p.Y1, tip2.X1, tip2.Y1, st.DstBackStroke1, st.DstBackStroke2);
    }
}

QFont Flow::labelFont() const
{
    // The control's own font, whatever font the line is painted in: MS Sans Serif 8, as a pixel
    // size the way the drawing layer makes its fonts.
    QFont font;
    font.setFamily(QStringLiteral("MS Sans Serif"));
    // A point is 20 twips, so at 15 twips per pixel 8 points give 160 / 15, rounded to 11 pixels.
    // Qt needs a size above zero, hence the lower bound.
    font.setPixelSize(std::max(1, nearest(kLabelPoints * 20.0 / m_tppY)));
    return font;
}

void Flow::measureText(const QString& text, int& width, int& height) const
{
    const TextMeasurer& m = m_measurer ? *m_measurer : TextMeasurer::get();
    if (!m_bulk) {
        const QFont font = labelFont();
        width = nearest(m.width(font, text) * m_tppX);
        height = nearest(m.height(font, text) * m_tppY);
        return;
    }
    // While m_bulk is set, its one font serves all measurements and the size of an empty text is
    // measured just once.
    BulkMeasure& bulk = *m_bulk;
    if (text.isEmpty() && bulk.hasEmpty) {
        width = bulk.emptyWidth;
        height = bulk.emptyHeight;
        return;
    }
    width = nearest(m.width(bulk.font, text) * m_tppX);
    height = nearest(m.height(bulk.font, text) * m_tppY);
    if (text.isEmpty()) {
        bulk.hasEmpty = true;
        bulk.emptyWidth = width;
        bulk.emptyHeight = height;
    }
}

// Mode 1 measures the text and stores its size and caption; any other mode only moves the label,
// using the half sizes left by an earlier mode 1 call.
void Flow::PlaceLineText(int index, int mode)
{
    FlowLine& l = lineAt(index);
    if (l.Status == LineStatus::Free || l.Status == LineStatus::Deleted)
        return;
    const PointPair& p = l.points;
    const int mx = nearest((static_cast<double>(p.X1) + p.X2) / 2.0);
    const int my = nearest((static_cast<double>(p.Y1) + p.Y2) / 2.0);
    int qx = mx, qy = my;
    if (l.lineTextPosition == TextPositionKind::NearDest) {
        qx = nearest((static_cast<double>(p.X2) + mx) / 2.0);
        qy = nearest((static_cast<double>(p.Y2) + my) / 2.0);
    } else if (l.lineTextPosition == TextPositionKind::NearSource) {
        qx = nearest((static_cast<double>(p.X1) + mx) / 2.0);
        qy = nearest((static_cast<double>(p.Y1) + my) / 2.0);
    }
    // The text is centred halfway between the middle and the quarter point: for X1 = 0 and X2 =
    // 1000 near the destination, mx is 500, qx is 750 and cx is 625.
    const double cx = (static_cast<double>(mx) + qx) / 2.0;
    const double cy = (static_cast<double>(my) + qy) / 2.0;

    LineTextLabel& label = m_labels.at(static_cast<size_t>(index));
    LineTextFrame& frame = m_frames.at(static_cast<size_t>(index));
    if (mode == 1) {
        measureText(l.Text, label.Width, label.Height);
        l.TextHalfWidth = nearest(label.Width / 2.0);
        l.TextHalfHeight = nearest(label.Height / 2.0);
        label.Caption = l.Text;
        label.Left = nearest(cx - l.TextHalfWidth);
        label.Top = nearest(cy - l.TextHalfHeight);
        if (l.LineTextFillStyle == 0)
            frame = {nearest(label.Left - 45.0), nearest(label.Top - 45.0), nearest(label.Width + 90.0),
                     nearest(label.Height + 90.0)};
    } else {
        label.Left = nearest(cx - l.TextHalfWidth);
        label.Top = nearest(cy - l.TextHalfHeight);
        // Only the position changes here; the frame keeps the size that mode 1 gave it.
        if (l.LineTextFillStyle == 0) {
            frame.Left = nearest(label.Left - 45.0);
            frame.Top = nearest(label.Top - 45.0);
        }
    }
}

// Builds the table from object ID to slots on first use and again whenever m_byObjectValid is
// false, so code that changes a line's ends or the slots must clear that flag. Slots of every
// status are included, and callers have to filter them.
const std::vector<int>& Flow::linesAtObject(std::int32_t id)
{
    if (!m_byObjectValid) {
        m_byObject.clear();
        for (int i = 0; i < lineSlotCount(); ++i) {
            const FlowLine& l = m_lines[static_cast<size_t>(i)];
            m_byObject[l.srcObj.Bs.ID].push_back(i);
            // A line from an object to itself is listed once, so it is visited once.
            if (l.dstObj.Bs.ID != l.srcObj.Bs.ID)
                m_byObject[l.dstObj.Bs.ID].push_back(i);
        }
        m_byObjectValid = true;
    }
    static const std::vector<int> none;
    const auto it = m_byObject.find(id);
    return it == m_byObject.end() ? none : it->second;
}

int Flow::ObjectMovedOrResized(const std::vector<ObjectRef>& Obj, int lNumberOfData)
{
    modified = true;
    m_touched.clear();
    const int n = std::clamp(lNumberOfData, 0, static_cast<int>(Obj.size()));
    for (int k = 0; k < n; ++k) {
        const ObjectRef& o = Obj[static_cast<size_t>(k)];
        // Only the lines that end at the object are visited, in ascending slot order.
        for (const int i : linesAtObject(o.Bs.ID)) {
            FlowLine& l = m_lines[static_cast<size_t>(i)];
            const bool live = l.Status != LineStatus::Free && l.Status != LineStatus::Deleted &&
                              l.Status != LineStatus::Spare;
            if (!live)
                continue;
            // A line from an object to itself follows it once per end, as both ends moved.
            const auto follow = [&](ObjectRef& end) {
                end.Pos = o.Pos;
                setCentres(l);
                // Tested before the status is set, so a line is reported once even if both its
                // ends move.
                if (l.Status != LineStatus::Changing)
                    NotifyLineChanged(i, false);
                l.Status = LineStatus::Changing;
                m_touched.push_back(i);
            };
            if (l.srcObj.Bs.ID == o.Bs.ID)
                follow(l.srcObj);
            if (l.dstObj.Bs.ID == o.Bs.ID)
                follow(l.dstObj);
        }
    }
    // A line is never left in the changing state, so the touched ones are all there are.
    std::sort(m_touched.begin(), m_touched.end());
    m_touched.erase(std::unique(m_touched.begin(), m_touched.end()), m_touched.end());
    for (const int i : m_touched) {
        if (m_lines[static_cast<size_t>(i)].Status != LineStatus::Changing)
            continue;
        CalculateLineGeometry(i);
        // Runs after the geometry because it reads the new end points; the text itself is
        // unchanged, so mode 2 is enough.
        if (m_lines[static_cast<size_t>(i)].lineTextPosition > 0)
            PlaceLineText(i, 2);
    }
    // Lines that CalculateLineGeometry hid are no longer Changing and stay hidden; the others are
    // shown, including those hidden before the move.
    for (const int i : m_touched)
        if (m_lines[static_cast<size_t>(i)].Status == LineStatus::Changing)
            m_lines[static_cast<size_t>(i)].Status = LineStatus::Shown;
    // The control itself paints only the markers of selected lines, so without a selection there
    // is nothing to repaint.
    if (!m_selected.empty())
        update();
    return 0;
}

void Flow::RecalculateLine(int InternalLineID)
{
    if (!isLineSlot(InternalLineID))
        return;
    if (lineAt(InternalLineID).lineTextPosition > 0)
        PlaceLineText(InternalLineID, 1);
    CalculateLineGeometry(InternalLineID);
    update();
}
