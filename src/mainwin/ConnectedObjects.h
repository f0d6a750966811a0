#pragma once

#include <QString>

class frmMainWin;

// A new object beside the selected one, joined to it by a line: what Ctrl with the numeric keypad
// and the direction pad make.
class ConnectedObjects
{
public:
    explicit ConnectedObjects(frmMainWin& w) : m_w(w) {}

    // Directions as on the pad: 0 NW, 1 N, 2 NE, 3 E, 4 SE, 5 S, 6 SW, 7 W. With mode 2 the new
    // object becomes the selection, otherwise the selection stays. The new object's slot, or 0
    // when none was made (a beep when it would leave the page).
    int AddConnectedObject(int direction, int mode);
    // The direction of a pad button's key ("NW", "N", ...); -1 for any other key.
    static int directionOfKey(const QString& key);

private:
    frmMainWin& m_w;
};
