#pragma once

#include "objects/ObjectTypes.h"

#include <QPoint>
#include <QString>
#include <vector>

struct MainWinState;
class CommandState;
class Objects;
class PageLines;
class PageRenderer;
class QWidget;
class Select;

// Opens the style windows of objects, links and lines, and of their defaults, at the main window's
// corner. Rendering waits while one is open; a window that changed the page renders it again and
// ends the one level of Undo.
class StyleWindows
{
public:
    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        PageRenderer& renderer;
        CommandState& commands;
        QWidget& window; // the parent of the windows, whose corner they open at
    };
    explicit StyleWindows(const Parts& parts) : m_p(parts) {}

    // The window of the object in a slot, or with index -2 of the several objects in list. `typed`
    // starts the text with what was typed. With reselect the object is selected again before the
    // page renders: its window may have changed its size.
    bool showObject(int index, const std::vector<ObjectRef>& list, bool customXml, const QString& typed = {},
                    bool reselect = false);
    // The window of the selected lines.
    bool showLines(bool customXml, const QString& typed = {});
    // The default styles of new objects (-1), links (-3) or the tool box's object (-4); nothing on
    // the page changes.
    bool showObjectDefaults(int index, bool customXml);
    // The default style of new lines; selected lines take it too and are rendered again.
    bool showLineDefaults(bool customXml);

private:
    QPoint corner() const;
    void changed();

    Parts m_p;
};
