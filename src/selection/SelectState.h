#pragma once

#include "objects/ObjectTypes.h"
#include "selection/SelectEvents.h"
#include "selection/SelectionTypes.h"

#include <QList>

// The member state the parts of the selection control share. The selection list always holds at
// least one entry: when nothing is selected, a placeholder at index 0.
struct SelectState
{
    QList<SelectionEntry> SelectionList{SelectionEntry{}};
    int lEntryCount = 0;
    int lActiveIndex = 0; // kept when the list is emptied
    ObjectRef ActiveObjCopy;
    ObjectRef HandleObj; // the rectangle the handles were last placed on
    bool bHandlesVisible = false;
    bool bHandlesFixed = false;
    bool bFixedHandleLook = false;
    QList<bool> PassiveMarksShown{false, false};

    float MinWidth = 0;
    float MinHeight = 0;
    int lPlaneWidth = 0;
    int lPlaneHeight = 0;
    bool bInitDone = false;
    bool HandleDrawEnabled = true;
    bool EnableResize = true;

    QList<SelectionEntry> UndoList;
    bool bUndoAvailable = false;

    SelectionRect SelectionBounds;
    int lSelectedAtEnd = 0;

    int lDragStartX = 0;
    int lDragStartY = 0;
    int lGrabOffsetX = 0;
    int lGrabOffsetY = 0;
    bool bDragMoved = false;
    int lMoveCounter = 0; // shared by the rubber band and the line-tool preview

    SelectEvents* host = nullptr;

    SelectEvents& events() const
    {
        static SelectEvents nobody;
        return host ? *host : nobody;
    }
    bool isSelected(int entry) const
    {
        return entry >= 0 && entry < SelectionList.size() &&
               SelectionList[entry].State == EntryState::Selected;
    }
    bool passiveMarksShown(int entry) const
    {
        return entry >= 0 && entry < PassiveMarksShown.size() && PassiveMarksShown[entry];
    }
    void setPassiveMarksShown(int entry, bool shown)
    {
        if (entry < 0)
            return;
        while (PassiveMarksShown.size() <= entry)
            PassiveMarksShown.append(false);
        PassiveMarksShown[entry] = shown;
    }
};
