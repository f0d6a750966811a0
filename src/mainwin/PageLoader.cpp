#include "PageLoader.h"

#include "DrawPlane.h"
#include "FolderMaps.h"
#include "MainWinDocuments.h"
#include "MapPageDocuments.h"
#include "MapPageReader.h"
#include "PageMediator.h"
#include "PageView.h"
#include "StatusLamp.h"
#include "frmMainWin.h"
#include "frmOpenError.h"

#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/LocalFs.h"
#include "platform/MsgBox.h"
#include "platform/XmlDocument.h"
#include "platform/ZlError.h"
#include "render/FileIcons.h"
#include "selection/Select.h"

#include <QAction>
#include <QNetworkReply>
#include <QPixmapCache>
#include <QScrollBar>

#include <new>

namespace {

const QString kProgram = QStringLiteral("zenLattice");
const QString kCrLf = QStringLiteral("\r\n");
// Failures of a download that the loader reports itself (no numbers of the page reader).
constexpr long kAccessFailed = -1;
constexpr long kTooLarge = -2;

// The address of a web page to download, absolute against the open page and with a scheme.
QString webSource(const QString& current, const QString& address)
{
    QString source = CPath::GetAbsolutePathToFileWeb(current, address);
    if (!source.contains(QLatin1String("://")))
        source.prepend(QStringLiteral("http://"));
    const QString canonical = CPath::CanonicalizeUrl(source, 0x20000000);
    return canonical.isEmpty() ? source : canonical;
}

// The server answered, but not with a document: the page is not there.
bool isMissingDocument(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError e = reply->error();
    return status >= 400 ||
           (e >= QNetworkReply::ContentAccessDenied && e <= QNetworkReply::UnknownContentError);
}

} // namespace

PageLoader::PageLoader(frmMainWin& w, StatusLamp& lamp, FolderMaps& maps) : m_w(w), m_lamp(lamp), m_maps(maps)
{
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &PageLoader::pollDownload);
}

PageLoader::~PageLoader()
{
    if (m_reply) {
        m_reply->abort();
        delete m_reply;
    }
}

void PageLoader::expectLoad(const QString& sAddress, int Mode, bool bUntrusted)
{
    m_expected = Expected{sAddress, Mode, bUntrusted};
}

void PageLoader::mnuStop_Click()
{
    m_w.page().bStopLoading = true;
}

bool PageLoader::LoadAddress(const QString& sFileLink, int Mode, Done done)
{
    return LoadAddress(sFileLink, Mode, false, std::move(done));
}

void PageLoader::begin()
{
    m_w.state().bRepaintEnabled = false;
    FolderMaps::busyPointer(true);
    m_w.EnableUserInterface(false);
}

bool PageLoader::LoadAddress(const QString& sFileLink, int Mode, bool bUntrusted, Done done)
{
    // One load at a time: the window is busy until a download has ended.
    if (m_reply) {
        if (done)
            done(false);
        return false;
    }
    if (m_expected) {
        // The mode belongs to that address only; distrust holds for whatever the next load is.
        if (m_expected->address == sFileLink)
            Mode = m_expected->mode;
        bUntrusted = bUntrusted || m_expected->untrusted;
    }
    m_expected.reset();
    begin();
    QString address = sFileLink;
    if (address.startsWith(QLatin1String("file://")))
        address.remove(0, 7);
    QString source = address;
    try {
        const QString current = m_w.state().sCurrentDocument();
        bool web = CPath::IsUrl(address);
        m_w.options().XMLReadSharedGeneralOptionsIfNeeded();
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
            startDownload(source, std::move(done));
            return false;
        }
        source = CPath::GetAbsolutePath(current, address);
        return readLocal(source, Mode, bUntrusted, done);
    } catch (const ZlError& e) {
        return fail(e, source, done);
    }
}

bool PageLoader::readLocal(QString& source, int& Mode, bool bUntrusted, Done& done)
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
            // No folder map may be made for it: the folder is shown instead.
            CPath::ShowWindowsExplorer(source, false);
            m_lamp.failure();
            return end(false, source, done);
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
        read = m_w.page().ReadMapPageXml(source, QString(), false);
    } catch (const std::bad_alloc&) {
        throw ZlError(kFileMissing, QStringLiteral("There is not enough memory to open the page."));
    }
    if (read && !m_w.options().AlwaysBrowserMode)
        m_w.SetBrowserMode(false);
    m_lamp.success();
    return finishRead(read, source, false, Mode, bUntrusted, done);
}

bool PageLoader::finishRead(bool bRead, const QString& source, bool bWeb, int Mode, bool bUntrusted,
                            const Done& done)
{
    if (bRead) {
        MapPageDocuments& page = m_w.page();
        page.sCurrentDocument = source;
        if (addRecentFile)
            addRecentFile(source);
        m_w.documents().ShowAddress(source);
        m_untrusted = bWeb || bUntrusted;
        if (!bWeb)
            updateFolderMap(Mode);
    }
    return end(bRead, source, done);
}

// A folder map gets the folder's new entries and loses the links whose targets are gone; a page that
// is not trusted is only marked.
void PageLoader::updateFolderMap(int Mode)
{
    MapPageDocuments& page = m_w.page();
    const QString& current = page.sCurrentDocument;
    const bool browser = m_w.state().bBrowserMode();
    if ((Mode == FolderMaps::Created || Mode == FolderMaps::Existing) && !m_untrusted) {
        if (m_maps.AutoGenerateMap(CPath::GetPath(current), Mode == FolderMaps::Existing, Mode) && !browser)
            page.WriteMapPageXml(current, true, false, nullptr, true);
    }
    if (Mode != FolderMaps::Existing && Mode != FolderMaps::NotApplicable)
        return;
    Objects& objects = m_w.ObjectStorage();
    std::vector<ObjectRecord> broken;
    if (!objects.CheckBrokenLinks(current, broken) || m_untrusted ||
        CPath::GetFileName(current) != FolderMaps::kFolderMapName)
        return;
    // Only links to places that answered "not there" are listed; unreachable ones stay.
    int removed = 0;
    for (const ObjectRecord& r : broken) {
        if (m_w.Flow1().GetNumberOfConnections(r.Obj.Bs.ObjectType, r.Obj.Bs.Index, 0) != 0)
            continue;
        objects.DeleteObjectWithoutUndoOption(r.Obj.Bs.Index);
        ++removed;
    }
    if (removed == 0)
        return;
    if (!browser)
        page.WriteMapPageXml(current, true, false, nullptr, true);
    MsgBox::ask(
        removed == 1
            ? QStringLiteral("1 link to a missing file or folder was removed from this folder map.")
            : QStringLiteral("%1 links to missing files or folders were removed from this folder map.")
                  .arg(removed),
        MsgBox::Buttons::Ok, MsgBox::Icon::Information, kProgram, 0, &m_w);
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
    m_w.EnableUserInterface(true);
    m_w.state().bRepaintEnabled = true;
    m_w.RenderPage();
    m_w.UpdateCaption();
}

bool PageLoader::end(bool bResult, const QString& source, const Done& done)
{
    sizePictureCache(m_w.ObjectStorage().GetNumberOfObjects());
    release();
    emit LoadFinished(source, bResult);
    if (done)
        done(bResult);
    return bResult;
}

bool PageLoader::fail(const ZlError& e, const QString& source, const Done& done)
{
    m_w.drawPlane()->show();
    m_lamp.failure();
    release();
    switch (e.number) {
    case MapPageReader::kNotValid:
        MsgBox::ask(QStringLiteral("The file is not a ") + kProgram +
                        QStringLiteral(" MapPage or file can not be found.") + kCrLf + source,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_w);
        break;
    case kAccessFailed:
    case kTooLarge:
        MsgBox::ask(e.description, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_w);
        break;
    default:
        frmOpenError::showFor(source, &m_w, e.description);
        break;
    }
    emit LoadFinished(source, false);
    if (done)
        done(false);
    return false;
}

// --- web downloads ---

void PageLoader::startDownload(const QString& url, Done done)
{
    // A Stop given before this download is not meant for it.
    m_w.page().bStopLoading = false;
    m_w.state().bDownloading = true;
    m_pending = Pending{url, std::move(done)};
    m_tooLarge = false;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_nam.get(request);
    // Nothing beyond the limit is kept: the reply stops reading and the next poll ends it.
    m_reply->setReadBufferSize(maxPageBytes + 1);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxPageBytes)
            m_tooLarge = true;
    });
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
        if (received > maxPageBytes)
            m_tooLarge = true;
    });
    m_poll.start();
}

void PageLoader::pollDownload()
{
    if (!m_reply) {
        m_poll.stop();
        return;
    }
    if (m_w.page().bStopLoading) {
        endDownload(true);
        return;
    }
    if (m_tooLarge || m_reply->isFinished())
        endDownload(false);
}

void PageLoader::endDownload(bool bStopped)
{
    m_poll.stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_w.state().bDownloading = false;
    const Pending pending = std::move(m_pending);
    m_pending = {};
    const bool tooLarge = m_tooLarge || reply->bytesAvailable() > maxPageBytes;
    if (bStopped || tooLarge)
        reply->abort();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const bool missing = isMissingDocument(reply);
    const QByteArray body =
        bStopped || tooLarge || missing || error != QNetworkReply::NoError ? QByteArray() : reply->readAll();
    reply->deleteLater();

    if (bStopped) {
        // Stop ends a download without a word.
        m_lamp.success();
        end(false, pending.url, pending.done);
        return;
    }
    try {
        if (tooLarge)
            throw ZlError(kTooLarge, QStringLiteral("The page is larger than %1 MB and was not loaded:")
                                             .arg(maxPageBytes / (1024 * 1024)) +
                                         kCrLf + pending.url);
        if (error != QNetworkReply::NoError && !missing)
            throw ZlError(kAccessFailed, QStringLiteral("Can not access data:") + kCrLf +
                                             QString::number(int(error)) + QLatin1Char(' ') + errorText);
        // What is not a well-formed document reads as nothing, as a missing page does.
        QString text;
        XmlDocument doc;
        if (!body.isEmpty() && doc.loadBytes(body))
            text = doc.xml();
        if (text.isEmpty())
            throw ZlError(MapPageReader::kNotValid, QString());
        const bool read = m_w.page().ReadMapPageXml(pending.url, text, false);
        m_lamp.success();
        if (read)
            m_w.SetBrowserMode(true);
        finishRead(read, pending.url, true, FolderMaps::NotApplicable, true, pending.done);
    } catch (const ZlError& e) {
        fail(e, pending.url, pending.done);
    }
}

// --- New and Refresh ---

void PageLoader::mnuNewDocument_Click()
{
    MapPageDocuments& page = m_w.page();
    if (!page.AskSaveChanges())
        return;
    if (newPageHistory)
        newPageHistory();
    page.ResetPageGeneralData();
    m_w.documents().ClearDocument(true);
    m_w.ObjectStorage().Reset();
    m_w.Flow1().Reset();
    m_w.ObjectStorage().modified = false;
    m_w.Flow1().modified = false;
    m_w.drawPlane()->update();
    m_w.UpdatePrintableAreaLines();
    m_w.RenderPage();
    page.sDocumentFileDate.clear();
    page.sCurrentDocument.clear();
    m_w.item(QStringLiteral("mnuWebViewSVG"))->setEnabled(false);
    m_untrusted = false;
    m_w.SetBrowserMode(false);
    m_w.DrawBase()->VScroll()->setValue(0);
    m_w.DrawBase()->HScroll()->setValue(0);
    m_w.UpdateCaption();
}

void PageLoader::mnuRefresh_Click()
{
    m_w.state().bCtrlDown = false;
    m_w.update();
    MapPageDocuments& page = m_w.page();
    const QString current = page.sCurrentDocument;
    if (page.isModified() && !current.isEmpty()) {
        const MsgBox::Answer a = MsgBox::ask(
            QStringLiteral(
                "The document has been changed.\n\rDo you really want to discard changes and refresh?"),
            MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation, kProgram, 1, &m_w);
        if (a != MsgBox::Answer::Yes)
            return;
    }
    if (current.isEmpty()) {
        m_w.drawPlane()->update();
        m_w.UpdatePrintableAreaLines();
        return;
    }
    // The page reloads as what it was: a page that was not trusted stays so.
    LoadAddress(current, FolderMaps::NotApplicable, m_untrusted, [this, current](bool loaded) {
        if (current.contains(FolderMaps::kFolderMapName, Qt::CaseInsensitive) &&
            m_w.Flow1().GetNumberOfLines() == 0 && !CPath::IsUrl(current)) {
            // An untouched folder map (as many objects as entries it would link) is laid out afresh.
            QStringList names;
            FolderMaps::listFolder(CPath::GetPath(current), names);
            names.removeAll(FolderMaps::kFolderMapName);
            if (!names.isEmpty() && names.size() == m_w.ObjectStorage().GetNumberOfObjects()) {
                m_w.item(QStringLiteral("mnuSelectAll"))->trigger();
                m_w.SelectStorage()->ArrangeObjects(MainWinState::PlaneWidth, MainWinState::PlaneHeight,
                                                    PageMediator::LinkIconWidth(),
                                                    PageMediator::LinkIconHeight(), false, true);
                m_w.RenderPage();
            }
        }
        if (loaded)
            m_w.documents().ShowAddress(m_w.page().sCurrentDocument);
    });
}
