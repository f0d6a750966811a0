/*
 * Computes the places, sizes and scroll ranges of the window's panes from its size and the bars
 * shown. The order counts: the drawing area comes first because the scroll bars, their ranges and
 * the mask are derived from it. The geometry is both input and output, so what a step skips keeps
 * its earlier value.
 */
#include "PaneLayout.h"

#include "base/GeneralFunctions.h"

#include <algorithm>
#include <cstdint>

using GeneralFunctions::roundHalfEven;

namespace {
// Scroll values live in 16 bits; a range end outside them is clamped rather than wrapped.
int to16(int v)
{
    return std::clamp(v, 0, int(INT16_MAX));
}
} // namespace

void PaneLayout::apply(const LayoutInput& in, PaneGeometry& g)
{
    g.DrawBaseLeft = in.toolBoxVisible ? 1080 : 30;
    g.DrawBaseTop = in.toolBarVisible ? 510 : 30;
    g.picToolBoxTop = g.DrawBaseTop;

    const int h = roundHalfEven(double(in.ScaleHeight) - g.DrawBaseTop - 15 -
                                (in.statusBarVisible ? in.statusBarHeight : 0));
    if (h > 0) {
        g.DrawBaseHeight = h;
        const int v = roundHalfEven(double(h) - g.HScrollHeight - 60 + 45);
        if (v > 0)
            g.VScrollHeight = v + 30;
    }

    // The 1050 added without the tool box is the distance the left edge moves, 1080 to 30: a width
    // of 9000 gives 7780 with it and 8830 without.
    const int w = roundHalfEven(double(in.Width) - 1220) + (in.toolBoxVisible ? 0 : 1050);
    if (in.Width > 0) {
        g.DrawBaseWidth = w;
        g.HScrollWidth = w - g.VScrollWidth - 60 + 75;
    }
    g.VScrollLeft = g.DrawBaseWidth - g.VScrollWidth - in.iThemeMargin;
    g.HScrollTop = g.DrawBaseHeight - g.HScrollHeight;

    if (in.ScaleHeight - 1500 > in.planeHeight) {
        g.VScrollMin = 0;
        g.VScrollMax = 0;
    } else {
        // For example, 18000 - 7155 + 240 + 60 gives 11145; a negative result becomes 0.
        g.VScrollMax = to16(in.planeHeight - g.DrawBaseHeight + g.VScrollWidth + 60);
    }
    if (in.Width - 450 > in.planeWidth) {
        g.HScrollMin = 0;
        g.HScrollMax = 0;
    } else {
        g.HScrollMax = to16(in.planeWidth - g.DrawBaseWidth + g.HScrollHeight + 60);
    }
    g.maskLeft = g.HScrollWidth;
    g.maskTop = g.HScrollTop;

    const int a = roundHalfEven(double(in.Width) - g.LinkAddressLeft - g.Toolbar2Width - g.picAnimWidth -
                                180 - in.iThemeMargin);
    if (a < 1)
        return;
    g.LinkAddressWidth = a;
    g.Toolbar2Left = g.LinkAddressLeft + g.LinkAddressWidth + 30;
    g.picAnimLeft = g.Toolbar2Left + g.Toolbar2Width + 15;
}
