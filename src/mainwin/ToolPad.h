#pragma once

#include <QObject>
#include <QTimer>
#include <array>

struct MainWinState;
class ConnectedObject;
class ManualDrag;
class NewObjects;
class Objects;
class PageRenderer;
class PageView;
class QWidget;
class StyleWindows;
class qvtToolbar;

// The tool-box panel's answers: a tool clicked, right-clicked, double-clicked or dragged out of
// the palette, and the direction pad, whose buttons add an object beside the selected one joined
// by a line and then bring the pointer tool back after a short pause.
class ToolPad : public QObject
{
    Q_OBJECT
public:
    static constexpr int PointerPause = 250; // ms

    struct Parts
    {
        const MainWinState& state;
        Objects& objects;
        PageView& view;
        PageRenderer& renderer;
        StyleWindows& styleWindows;
        NewObjects& newObjects;
        ConnectedObject& connected;
        ManualDrag& drag;
    };
    explicit ToolPad(const Parts& parts);
    // The pad's four toolbars and the greyed picture over them.
    void setPad(const std::array<qvtToolbar*, 4>& pad, QWidget* cover);

    void ToolClicked(int toolId, int Button);
    void ToolDoubleClicked(int toolId, int Button);
    // A pad button by its key ("NW" ... "W"), and a right click on the pad or its cover.
    void ButtonClick(const QString& ButtonKey);
    void ButtonRightClick();
    // The tool the pad uses for a kind of new object; -1 for a kind the palette has no tool for.
    static int toolForObjectType(int objectType);
    static int directionOfKey(const QString& key);

signals:
    // The default style window (1 lines, 3 links, 2 objects).
    void defaultsWindowRequested(int show);
    void clearSelectionsRequested();
    // The page's pointer: a cross while a tool draws.
    void planeCursorRequested(bool cross);
    // The page's interaction state the mediator keeps: the active tool, and the tool also shown
    // on the palette.
    void activeToolRequested(int tool);
    void selectToolRequested(int tool);
    void creatingByDragRequested(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts m_p;
    QTimer m_timerToolToPointer;
    QWidget* m_cover = nullptr;
};
