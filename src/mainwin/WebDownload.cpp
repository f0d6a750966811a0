#include "WebDownload.h"

#include "platform/AddressForms.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace {

// What the reply may hold of a compressed body before the download takes it, as it came over the
// wire. The library inflates every piece whole, at once, to count what it holds, so the piece is
// what bounds one turn's work: a few kilobytes inflate to a few megabytes at most.
constexpr qint64 kCompressedPiece = 4 * 1024;
// The same for a body that is not compressed: a piece is what it holds.
constexpr qint64 kPlainPiece = 64 * 1024;
// The most of the body taken in one turn of the event loop, inflated.
constexpr qint64 kSlice = 512 * 1024;
// The most that deflate turns one byte into.
constexpr qint64 kDeflateMostRatio = 1032;
// How many times one download may be sent elsewhere.
constexpr int kMaxRedirects = 20;
constexpr int kPollMs = 50;

} // namespace

WebDownload::WebDownload(QObject* parent) : QObject(parent)
{
    m_next.setSingleShot(true);
    m_next.setInterval(0);
    connect(&m_next, &QTimer::timeout, this, &WebDownload::step);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &WebDownload::step);
}

WebDownload::~WebDownload()
{
    drop();
}

void WebDownload::start(const QUrl& url, const Limits& limits)
{
    drop();
    m_limits = limits;
    m_largestBodyHeld = 0;
    m_redirects = 0;
    m_stop = false;
    m_deadline.setRemainingTime(limits.deadlineMs);
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    request(url);
}

void WebDownload::stop()
{
    if (!m_reply)
        return;
    m_stop = true;
    m_next.start();
}

void WebDownload::request(const QUrl& url)
{
    m_body.clear();
    m_bodySize = 0;
    m_tooLarge = false;
    m_compressed = false;
    QNetworkRequest request{url};
    // Silence only: a server sending a byte now and then is ended by the deadline.
    request.setTransferTimeout(m_limits.silenceMs);
    // Redirects are followed here, each with the small read buffer below; the library's own
    // following drops the buffer's size for the next server's answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The size limit ends an inflated body: a piece, however far it inflates, takes the count past
    // the limit before the library's ratio check could call a body within the limit broken. That
    // check stays for encodings that inflate further than deflate, so no piece is ever inflated
    // without end (twice the margin: one piece more may be counted before the limit is seen).
    request.setDecompressedSafetyCheckThreshold(m_limits.maxBytes + 2 * kCompressedPiece * kDeflateMostRatio);
    m_reply = m_network->get(request);
    // Past the limit nothing more is taken: the reply's small buffer fills and the transfer waits
    // for the next turn to end it.
    m_reply->setReadBufferSize(kCompressedPiece);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
        m_compressed = !encoding.isEmpty() && encoding != "identity";
        if (!m_compressed)
            m_reply->setReadBufferSize(kPlainPiece);
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes) {
            m_tooLarge = true;
            m_next.start();
        }
    });
    // The work is done in turns of its own, never inside the reply's signals.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_next.start(); });
    connect(m_reply, &QNetworkReply::finished, this, [this] { m_next.start(); });
    connect(m_reply, &QNetworkReply::errorOccurred, this, [this] { m_next.start(); });
    m_poll.start();
}

void WebDownload::step()
{
    if (!m_reply)
        return;
    Result result;
    result.url = m_reply->url();
    if (m_stop)
        result.end = End::Stopped;
    else if (m_deadline.hasExpired())
        result.end = End::Deadline;
    else if (m_reply->error() == QNetworkReply::NoError && !m_tooLarge && readSlice()) {
        m_next.start(); // more may be there: the next slice in the next turn
        return;
    } else if (m_tooLarge)
        result.end = End::TooLarge;
    else if (m_reply->error() != QNetworkReply::NoError || m_reply->isFinished()) {
        conclude();
        return;
    } else
        return; // waits for the server
    finish(result);
}

bool WebDownload::readSlice()
{
    // What is available is asked before anything is read: of a compressed body it is what has been
    // inflated and counted so far, so a body past the limit is refused without being held.
    const qint64 available = m_reply->bytesAvailable();
    if (available <= 0)
        return false;
    if (available > m_limits.maxBytes - m_bodySize) {
        m_tooLarge = true;
        return false;
    }
    QByteArray piece = m_reply->read(std::min(available, kSlice));
    if (piece.isEmpty())
        return false;
    m_bodySize += piece.size();
    m_body.append(std::move(piece));
    m_largestBodyHeld = std::max(m_largestBodyHeld, m_bodySize);
    return true;
}

void WebDownload::conclude()
{
    Result result;
    result.url = m_reply->url();
    result.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.error = m_reply->error();
    result.errorText = m_reply->errorString();
    const bool answered = result.error == QNetworkReply::NoError || result.status >= 400;
    if (result.error == QNetworkReply::OperationCanceledError) {
        // Nothing here cancels a transfer before it has ended: only the silence timeout does.
        result.end = End::Silence;
    } else if (!answered && m_compressed && result.error == QNetworkReply::UnknownContentError) {
        // The library's only complaint about the content of an answer that came is the encoding.
        result.end = End::Undecodable;
    } else if (answered) {
        if (followRedirect(result))
            return;
        if (result.error == QNetworkReply::NoError) {
            result.end = End::Answered;
            result.body = m_body.join();
        } else if (result.status >= 400) {
            result.end = End::Answered;
        }
    }
    finish(result);
}

bool WebDownload::followRedirect(Result& result)
{
    if (result.error != QNetworkReply::NoError || result.status < 300 || result.status > 399)
        return false;
    const QUrl location = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    // An answer without a new address is the final one.
    if (location.isEmpty())
        return false;
    const QUrl& from = result.url;
    const QUrl to = from.resolved(location);
    // Only to web pages, and never from an encrypted connection to a plain one.
    if (!AddressForms::isWebScheme(to.scheme()) || to.host().isEmpty() ||
        (from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
         to.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)) {
        result.error = QNetworkReply::InsecureRedirectError;
        result.errorText = QStringLiteral("Insecure redirect");
        return false;
    }
    if (++m_redirects > kMaxRedirects) {
        result.error = QNetworkReply::TooManyRedirectsError;
        result.errorText = QStringLiteral("Too many redirects");
        return false;
    }
    drop();
    request(to);
    return true;
}

void WebDownload::finish(Result result)
{
    drop();
    m_body.clear();
    m_bodySize = 0;
    emit finished(result);
}

void WebDownload::drop()
{
    m_next.stop();
    m_poll.stop();
    QNetworkReply* reply = m_reply.data();
    m_reply = nullptr;
    if (!reply)
        return;
    reply->disconnect(this);
    // A reply that failed is ended by its deletion; aborting it would report a second error.
    if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
    reply->deleteLater();
}
