#include "cDraw.h"

#include "SvgFormat.h"
#include "xml/GeneralXMLElements.h"

// The SVG document of target 6. The drawing operations reach these entry points already in
// pixels and become elements of docSVG; elements drawn with the link flag wait in a parking
// document until the link that holds them is written (cDrawSvgLink.cpp).

namespace {

constexpr int kSvgEllipse = 2;
constexpr int kSvgRoundRect = 3;

// Numbers and colours go in as ASCII text under the fixed names of SVG: no strings are built or
// converted for the many thousands of elements of a large page.
void setNumber(XmlNode& e, const char* name, double value)
{
    char text[SvgFormat::kTextSize];
    if (SvgFormat::numberText(value, text))
        e.setKnownAttribute(name, text);
    else
        e.setKnownAttribute(name, SvgFormat::number(value).toLatin1().constData());
}

void setColor(XmlNode& e, const char* name, ColorValue value)
{
    char text[SvgFormat::kTextSize];
    SvgFormat::colorText(value, text);
    e.setKnownAttribute(name, text);
}

void setStroke(XmlNode& e, ColorValue stroke, int width, int style)
{
    setColor(e, "stroke", stroke);
    e.setKnownAttribute("stroke-width", width);
    if (const char* dashes = SvgFormat::dashArrayText(width, style))
        e.setKnownAttribute("stroke-dasharray", dashes);
}

} // namespace

void cDraw::createSvgDocument(int width, int height)
{
    m_linkElements.clear();
    m_linkParking.clear();
    docSVG = GeneralXMLElements::CreateXMLDocument();
    XmlNode root = docSVG.node().appendElement(QStringLiteral("svg"));
    root.setAttribute(QStringLiteral("xmlns"), QStringLiteral("http://www.w3.org/2000/svg"));
    root.setAttribute(QStringLiteral("xmlns:xlink"), QStringLiteral("http://www.w3.org/1999/xlink"));
    root.setAttribute(QStringLiteral("id"), QStringLiteral("svg-root"));
    root.setAttribute(QStringLiteral("width"), QString::number(width));
    root.setAttribute(QStringLiteral("height"), QString::number(height));
    root.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                           QStringLiteral("version='1.0' ") + XmlEncoding);
}

XmlNode cDraw::svgParent(bool bLink)
{
    if (!bLink)
        return docSVG.documentElement();
    XmlNode parking = m_linkParking.documentElement();
    if (parking.isNull())
        parking = m_linkParking.node().appendElement(QStringLiteral("parking"));
    return parking;
}

void cDraw::svgShape(int eShape, int x, int y, int width, int height, int lRound, bool bLink)
{
    GenerateSVGBasicShape(eShape, x, y, width, height, m_fillColor, m_foreColor, m_drawWidth, m_drawStyle,
                          lRound, bLink);
}

void cDraw::svgLine(int x1, int y1, int x2, int y2)
{
    GenerateSVGLine(x1, y1, x2, y2, m_foreColor, m_drawWidth, m_drawStyle);
}

void cDraw::svgText(int x, int y, const QString& text, bool bLink)
{
    GenerateSVGText(x, y, text, m_foreColor, m_fontSize, m_fontName, m_fontBold, m_fontUnderline,
                    m_fontItalic, bLink, m_fontStrikethru);
}

void cDraw::svgShapeInto(XmlNode parent, int eShape, int x, int y, int width, int height, ColorValue fill,
                         ColorValue stroke, int strokeWidth, int style, int lRound)
{
    XmlNode e;
    if (eShape == kSvgEllipse) {
        e = parent.appendKnownElement("ellipse");
        setNumber(e, "cx", x + width / 2.0);
        setNumber(e, "cy", y + height / 2.0);
        setNumber(e, "rx", width / 2.0);
        setNumber(e, "ry", height / 2.0);
    } else {
        e = parent.appendKnownElement("rect");
        e.setKnownAttribute("x", x);
        e.setKnownAttribute("y", y);
        e.setKnownAttribute("width", width);
        e.setKnownAttribute("height", height);
        if (eShape == kSvgRoundRect) {
            e.setKnownAttribute("rx", lRound);
            e.setKnownAttribute("ry", lRound);
        }
    }
    setColor(e, "fill", fill);
    setStroke(e, stroke, strokeWidth, style);
}

void cDraw::svgLineInto(XmlNode parent, int x1, int y1, int x2, int y2, ColorValue stroke, int width,
                        int style)
{
    XmlNode e = parent.appendKnownElement("line");
    e.setKnownAttribute("x1", x1);
    e.setKnownAttribute("y1", y1);
    e.setKnownAttribute("x2", x2);
    e.setKnownAttribute("y2", y2);
    setStroke(e, stroke, width, style);
}

XmlNode cDraw::GenerateSVGBasicShape(int eShape, int x, int y, int width, int height, ColorValue lFillColor,
                                     ColorValue lStrokeColor, int lStrokeWidth, int lPenStyle, int lRound,
                                     bool bLink)
{
    if (docSVG.documentElement().isNull())
        return {};
    XmlNode parent = svgParent(bLink);
    svgShapeInto(parent, eShape, x, y, width, height, lFillColor, lStrokeColor, lStrokeWidth, lPenStyle,
                 lRound);
    if (bLink) {
        m_linkElements.push_back(parent.lastChild());
        return {};
    }
    return parent.lastChild();
}

XmlNode cDraw::GenerateSVGLine(int x1, int y1, int x2, int y2, ColorValue lStrokeColor, int lStrokeWidth,
                               int lPenStyle)
{
    const XmlNode root = docSVG.documentElement();
    if (root.isNull())
        return {};
    svgLineInto(root, x1, y1, x2, y2, lStrokeColor, lStrokeWidth, lPenStyle);
    return root.lastChild();
}

XmlNode cDraw::GenerateSVGText(int x, int y, const QString& sText, ColorValue lFillColor, double dFontSize,
                               const QString& sFontFamily, bool bBold, bool bUnderline, bool bItalic,
                               bool bLink, bool bStrikethru)
{
    const QString text = SvgFormat::lineText(sText);
    if (docSVG.documentElement().isNull() || text.trimmed().isEmpty())
        return {};
    // Pixels of a point on a screen of 96 dots per inch; y is the top of the line, so the
    // baseline goes one font height below it.
    const double size = dFontSize * 1.35;
    XmlNode parent = svgParent(bLink);
    XmlNode e = parent.appendKnownElement("text");
    e.setKnownAttribute("x", x);
    setNumber(e, "y", y + size - 1);
    setColor(e, "fill", lFillColor);
    setNumber(e, "font-size", size);
    e.setAttribute(QStringLiteral("font-family"), sFontFamily);
    if (bItalic)
        e.setKnownAttribute("font-style", "italic");
    if (bBold)
        e.setKnownAttribute("font-weight", "bold");
    if (bUnderline || bStrikethru)
        e.setKnownAttribute("text-decoration", !bStrikethru ? "underline"
                                               : bUnderline ? "underline line-through"
                                                            : "line-through");
    if (text.isRightToLeft()) {
        // The screen lays a text out right to left when its first strong character is, with the
        // line's left edge still at x. Other renderers need the direction said; under it the
        // text's end is its left end, so that end is anchored at x.
        e.setKnownAttribute("direction", "rtl");
        e.setKnownAttribute("unicode-bidi", "embed");
        e.setKnownAttribute("text-anchor", "end");
    }
    // The x position counts every blank, so viewers must not fold them.
    e.setKnownAttribute("xml:space", "preserve");
    e.appendText(text);
    if (bLink) {
        m_linkElements.push_back(e);
        return {};
    }
    return e;
}
