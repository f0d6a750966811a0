#include "FolderMaps.h"

#include "BusySwitch.h"
#include "CommandState.h"
#include "FolderMapPlaces.h"
#include "MainMenus.h"
#include "MainWinState.h"
#include "MapPageDocuments.h"
#include "NewObjects.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PaintSuspender.h"
#include "StatusLamp.h"

#include "base/ZlError.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"
#include "files/SafeFileWrite.h"
#include "objects/ObjectXml.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/SafeFileWriteNotices.h"
#include "selection/Select.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <dirent.h>

namespace {

// The same place on this system, whichever separators and dots the two forms use.
QString placeOf(const QString& address)
{
    const QString p = LocalFs::nativePath(address);
    return p.isEmpty() ? QString() : QDir::cleanPath(p);
}

} // namespace

FolderMaps::FolderMaps(const Parts& parts) : templateFile(NewObjects::templatePath()), m_p(parts) {}

FolderMaps::Result FolderMaps::ResolveFolderMap(const QString& sPath, QString& out_Folder,
                                                QString& out_MapFile, bool bMayWrite)
{
    // A web address is no folder of this system, whatever its last part says.
    if (CPath::IsUrl(sPath))
        return NotApplicable;
    const bool namesMap = CPath::GetFileName(sPath) == kFolderMapName;
    if (!namesMap && !LocalFs::folderExists(sPath))
        return NotApplicable;
    QString candidate = sPath;
    if (!namesMap) {
        // The folder the address reads as is a name of this system: the map is the file in it,
        // whatever its name read otherwise would name.
        out_Folder = LocalFs::nativePath(sPath);
        candidate = LocalFs::pathBeside(out_Folder, kFolderMapName);
        if (!out_Folder.endsWith(QLatin1Char('/')))
            out_Folder += QLatin1Char('/');
    }
    if (LocalFs::fileExists(candidate)) {
        out_Folder = CPath::GetPath(candidate);
        out_MapFile = candidate;
        return Existing;
    }
    // In browser mode, and for a page that is not trusted, nothing is written to the disk.
    if (m_p.state.bBrowserMode() || !bMayWrite) {
        out_MapFile.clear();
        return NotApplicable;
    }
    // Made only where nothing stands yet; any failure shows in the file not being there. The name
    // is this program's own: a link there, even one to nothing, is left alone and the user told.
    QFile source(templateFile);
    const QString target = LocalFs::nativePath(candidate);
    if (!target.isEmpty() && source.open(QIODevice::ReadOnly)) {
        // Asked through the name's own bytes: Qt would look for its UTF-8 spelling.
        if (!LocalFs::fileExists(target) && !LocalFs::folderExists(target))
            SafeFileWrite::replaceOwnFile(target, source.readAll(), m_p.page.mainWindow());
    }
    if (LocalFs::fileExists(candidate)) {
        out_MapFile = candidate;
        m_p.page.ResetPageGeneralData();
        return Created;
    }
    out_MapFile.clear();
    return CannotMake;
}

void FolderMaps::busyPointer(bool on)
{
    if (on) {
        if (!QGuiApplication::overrideCursor())
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool FolderMaps::listFolder(const QString& folder, QStringList& out_Names)
{
    const QString path = LocalFs::nativePath(folder);
    DIR* dir = path.isEmpty() ? nullptr : ::opendir(LocalFs::encodeName(path).constData());
    if (!dir)
        return false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break; // the end, or an error part-way: the names read so far count
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        out_Names << LocalFs::decodeName(name);
    }
    ::closedir(dir);
    return true;
}

QString FolderMaps::linkText(const QString& sPath)
{
    if (CPath::IsPathARoot(sPath))
        return sPath;
    // The name as the file system has it: a backslash in a name of this system is part of the name.
    const QString native = LocalFs::nativePath(sPath);
    QString text =
        native.isEmpty()
            ? sPath.mid(std::max(sPath.lastIndexOf(QLatin1Char('\\')), sPath.lastIndexOf(QLatin1Char('/'))) +
                        1)
            : native.mid(native.lastIndexOf(QLatin1Char('/')) + 1);
    if (text.isEmpty())
        return sPath;
    text = LocalFs::displayName(text);
    if (text.size() > 4 && (text.endsWith(QLatin1String(".url")) || text.endsWith(QLatin1String(".exe")) ||
                            text.endsWith(QLatin1String(".lnk"))))
        text.chop(4);
    return text;
}

QString FolderMaps::linkAddress(const QString& sPage, const QString& sPath)
{
    if (sPage.isEmpty() || sPath.size() <= 3 ||
        sPage.contains(QLatin1String("\\Documents and Settings\\"), Qt::CaseInsensitive))
        return sPath;
    const QString relative = CPath::GetRelativePath(CPath::PageFolder(sPage), sPath).trimmed();
    // A name that would read back as something else (a web address such as "www.x", blanks at its
    // ends) keeps its whole path, so the link always opens exactly this entry.
    if (relative.isEmpty() || placeOf(CPath::GetAnyAbsolutePath(sPage, relative)) != placeOf(sPath))
        return sPath;
    return relative;
}

bool FolderMaps::AutoGenerateMap(const QString& sAddress, bool bSelectObjects, Result MapFolderInfo)
{
    const LocalFs::Readings readings;
    QStringList names;
    if (!listFolder(sAddress, names))
        throw ZlError(76, QStringLiteral("Path not found"));
    // What the page links already, compared without letter case as addresses or below the folder.
    Objects& objects = m_p.objects;
    std::vector<ObjectRecord> records;
    objects.GetFullCopyOfData(records);
    QSet<QString> linked;
    linked.reserve(qsizetype(records.size()) * 2);
    for (const ObjectRecord& r : records) {
        if (r.State != SlotState::Live && r.State != SlotState::Moving)
            continue;
        linked.insert(r.LinkInfo.Target.toCaseFolded());
        // An absolute target stays as it is: appended to the folder it would name nothing there.
        linked.insert(CPath::PathBesideFolder(sAddress, r.LinkInfo.Target).toCaseFolded());
    }
    QStringList paths;
    for (const QString& name : std::as_const(names)) {
        if (name == kFolderMapName)
            continue;
        const QString full = sAddress + name;
        if (!linked.contains(full.toCaseFolded()))
            paths << full;
    }
    if (paths.isEmpty())
        return false;
    const int h = PageMediator::LinkIconHeight();
    const bool created = MapFolderInfo == Created;
    keepPlacesOfMadeLinks(CreateLinksToFiles(paths, 780.0f, created ? float(2 * h) : float(0.8 * h),
                                             bSelectObjects, created && paths.size() > 85));
    m_p.mediator.ChangeToolToPointerIfNeeded();
    return true;
}

void FolderMaps::keepPlacesOfMadeLinks(const std::vector<ObjectRef>& made)
{
    std::vector<ObjectRecord> records;
    m_p.objects.GetFullCopyOfData(records);
    QString& custom = m_p.page.PageGeneralData.Custom;
    FolderMapPlaces places = FolderMapPlaces::fromCustom(custom);
    places.keepOnlyTargetsOf(records);
    for (const ObjectRef& ref : made) {
        const ObjectRecord& r = m_p.objects.Slot(ref.Bs.Index);
        places.add(r.LinkInfo.Target, r.Obj.Pos);
    }
    custom = places.intoCustom(custom);
}

void FolderMaps::labelsAsNamed(const QString& sMap)
{
    Objects& objects = m_p.objects;
    const bool wasModified = objects.modified;
    const LocalFs::Readings readings;
    const QString folder = CPath::PageFolder(sMap);
    for (int i = 0; i < objects.SlotCount(); ++i) {
        const ObjectRecord& r = objects.Slot(i);
        if (r.State != SlotState::Live || r.Obj.Bs.ObjectType != ObjectKind::Link ||
            !r.Text.contains(QLatin1Char('\r')))
            continue;
        // Only a label the map made: one that reads back as its name's would.
        const QString named = linkText(CPath::PathBesideFolder(folder, r.LinkInfo.Target));
        if (named != r.Text && ObjectXml::textAsRead(named) == r.Text)
            objects.SetText(ObjectKind::Link, i, named);
    }
    objects.modified = wasModified;
}

void FolderMaps::setPaintSuppressed(bool bSuppressed)
{
    m_p.state.bPaintSuppressed = bSuppressed;
}

std::vector<ObjectRef> FolderMaps::CreateLinksToFiles(const QStringList& sFiles, float x, float Y,
                                                      bool bSelectObjects, bool bUseWidePositioning)
{
    MainWinState& s = m_p.state;
    // A Stop given before this started is not meant for it.
    m_p.page.bStopLoading = false;
    m_p.lamp.continuePulse();
    busyPointer(true);
    m_p.busy.EnableUserInterface(false);
    setPaintSuppressed(true);

    QList<ObjectPos> cells;
    Select::CalculateArrangePositionForObjects(int(sFiles.size()) - 2, x, Y, cells, MainWinState::PlaneWidth,
                                               MainWinState::PlaneHeight, PageMediator::LinkIconWidth(),
                                               PageMediator::LinkIconHeight(), bUseWidePositioning);
    Select* select = &m_p.select;
    Objects& objects = m_p.objects;
    m_p.mediator.setCreatingByDrag(false);
    select->ClearSelectedObjects();
    select->setHandleDrawEnabled(false);
    m_p.lines.ClearSelectedLines();
    m_p.mediator.setNoDragScroll(true);
    m_p.mediator.TimerNoScroll().start();

    // No drawing per link: the page is drawn once at the end. Each folder is read once for all.
    PaintSuspender noPaint(s);
    const LocalFs::Readings readings;
    const QString page = s.sCurrentDocument();
    std::vector<ObjectRef> made;
    made.reserve(std::size_t(sFiles.size()));
    for (qsizetype i = 0; i < sFiles.size() && i < cells.size(); ++i) {
        const QString& path = sFiles[i];
        m_p.mediator.setActiveTool(ToolId::Link);
        // The store makes the link object as the link tool would; the page is drawn once at the end.
        const int index = objects.CreateObject(ObjectKind::Link, objects.LinkAttribute(), cells[i],
                                               s.options.GenerateGuids);
        objects.SetText(ObjectKind::Link, index, linkText(path));
        objects.SetLink(ObjectKind::Link, index, linkAddress(page, path));
        ObjectRef ref;
        ref.Bs.ID = objects.GetObjectID(ObjectKind::Link, index);
        ref.Bs.ObjectType = ObjectKind::Link;
        ref.Bs.Index = index;
        ref.Bs.Attributes = objects.LinkAttribute();
        ref.Pos = cells[i];
        if (bSelectObjects)
            select->SelectObject(true, ref);
        made.push_back(ref);
        if (m_p.page.bStopLoading)
            break;
    }
    // Reported as placed once for all: one pass over the store instead of one per link.
    objects.ObjectMovedOrResized(made, int(made.size()));
    noPaint.restore();
    m_p.commands.ResetUndoMenu();

    select->setHandleDrawEnabled(true);
    if (bSelectObjects) {
        select->SelectObjectEnd();
        select->ShowHandles();
    }
    m_p.lamp.stopPulse();
    setPaintSuppressed(false);
    return made;
}

void FolderMaps::ArrangeUntouchedMap(const QString& sMap)
{
    // The new layout is saved at once, as the map's other updates are, so the page is left as
    // unchanged as the reload made it. A page with unsaved edits, or one in browser mode where
    // nothing is written, keeps its layout.
    MapPageDocuments& page = m_p.page;
    if (!sMap.contains(kFolderMapName, Qt::CaseInsensitive) || m_p.lines.GetNumberOfLines() != 0 ||
        CPath::IsUrl(sMap) || page.isModified() || m_p.state.bBrowserMode())
        return;
    std::vector<ObjectRecord> records;
    m_p.objects.GetFullCopyOfData(records);
    QString& custom = page.PageGeneralData.Custom;
    // A map whose links the user has placed keeps their places, also on the cells of a grid.
    if (!FolderMapPlaces::fromCustom(custom).holdEvery(records))
        return;
    m_p.menus.items().mnuSelectAll->trigger();
    m_p.select.ArrangeObjects(MainWinState::PlaneWidth, MainWinState::PlaneHeight,
                              PageMediator::LinkIconWidth(), PageMediator::LinkIconHeight(), false, true);
    m_p.objects.GetFullCopyOfData(records);
    const QString made = FolderMapPlaces::of(records).intoCustom(custom);
    if (page.isModified() || made != custom) {
        custom = made;
        page.WriteMapPageXml(page.sCurrentDocument, true, false, nullptr, true,
                             SafeFileWrite::NamedBy::Program);
    }
    m_p.renderer.RenderPage();
}
