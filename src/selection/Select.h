#pragma once

#include "objects/ObjectTypes.h"
#include "selection/GridSnap.h"
#include "selection/HandleSizing.h"
#include "selection/MovedBatch.h"
#include "selection/NewObjectSizing.h"
#include "selection/ObjectMouseRouter.h"
#include "selection/RubberBand.h"
#include "selection/SelectContext.h"
#include "selection/SelectEvents.h"
#include "selection/SelectionHandles.h"
#include "selection/SelectionLayout.h"
#include "selection/SelectionMover.h"
#include "selection/SelectionSet.h"
#include "selection/SelectionUndo.h"
#include "selection/SelectionVisuals.h"
#include "selection/SizingFrame.h"

#include <QList>
#include <QWidget>
#include <array>
#include <vector>

class PropertyBag;
class SizeHandle;

// The selection control of the map page. Place it as a child of the drawing plane, over the whole
// page: it keeps copies of the selected objects' references, draws the handles, corner marks,
// rubber band, sizing frame and line preview, and reports every change to its one host through
// SelectEvents. Apart from its eight handles it takes no mouse input: presses, moves, wheels and
// drops on the rest of it go on to the plane beneath. All coordinates are page twips.
class Select : public QWidget
{
    Q_OBJECT

public:
    explicit Select(QWidget* parent = nullptr);
    ~Select() override;

    void setEvents(SelectEvents* host) { m_context.host = host; }

    // Properties the host keeps with its settings.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    int Init(int select_width, int select_height);

    bool EnableResize() const { return m_context.EnableResize; }
    void setEnableResize(bool enable) { m_context.EnableResize = enable; }
    int GridX() const { return m_grid.GridX; }
    void setGridX(int New_GridX);
    int GridY() const { return m_grid.GridY; }
    void setGridY(int New_GridY);
    bool UseGrid() const { return m_grid.UseGrid; }
    void setUseGrid(bool New_UseGrid);
    bool HandleDrawEnabled() const { return m_context.HandleDrawEnabled; }
    void setHandleDrawEnabled(bool New_HandleDrawEnabled);
    void SetMinSize(float min_width, float min_height);
    // Whether the handles and corner marks reach the screen at all. The host turns them off for a
    // view that edits nothing; the selection keeps placing and showing them by its own rules
    // meanwhile, so turning them on again shows what those rules say.
    void setHandlesOnScreen(bool on);
    bool handlesOnScreen() const { return m_handlesOnScreen; }

    // The selection set.
    int SelectObject(bool key_down, const ObjectRef& Obj)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_set.SelectObject(key_down, Obj);
    }
    // Selects many objects in one operation, so their marks and handles are reported once.
    void SelectObjects(bool key_down, const std::vector<ObjectRef>& objects)
    {
        const SelectionVisuals::Operation op(m_visuals);
        for (const ObjectRef& o : objects)
            m_set.SelectObject(key_down, o);
    }
    // Holds the reports of marks and handles back while the guard lives, so that many changes
    // made through other components (an undo selecting each restored object) report once.
    [[nodiscard]] SelectionVisuals::Operation holdReports() { return SelectionVisuals::Operation(m_visuals); }
    void SelectObjectEnd()
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_set.SelectObjectEnd();
    }
    void ClearSelectedObjects()
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_set.ClearSelectedObjects();
    }
    int IsObjectSelected(int Object_type, int Object_index) const
    {
        return m_set.IsObjectSelected(Object_type, Object_index);
    }
    int GetNumberOfSelectedObjects() const { return m_set.GetNumberOfSelectedObjects(); }
    int GetSelectedObjects(QList<ObjectRef>& out_Obj, ObjectRef* out_ActiveObj = nullptr) const
    {
        return m_set.GetSelectedObjects(out_Obj, out_ActiveObj);
    }
    ObjectRef GetActiveObject() const { return m_set.GetActiveObject(); }
    void ObjectChanged(const ObjectRef& Obj) { m_set.ObjectChanged(Obj); }
    void ShowHandles()
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_set.ShowHandles();
    }
    void HideHandles()
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_set.HideHandles();
    }

    // Rubber band.
    void AreaInit(float x, float Y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_band.AreaInit(x, Y);
    }
    void AreaMouseMove(float giX, float giY)
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_band.AreaMouseMove(giX, giY);
    }
    void AreaEnd(float giX, float giY)
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_band.AreaEnd(giX, giY);
    }
    static bool IsObjectInsideArea(int Area_X1, int Area_Y1, int Area_X2, int Area_Y2, int Object_left,
                                   int Object_top, int Object_width, int Object_height)
    {
        return RubberBand::IsObjectInsideArea(Area_X1, Area_Y1, Area_X2, Area_Y2, Object_left, Object_top,
                                              Object_width, Object_height);
    }

    // Grid and new objects.
    int CalculateGridX(int coordinate) const { return m_grid.CalculateGridX(coordinate); }
    int CalculateGridY(int coordinate) const { return m_grid.CalculateGridY(coordinate); }
    int InitNewObjectSize(float& x, float& y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_newObject.InitNewObjectSize(x, y);
    }
    void SizeNewObject(int Index, int Button, int Shift, float& x, float& y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_newObject.SizeNewObject(Index, Button, Shift, x, y);
    }
    void SizeNewObjectEnd()
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_newObject.SizeNewObjectEnd();
    }

    // Moves, align, make same size, arrange and undo.
    bool IsObjectInsideLegalDrawingArea(const ObjectPos& Pos) const
    {
        return m_mover.IsObjectInsideLegalDrawingArea(Pos);
    }
    SelectionRect GetSelectionCoordinates() const { return m_set.GetSelectionCoordinates(); }
    int SendSelectionCoordinates(float mousedown_x, float mousedown_y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_mover.SendSelectionCoordinates(mousedown_x, mousedown_y);
    }
    int MoveSelectedObjects(float move_X, float move_Y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_mover.MoveSelectedObjects(move_X, move_Y);
    }
    int Align(int direction)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_layout.Align(direction);
    }
    void MakeSameSize(int direction)
    {
        const SelectionVisuals::Operation op(m_visuals);
        m_layout.MakeSameSize(direction);
    }
    int ArrangeObjects(int DrawWidth, int DrawHeight, int DefaultObjectWidth, int DefaultObjectHeight,
                       bool bUseWidePositioning = false, bool bPositionToTopLeftCorner = false)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_layout.ArrangeObjects(DrawWidth, DrawHeight, DefaultObjectWidth, DefaultObjectHeight,
                                       bUseWidePositioning, bPositionToTopLeftCorner);
    }
    static void CalculateArrangePositionForObjects(int lNumberOfObjects, float x, float y,
                                                   QList<ObjectPos>& out_Pos, int DrawWidth, int DrawHeight,
                                                   int DefaultObjectWidth, int DefaultObjectHeight,
                                                   bool bUseWidePositioning = false);
    bool Undo()
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_undo.Undo();
    }

    // Object mouse events passed on by the host.
    int ObjectMouseDown(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x, float Y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_router.ObjectMouseDown(ActiveTool, Obj, Button, Shift, x, Y);
    }
    int ObjectMouseMove(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x, float Y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_router.ObjectMouseMove(ActiveTool, Obj, Button, Shift, x, Y);
    }
    int ObjectMouseUp(int ActiveTool, const ObjectRef& Obj, int Button, int Shift, float x, float Y)
    {
        const SelectionVisuals::Operation op(m_visuals);
        return m_router.ObjectMouseUp(ActiveTool, Obj, Button, Shift, x, Y);
    }
    bool DragInProgress(float x, float Y) { return m_mover.DragInProgress(x, Y); }

    // What is on screen and in the list, for the host's rendering decisions and for tests.
    const SelectionVisuals& visuals() const { return m_visuals; }
    const QList<SelectionEntry>& selectionList() const { return m_set.list(); }
    int activeIndex() const { return m_set.activeIndex(); }
    int entryCount() const { return m_set.entryCount(); }
    bool handlesFixed() const { return m_handles.handlesFixed(); }
    bool undoAvailable() const { return m_undo.available(); }
    bool lineWindowOpen() const { return m_router.lineWindowOpen(); }
    bool previewLineTimerActive() const { return m_router.previewTimer().isActive(); }
    void TimerPreviewLine_Timer() { m_router.TimerPreviewLine_Timer(); }
    SizeHandle* sizeHandle(int k) const { return m_handleWidgets[k]; }
    // How many times the control has asked to be repainted: once per operation at most.
    int repaintRequests() const { return m_repaintRequests; }

signals:
    // A persisted property changed; the host stores the control's properties again.
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void syncHandleWidgets();
    void repaintArea(const QRect& twips);
    QRect toPixels(const QRect& twips) const;

    // Each part owns its own state; the others ask it. Only this control changes the context.
    SelectContext m_context;
    SelectionVisuals m_visuals;
    GridSnap m_grid;
    SelectionHandles m_handles{m_context, m_visuals};
    SelectionSet m_set{m_context, m_visuals, m_handles};
    MovedBatch m_batch{m_context, m_set};
    SelectionUndo m_undo{m_context, m_set, m_batch};
    SizingFrame m_frame{m_visuals};
    HandleSizing m_handleSizing{m_context, m_set, m_handles, m_frame, m_grid, m_batch, m_undo};
    NewObjectSizing m_newObject{m_context, m_frame, m_grid};
    SelectionMover m_mover{m_context, m_set, m_handles, m_batch, m_grid, m_undo};
    SelectionLayout m_layout{m_context, m_set, m_handles, m_batch, m_undo};
    RubberBand m_band{m_context, m_visuals};
    ObjectMouseRouter m_router{m_context, m_visuals, m_set, m_mover, m_band};
    std::array<SizeHandle*, SelectionVisuals::HandleCount> m_handleWidgets{};
    QRect m_unpainted; // pixels asked to be repainted since the last paint
    int m_repaintRequests = 0;
    bool m_handlesOnScreen = true;
};
