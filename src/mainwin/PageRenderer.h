#pragma once

#include "objects/ObjectTypes.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>
#include <vector>

struct MainWinState;
class Objects;
class PageLines;
class cDraw;
class QPainter;

// The off-screen page: a bitmap of the whole page, rendered after every reported change (the
// lined paper or the page colour, the objects, then the lines, through one cDraw), and copied to
// the screen by the page's paint handler. After an edit only the changed page rectangle needs to
// be rendered again; it is drawn clipped and gives the pixels a full render gives.
class PageRenderer
{
public:
    PageRenderer(MainWinState& state, Objects& objects, PageLines& lines);

    // Size of the bitmap in pixels: the page at the screen's twips per pixel.
    static QSize bitmapSize();

    void CreateBackBuffer();
    void FreeBackBuffer();
    bool hasBackBuffer() const { return !m_back.isNull(); }
    const QImage& backBuffer() const { return m_back; }

    // Renders the whole page. Without a back bitmap the page is drawn straight on the screen by
    // the page's next paint, and the clear-clipboard hint is offered.
    void RenderPage();
    // Renders the page rectangle (twips) again; falls back to RenderPage without a bitmap.
    void RenderRegion(const QRect& twips);
    // Renders objects just added above all others, with the lines ending at them, over the page
    // as last rendered; gives the pixels of RenderPage, which it falls back to where it could not.
    void RenderAdded(const std::vector<ObjectRef>& added);
    // Draws the page (background, objects, lines) on a painter; the back colour only while no
    // back bitmap exists, as the page then shows its own background.
    void drawPage(QPainter& painter, bool withBackground);
    const QImage& paper() const { return m_paper; }

    static void drawLinedPaper(cDraw& d, int pageWidth, int pageHeight);
    // The page rectangle (twips) an object's painting may touch, for rendering a region again.
    static QRect objectExtent(const ObjectPos& Pos);

    // The screen side: the page widget repaints a pixel rectangle, the clear-clipboard label.
    std::function<void(const QRect& pixels)> repaint;
    std::function<bool()> clearClipboardVisible;
    std::function<void(bool)> setClearClipboardVisible;
    std::function<bool()> clipboardHasOwnFormat;

private:
    void render(const QRect& clipPixels);
    void drawOnBackBuffer(const QRect& clipPixels, const std::function<void(QPainter&)>& draw);
    // What the page's background leaves the drawing properties at; paints it when asked.
    void background(cDraw& d, QPainter& painter, bool paint);
    // Whole tiles of the back bitmap holding everything the objects' painting may touch.
    QRegion tilesUnder(const std::vector<ObjectRef>& objects, double twipsPerPixel) const;
    void reportError(long number, const QString& description);

    MainWinState& m_state;
    Objects& m_objects;
    PageLines& m_lines;
    QImage m_back;
    // The lined paper, drawn once with the back buffer and copied under every render: the paper
    // alone would otherwise cost a third of a page's rendering.
    QImage m_paper;
    bool m_rendering = false;
};
