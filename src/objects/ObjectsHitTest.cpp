#include "Objects.h"

#include "base/GeneralFunctions.h"

#include <cmath>
#include <cstdlib>

using GeneralFunctions::roundHalfEven;

namespace {

// The pointer's tolerance at an object's left and top edges.
constexpr long long kEdgeTolerance = 15;
// How near an edge must come to attract, and how far apart the objects may lie across.
constexpr double kSnapDistance = 105.0;
constexpr double kSnapReach = 7500.0;

bool fitsInt(double v)
{
    return std::isfinite(v) && v < 2147483647.5 && v >= -2147483648.5;
}

// The page's edge test: inside when within the tolerance of the left (top) edge or between the
// edges, both included. In 64 bits, since objects read from documents may lie anywhere.
bool inSpan(long long p, long long start, long long size)
{
    if (std::llabs(start - p) < kEdgeTolerance)
        return true;
    const long long end = start + size;
    return p >= std::min(start, end) && p <= std::max(start, end);
}

// The centre of a span as the page rounds it; the plain middle where no integer holds it.
double centreOf(std::int32_t position, std::int32_t size)
{
    const double c = position + size / 2.0;
    return fitsInt(c) ? roundHalfEven(c) : c;
}

} // namespace

int Objects::GetObjectOnXY(float X, float Y, ObjectRef& out_Obj) const
{
    // A point no integer can hold lies on no object.
    if (!fitsInt(X) || !fitsInt(Y))
        return -1;
    const long long x = roundHalfEven(X);
    const long long y = roundHalfEven(Y);
    int best = -1;
    std::int32_t bestKey = 0;
    const int last = static_cast<int>(m_slots.size()) - 1; // the spare is never tested
    for (int i = 0; i < last; ++i) {
        const ObjectRecord& r = m_slots[i];
        if (r.State == SlotState::Free || r.State == SlotState::DeletedForUndo)
            continue;
        const ObjectPos& p = r.Obj.Pos;
        if (!inSpan(x, p.Left, p.Width) || !inSpan(y, p.Top, p.Height))
            continue;
        if (best < 0 || r.CreationKey < bestKey) {
            best = i;
            bestKey = r.CreationKey;
        }
    }
    if (best >= 0)
        out_Obj = m_slots[best].Obj;
    return best;
}

bool Objects::MouseDown(int Button, int Shift, float& X, float& Y, int ObjectIndex)
{
    if (ObjectIndex < 0)
        GetObjectOnXY(X, Y, m_pressed);
    else
        m_pressed.Bs.Index = ObjectIndex;
    const int index = m_pressed.Bs.Index;
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return false;
    ObjectRecord& r = m_slots[index];
    X -= static_cast<float>(r.Obj.Pos.Left);
    Y -= static_cast<float>(r.Obj.Pos.Top);
    host().ObjectMouseDown(r.Obj, Button, Shift, X, Y);
    return true;
}

void Objects::MouseMove(int Button, int Shift, float X, float Y)
{
    const int index = m_pressed.Bs.Index;
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return;
    ObjectRecord& r = m_slots[index];
    host().ObjectMouseMove(r.Obj, Button, Shift, X - static_cast<float>(r.Obj.Pos.Left),
                           Y - static_cast<float>(r.Obj.Pos.Top));
}

void Objects::MouseUp(int Button, int Shift, float X, float Y)
{
    const int index = m_pressed.Bs.Index;
    m_pressed.Bs.Index = -1;
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        return;
    ObjectRef copy = m_slots[index].Obj;
    host().ObjectMouseUp(copy, Button, Shift, X - static_cast<float>(copy.Pos.Left),
                         Y - static_cast<float>(copy.Pos.Top));
}

void Objects::ObjectMovedOrResized(const std::vector<ObjectRef>& Obj, int lNumberOfData)
{
    modified = true;
    m_pressed.Bs.Index = -1;
    const int count = std::min<long long>(std::max(lNumberOfData, 0), static_cast<long long>(Obj.size()));
    const int lastObjectSlot = static_cast<int>(m_slots.size()) - 2;
    for (int k = 0; k < count; ++k) {
        const int s = Obj[static_cast<std::size_t>(k)].Bs.Index;
        // Only live or moving objects take a position; the first other entry ends the taking.
        if (s < 0 || s > lastObjectSlot)
            break;
        ObjectRecord& r = m_slots[s];
        if (r.State != SlotState::Live && r.State != SlotState::Moving)
            break;
        r.Obj.Pos = Obj[static_cast<std::size_t>(k)].Pos;
        r.State = SlotState::Moving;
    }
    // Shown in slot order once every position is stored; a handler may change the store, so the
    // slots are looked at afresh each time.
    for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) {
        ObjectRecord& r = m_slots[i];
        if (r.State != SlotState::Moving)
            continue;
        r.State = SlotState::Live;
        bool bShow = true;
        host().ShowObject(r.Obj, bShow);
    }
}

void Objects::FixCoordinatesAccordingToOtherObjects(float& X, float& Y,
                                                    const std::vector<ObjectRef>& Obj) const
{
    const double x0 = X;
    const double y0 = Y;
    double bestX = 999999.0;
    double bestY = 999999.0;
    const int last = static_cast<int>(m_slots.size()) - 1;
    for (int j = 0; j < last; ++j) {
        const ObjectRecord& r = m_slots[j];
        if (r.State != SlotState::Live)
            continue;
        const bool moved = std::any_of(Obj.begin(), Obj.end(),
                                       [&](const ObjectRef& o) { return o.Bs.Index == r.Obj.Bs.Index; });
        if (moved)
            continue;
        const ObjectPos& p = r.Obj.Pos;
        if (p.Left - kSnapDistance < X && X < p.Left + kSnapDistance) {
            const double d = std::abs(y0 - centreOf(p.Top, p.Height));
            if (d < bestX && d <= kSnapReach) {
                X = static_cast<float>(p.Left);
                bestX = d;
            }
        }
        if (p.Top - kSnapDistance < Y && Y < p.Top + kSnapDistance) {
            const double d = std::abs(x0 - centreOf(p.Left, p.Width));
            if (d < bestY && d <= kSnapReach) {
                Y = static_cast<float>(p.Top);
                bestY = d;
            }
        }
    }
}
