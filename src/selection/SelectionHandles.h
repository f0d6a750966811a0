#pragma once

#include "objects/ObjectTypes.h"

struct SelectState;
class SelectionVisuals;

// Places, shows and hides the active object's eight handles and the other entries' corner marks.
// Nothing is shown or hidden while HandleDrawEnabled is off; placing still happens.
class SelectionHandles
{
public:
    SelectionHandles(SelectState& state, SelectionVisuals& visuals);

    void PlaceMiddleHandles(int x1, int y1, int x2, int y2);
    // Resize handles outside HandleObj's rectangle, touching it.
    void PlaceHandlesAroundRect();
    // Fixed handles inside the object's rectangle; they do not resize it.
    void PlaceFixedHandles(const ObjectRef& obj);
    void PlacePassiveHandles(int entry, const ObjectPos& pos);
    void UseResizeHandleLook();
    void UseFixedHandleLook();
    void ShowResizeHandles(const ObjectRef& obj);

    void ShowActiveHandles(int attributes);
    void HideActiveHandles();
    void ShowPassiveHandles(int entry, int attributes);
    void HidePassiveHandles(int entry);
    void ShowHandles();
    void HideHandles();

    // The sizing frame's coordinates as the handles around a rectangle give them.
    int frameTopFromHandles() const;
    int frameBottomFromHandles() const;
    int frameLeftFromHandles() const;
    int frameRightFromHandles() const;

private:
    SelectState& m_state;
    SelectionVisuals& m_visuals;
};
