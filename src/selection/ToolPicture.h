#pragma once

#include <QWidget>

class ToolBox;

// One tool's picture on the palette; it takes the mouse input for its tool.
class ToolPicture : public QWidget
{
public:
    ToolPicture(int toolId, ToolBox& box, QWidget* parent);

    int toolId() const { return m_toolId; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_toolId;
    ToolBox& m_box;
};
