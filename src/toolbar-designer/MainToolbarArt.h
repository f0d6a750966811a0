#pragma once

#include <QImage>
#include <QString>

// The button pictures of the main window's toolbars, drawn pixel-exact (no smoothing, so that no
// pixel is a blend with the mask colour around the drawing).
namespace MainToolbarArt {

// A navigation picture by key ("Back", "Forward", "Up", "Stop", "Refresh", "Home", "Open", "Save",
// "Go"): coloured for the hover look, grey otherwise, on the given mask colour.
QImage navigation(const QString& key, bool hover, QRgb mask);
// A 16 x 16 black arrow of the direction pad ("NW", "N", "NE", "W", "E", "SW", "S", "SE").
QImage direction(const QString& key, QRgb mask);

} // namespace MainToolbarArt
