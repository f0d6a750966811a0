#pragma once

#include "PageTrust.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

struct MainWinState;
class CommandState;
class DrawPlane;
class EditCommands;
class Flow;
class MainMenus;
class Objects;
class PageMediator;
class PageRenderer;
class PageView;
class Select;
class WindowOps;

// Copy, Cut and Paste of the page's objects: the selection goes to the clipboard as a picture for
// other programs and as a page fragment in the program's own format; Paste takes the own format
// first, else a web address becomes a link object and other text a text object. A fragment copied
// from a page that is not trusted says so; pasted into a trusted page it asks first, since there
// its links would run and open without asking.
class ClipboardCommands
{
public:
    static inline const QString kFormat = QStringLiteral("zenLattice");

    struct Parts
    {
        MainWinState& state;
        Objects& objects;
        Flow& flow;
        Select& select;
        CommandState& commands;
        MainMenus& menus;
        DrawPlane& plane;
        PageView& view;
        PageRenderer& renderer;
        PageMediator& mediator;
        EditCommands& edit;
        WindowOps& window;
    };
    explicit ClipboardCommands(const Parts& parts) : m_p(parts) {}
    ~ClipboardCommands();
    ClipboardCommands(const ClipboardCommands&) = delete;
    ClipboardCommands& operator=(const ClipboardCommands&) = delete;
    void wire();

    // True when the selection reached the clipboard.
    bool Copy();
    // Copy, then Delete; a copy that failed deletes nothing.
    void Cut();
    void Paste();
    // Paste follows the clipboard unless the page is read-only or switched off.
    void UpdatePasteMenu();
    // Whether the clipboard holds a fragment of the program's own or a text to paste.
    static bool clipboardHasPasteable();

    // Puts the fragment and the maker of its picture on the system clipboard; throws when they did
    // not get there.
    static void putOnSystemClipboard(const QString& fragment, std::function<QByteArray()> svg);
    // The trust of the open page; trusted when not given.
    std::function<PageTrust()> pageTrust;

    // Where Copy puts them; the system clipboard unless replaced.
    std::function<void(const QString& fragment, std::function<QByteArray()> svg)> putOnClipboard =
        putOnSystemClipboard;

private:
    PageTrust currentTrust() const { return pageTrust ? pageTrust() : PageTrust::Trusted; }
    void pasteFragment();
    void pasteText(const QString& text);

    Parts m_p;
    bool m_pasteBusy = false;
    QMetaObject::Connection m_clipboardWatch;
};
