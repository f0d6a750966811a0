#pragma once

#include "objects/ObjectTypes.h"

class Select;

// What the host runs for every object of the page after a rubber band.
namespace SelectPublic {

// Adds the object to the selection when it meets the area and is not selected yet; an object
// already selected is left as it is.
void ToggleSelectionInArea(Select& selection, const ObjectRef& Obj, int X1, int Y1, int X2, int Y2);

} // namespace SelectPublic
