#pragma once

#include "objects/ObjectTypes.h"
#include "platform/MouseCodes.h"

#include <cstdint>

// One entry of the selection list: a copy of the object's reference and its state.
struct SelectionEntry
{
    ObjectRef Obj;
    std::int32_t State = 0; // EntryState; 0 only in the list a new control starts with
    bool operator==(const SelectionEntry&) const = default;
};

namespace EntryState {
constexpr std::int32_t Selected = 1;
constexpr std::int32_t Deselected = 3; // kept in the list until the next reset
} // namespace EntryState

// The first argument of EnableMenus.
namespace SelectionState {
constexpr int UndoCaptionOnly = -1;
constexpr int None = 0;
constexpr int One = 1;
constexpr int Several = 2;
constexpr int SeveralWithLink = 3;
} // namespace SelectionState

// The second argument of EnableMenus.
namespace UndoKind {
constexpr int Nothing = 0;
constexpr int Size = 1;
constexpr int Align = 2;
constexpr int Move = 3;
constexpr int LineDeletion = 4; // the lines control's; never raised by the selection control
constexpr int Arrange = 5;
} // namespace UndoKind

namespace AlignDirection {
constexpr int Tops = 0;
constexpr int Rights = 1;
constexpr int Bottoms = 2;
constexpr int Lefts = 3;
constexpr int Middles = 4;
constexpr int Centres = 5;
constexpr int SameWidth = 6;
constexpr int SameHeight = 7;
constexpr int SameSize = 8;
} // namespace AlignDirection

namespace ToolId {
constexpr int Pointer = 0;
constexpr int Line = 1;
constexpr int Rectangle = 2;
constexpr int RoundRectangle = 3;
constexpr int Ellipse = 4;
constexpr int Text = 5;
constexpr int Link = 6;
constexpr int NewDocumentLink = 7;
constexpr int Count = 8;
} // namespace ToolId

// Sizes and limits of the selection control, in twips.
namespace SelectMetrics {
constexpr int HandleSize = 105; // 7 pixels
constexpr int MarkSize = 105;
constexpr int FrameBarThickness = 45; // 3 pixels
// The legal drawing area: left and top at least this, right and bottom this far inside the plane.
constexpr int LegalMinimum = 75;
constexpr int LegalMargin = 135;
constexpr int DragThreshold = 30;       // an object press becomes a drag beyond this
constexpr int CentreDropDistance = 205; // a drag beyond this drops the selection centred
constexpr int PreviewLineWindowMs = 250;
} // namespace SelectMetrics
