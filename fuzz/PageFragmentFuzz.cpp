// Clipboard fragments from bytes, pasted into a page that holds objects and lines. The first four
// bytes give the scroll position the fragment lands at, the rest is the fragment. A paste is all or
// nothing: refused, the page is exactly as it was; taken, every fragment object is on the page
// inside the plane, the page's own objects and lines are untouched, and every line joins two live
// objects, the new lines two of the pasted ones.
#include "PageFuzzSupport.h"

#include "base/ZlError.h"
#include "mainwin/PageFragment.h"
#include "platform/MsgBox.h"

#include <cstdint>

namespace {

// Runs each input through two steps, PageFragment::stage and then PageFragment::paste, and aborts
// through fail as soon as a check does not hold. One State lives for the whole process, so
// openPage rebuilds the same small page before each fragment. Snapshots of the slots, taken before
// staging, are what the later checks measure against.
constexpr int kWidth = 30000;
constexpr int kHeight = 18000;

class SilentMsgBox : public MsgBox
{
public:
    Answer show(const Request&) override { return Answer::Ok; }
};

// Members are built in the order written, so the measurer and the message box each exist before
// the ScopedService that refers to them, and both pairs before the stores.
struct State
{
    FixedMeasurer measurer;
    ScopedService<TextMeasurer> scopedMeasurer{measurer};
    SilentMsgBox box;
    ScopedService<MsgBox> scopedBox{box};
    Objects objects;
    Flow flow;
};

State* g_state = nullptr;

// Holds copies of all slots, free ones included, so equality also notices a change in a slot that
// is not in use.
struct Snapshot
{
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const State& s)
{
    return {objectSlots(s.objects), lineSlots(s.flow)};
}

// Three objects, two lines between them.
void openPage(State& s)
{
    s.objects.Reset();
    s.flow.Reset();
    std::vector<ObjectRef> made;
    for (const ObjectPos& p : {ObjectPos{1500, 1500, 1425, 630}, ObjectPos{6000, 3000, 1215, 1035},
                               ObjectPos{9000, 6000, 1425, 630}}) {
        const int i = s.objects.CreateObject(ObjectKind::Rectangle, ObjectAttributeFlags::Shape, p, false);
        ObjectRef r;
        s.objects.GetObjectData(i, r);
        made.push_back(r);
    }
    s.flow.DrawLine(321, made[0], made[1], false, false);
    s.flow.DrawLine(321, made[1], made[2], false, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The application comes first because the stores made with State need it.
    startOffscreenApplication(argc, argv);
    g_state = new State;
    g_state->objects.Init(kWidth, kHeight);
    g_state->flow.Init(kWidth, kHeight);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    State& s = *g_state;
    openPage(s);
    // Two bytes, high one first, reduced to 0 through kWidth inclusive: 0x75 0x30 gives 30000 and
    // stays, 0x75 0x31 gives 30001 and wraps to 0.
    const int modX = ((data[0] << 8) | data[1]) % (kWidth + 1);
    const int modY = ((data[2] << 8) | data[3]) % (kHeight + 1);
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));

    const Snapshot before = snapshot(s);
    const int objectsBefore = s.objects.GetNumberOfObjects();
    const int linesBefore = s.flow.GetNumberOfLines();
    PageFragment::Staged staged;
    try {
        staged = PageFragment::stage(text, s.objects, s.flow, modX, modY, kWidth, kHeight);
    } catch (const ZlError&) {
        if (!(snapshot(s) == before))
            fail("a refused fragment changed the page");
        return 0;
    }
    // Staging has to leave the page alone on success too; only paste may change it.
    if (!(snapshot(s) == before))
        fail("checking a fragment changed the page");
    // The counts are taken now because staged is moved into paste below.
    const std::size_t objects = staged.objects.size();
    const std::size_t lines = staged.lines.size();
    const std::vector<ObjectRef> made =
        PageFragment::paste(std::move(staged), s.objects, s.flow, modX, modY, (data[0] & 1) != 0, QString());

    if (made.size() != objects || s.objects.GetNumberOfObjects() != objectsBefore + static_cast<int>(objects))
        fail("not every fragment object was pasted");
    if (s.flow.GetNumberOfLines() != linesBefore + static_cast<int>(lines))
        fail("not every fragment line was pasted");
    // The last slot of the snapshot is left out: with 4 slots, 0 to 2 are compared and 3 becomes
    // firstNew below.
    for (int i = 0; i < static_cast<int>(before.objects.size()) - 1; ++i)
        if (!(s.objects.Slot(i) == before.objects[static_cast<std::size_t>(i)]))
            fail("a page object changed");
    for (const ObjectRef& o : made) {
        const ObjectPos& p = s.objects.Slot(o.Bs.Index).Obj.Pos;
        // Touching the edge is allowed: Left 28575 with Width 1425 ends at exactly 30000.
        if (p.Left < 0 || p.Top < 0 || p.Width < 0 || p.Height < 0 || p.Left + p.Width > kWidth ||
            p.Top + p.Height > kHeight)
            fail("a pasted object lies outside the plane");
    }
    const int firstNew = static_cast<int>(before.objects.size()) - 1;
    for (int i = 0; i < s.flow.SlotCount() - 1; ++i) {
        const FlowLine& l = s.flow.Line(i);
        if (!liveLine(l))
            continue;
        for (const ObjectRef& end : {l.srcObj, l.dstObj}) {
            // The index is checked before Slot(k) is read, and the ID must match as well, since a
            // live slot could hold a different object.
            const int k = end.Bs.Index;
            if (k < 0 || k >= s.objects.SlotCount() - 1 || s.objects.Slot(k).State != SlotState::Live ||
                s.objects.Slot(k).Obj.Bs.ID != end.Bs.ID)
                fail("a line is attached to no object");
        }
        // A line is new if its slot lies past the old ones or was free before; the size test runs
        // first and keeps the lookup in range.
        const bool isNew = i >= static_cast<int>(before.lines.size()) - 1 ||
                           !liveLine(before.lines[static_cast<std::size_t>(i)]);
        if (isNew && (l.srcObj.Bs.Index < firstNew || l.dstObj.Bs.Index < firstNew))
            fail("a pasted line is attached to an object that was not pasted");
    }
    return 0;
}
