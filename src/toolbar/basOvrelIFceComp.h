#pragma once

class qvpPaintEffects;

// What all toolbars of the process share: the paint-effects object and the count of live toolbars.
namespace basOvrelIFceComp {

// nullptr until the first EnsurePaintEffects, and again after the last toolbar has ended.
qvpPaintEffects* SharedPaintEffects();
void EnsurePaintEffects();
int ToolbarInstanceCount();
// A toolbar counts itself in when it starts and out when it ends; the last one out releases the
// shared object.
void ToolbarStarted();
void ToolbarEnded();

} // namespace basOvrelIFceComp
