#include "Flow.h"

#include "base/GeneralFunctions.h"

#include <algorithm>
#include <unordered_map>

namespace {

bool isCopyable(const FlowLine& l)
{
    return l.Status != LineStatus::Free && l.Status != LineStatus::Deleted;
}

// Room for that many elements, growing geometrically so that many small pastes stay linear.
template <class T> void reserveFor(std::vector<T>& v, size_t n)
{
    if (n > v.capacity())
        v.reserve(std::max(n, 2 * v.capacity()));
}

// Measures in bulk for the life of one call, whichever way the call ends.
template <class Bulk> class BulkScope
{
public:
    BulkScope(std::optional<Bulk>& bulk, const QFont& font) : m_bulk(bulk) { m_bulk.emplace(Bulk{font}); }
    ~BulkScope() { m_bulk.reset(); }
    BulkScope(const BulkScope&) = delete;
    BulkScope& operator=(const BulkScope&) = delete;

private:
    std::optional<Bulk>& m_bulk;
};

} // namespace

int Flow::GetFullCopyOfSelectedData(const std::vector<ObjectRef>& SelectedObj,
                                    std::vector<FlowLine>& out_linedata) const
{
    std::vector<int> lines;
    GetLinesBetweenObjects(SelectedObj, lines);
    out_linedata.reserve(out_linedata.size() + lines.size());
    for (const int k : lines)
        out_linedata.push_back(m_lines[static_cast<size_t>(k)]);
    return 0;
}

void Flow::AddLineFromRecord(FlowLine&& r)
{
    modified = true;
    const int s = AllocateLineSlot();
    FlowLine& l = lineAt(s);
    l = std::move(r);
    m_byObjectValid = false;
    setCentres(l);
    markChanging(s);
    SetLineBorder(s, l.LineBorderStyle, l.LineBorderWidth, l.LineBorderColor);
    CalculateLineGeometry(s);
    if (lineAt(s).lineTextPosition > 0)
        PlaceLineText(s, 1); // on the ends just computed
}

void Flow::PasteData(std::vector<FlowLine> PasteLineData, const std::vector<ObjectRecord>& old_FullObj,
                     const std::vector<ObjectRef>& new_Obj)
{
    modified = true;
    // Ends are matched by the identity the document gave the objects, the first object with that
    // identity winning. A record with an end that matches none of the given objects is not made:
    // kept as read, the end would join whatever object later holds that slot.
    const size_t objects = std::min(old_FullObj.size(), new_Obj.size());
    std::unordered_map<std::int32_t, size_t> byIdentity;
    if (objects > 0 && !PasteLineData.empty()) {
        byIdentity.reserve(objects);
        for (size_t j = 0; j < objects; ++j)
            byIdentity.emplace(old_FullObj[j].Obj.Bs.Index, j);
    }
    const size_t wanted = m_lines.size() + PasteLineData.size();
    reserveFor(m_lines, wanted);
    reserveFor(m_labels, wanted);
    reserveFor(m_frames, wanted);
    reserveFor(m_strokes, wanted);
    const BulkScope bulk(m_bulk, labelFont());
    for (FlowLine& r : PasteLineData) {
        if (objects > 0) {
            const auto src = byIdentity.find(r.srcObj.Bs.Index);
            const auto dst = byIdentity.find(r.dstObj.Bs.Index);
            if (src == byIdentity.end() || dst == byIdentity.end())
                continue;
            r.srcObj = new_Obj[src->second];
            r.dstObj = new_Obj[dst->second];
        }
        AddLineFromRecord(std::move(r));
        CommitChangedLines();
    }
}

int Flow::Duplicate(const std::vector<ObjectRef>& oldObj, const std::vector<ObjectRef>& newObj,
                    bool bGenerateGuids)
{
    modified = true;
    const int m = lineSlotCount() - 1; // slots the store grows now are not visited
    const size_t pairs = std::min(oldObj.size(), newObj.size());
    for (size_t i = 0; i < pairs; ++i) {
        for (int k = 0; k <= m; ++k) {
            if (m_lines[static_cast<size_t>(k)].srcObj.Bs.ID != oldObj[i].Bs.ID ||
                !isCopyable(m_lines[static_cast<size_t>(k)]))
                continue;
            for (size_t j = 0; j < pairs; ++j) {
                if (m_lines[static_cast<size_t>(k)].dstObj.Bs.ID != oldObj[j].Bs.ID)
                    continue;
                // A copy, as the store may grow under a reference.
                const FlowLine original = m_lines[static_cast<size_t>(k)];
                const int s = AllocateLineSlot();
                FlowLine& l = lineAt(s);
                l = original;
                l.srcObj = newObj[i];
                l.dstObj = newObj[j];
                m_byObjectValid = false;
                setCentres(l);
                markChanging(s);
                l.GUID = bGenerateGuids ? GeneralFunctions::CreateGuidString() : QString();
                SetLineBorder(s, original.LineBorderStyle, original.LineBorderWidth,
                              original.LineBorderColor);
                if (l.lineTextPosition > 0)
                    PlaceLineText(s, 1); // on the straight line between the new centres
                CalculateLineGeometry(s);
            }
        }
    }
    CommitChangedLines();
    return 0;
}
