#pragma once

#include "platform/MsgBox.h"

#include <QObject>
#include <QTimer>

struct ObjectRef;
class FolderMaps;
class PageLoader;
class frmMainWin;

// Following the link of a link object: map pages and folders open as the next page, web addresses
// go to the default browser, everything else is opened or run through the shell. The links of a
// page that is not trusted open web and mail addresses and map pages freely; anything else asks
// first, a run link always, and no folder map is made for them.
class LinkFollower : public QObject
{
    Q_OBJECT
public:
    LinkFollower(frmMainWin& w, PageLoader& loader, FolderMaps& maps);

    // The double click on a link object (and the context menu's Open).
    void followLink(const ObjectRef& obj);
    void OpenObjectLink(int index);
    // "WWW SECURITY WARNING", the target shown, No the default.
    static MsgBox::Answer ConfirmSecurityWarning(const QString& target, QWidget* parent);

    // The arrow-and-hourglass pointer for half a second after a target went to the shell.
    QTimer TimerNormalCursor;

private:
    void runProgram(const QString& target);
    void busyPointer();

    frmMainWin& m_w;
    PageLoader& m_loader;
    FolderMaps& m_maps;
};
