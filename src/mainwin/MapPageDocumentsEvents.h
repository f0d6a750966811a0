#pragma once

#include <QString>

class QWidget;

// What the page documents need of the window around them. Every body does nothing until the
// window takes the part; the stores themselves are emptied and filled by the documents class.
class MapPageDocumentsEvents
{
public:
    virtual ~MapPageDocumentsEvents() = default;

    // The window that owns the questions and dialogs; may be null.
    virtual QWidget* mainWindow() { return nullptr; }
    // A document was accepted: the window's part of emptying the page (selections, undo).
    virtual void ClearDocument(bool /*bClearAddress*/) {}
    virtual void UpdateCaption() {}
    // A page was read: Save and Add to Favorites enabled, the editing commands for nothing selected.
    virtual void PageRead(const QString& /*sFileName*/, int /*numberOfObjects*/) {}
    virtual void ShowAddress(const QString& /*sAddress*/) {}
    virtual void SetBrowserMode(bool /*bBrowserMode*/) {}
    // The SVG file written next to the page after a save, under a name the program made: something
    // other than a regular file there is left alone and the user told. Throws ZlError when it cannot
    // be written.
    virtual void ExportSVG(const QString& /*sFileName*/) {}
    virtual void EnableWebViewSVG() {}
    // Save As gave the page a new name: Save and Add to Favorites enabled, the recent files.
    virtual void PageRenamed(const QString& /*sPreviousAddress*/, const QString& /*sNewName*/) {}
    // After every Save As dialog that was not cancelled: the current history entry renewed for the
    // page's address as it now stands, the forward list emptied.
    virtual void SaveAsHistory(const QString& /*sPreviousAddress*/, const QString& /*sCurrentDocument*/) {}
};
