#pragma once

#include "files/AddressForms.h"
#include "objects/ObjectTypes.h"

#include <QString>
#include <QStringList>

#include <vector>

class BusySwitch;
struct MainWinState;
class CommandState;
class MainMenus;
class MapPageDocuments;
class PageRenderer;
class Objects;
class PageLines;
class PageMediator;
class Select;
class StatusLamp;

// Folder maps: the page "zenLattice.wvm" kept inside a folder, made from the template page and
// filled with one link object per entry of the folder, and the grid of link objects made from a
// list of paths (also for files dropped on the page).
class FolderMaps
{
public:
    static inline const QString& kFolderMapName = AddressForms::kFolderMapName;
    // Results of ResolveFolderMap, passed on as the loader's mode.
    enum Result { Created = 1, Existing = 2, NotApplicable = 3, CannotMake = 4 };

    // What making and filling folder maps works on.
    struct Parts
    {
        MainWinState& state;
        MapPageDocuments& page;
        Objects& objects;
        Select& select;
        PageLines& lines;
        PageMediator& mediator;
        CommandState& commands;
        StatusLamp& lamp;
        MainMenus& menus;
        PageRenderer& renderer;
        BusySwitch& busy;
    };
    explicit FolderMaps(const Parts& parts);

    // Turns a path into the folder map to load. bMayWrite false (a page that is not trusted asked)
    // finds an existing map but never makes one.
    Result ResolveFolderMap(const QString& sPath, QString& out_Folder, QString& out_MapFile,
                            bool bMayWrite = true);
    // Adds a link object for every entry of the folder (ending in a separator) that the page does not
    // link yet. True when any was added. Throws ZlError when the folder cannot be listed at all.
    bool AutoGenerateMap(const QString& sAddress, bool bSelectObjects, Result MapFolderInfo);
    // One link object per path, in a grid whose first cell is centred on (x, Y) in twips. The window
    // is left busy (hourglass, interface off, link tool): the caller ends that and renders the page.
    // Gives the links made.
    std::vector<ObjectRef> CreateLinksToFiles(const QStringList& sFiles, float x, float Y,
                                              bool bSelectObjects, bool bUseWidePositioning);
    // The labels of the open folder map at sMap show their entries' names as they are: a line feed
    // or carriage return of a name, which a page read back gives as CR LF, is the name's again.
    // The page stays as unchanged as the read left it.
    void labelsAsNamed(const QString& sMap);
    // The open folder map at sMap laid out afresh and saved quietly when it is untouched: as saved,
    // no lines, and every object a link standing exactly where the map's making last put it.
    void ArrangeUntouchedMap(const QString& sMap);

    // The names in a folder, byte for byte (see LocalFs::decodeName), without "." and "..". False
    // when the folder cannot be opened; an error part-way keeps the names read before it.
    static bool listFolder(const QString& folder, QStringList& out_Names);
    // The text and the stored address of a link object made for a path on the page at sPage.
    static QString linkText(const QString& sPath);
    static QString linkAddress(const QString& sPage, const QString& sPath);

    // The hourglass while the window is busy; off takes back every hourglass set.
    static void busyPointer(bool on);

    // Where new folder maps are copied from; the shipped template unless a test says otherwise.
    QString templateFile;

private:
    // The page keeps where its links were made: the links given, added to what it kept.
    void keepPlacesOfMadeLinks(const std::vector<ObjectRef>& made);
    // While links to files are made, the page is not painted.
    void setPaintSuppressed(bool bSuppressed);
    Parts m_p;
};
