/*
 * Keeps a page's drawn objects and links as records in a growing array of slots, and moves them to
 * and from XML. Creation picks a slot, lets the host answer for it, fills the record from stored
 * defaults and then reports the finished look back to the host. An object's index is its slot
 * number, and slot order is also the order of writing unless a bring-to-front or send-to-back pass
 * is open. Init has to run before objects are created, because it sets the defaults and ends in
 * the reset that lays out the slots.
 */
#include "Objects.h"

#include "ObjectXml.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "platform/CPath.h"

#include <algorithm>

namespace {

constexpr long kIndexDoesNotExist = 522;

// A Moving record still counts as present for lookups, listings and bounds, though
// GetNumberOfObjects and the XML writer take Live ones alone.
bool isLiveOrMoving(const ObjectRecord& r)
{
    return r.State == SlotState::Live || r.State == SlotState::Moving;
}

// True is stored as -1, not 1, so readers should test the float against zero, as raiseChangeObject
// does.
float flag(bool b)
{
    return b ? -1.0f : 0.0f;
}

} // namespace

// Serves object and link defaults alike; it sets only text colour and font, leaving back colour,
// alignment and text style to the caller.
void Objects::applyTextDefaults(ObjectRecord& r, const TextDefaults& d)
{
    r.ForeColor = d.ForeColor;
    r.FontName = d.FontName;
    r.FontSize = d.FontSize;
    r.FontBold = flag(d.FontBold);
    r.FontItalic = flag(d.FontItalic);
    r.FontStrikethru = flag(d.FontStrikethru);
    r.FontUnderline = flag(d.FontUnderline);
}

Objects::Objects(ObjectsEvents* host) : m_host(host)
{
    // Index 0 is a valid slot, so -1 has to stand for no pressed object.
    m_pressed.Bs.Index = -1;
}

void Objects::Init(int, int)
{
    m_defaults = ObjectDefaults{};
    m_defaults.BorderColor = 0x646464;
    m_defaults.BorderStyle = 1;
    m_defaults.BorderWidth = 1;
    m_defaults.BackColor = 0xFFFFFF;
    m_defaults.ForeColor = Colors::WindowText;
    m_defaults.TextAlignment = 2;
    m_defaults.TextStyle = 0;
    m_defaults.FontName = QStringLiteral("Arial");
    m_defaults.FontSize = 10;
    m_defaults.DefaultWidth = 1425;
    m_defaults.DefaultHeight = 630;
    m_defaults.DefaultType = ObjectKind::Rectangle;

    m_linkDefaults = LinkDefaults{};
    m_linkDefaults.ForeColor = Colors::Black;
    m_linkDefaults.FontName = QStringLiteral("Arial");
    m_linkDefaults.FontSize = 9;
    m_linkDefaults.Type = LinkType::Open;
    m_linkDefaults.TargetAction = 0;
    m_linkDefaults.Attributes = ObjectAttributeFlags::LinkWithIcon;
    Reset();
}

// Drops every record but keeps both sets of defaults, so a new page starts with the same look.
void Objects::Reset()
{
    // Tells an allocateSlot call that is waiting on the host that its spare slot number is out of
    // date.
    ++m_slotGeneration;
    ++m_resetCount;
    m_slots.clear();
    // Two slots with the first one Free is the pattern allocateSlot recognises as an empty store.
    m_slots.resize(2);
    m_slots[0].State = SlotState::Free;
    m_pressed = ObjectRef{};
    m_pressed.Bs.Index = -1;
    m_undoPending = false;
    m_creationCounter = 0;
    modified = false;
    m_zOrderMode = 0;
    m_zOrderList.clear();
}

void Objects::SetObjectDefaultSize(int Width, int Height)
{
    m_defaults.DefaultWidth = Width;
    m_defaults.DefaultHeight = Height;
}

// The first object gets slot 0 without a LoadObject call. After that the last slot is the spare:
// with 2 slots, slot 1 is announced and handed out, and the array grows to 3 so that a spare
// remains. Growing can move the records, so references into the array taken earlier must not be
// used afterwards.
int Objects::allocateSlot(int objectType)
{
    for (;;) {
        if (m_slots.size() == 2 && m_slots[0].State == SlotState::Free)
            return 0;
        const int spare = static_cast<int>(m_slots.size()) - 1;
        const unsigned generation = m_slotGeneration;
        // The host can re-enter the store here. If its handler creates an object while spare is 2,
        // that object takes slot 2, the generation changes, and the next round announces slot 3.
        host().LoadObject(objectType, spare);
        // The handler may have reset the store or taken the spare itself: start again, so the
        // slot announced is the one taken.
        if (generation != m_slotGeneration)
            continue;
        ++m_slotGeneration;
        m_slots.emplace_back();
        m_slots[spare].State = SlotState::Free;
        return spare;
    }
}

void Objects::raiseChangeObject(ObjectRecord& r)
{
    host().ChangeObject(r.Obj, r.BorderStyle, r.BorderWidth, r.BorderColor, r.Text, r.BackColor, r.ForeColor,
                        r.TextAlignment, r.TextStyle, r.FontName, r.FontSize, r.FontBold != 0,
                        r.FontItalic != 0, r.FontStrikethru != 0, r.FontUnderline != 0);
}

int Objects::CreateObject(int ObjectType, int ObjectAttributes, const ObjectPos& Pos, bool bGenerateGuid)
{
    modified = true;
    const int index = allocateSlot(ObjectType);
    // Taken only after allocateSlot, which may have reallocated the array.
    ObjectRecord& r = m_slots[index];
    r = ObjectRecord{};
    r.State = SlotState::Free;
    r.Obj.Bs.ID = index;
    r.Obj.Bs.Index = index;
    r.Obj.Bs.ObjectType = ObjectType;
    r.Obj.Bs.Attributes = ObjectAttributes;
    r.Obj.Pos = Pos;
    // Keys run downwards from the last reset: the first object gets -1, the second -2.
    r.CreationKey = m_creationCounter - 1;
    r.BorderStyle = m_defaults.BorderStyle;
    r.BorderWidth = m_defaults.BorderWidth;
    r.BorderColor = m_defaults.BorderColor;
    if (bGenerateGuid)
        r.GUID = GeneralFunctions::CreateGuidString();
    r.LinkInfo.ClickAction = 0;
    r.LinkInfo.TargetAction = m_linkDefaults.TargetAction;
    r.LinkInfo.TargetFrame = m_linkDefaults.TargetFrame;
    r.LinkInfo.Type = m_linkDefaults.Type;
    if (ObjectType == ObjectKind::Link) {
        r.BackColor = Colors::White;
        r.TextAlignment = 2;
        applyTextDefaults(r, m_linkDefaults);
        // For a link, the attributes passed by the caller are replaced by the link defaults.
        r.Obj.Bs.Attributes = m_linkDefaults.Attributes;
    } else {
        r.BackColor = ObjectType == ObjectKind::Text ? Colors::White : m_defaults.BackColor;
        r.TextAlignment = m_defaults.TextAlignment;
        applyTextDefaults(r, m_defaults);
    }
    r.TextStyle = m_defaults.TextStyle;
    --m_creationCounter;
    // Set once the fields are filled, so the record counts as an object by the time the host hears
    // of it.
    r.State = SlotState::Live;
    raiseChangeObject(r);
    return index;
}

// Checks the range only; a Free slot is returned like any other.
ObjectRecord& Objects::slotAt(int index)
{
    if (index < 0 || index >= static_cast<int>(m_slots.size()))
        throw ZlError(ZlErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return m_slots[index];
}

const ObjectRecord& Objects::Slot(int index) const
{
    // The cast is sound because slotAt changes nothing and the result goes out as const.
    return const_cast<Objects*>(this)->slotAt(index);
}

// Fails in two ways: an index outside the array throws the subscript error from slotAt, while one
// inside it whose slot is neither Live nor Moving throws 522.
const ObjectRecord& Objects::liveSlotAt(int index) const
{
    const ObjectRecord& r = Slot(index);
    if (!isLiveOrMoving(r))
        throw ZlError(kIndexDoesNotExist, QStringLiteral("Critical error: Index does not exist. Index:") +
                                              QString::number(index) + QStringLiteral(", GetObjectData"));
    return r;
}

void Objects::GetObjectData(int ObjectIndex, ObjectRef& out_Obj) const
{
    out_Obj = liveSlotAt(ObjectIndex).Obj;
}

LinkData Objects::GetLink(int Index) const
{
    return liveSlotAt(Index).LinkInfo;
}

// Answers false for a bad index or an absent object, where GetLink would throw.
bool Objects::CarriesLink(int Index) const
{
    if (Index < 0 || Index >= SlotCount())
        return false;
    const ObjectRecord& r = m_slots[static_cast<std::size_t>(Index)];
    return isLiveOrMoving(r) && carriesLink(r.LinkInfo);
}

int Objects::GetObjectID(int, int Object_index) const
{
    return Slot(Object_index).Obj.Bs.ID;
}

int Objects::GetObjectType(int Object_index) const
{
    return Slot(Object_index).Obj.Bs.ObjectType;
}

QString Objects::GetText(int, int Index) const
{
    return Slot(Index).Text;
}

void Objects::SetText(int, int Index, const QString& NewText)
{
    slotAt(Index).Text = NewText;
    modified = true;
}

void Objects::SetLink(int, int Index, const QString& NewLink)
{
    slotAt(Index).LinkInfo.Target = NewLink;
    modified = true;
}

int Objects::GetNumberOfObjects() const
{
    return static_cast<int>(std::count_if(m_slots.begin(), m_slots.end(),
                                          [](const ObjectRecord& r) { return r.State == SlotState::Live; }));
}

int Objects::GetObjectIndexies(int ObjectType, std::vector<int>& out_Indexies) const
{
    std::vector<int> found;
    for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) {
        const ObjectRecord& r = m_slots[i];
        if (!isLiveOrMoving(r))
            continue;
        // -1 asks for every type except links; links are listed only when their own type is
        // requested.
        const bool match =
            ObjectType == -1 ? r.Obj.Bs.ObjectType != ObjectKind::Link : r.Obj.Bs.ObjectType == ObjectType;
        if (match)
            found.push_back(i);
    }
    if (!found.empty()) {
        // The caller's vector grows but never shrinks. With 5 entries passed in and 2 found, the
        // last 3 keep their old values, so only the returned count tells how many are valid.
        if (out_Indexies.size() < found.size())
            out_Indexies.resize(found.size());
        std::copy(found.begin(), found.end(), out_Indexies.begin());
    }
    return static_cast<int>(found.size());
}

SelectionRect Objects::GetMinMaxCoordinates() const
{
    ObjectBounds bounds;
    for (const ObjectRecord& r : m_slots)
        if (isLiveOrMoving(r))
            bounds.add(r.Obj.Pos);
    return bounds.rect;
}

void Objects::NotifyLastFileName(const QString& sFileName)
{
    m_documentFolder = CPath::PageFolder(sFileName);
}

// Moves no slots: it only records the selection and mode for the next XML generation, and stays in
// force until BringToXEnd or Reset.
int Objects::BringToXBegin(const std::vector<ObjectRef>& SelectedObj, bool bBringToFront)
{
    m_zOrderList = SelectedObj;
    m_zOrderMode = bBringToFront ? 1 : 2;
    return 0;
}

void Objects::BringToXEnd()
{
    m_zOrderList.assign(1, ObjectRef{});
    m_zOrderMode = 0;
}

// Writes under the document element, whatever node is passed in.
void Objects::GenerateXMLObjectsDefaultsAndObjects(XmlDocument& doc, XmlNode, bool, bool bGenerateGuids)
{
    const XmlNode parent = doc.documentElement();
    auto inList = [this](int index) {
        return std::any_of(m_zOrderList.begin(), m_zOrderList.end(),
                           [index](const ObjectRef& o) { return o.Bs.Index == index; });
    };
    auto writeGroup = [&](auto&& take) {
        for (int i = 0; i < static_cast<int>(m_slots.size()); ++i) {
            ObjectRecord& r = m_slots[i];
            if (r.State != SlotState::Live || !take(i))
                continue;
            if (bGenerateGuids && r.GUID.isEmpty())
                r.GUID = GeneralFunctions::CreateGuidString();
            ObjectXml::writeElement(doc, parent, r, false);
        }
    };
    // Later elements come from the group meant for the front. With slots 0, 1, 2 and slot 1
    // selected, mode 1 writes 0, 2, 1 and mode 2 writes 1, 0, 2. Inside each group slot order
    // holds, not the order of the selection.
    switch (m_zOrderMode) {
    case 1:
        writeGroup([&](int i) { return !inList(i); });
        writeGroup([&](int i) { return inList(i); });
        break;
    case 2:
        writeGroup([&](int i) { return inList(i); });
        writeGroup([&](int i) { return !inList(i); });
        break;
    default:
        writeGroup([](int) { return true; });
        break;
    }
    modified = false;
}

void Objects::GenerateXMLObjectsFromStructure(XmlDocument& doc, XmlNode element1,
                                              const std::vector<ObjectRecord>& fullObj) const
{
    for (const ObjectRecord& r : fullObj)
        ObjectXml::writeElement(doc, element1, r, false);
}

// Appends to what the vector already holds; a null element leaves it untouched, and children that
// are neither objects nor links are skipped.
void Objects::ParseXMLObjectsToStructure(XmlDocument&, XmlNode eObjects,
                                         std::vector<ObjectRecord>& fullObj) const
{
    if (!eObjects)
        return;
    // The count includes children that will be skipped, so it is an upper bound that spares
    // reallocation.
    if (fullObj.empty()) {
        std::size_t children = 0;
        for (XmlNode c = eObjects.firstChild(); c; c = c.nextSibling())
            ++children;
        fullObj.reserve(children);
    }
    for (XmlNode c = eObjects.firstChild(); c; c = c.nextSibling())
        if (const ObjectXml::ElementKind kind = ObjectXml::elementKind(c);
            kind != ObjectXml::ElementKind::None)
            fullObj.push_back(ObjectXml::readElement(c, kind));
}

// The element's name is not checked here, and the caller's record is filled in place.
void Objects::ParseXMLSingleObjectToStructure(XmlDocument&, XmlNode eObject, ObjectRecord& fullObj) const
{
    ObjectXml::readChildren(eObject, fullObj);
}
