#pragma once

#include "objects/ObjectTypes.h"
#include "xml/XmlDocument.h"

#include <QRect>
#include <QString>
#include <vector>

class cDraw;
class QWidget;

// What the window asks of the lines control. The window talks to the lines only through this,
// so the control plugs in behind one class; without it a page simply has no lines.
class PageLines
{
public:
    virtual ~PageLines() = default;
    virtual QWidget* widget() { return nullptr; }
    virtual void Init(int /*select_width*/, int /*select_height*/) {}
    virtual bool PlaneClick(int& /*Button*/, int& /*Shift*/, float& /*x*/, float& /*Y*/) { return false; }
    // A double click on the page: a line at the point gets its style window.
    virtual void PlaneDblClick(float& /*x*/, float& /*Y*/) {}
    // A pop-up menu opened by a click on the page has closed.
    virtual void popupMenuClosed() {}
    // Copies the lines between copied objects to their copies.
    virtual int Duplicate(const std::vector<ObjectRef>& /*oldObj*/, const std::vector<ObjectRef>& /*newObj*/,
                          bool /*bGenerateGuids*/)
    {
        return 0;
    }
    virtual void PrintLines(cDraw& /*DstPicObj*/, bool /*OnlySelected*/,
                            const std::vector<ObjectRef>& /*SelectedObj*/, int /*modX*/, int /*modY*/)
    {
    }
    virtual void ObjectMovedOrResized(const std::vector<ObjectRef>& /*Obj*/, int /*lNumberOfData*/) {}
    virtual void DrawLine(int /*UserLineID*/, const ObjectRef& /*srcObj*/, const ObjectRef& /*dstObj*/,
                          bool /*bSelectLine*/, bool /*bGenerateGuid*/)
    {
    }
    virtual void ClearSelectedLines(bool /*bSendMenuEvents*/ = false) {}
    virtual int GetNumberOfSelectedLines() const { return 0; }
    virtual int GetNumberOfLines() const { return 0; }
    virtual void setKeyControlDown(bool /*down*/) {}
    virtual void LineClickOperations(int /*InternalIndex*/, int /*Button*/, bool /*bDoubleClickCheck*/) {}
    virtual void UndoOff() {}
    virtual void Undo() {}
    // The lines ending at deleted objects go with them (and come back with Undo).
    virtual int ObjectDeleted(const std::vector<ObjectRef>& /*Obj*/, int /*lNumberOfData*/) { return 0; }
    virtual void DeleteSelectedLines() {}
    // Selects the lines joined to an object; which_connections picks which of them.
    virtual int GetConnections(int /*Object_type*/, int /*Object_index*/, int /*which_connections*/)
    {
        return 0;
    }
    virtual bool ShowLineStyleWindow(bool /*bShowLineDefaults*/, bool /*bBrowserMode*/, float /*left*/,
                                     float /*top*/, const QString& /*sAddStr*/, bool /*bEnableCustomXML*/,
                                     QWidget* /*mainwin*/)
    {
        return false;
    }
    // Adds the lines of a page document; their ends move from the objects as read to the new ones.
    virtual void loadLines(XmlDocument& /*doc*/, XmlNode /*root*/,
                           const std::vector<ObjectRecord>& /*readObjects*/,
                           const std::vector<ObjectRef>& /*newObjects*/)
    {
    }
    // The page rectangle (twips) that the lines ending at these object slots cover when painted.
    virtual QRect linesExtent(const std::vector<int>& /*objectIndexes*/) const { return {}; }
    // The lines in slots from..to-1 as PrintLines paints them; two calls over adjoining ranges paint
    // what one call over both paints.
    virtual void printLineSlots(cDraw& /*d*/, int /*from*/, int /*to*/) {}
    // The first slot of the shown lines ending at these object slots when every shown line from
    // there on does; the slot count when none does; -1 when other lines lie among them.
    virtual int firstLineOf(const std::vector<int>& /*objectIndexes*/) const { return 0; }
    // Whether a shown line before slot `before` paints a text that may reach into the page
    // rectangle (twips).
    virtual bool textLineMeets(const QRectF& /*area*/, int /*before*/) const { return false; }
};
