#pragma once

#include "objects/ObjectTypes.h"

#include <QObject>
#include <QSize>
#include <QString>

struct MainWinState;
class CommandState;
class Objects;
class PageLines;
class PageRenderer;
class QWidget;
class Select;

// Turns a tool into a new object: the shapes, the text and the link, and for the new-page tool a
// new page file made from the shipped template with a link to it relative to the open page.
class NewObjects : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        const MainWinState& state;
        Objects& objects;
        PageLines& lines;
        Select& select;
        PageRenderer& renderer;
        CommandState& commands;
        QWidget& window; // the parent of the save dialog and the message
    };
    explicit NewObjects(const Parts& parts) : m_p(parts) {}

    // The size of a new link object in twips (81 x 69 pixels).
    static int LinkIconWidth();
    static int LinkIconHeight();

    // The object of a tool at Pos; its slot, or 0 when nothing was made (0 is also the first
    // slot: createForTool tells the two apart).
    int CreateNewObject(ObjectPos Pos, int tool, bool bSelect);
    // The same, -1 when nothing was made.
    int createForTool(ObjectPos Pos, int tool, bool bSelect);
    int CreateAndSelectObject(int ObjectType, int Attributes, const ObjectPos& Pos, bool bSelect);
    // The size (twips) a tool gives a new object: the link tools an icon's, the others the
    // default object size.
    QSize sizeForTool(int tool) const;

    // Where the template of a new page lives.
    static QString templatePath();
    // Whether the rectangle lies on the page (0..30000 x 0..18000 twips).
    static bool insidePlane(const ObjectPos& Pos);

signals:
    // The page is to be copied to the screen again with its guide lines.
    void planeRefreshRequested();

private:
    int newPageAndLink(const ObjectPos& Pos, bool bSelect);

    Parts m_p;
};
