/*
 * Turns the callbacks of ObjectsEvents into lines of text, so that a test can compare what the
 * store raised, and in what order, with plain strings. Each override appends one line to the
 * shared list, beginning with the event's name and followed by its arguments; the three mouse
 * events go through one private formatter. No override writes to its reference parameters, so the
 * recorder observes the store without steering it. A test reads the whole list, or filters it by
 * event name.
 */
#pragma once

#include "objects/Objects.h"

#include <QStringList>

// Records every event of the object store as one line of text.
class RecordingObjectsHost : public ObjectsEvents
{
public:
    // Grows in call order and is not cleared here, so a test that wants the events of one step
    // alone has to empty it first.
    QStringList events;

    void ObjectMouseDown(ObjectRef& Obj, int Button, int Shift, float X, float Y) override
    {
        mouse("ObjectMouseDown", Obj, Button, Shift, X, Y);
    }
    void ObjectMouseMove(ObjectRef& Obj, int Button, int Shift, float X, float Y) override
    {
        mouse("ObjectMouseMove", Obj, Button, Shift, X, Y);
    }
    void ObjectMouseUp(ObjectRef& Obj, int Button, int Shift, float X, float Y) override
    {
        mouse("ObjectMouseUp", Obj, Button, Shift, X, Y);
    }
    void UndoObject(ObjectRef& Obj) override { events << QStringLiteral("UndoObject %1").arg(Obj.Bs.Index); }
    void UndoObjectEnd() override { events << QStringLiteral("UndoObjectEnd"); }
    void MoveResizeObject(ObjectRef& Obj, bool& Resize, bool& AlreadyLoaded) override
    {
        // Both flags are written as 0 or 1 as they stand on entry; leaving them unchanged means
        // the store carries on with its own values.
        events << QStringLiteral("MoveResizeObject %1 %2 %3")
                      .arg(Obj.Bs.Index)
                      .arg(int(Resize))
                      .arg(int(AlreadyLoaded));
    }
    void ShowObject(ObjectRef& Obj, bool& bShow) override
    {
        events << QStringLiteral("ShowObject %1 %2").arg(Obj.Bs.Index).arg(int(bShow));
    }
    void RefreshScreen() override { events << QStringLiteral("RefreshScreen"); }
    void SetObjectID(ObjectRef& Obj) override
    {
        events << QStringLiteral("SetObjectID %1 id=%2").arg(Obj.Bs.Index).arg(Obj.Bs.ID);
    }
    // The events whose text begins with one of the given words.
    QStringList only(const QStringList& names) const
    {
        // Compares the whole first word, so asking for "UndoObject" does not also return
        // "UndoObjectEnd". The order of the recorded events is kept, whatever the order of the
        // names.
        QStringList out;
        for (const QString& e : events)
            if (names.contains(e.section(QLatin1Char(' '), 0, 0)))
                out << e;
        return out;
    }

    void LoadObject(int Object_type, int Index) override
    {
        events << QStringLiteral("LoadObject %1 %2").arg(Object_type).arg(Index);
    }
    void ChangeObject(ObjectRef& Obj, int BorderStyle, int BorderWidth, ColorValue BorderColor,
                      const QString& Text, ColorValue BackColor, ColorValue ForeColor, int Alignment,
                      int TextStyle, const QString& FontName, int FontSize, bool Bold, bool Italic,
                      bool Strikethru, bool Underline) override
    {
        // Colours appear in hexadecimal without a prefix, other numbers in decimal. The four flags
        // run together as bold, italic, strikethru, underline: bold and underlined text gives
        // "flags=1001".
        events << QStringLiteral("ChangeObject %1 type=%2 border=%3/%4/%5 text='%6' back=%7 fore=%8 align=%9 "
                                 "style=%10 font=%11/%12 flags=%13%14%15%16")
                      .arg(Obj.Bs.Index)
                      .arg(Obj.Bs.ObjectType)
                      .arg(BorderStyle)
                      .arg(BorderWidth)
                      .arg(BorderColor, 0, 16)
                      .arg(Text)
                      .arg(BackColor, 0, 16)
                      .arg(ForeColor, 0, 16)
                      .arg(Alignment)
                      .arg(TextStyle)
                      .arg(FontName)
                      .arg(FontSize)
                      .arg(int(Bold))
                      .arg(int(Italic))
                      .arg(int(Strikethru))
                      .arg(int(Underline));
    }

private:
    void mouse(const char* event, const ObjectRef& Obj, int Button, int Shift, float X, float Y)
    {
        // Coordinates use the general number format, so 12.0 is written as "12" and 12.5 as
        // "12.5"; expected strings must leave out trailing zeros.
        events << QStringLiteral("%1 %2 %3 %4 %5 %6")
                      .arg(QLatin1String(event))
                      .arg(Obj.Bs.Index)
                      .arg(Button)
                      .arg(Shift)
                      .arg(X)
                      .arg(Y);
    }
};
