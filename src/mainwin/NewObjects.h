#pragma once

#include "objects/ObjectTypes.h"

#include <QSize>
#include <QString>

class PageMediator;

// Turns a tool into a new object: the shapes, the text and the link, and for the new-page tool a
// new page file made from the shipped template with a link to it relative to the open page.
class NewObjects
{
public:
    explicit NewObjects(PageMediator& mediator) : m_m(mediator) {}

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

private:
    int newPageAndLink(const ObjectPos& Pos, bool bSelect);

    PageMediator& m_m;
};
