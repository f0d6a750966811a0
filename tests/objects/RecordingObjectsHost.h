#pragma once

#include "objects/Objects.h"

#include <QStringList>

// Records every event of the object store as one line of text.
class RecordingObjectsHost : public ObjectsEvents
{
public:
    QStringList events;

    void LoadObject(int Object_type, int Index) override
    {
        events << QStringLiteral("LoadObject %1 %2").arg(Object_type).arg(Index);
    }
    void ChangeObject(ObjectRef& Obj, int BorderStyle, int BorderWidth, ColorValue BorderColor,
                      const QString& Text, ColorValue BackColor, ColorValue ForeColor, int Alignment,
                      int TextStyle, const QString& FontName, int FontSize, bool Bold, bool Italic,
                      bool Strikethru, bool Underline) override
    {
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
};
