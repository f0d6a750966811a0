#pragma once

// The size of the ellipse that rounds each corner of a rounded rectangle w wide and h high: a
// longer, thinner shape gets a smaller corner, a larger shape a larger one.
namespace RoundCorner {

// In twips, on a screen of the given twips per pixel.
double twips(int w, int h, double screenTwipsPerPixel);
// In pixels, for shapes drawn in pixels.
double pixels(int w, int h);

} // namespace RoundCorner
