#include "cDraw.h"

#include "platform/GeneralXMLElements.h"

#include <QtGlobal>

namespace {

// The element writers are not there yet. A drawing that reaches one would lose its element
// without a trace, so a debug build stops at once and a release build says so.
void missingElementWriter(const char* element)
{
#ifndef QT_NO_DEBUG
    qFatal("cDraw: no SVG writer for the %s element; the element would be lost", element);
#else
    qWarning("cDraw: no SVG writer for the %s element; the element is left out", element);
#endif
}

} // namespace

// The SVG document of target 6. The drawing operations reach these entry points already in
// pixels; the element writers that turn them into svg elements attach here.

void cDraw::createSvgDocument(int width, int height)
{
    m_linkElements.clear();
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

void cDraw::svgShape(int eShape, int x, int y, int width, int height, int lRound, bool bLink)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    Q_UNUSED(width);
    Q_UNUSED(height);
    Q_UNUSED(lRound);
    Q_UNUSED(bLink);
    missingElementWriter(eShape == 2 ? "ellipse" : "rect"); // 1 and 3 are rectangles
}

void cDraw::svgLine(int x1, int y1, int x2, int y2)
{
    Q_UNUSED(x1);
    Q_UNUSED(y1);
    Q_UNUSED(x2);
    Q_UNUSED(y2);
    missingElementWriter("line");
}

void cDraw::svgText(int x, int y, const QString& text, bool bLink)
{
    Q_UNUSED(x);
    Q_UNUSED(y);
    Q_UNUSED(text);
    Q_UNUSED(bLink);
    missingElementWriter("text");
}
