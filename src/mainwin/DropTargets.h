#pragma once

#include "PageTrust.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>

class BusySwitch;
class PageRenderer;
class DrawPlane;
class FolderMaps;
class Objects;
class PageLines;
class PageMediator;
class PageView;
class QComboBox;
class QDropEvent;
class QMimeData;
class Select;
class WindowOps;
struct MainWinState;

// Text and files dragged in from other programs. The page turns text into a new text or link
// object (or into the text or address of the object under the drop point) and a file list into a
// grid of link objects; the window, the address box and its label, the toolbar and tool-box panels
// and the "Clear Clipboard" label open dropped files as pages.
class DropTargets : public QObject
{
    Q_OBJECT
public:
    // The window and the panes that take drops, and the page a drop on it changes.
    struct Parts
    {
        const MainWinState& state;
        WindowOps& window;
        Objects& objects;
        PageLines& lines;
        Select& select;
        PageMediator& mediator;
        FolderMaps& maps;
        PageView& view;
        DrawPlane& plane;
        QComboBox& addressBox;
        PageRenderer& renderer;
        BusySwitch& busy;
        // The panes that only open dropped files: the address label, the toolbar and tool-box
        // panels and the "Clear Clipboard" label.
        QList<QWidget*> fileTargets;
    };
    // A child of the window.
    explicit DropTargets(const Parts& parts);

    // Makes the targets accept drops and routes their drag events here.
    void install();

    // The paths of the dropped local files, in the order of the data.
    static QStringList droppedFiles(const QMimeData* data);
    // The dropped text; empty when there is none or when it only repeats the file list (file
    // managers offer the same list as plain text too).
    static QString droppedText(const QMimeData* data);

    // The page drop at a page point in twips.
    void PageDrop(const QMimeData* data, float x, float Y);
    // The first file opens as the next page, every further one in a new instance of the program.
    // Nothing happens while a modal window of the program is open.
    void OpenDroppedFiles(const QMimeData* data);

signals:
    // A dropped file opens as the next page, after the save question.
    void OpenFile(const QString& sFile, PageTrust trust);
    // A further dropped file goes to a new instance of the program now.
    void ShellStarting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Kind { Page, AddressBox, FilesOnly, Refuse };
    Kind kindOf(const QObject* watched, QPointF pos) const;
    bool accepts(Kind kind, const QMimeData* data) const;
    void openFiles(const QStringList& files);

    Parts m_p;
};
