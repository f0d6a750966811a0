#pragma once

#include <QWidget>

// One tool's picture on the palette. It takes the mouse input for its tool and reports it in its
// own twips, buttons and shift bits as MouseCode.
class ToolPicture : public QWidget
{
    Q_OBJECT

public:
    ToolPicture(int toolId, QWidget* parent);

    int toolId() const { return m_toolId; }

signals:
    void mousePressed(int toolId, int button, float x, float y);
    void doubleClicked(int toolId);
    void mouseMoved(int toolId, int buttons, float x, float y);
    void mouseReleased(int toolId, int button, int shift);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_toolId;
};
