/*
 * Divides a fifth of the diagonal by the ratio of long to short side, adds 15 pixels, then cuts
 * larger results by a tenth.
 */
#include "RoundCorner.h"

#include <cmath>

namespace {

double baseCorner(int w, int h)
{
    // A zero side yields 0 here, which avoids dividing by it.
    const double a = w > h ? (h != 0 ? double(w) / h : 0.0) : (w != 0 ? double(h) / w : 0.0);
    if (a == 0.0)
        return 0.0;
    return std::sqrt(double(w) * w + double(h) * h) / 5.0 / a;
}

} // namespace

double RoundCorner::twips(int w, int h, double screenTwipsPerPixel)
{
    double c = baseCorner(w, h) + 15.0 * screenTwipsPerPixel;
    if (c > 200.0)
        c *= 0.9;
    return c;
}

double RoundCorner::pixels(int w, int h)
{
    // For 40 x 30: 7.5 + 15 = 22.5, above 20, so 20.25.
    double c = baseCorner(w, h) + 15.0;
    if (c > 20.0)
        c *= 0.9;
    return c;
}
