#include "PageLoader.h"

#include "BusySwitch.h"
#include "DrawPlane.h"
#include "MainMenus.h"
#include "MainWinDocuments.h"
#include "MapPageDocuments.h"
#include "MapPageReader.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "StatusLamp.h"
#include "WindowOps.h"
#include "frmOpenError.h"

#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "files/LocalFs.h"
#include "files/PageBackup.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/MsgBox.h"
#include "platform/UnaskedWindows.h"
#include "platform/UntrustedLinks.h"
#include "render/FileIcons.h"
#include "selection/Select.h"
#include "xml/XmlDocument.h"

#include <QAction>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScrollBar>
#include <optional>
#include <utility>

#include <new>

namespace {

using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
// Failures of a download that the loader reports itself (no numbers of the page reader).
constexpr long kAccessFailed = -1;
constexpr long kTooLarge = -2;
constexpr long kTimedOut = -3;
constexpr long kUndecodable = -4;
constexpr long kUnreadableEncoding = -5;
// The most of a server's name for its content coding that a message shows.
constexpr qsizetype kMostEncodingShown = 40;

// A limit in milliseconds as seconds for a message: 60000 is "60", 300 is "0.3".
QString seconds(int ms)
{
    return QString::number(ms / 1000.0);
}

// A server's name for the coding of its answer as a message shows it: printable ASCII, anything else
// as "?", and not at any length.
QString shownEncoding(const QByteArray& name)
{
    QString shown;
    for (const char c : name.trimmed().left(kMostEncodingShown))
        shown += c >= 0x20 && c < 0x7F ? QLatin1Char(c) : QLatin1Char('?');
    if (name.trimmed().size() > kMostEncodingShown)
        shown += QStringLiteral("...");
    return shown;
}

// A web address in the form the window shows and keeps, unsafe characters left as they are.
QString canonicalWeb(const QString& source)
{
    const QString canonical = CPath::CanonicalizeUrl(source, 0x20000000);
    return canonical.isEmpty() ? source : canonical;
}

// The address of a web page to download, absolute against the open page and with a scheme: its
// own, or "http://" where it names none.
QString webSource(const QString& current, const QString& address)
{
    return canonicalWeb(CPath::withWebScheme(CPath::GetAbsolutePathToFileWeb(current, address)));
}

} // namespace

PageLoader::PageLoader(const Parts& parts) : m_p(parts), m_lamp(parts.lamp), m_maps(parts.maps)
{
    connect(&m_download, &WebDownload::finished, this, &PageLoader::downloadFinished);
}

PageLoader::~PageLoader() = default;

void PageLoader::mnuStop_Click()
{
    m_p.documents.page().bStopLoading = true;
    m_download.stop();
}

void PageLoader::begin()
{
    m_noPaint.emplace(m_p.state);
    FolderMaps::busyPointer(true);
    m_p.busy.EnableUserInterface(false);
}

bool PageLoader::LoadAddress(const QString& sFileLink, PageTrust trust, FolderMaps::Result Mode)
{
    // One load at a time: the window is busy until a download has ended.
    if (m_download.isRunning()) {
        emit LoadFinished(sFileLink, false, this->trust());
        return false;
    }
    const bool bUntrusted = trust == PageTrust::Untrusted;
    m_movedTo.clear();
    // One load reads each address once: the page it names, its folder's map, its links' checks.
    const LocalFs::Readings readings;
    const quint64 tooComplex = LocalFs::tooComplexReadings();
    begin();
    QString address = sFileLink;
    if (address.startsWith(QLatin1String("file://")))
        address.remove(0, 7);
    QString source = address;
    try {
        const QString current = m_p.state.sCurrentDocument();
        // A relative name with slashes (sub/b.wvm) that names something beside a local page is that
        // file, as it is for a link.
        bool web = CPath::IsUrlFromPage(current, address);
        m_p.documents.XMLReadSharedGeneralOptionsIfNeeded();
        // A relative address on a page from the web is a web address too.
        if (!web && CPath::IsUrl(current) && CPath::IsPathRelative(address))
            web = true;
        if (web) {
            m_lamp.startPulse();
            source = webSource(current, address);
            // Only web pages are downloaded; other schemes name nothing that can be found here.
            if (!source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
                !source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
                throw ZlError(kFileMissing, QString());
            startDownload(source);
            return false;
        }
        source = CPath::GetAbsolutePath(current, address);
        return readLocal(source, Mode, bUntrusted);
    } catch (const ZlError& e) {
        // Nothing was found because the address could not be followed: the user is told so, under
        // the address as it was given when it reads as no path.
        if (e.number == kFileMissing && e.description.isEmpty() &&
            LocalFs::tooComplexReadings() != tooComplex)
            return fail(ZlError(kFileMissing, LocalFs::tooComplexMessage()),
                        source.isEmpty() ? address : source);
        return fail(e, source);
    }
}

bool PageLoader::readLocal(QString& source, FolderMaps::Result& Mode, bool bUntrusted)
{
    if (Mode == FolderMaps::NotApplicable) {
        QString folder, map;
        Mode = m_maps.ResolveFolderMap(source, folder, map, !bUntrusted);
        if (Mode == FolderMaps::Created || Mode == FolderMaps::Existing) {
            source = map;
        } else if (Mode == FolderMaps::CannotMake) {
            CPath::ShowWindowsExplorer(source, false);
            source = GeneralOptions::GetDefaultHomePagePath();
        } else if (bUntrusted && LocalFs::folderExists(source)) {
            // No folder map may be made for it: the folder is shown instead, if the user agrees. The
            // page stays, and so does its address.
            const bool shown =
                UntrustedLinks::mayExplore(CPath::ExplorerFolder(source, false), false, &m_p.window.widget());
            if (shown) {
                CPath::ShowWindowsExplorer(source, false);
                m_lamp.failure();
            }
            m_p.documents.ShowAddress(m_p.state.sCurrentDocument());
            return end(false, source);
        }
    }
    if (!LocalFs::fileExists(source))
        throw ZlError(kFileMissing, QString());
    // A pipe or a device would block the window or never end; they are refused with the reason.
    if (const QString why = XmlDocument::refusedFile(LocalFs::nativePath(source)); !why.isEmpty())
        throw ZlError(kFileMissing, why);
    source = CPath::GetLongFileName(source);
    bool read = false;
    try {
        read = m_p.documents.page().ReadMapPageXml(source, QString(), false);
    } catch (const std::bad_alloc&) {
        throw ZlError(kFileMissing, QStringLiteral("There is not enough memory to open the page."));
    }
    if (read && !m_p.state.options.AlwaysBrowserMode)
        emit BrowserModeWanted(false);
    m_lamp.success();
    return finishRead(read, source, false, Mode, bUntrusted);
}

bool PageLoader::finishRead(bool bRead, const QString& source, bool bWeb, FolderMaps::Result Mode,
                            bool bUntrusted)
{
    if (bRead) {
        MapPageDocuments& page = m_p.documents.page();
        page.sCurrentDocument = source;
        m_p.documents.ShowAddress(source);
        m_untrusted = bWeb || bUntrusted;
        if (!bWeb)
            updateFolderMap(Mode);
    }
    return end(bRead, source);
}

namespace {

// A removed link as the user saw it, on one line: its text (its lines joined by a blank) and its
// target, the target alone where it showed no text and the text alone where the two read the same.
// A line break or other hidden character in either is shown as a mark, so no name can split the
// line or pass for another.
QString removedLinkLine(const QString& text, const QString& target)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QString shown = UntrustedLinks::visibleControls(text.split(lineBreak).join(QLatin1Char(' ')));
    const QString place = UntrustedLinks::visibleControls(target);
    if (shown.trimmed().isEmpty())
        return place;
    if (shown == place)
        return shown;
    return shown + QStringLiteral(" (") + place + QLatin1Char(')');
}

// The count of the links removed, then the first of them by name, one a line, and how many more
// there are: a folder emptied of thousands of files still gives a message one can read to the end.
QString removedLinksMessage(const QStringList& removed)
{
    constexpr qsizetype kMostNamed = 20;
    QString text =
        removed.size() == 1
            ? QStringLiteral("1 link to a missing file or folder was removed from this folder map.")
            : QStringLiteral("%1 links to missing files or folders were removed from this folder map.")
                  .arg(removed.size());
    text += kCrLf + removed.mid(0, kMostNamed).join(kCrLf);
    if (removed.size() > kMostNamed)
        text += kCrLf + QStringLiteral("and %1 more.").arg(removed.size() - kMostNamed);
    return text;
}

} // namespace

// A folder map shows its entries' names, gets the folder's new entries and loses the links whose
// targets are gone; a page that is not trusted is only marked.
void PageLoader::updateFolderMap(FolderMaps::Result Mode)
{
    MapPageDocuments& page = m_p.documents.page();
    const QString& current = page.sCurrentDocument;
    const bool browser = m_p.state.bBrowserMode();
    if (Mode == FolderMaps::Created || Mode == FolderMaps::Existing) {
        m_maps.labelsAsNamed(current);
        if (!m_untrusted &&
            m_maps.AutoGenerateMap(CPath::PageFolder(current), Mode == FolderMaps::Existing, Mode) &&
            !browser)
            page.WriteMapPageXml(current, true, false, nullptr, true, SafeFileWrite::NamedBy::Program);
    }
    if (Mode != FolderMaps::Existing && Mode != FolderMaps::NotApplicable)
        return;
    Objects& objects = m_p.objects;
    std::vector<ObjectRecord> broken;
    if (!objects.CheckBrokenLinks(current, broken) || m_untrusted ||
        CPath::GetFileName(current) != FolderMaps::kFolderMapName)
        return;
    // Only links to places that answered "not there" are listed; unreachable ones stay. Each one
    // removed is named, so that the user can put it back.
    QStringList removed;
    for (const ObjectRecord& r : broken) {
        const int index = r.Obj.Bs.Index;
        if (m_p.flow.GetNumberOfConnections(r.Obj.Bs.ObjectType, index, 0) != 0)
            continue;
        removed << removedLinkLine(objects.GetText(r.Obj.Bs.ObjectType, index), r.LinkInfo.Target);
        objects.DeleteObjectWithoutUndoOption(index);
    }
    if (removed.isEmpty())
        return;
    if (!browser)
        page.WriteMapPageXml(current, true, false, nullptr, true, SafeFileWrite::NamedBy::Program);
    MsgBox::ask(removedLinksMessage(removed), MsgBox::Buttons::Ok, MsgBox::Icon::Information, kProgram, 0,
                &m_p.window.widget());
}

// Every link of a page may show a file icon of its own, kept in the picture cache once as the
// icon's own picture and once at its size. The cache keeps them all, or each render of a page with
// thousands of files would decode every icon again.
static void sizePictureCache(int numberOfObjects)
{
    constexpr int kIconKb = FileIcons::kIconSize * FileIcons::kIconSize * 4 / 1024 + 1;
    const int needed = 10240 + numberOfObjects * kIconKb * 3;
    if (QPixmapCache::cacheLimit() < needed)
        QPixmapCache::setCacheLimit(needed);
}

void PageLoader::release()
{
    FolderMaps::busyPointer(false);
    m_p.busy.EnableUserInterface(true);
    m_noPaint.reset();
    m_p.renderer.RenderPage();
    m_p.window.UpdateCaption();
}

bool PageLoader::end(bool bResult, const QString& source)
{
    sizePictureCache(m_p.objects.GetNumberOfObjects());
    release();
    emit LoadFinished(source, bResult, trust());
    return bResult;
}

void PageLoader::ReportMissing(const QString& source)
{
    begin();
    fail(ZlError(kFileMissing, QString()), source);
}

bool PageLoader::fail(const ZlError& e, const QString& source, bool onItsOwn)
{
    m_p.plane.show();
    m_lamp.failure();
    release();
    QWidget* window = &m_p.window.widget();
    // A local page that cannot be read, torn by a save cut short, may have its previous version
    // beside it: the user is told where.
    QString backup;
    if (e.number == MapPageReader::kNotValid && !CPath::IsUrl(source))
        backup = PageBackup::wholeBeside(LocalFs::nativePath(source), [](const QByteArray& bytes) {
            return XmlDocument().loadBytes(bytes);
        });
    // A message box, or else the "Open Error" notice with its address and reason.
    std::optional<MsgBox::Request> box;
    QString address = source;
    QString reason = e.description;
    switch (e.number) {
    case MapPageReader::kNotValid:
        box = MsgBox::Request{
            QStringLiteral("The file is not a ") + kProgram +
                QStringLiteral(" MapPage or file can not be found.") + kCrLf + source +
                (backup.isEmpty()
                     ? QString()
                     : kCrLf + kCrLf + QStringLiteral("The previous version of the page is in ") + backup),
            MsgBox::Buttons::Ok,
            MsgBox::Icon::Exclamation,
            kProgram,
            0,
            window};
        break;
    case MapPageReader::kUnreadable:
        // A file that is there but could not be read (a permission denied) says why, under its name.
        address = LocalFs::displayName(source);
        break;
    case kAccessFailed:
    case kTooLarge:
    case kTimedOut:
    case kUndecodable:
    case kUnreadableEncoding:
        box = MsgBox::Request{e.description, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0,
                              window};
        break;
    default:
        break;
    }
    if (onItsOwn) {
        // The end of a download comes on its own: its message waits while the user is in a menu, a
        // window or a mouse press, and then takes no key the user types elsewhere.
        UnaskedWindows::show(this, [box, address, reason, window] {
            if (box)
                MsgBox::tell(*box);
            else
                frmOpenError::showFor(address, window, reason);
        });
    } else if (box) {
        Service<MsgBox>::get().show(*box);
    } else {
        frmOpenError::showFor(address, window, reason);
    }
    emit LoadFinished(source, false, trust());
    return false;
}

// --- web downloads ---

void PageLoader::startDownload(const QString& url)
{
    // A Stop given before this download is not meant for it.
    m_p.documents.page().bStopLoading = false;
    m_p.state.bDownloading = true;
    m_pending = Pending{url};
    m_download.start(QUrl(url), {transferTimeoutMs, transferDeadlineMs, maxPageBytes});
}

void PageLoader::downloadFinished(const WebDownload::Result& result)
{
    using End = WebDownload::End;
    m_p.state.bDownloading = false;
    // Messages name the address that was asked for; a page that opens has the one it came from.
    const QString asked = std::exchange(m_pending, {}).url;
    if (result.end == End::Stopped) {
        // Stop ends a download without a word.
        m_lamp.success();
        end(false, asked);
        return;
    }
    try {
        switch (result.end) {
        case End::TooLarge:
            throw ZlError(kTooLarge, QStringLiteral("The page is larger than %1 MB and was not loaded:")
                                             .arg(maxPageBytes / (1024 * 1024)) +
                                         kCrLf + asked);
        case End::Deadline:
            throw ZlError(kTimedOut,
                          QStringLiteral("The page took longer than %1 seconds and was not loaded:")
                                  .arg(seconds(transferDeadlineMs)) +
                              kCrLf + asked);
        case End::Silence:
            throw ZlError(
                kTimedOut,
                QStringLiteral("The server sent nothing for %1 seconds and the page was not loaded:")
                        .arg(seconds(transferTimeoutMs)) +
                    kCrLf + asked);
        case End::Undecodable:
            throw ZlError(kUndecodable,
                          QStringLiteral("The page could not be decompressed and was not loaded:") + kCrLf +
                              asked);
        case End::UnreadableEncoding:
            throw ZlError(kUnreadableEncoding,
                          QStringLiteral("The page was sent in an encoding the program does not read (%1) "
                                         "and was not loaded:")
                                  .arg(shownEncoding(result.encoding)) +
                              kCrLf + asked);
        case End::Failed:
            throw ZlError(kAccessFailed, QStringLiteral("Can not access data:") + kCrLf +
                                             QString::number(int(result.error)) + QLatin1Char(' ') +
                                             result.errorText);
        case End::Stopped:
        case End::Answered:
            break;
        }
        // What is not a well-formed document reads as nothing, as a missing page does.
        QString text;
        XmlDocument doc;
        if (result.status < 400 && !result.body.isEmpty() && doc.loadBytes(result.body))
            text = doc.xml();
        if (text.isEmpty())
            throw ZlError(MapPageReader::kNotValid, QString());
        const QString source = result.url == QUrl(asked) ? asked : canonicalWeb(result.url.toString());
        const bool read = m_p.documents.page().ReadMapPageXml(source, text, false);
        m_lamp.success();
        if (read) {
            if (source != asked)
                m_movedTo = source;
            emit BrowserModeWanted(true);
        }
        finishRead(read, source, true, FolderMaps::NotApplicable, true);
    } catch (const ZlError& e) {
        fail(e, asked, true);
    }
}

// --- New ---

void PageLoader::mnuNewDocument_Click()
{
    MapPageDocuments& page = m_p.documents.page();
    if (!page.AskSaveChanges())
        return;
    emit NewDocumentStarted();
    page.ResetPageGeneralData();
    m_p.documents.ClearDocument(true);
    m_p.objects.Reset();
    m_p.flow.Reset();
    m_p.objects.modified = false;
    m_p.flow.modified = false;
    m_p.plane.update();
    m_p.window.UpdatePrintableAreaLines();
    m_p.renderer.RenderPage();
    m_untrusted = false;
    emit BrowserModeWanted(false);
    m_p.view.VScroll()->setValue(0);
    m_p.view.HScroll()->setValue(0);
    m_p.window.UpdateCaption();
    // The new page takes the keys, as a loaded one does; left in the emptied address box they
    // would open nothing.
    if (m_p.plane.isVisible())
        m_p.plane.setFocus(Qt::OtherFocusReason);
}
