#include "cDraw.h"

#include "SvgFormat.h"
#include "platform/GeneralXMLElements.h"

// The SVG document of target 6. The drawing operations reach these entry points already in
// pixels and become elements of docSVG; elements drawn with the link flag wait in a parking
// document until the link that holds them is written (cDrawSvgLink.cpp).

namespace {

constexpr int kSvgEllipse = 2;
constexpr int kSvgRoundRect = 3;

void setStroke(XmlNode& e, ColorValue stroke, int width, int style)
{
    e.setAttribute(QStringLiteral("stroke"), SvgFormat::color(stroke));
    e.setAttribute(QStringLiteral("stroke-width"), QString::number(width));
    const QString dashes = SvgFormat::dashArray(width, style);
    if (!dashes.isEmpty())
        e.setAttribute(QStringLiteral("stroke-dasharray"), dashes);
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
                    m_fontItalic, bLink);
}

void cDraw::svgShapeInto(XmlNode parent, int eShape, int x, int y, int width, int height, ColorValue fill,
                         ColorValue stroke, int strokeWidth, int style, int lRound)
{
    XmlNode e;
    if (eShape == kSvgEllipse) {
        e = parent.appendElement(QStringLiteral("ellipse"));
        e.setAttribute(QStringLiteral("cx"), SvgFormat::number(x + width / 2.0));
        e.setAttribute(QStringLiteral("cy"), SvgFormat::number(y + height / 2.0));
        e.setAttribute(QStringLiteral("rx"), SvgFormat::number(width / 2.0));
        e.setAttribute(QStringLiteral("ry"), SvgFormat::number(height / 2.0));
    } else {
        e = parent.appendElement(QStringLiteral("rect"));
        e.setAttribute(QStringLiteral("x"), QString::number(x));
        e.setAttribute(QStringLiteral("y"), QString::number(y));
        e.setAttribute(QStringLiteral("width"), QString::number(width));
        e.setAttribute(QStringLiteral("height"), QString::number(height));
        if (eShape == kSvgRoundRect) {
            e.setAttribute(QStringLiteral("rx"), QString::number(lRound));
            e.setAttribute(QStringLiteral("ry"), QString::number(lRound));
        }
    }
    e.setAttribute(QStringLiteral("fill"), SvgFormat::color(fill));
    setStroke(e, stroke, strokeWidth, style);
}

void cDraw::svgLineInto(XmlNode parent, int x1, int y1, int x2, int y2, ColorValue stroke, int width,
                        int style)
{
    XmlNode e = parent.appendElement(QStringLiteral("line"));
    e.setAttribute(QStringLiteral("x1"), QString::number(x1));
    e.setAttribute(QStringLiteral("y1"), QString::number(y1));
    e.setAttribute(QStringLiteral("x2"), QString::number(x2));
    e.setAttribute(QStringLiteral("y2"), QString::number(y2));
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
                               bool bLink)
{
    if (docSVG.documentElement().isNull() || sText.trimmed().isEmpty())
        return {};
    // Pixels of a point on a screen of 96 dots per inch; y is the top of the line, so the
    // baseline goes one font height below it.
    const double size = dFontSize * 1.35;
    XmlNode parent = svgParent(bLink);
    XmlNode e = parent.appendElement(QStringLiteral("text"));
    e.setAttribute(QStringLiteral("x"), QString::number(x));
    e.setAttribute(QStringLiteral("y"), SvgFormat::number(y + size - 1));
    e.setAttribute(QStringLiteral("fill"), SvgFormat::color(lFillColor));
    e.setAttribute(QStringLiteral("font-size"), SvgFormat::number(size));
    e.setAttribute(QStringLiteral("font-family"), sFontFamily);
    if (bItalic)
        e.setAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    if (bBold)
        e.setAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (bUnderline)
        e.setAttribute(QStringLiteral("text-decoration"), QStringLiteral("underline"));
    e.appendText(sText);
    if (bLink) {
        m_linkElements.push_back(e);
        return {};
    }
    return e;
}
