#pragma once

#include <QPointer>
#include <functional>

class frmFind;
class frmMainWin;

// Find and Find Next: the Find window keeps the search between uses; the next hit after the
// selected object (or line) is selected, round to the start once, or "Can not find" is said.
// With the window's Lines box ticked the line texts are searched too, after the objects.
class FindCommands
{
public:
    explicit FindCommands(frmMainWin& w);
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

    frmMainWin& m_w;
    QPointer<frmFind> m_find;
};
