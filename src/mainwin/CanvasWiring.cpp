#include "CanvasWiring.h"

#include "BusySwitch.h"
#include "CommandState.h"
#include "DrawPlane.h"
#include "PageMediator.h"
#include "ToolPad.h"
#include "frmMainWin.h"

#include "selection/Select.h"

void CanvasWiring::wire(frmMainWin& w)
{
    PageMediator& m = w.mediator();
    m.toolPad().setPad({w.tbDirections(0), w.tbDirections(1), w.tbDirections(2), w.tbDirections(3)},
                       w.picDirectionDisabled());

    CommandState& c = w.commands();
    c.setStatusText = [&w](const QString& s) { w.SetStatusText(s); };
    c.selectedObjectCount = [&w] { return w.SelectStorage()->GetNumberOfSelectedObjects(); };
    c.objectCount = [&w] { return w.ObjectStorage().GetNumberOfObjects(); };
    c.clearSelectedObjects = [&w] { w.SelectStorage()->ClearSelectedObjects(); };
    c.objectsUndoOff = [&w] { w.ObjectStorage().UndoOff(); };

    BusySwitch& b = w.busy();
    b.setWidgets({w.drawPlane(), w.Toolbar1(), w.Toolbar2(), w.ToolBox1(), w.LinkAddress()});
    b.updatePasteMenu = [&w] { w.UpdatePasteMenu(); };
}
