/*
 * Paints the page into an off-screen image and then asks the widget to repaint. RenderPage,
 * RenderRegion and RenderAdded all end in drawOnBackBuffer, which holds the re-entry guard, the
 * clip and the error handling; the first two hand it drawPage, while RenderAdded hands it a
 * shorter pass when its conditions hold. CreateBackBuffer has to succeed first: without the image
 * these calls draw nothing themselves and leave the page to the repaint.
 */
#include "PageRenderer.h"

#include "MainWinState.h"
#include "PageLines.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/MsgBox.h"
#include "render/cDraw.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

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
    // The margin lies on both sides, so it counts once in the position and twice in the size: the
    // rectangle grows by 16 pixels each way.
    return QRect(Pos.Left - margin, Pos.Top - margin, Pos.Width + 2 * margin, Pos.Height + 2 * margin);
}

void PageRenderer::CreateBackBuffer()
{
    // An existing image is kept, so repeated calls cost nothing. A new one holds undefined pixels
    // until the first full render fills it.
    if (hasBackBuffer())
        return;
    // A failed allocation leaves a null image: the page is then drawn directly.
    m_back = QImage(bitmapSize(), QImage::Format_RGB32);
    if (m_back.isNull())
        return;
    m_paper = QImage(bitmapSize(), QImage::Format_RGB32);
    // The back image stays usable without the paper: background then draws the lines anew in each
    // pass that needs them.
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

void PageRenderer::background(cDraw& d, QPainter& painter, bool paint)
{
    const int w = MainWinState::PlaneWidth;
    const int h = MainWinState::PlaneHeight;
    if (m_state.PageGeneralData().UseDefaultBackground && !m_paper.isNull()) {
        // Copying the paper leaves the drawing properties of d as the caller set them, so there is
        // nothing to do when no painting is asked for.
        if (!paint)
            return;
        // The rectangle read from the paper is the one covered on the page, so the lines keep
        // their place whatever the clip.
        const QRect area =
            painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : m_paper.rect();
        painter.drawImage(area.topLeft(), m_paper, area);
    } else if (m_state.PageGeneralData().UseDefaultBackground) {
        drawLinedPaper(d, w, h);
    } else {
        // The colours and the width are set even when nothing is painted, because the objects
        // drawn next start from these properties and must find them as in a full pass.
        d.setFillColor(m_state.PageGeneralData().PageBackColor);
        d.setForeColor(m_state.PageGeneralData().PageBackColor);
        d.setDrawWidth(0);
        if (paint)
            d.Rectangle(0, 0, w, h);
    }
}

void PageRenderer::drawPage(QPainter& painter, bool withBackground)
{
    // RenderAdded repeats this setup for its own pass; the two have to stay alike, or added
    // objects could differ from those of a full render.
    cDraw d;
    d.bDrawScreenTipsAndShortcuts = !m_state.bBrowserMode();
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    d.setForeColor(0xFFFFFFu);
    if (withBackground)
        background(d, painter, true);
    m_objects.PrintObjects(d, false, {}, 0, 0, CPath::IsUrl(m_state.sCurrentDocument()));
    m_lines.PrintLines(d, false, {}, 0, 0);
    d.EndDraw();
}

void PageRenderer::drawOnBackBuffer(const QRect& clipPixels, const std::function<void(QPainter&)>& draw)
{
    // Rendering never yields, so it cannot be entered again while it runs; the guard keeps it so
    // should a component call back into the window while painting.
    if (m_rendering)
        return;
    m_rendering = true;
    try {
        if (hasBackBuffer()) {
            QPainter painter(&m_back);
            // A null rectangle stands for the whole page and sets no clip.
            if (!clipPixels.isNull())
                painter.setClipRect(clipPixels);
            draw(painter);
            painter.end();
            // The label is touched only when its state has to change: a finished drawing hides it,
            // and the branch below shows it when there is no image and the clipboard holds the own
            // format.
            if (clearClipboardVisible && setClearClipboardVisible && clearClipboardVisible())
                setClearClipboardVisible(false);
        } else if (clearClipboardVisible && setClearClipboardVisible && !clearClipboardVisible() &&
                   clipboardHasOwnFormat && clipboardHasOwnFormat()) {
            setClearClipboardVisible(true);
        }
    } catch (const ZlError& e) {
        // The guard is released before the message appears, so a render requested while it is open
        // is not dropped. A failed pass asks for no repaint.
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

void PageRenderer::render(const QRect& clipPixels)
{
    drawOnBackBuffer(clipPixels, [this](QPainter& painter) { drawPage(painter, true); });
}

QRegion PageRenderer::tilesUnder(const std::vector<ObjectRef>& objects, double twipsPerPixel) const
{
    constexpr int tile = 8;
    const QSize size = bitmapSize();
    // Rounded up, so that a partial tile at the edge counts: 100 pixels need 13 columns, the last
    // one 4 pixels wide.
    const int columns = (size.width() + tile - 1) / tile;
    const int rows = (size.height() + tile - 1) / tile;
    std::vector<char> marked(std::size_t(columns) * rows, 0);
    // A pixel more on every side; clamped as doubles, as a box may reach far off the page.
    const auto tileOf = [&](double pixel, int pixels) {
        return int(std::clamp(pixel, 0.0, pixels - 1.0)) / tile;
    };
    for (const ObjectRef& o : objects) {
        const QRectF box = m_objects.paintedBox(o.Bs.Index, twipsPerPixel);
        // A box from pixel 20.3 to 30.1 marks columns 2 to 4: 20 - 1 = 19 lies in tile 2 and 31 +
        // 1 = 32 in tile 4. A box wholly off the page still marks the nearest edge tiles, which
        // only enlarges the region.
        const int left = tileOf(std::floor(box.left() / twipsPerPixel) - 1, size.width());
        const int top = tileOf(std::floor(box.top() / twipsPerPixel) - 1, size.height());
        const int right = tileOf(std::ceil(box.right() / twipsPerPixel) + 1, size.width());
        const int bottom = tileOf(std::ceil(box.bottom() / twipsPerPixel) + 1, size.height());
        for (int y = top; y <= bottom; ++y)
            std::fill_n(marked.begin() + std::ptrdiff_t(y) * columns + left, right - left + 1, 1);
    }
    // Bands of rows with the same spans, in the order a region keeps its rectangles.
    std::vector<QRect> rects;
    std::vector<std::pair<int, int>> spans, bandSpans;
    int bandTop = 0, bandFirstRect = 0;
    // The extra round at y == rows finds no spans and so closes a band that reaches the bottom
    // edge.
    for (int y = 0; y <= rows; ++y) {
        spans.clear();
        for (int x = 0; y < rows && x < columns;) {
            if (!marked[std::size_t(y) * columns + x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < columns && marked[std::size_t(y) * columns + x])
                ++x;
            spans.emplace_back(from * tile, std::min(x * tile, size.width()));
        }
        // An unchanged row extends the open band; a changed one closes it and opens the next.
        // Rectangles start one pixel high and get their real bottom on closing: columns 2 to 4
        // marked in rows 1 to 3 open at y = 8 and close in row 4 with bottom 31, giving x 16 to
        // 39.
        if (y > 0 && spans == bandSpans)
            continue;
        const int bandBottom = std::min(y * tile, size.height());
        for (std::size_t k = 0; k < bandSpans.size(); ++k)
            rects[std::size_t(bandFirstRect) + k].setBottom(bandBottom - 1);
        bandTop = y * tile;
        bandFirstRect = int(rects.size());
        bandSpans = spans;
        for (const auto& [from, to] : spans)
            rects.emplace_back(QPoint(from, bandTop), QPoint(to - 1, bandTop));
    }
    QRegion region;
    // setRects takes the rectangles as they are and needs them sorted by y, then x, without
    // overlap and with equal top and bottom within a band.
    region.setRects(rects.data(), int(rects.size()));
    return region;
}

void PageRenderer::RenderAdded(const std::vector<ObjectRef>& added)
{
    // With the default background and no paper image, background would draw the lined paper over
    // the finished page even when told not to paint.
    const bool plainBackground = !m_state.PageGeneralData().UseDefaultBackground || !m_paper.isNull();
    if (!hasBackBuffer() || added.empty() || !plainBackground) {
        RenderPage();
        return;
    }
    // The shortcut holds only when the new objects and their lines are the last a full pass
    // paints, and when every line it paints again gives the same pixels a second time: a line's
    // text is blended with what lies under it, so one under the new objects needs a full render.
    std::vector<int> indexes;
    indexes.reserve(added.size());
    for (const ObjectRef& o : added)
        indexes.push_back(o.Bs.Index);
    std::sort(indexes.begin(), indexes.end());
    // Duplicates have to go, as the number of indexes is compared with the number of live slots
    // below.
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    const int firstObject = indexes.front();
    int liveFromFirst = 0;
    for (int i = std::max(firstObject, 0); i < m_objects.SlotCount(); ++i)
        liveFromFirst += m_objects.Slot(i).State == SlotState::Live;
    const int firstLine = m_lines.firstLineOf(indexes);
    const auto isLive = [this](int i) {
        return i >= 0 && i < m_objects.SlotCount() && m_objects.Slot(i).State == SlotState::Live;
    };
    // With new slots 5 and 6, a live slot 7 makes the count 3 instead of 2, so something lies
    // above them. The count alone is not enough: if 6 were dead and 7 live it would still be 2,
    // which the check of each index catches.
    if (firstLine < 0 || liveFromFirst != int(indexes.size()) ||
        !std::all_of(indexes.begin(), indexes.end(), isLive)) {
        RenderPage();
        return;
    }
    constexpr double tpp = MainWinState::TwipsPerPixel;
    const QRegion under = tilesUnder(added, tpp);
    const QRect bounds = under.boundingRect();
    // The box around all tiles may also take in text that touches none of them; that costs a full
    // render but no wrong pixels.
    if (m_lines.textLineMeets(
            QRectF(bounds.x() * tpp, bounds.y() * tpp, bounds.width() * tpp, bounds.height() * tpp),
            firstLine)) {
        RenderPage();
        return;
    }
    // The old lines are painted again over the new objects, only where those may have painted;
    // the new lines then go on top everywhere, as in a full pass.
    drawOnBackBuffer(QRect(), [&](QPainter& painter) {
        cDraw d;
        d.bDrawScreenTipsAndShortcuts = !m_state.bBrowserMode();
        d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
        d.setForeColor(0xFFFFFFu);
        // Nothing is painted here; the call only leaves the drawing properties as a full pass
        // would before its objects.
        background(d, painter, false);
        m_objects.printObjectsFrom(d, firstObject, CPath::IsUrl(m_state.sCurrentDocument()));
        painter.setClipRegion(under);
        m_lines.printLineSlots(d, 0, firstLine);
        painter.setClipping(false);
        m_lines.printLineSlots(d, firstLine, std::numeric_limits<int>::max());
        d.EndDraw();
    });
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
    // The division is floored because plain integer division would round negative positions
    // towards zero. The right and bottom pixels are inclusive, so one spare pixel is added: at 15
    // twips a pixel, twips 0 to 29 fill pixels 0 and 1, and 30 / 15 = 2 takes in pixel 2 as well.
    const int tpp = MainWinState::TwipsPerPixel;
    // Whole pixels that hold any part of the rectangle.
    const QRect px(
        QPoint(int(std::floor(double(twips.left()) / tpp)), int(std::floor(double(twips.top()) / tpp))),
        QPoint(int(std::ceil(double(twips.right() + 1) / tpp)),
               int(std::ceil(double(twips.bottom() + 1) / tpp))));
    // A rectangle wholly off the page intersects to a null one, which renders the whole page.
    render(px.intersected(QRect(QPoint(0, 0), bitmapSize())));
}

// Exceptions other than ZlError arrive here with the number 0.
void PageRenderer::reportError(long number, const QString& description)
{
    MsgBox::ask(QString::number(number) + u' ' + description, MsgBox::Buttons::Ok, MsgBox::Icon::Critical,
                ProgramTexts::kProgram);
}
