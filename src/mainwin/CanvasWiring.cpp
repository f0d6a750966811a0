/*
 * Hands the window's panes to the mediator's tool pad, the command state and the busy switch, once
 * the panes exist.
 */
#include "CanvasWiring.h"

#include "BusySwitch.h"
#include "CommandState.h"
#include "DrawPlane.h"
#include "MainPanes.h"
#include "PageMediator.h"
#include "ToolPad.h"

#include "objects/Objects.h"
#include "selection/Select.h"
#include "selection/ToolBox.h"
#include "toolbar/qvtToolbar.h"

#include <QComboBox>

void CanvasWiring::wire(const Parts& p)
{
    MainPanes& panes = p.panes;
    p.mediator.toolPad().setPad(panes.tbDirections, panes.picDirectionDisabled);

    // SelectStorage and drawPlane are dereferenced here, so both must be created before wire is
    // called.
    p.commands.setPage({*panes.SelectStorage, p.objects, p.lines, *panes.drawPlane});

    p.busy.setWidgets({panes.drawPlane, panes.Toolbar1, panes.Toolbar2, panes.ToolBox1, panes.LinkAddress});
}
