#pragma once

// The places and sizes of the window's panes in twips, as the layout leaves them. A step that
// cannot run (no room) keeps the earlier values, so the layout works on the previous geometry.
struct PaneGeometry
{
    int DrawBaseLeft = 1080;
    int DrawBaseTop = 480;
    int DrawBaseWidth = 7650;
    int DrawBaseHeight = 7155;
    int picToolBoxTop = 360;
    int VScrollLeft = 0;
    int VScrollTop = 0;
    int VScrollWidth = 240;
    int VScrollHeight = 0;
    int HScrollLeft = 0;
    int HScrollTop = 0;
    int HScrollWidth = 0;
    int HScrollHeight = 240;
    int VScrollMin = 0;
    int VScrollMax = 0;
    int HScrollMin = 0;
    int HScrollMax = 0;
    int maskLeft = 0;
    int maskTop = 0;
    int LinkAddressLeft = 0;
    int LinkAddressWidth = 0;
    int Toolbar2Left = 0;
    int Toolbar2Width = 0;
    int picAnimLeft = 0;
    int picAnimWidth = 300;
};

// What the layout reads besides the geometry.
struct LayoutInput
{
    int Width = 0;       // the window's outer width, twips
    int ScaleHeight = 0; // its client height, twips
    bool toolBarVisible = true;
    bool toolBoxVisible = true;
    bool statusBarVisible = false;
    int statusBarHeight = 375;
    int iThemeMargin = 0;
    int planeWidth = 30000;
    int planeHeight = 18000;
};

namespace PaneLayout {
constexpr int ToolBarHeight = 495;
constexpr int ToolBoxWidth = 1140;
constexpr int StatusBarHeight = 375;
constexpr int MaskSize = 240;
constexpr int SmallChange = 195;
constexpr int LargeChange = 750;
// Steps 2 to 14 of the resize: places the panes and sets the scroll ranges.
void apply(const LayoutInput& in, PaneGeometry& g);
} // namespace PaneLayout
