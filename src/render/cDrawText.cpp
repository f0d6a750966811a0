/*
 * Paints text on the current target and measures it in the caller's units. TextOut turns twips
 * into pixels and branches on CurrentTarget: script and parameter targets get a text line, SVG has
 * its own writer, and the remaining targets end in deviceText, which paints on m_targetDC.
 * TextWidth and TextHeight go the other way, from measured pixels back to twips when UseTwips is
 * set. Chopping and placing text in an area is left to TextLayout.
 */
#include "cDraw.h"

#include "TextLayout.h"
#include "base/GeneralFunctions.h"
#include "platform/TextMeasurer.h"
#include "xml/XmlDocument.h"

#include <QFontMetrics>
#include <QPainter>

using GeneralFunctions::roundHalfEven;

namespace {

// Only the plain space counts as blank: a tab makes the result false. Empty text gives true,
// because the loop finds nothing to object to.
bool isBlankOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

} // namespace

void cDraw::deviceText(int x, int y, const QString& text)
{
    if (!m_targetDC || text.isEmpty())
        return;
    // The point is the text's top-left corner; the text has its own colour, not the pen's, and the
    // pen is made again before the next stroke.
    if (m_targetDC->pen() != QPen(m_textColor))
        m_targetDC->setPen(m_textColor);
    m_penStale = m_hasPen;
    // drawText takes the baseline, not the top, so the ascent is added: with y 100 and an ascent
    // of 12 the baseline is at 112. The metrics are asked for this device, as the same font can
    // measure differently on another.
    const int ascent = QFontMetrics(m_targetDC->font(), m_targetDC->device()).ascent();
    m_targetDC->drawText(QPoint(x, y + ascent), text);
}

void cDraw::TextOut(int X1, int Y1, const QString& sText, bool bLink)
{
    // Without twips the coordinates are used as they come and the text goes straight to the
    // device, whatever CurrentTarget is.
    if (!UseTwips) {
        deviceText(X1, Y1, sText);
        return;
    }
    const int x = TToPX(X1);
    const int y = TToPY(Y1);
    switch (CurrentTarget) {
    case DrawTargetScript: {
        QString quoted = sText;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        addScriptLine(QStringLiteral("drawTextOut"),
                      {QString::number(x), QString::number(y), QLatin1Char('"') + quoted + QLatin1Char('"')});
        break;
    }
    case DrawTargetParamFile:
        // Empty text writes no parameter line, whereas the script target still gets a line with an
        // empty quoted string.
        if (!sText.isEmpty()) {
            QString value = sText;
            // One character replaces one, so the length stays the same but the original characters
            // are lost: a|"b" is written as a!'b'.
            value.replace(QLatin1Char('|'), QLatin1Char('!')).replace(QLatin1Char('"'), QLatin1Char('\''));
            addParamLine(QStringLiteral("T"), {QString::number(x), QString::number(y), value});
        }
        break;
    case DrawTargetSvg:
        if (!isBlankOnly(sText))
            svgText(x, y, sText, bLink);
        break;
    case DrawTargetMetafile: {
        // The picture is an SVG file: it cannot hold what XML forbids. A line drawn at a point
        // has no room for a break, so a vertical tab or form feed is a blank.
        QString text = sText;
        text.replace(QChar(0x0B), QLatin1Char(' ')).replace(QChar(0x0C), QLatin1Char(' '));
        deviceText(x, y, xmlWritableText(text));
        break;
    }
    default:
        deviceText(x, y, sText);
        break;
    }
}

int cDraw::TextWidth(const QString& sText)
{
    const int pixels = measurer().width(m_font, sText);
    // Printer widths go through whole twips even when pixels are wanted, so the result is rounded
    // before TToPX sees it. At 2.5 twips per pixel, 5 pixels are 12.5 twips, which rounds to the
    // even 12.
    if (isPrinter()) {
        const int twips = roundHalfEven(pixels * printerTwipsPerPixelX());
        return UseTwips ? twips : TToPX(twips);
    }
    return UseTwips ? PToTX(pixels) : pixels;
}

int cDraw::TextHeight(const QString& sText)
{
    const int pixels = measurer().height(m_font, sText);
    if (isPrinter()) {
        const int twips = roundHalfEven(pixels * printerTwipsPerPixelY());
        return UseTwips ? twips : TToPY(twips);
    }
    return UseTwips ? PToTY(pixels) : pixels;
}

bool cDraw::ChopText(const QString& sText, QStringList& outsChopText)
{
    return TextLayout::ChopText(sText, outsChopText);
}

void cDraw::PrintTextToCoordinates(const QString& sText, int textPos_Left, int textPos_Top, int textPos_Width,
                                   int lObjectBottom, int Alignment, bool bLink, bool AlignTop)
{
    TextLayout(*this).PrintTextToCoordinates(sText, textPos_Left, textPos_Top, textPos_Width, lObjectBottom,
                                             Alignment, bLink, AlignTop);
}

void cDraw::PrintSingleWord(int lLeft, int lTop, int lWidth, const QString& sText, int Align, bool bLink)
{
    TextLayout(*this).PrintSingleWord(lLeft, lTop, lWidth, sText, Align, bLink);
}
