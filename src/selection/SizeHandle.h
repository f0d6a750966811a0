#pragma once

#include <QWidget>

class HandleSizing;
class SelectionVisuals;

// One of the eight sizing handles: a navy square in a white border that takes its own mouse input
// and passes it on in twips.
class SizeHandle : public QWidget
{
public:
    SizeHandle(int index, HandleSizing& sizing, SelectionVisuals& visuals, QWidget* parent);

    int index() const { return m_index; }
    // The resize look shows the sizing arrow of the handle's direction, the fixed look the default
    // pointer.
    void setFixedLook(bool fixed);
    // A hidden handle that is being dragged stays on screen, invisible, until its release: a hidden
    // widget would lose the rest of its own drag.
    void setShown(bool shown);
    bool isShown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_index;
    HandleSizing& m_sizing;
    SelectionVisuals& m_visuals;
    bool m_shown = false;
    bool m_pressed = false;
    bool m_fixedLook = false;
};
