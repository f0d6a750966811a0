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

#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/LocalFs.h"
#include "platform/MsgBox.h"
#include "platform/ProgramTexts.h"
#include "platform/UntrustedLinks.h"
#include "platform/XmlDocument.h"
#include "platform/ZlError.h"
#include "render/FileIcons.h"
#include "selection/Select.h"

#include <QAction>
#include <QNetworkReply>
#include <QPixmapCache>
#include <QScrollBar>
#include <utility>

#include <new>

namespace {

using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
// Failures of a download that the loader reports itself (no numbers of the page reader).
constexpr long kAccessFailed = -1;
constexpr long kTooLarge = -2;
constexpr long kTimedOut = -3;
// What the reply holds before the loader takes it, as it came over the wire. Kept small because a
// compressed piece is inflated whole, once, to count what it holds before anything is read.
constexpr qint64 kReadChunk = 64 * 1024;
// The most that deflate turns one byte into.
constexpr qint64 kDeflateMostRatio = 1032;
// How many times one download may be sent elsewhere.
constexpr int kMaxRedirects = 20;

// A limit in milliseconds as seconds for a message: 60000 is "60", 300 is "0.3".
QString seconds(int ms)
{
    return QString::number(ms / 1000.0);
}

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

PageLoader::PageLoader(const Parts& parts) : m_p(parts), m_lamp(parts.lamp), m_maps(parts.maps)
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

void PageLoader::mnuStop_Click()
{
    m_p.documents.page().bStopLoading = true;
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
    if (m_reply) {
        emit LoadFinished(sFileLink, false, this->trust());
        return false;
    }
    const bool bUntrusted = trust == PageTrust::Untrusted;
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

// A folder map gets the folder's new entries and loses the links whose targets are gone; a page that
// is not trusted is only marked.
void PageLoader::updateFolderMap(FolderMaps::Result Mode)
{
    MapPageDocuments& page = m_p.documents.page();
    const QString& current = page.sCurrentDocument;
    const bool browser = m_p.state.bBrowserMode();
    if ((Mode == FolderMaps::Created || Mode == FolderMaps::Existing) && !m_untrusted) {
        if (m_maps.AutoGenerateMap(CPath::GetPath(current), Mode == FolderMaps::Existing, Mode) && !browser)
            page.WriteMapPageXml(current, true, false, nullptr, true);
    }
    if (Mode != FolderMaps::Existing && Mode != FolderMaps::NotApplicable)
        return;
    Objects& objects = m_p.objects;
    std::vector<ObjectRecord> broken;
    if (!objects.CheckBrokenLinks(current, broken) || m_untrusted ||
        CPath::GetFileName(current) != FolderMaps::kFolderMapName)
        return;
    // Only links to places that answered "not there" are listed; unreachable ones stay.
    int removed = 0;
    for (const ObjectRecord& r : broken) {
        if (m_p.flow.GetNumberOfConnections(r.Obj.Bs.ObjectType, r.Obj.Bs.Index, 0) != 0)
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
        MsgBox::Buttons::Ok, MsgBox::Icon::Information, kProgram, 0, &m_p.window.widget());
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

bool PageLoader::fail(const ZlError& e, const QString& source)
{
    m_p.plane.show();
    m_lamp.failure();
    release();
    switch (e.number) {
    case MapPageReader::kNotValid:
        MsgBox::ask(QStringLiteral("The file is not a ") + kProgram +
                        QStringLiteral(" MapPage or file can not be found.") + kCrLf + source,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
        break;
    case kAccessFailed:
    case kTooLarge:
    case kTimedOut:
        MsgBox::ask(e.description, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0,
                    &m_p.window.widget());
        break;
    default:
        frmOpenError::showFor(source, &m_p.window.widget(), e.description);
        break;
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
    m_largestBodyHeld = 0;
    m_redirects = 0;
    m_deadline.setRemainingTime(transferDeadlineMs);
    request(QUrl(url));
    m_poll.start();
}

void PageLoader::request(const QUrl& url)
{
    m_body.clear();
    m_tooLarge = false;
    QNetworkRequest request{url};
    // Silence only: a server sending a byte now and then is ended by the deadline.
    request.setTransferTimeout(transferTimeoutMs);
    // Redirects are followed by the loader, each with the read buffer below; the library's own
    // following drops the buffer's size for the next server's answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The loader's own limit ends an inflated body: a piece of the read buffer, however far it
    // inflates, takes the count past the limit before the library's ratio check could call a page
    // within the limit broken. That check stays as a backstop for encodings that inflate further
    // than deflate, so no piece is ever inflated without end (twice the margin: the buffer may take
    // one piece more than its size).
    request.setDecompressedSafetyCheckThreshold(maxPageBytes + 2 * kReadChunk * kDeflateMostRatio);
    m_reply = m_nam.get(request);
    // The body moves into m_body as it arrives; past the limit nothing more is taken, the reply's
    // small buffer fills and the transfer waits for the next poll to end it.
    m_reply->setReadBufferSize(kReadChunk);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxPageBytes)
            m_tooLarge = true;
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &PageLoader::readDownload);
}

void PageLoader::readDownload()
{
    if (!m_reply || m_tooLarge || !m_reply->isOpen())
        return;
    // What is available is asked before anything is read: of a compressed body it is what has been
    // inflated and counted so far, so a body past the limit is refused without being held, and
    // nothing past the limit is ever taken.
    while (!m_tooLarge) {
        const qint64 available = m_reply->bytesAvailable();
        if (available <= 0)
            break;
        const qint64 room = maxPageBytes - m_body.size();
        const QByteArray piece = available > room ? QByteArray() : m_reply->read(available);
        if (available > room || m_body.size() + piece.size() > maxPageBytes) {
            m_tooLarge = true;
            break;
        }
        if (piece.isEmpty())
            break;
        m_body += piece;
        m_largestBodyHeld = std::max(m_largestBodyHeld, qint64(m_body.size()));
    }
    if (m_tooLarge)
        m_body = QByteArray();
}

void PageLoader::pollDownload()
{
    if (!m_reply) {
        m_poll.stop();
        return;
    }
    if (m_p.documents.page().bStopLoading)
        endDownload(Cut::Stopped);
    else if (m_tooLarge)
        endDownload(Cut::TooLarge);
    // A body that could not be inflated is an error before the transfer has ended.
    else if (m_reply->isFinished() || m_reply->error() != QNetworkReply::NoError)
        endDownload(Cut::None);
    else if (m_deadline.hasExpired())
        endDownload(Cut::Deadline);
}

QNetworkReply::NetworkError PageLoader::redirect()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant location = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (m_reply->error() != QNetworkReply::NoError || status < 300 || status > 399 || !location.isValid())
        return QNetworkReply::NoError;
    const QUrl from = m_reply->url();
    const QUrl to = from.resolved(location.toUrl());
    const QString scheme = to.scheme().toLower();
    // Only to web pages, and never from an encrypted connection to a plain one.
    if ((scheme != QLatin1String("http") && scheme != QLatin1String("https")) || to.host().isEmpty() ||
        (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         scheme == QLatin1String("http")))
        return QNetworkReply::InsecureRedirectError;
    if (++m_redirects > kMaxRedirects)
        return QNetworkReply::TooManyRedirectsError;
    QNetworkReply* done = std::exchange(m_reply, nullptr);
    done->disconnect(this);
    done->deleteLater();
    request(to);
    return QNetworkReply::NoError;
}

void PageLoader::endDownload(Cut cut)
{
    QNetworkReply::NetworkError refused = QNetworkReply::NoError;
    if (cut == Cut::None) {
        readDownload(); // what came with the end
        if (m_tooLarge)
            cut = Cut::TooLarge;
        else if ((refused = redirect()) == QNetworkReply::NoError && !m_reply->isFinished())
            return; // the next server's answer is awaited
    }
    m_poll.stop();
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    m_p.state.bDownloading = false;
    const Pending pending = std::move(m_pending);
    m_pending = {};
    const QByteArray downloaded = std::exchange(m_body, QByteArray());
    const QNetworkReply::NetworkError error = refused != QNetworkReply::NoError ? refused : reply->error();
    const QString errorText =
        refused == QNetworkReply::InsecureRedirectError   ? QStringLiteral("Insecure redirect")
        : refused == QNetworkReply::TooManyRedirectsError ? QStringLiteral("Too many redirects")
                                                          : reply->errorString();
    const bool missing = refused == QNetworkReply::NoError && isMissingDocument(reply);
    if (cut != Cut::None || !reply->isFinished())
        reply->abort();
    const QByteArray body =
        cut != Cut::None || missing || error != QNetworkReply::NoError ? QByteArray() : downloaded;
    reply->deleteLater();

    if (cut == Cut::Stopped) {
        // Stop ends a download without a word.
        m_lamp.success();
        end(false, pending.url);
        return;
    }
    try {
        if (cut == Cut::TooLarge)
            throw ZlError(kTooLarge, QStringLiteral("The page is larger than %1 MB and was not loaded:")
                                             .arg(maxPageBytes / (1024 * 1024)) +
                                         kCrLf + pending.url);
        if (cut == Cut::Deadline)
            throw ZlError(kTimedOut,
                          QStringLiteral("The page took longer than %1 seconds and was not loaded:")
                                  .arg(seconds(transferDeadlineMs)) +
                              kCrLf + pending.url);
        // Only the silence timeout cancels a transfer the loader did not end itself.
        if (error == QNetworkReply::OperationCanceledError)
            throw ZlError(
                kTimedOut,
                QStringLiteral("The server sent nothing for %1 seconds and the page was not loaded:")
                        .arg(seconds(transferTimeoutMs)) +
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
        const bool read = m_p.documents.page().ReadMapPageXml(pending.url, text, false);
        m_lamp.success();
        if (read)
            emit BrowserModeWanted(true);
        finishRead(read, pending.url, true, FolderMaps::NotApplicable, true);
    } catch (const ZlError& e) {
        fail(e, pending.url);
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
