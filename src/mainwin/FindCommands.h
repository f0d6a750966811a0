#pragma once

#include <QPointer>
#include <functional>

class Flow;
class MainMenus;
class Objects;
class PageView;
class QWidget;
class Select;
class frmFind;

// Find and Find Next: the Find window keeps the search between uses; the next hit after the
// selected object (or line) is selected, round to the start once, or "Can not find" is said.
// With the window's Lines box ticked the line texts are searched too, after the objects. What is
// found is scrolled into view.
class FindCommands
{
public:
    struct Parts
    {
        Objects& objects;
        Flow& flow;
        Select& select;
        MainMenus& menus;
        PageView& view;  // scrolled to show what was found
        QWidget& window; // the parent of the Find window and of the message
    };
    explicit FindCommands(const Parts& parts) : m_p(parts) {}
    ~FindCommands();
    void wire();

    void Find();
    void FindNext();
    // The one Find window of the run; made again after its close box closed it.
    frmFind& findWindow();

private:
    // Searches from the current selection: Find's rule (after the one selected object, else from
    // the first), or with findNext Find Next's (after the active object).
    void search(bool findNext);

    Parts m_p;
    QPointer<frmFind> m_find;
};
