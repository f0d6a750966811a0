#include "cDraw.h"

#include "base/GeneralFunctions.h"
#include "platform/SystemColors.h"

#include <QPainter>

using GeneralFunctions::roundHalfEven;

namespace {

QString boolText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// Dash patterns of one-pixel pens, in pixels: dash, dot, dash-dot, dash-dot-dot.
QList<qreal> dashPattern(int style)
{
    switch (style) {
    case 1:
        return {18, 6};
    case 2:
        return {3, 3};
    case 3:
        return {9, 6, 3, 6};
    case 4:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

constexpr int kNullPenStyle = 5;
constexpr int kMaxFaceNameLength = 31;

} // namespace

QColor cDraw::qColor(ColorValue c) const
{
    // Whatever the target, a page is drawn on its own light ground.
    return SystemColors::onLightGround(c);
}

void cDraw::setDrawWidth(int vNewValue)
{
    if (vNewValue == m_drawWidth)
        return;
    if (isScript()) {
        m_drawWidth = vNewValue;
        addScriptLine(QStringLiteral("setDrawWidth"), {QString::number(vNewValue)});
    } else if (isParamFile()) {
        m_drawWidth = vNewValue;
        addParamLine(QStringLiteral("DW"), {QString::number(vNewValue)});
    } else {
        m_drawWidth = vNewValue;
        UpdatePen();
    }
}

void cDraw::setDrawStyle(int vNewValue)
{
    m_drawStyle = vNewValue;
    if (isRecorder())
        return;
    UpdatePen();
}

void cDraw::setForeColor(ColorValue vNewValue)
{
    if (vNewValue == m_foreColor)
        return;
    m_foreColor = vNewValue;
    if (isScript()) {
        addScriptLine(QStringLiteral("setForeColor"), colorArgs(vNewValue, true));
    } else if (isParamFile()) {
        addParamLine(QStringLiteral("FoC"), colorArgs(vNewValue, false));
    } else {
        UpdatePen();
        m_textColor = qColor(vNewValue);
    }
}

void cDraw::setBackColor(ColorValue vNewValue)
{
    if (vNewValue == m_backColor)
        return;
    m_backColor = vNewValue;
    if (!isRecorder() && m_targetDC)
        m_targetDC->setBackground(QBrush(qColor(vNewValue)));
}

void cDraw::setFillColor(ColorValue vNewValue)
{
    if (vNewValue == m_fillColor)
        return;
    m_fillColor = vNewValue;
    if (isScript())
        addScriptLine(QStringLiteral("setFillColor"), colorArgs(vNewValue, true));
    else if (isParamFile())
        addParamLine(QStringLiteral("FiC"), colorArgs(vNewValue, false));
    else
        UpdateBrush();
}

void cDraw::setFillStyle(int vNewValue)
{
    if (vNewValue == m_fillStyle)
        return;
    m_fillStyle = vNewValue;
    if (!isRecorder())
        UpdateBrush();
}

void cDraw::setFontTransparent(bool vNewValue)
{
    m_fontTransparent = vNewValue;
    if (!isRecorder() && m_targetDC)
        m_targetDC->setBackgroundMode(vNewValue ? Qt::TransparentMode : Qt::OpaqueMode);
}

void cDraw::setFontName(const QString& vNewValue)
{
    if (vNewValue.compare(m_fontName, Qt::CaseInsensitive) == 0)
        return;
    m_fontName = vNewValue;
    if (!isScript())
        UpdateFont();
}

void cDraw::setFontSize(int vNewValue)
{
    if (vNewValue == m_fontSize)
        return;
    m_fontSize = vNewValue;
    if (isScript())
        addScriptLine(QStringLiteral("setFontSize"), {QString::number(vNewValue)});
    else if (isParamFile())
        addParamLine(QStringLiteral("FS"), {QString::number(vNewValue)});
    UpdateFont();
}

void cDraw::setFontBold(bool vNewValue)
{
    if (vNewValue == m_fontBold)
        return;
    m_fontBold = vNewValue;
    if (isScript())
        addScriptLine(QStringLiteral("setFontBold"), {boolText(vNewValue)});
    else if (isParamFile())
        addParamLine(QStringLiteral("FB"), {boolText(vNewValue)});
    UpdateFont();
}

void cDraw::setFontItalic(bool vNewValue)
{
    if (vNewValue == m_fontItalic)
        return;
    m_fontItalic = vNewValue;
    if (isScript())
        addScriptLine(QStringLiteral("setFontItalic"), {boolText(vNewValue)});
    else if (isParamFile())
        addParamLine(QStringLiteral("FI"), {boolText(vNewValue)});
    UpdateFont();
}

void cDraw::setFontUnderline(bool vNewValue)
{
    // Scripts and parameter files cannot express it, so they do not keep it either.
    if (isRecorder() || vNewValue == m_fontUnderline)
        return;
    m_fontUnderline = vNewValue;
    UpdateFont();
}

void cDraw::setFontStrikethru(bool vNewValue)
{
    if (isRecorder() || vNewValue == m_fontStrikethru)
        return;
    m_fontStrikethru = vNewValue;
    UpdateFont();
}

void cDraw::SetFontProperties(bool bFontBold, bool bFontItalic, const QString& sFontName, int lFontSize,
                              bool bFontStrikethru, bool bFontUnderline)
{
    if (isParamFile()) {
        setFontSize(lFontSize);
        setFontBold(bFontBold);
        setFontItalic(bFontItalic);
    } else {
        m_fontBold = bFontBold;
        m_fontItalic = bFontItalic;
        m_fontName = sFontName;
        m_fontSize = lFontSize;
        m_fontStrikethru = bFontStrikethru;
        m_fontUnderline = bFontUnderline;
    }
    UpdateFont();
}

void cDraw::SetDrawProperties(int lDrawStyle, ColorValue lForeColor, int lDrawWidth)
{
    m_drawStyle = lDrawStyle;
    m_foreColor = lForeColor;
    m_drawWidth = lDrawWidth;
    if (!isRecorder())
        m_textColor = qColor(lForeColor);
    UpdatePen();
}

void cDraw::UpdatePen()
{
    if (isRecorder())
        return;
    m_hasPen = true;
    m_penStale = true;
}

void cDraw::flushPen() const
{
    if (!m_penStale || !m_targetDC)
        return;
    m_penStale = false;
    // Widths are screen pixels on every target; the printer draws them as wide as a screen
    // pixel is on paper, and since dashes are measured in pen widths they scale along.
    const qreal pixel = isPrinter() ? screenToPrinterWidth() : 1.0;
    QPen pen;
    if (m_drawStyle == kNullPenStyle) {
        pen = QPen(Qt::NoPen);
    } else if (m_drawWidth <= 1) {
        // The thinnest pen: one pixel, ends excluded like a device line; only it shows dashes.
        pen = QPen(qColor(m_foreColor), pixel, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        const QList<qreal> dashes = dashPattern(m_drawStyle);
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
    } else {
        pen = QPen(qColor(m_foreColor), m_drawWidth * pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    }
    // Every pen set counts as a change to the paint engine, and a PDF writes out the whole pen
    // again at the next shape, so an unchanged pen is not set.
    if (m_targetDC->pen() != pen)
        m_targetDC->setPen(pen);
}

void cDraw::UpdateBrush()
{
    if (isRecorder())
        return;
    QBrush brush;
    switch (m_fillStyle) {
    case 0:
        brush = QBrush(qColor(m_fillColor));
        break;
    case 2: // hatched, with the first hatch: horizontal
        brush = QBrush(qColor(m_fillColor), Qt::HorPattern);
        break;
    default: // hollow, or a style no brush can be made of
        brush = QBrush(Qt::NoBrush);
        break;
    }
    m_hasBrush = true;
    if (m_targetDC)
        m_targetDC->setBrush(brush);
}

void cDraw::UpdateFont()
{
    // A negative height in device pixels: the character height without internal leading, which
    // is what a pixel size is. The printer gets the same height in twips as the screen.
    const double tppY = isPrinter() ? printerTwipsPerPixelY() : m_screenTppY * m_ratio;
    const int height = std::abs(roundHalfEven(-(m_fontSize * 20.0) / tppY));

    QFont font;
    font.setFamily(m_fontName.left(kMaxFaceNameLength));
    if (height > 0)
        font.setPixelSize(height);
    font.setWeight(m_fontBold ? QFont::Bold : QFont::Normal);
    font.setItalic(m_fontItalic);
    font.setUnderline(m_fontUnderline);
    font.setStrikeOut(m_fontStrikethru);
    font.setStyleStrategy(EnableAntialiasing ? QFont::PreferAntialias : QFont::PreferDefault);
    m_font = font;
    m_hasFont = true;
    if (m_targetDC)
        m_targetDC->setFont(font);
}

int cDraw::GetRedByte(ColorValue color)
{
    return static_cast<int>(color & 0xFF);
}

int cDraw::GetGreenByte(ColorValue color)
{
    return static_cast<int>((color & 0xFF00) / 256);
}

int cDraw::GetBlueByte(ColorValue color)
{
    return static_cast<int>((color & 0xFF0000) / 65536);
}

int cDraw::GetColorByte(ColorValue color, int n)
{
    if (n < 1 || n > 3 || color > 0xFFFFFF)
        return -1;
    return static_cast<int>((color >> (8 * (n - 1))) & 0xFF);
}
