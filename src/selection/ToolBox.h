#pragma once

#include "base/Colors.h"
#include "selection/ToolBoxEvents.h"

#include <QWidget>
#include <array>

class PropertyBag;
class ToolPicture;

// The tool palette: eight tool pictures in a column, the active one on a grey field. It reports
// clicks, double clicks and drags out of a tool to its host and remembers whether Ctrl was held at
// the last release; what a tool does is the host's business.
class ToolBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ToolCount = 8;
    static constexpr ColorValue BackColor = 0xCC6600u;  // red 0, green 102, blue 204
    static constexpr ColorValue FrameGrey = 0xC0C0C0u;  // a frame's border at rest
    static constexpr ColorValue FrameHover = 0xFFFFFFu; // the border under the pointer
    static constexpr ColorValue ActiveFill = 0xC8C8C8u; // RGB(200,200,200)

    explicit ToolBox(QWidget* parent = nullptr);

    void setEvents(ToolBoxEvents* host) { m_host = host; }

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Clears every frame and makes the pointer the active tool.
    void Init();
    void EnableToolbox(bool bEnable);
    // Every frame except frame Index gets its resting border colour back; -1 resets all.
    void ResetShadow(int Index = -1);
    int ActiveTool() const { return m_activeTool; }
    // An id outside the tools is ignored: the active tool always names one of them.
    void setActiveTool(int New_ActiveTool);
    bool CtrlDown() const { return m_toolCtrlDown; }

    // The frames as they stand, for tests and the host's look checks. An id outside the tools
    // has no frame: not filled, no border, the resting colour, no picture.
    bool frameFilled(int toolId) const { return isTool(toolId) && m_frames[toolId].filled; }
    bool frameBorderShown(int toolId) const { return isTool(toolId) && m_frames[toolId].border; }
    ColorValue frameBorderColor(int toolId) const
    {
        return isTool(toolId) ? m_frames[toolId].borderColor : FrameGrey;
    }
    ToolPicture* toolPicture(int toolId) const { return isTool(toolId) ? m_pictures[toolId] : nullptr; }
    static bool isTool(int toolId) { return toolId >= 0 && toolId < ToolCount; }

    QSize sizeHint() const override;

signals:
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Frame
    {
        bool filled = false;
        bool border = true;
        ColorValue borderColor = FrameGrey;
    };

    void pictureMouseDown(int toolId, int button, float x, float y);
    void pictureDoubleClick(int toolId);
    void pictureMouseMove(int toolId, int buttons, float x, float y);
    void pictureMouseUp(int toolId, int button, int shift);
    void ClearToolFrames();
    void setFrameFilled(int toolId, bool filled);
    void setFrameBorderColor(int toolId, ColorValue color);
    QRect frameRect(int toolId) const;
    ToolBoxEvents& events() const;

    ToolBoxEvents* m_host = nullptr;
    std::array<ToolPicture*, ToolCount> m_pictures{};
    std::array<Frame, ToolCount> m_frames{};
    int m_activeTool = 0;
    bool m_toolCtrlDown = false;
    int m_downX = 0;
    int m_downY = 0;
    int m_downButton = 0;
    bool m_doubleClicked = false;
};
