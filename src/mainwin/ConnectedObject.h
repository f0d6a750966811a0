#pragma once

#include "objects/ObjectTypes.h"

#include <QObject>
#include <QRect>

struct MainWinState;
class ManualDrag;
class NewObjects;
class Objects;
class PageLines;
class Select;

// A new object beside the selected one, joined to it by a line: what the direction pad and the
// Ctrl+keypad keys make. Directions 0 NW, 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W.
class ConnectedObject : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        const MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        NewObjects& newObjects;
        ManualDrag& drag; // its pause of drag-over scrolling follows a placement
    };
    explicit ConnectedObject(const Parts& parts) : m_p(parts) {}

    // Where the new object goes for a source object, a size and a direction; the gaps are a
    // quarter of the default width across and a third of the default height (at least 630) down.
    static ObjectPos placeBeside(const ObjectPos& source, int width, int height, int direction,
                                 int defaultWidth, int defaultHeight);
    // Mode 2 selects the new object; any other mode keeps the selection on the source. The new
    // object's slot, or 0 when none was made (no selection, bad direction, off the drawing area).
    int AddConnectedObject(int direction, int mode);

signals:
    // The page is to be copied to the screen again with its guide lines.
    void planeRefreshRequested();
    // The page rectangle (twips) to render again: the new line, drawn over what lies under it.
    void pageRegionChanged(const QRect& twips);

private:
    Parts m_p;
};
