/*
 * Stands between the page and a Flow control in both directions: the PageLines overrides carry
 * calls in, the FlowEvents overrides carry events out. The object hooks itself up to Flow when
 * constructed, while the mediator is supplied afterwards through setMediator. Placing widget()
 * under a parent hands Flow's ownership to that parent.
 */
#pragma once

#include "PageLines.h"

#include "lines/Flow.h"
#include "lines/FlowEvents.h"

#include <QPointer>

class PageMediator;

// The lines control `Flow1` behind the window's port, and its events on to the page mediator.
class FlowLines : public PageLines, public FlowEvents
{
public:
    FlowLines();
    ~FlowLines() override;
    // The mediator is not owned. It must stay alive while Flow can raise events, or be replaced by
    // null, which silences them.
    void setMediator(PageMediator* mediator) { m_mediator = mediator; }
    // Usable only while Flow exists: once its parent has deleted it, this would dereference null.
    Flow& flow() { return *m_flow; }

    // The same object as flow(), but returned as a pointer that becomes null after Flow is gone.
    QWidget* widget() override;
    void Init(int select_width, int select_height) override;
    bool PlaneClick(int& Button, int& Shift, float& x, float& Y) override;
    void PlaneDblClick(float& x, float& Y) override;
    void popupMenuClosed() override;
    int Duplicate(const std::vector<ObjectRef>& oldObj, const std::vector<ObjectRef>& newObj,
                  bool bGenerateGuids) override;
    void PrintLines(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj, int modX,
                    int modY) override;
    void ObjectMovedOrResized(const std::vector<ObjectRef>& Obj, int lNumberOfData) override;
    void DrawLine(int UserLineID, const ObjectRef& srcObj, const ObjectRef& dstObj, bool bSelectLine,
                  bool bGenerateGuid) override;
    void ClearSelectedLines(bool bSendMenuEvents = false) override;
    int GetNumberOfSelectedLines() const override;
    int GetNumberOfLines() const override;
    void setKeyControlDown(bool down) override;
    void LineClickOperations(int InternalIndex, int Button, bool bDoubleClickCheck) override;
    void UndoOff() override;
    void Undo() override;
    int ObjectDeleted(const std::vector<ObjectRef>& Obj, int lNumberOfData) override;
    void DeleteSelectedLines() override;
    int GetConnections(int Object_type, int Object_index, int which_connections) override;
    bool ShowLineStyleWindow(bool bShowLineDefaults, bool bBrowserMode, float left, float top,
                             const QString& sAddStr, bool bEnableCustomXML, QWidget* mainwin) override;
    void loadLines(XmlDocument& doc, XmlNode root, const std::vector<ObjectRecord>& readObjects,
                   const std::vector<ObjectRef>& newObjects) override;
    QRect linesExtent(const std::vector<int>& objectIndexes) const override;
    void printLineSlots(cDraw& d, int from, int to) override;
    // Returns a slot number, the slot count for no marked line, or -1 when the lines do not stand
    // together at the end; test for -1 before using it as a range start.
    int firstLineOf(const std::vector<int>& objectIndexes) const override;
    bool textLineMeets(const QRectF& area, int before) const override;

    // FlowEvents
    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText) override;
    // Button and Shift are references and are passed on as such, not as copies.
    void LineClicked(int InternalLineID, int& Button, int& Shift) override;
    void LineDoubleClicked(int InternalLineID) override;
    // Only the line numbers are used; the user ID and the four object lists are ignored.
    void Connections(std::vector<std::int32_t>& InternalLineID, int UserLineID,
                     std::vector<std::int32_t>& srcObject_type, std::vector<std::int32_t>& srcObject_Index,
                     std::vector<std::int32_t>& destObject_type,
                     std::vector<std::int32_t>& destObject_Index) override;

private:
    // A QPointer, so that the destructor can tell whether the parent has deleted Flow already and
    // does not delete it twice.
    QPointer<Flow> m_flow; // owned by its parent widget once placed on the page, else here
    PageMediator* m_mediator = nullptr;
};
