#pragma once

// The records of the lines control: one FlowLine per slot, plus the label, frame and arrow
// strokes the geometry computes beside it.

#include "base/Colors.h"
#include "objects/ObjectTypes.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace LineStatus {
constexpr std::int32_t Spare = 0; // only ever the last slot
constexpr std::int32_t Free = 1;
constexpr std::int32_t Shown = 2;
constexpr std::int32_t Changing = 3; // only inside one operation
constexpr std::int32_t Hidden = 4;   // its two objects overlap: kept, counted and saved, not painted
constexpr std::int32_t Deleted = 5;  // kept for undo
} // namespace LineStatus

namespace ArrowStyle {
constexpr int None = 0;
constexpr int One = 1;
constexpr int Two = 2; // a second head 135 twips behind the first
} // namespace ArrowStyle

namespace TextPositionKind {
constexpr int None = 0;
constexpr int NearSource = 1; // the label's centre at 37.5 % of the way from the source end
constexpr int Middle = 2;
constexpr int NearDest = 3; // 62.5 %
} // namespace TextPositionKind

// Two points: a segment's ends, an edge point and a centre, two wing points.
struct PointPair
{
    std::int32_t X1 = 0;
    std::int32_t Y1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y2 = 0;
    bool operator==(const PointPair&) const = default;
};

// One slot of the lines store.
struct FlowLine
{
    std::int32_t Status = LineStatus::Spare;
    std::int32_t UserLineID = 0; // the creator's number, never interpreted and not saved
    std::vector<std::int32_t> LongUserData;
    std::vector<double> DoubleUserData;
    std::vector<QString> StringUserData;
    int LineArrowSource = 0; // ArrowStyle
    int LineArrowDest = 0;
    std::int32_t lineTextStyle = 0; // stored, copied and saved only
    int lineTextPosition = 0;       // TextPositionKind
    ColorValue lineTextForeColor = 0;
    ColorValue lineTextBackColor = 0;
    ObjectRef srcObj; // the ends' objects as they were when last seen
    ObjectRef dstObj;
    int LineBorderStyle = 0; // 0 not drawn, s > 0 pen style s - 1
    int LineBorderWidth = 0; // pixels
    ColorValue LineBorderColor = 0;
    std::int32_t LineTextFillStyle = 0; // 0 framed text, otherwise a transparent frame
    PointPair points;                   // the drawn ends, source first
    QString Text;
    int TextHalfWidth = 0; // twips, from the last measurement
    int TextHalfHeight = 0;
    QString GUID;
    QString Custom; // the inner markup of the line's custom XML
    QString Handler;
    std::int32_t HandlerType = 0;
    std::int32_t HandlerAction = 0;
    std::int32_t HandlerAttributes = 0;
    bool operator==(const FlowLine&) const = default;
};

// The measured text of a line and the font it is painted in.
struct LineTextLabel
{
    QString Caption;
    int FontSize = 0; // points
    bool FontBold = false;
    QString FontName;
    bool FontItalic = false;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const LineTextLabel&) const = default;
};

// The background frame of a framed text: the label grown by 45 twips on every side, in page
// twips like an object's position.
using LineTextFrame = ObjectPos;

// From a head's tip to one of its wing points.
using ArrowStroke = PointPair;

// The eight strokes of a line's arrow heads; those of a head the style does not draw are stale.
struct LineStrokes
{
    ArrowStroke SrcHeadStroke1;
    ArrowStroke SrcHeadStroke2;
    ArrowStroke SrcBackStroke1;
    ArrowStroke SrcBackStroke2;
    ArrowStroke DstHeadStroke1;
    ArrowStroke DstHeadStroke2;
    ArrowStroke DstBackStroke1;
    ArrowStroke DstBackStroke2;
    bool operator==(const LineStrokes&) const = default;
};
