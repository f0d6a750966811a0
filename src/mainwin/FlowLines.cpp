/*
 * Hands the window's line calls to the Flow control and the control's events to the mediator, most
 * of them unchanged. The work done here is loading lines from a document, toggling reported
 * connections, and answering questions about which slots belong to given objects and what area
 * they cover. Those answers come from walking Flow's slots by index, with SlotMarks telling
 * whether a line ends at one of the objects.
 */
#include "FlowLines.h"

#include "PageMediator.h"

#include "lines/Flow.h"

#include <algorithm>

namespace {

// Object slots marked once, so that each line is looked at once whatever their number.
class SlotMarks
{
public:
    // Indexes {2, 5} give six entries with 2 and 5 set. Negative indexes are ignored and
    // duplicates set the same entry. If nothing valid is given the table stays empty, which the
    // callers test before they walk the lines.
    explicit SlotMarks(const std::vector<int>& indexes)
    {
        const auto top = std::max_element(indexes.begin(), indexes.end());
        if (top == indexes.end() || *top < 0)
            return;
        m_marked.assign(std::size_t(*top) + 1, 0);
        for (int k : indexes)
            if (k >= 0)
                m_marked[std::size_t(k)] = 1;
    }
    bool empty() const { return m_marked.empty(); }
    // Whether the line ends at a marked slot.
    bool touches(const FlowLine& l) const { return has(l.srcObj.Bs.Index) || has(l.dstObj.Bs.Index); }

private:
    // A line end may name a slot below 0 or above the highest marked one; both read as unmarked
    // instead of reaching outside the table.
    bool has(int k) const { return k >= 0 && std::size_t(k) < m_marked.size() && m_marked[std::size_t(k)]; }
    std::vector<char> m_marked;
};

} // namespace

// Flow starts without a parent, so it belongs to this object until it is placed in a widget.
FlowLines::FlowLines() : m_flow(new Flow)
{
    m_flow->setObjectName(QStringLiteral("Flow1"));
    m_flow->setEvents(this);
}

// A null pointer means that the parent has already deleted Flow. Otherwise the events are unhooked
// first, since a Flow that lives on under its parent would call into a destroyed object.
FlowLines::~FlowLines()
{
    if (!m_flow)
        return;
    m_flow->setEvents(nullptr);
    if (!m_flow->parent())
        delete m_flow.data();
}

QWidget* FlowLines::widget()
{
    return m_flow;
}

void FlowLines::Init(int select_width, int select_height)
{
    m_flow->Init(select_width, select_height);
}

bool FlowLines::PlaneClick(int& Button, int& Shift, float& x, float& Y)
{
    return m_flow->PlaneClick(Button, Shift, x, Y);
}

void FlowLines::PlaneDblClick(float& x, float& Y)
{
    m_flow->PlaneDblClick(x, Y);
}

void FlowLines::popupMenuClosed()
{
    m_flow->popupMenuClosed();
}

int FlowLines::Duplicate(const std::vector<ObjectRef>& oldObj, const std::vector<ObjectRef>& newObj,
                         bool bGenerateGuids)
{
    return m_flow->Duplicate(oldObj, newObj, bGenerateGuids);
}

void FlowLines::PrintLines(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                           int modX, int modY)
{
    m_flow->PrintLines(DstPicObj, OnlySelected, SelectedObj, modX, modY);
}

void FlowLines::ObjectMovedOrResized(const std::vector<ObjectRef>& Obj, int lNumberOfData)
{
    m_flow->ObjectMovedOrResized(Obj, lNumberOfData);
}

void FlowLines::DrawLine(int UserLineID, const ObjectRef& srcObj, const ObjectRef& dstObj, bool bSelectLine,
                         bool bGenerateGuid)
{
    m_flow->DrawLine(UserLineID, srcObj, dstObj, bSelectLine, bGenerateGuid);
}

void FlowLines::ClearSelectedLines(bool bSendMenuEvents)
{
    m_flow->ClearSelectedLines(bSendMenuEvents);
}

int FlowLines::GetNumberOfSelectedLines() const
{
    return m_flow->GetNumberOfSelectedLines();
}

int FlowLines::GetNumberOfLines() const
{
    return m_flow->GetNumberOfLines();
}

void FlowLines::setKeyControlDown(bool down)
{
    m_flow->setKeyControlDown(down);
}

void FlowLines::LineClickOperations(int InternalIndex, int Button, bool bDoubleClickCheck)
{
    m_flow->LineClickOperations(InternalIndex, Button, bDoubleClickCheck);
}

void FlowLines::UndoOff()
{
    m_flow->UndoOff();
}

void FlowLines::Undo()
{
    m_flow->Undo();
}

int FlowLines::ObjectDeleted(const std::vector<ObjectRef>& Obj, int lNumberOfData)
{
    return m_flow->ObjectDeleted(Obj, lNumberOfData);
}

void FlowLines::DeleteSelectedLines()
{
    m_flow->DeleteSelectedLines();
}

int FlowLines::GetConnections(int Object_type, int Object_index, int which_connections)
{
    return m_flow->GetConnections(Object_type, Object_index, which_connections);
}

bool FlowLines::ShowLineStyleWindow(bool bShowLineDefaults, bool bBrowserMode, float left, float top,
                                    const QString& sAddStr, bool bEnableCustomXML, QWidget* mainwin)
{
    return m_flow->ShowLineStyleWindow(bShowLineDefaults, bBrowserMode, left, top, sAddStr, bEnableCustomXML,
                                       mainwin);
}

void FlowLines::loadLines(XmlDocument& doc, XmlNode root, const std::vector<ObjectRecord>& readObjects,
                          const std::vector<ObjectRef>& newObjects)
{
    // The old lines go first, so a document without lines leaves the page without lines too.
    m_flow->Reset();
    std::vector<FlowLine> lines;
    m_flow->ParseXMLLinesToStructure(doc, root, lines);
    // Lines without objects to join name nothing on the page and are not made.
    if (!lines.empty() && !readObjects.empty() && !newObjects.empty())
        m_flow->PasteData(std::move(lines), readObjects, newObjects);
    // Runs even if nothing was pasted, so that no line stays selected after loading.
    m_flow->ClearSelectedLines();
}

// Joins the boxes of the lines that end at the given slots. Hidden lines count here, unlike in
// firstLineOf and textLineMeets. The result is a null rectangle when no line qualifies.
QRect FlowLines::linesExtent(const std::vector<int>& objectIndexes) const
{
    QRect r;
    const SlotMarks moved(objectIndexes);
    if (moved.empty())
        return r;
    for (int i = 0; i < m_flow->SlotCount(); ++i) {
        const FlowLine& l = m_flow->Line(i);
        if ((l.Status != LineStatus::Shown && l.Status != LineStatus::Hidden) || !moved.touches(l))
            continue;
        // Each box is normalized before it is joined, because a line or arrow stroke may run
        // leftwards or upwards and a union needs ordered corners.
        QRect e = QRect(QPoint(l.points.X1, l.points.Y1), QPoint(l.points.X2, l.points.Y2)).normalized();
        const LineStrokes& s = m_flow->Strokes(i);
        for (const ArrowStroke& a : {s.SrcHeadStroke1, s.SrcHeadStroke2, s.SrcBackStroke1, s.SrcBackStroke2,
                                     s.DstHeadStroke1, s.DstHeadStroke2, s.DstBackStroke1, s.DstBackStroke2})
            e |= QRect(QPoint(a.X1, a.Y1), QPoint(a.X2, a.Y2)).normalized();
        const LineTextFrame& f = m_flow->Frame(i);
        // A frame or label of zero width and height is a null rectangle, which the union ignores.
        e |= QRect(f.Left, f.Top, f.Width, f.Height);
        const LineTextLabel& t = m_flow->Label(i);
        e |= QRect(t.Left, t.Top, t.Width, t.Height);
        // Wide pens, the 15-twip shift of the painted lines and rounding to pixels.
        const int margin = (8 + std::max(1, l.LineBorderWidth)) * 15;
        // A border width of 3 gives (8 + 3) * 15 = 165 twips on each side; width 0 counts as 1 and
        // gives 135. The margin depends on the line, so it is added before the boxes are joined.
        r |= e.adjusted(-margin, -margin, margin, margin);
    }
    return r;
}

void FlowLines::printLineSlots(cDraw& d, int from, int to)
{
    m_flow->printLineSlots(d, from, to);
}

// Tells where the block of marked lines at the end of the slots begins. Among shown lines,
// unmarked, marked, marked gives 1, while marked, unmarked, marked gives -1, because a marked line
// lies before an unmarked one. With no marked line the slot count is returned, which makes an
// empty range.
int FlowLines::firstLineOf(const std::vector<int>& objectIndexes) const
{
    const int slotCount = m_flow->SlotCount();
    const SlotMarks marked(objectIndexes);
    if (marked.empty())
        return slotCount;
    int first = slotCount;
    // Walks back from the end and stops at the first shown line that is not marked. Slots that are
    // not shown neither extend the block nor end it.
    for (int i = slotCount - 1; i >= 0; --i) {
        const FlowLine& l = m_flow->Line(i);
        if (l.Status != LineStatus::Shown)
            continue;
        if (!marked.touches(l))
            break;
        first = i;
    }
    // One more marked line ahead of the block means that the marked lines do not form a single
    // tail.
    for (int i = first - 1; i >= 0; --i) {
        const FlowLine& l = m_flow->Line(i);
        if (l.Status == LineStatus::Shown && marked.touches(l))
            return -1;
    }
    return first;
}

bool FlowLines::textLineMeets(const QRectF& area, int before) const
{
    // The smaller bound keeps a too large "before" inside the slots; zero or a negative value
    // looks at none and gives false.
    for (int i = 0; i < std::min(before, m_flow->SlotCount()); ++i) {
        const FlowLine& l = m_flow->Line(i);
        if (l.Status == LineStatus::Shown && !l.Text.isEmpty() && l.lineTextPosition > 0 &&
            m_flow->paintedBox(i).intersects(area))
            return true;
    }
    return false;
}

void FlowLines::EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText)
{
    // Flow can report events before setMediator was called; they are then dropped.
    if (m_mediator)
        m_mediator->LinesEnableMenus(lSelection, lUndoStatus, sUndoText);
}

void FlowLines::LineClicked(int InternalLineID, int& Button, int& Shift)
{
    if (m_mediator)
        m_mediator->LineClicked(InternalLineID, Button, Shift);
}

void FlowLines::LineDoubleClicked(int InternalLineID)
{
    if (m_mediator)
        m_mediator->LineDoubleClicked(InternalLineID);
}

void FlowLines::Connections(std::vector<std::int32_t>& InternalLineID, int, std::vector<std::int32_t>&,
                            std::vector<std::int32_t>&, std::vector<std::int32_t>&,
                            std::vector<std::int32_t>&)
{
    // Each reported line is toggled into the line selection as by a Ctrl-click.
    const bool was = m_flow->KeyControlDown();
    // With Ctrl down, a click adds a line to the selection or takes it out instead of replacing
    // the others. The former state is put back at the end.
    m_flow->setKeyControlDown(true);
    const std::vector<std::int32_t> lines = InternalLineID;
    // The reported lines start at index 1, so entry 0 is passed over and a vector of one entry
    // toggles nothing. The loop uses a copy, so changes to the caller's vector during the clicks
    // cannot disturb it.
    for (size_t k = 1; k < lines.size(); ++k)
        m_flow->LineClickOperations(lines[k], 0, true);
    m_flow->setKeyControlDown(was);
}
