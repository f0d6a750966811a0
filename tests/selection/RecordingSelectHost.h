/*
 * Stands in for the program that hosts the selection control, so tests can see what the control
 * tells it. An event is first written to the log as text, then its arguments are kept if it
 * carries data, and last the matching hook runs if one is set. Tests usually act on the control,
 * call take and compare the lines, which also empties the log for the next step. Arguments kept
 * from an event stay until the next event of that kind, even after take.
 */
#pragma once

#include "selection/SelectEvents.h"

#include <QStringList>
#include <functional>

// A host that writes every event of the selection control down, one line each, and keeps the last
// arguments of the events that carry data. Hooks let a test answer or call back.
class RecordingSelectHost : public SelectEvents
{
public:
    QStringList log;
    // Replaced as a whole by each MoveResizeObject event, not added to, so these three describe
    // the latest one.
    QList<ObjectRef> movedObj;
    QList<bool> movedResize;
    // -1 means that no such event has come yet, which differs from an event with zero objects.
    int movedCount = -1;
    QList<ObjectRef> snapObj;
    // The references let this hook change the point the control goes on with; an empty hook leaves
    // it as it was.
    std::function<void(float&, float&)> answerSnap;
    std::function<void(ObjectPos&)> answerNewObject;
    // Runs inside the control's own call, so a test can call back into the control while it is
    // still busy.
    std::function<void()> onEnableMenus;
    std::function<void(int, int, int, int)> onSizeOfSelectionArea;
    std::function<void()> onMoveResize;

    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
    // Only the EnableMenus lines, taken out of the log.
    QStringList takeMenus()
    {
        QStringList menus;
        // take empties the whole log, so the lines of other events are lost here and not just
        // filtered out.
        for (const QString& line : take()) {
            if (line.startsWith(QLatin1String("EnableMenus")))
                menus << line;
        }
        return menus;
    }

    void MovingObjectIsCoordinateOK(float& x, float& Y, const QList<ObjectRef>& Obj) override
    {
        // Written before the hook answers, so the line shows the point the control asked about and
        // not the corrected one.
        log << QStringLiteral("MovingObjectIsCoordinateOK(%1,%2)").arg(x).arg(Y);
        snapObj = Obj;
        if (answerSnap)
            answerSnap(x, Y);
    }
    void DrawLineGraphics(const ObjectRef& srcObj) override
    {
        log << QStringLiteral("DrawLineGraphics(%1)").arg(srcObj.Bs.Index);
    }
    void DrawLineWindow(const ObjectRef& srcObj, const ObjectRef& dstObj) override
    {
        log << QStringLiteral("DrawLineWindow(%1,%2)").arg(srcObj.Bs.Index).arg(dstObj.Bs.Index);
    }
    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText, int NumberOfSelected) override
    {
        log << QStringLiteral("EnableMenus(%1,%2,\"%3\",%4)")
                   .arg(lSelection)
                   .arg(lUndoStatus)
                   .arg(sUndoText)
                   .arg(NumberOfSelected);
        if (onEnableMenus)
            onEnableMenus();
    }
    void SizeOfSelectionArea(int X1, int Y1, int X2, int Y2) override
    {
        log << QStringLiteral("SizeOfSelectionArea(%1,%2,%3,%4)").arg(X1).arg(Y1).arg(X2).arg(Y2);
        if (onSizeOfSelectionArea)
            onSizeOfSelectionArea(X1, Y1, X2, Y2);
    }
    void SizeOfNewObject(ObjectPos& Pos) override
    {
        // The log holds the size as the control proposed it; a change by the hook does not show in
        // the line.
        log << QStringLiteral("SizeOfNewObject(%1,%2,%3,%4)")
                   .arg(Pos.Left)
                   .arg(Pos.Top)
                   .arg(Pos.Width)
                   .arg(Pos.Height);
        if (answerNewObject)
            answerNewObject(Pos);
    }
    void SelectionCoordinates(int X1, int Y1, int X2, int Y2) override
    {
        log << QStringLiteral("SelectionCoordinates(%1,%2,%3,%4)").arg(X1).arg(Y1).arg(X2).arg(Y2);
    }
    void BeginResizeOrSelection() override { log << QStringLiteral("BeginResizeOrSelection"); }
    void MoveResizeObject(const QList<ObjectRef>& Obj, const QList<bool>& Resize, int lNumberOfData) override
    {
        log << QStringLiteral("MoveResizeObject(%1)").arg(lNumberOfData);
        // The arguments are stored before the hook runs, so the hook can already read them.
        movedObj = Obj;
        movedResize = Resize;
        movedCount = lNumberOfData;
        if (onMoveResize)
            onMoveResize();
    }
    void ObjectSelectionChanged(const ObjectRef& Obj, bool bSelected) override
    {
        log << QStringLiteral("ObjectSelectionChanged(%1,%2)")
                   .arg(Obj.Bs.Index)
                   .arg(bSelected ? "true" : "false");
    }
};
