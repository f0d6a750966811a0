#pragma once

#include <QObject>
#include <QTimer>
#include <array>

class PageMediator;
class QWidget;
class qvtToolbar;

// The tool-box panel's answers: a tool clicked, right-clicked, double-clicked or dragged out of
// the palette, and the direction pad, whose buttons add an object beside the selected one joined
// by a line and then bring the pointer tool back after a short pause.
class ToolPad : public QObject
{
    Q_OBJECT
public:
    static constexpr int PointerPause = 250; // ms

    explicit ToolPad(PageMediator& mediator);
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageMediator& m_m;
    QTimer m_timerToolToPointer;
    QWidget* m_cover = nullptr;
};
