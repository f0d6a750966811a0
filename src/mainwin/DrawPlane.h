#pragma once

#include <QWidget>
#include <array>

struct MainWinState;
class PageRenderer;
class PlaneMouse;

// A dotted guide line on the page (the printable area).
class MarginLine : public QWidget
{
public:
    explicit MarginLine(bool vertical, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_vertical;
};

// The page: 30000 x 18000 twips at 15 twips per pixel, scrolled inside its viewport by negative
// offsets. It paints by copying the off-screen bitmap and routes its mouse input to the window.
class DrawPlane : public QWidget
{
    Q_OBJECT
public:
    DrawPlane(MainWinState& state, PageRenderer& renderer, QWidget* parent = nullptr);
    void setMouseSink(PlaneMouse* sink) { m_sink = sink; }

    // The frame dragged with a manual drag (twips); hidden when not dragging.
    QWidget* DragRect() const { return m_dragRect; }
    void placeDragRect(const QRect& twips);
    // The two printable-area guides: 0 the lower edge, 1 the right edge of the first printer page.
    MarginLine* lineMargin(int i) const { return m_lineMargin[i]; }
    void placeMarginLines(int W, int H);

    static QPointF toTwips(const QPointF& pixels);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    MainWinState& m_state;
    PageRenderer& m_renderer;
    PlaneMouse* m_sink = nullptr;
    QWidget* m_dragRect = nullptr;
    std::array<MarginLine*, 2> m_lineMargin{};
};
