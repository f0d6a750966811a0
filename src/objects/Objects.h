#pragma once

#include "ObjectTypes.h"
#include "ObjectsEvents.h"

#include "base/GeneralFunctions.h"
#include "xml/XmlDocument.h"

class cDraw;

#include <QRectF>
#include <deque>
#include <memory>
#include <vector>

class frmLink;
class QWidget;

// The objects of the open page, as records in slots. An object's identity is its slot index; the
// last slot is always a spare one. Every change is reported to the host through ObjectsEvents.
class Objects
{
public:
    explicit Objects(ObjectsEvents* host = nullptr);
    void setHost(ObjectsEvents* host) { m_host = host; }

    // Life cycle and creation
    void Init(int select_width, int select_height);
    void Reset();
    void SetObjectDefaultSize(int Width, int Height);
    int CreateObject(int ObjectType, int ObjectAttributes, const ObjectPos& Pos, bool bGenerateGuid);
    int LinkAttribute() const { return m_linkDefaults.Attributes; }

    // The default style of new objects
    ColorValue ObjectBorderColor() const { return m_defaults.BorderColor; }
    void setObjectBorderColor(ColorValue New_ObjectBorderColor)
    {
        m_defaults.BorderColor = New_ObjectBorderColor;
    }
    int ObjectBorderStyle() const { return m_defaults.BorderStyle; }
    void setObjectBorderStyle(int New_ObjectBorderStyle) { m_defaults.BorderStyle = New_ObjectBorderStyle; }
    int ObjectBorderWidth() const { return m_defaults.BorderWidth; }
    void setObjectBorderWidth(int New_ObjectBorderWidth) { m_defaults.BorderWidth = New_ObjectBorderWidth; }
    ColorValue ObjectTextBackColor() const { return m_defaults.BackColor; }
    void setObjectTextBackColor(ColorValue New_ObjectTextBackColor)
    {
        m_defaults.BackColor = New_ObjectTextBackColor;
    }
    ColorValue ObjectTextForeColor() const { return m_defaults.ForeColor; }
    void setObjectTextForeColor(ColorValue New_ObjectTextForeColor)
    {
        m_defaults.ForeColor = New_ObjectTextForeColor;
    }
    int ObjectTextAlignment() const { return m_defaults.TextAlignment; }
    void setObjectTextAlignment(int New_ObjectTextAlignment)
    {
        m_defaults.TextAlignment = New_ObjectTextAlignment;
    }
    int ObjectTextStyle() const { return m_defaults.TextStyle; }
    void setObjectTextStyle(int New_ObjectTextStyle) { m_defaults.TextStyle = New_ObjectTextStyle; }
    QString ObjectFontName() const { return m_defaults.FontName; }
    void setObjectFontName(const QString& New_ObjectFontName) { m_defaults.FontName = New_ObjectFontName; }
    int ObjectFontSize() const { return m_defaults.FontSize; }
    void setObjectFontSize(int New_ObjectFontSize) { m_defaults.FontSize = New_ObjectFontSize; }
    bool ObjectFontBold() const { return m_defaults.FontBold; }
    void setObjectFontBold(bool New_ObjectFontBold) { m_defaults.FontBold = New_ObjectFontBold; }
    bool ObjectFontItalic() const { return m_defaults.FontItalic; }
    void setObjectFontItalic(bool New_ObjectFontItalic) { m_defaults.FontItalic = New_ObjectFontItalic; }
    bool ObjectFontStrikethru() const { return m_defaults.FontStrikethru; }
    void setObjectFontStrikethru(bool New_ObjectFontStrikethru)
    {
        m_defaults.FontStrikethru = New_ObjectFontStrikethru;
    }
    bool ObjectFontUnderline() const { return m_defaults.FontUnderline; }
    void setObjectFontUnderline(bool New_ObjectFontUnderline)
    {
        m_defaults.FontUnderline = New_ObjectFontUnderline;
    }
    int ObjectDefaultWidth() const { return m_defaults.DefaultWidth; }
    void setObjectDefaultWidth(int New_ObjectDefaultWidth)
    {
        m_defaults.DefaultWidth = New_ObjectDefaultWidth;
    }
    int ObjectDefaultHeight() const { return m_defaults.DefaultHeight; }
    void setObjectDefaultHeight(int New_ObjectDefaultHeight)
    {
        m_defaults.DefaultHeight = New_ObjectDefaultHeight;
    }
    int ObjectDefaultType() const { return m_defaults.DefaultType; }
    void setObjectDefaultType(int New_ObjectDefaultType) { m_defaults.DefaultType = New_ObjectDefaultType; }

    // Queries and accessors. Indexed calls outside the slots throw ZlError 9; the checked ones throw
    // 522 unless the slot is live or being moved.
    void GetObjectData(int ObjectIndex, ObjectRef& out_Obj) const;
    LinkData GetLink(int Index) const;
    // carriesLink of a live object; false for any other index.
    bool CarriesLink(int Index) const;
    int GetObjectID(int ObjectType, int Object_index) const;
    int GetObjectType(int Object_index) const;
    QString GetText(int ObjectType, int Index) const;
    void SetText(int ObjectType, int Index, const QString& NewText);
    void SetLink(int ObjectType, int Index, const QString& NewLink);
    int GetNumberOfObjects() const;
    int GetObjectIndexies(int ObjectType, std::vector<int>& out_Indexies) const;
    SelectionRect GetMinMaxCoordinates() const;
    void NotifyLastFileName(const QString& sFileName);
    QString DocumentFolder() const { return m_documentFolder; }

    // Stacking order: between the two calls the page writer puts the listed objects last (to
    // front) or first (to back).
    int BringToXBegin(const std::vector<ObjectRef>& SelectedObj, bool bBringToFront);
    void BringToXEnd();

    // Hit testing, mouse routing, moving and snapping (ObjectsHitTest.cpp). Coordinates are twips.
    int GetObjectOnXY(float X, float Y, ObjectRef& out_Obj) const;
    bool MouseDown(int Button, int Shift, float& X, float& Y, int ObjectIndex);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void ObjectMovedOrResized(const std::vector<ObjectRef>& Obj, int lNumberOfData);
    void FixCoordinatesAccordingToOtherObjects(float& X, float& Y, const std::vector<ObjectRef>& Obj) const;

    // Deleting with one level of undo (ObjectsDelete.cpp)
    void ObjectsDeleted(const std::vector<ObjectRef>& Obj, int lNumberOfData);
    void DeleteObjectWithoutUndoOption(int ObjectIndex);
    void UndoOff();
    void Undo();

    // Copies of records, pasting and duplicating (ObjectsCopy.cpp)
    int GetFullCopyOfData(std::vector<ObjectRecord>& out_ObjectData) const;
    void GetFullCopyOfSelectedData(const std::vector<ObjectRef>& SelectedObj,
                                   std::vector<ObjectRecord>& out_ObjectData, int modX, int modY) const;
    void PasteData(const std::vector<ObjectRecord>& CopyOfObjects, std::vector<ObjectRef>& out_NewObj,
                   int modX, int modY);
    void PasteData(std::vector<ObjectRecord>&& CopyOfObjects, std::vector<ObjectRef>& out_NewObj, int modX,
                   int modY);
    int Duplicate(const std::vector<ObjectRef>& SelectedObj, std::vector<ObjectRef>& out_NewObj,
                  bool bGenerateGuids);

    // Style operations and search (ObjectsStyleOps.cpp); link checks (ObjectsLinkCheck.cpp)
    void UseDefaults(const std::vector<ObjectRef>& SelectedObj);
    void UseObjectAsDefaultsForOtherObjects(int ObjectIndex);
    void MakeSame(int eMakeSame, const std::vector<ObjectRef>& SelectedObj, const ObjectRef& ActiveObj);
    bool FindText(const QString& sText, ObjectRef& out_Obj, int PreviousIndex, bool bMatchCase,
                  bool bSearchForText, bool bSearchForAddress, bool bSearchForCustomXml) const;
    bool GetNextObject(int Index, ObjectRef& out_NextObj) const;
    bool LinkExist(const QString& sAddress, const QString& sPath) const;
    bool CheckBrokenLinks(const QString& sCurrentSaveName, std::vector<ObjectRecord>& out_ObjectData);

    // Painting onto a drawing the caller has begun (ObjectsPaint.cpp). Objects wholly outside the
    // painter's clip region are skipped without changing a pixel.
    void PrintObjects(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                      int modX, int modY, bool bIsWeb);
    // The objects from firstSlot on as a full pass paints them over the ones before, which it
    // leaves as they are.
    void printObjectsFrom(cDraw& d, int firstSlot, bool bIsWeb);
    // The page rectangle (twips) holding everything the object's painting may touch.
    QRectF paintedBox(int index, double twipsPerPixel) const;
    // The box an object's text is laid out in, at the screen's twips per pixel.
    void PositionText(int ObjectType, const ObjectPos& Pos, ObjectPos& outTextPosition, bool bLinkNoIcon,
                      double twipsPerPixelX = GeneralFunctions::kDocumentTwipsPerPixel,
                      double twipsPerPixelY = GeneralFunctions::kDocumentTwipsPerPixel) const;
    // The icon path of a link object's address.
    QString LinkIconPath(const QString& address) const;
    // The icon path of a link: a run link shows its program's icon, the file following it starts,
    // never that of its whole text, which names no file.
    QString LinkIconPath(const LinkData& link) const;

    // Object and Link elements of the page document
    void GenerateXMLObjectsDefaultsAndObjects(XmlDocument& doc, XmlNode element1, bool GenerateDefaults,
                                              bool bGenerateGuids);
    void GenerateXMLObjectsFromStructure(XmlDocument& doc, XmlNode element1,
                                         const std::vector<ObjectRecord>& fullObj) const;
    void ParseXMLObjectsToStructure(XmlDocument& doc, XmlNode eObjects,
                                    std::vector<ObjectRecord>& fullObj) const;
    void ParseXMLSingleObjectToStructure(XmlDocument& doc, XmlNode eObject, ObjectRecord& fullObj) const;

    // The slots, for painting and the document writers; the last one is the spare.
    int SlotCount() const { return static_cast<int>(m_slots.size()); }
    const ObjectRecord& Slot(int index) const;

    bool modified = false;
    // The object style window's "Preview Color" and "Preview Font" boxes, remembered between
    // openings for the life of the store (1 checked).
    int PreviewColor = 1;
    int PreviewFont = 1;

private:
    // The text colour and font that new objects of one family take.
    struct TextDefaults
    {
        ColorValue ForeColor = 0;
        QString FontName;
        int FontSize = 0;
        bool FontBold = false;
        bool FontItalic = false;
        bool FontStrikethru = false;
        bool FontUnderline = false;
    };
    struct ObjectDefaults : TextDefaults
    {
        ColorValue BorderColor = 0;
        int BorderStyle = 0;
        int BorderWidth = 0;
        ColorValue BackColor = 0;
        int TextAlignment = 0;
        int TextStyle = 0;
        int DefaultWidth = 0;
        int DefaultHeight = 0;
        int DefaultType = 0;
    };
    struct LinkDefaults : TextDefaults
    {
        int Type = 0;
        int TargetAction = 0;
        QString TargetFrame;
        int Attributes = 0;
    };

    ObjectRecord& slotAt(int index);
    const ObjectRecord& liveSlotAt(int index) const;
    int allocateSlot(int objectType);
    void raiseChangeObject(ObjectRecord& r);
    static void applyTextDefaults(ObjectRecord& r, const TextDefaults& d);
    // Takes a record in as a new live object in a new slot; -1 when a handler emptied the store.
    int addCopy(ObjectRecord source, int dx, int dy, std::vector<ObjectRef>& out_NewObj, std::size_t i);
    void paintObject(cDraw& d, const ObjectRecord& r, int modX, int modY, bool bIsWeb);
    void printObjects(cDraw& d, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj, int modX,
                      int modY, bool bIsWeb, int firstSlot);
    // The text widths painting has measured, kept from pass to pass (ObjectsPaint.cpp).
    struct MeasureMemory;
    std::shared_ptr<MeasureMemory> m_measureMemory;

    ObjectsEvents* m_host;
    ObjectsEvents m_noHost;
    ObjectsEvents& host() { return m_host ? *m_host : m_noHost; }

    // A deque keeps references to existing slots valid while a handler makes the store grow.
    std::deque<ObjectRecord> m_slots;
    unsigned m_slotGeneration = 0; // changes whenever the slots are emptied or grow
    unsigned m_resetCount = 0;     // changes whenever the slots are emptied
    int m_creationCounter = 0;
    ObjectRef m_pressed;
    bool m_undoPending = false;
    int m_zOrderMode = 0; // 0 none, 1 to front, 2 to back
    std::vector<ObjectRef> m_zOrderList;
    ObjectDefaults m_defaults;
    LinkDefaults m_linkDefaults;
    QString m_documentFolder;

    // The property dialogs (ObjectsStyleWindow.cpp). Index -1 or -4 edits the object default
    // style, -2 the objects of Obj together, -3 the link default style, anything else the object
    // in that slot. mainwin is the dialogs' parent and the window they stay inside; without it
    // the screen stands in. True when a confirmed dialog changed the page.
public:
    bool ShowObjectStyleWindow(int Index, const std::vector<ObjectRef>& Obj, bool bBrowserMode,
                               double mainwin_left, double mainwin_top, const QString& sAddStr,
                               const QString& sPreviousAddress, bool bEnableCustomXML,
                               QWidget* mainwin = nullptr);

private:
    friend class ObjectStyleWindow;
    // Copies a confirmed link dialog into the object in slot Index; false when it was cancelled.
    bool ApplyLinkWindowResult(frmLink& linkWindow, int Index, bool bEnableCustomXML);
};
