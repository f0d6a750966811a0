#pragma once

#include "ObjectTypes.h"

// What the object store tells its host. Every event is raised synchronously; `Obj` is the store's
// own reference (except in ObjectMouseUp, where it is a copy taken just before the event), and the
// host may call back into the store from any handler.
class ObjectsEvents
{
public:
    virtual ~ObjectsEvents() = default;

    virtual void ObjectDragOver(float /*X*/, float /*Y*/) {}
    virtual void ObjectMouseDown(ObjectRef& /*Obj*/, int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/)
    {
    }
    virtual void ObjectMouseMove(ObjectRef& /*Obj*/, int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/)
    {
    }
    virtual void ObjectMouseUp(ObjectRef& /*Obj*/, int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void LoadObject(int /*Object_type*/, int /*Index*/) {}
    virtual void UndoObject(ObjectRef& /*Obj*/) {}
    virtual void UndoObjectEnd() {}
    virtual void MoveResizeObject(ObjectRef& /*Obj*/, bool& /*Resize*/, bool& /*AlreadyLoaded*/) {}
    virtual void ShowObject(ObjectRef& /*Obj*/, bool& /*bShow*/) {}
    virtual void ChangeObject(ObjectRef& /*Obj*/, int /*ObjectBorderStyle*/, int /*ObjectBorderWidth*/,
                              ColorValue /*ObjectBorderColor*/, const QString& /*ObjectText*/,
                              ColorValue /*ObjectTextBackColor*/, ColorValue /*ObjectTextForeColor*/,
                              int /*ObjectTextAlignment*/, int /*ObjectTextStyle*/,
                              const QString& /*ObjectFontName*/, int /*ObjectFontSize*/,
                              bool /*ObjectFontBold*/, bool /*ObjectFontItalic*/,
                              bool /*ObjectFontStrikethru*/, bool /*ObjectFontUnderline*/)
    {
    }
    virtual void ChangeObjectText(ObjectRef& /*Obj*/, QString& /*sNewText*/) {}
    virtual void RefreshScreen() {}
    virtual void SetObjectID(ObjectRef& /*Obj*/) {}
};
