/*
 * Stores the connector lines as records in numbered slots and handles their life cycle: taking a
 * slot, filling it, deleting with undo, and answering queries by object or slot. A line's status
 * carries most of the control flow, from free through changing and shown to deleted and back to
 * free, so deleting leaves the record in place. Labels, frames and strokes sit in parallel arrays
 * under the same slot number and have to grow along with the records. m_reuseFrom, m_undo and
 * m_changing are shared by adding, deleting and committing, and a change to a line's ends must
 * also clear m_byObjectValid.
 */
#include "Flow.h"

#include "LineGeometry.h"

#include "base/GeneralFunctions.h"

#include <QTime>
#include <algorithm>
#include <unordered_set>

using LineGeometry::center;

namespace {

constexpr int kDesignSize = 450; // twips, the control's size until Init
constexpr int kLabelFontSize = 8;

// A line in the changing state fails this test as well, so counts and connection queries leave it
// out until it is committed.
bool isShownOrHidden(const FlowLine& l)
{
    return l.Status == LineStatus::Shown || l.Status == LineStatus::Hidden;
}

LineTextLabel labelWithFont(const QString& fontName)
{
    LineTextLabel label;
    label.FontName = fontName;
    label.FontSize = kLabelFontSize;
    return label;
}

// A user-data array keeps one spare element past the highest index written.
template <class T> void setElement(std::vector<T>& array, int index, const T& value)
{
    if (index < 0)
        return;
    // The sizes are compared as signed values because size() - 2 would wrap round for an array
    // shorter than two. Writing index 3 to an empty array compares 3 > -2 and resizes to 5, with
    // element 4 as the spare; writing index 3 again compares 3 > 3 and leaves the size alone.
    if (static_cast<qsizetype>(index) > static_cast<qsizetype>(array.size()) - 2)
        array.resize(static_cast<size_t>(index) + 2);
    array[static_cast<size_t>(index)] = value;
}

template <class T> T getElement(const std::vector<T>& array, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= array.size())
        return T{};
    return array[static_cast<size_t>(index)];
}

} // namespace

Flow::Flow(QWidget* parent) : QWidget(parent)
{
    // Hover moves pass on to the plane beneath, which tracks them.
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedSize(LineGeometry::nearest(kDesignSize / m_tppX), LineGeometry::nearest(kDesignSize / m_tppY));
    setToolTip(QStringLiteral("Flow"));
    // Slot 0 can take a line and slot 1 is the spare, which isLineSlot rejects. The per-line
    // arrays are still empty here.
    m_lines.resize(2);
    m_lines[0].Status = LineStatus::Free;
}

Flow::~Flow() = default;

void Flow::setScreenTwipsPerPixel(double x, double y)
{
    // A zero or negative value keeps the old one, since both factors are used as divisors. The
    // control's present size is not recomputed.
    if (x > 0.0)
        m_tppX = x;
    if (y > 0.0)
        m_tppY = y;
}

void Flow::setClock(std::function<double()> clock)
{
    m_clock = std::move(clock);
}

double Flow::now() const
{
    // The fallback starts again from 0 at midnight, so a later reading can be smaller than an
    // earlier one.
    if (m_clock)
        return m_clock();
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

FlowLine& Flow::lineAt(int index)
{
    // An index outside the array throws. The reference lasts only until m_lines grows, so take it
    // after AllocateLineSlot, not before.
    return m_lines.at(static_cast<size_t>(index));
}

int Flow::Init(int select_width, int select_height)
{
    m_initialised = true;
    setToolTip(QString());
    // A size that rounds to 0 pixels is raised to 1.
    setFixedSize(std::max(1, LineGeometry::nearest(select_width / m_tppX)),
                 std::max(1, LineGeometry::nearest(select_height / m_tppY)));
    LineGeometry::InitArrowTable();
    Reset();
    return 0;
}

void Flow::Reset()
{
    modified = false;
    m_undo = false;
    // These three arrays start with one entry for the one usable slot, while m_lines gets two
    // records because it includes the spare.
    m_labels.assign(1, labelWithFont(QStringLiteral("MS Sans Serif")));
    m_frames.assign(1, LineTextFrame{});
    m_strokes.assign(1, LineStrokes{});
    m_lines.assign(2, FlowLine{});
    m_lines[0].Status = LineStatus::Free;
    m_reuseFrom = 0;
    m_changing.clear();
    m_byObjectValid = false;
    // The markers show the selection, so no marker can outlive the lines it pointed at.
    m_selected.clear();
    update();
    setKeyControlDown(false);
}

// Returns the first reusable slot from m_reuseFrom upwards, or grows the store by one line.
// Growing may move m_lines, which invalidates references to its records.
int Flow::AllocateLineSlot()
{
    // Before Init the per-line arrays do not exist yet; a line made then still needs its entries.
    const size_t lineSlots = m_lines.size() - 1;
    while (m_labels.size() < lineSlots)
        m_labels.push_back(labelWithFont(QStringLiteral("Arial")));
    if (m_frames.size() < lineSlots)
        m_frames.resize(lineSlots);
    if (m_strokes.size() < lineSlots)
        m_strokes.resize(lineSlots);

    // Every caller fills the slot with a whole record at once, user data included.
    const int n = SlotCount();
    for (int i = std::max(m_reuseFrom, 0); i < n; ++i) {
        const FlowLine& l = m_lines[static_cast<size_t>(i)];
        // While undo is on, deleted records must survive for Undo, so their slots are passed over
        // and may end up below m_reuseFrom.
        if (l.Status == LineStatus::Free || (l.Status == LineStatus::Deleted && !m_undo)) {
            m_reuseFrom = i + 1;
            // A line that was deleted for undo is no longer part of the selection it may be in.
            std::erase(m_selected, i);
            return i;
        }
    }
    // Grow by one: the former spare becomes the new line, a new spare follows it.
    const size_t i = m_lines.size();
    // With two records and slot 0 in use, i is 2: the new line gets slot 1, m_lines grows to three
    // records, the per-line arrays hold at least three entries, and the next search starts at slot
    // 2.
    const size_t perLine = std::max(i + 1, m_labels.size());
    while (m_labels.size() < perLine)
        m_labels.push_back(LineTextLabel{});
    m_labels[i - 1] = labelWithFont(QStringLiteral("Arial"));
    if (m_frames.size() < perLine)
        m_frames.resize(perLine);
    if (m_strokes.size() < perLine)
        m_strokes.resize(perLine);
    m_lines.emplace_back();
    m_lines[i - 1].Status = LineStatus::Free;
    m_reuseFrom = static_cast<int>(i);
    return static_cast<int>(i - 1);
}

void Flow::markChanging(int index)
{
    // The slot is also listed, so that a commit need not scan the whole store.
    lineAt(index).Status = LineStatus::Changing;
    m_changing.push_back(index);
}

// Promotes listed slots to shown. A listed slot that was deleted in the meantime keeps its status,
// because the status is tested again here.
void Flow::CommitChangedLines()
{
    // Only the operations that add lines leave them changing until a commit, and they say which.
    for (const int i : m_changing)
        if (isLineSlot(i) && m_lines[static_cast<size_t>(i)].Status == LineStatus::Changing)
            m_lines[static_cast<size_t>(i)].Status = LineStatus::Shown;
    m_changing.clear();
}

void Flow::SetLineBorder(int index, int style, int width, ColorValue color)
{
    FlowLine& l = lineAt(index);
    l.LineBorderStyle = style;
    l.LineBorderColor = color;
    l.LineBorderWidth = width;
}

void Flow::setCentres(FlowLine& l)
{
    // Both ends are read from the record's own object references, so these must be set before the
    // call.
    l.points.X1 = center(l.srcObj.Pos.Left, l.srcObj.Pos.Width);
    l.points.Y1 = center(l.srcObj.Pos.Top, l.srcObj.Pos.Height);
    l.points.X2 = center(l.dstObj.Pos.Left, l.dstObj.Pos.Width);
    l.points.Y2 = center(l.dstObj.Pos.Top, l.dstObj.Pos.Height);
}

int Flow::DrawLine(int UserLineID, const ObjectRef& srcObj, const ObjectRef& dstObj, bool bSelectLine,
                   bool bGenerateGuid)
{
    modified = true;
    const int s = AllocateLineSlot();
    FlowLine& l = lineAt(s);
    // A reused slot still holds its former line; assigning a fresh record drops that line's text,
    // GUID and user data.
    l = FlowLine{};
    l.srcObj = srcObj;
    l.dstObj = dstObj;
    l.UserLineID = UserLineID;
    // The table from objects to slots no longer matches once a line has new ends.
    m_byObjectValid = false;

    m_defaults.applyTextAndArrows(l);

    l.Status = LineStatus::Shown;
    setCentres(l);
    l.Text.clear();
    if (bGenerateGuid)
        l.GUID = GeneralFunctions::CreateGuidString();
    SetLineBorder(s, m_defaults.LineBorderStyle, m_defaults.LineBorderWidth, m_defaults.LineBorderColor);

    l.Status = LineStatus::Changing;
    if (m_defaults.lineTextPosition > 0)
        PlaceLineText(s, 1); // on the straight line between the centres
    // Set directly because this slot was not put in m_changing, so a commit would not bring it
    // back to shown.
    l.Status = LineStatus::Shown;
    CalculateLineGeometry(s);
    NotifyLineChanged(s, true);

    host().EnableMenus(-1, 0, QStringLiteral("Can't Undo"));
    if (bSelectLine)
        LineClickOperations(s, 0, false);
    return 0;
}

bool Flow::DeleteLine(int InternalLineID)
{
    modified = true;
    if (!isLineSlot(InternalLineID))
        return false;
    // Nothing but the status changes, which is what lets Undo restore the line with its ends, text
    // and user data.
    lineAt(InternalLineID).Status = LineStatus::Deleted;
    // With m_reuseFrom at 5, deleting slot 2 lowers it to 2, so the next search cannot start above
    // the gap.
    slotMayBeFree(InternalLineID);
    // A deleted line is no longer selected: its marker must not stay behind for Delete or
    // Properties to act on.
    if (std::erase(m_selected, InternalLineID) > 0)
        selectionChanged();
    return true;
}

// Makes earlier deletions final: Undo looks for deleted slots and no longer finds these.
void Flow::freeDeletedLines()
{
    for (int i = 0; i < lineSlotCount(); ++i)
        if (m_lines[static_cast<size_t>(i)].Status == LineStatus::Deleted) {
            m_lines[static_cast<size_t>(i)].Status = LineStatus::Free;
            slotMayBeFree(i);
        }
}

int Flow::ObjectDeleted(const std::vector<ObjectRef>& Obj, int lNumberOfData)
{
    modified = true;
    // Must run before the new deletions are marked, otherwise Undo would also bring back lines
    // from an earlier delete.
    freeDeletedLines();
    // A count that is negative or larger than the list is brought into range.
    const int n = std::clamp(lNumberOfData, 0, static_cast<int>(Obj.size()));
    // The deleted identities in a table: a delete may take the whole page.
    std::unordered_set<std::int32_t> deleted;
    deleted.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        deleted.insert(Obj[static_cast<size_t>(k)].Bs.ID);
    for (int i = 0; i < lineSlotCount(); ++i) {
        const FlowLine& l = m_lines[static_cast<size_t>(i)];
        // One deleted end is enough to delete the line. Objects are matched by ID here, whereas
        // the connection queries match type and index.
        if (isShownOrHidden(l) && (deleted.count(l.srcObj.Bs.ID) || deleted.count(l.dstObj.Bs.ID))) {
            DeleteLine(i);
            m_undo = true;
        }
    }
    return 0;
}

void Flow::UndoOff()
{
    // Lines kept for undo become free for new ones.
    m_undo = false;
    // Searches made while undo was on may have moved past deleted slots. If slot 2 was skipped and
    // slot 5 taken, the start is 6, and slot 2 would not be found again without going back to 0.
    m_reuseFrom = 0;
}

// Restores lines by status alone. DeleteLine took them out of the selection, and they are not
// selected again.
void Flow::Undo()
{
    if (!m_undo)
        return;
    for (int i = 0; i < lineSlotCount(); ++i)
        if (m_lines[static_cast<size_t>(i)].Status == LineStatus::Deleted)
            m_lines[static_cast<size_t>(i)].Status = LineStatus::Shown;
}

namespace {

// Selects by direction: 0 accepts either end, 1 lines arriving at the object, 2 lines leaving it,
// and other values match nothing. A line from an object to itself passes all three but counts once
// under 0.
bool endsAt(const FlowLine& l, int type, int index, int which)
{
    const bool src = l.srcObj.Bs.ObjectType == type && l.srcObj.Bs.Index == index;
    const bool dst = l.dstObj.Bs.ObjectType == type && l.dstObj.Bs.Index == index;
    switch (which) {
    case 0:
        return src || dst;
    case 1:
        return dst;
    case 2:
        return src;
    default:
        return false;
    }
}

} // namespace

int Flow::GetNumberOfConnections(int Object_type, int Object_index, int which_connections) const
{
    int n = 0;
    for (int i = 0; i < lineSlotCount(); ++i) {
        const FlowLine& l = m_lines[static_cast<size_t>(i)];
        if (isShownOrHidden(l) && endsAt(l, Object_type, Object_index, which_connections))
            ++n;
    }
    return n;
}

// Passes the matches to the host in arrays of n + 1 elements with different bases: ids start at
// element 1, the others at element 0. Matches in slots 4 and 7 give ids {0, 4, 7}, while srcType
// holds its two values followed by 0. Without a match the host is still called, with empty arrays.
int Flow::GetConnections(int Object_type, int Object_index, int which_connections)
{
    std::vector<std::int32_t> ids, srcType, srcIndex, dstType, dstIndex;
    int n = 0;
    for (int i = 0; i < lineSlotCount(); ++i) {
        const FlowLine& l = m_lines[static_cast<size_t>(i)];
        if (!isShownOrHidden(l) || !endsAt(l, Object_type, Object_index, which_connections))
            continue;
        ++n;
        ids.resize(static_cast<size_t>(n) + 1, 0);
        srcType.resize(static_cast<size_t>(n) + 1, 0);
        srcIndex.resize(static_cast<size_t>(n) + 1, 0);
        dstType.resize(static_cast<size_t>(n) + 1, 0);
        dstIndex.resize(static_cast<size_t>(n) + 1, 0);
        ids[static_cast<size_t>(n)] = i;
        srcType[static_cast<size_t>(n) - 1] = l.srcObj.Bs.ObjectType;
        srcIndex[static_cast<size_t>(n) - 1] = l.srcObj.Bs.Index;
        dstType[static_cast<size_t>(n) - 1] = l.dstObj.Bs.ObjectType;
        dstIndex[static_cast<size_t>(n) - 1] = l.dstObj.Bs.Index;
    }
    // The spare slot's number, which is always 0; the host ignores it.
    const int userLineID = m_lines.back().UserLineID;
    host().Connections(ids, userLineID, srcType, srcIndex, dstType, dstIndex);
    return n;
}

int Flow::GetNumberOfLines() const
{
    int n = 0;
    for (int i = 0; i < lineSlotCount(); ++i)
        if (isShownOrHidden(m_lines[static_cast<size_t>(i)]))
            ++n;
    return n;
}

void Flow::SetLineText(int InternalLineID, const QString& NewText)
{
    if (!isLineSlot(InternalLineID))
        return;
    // The new text is stored before placing, since PlaceLineText gets just the slot number and not
    // the text.
    lineAt(InternalLineID).Text = NewText;
    PlaceLineText(InternalLineID, 1);
    CommitChangedLines();
    modified = true;
}

QString Flow::GetLineText(int InternalLineID) const
{
    // A deleted line's slot still counts as a line slot, so its text stays readable until the slot
    // is reused.
    return isLineSlot(InternalLineID) ? Line(InternalLineID).Text : QString();
}

// An Index past the end extends the array and fills the gap with zeros: writing element 5 of an
// empty array leaves seven elements. A negative Index stores nothing.
void Flow::SetLongUserLineData(int InternalLineID, int Index, std::int32_t LongData)
{
    if (!isLineSlot(InternalLineID))
        return;
    setElement(lineAt(InternalLineID).LongUserData, Index, LongData);
    modified = true;
}

void Flow::SetDoubleUserLineData(int InternalLineID, int Index, double DoubleData)
{
    if (!isLineSlot(InternalLineID))
        return;
    setElement(lineAt(InternalLineID).DoubleUserData, Index, DoubleData);
    modified = true;
}

void Flow::SetStringUserLineData(int InternalLineID, int Index, const QString& StringData)
{
    if (!isLineSlot(InternalLineID))
        return;
    setElement(lineAt(InternalLineID).StringUserData, Index, StringData);
    modified = true;
}

std::int32_t Flow::GetLongUserLineData(int InternalLineID, int Index) const
{
    // A result of 0 can mean a stored zero, an element that does not exist or an invalid slot;
    // callers cannot tell these apart.
    return isLineSlot(InternalLineID) ? getElement(Line(InternalLineID).LongUserData, Index) : 0;
}

double Flow::GetDoubleUserLineData(int InternalLineID, int Index) const
{
    return isLineSlot(InternalLineID) ? getElement(Line(InternalLineID).DoubleUserData, Index) : 0.0;
}

QString Flow::GetStringUserLineData(int InternalLineID, int Index) const
{
    return isLineSlot(InternalLineID) ? getElement(Line(InternalLineID).StringUserData, Index) : QString();
}

void Flow::SetUserLineData(int InternalLineID, const std::vector<std::int32_t>& LongUserData,
                           const std::vector<QString>& StringUserData,
                           const std::vector<double>& DoubleUserData)
{
    if (!isLineSlot(InternalLineID))
        return;
    FlowLine& l = lineAt(InternalLineID);
    // The long and text arrays keep the given bounds with their last element cleared; the
    // floating array loses its last element.
    l.LongUserData = LongUserData;
    // Given {5, 6, 7}, the long array becomes {5, 6, 0}, while a floating array {1.5, 2.5, 3.5}
    // becomes {1.5, 2.5}. Callers therefore pass a spare last element. The checks for empty arrays
    // are needed because back() and pop_back() are undefined on them.
    if (!l.LongUserData.empty())
        l.LongUserData.back() = 0;
    l.StringUserData = StringUserData;
    if (!l.StringUserData.empty())
        l.StringUserData.back().clear();
    l.DoubleUserData = DoubleUserData;
    if (!l.DoubleUserData.empty())
        l.DoubleUserData.pop_back();
    modified = true;
}

void Flow::GetUserLineData(int InternalLineID)
{
    if (!isLineSlot(InternalLineID))
        return;
    // The handler works on copies that are stored back afterwards: it may call into the store,
    // which must not leave it holding references into a moved array.
    FlowLine& l = lineAt(InternalLineID);
    std::vector<std::int32_t> longs = l.LongUserData;
    std::vector<QString> strings = l.StringUserData;
    std::vector<double> doubles = l.DoubleUserData;
    host().UserLineData(InternalLineID, longs, strings, doubles);
    // The handler may have reset the store, so the slot is checked and its record fetched again;
    // the earlier reference may no longer be valid.
    if (isLineSlot(InternalLineID)) {
        FlowLine& after = lineAt(InternalLineID);
        // Storing just on a difference keeps a handler that only reads from marking the page
        // modified. If the handler wrote to this line through the setters instead, its copies
        // replace what it wrote.
        if (after.LongUserData != longs || after.StringUserData != strings ||
            after.DoubleUserData != doubles) {
            after.LongUserData = std::move(longs);
            after.StringUserData = std::move(strings);
            after.DoubleUserData = std::move(doubles);
            modified = true;
        }
    }
}
