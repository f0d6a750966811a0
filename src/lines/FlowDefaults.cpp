/*
 * Holds the style that the control keeps as its default for lines, in the single struct
 * m_defaults, and moves it between property setters, a property bag and the lines themselves. Each
 * setter stores its value and emits propertyChanged without comparing it with the old one, and
 * leaves the fields of existing lines alone. Resetting, reading from a bag and copying from a line
 * write m_defaults directly and emit nothing. Existing lines take the style over only when
 * UseDefaultsForSelectedLines copies it into them.
 */
#include "Flow.h"

#include "platform/PropertyBag.h"

#include <QVariant>

namespace {

// Each of these strings is both the name sent with propertyChanged and the key in the property
// bag, so changing one also loses the values saved under the old key.
const QString kLineBorderWidth = QStringLiteral("LineBorderWidth");
const QString kLineBorderColor = QStringLiteral("LineBorderColor");
const QString kLineBorderStyle = QStringLiteral("LineBorderStyle");
const QString kLineTextStyle = QStringLiteral("LineTextStyle");
const QString kLineTextForeColor = QStringLiteral("LineTextForeColor");
const QString kLineTextBackColor = QStringLiteral("LineTextBackColor");
const QString kLineTextPosition = QStringLiteral("LineTextPosition");
const QString kLineArrowSource = QStringLiteral("LineArrowSource");
const QString kLineArrowDest = QStringLiteral("LineArrowDest");
const QString kLineTextFillStyle = QStringLiteral("LineTextFillStyle");
const QString kDrawPlane = QStringLiteral("DrawPlane");
const QString kKeyControlDown = QStringLiteral("KeyControlDown");

// A line's 32-bit fields keep only their low 16 bits in the defaults.
int low16(std::int32_t v)
{
    // The result is sign-extended: 65537 becomes 1, and 40000 becomes -25536.
    return static_cast<std::int16_t>(v);
}

} // namespace

// This default also acts on lines already drawn: PrintLineText outlines every text frame with it,
// and lineBox takes the larger of it and the line's own width for its margin.
void Flow::setLineBorderWidth(int New_LineBorderWidth)
{
    m_defaults.LineBorderWidth = New_LineBorderWidth;
    emit propertyChanged(kLineBorderWidth);
}

void Flow::setLineBorderColor(ColorValue New_LineBorderColor)
{
    m_defaults.LineBorderColor = New_LineBorderColor;
    emit propertyChanged(kLineBorderColor);
}

// PrintLineSegment passes style minus 1 to the pen, so 1 gives draw style 0, while 0 or less draws
// no segment.
void Flow::setLineBorderStyle(int New_LineBorderStyle)
{
    m_defaults.LineBorderStyle = New_LineBorderStyle;
    emit propertyChanged(kLineBorderStyle);
}

void Flow::setLineTextStyle(int New_LineTextStyle)
{
    m_defaults.lineTextStyle = New_LineTextStyle;
    emit propertyChanged(kLineTextStyle);
}

void Flow::setLineTextForeColor(ColorValue New_LineTextForeColor)
{
    m_defaults.lineTextForeColor = New_LineTextForeColor;
    emit propertyChanged(kLineTextForeColor);
}

void Flow::setLineTextBackColor(ColorValue New_LineTextBackColor)
{
    m_defaults.lineTextBackColor = New_LineTextBackColor;
    emit propertyChanged(kLineTextBackColor);
}

void Flow::setLineTextPosition(int New_LineTextBackPosition)
{
    m_defaults.lineTextPosition = New_LineTextBackPosition;
    emit propertyChanged(kLineTextPosition);
}

void Flow::setLineArrowSource(int New_LineArrowSource)
{
    m_defaults.LineArrowSource = New_LineArrowSource;
    emit propertyChanged(kLineArrowSource);
}

void Flow::setLineArrowDest(int New_LineArrowDest)
{
    m_defaults.LineArrowDest = New_LineArrowDest;
    emit propertyChanged(kLineArrowDest);
}

void Flow::setLineTextFillStyle(int New_LineTextFillStyle)
{
    m_defaults.LineTextFillStyle = New_LineTextFillStyle;
    emit propertyChanged(kLineTextFillStyle);
}

void Flow::setDrawPlane(std::int32_t New_DrawPlane)
{
    m_defaults.DrawPlane = New_DrawPlane;
    emit propertyChanged(kDrawPlane);
}

// While this is true, LineClickOperations adds a clicked line to the selection or takes it out,
// instead of replacing the selection. ClearSelectedLines sets it back to false through this
// setter, so the signal is raised then too.
void Flow::setKeyControlDown(bool New_KeyControlDown)
{
    // There is no design mode here, so the setter always works.
    m_defaults.KeyControlDown = New_KeyControlDown;
    emit propertyChanged(kKeyControlDown);
}

// Replaces the whole struct, so DrawPlane and KeyControlDown are reset along with the line style.
void Flow::SetDefaultLineStyle()
{
    m_defaults = LineDefaultStyle{};
}

void Flow::InitProperties()
{
    SetDefaultLineStyle();
}

void Flow::ReadProperties(const PropertyBag& bag)
{
    // The fallbacks come from a fresh struct, not from m_defaults, so earlier settings do not leak
    // into what is read.
    const LineDefaultStyle d;
    auto readInt = [&](const QString& key, int def) { return bag.ReadProperty(key, def).toInt(); };
    // Colours are read unsigned, since a value with the top bit set, such as 0x80000000, lies
    // above the range of an int.
    auto readColor = [&](const QString& key, ColorValue def) {
        return static_cast<ColorValue>(bag.ReadProperty(key, def).toUInt());
    };
    m_defaults.LineBorderWidth = readInt(kLineBorderWidth, d.LineBorderWidth);
    m_defaults.LineBorderColor = readColor(kLineBorderColor, d.LineBorderColor);
    m_defaults.LineBorderStyle = readInt(kLineBorderStyle, d.LineBorderStyle);
    m_defaults.lineTextStyle = readInt(kLineTextStyle, d.lineTextStyle);
    m_defaults.lineTextForeColor = readColor(kLineTextForeColor, d.lineTextForeColor);
    m_defaults.lineTextBackColor = readColor(kLineTextBackColor, d.lineTextBackColor);
    m_defaults.lineTextPosition = readInt(kLineTextPosition, d.lineTextPosition);
    m_defaults.LineArrowSource = readInt(kLineArrowSource, d.LineArrowSource);
    m_defaults.LineArrowDest = readInt(kLineArrowDest, d.LineArrowDest);
    m_defaults.LineTextFillStyle = readInt(kLineTextFillStyle, d.LineTextFillStyle);
    m_defaults.DrawPlane = readInt(kDrawPlane, d.DrawPlane);
    m_defaults.KeyControlDown = bag.ReadProperty(kKeyControlDown, d.KeyControlDown).toBool();
}

void Flow::WriteProperties(PropertyBag& bag) const
{
    // Every key must be paired with the same default here as in ReadProperties; otherwise a value
    // left out for being equal to its default would come back as a different one.
    const LineDefaultStyle d;
    bag.WriteProperty(kLineBorderWidth, m_defaults.LineBorderWidth, d.LineBorderWidth);
    bag.WriteProperty(kLineBorderColor, m_defaults.LineBorderColor, d.LineBorderColor);
    bag.WriteProperty(kLineBorderStyle, m_defaults.LineBorderStyle, d.LineBorderStyle);
    bag.WriteProperty(kLineTextStyle, m_defaults.lineTextStyle, d.lineTextStyle);
    bag.WriteProperty(kLineTextForeColor, m_defaults.lineTextForeColor, d.lineTextForeColor);
    bag.WriteProperty(kLineTextBackColor, m_defaults.lineTextBackColor, d.lineTextBackColor);
    bag.WriteProperty(kLineTextPosition, m_defaults.lineTextPosition, d.lineTextPosition);
    bag.WriteProperty(kLineArrowSource, m_defaults.LineArrowSource, d.LineArrowSource);
    bag.WriteProperty(kLineArrowDest, m_defaults.LineArrowDest, d.LineArrowDest);
    bag.WriteProperty(kLineTextFillStyle, m_defaults.LineTextFillStyle, d.LineTextFillStyle);
    bag.WriteProperty(kDrawPlane, m_defaults.DrawPlane, d.DrawPlane);
    bag.WriteProperty(kKeyControlDown, m_defaults.KeyControlDown, d.KeyControlDown);
}

void Flow::UseDefaultsForSelectedLines()
{
    modified = true;
    // The loop runs over a copy, so it does not depend on m_selected staying unchanged while lines
    // are recalculated.
    const std::vector<int> lines = m_selected;
    for (const int i : lines) {
        if (!isLineSlot(i))
            continue;
        FlowLine& l = lineAt(i);
        l.LineBorderWidth = m_defaults.LineBorderWidth;
        l.LineBorderColor = m_defaults.LineBorderColor;
        l.LineBorderStyle = m_defaults.LineBorderStyle;
        m_defaults.applyTextAndArrows(l);
        // The text is placed again at once, so a new position or frame shows with the new style.
        RecalculateLine(i);
    }
}

// Takes the style of the line that has been selected longest, as clicks append to m_selected. With
// nothing selected, or a slot number that is not valid, the defaults stay as they are. DrawPlane
// and KeyControlDown are not touched.
void Flow::UseLineAsDefaultsForOtherLines()
{
    if (m_selected.empty() || !isLineSlot(m_selected.front()))
        return;
    const FlowLine& l = Line(m_selected.front());
    m_defaults.LineBorderWidth = l.LineBorderWidth;
    m_defaults.LineBorderColor = l.LineBorderColor;
    m_defaults.LineBorderStyle = l.LineBorderStyle;
    m_defaults.lineTextStyle = low16(l.lineTextStyle);
    m_defaults.lineTextForeColor = l.lineTextForeColor;
    m_defaults.lineTextBackColor = l.lineTextBackColor;
    m_defaults.lineTextPosition = l.lineTextPosition;
    m_defaults.LineArrowSource = l.LineArrowSource;
    m_defaults.LineArrowDest = l.LineArrowDest;
    m_defaults.LineTextFillStyle = low16(l.LineTextFillStyle);
}
