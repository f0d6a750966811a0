#pragma once

#include "PaneLayout.h"

#include <QSize>
#include <array>

struct MainWinState;
class DrawPlane;
class PageRenderer;
class PageView;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
class Select;
class ToolBox;
class qvtToolbar;

// The panes of the main window and the controls on them: the tool bar strip with Toolbar1, the
// address box, Toolbar2 and the lamp; the tool box with the palette, the direction pad under its
// cover, the search filter and the link labels; the viewport with the page; the status strip.
// The toolbars take their shipped settings, or captions when those cannot be read.
struct MainPanes
{
    QWidget* client = nullptr;
    QWidget* picToolBar = nullptr;
    qvtToolbar* Toolbar1 = nullptr;
    QLabel* lblAddress = nullptr;
    QComboBox* LinkAddress = nullptr;
    qvtToolbar* Toolbar2 = nullptr;
    QLabel* picAnim = nullptr;
    QWidget* picToolBox = nullptr;
    ToolBox* ToolBox1 = nullptr;
    QWidget* picDirection = nullptr;
    std::array<qvtToolbar*, 4> tbDirections{};
    QWidget* picDirectionDisabled = nullptr;
    QLineEdit* txtFilter = nullptr;
    // The tool box's link labels.
    QLabel* lblFilter = nullptr;
    QLabel* lblFileExplorer = nullptr;
    QLabel* lblWebBrowser = nullptr;
    QLabel* lblMyComputer = nullptr;
    QLabel* lblClearClipboard = nullptr;
    PageView* DrawBase = nullptr;
    DrawPlane* drawPlane = nullptr;
    Select* SelectStorage = nullptr;
    QWidget* StatusBar = nullptr;

    // Builds the panes on a client widget of the window; the lines control goes on the page
    // under the selection control.
    void build(QWidget* window, MainWinState& state, PageRenderer& renderer, QWidget* linesControl);
    // What the layout reads of the tool bar strip: where the address box starts, Toolbar2's width.
    void placeAddressLabel(PaneGeometry& g);
    // Puts the panes where the layout says (twips at 15 per pixel).
    void place(const PaneGeometry& g);
    // The smallest client area (pixels) at which the panes stay usable: the tool bar strip whole
    // with room to read an address, the tool box beside a piece of the page, the status strip.
    QSize minimumClientSize() const;

private:
    void buildToolbars();
    int addressLabelWidth() const;
};
