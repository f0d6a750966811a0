#pragma once

// The types the page components exchange about objects. Header only: the selection control
// includes this and nothing else of the object store.

#include "base/Colors.h"

#include <QString>
#include <algorithm>
#include <cstdint>

struct ObjectBase
{
    std::int32_t ID = 0;
    std::int32_t ObjectType = 0; // an ObjectKind value
    std::int32_t Index = 0;      // the slot index in the object store
    std::int32_t Attributes = 0; // ObjectAttributeFlags
    bool operator==(const ObjectBase&) const = default;
};

// Page coordinates in twips, origin at the page's top-left corner.
struct ObjectPos
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const ObjectPos&) const = default;
};

struct ObjectRef
{
    ObjectBase Bs;
    ObjectPos Pos;
    bool operator==(const ObjectRef&) const = default;
};

// Left, top, right and bottom in twips.
struct SelectionRect
{
    std::int32_t X1 = 0;
    std::int32_t Y1 = 0;
    std::int32_t X2 = 0;
    std::int32_t Y2 = 0;
    bool operator==(const SelectionRect&) const = default;
};

// The rectangle around a number of objects; all zero while there is none.
struct ObjectBounds
{
    SelectionRect rect;
    bool empty = true;
    void add(const ObjectPos& p)
    {
        const SelectionRect b{p.Left, p.Top, p.Left + p.Width, p.Top + p.Height};
        if (empty) {
            rect = b;
            empty = false;
            return;
        }
        rect.X1 = std::min(rect.X1, b.X1);
        rect.Y1 = std::min(rect.Y1, b.Y1);
        rect.X2 = std::max(rect.X2, b.X2);
        rect.Y2 = std::max(rect.Y2, b.Y2);
    }
};

namespace ObjectKind {
constexpr std::int32_t Rectangle = 0;
constexpr std::int32_t Ellipse = 2;
constexpr std::int32_t RoundRectangle = 4;
constexpr std::int32_t Link = 6;
constexpr std::int32_t Text = 50;
} // namespace ObjectKind

namespace ObjectAttributeFlags {
constexpr std::int32_t Resizable = 1;
constexpr std::int32_t NoSizingHandles = 2;
constexpr std::int32_t ReportSelectionChanges = 4;
constexpr std::int32_t MinimumSize = 8;
constexpr std::int32_t Link = 16;
constexpr std::int32_t Shape = Resizable;                             // 1
constexpr std::int32_t LinkWithIcon = Resizable | MinimumSize | Link; // 25
constexpr std::int32_t LinkWithoutIcon = Resizable | Link;            // 17
} // namespace ObjectAttributeFlags

namespace SlotState {
constexpr std::int32_t Spare = 0;
constexpr std::int32_t Free = 1;
constexpr std::int32_t Live = 2;
constexpr std::int32_t Moving = 3;
constexpr std::int32_t DeletedForUndo = 5;
} // namespace SlotState

namespace LinkType {
constexpr int Run = 1;
constexpr int Open = 2;
constexpr int NoIcon = 4;
} // namespace LinkType

// The link part of every object; only link objects use it.
struct LinkData
{
    QString Target;
    int Type = 0;        // LinkType
    int ClickAction = 0; // kept and saved only
    QString Args;
    QString TargetFrame;
    int TargetAction = 0; // 0 page default frame, 1 same frame, 2 new window, 3 TargetFrame
    bool Broken = false;
    bool Folder = false;
    bool operator==(const LinkData&) const = default;
};

// Whether an object carries a link. Any kind of object with a target follows it on a double click,
// so following, copying, pasting and the questions about them all ask this, never the kind.
inline bool carriesLink(const LinkData& link)
{
    return !link.Target.isEmpty();
}

// A link that starts its target as a program: its target is a command line, not a place. A link with
// both bits opens it.
inline bool runsTarget(const LinkData& link)
{
    return (link.Type & LinkType::Run) && !(link.Type & LinkType::Open);
}

// One slot of the object store.
struct ObjectRecord
{
    std::int32_t State = SlotState::Spare;
    ObjectRef Obj;
    LinkData LinkInfo;
    std::int32_t CreationKey = 0; // smaller is newer
    int BorderStyle = 0;          // 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot
    int BorderWidth = 0;          // pixels
    ColorValue BorderColor = 0;
    QString Text; // lines separated by CR LF
    std::int32_t TextStyle = 0;
    int TextAlignment = 0; // 0 left, 1 right, 2 centre
    ColorValue ForeColor = 0;
    ColorValue BackColor = 0;
    QString FontName;
    int FontSize = 0; // points
    // -1 true, 0 false, as pages have always stored them; any non-zero value counts as true.
    float FontBold = 0;
    float FontItalic = 0;
    float FontStrikethru = 0;
    float FontUnderline = 0;
    QString GUID;
    QString Custom; // the inner markup of the object's custom XML
    QString Handler;
    std::int32_t HandlerType = 0;
    std::int32_t HandlerAction = 0;
    std::int32_t HandlerAttributes = 0;
    bool operator==(const ObjectRecord&) const = default;
};
