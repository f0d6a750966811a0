/*
 * Applies, captures, copies and searches object properties in the slot store. Styles flow two ways
 * between records and two sets of defaults, one for links and one for all other objects, or
 * straight from the active object to a selection. The methods that write to records set the
 * modified flag before their loop. The lookups change nothing and fill their out parameter only on
 * success.
 */
#include "Objects.h"

namespace {

bool isLiveOrMoving(const ObjectRecord& r)
{
    return r.State == SlotState::Live || r.State == SlotState::Moving;
}

namespace MakeSameKind {
// MakeSame receives its choice as a plain int, so these values must stay equal to the ones its
// callers pass.
constexpr int Font = 0;
constexpr int Colors = 1;
constexpr int Border = 2;
constexpr int All = 3;
} // namespace MakeSameKind

void copyFont(const ObjectRecord& from, ObjectRecord& to)
{
    to.FontSize = from.FontSize;
    to.FontName = from.FontName;
    to.FontBold = from.FontBold;
    to.FontItalic = from.FontItalic;
    to.FontStrikethru = from.FontStrikethru;
    to.FontUnderline = from.FontUnderline;
}

// The text colour travels with border and fill, so copying only the font leaves ForeColor as it
// was.
void copyColors(const ObjectRecord& from, ObjectRecord& to)
{
    to.BorderColor = from.BorderColor;
    to.BackColor = from.BackColor;
    to.ForeColor = from.ForeColor;
}

void copyBorder(const ObjectRecord& from, ObjectRecord& to)
{
    to.BorderWidth = from.BorderWidth;
    to.BorderStyle = from.BorderStyle;
}

} // namespace

void Objects::UseDefaults(const std::vector<ObjectRef>& SelectedObj)
{
    modified = true;
    for (const ObjectRef& o : SelectedObj) {
        ObjectRecord& r = slotAt(o.Bs.Index);
        // The branch follows the type in the caller's reference, not the one in the slot, so the
        // references must be up to date.
        switch (o.Bs.ObjectType) {
        case ObjectKind::Rectangle:
        case ObjectKind::Ellipse:
        case ObjectKind::RoundRectangle:
        case ObjectKind::Text:
            r.TextAlignment = m_defaults.TextAlignment;
            applyTextDefaults(r, m_defaults);
            r.BorderColor = m_defaults.BorderColor;
            r.BorderStyle = m_defaults.BorderStyle;
            r.BorderWidth = m_defaults.BorderWidth;
            r.BackColor = m_defaults.BackColor; // texts too, unlike creation
            r.TextStyle = m_defaults.TextStyle;
            break;
        case ObjectKind::Link:
            // Border and fill stay; the alignment is the object default's.
            applyTextDefaults(r, m_linkDefaults);
            r.TextAlignment = m_defaults.TextAlignment;
            r.TextStyle = m_defaults.TextStyle;
            r.LinkInfo.TargetAction = m_linkDefaults.TargetAction;
            r.LinkInfo.TargetFrame = m_linkDefaults.TargetFrame;
            r.LinkInfo.Type = m_linkDefaults.Type;
            r.Obj.Bs.Attributes = m_linkDefaults.Attributes;
            break;
        default:
            break;
        }
    }
}

void Objects::UseObjectAsDefaultsForOtherObjects(int ObjectIndex)
{
    const ObjectRecord& r = liveSlotAt(ObjectIndex);
    // Both default sets derive from TextDefaults, so one reference serves the shared text fields.
    // The casts give the two branches a common type. Alignment and text style are taken only from
    // objects that are not links.
    TextDefaults& text = r.Obj.Bs.ObjectType == ObjectKind::Link ? static_cast<TextDefaults&>(m_linkDefaults)
                                                                 : static_cast<TextDefaults&>(m_defaults);
    text.ForeColor = r.ForeColor;
    text.FontName = r.FontName;
    text.FontSize = r.FontSize;
    text.FontBold = r.FontBold != 0;
    text.FontItalic = r.FontItalic != 0;
    text.FontStrikethru = r.FontStrikethru != 0;
    text.FontUnderline = r.FontUnderline != 0;
    if (r.Obj.Bs.ObjectType == ObjectKind::Link) {
        m_linkDefaults.Type = r.LinkInfo.Type;
        m_linkDefaults.Attributes = r.Obj.Bs.Attributes;
        m_linkDefaults.TargetFrame = r.LinkInfo.TargetFrame;
        m_linkDefaults.TargetAction = r.LinkInfo.TargetAction;
    } else {
        m_defaults.TextAlignment = r.TextAlignment;
        m_defaults.BorderColor = r.BorderColor;
        m_defaults.BorderStyle = r.BorderStyle;
        m_defaults.BorderWidth = r.BorderWidth;
        m_defaults.BackColor = r.BackColor;
        m_defaults.TextStyle = r.TextStyle;
    }
}

void Objects::MakeSame(int eMakeSame, const std::vector<ObjectRef>& SelectedObj, const ObjectRef& ActiveObj)
{
    modified = true;
    const std::vector<ObjectRef> selected = SelectedObj; // a handler may change the caller's array
    const int active = ActiveObj.Bs.Index;
    for (const ObjectRef& o : selected) {
        if (o.Bs.Index == active)
            continue;
        // Looked up afresh for every object: a handler may have grown the store.
        const ObjectRecord from = Slot(active);
        // This reference must not be used after raiseChangeObject, because a handler that grows
        // the store may move the records.
        ObjectRecord& to = slotAt(o.Bs.Index);
        switch (eMakeSame) {
        case MakeSameKind::Font:
            copyFont(from, to);
            break;
        case MakeSameKind::Colors:
            copyColors(from, to);
            break;
        case MakeSameKind::Border:
            copyBorder(from, to);
            break;
        case MakeSameKind::All:
            copyFont(from, to);
            copyColors(from, to);
            copyBorder(from, to);
            to.TextAlignment = from.TextAlignment;
            to.TextStyle = from.TextStyle;
            // The shape itself changes too: a rectangle made the same as an ellipse becomes an
            // ellipse, while its position, text and link stay.
            to.Obj.Bs.ObjectType = from.Obj.Bs.ObjectType;
            break;
        // An unknown choice copies nothing, yet the object still reports a change below.
        default:
            break;
        }
        raiseChangeObject(to);
    }
    host().RefreshScreen();
}

bool Objects::FindText(const QString& sText, ObjectRef& out_Obj, int PreviousIndex, bool bMatchCase,
                       bool bSearchForText, bool bSearchForAddress, bool bSearchForCustomXml) const
{
    if (PreviousIndex < 0)
        return false;
    const Qt::CaseSensitivity cs = bMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto matches = [&](const ObjectRecord& r) {
        return r.State == SlotState::Live && ((bSearchForText && r.Text.contains(sText, cs)) ||
                                              (bSearchForAddress && r.LinkInfo.Target.contains(sText, cs)) ||
                                              (bSearchForCustomXml && r.Custom.contains(sText, cs)));
    };
    // Both ends are included, so the slot at PreviousIndex is tested first. To move past a hit, a
    // caller has to pass a later index.
    auto search = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
            if (matches(m_slots[i])) {
                out_Obj = m_slots[i].Obj;
                return true;
            }
        }
        return false;
    };
    // The cast comes before the subtraction, so an empty store gives -2 and no loop runs, where an
    // unsigned size would wrap. With 10 slots the search covers 0 to 8.
    const int lastObjectSlot = static_cast<int>(m_slots.size()) - 2;
    if (search(PreviousIndex, lastObjectSlot))
        return true;
    // Round once more from the top when the search did not start there.
    return PreviousIndex > 0 && search(0, lastObjectSlot);
}

// Walks the slots as a ring starting after Index. With 5 slots and Index 3 it tries 4, then 0, 1
// and 2. Index itself is not tried, so a sole object has no next one.
bool Objects::GetNextObject(int Index, ObjectRef& out_NextObj) const
{
    const int count = static_cast<int>(m_slots.size());
    auto take = [&](int i) {
        if (!isLiveOrMoving(m_slots[i]))
            return false;
        out_NextObj = m_slots[i].Obj;
        return true;
    };
    // A negative Index starts at 0 and leaves the second loop empty. One past the end skips this
    // loop, also avoiding overflow in Index + 1, and the second loop then covers every slot.
    for (int i = Index < 0 ? 0 : (Index < count ? Index + 1 : count); i < count; ++i)
        if (take(i))
            return true;
    for (int i = 0; i < std::min(Index, count); ++i)
        if (take(i))
            return true;
    return false;
}

bool Objects::LinkExist(const QString& sAddress, const QString& sPath) const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [&](const ObjectRecord& r) {
        if (!isLiveOrMoving(r))
            return false;
        const QString& a = r.LinkInfo.Target;
        // The path is joined as it stands, so sPath must bring its own trailing separator:
        // "C:\Docs\" with target "a.txt" matches "c:\docs\A.TXT".
        return a.compare(sAddress, Qt::CaseInsensitive) == 0 ||
               (sPath + a).compare(sAddress, Qt::CaseInsensitive) == 0;
    });
}
