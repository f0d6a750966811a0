#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class frmMainWin;

// Copy, Cut and Paste of the page's objects: the selection goes to the clipboard as a picture for
// other programs and as a page fragment in the program's own format; Paste takes the own format
// first, else a web address becomes a link object and other text a text object.
class ClipboardCommands
{
public:
    static inline const QString kFormat = QStringLiteral("zenLattice");

    explicit ClipboardCommands(frmMainWin& w);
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

    // Puts the fragment and the maker of its picture on the clipboard; throws when they did not
    // get there.
    std::function<void(const QString& fragment, std::function<QByteArray()> svg)> putOnClipboard;

private:
    void pasteFragment();
    void pasteText(const QString& text);

    frmMainWin& m_w;
    bool m_pasteBusy = false;
};
