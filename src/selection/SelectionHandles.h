#pragma once

#include "objects/ObjectTypes.h"

struct SelectContext;
class SelectionVisuals;

// Places, shows and hides the active object's eight handles and the other entries' corner marks.
// Nothing is shown or hidden while HandleDrawEnabled is off; placing still happens. Whether they
// show and which look the handles have is what the visuals say.
class SelectionHandles
{
public:
    SelectionHandles(const SelectContext& context, SelectionVisuals& visuals);

    void PlaceMiddleHandles(int x1, int y1, int x2, int y2);
    // Resize handles outside HandleObj's rectangle, touching it.
    void PlaceHandlesAroundRect();
    // The same around a new rectangle for HandleObj.
    void PlaceHandlesAroundRect(const ObjectPos& pos);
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

    // The sizing frame's coordinates as the handles around a rectangle give them.
    int frameTopFromHandles() const;
    int frameBottomFromHandles() const;
    int frameLeftFromHandles() const;
    int frameRightFromHandles() const;

    // Fixed handles (inside an object, not resizing it) or resize handles.
    bool handlesFixed() const { return m_handlesFixed; }
    // The rectangle the handles were last placed on.
    const ObjectRef& handleObj() const { return m_handleObj; }

private:
    const SelectContext& m_context;
    SelectionVisuals& m_visuals;
    ObjectRef m_handleObj;
    bool m_handlesFixed = false;
};
