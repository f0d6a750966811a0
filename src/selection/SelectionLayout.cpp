/*
 * Moves or resizes the selected objects as a group, measured against the active object or laid out
 * in cells. Align and ArrangeObjects work out and check their targets before touching anything, so
 * a refusal leaves the selection and the former undo list as they were; MakeSameSize skips the
 * objects that do not fit and changes the rest. The changes then follow one order: keep the old
 * list for undo, hide the handles, set and queue each entry, flush the batch, show the handles,
 * and announce the undo. Entry numbers tie the old list, the live list and the corner marks
 * together.
 */
#include "SelectionLayout.h"

#include "base/GeneralFunctions.h"
#include "base/ZlError.h"
#include "platform/Sound.h"
#include "selection/ArrangeLayout.h"
#include "selection/MovedBatch.h"
#include "selection/SelectContext.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionTypes.h"
#include "selection/SelectionUndo.h"

using GeneralFunctions::roundHalfEven;
using namespace SelectMetrics;

namespace {

// Moves e along one axis only and never changes its size. With a at Left 100 and Width 50, an e of
// Width 30 gets Left 120 for Rights, and 25 + 100 - 15 = 110 for Centres.
ObjectPos aligned(int direction, const ObjectPos& a, ObjectPos e)
{
    switch (direction) {
    case AlignDirection::Tops:
        e.Top = a.Top;
        break;
    case AlignDirection::Rights:
        e.Left = a.Left + a.Width - e.Width;
        break;
    case AlignDirection::Bottoms:
        e.Top = a.Top + a.Height - e.Height;
        break;
    case AlignDirection::Lefts:
        e.Left = a.Left;
        break;
    case AlignDirection::Middles:
        e.Top = roundHalfEven(a.Height / 2.0 + a.Top - e.Height / 2.0);
        break;
    case AlignDirection::Centres:
        e.Left = roundHalfEven(a.Width / 2.0 + a.Left - e.Width / 2.0);
        break;
    }
    return e;
}

} // namespace

SelectionLayout::SelectionLayout(const SelectContext& context, SelectionSet& set, SelectionHandles& handles,
                                 MovedBatch& batch, SelectionUndo& undo)
    : m_context(context), m_set(set), m_handles(handles), m_batch(batch), m_undo(undo)
{
}

bool SelectionLayout::staysOnPlane(const ObjectPos& p) const
{
    // Objects off the plane could never be reached again; the legal area's margins are not needed.
    return p.Left >= 0 && p.Top >= 0 && p.Left + p.Width <= m_context.lPlaneWidth &&
           p.Top + p.Height <= m_context.lPlaneHeight;
}

void SelectionLayout::refuse() const
{
    Sound::get().beep();
}

int SelectionLayout::Align(int direction)
{
    if (m_set.GetNumberOfSelectedObjects() < 2)
        return 0;
    // The range test relies on Tops and Centres being the lowest and highest of the six
    // alignments. It comes after the count, so with fewer than two objects a bad direction returns
    // 0 instead of throwing.
    if (direction < AlignDirection::Tops || direction > AlignDirection::Centres)
        throw ZlError(1, QStringLiteral("Invalid align direction: ") + QString::number(direction));

    // A copy, because the live list changes below while the old states and positions are still
    // needed, here and for the undo.
    const QList<SelectionEntry> list = m_set.list();
    const int active = m_set.activeIndex();
    const ObjectPos a = list.value(active).Obj.Pos;
    // Indexed like the list; slots of the active and the deselected entries stay unused.
    QList<ObjectPos> targets(list.size());
    for (int i = 0; i < list.size(); ++i) {
        if (list[i].State != EntryState::Selected || i == active)
            continue;
        targets[i] = aligned(direction, a, list[i].Obj.Pos);
        if (!staysOnPlane(targets[i])) {
            refuse();
            return -1;
        }
    }

    m_undo.keep(list);
    m_set.HideHandles();
    // Both sizes are tested, as i indexes the copy and the live list alike.
    for (int i = 0; i < list.size() && i < m_set.list().size(); ++i) {
        if (list[i].State != EntryState::Selected || i == active)
            continue;
        m_set.setEntryPos(i, targets[i]);
        const SelectionEntry& e = m_set.list()[i];
        // The entry already has its new position, so the batch is given the object as it should
        // now stand. The active object is the yardstick and is neither queued nor placed again.
        m_batch.QueueMovedObject(e.Obj, false);
        m_handles.PlacePassiveHandles(i, e.Obj.Pos);
    }
    m_batch.FlushMovedObjects();
    m_set.ShowHandles();
    m_undo.setAvailable(true);
    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Align,
                                   QStringLiteral("&Undo Align"), 0);
    return 0;
}

// Needs just one selected object to run, unlike Align, though the active object itself is never
// resized.
void SelectionLayout::MakeSameSize(int direction)
{
    if (m_set.GetNumberOfSelectedObjects() == 0)
        return;
    const QList<SelectionEntry> list = m_set.list();
    m_undo.keep(list);
    m_set.HideHandles();

    const int active = m_set.activeIndex();
    const ObjectPos a = list.value(active).Obj.Pos;
    const int widthLimit = m_context.lPlaneWidth - LegalMargin;
    const int heightLimit = m_context.lPlaneHeight - LegalMargin;
    for (int i = 0; i < list.size() && i < m_set.list().size(); ++i) {
        const SelectionEntry& original = list[i];
        const int attributes = original.Obj.Bs.Attributes;
        if (original.State != EntryState::Selected || !(attributes & ObjectAttributeFlags::Resizable) ||
            i == active)
            continue;
        const bool minimum = attributes & ObjectAttributeFlags::MinimumSize;
        ObjectPos e = original.Obj.Pos;
        // The new size is tried at the object's present position: with a widthLimit of 1050, an
        // object at Left 900 cannot take a width of 200 and is left alone.
        const bool widthFits = e.Left + a.Width <= widthLimit;
        const bool heightFits = e.Top + a.Height <= heightLimit;
        if (direction == AlignDirection::SameWidth) {
            if (!widthFits)
                continue;
            e.Width = a.Width;
            // For objects with the MinimumSize attribute the minimum wins: an active width of 30
            // with a MinWidth of 40 gives 40.
            if (minimum && m_context.MinWidth > a.Width)
                e.Width = roundHalfEven(m_context.MinWidth);
        } else if (direction == AlignDirection::SameHeight) {
            if (!heightFits)
                continue;
            e.Height = a.Height;
            if (minimum && m_context.MinHeight > a.Height)
                e.Height = roundHalfEven(m_context.MinHeight);
        } else if (direction == AlignDirection::SameSize) {
            // Both directions must fit, or the object keeps its width and its height; it is never
            // resized halfway.
            if (!widthFits || !heightFits)
                continue;
            e.Width = a.Width;
            e.Height = a.Height;
            if (minimum && m_context.MinWidth > a.Width)
                e.Width = roundHalfEven(m_context.MinWidth);
            if (minimum && m_context.MinHeight > a.Height)
                e.Height = roundHalfEven(m_context.MinHeight);
        } else {
            continue;
        }
        m_set.setEntryPos(i, e);
        // The flag is true here, where sizes change; Align and ArrangeObjects, which only move
        // objects, pass false.
        m_batch.QueueMovedObject(m_set.list()[i].Obj, true);
        m_handles.PlacePassiveHandles(i, e);
    }
    m_batch.FlushMovedObjects();
    m_set.ShowHandles();
    m_undo.setAvailable(true);
    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Size,
                                   QStringLiteral("&Undo Size"), 0);
}

int SelectionLayout::ArrangeObjects(int DrawWidth, int DrawHeight, int DefaultObjectWidth,
                                    int DefaultObjectHeight, bool /*bUseWidePositioning*/,
                                    bool bPositionToTopLeftCorner)
{
    if (m_set.GetNumberOfSelectedObjects() < 2)
        return 0;
    const QList<SelectionEntry> list = m_set.list();
    const int m = list.size() - 1;

    float centreX = 780;
    float centreY = float(2 * DefaultObjectHeight);
    if (!bPositionToTopLeftCorner) {
        // Starts from the selection's own top left corner unless that is too near the edge. With a
        // DefaultObjectWidth of 120, X1 = 300 is kept but X1 = 50 becomes 780; a Y1 that is too
        // small is raised to DefaultObjectHeight.
        const SelectionRect bounds = m_set.GetSelectionCoordinates();
        centreX = bounds.X1 < DefaultObjectWidth ? 780.0f : float(bounds.X1);
        centreY = bounds.Y1 < DefaultObjectHeight ? float(DefaultObjectHeight) : float(bounds.Y1);
    }
    // Wide placement is chosen by the number of objects alone, as the layout was always made.
    QList<ObjectPos> cells;
    ArrangeLayout::CalculateArrangePositionForObjects(m - 1, centreX, centreY, cells, DrawWidth, DrawHeight,
                                                      DefaultObjectWidth, DefaultObjectHeight, false);
    // Cells are matched to entries by number, deselected ones included, so a deselected entry
    // leaves its cell empty and its cell is not checked.
    for (int i = 0; i <= m; ++i) {
        if (list[i].State == EntryState::Selected && !staysOnPlane(cells[i])) {
            refuse();
            return -1;
        }
    }

    m_undo.keep(list);
    m_set.HideHandles();
    const int active = m_set.activeIndex();
    for (int i = 0; i <= m && i < m_set.list().size(); ++i) {
        if (list[i].State != EntryState::Selected)
            continue;
        m_set.setEntryPos(i, cells[i]);
        const SelectionEntry& e = m_set.list()[i];
        m_batch.QueueMovedObject(e.Obj, false);
        // Here the active object moves too, so its handles must follow. At least two objects are
        // selected, hence the fixed handles.
        if (i == active)
            m_handles.PlaceFixedHandles(e.Obj);
        else
            m_handles.PlacePassiveHandles(i, cells[i]);
    }
    m_batch.FlushMovedObjects();
    m_set.ShowHandles();
    m_undo.setAvailable(true);
    m_context.events().EnableMenus(SelectionState::UndoCaptionOnly, UndoKind::Arrange,
                                   QStringLiteral("&Undo Arrange"), 0);
    return 0;
}
