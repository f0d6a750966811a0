#include "CanvasWiring.h"

#include "BusySwitch.h"
#include "CommandState.h"
#include "DrawPlane.h"
#include "MainPanes.h"
#include "PageMediator.h"
#include "ToolPad.h"
#include "WindowOps.h"

#include "objects/Objects.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QComboBox>

void CanvasWiring::wire(const Parts& p)
{
    MainPanes& panes = p.panes;
    p.mediator.toolPad().setPad(panes.tbDirections, panes.picDirectionDisabled);
    WindowOps& window = p.window;
    p.mediator.updatePrintableAreaLines = [&window] { window.UpdatePrintableAreaLines(); };

    CommandState& c = p.commands;
    Select& select = *panes.SelectStorage;
    Objects& objects = p.objects;
    c.selectedObjectCount = [&select] { return select.GetNumberOfSelectedObjects(); };
    c.objectCount = [&objects] { return objects.GetNumberOfObjects(); };
    c.clearSelectedObjects = [&select] { select.ClearSelectedObjects(); };
    c.objectsUndoOff = [&objects] { objects.UndoOff(); };

    p.busy.setWidgets({panes.drawPlane, panes.Toolbar1, panes.Toolbar2, panes.ToolBox1, panes.LinkAddress});
}
