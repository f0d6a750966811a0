#pragma once

class frmMainWin;

// Connects the canvas classes (the page mediator with its mouse routing, drag, new objects and
// tool pad, the command state and the busy switch) to the window's panes and to each other.
namespace CanvasWiring {
void wire(frmMainWin& w);
}
