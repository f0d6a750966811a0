#include "PageRenderer.h"

#include "MainWinState.h"
#include "PageLines.h"

#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/GeneralFunctions.h"
#include "platform/MsgBox.h"
#include "platform/ZlError.h"
#include "render/cDraw.h"

#include <QPainter>

using GeneralFunctions::roundHalfEven;

PageRenderer::PageRenderer(MainWinState& state, Objects& objects, PageLines& lines)
    : m_state(state), m_objects(objects), m_lines(lines)
{
}

QSize PageRenderer::bitmapSize()
{
    return QSize(roundHalfEven(double(MainWinState::PlaneWidth) / MainWinState::TwipsPerPixel),
                 roundHalfEven(double(MainWinState::PlaneHeight) / MainWinState::TwipsPerPixel));
}

QRect PageRenderer::objectExtent(const ObjectPos& Pos)
{
    // Pens up to five pixels wide straddle the outline and the connector mark sits at the bottom
    // edge; a margin of eight pixels covers both.
    constexpr int margin = 8 * MainWinState::TwipsPerPixel;
    return QRect(Pos.Left - margin, Pos.Top - margin, Pos.Width + 2 * margin, Pos.Height + 2 * margin);
}

void PageRenderer::CreateBackBuffer()
{
    if (hasBackBuffer())
        return;
    // A failed allocation leaves a null image: the page is then drawn directly.
    m_back = QImage(bitmapSize(), QImage::Format_RGB32);
    if (m_back.isNull())
        return;
    m_paper = QImage(bitmapSize(), QImage::Format_RGB32);
    if (m_paper.isNull())
        return;
    QPainter painter(&m_paper);
    cDraw d;
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    d.setForeColor(0xFFFFFFu);
    drawLinedPaper(d, MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    d.EndDraw();
}

void PageRenderer::FreeBackBuffer()
{
    m_back = QImage();
    m_paper = QImage();
}

void PageRenderer::drawLinedPaper(cDraw& d, int pageWidth, int pageHeight)
{
    d.setFillColor(0xFFFFFFu);
    d.setDrawWidth(0);
    d.Rectangle(0, 0, pageWidth, pageHeight);
    d.setForeColor(0xF9F9F9u);
    for (int y = 0; y <= pageHeight; y += 60)
        d.LineFromTo(0, y, pageWidth, y);
    d.setForeColor(0xFCFCFCu);
    for (int y = 15; y <= pageHeight; y += 60) {
        d.LineFromTo(0, y, pageWidth, y);
        d.LineFromTo(0, y - 30, pageWidth, y - 30);
    }
}

void PageRenderer::drawPage(QPainter& painter, bool withBackground)
{
    cDraw d;
    d.bDrawScreenTipsAndShortcuts = !m_state.bBrowserMode();
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    d.setForeColor(0xFFFFFFu);
    const int w = MainWinState::PlaneWidth;
    const int h = MainWinState::PlaneHeight;
    if (withBackground) {
        if (m_state.PageGeneralData().UseDefaultBackground && !m_paper.isNull()) {
            const QRect area =
                painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : m_paper.rect();
            painter.drawImage(area.topLeft(), m_paper, area);
        } else if (m_state.PageGeneralData().UseDefaultBackground) {
            drawLinedPaper(d, w, h);
        } else {
            d.setFillColor(m_state.PageGeneralData().PageBackColor);
            d.setForeColor(m_state.PageGeneralData().PageBackColor);
            d.setDrawWidth(0);
            d.Rectangle(0, 0, w, h);
        }
    }
    m_objects.PrintObjects(d, false, {}, 0, 0, CPath::IsUrl(m_state.sCurrentDocument()));
    m_lines.PrintLines(d, false, {}, 0, 0);
    d.EndDraw();
}

void PageRenderer::render(const QRect& clipPixels)
{
    // Rendering never yields, so it cannot be entered again while it runs; the guard keeps it so
    // should a component call back into the window while painting.
    if (m_rendering)
        return;
    m_rendering = true;
    try {
        if (hasBackBuffer()) {
            QPainter painter(&m_back);
            if (!clipPixels.isNull())
                painter.setClipRect(clipPixels);
            drawPage(painter, true);
            painter.end();
            if (clearClipboardVisible && setClearClipboardVisible && clearClipboardVisible())
                setClearClipboardVisible(false);
        } else if (clearClipboardVisible && setClearClipboardVisible && !clearClipboardVisible() &&
                   clipboardHasOwnFormat && clipboardHasOwnFormat()) {
            setClearClipboardVisible(true);
        }
    } catch (const ZlError& e) {
        m_rendering = false;
        reportError(e.number, e.description);
        return;
    } catch (const std::exception& e) {
        m_rendering = false;
        reportError(0, QString::fromUtf8(e.what()));
        return;
    }
    m_rendering = false;
    if (repaint)
        repaint(clipPixels);
}

void PageRenderer::RenderPage()
{
    render(QRect());
}

void PageRenderer::RenderRegion(const QRect& twips)
{
    if (!hasBackBuffer() || twips.isEmpty()) {
        RenderPage();
        return;
    }
    const int tpp = MainWinState::TwipsPerPixel;
    // Whole pixels that hold any part of the rectangle.
    const QRect px(
        QPoint(int(std::floor(double(twips.left()) / tpp)), int(std::floor(double(twips.top()) / tpp))),
        QPoint(int(std::ceil(double(twips.right() + 1) / tpp)),
               int(std::ceil(double(twips.bottom() + 1) / tpp))));
    render(px.intersected(QRect(QPoint(0, 0), bitmapSize())));
}

void PageRenderer::reportError(long number, const QString& description)
{
    MsgBox::ask(QString::number(number) + u' ' + description, MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                QStringLiteral("zenLattice"));
}
