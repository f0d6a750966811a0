/*
 * Finds, moves, snaps and paints the objects of the store, addressing each by its slot number. A
 * press picks a slot and keeps it in m_pressed; later moves and the release go to that slot even
 * when the pointer has left the object. The event handlers get a copy of the object, so changing
 * it does not alter the store. Hit testing, snapping and painting take Live slots, while moves and
 * the full copy accept Moving ones too. PrintObjects chooses what to paint and printObject draws
 * it, setting pen and colours before the shape, then text and link.
 */
#include "PageObjects.h"

#include "platform/CPath.h"
#include "platform/GeneralFunctions.h"
#include "render/cDraw.h"

#include <QPainter>
#include <cmath>
#include <limits>

using GeneralFunctions::roundHalfEven;

namespace {

// Left and top edges belong to the object, right and bottom do not: with Left 1500 and Width 300,
// x = 1500 is inside and 1800 is outside. The sums are made in double so that a large position
// plus size can't overflow an int.
bool contains(const ObjectPos& p, float x, float y)
{
    return x >= p.Left && x < double(p.Left) + p.Width && y >= p.Top && y < double(p.Top) + p.Height;
}

// The text box inside an object.
ObjectPos positionText(int objectType, const ObjectPos& pos, bool bLinkNoIcon)
{
    // Sizes are in twips, 15 to the pixel. mx and my are the total taken off width and height, so
    // each side loses half.
    constexpr double tpp = 15.0;
    int mx = 0, my = 0;
    switch (objectType) {
    case ObjectKind::Rectangle:
        mx = my = 150;
        break;
    case ObjectKind::Ellipse:
        // A third comes off each axis to keep text within the curve: an ellipse 3000 wide gets a
        // text box 2000 wide, 500 in from each side.
        mx = roundHalfEven(pos.Width / 3.0);
        my = roundHalfEven(pos.Height / 3.0);
        break;
    case ObjectKind::RoundRectangle:
        // A tenth of each side, so the inset grows with the object: 1500 gives 150 and 3000 gives
        // 300.
        mx = roundHalfEven(pos.Width / 1500.0 * 150.0);
        my = roundHalfEven(pos.Height / 1500.0 * 150.0);
        break;
    default:
        break;
    }
    ObjectPos t;
    t.Width = pos.Width - mx;
    t.Height = pos.Height - my;
    // A tiny object still gets a text box of at least one pixel here, before it is centred.
    if (tpp > t.Width)
        t.Width = roundHalfEven(tpp);
    if (tpp > t.Height)
        t.Height = roundHalfEven(tpp);
    const int cx = GeneralFunctions::GetCenter(pos.Left, pos.Width);
    const int cy = GeneralFunctions::GetCenter(pos.Top, pos.Height);
    t.Left = roundHalfEven(cx - t.Width / 2.0);
    // With an icon, the caption starts 540 twips (36 pixels) below the top and runs to the
    // object's bottom edge. Without one it is centred like other text.
    if (objectType == ObjectKind::Link && !bLinkNoIcon) {
        t.Top = pos.Top + roundHalfEven(36 * tpp);
        t.Height = pos.Height - (t.Top - pos.Top);
    } else {
        t.Top = roundHalfEven(cy - t.Height / 2.0);
    }
    return t;
}

QString iconPath(const QString& address, const QString& documentFolder)
{
    if (address.isEmpty())
        return QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");
    // Network paths, drive letters, rooted paths, URLs and mail addresses are complete as they
    // stand; anything else is taken as relative to the document's folder.
    if (address.startsWith(QLatin1String("\\\\")) || (address.size() > 1 && address.at(1) == u':') ||
        address.startsWith(u'/') || CPath::IsUrl(address) ||
        address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return address;
    return CPath::BuildPath(documentFolder, address);
}

} // namespace

// Where objects overlap, the lowest CreationKey wins, whatever the slot order: key 7 in slot 0 and
// key 4 in slot 2 give 2. On equal keys the lower slot stays.
int PageObjects::GetObjectOnXY(float x, float y) const
{
    int best = -1;
    int bestKey = std::numeric_limits<int>::max();
    for (int i = 0; i < m_store.SlotCount(); ++i) {
        const ObjectRecord& r = m_store.Slot(i);
        if (r.State != SlotState::Live || !contains(r.Obj.Pos, x, y))
            continue;
        if (best < 0 || r.CreationKey < bestKey) {
            best = i;
            bestKey = r.CreationKey;
        }
    }
    return best;
}

bool PageObjects::MouseDown(int Button, int Shift, float X, float Y, int ObjectIndex)
{
    const int index = ObjectIndex < 0 ? GetObjectOnXY(X, Y) : ObjectIndex;
    if (index < 0 || index >= m_store.SlotCount() || m_store.Slot(index).State != SlotState::Live)
        return false;
    // Set before the event is raised, so the handler already sees the press and can drop it with
    // releasePress.
    m_pressed = index;
    ObjectRef obj = m_store.Slot(index).Obj;
    host().ObjectMouseDown(obj, Button, Shift, X - obj.Pos.Left, Y - obj.Pos.Top);
    return true;
}

// The position is read afresh on each call, so once the object has been moved the coordinates are
// relative to its new place.
void PageObjects::MouseMove(int Button, int Shift, float X, float Y)
{
    if (m_pressed < 0 || m_pressed >= m_store.SlotCount())
        return;
    ObjectRef obj = m_store.Slot(m_pressed).Obj;
    host().ObjectMouseMove(obj, Button, Shift, X - obj.Pos.Left, Y - obj.Pos.Top);
}

bool PageObjects::MouseUp(int Button, int Shift, float X, float Y)
{
    const int pressed = m_pressed;
    // Cleared before the event, so the handler finds no press pending and a press it starts itself
    // is not wiped out afterwards.
    m_pressed = -1;
    if (pressed >= 0 && pressed < m_store.SlotCount()) {
        ObjectRef obj = m_store.Slot(pressed).Obj;
        host().ObjectMouseUp(obj, Button, Shift, X - obj.Pos.Left, Y - obj.Pos.Top);
    }
    return false;
}

void PageObjects::ObjectMovedOrResized(const QList<ObjectRef>& Obj, int lNumberOfData)
{
    // The count may be smaller than the list, and a count beyond its end is cut to the list's
    // size.
    const int n = std::min<int>(lNumberOfData, Obj.size());
    for (int i = 0; i < n; ++i) {
        const int index = Obj[i].Bs.Index;
        if (index < 0 || index >= m_store.SlotCount())
            continue;
        // The store hands out its records read-only; it owns them as plain data, and until it
        // has its own move routine the new rectangle is written here.
        auto& r = const_cast<ObjectRecord&>(m_store.Slot(index));
        if (r.State != SlotState::Live && r.State != SlotState::Moving)
            continue;
        r.Obj.Pos = Obj[i].Pos;
        m_store.modified = true;
    }
}

// Snaps each axis on its own to the nearest Left or Top within 105 twips (7 pixels), so X and Y
// may come from different objects. With X = 1000, Y = 2000 and a neighbour at 1060, 2300, X
// becomes 1060 and Y stays.
void PageObjects::FixCoordinatesAccordingToOtherObjects(float& X, float& Y, const QList<ObjectRef>& Obj) const
{
    double bestDx = 106, bestDy = 106;
    float nx = X, ny = Y;
    for (int i = 0; i < m_store.SlotCount(); ++i) {
        const ObjectRecord& r = m_store.Slot(i);
        if (r.State != SlotState::Live)
            continue;
        // The objects being moved are left out; otherwise their own stored positions would pull
        // them back and small moves would be impossible.
        if (std::any_of(Obj.begin(), Obj.end(), [i](const ObjectRef& o) { return o.Bs.Index == i; }))
            continue;
        // Measured from the incoming point, not from a candidate already found, so a snap can't
        // creep from one neighbour to the next.
        const double dx = std::abs(double(r.Obj.Pos.Left) - X);
        const double dy = std::abs(double(r.Obj.Pos.Top) - Y);
        if (dx <= 105 && dx < bestDx) {
            bestDx = dx;
            nx = float(r.Obj.Pos.Left);
        }
        if (dy <= 105 && dy < bestDy) {
            bestDy = dy;
            ny = float(r.Obj.Pos.Top);
        }
    }
    X = nx;
    Y = ny;
}

// Freed slots are left out, so a position in the result need not equal the slot number.
int PageObjects::GetFullCopyOfData(std::vector<ObjectRecord>& out_ObjectData) const
{
    out_ObjectData.clear();
    for (int i = 0; i < m_store.SlotCount(); ++i) {
        const ObjectRecord& r = m_store.Slot(i);
        if (r.State == SlotState::Live || r.State == SlotState::Moving)
            out_ObjectData.push_back(r);
    }
    return int(out_ObjectData.size());
}

QRect PageObjects::paintExtent(const ObjectPos& Pos)
{
    // Pens up to five pixels wide straddle the outline and the connector mark sits at the bottom
    // edge; a margin of eight pixels covers both.
    constexpr int margin = 8 * 15;
    // An object at 1500, 1500 sized 3000 by 1500 gives 1380, 1380 sized 3240 by 1740. PrintObjects
    // culls by this rectangle, so it must cover whatever printObject draws.
    return QRect(Pos.Left - margin, Pos.Top - margin, Pos.Width + 2 * margin, Pos.Height + 2 * margin);
}

void PageObjects::PrintObjects(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                               int modX, int modY, bool bIsWeb) const
{
    // Stays null for other targets and for a painter without clipping, and then nothing is culled.
    QRect clip;
    if (QPainter* p = DstPicObj.TargetDC();
        p && p->hasClipping() && DstPicObj.CurrentTarget == DrawTargetDevice)
        clip = p->clipBoundingRect().toAlignedRect();
    const auto visible = [&](const ObjectRecord& r) {
        if (clip.isNull())
            return true;
        const QRect e = paintExtent(r.Obj.Pos).translated(-modX, -modY);
        // The clip is compared in pixels; the extra pixel makes up for rounding in the conversion,
        // which could otherwise drop an object at the clip's edge.
        const QRect px(DstPicObj.TToPX(e.left()), DstPicObj.TToPY(e.top()), DstPicObj.TToPX(e.width()) + 1,
                       DstPicObj.TToPY(e.height()) + 1);
        return px.intersects(clip);
    };
    // A selection is painted in the order of its list, the whole page in slot order; later objects
    // cover earlier ones.
    const int n = OnlySelected ? int(SelectedObj.size()) : m_store.SlotCount();
    for (int i = 0; i < n; ++i) {
        const int slot = OnlySelected ? SelectedObj[i].Bs.Index : i;
        if (slot < 0 || slot >= m_store.SlotCount())
            continue;
        const ObjectRecord& r = m_store.Slot(slot);
        if (r.State != SlotState::Live || !visible(r))
            continue;
        printObject(DstPicObj, r, modX, modY, bIsWeb);
    }
}

void PageObjects::printObject(cDraw& d, const ObjectRecord& r, int modX, int modY, bool bIsWeb) const
{
    const int type = r.Obj.Bs.ObjectType;
    const QString& address = r.LinkInfo.Target;
    const bool noIcon = (r.LinkInfo.Type & LinkType::NoIcon) != 0;
    const bool aids = d.bDrawScreenTipsAndShortcuts;

    d.setDrawWidth(r.BorderWidth);
    d.setForeColor(r.BorderColor);
    // Style 0 means no border: the outline is drawn in the fill colour and merges with it. Other
    // styles are one above the drawing style, so 1 becomes 0.
    if (r.BorderStyle == 0) {
        d.setDrawStyle(0);
        d.setForeColor(r.BackColor);
    } else {
        d.setDrawStyle(r.BorderStyle - 1);
    }
    const int x1 = r.Obj.Pos.Left - modX;
    const int y1 = r.Obj.Pos.Top - modY;
    const int x2 = x1 + r.Obj.Pos.Width;
    const int y2 = y1 + r.Obj.Pos.Height;
    ObjectPos text;
    if (!r.Text.isEmpty() || type == ObjectKind::Text || type == ObjectKind::Link) {
        d.SetFontProperties(r.FontBold != 0, r.FontItalic != 0, r.FontName, r.FontSize, r.FontStrikethru != 0,
                            r.FontUnderline != 0);
        // The shifted corner is passed in, so the text box is already in output coordinates and
        // modX and modY must not be taken off again.
        text = positionText(type, {x1, y1, r.Obj.Pos.Width, r.Obj.Pos.Height},
                            type == ObjectKind::Link && noIcon);
    }
    d.setFillColor(r.BackColor);
    const bool linkFlag =
        (d.CurrentTarget == DrawTargetSvg || d.CurrentTarget == DrawTargetParamFile) && !address.isEmpty();
    switch (type) {
    case ObjectKind::Rectangle:
        d.Rectangle(x1, y1, x2, y2, linkFlag);
        break;
    case ObjectKind::Ellipse:
        d.Ellipse(x1, y1, x2, y2, linkFlag);
        break;
    case ObjectKind::RoundRectangle:
        d.RoundRect(x1, y1, x2, y2, linkFlag);
        break;
    case ObjectKind::Text:
        d.FlowStart(x1, y1, x2, y2);
        break;
    case ObjectKind::Link: {
        d.setForeColor(r.ForeColor);
        // The placeholder appears when both text and address are empty; CreateLink below still
        // gets the object's real text.
        const QString shown =
            (r.Text.isEmpty() && address.isEmpty()) ? QStringLiteral("[ Empty Link ] Double Click") : r.Text;
        // The fifth argument is the bottom edge, not a height, unlike the width before it.
        d.PrintTextToCoordinates(shown, text.Left, text.Top, text.Width, text.Top + text.Height,
                                 r.TextAlignment, true, true);
        d.CreateLink(x1, y1, x2, y2, address, r.Text, true, !noIcon, r.LinkInfo.TargetFrame,
                     r.LinkInfo.TargetAction);
        if (noIcon) {
            if (aids)
                d.FlowStart(x1, y1, x2, y2);
        } else {
            d.DrawFileIcon(iconPath(address, m_store.DocumentFolder()), x1, y1, x2, y2,
                           !address.isEmpty() && r.LinkInfo.Broken, !address.isEmpty() && r.LinkInfo.Folder,
                           bIsWeb);
        }
        // Text and link are done at this point; going on would print the text and create the link
        // a second time.
        return;
    }
    default:
        break;
    }
    const bool linked = !address.isEmpty();
    // On the device a shape without text has nothing to do here. Other targets enter even so,
    // because a linked shape without text still needs its CreateLink call.
    if (d.CurrentTarget != DrawTargetDevice || !r.Text.isEmpty() || type == ObjectKind::Text) {
        d.setForeColor(r.ForeColor);
        const int bottom = text.Top + text.Height;
        if (!r.Text.isEmpty())
            d.PrintTextToCoordinates(r.Text, text.Left, text.Top, text.Width, bottom, r.TextAlignment, linked,
                                     false);
        else if (type == ObjectKind::Text && aids)
            d.PrintTextToCoordinates(QStringLiteral("[ Text ]"), text.Left, text.Top, text.Width, bottom,
                                     r.TextAlignment, linked, false);
        if (linked)
            d.CreateLink(x1, y1, x2, y2, address, r.Text, true, false, r.LinkInfo.TargetFrame,
                         r.LinkInfo.TargetAction);
    }
    if (linked && aids)
        d.DrawLinkMarker(x1, y1, x2, y2);
}
