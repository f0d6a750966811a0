#pragma once

#include "objects/Objects.h"

#include <QList>
#include <QRect>
#include <vector>

class cDraw;

// The object store as the window uses it: the store itself plus hit testing, the mouse routing
// into object events, moves, snapping to neighbours and painting. The routines the store does not
// offer yet are done here on its public records, so the window calls one place for all of them.
class PageObjects
{
public:
    explicit PageObjects(Objects& store) : m_store(store) {}
    void setEvents(ObjectsEvents* host) { m_host = host; }
    Objects& store() { return m_store; }
    const Objects& store() const { return m_store; }

    // The newest live object that holds the page point; -1 for none.
    int GetObjectOnXY(float x, float y) const;
    // Presses the object at the point (ObjectIndex < 0) or the given one and raises
    // ObjectMouseDown with object-relative coordinates; true when an object was pressed.
    bool MouseDown(int Button, int Shift, float X, float Y, int ObjectIndex = -1);
    void MouseMove(int Button, int Shift, float X, float Y);
    bool MouseUp(int Button, int Shift, float X, float Y);
    bool hasPressedObject() const { return m_pressed >= 0; }
    void releasePress() { m_pressed = -1; }

    // Each object takes its whole rectangle by its slot.
    void ObjectMovedOrResized(const QList<ObjectRef>& Obj, int lNumberOfData);
    void FixCoordinatesAccordingToOtherObjects(float& X, float& Y, const QList<ObjectRef>& Obj) const;
    int GetFullCopyOfData(std::vector<ObjectRecord>& out_ObjectData) const;
    void UndoOff() {}

    // Paints the live objects (or only the listed ones) in slot order, shifted by modX and modY.
    // Objects wholly outside the painter's clip are skipped: the pixels stay the same.
    void PrintObjects(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                      int modX, int modY, bool bIsWeb) const;
    // The page rectangle an object's painting may touch, for partial re-rendering.
    static QRect paintExtent(const ObjectPos& Pos);

private:
    void printObject(cDraw& d, const ObjectRecord& r, int modX, int modY, bool bIsWeb) const;
    ObjectsEvents& host()
    {
        static ObjectsEvents none;
        return m_host ? *m_host : none;
    }

    Objects& m_store;
    ObjectsEvents* m_host = nullptr;
    int m_pressed = -1;
};
