#pragma once

#include "base/Colors.h"

#include <QColor>

// Colour values as painted on this desktop: a plain value is its red, green and blue; a system
// colour is looked up in the application palette.
namespace SystemColors {

// The colour to paint with where what it is drawn on follows the desktop's palette: the program's
// own controls. System colours resolve through the application palette.
QColor toQColor(ColorValue c);

// The colour to paint with on a ground that stays light whatever the desktop's palette: a page
// (white unless it stores a colour, its objects filled white unless they store one) and all that
// is drawn on it, its printouts and pictures, the previews of its colours in the properties
// windows, and the main window's light panes and toolbars. A system colour resolves through the
// application palette while that palette is light, and as on a light desktop otherwise, so that it
// stands out from its ground as much as it does there.
QColor onLightGround(ColorValue c);

} // namespace SystemColors
