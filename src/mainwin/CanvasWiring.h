#pragma once

class BusySwitch;
class CommandState;
class Objects;
class PageLines;
class PageMediator;
struct MainPanes;

// Connects the canvas classes (the page mediator with its mouse routing, drag, new objects and
// tool pad, the command state and the busy switch) to the window's panes and to each other.
namespace CanvasWiring {
struct Parts
{
    MainPanes& panes;
    Objects& objects;
    PageLines& lines;
    PageMediator& mediator;
    CommandState& commands;
    BusySwitch& busy;
};
void wire(const Parts& p);
} // namespace CanvasWiring
