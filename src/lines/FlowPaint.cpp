#include "Flow.h"

#include "LineGeometry.h"

#include "render/cDraw.h"

#include <QPainter>
#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>

using LineGeometry::nearest;

namespace {

bool drawsSourceHead(const FlowLine& l)
{
    return l.LineArrowSource == ArrowStyle::One || l.LineArrowSource == ArrowStyle::Two;
}

bool drawsDestHead(const FlowLine& l)
{
    return l.LineArrowDest == ArrowStyle::One || l.LineArrowDest == ArrowStyle::Two;
}

// A coordinate moved by an offset, or a sum, held within 32 bits: lines read from a document may
// lie anywhere.
int shifted(long long v, long long by)
{
    return static_cast<int>(std::clamp<long long>(v - by, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

bool drawsText(const FlowLine& l)
{
    return !l.Text.isEmpty() && l.lineTextPosition > 0;
}

// The box of a stroke, grown to hold it.
void addStroke(QRectF& box, const ArrowStroke& s)
{
    box |= QRectF(QPointF(std::min(s.X1, s.X2), std::min(s.Y1, s.Y2)),
                  QPointF(std::max(s.X1, s.X2), std::max(s.Y1, s.Y2)));
}

// The arrow strokes a line's styles draw: the source head, its second head, then the same at
// the destination.
template <typename Visit> void forEachDrawnStroke(const FlowLine& l, const LineStrokes& s, Visit visit)
{
    if (drawsSourceHead(l)) {
        visit(s.SrcHeadStroke1);
        visit(s.SrcHeadStroke2);
    }
    if (l.LineArrowSource == ArrowStyle::Two) {
        visit(s.SrcBackStroke1);
        visit(s.SrcBackStroke2);
    }
    if (drawsDestHead(l)) {
        visit(s.DstHeadStroke1);
        visit(s.DstHeadStroke2);
    }
    if (l.LineArrowDest == ArrowStyle::Two) {
        visit(s.DstBackStroke1);
        visit(s.DstBackStroke2);
    }
}

} // namespace

void Flow::PrintLineSegment(cDraw& d, int x1, int y1, int x2, int y2, int width, ColorValue color, int style)
{
    d.setDrawWidth(width);
    if (style <= 0)
        return;
    // Setting an unchanged style would only make the same pen again.
    if (d.DrawStyle() != style - 1)
        d.setDrawStyle(style - 1);
    d.setForeColor(color);
    d.LineFromTo(x1, y1, x2, y2);
}

void Flow::PrintLineText(cDraw& d, int position, const QString& text, int x, int y, ColorValue textColor,
                         ColorValue backColor, std::int32_t fillStyle, bool bold, bool italic,
                         const QString& fontName, int fontSize, int frameLeft, int frameTop, int frameWidth,
                         int frameHeight)
{
    if (text.isEmpty() || position <= 0)
        return;
    // The frame's outline has the width of the default style, not the line's own.
    d.setDrawWidth(m_defaults.LineBorderWidth);
    if (d.FontBold() != bold || d.FontItalic() != italic || d.FontName() != fontName ||
        d.FontSize() != fontSize || d.FontStrikethru() || d.FontUnderline())
        d.SetFontProperties(bold, italic, fontName, fontSize, false, false);
    d.setFillColor(backColor);
    if (fillStyle == 0) {
        d.Rectangle(frameLeft, frameTop, shifted(frameLeft, -static_cast<long long>(frameWidth)),
                    shifted(frameTop, -static_cast<long long>(frameHeight)), false);
    } else {
        // A box of the back colour from 3 pixels left of the text to 2 pixels right of it.
        d.setForeColor(backColor);
        const int w = d.TextWidth(text);
        const int h = d.TextHeight(text);
        const double p = m_tppX;
        d.Rectangle(nearest(x - 3 * p), y, nearest(static_cast<double>(x) + w + 2 * p),
                    shifted(y, -static_cast<long long>(h)), false);
    }
    d.setForeColor(textColor);
    d.TextOut(x, y, text, false);
}

int Flow::GetLinesBetweenObjects(const std::vector<ObjectRef>& SelectedObj, std::vector<int>& list) const
{
    // Grouped by the selected source object in selection order, each line as often as its
    // destination is in the selection; found through tables, as a selection may hold the page.
    std::unordered_map<std::int32_t, int> selectedTimes;
    selectedTimes.reserve(SelectedObj.size());
    for (const ObjectRef& b : SelectedObj)
        ++selectedTimes[b.Bs.ID];
    std::unordered_map<std::int32_t, std::vector<int>> bySource;
    for (int k = 0; k < lineSlotCount(); ++k) {
        const FlowLine& l = m_lines[static_cast<size_t>(k)];
        if (l.Status != LineStatus::Free && l.Status != LineStatus::Deleted &&
            selectedTimes.count(l.srcObj.Bs.ID))
            bySource[l.srcObj.Bs.ID].push_back(k);
    }
    int count = 0;
    for (const ObjectRef& a : SelectedObj) {
        const auto lines = bySource.find(a.Bs.ID);
        if (lines == bySource.end())
            continue;
        for (const int k : lines->second) {
            const auto times = selectedTimes.find(m_lines[static_cast<size_t>(k)].dstObj.Bs.ID);
            for (int t = 0; times != selectedTimes.end() && t < times->second; ++t) {
                list.push_back(k);
                ++count;
            }
        }
    }
    return count;
}

std::optional<QRectF> Flow::clipInTwips(const cDraw& d)
{
    // Only painters with a clip region skip anything; recorders and documents get every line.
    if (d.CurrentTarget != DrawTargetDevice && d.CurrentTarget != DrawTargetPrinter)
        return std::nullopt;
    return d.clipInTwips();
}

bool Flow::outsideClip(const QRectF& clip, int index, long long ox, long long oy) const
{
    return !lineBox(index, ox, oy).intersects(clip);
}

QRectF Flow::paintedBox(int index) const
{
    return lineBox(index, 15, 0);
}

QRectF Flow::lineBox(int index, long long ox, long long oy) const
{
    const FlowLine& l = m_lines[static_cast<size_t>(index)];
    const PointPair& p = l.points;
    QRectF box(QPointF(std::min(p.X1, p.X2), std::min(p.Y1, p.Y2)),
               QPointF(std::max(p.X1, p.X2), std::max(p.Y1, p.Y2)));
    forEachDrawnStroke(l, m_strokes[static_cast<size_t>(index)],
                       [&](const ArrowStroke& a) { addStroke(box, a); });
    if (drawsText(l)) {
        // The text is painted in the line's font, measured in the control's; twice the measured
        // size and a margin hold either.
        const LineTextLabel& label = m_labels[static_cast<size_t>(index)];
        box |= QRectF(label.Left - 100.0, label.Top - 100.0, 2.0 * label.Width + 200.0,
                      2.0 * label.Height + 200.0);
        if (l.LineTextFillStyle == 0) {
            const LineTextFrame& f = m_frames[static_cast<size_t>(index)];
            box |= QRectF(f.Left, f.Top, f.Width, f.Height);
        }
    }
    // Pens are widths in screen pixels, centred on the line, with round caps.
    const double margin = (std::max(l.LineBorderWidth, m_defaults.LineBorderWidth) + 2) * m_tppX;
    box.translate(-static_cast<double>(ox), -static_cast<double>(oy));
    box.adjust(-margin, -margin, margin, margin);
    return box;
}

void Flow::PrintLines(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                      int modX, int modY)
{
    std::vector<int> list;
    if (OnlySelected && GetLinesBetweenObjects(SelectedObj, list) == 0)
        return;
    printLines(DstPicObj, OnlySelected ? &list : nullptr, 0, SlotCount(), modX, modY);
}

void Flow::printLineSlots(cDraw& d, int from, int to)
{
    printLines(d, nullptr, std::max(from, 0), std::min(to, SlotCount()), 0, 0);
}

void Flow::printLines(cDraw& DstPicObj, const std::vector<int>* only, int from, int to, int modX, int modY)
{
    const int count = only ? static_cast<int>(only->size()) : to;

    cDraw& d = DstPicObj;
    const bool keptTips = d.bDrawScreenTipsAndShortcuts;
    d.bDrawScreenTipsAndShortcuts = false; // text boxes get no connector-start handles
    const long long ox = modX + 15LL;      // lines lie 15 twips left of the objects
    const long long oy = modY;
    const std::optional<QRectF> clip = clipInTwips(d);
    for (int n = only ? 0 : from; n < count; ++n) {
        const int i = only ? (*only)[static_cast<size_t>(n)] : n;
        const FlowLine& l = m_lines[static_cast<size_t>(i)];
        if (l.Status != LineStatus::Shown)
            continue;
        if (clip && outsideClip(*clip, i, ox, oy)) {
            // Nothing shows, but the colour the next line may frame its text with stays the same.
            const bool textSetsColor = drawsText(l);
            if (drawsSourceHead(l) || drawsDestHead(l) || (!textSetsColor && l.LineBorderStyle > 0))
                d.setForeColor(l.LineBorderColor);
            else if (textSetsColor)
                d.setForeColor(l.lineTextForeColor);
            continue;
        }
        const PointPair& p = l.points;
        PrintLineSegment(d, shifted(p.X1, ox), shifted(p.Y1, oy), shifted(p.X2, ox), shifted(p.Y2, oy),
                         l.LineBorderWidth, l.LineBorderColor, l.LineBorderStyle);
        if (d.DrawStyle() != 0)
            d.setDrawStyle(0);

        if (drawsText(l)) {
            const LineTextLabel& label = m_labels[static_cast<size_t>(i)];
            const LineTextFrame& frame = m_frames[static_cast<size_t>(i)];
            PrintLineText(d, l.lineTextPosition, l.Text, shifted(label.Left, ox), shifted(label.Top, oy),
                          l.lineTextForeColor, l.lineTextBackColor, l.LineTextFillStyle, label.FontBold,
                          label.FontItalic, label.FontName, label.FontSize, shifted(frame.Left, ox),
                          shifted(frame.Top, oy), frame.Width, frame.Height);
        }

        forEachDrawnStroke(l, m_strokes[static_cast<size_t>(i)], [&](const ArrowStroke& a) {
            PrintLineSegment(d, shifted(a.X1, ox), shifted(a.Y1, oy), shifted(a.X2, ox), shifted(a.Y2, oy),
                             l.LineBorderWidth, l.LineBorderColor, 1);
        });
    }
    d.bDrawScreenTipsAndShortcuts = keptTips;
}
