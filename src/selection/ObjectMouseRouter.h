#pragma once

#include "objects/ObjectTypes.h"

#include <QObject>
#include <QTimer>

struct SelectContext;
class RubberBand;
class SelectionVisuals;
class SelectionSet;
class SelectionMover;

// The object store's mouse events as the host passes them on: a press selects, a move far enough
// starts a selection drag; with the line tool a preview line follows the pointer and the release
// asks the host for a connector line. x and Y are twips relative to the object's top-left corner.
class ObjectMouseRouter : public QObject
{
public:
    ObjectMouseRouter(const SelectContext& context, SelectionVisuals& visuals, SelectionSet& set,
                      SelectionMover& mover, RubberBand& band);

    // 1 a preview line was started, 6 the press selected.
    int ObjectMouseDown(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x, float Y);
    // 2 the preview line moved, 3 DrawLineWindow was raised, 0 otherwise.
    int ObjectMouseMove(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x, float Y);
    // 1 a line-tool release was handled, 0 otherwise.
    int ObjectMouseUp(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x, float Y);

    // The short window after a line-tool release, in which the next object move reports
    // DrawLineWindow, is over. The timer calls this.
    void TimerPreviewLine_Timer();
    bool lineWindowOpen() const { return m_lineWindowOpen; }
    const QTimer& previewTimer() const { return m_timerPreviewLine; }

private:
    const SelectContext& m_context;
    SelectionVisuals& m_visuals;
    SelectionSet& m_set;
    SelectionMover& m_mover;
    RubberBand& m_band;

    float m_downX = 0;
    float m_downY = 0;
    ObjectRef m_lineSourceObj;
    bool m_lineWindowOpen = false;
    bool m_inObjectMouseDown = false;
    QTimer m_timerPreviewLine;
};
