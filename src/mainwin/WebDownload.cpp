#include "WebDownload.h"

#include "files/AddressForms.h"
#include "files/ContentDecoder.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <algorithm>
#include <utility>

namespace {

// What the reply holds of the body as it came over the wire, and what is taken from it at once: a
// body past the limit fills this small buffer and the transfer waits for the turn that ends it.
constexpr qint64 kPiece = 64 * 1024;
// The most of the body taken in one turn of the event loop, decoded: however far the piece that was
// taken inflates, one turn inflates no more.
constexpr qint64 kSlice = 512 * 1024;
// The body is kept in blocks of at most this size, each filled before the next begins: the first
// grows by doubling, so a small page holds little and no growth copies more than half a block;
// only the last block has room it does not use.
constexpr qint64 kBlock = 4 * 1024 * 1024;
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
    m_received = 0;
    m_tooLarge = false;
    m_decoder.reset();
    m_headed = false;
    m_dropBody = false;
    m_status = 0;
    m_fault = End::Answered;
    m_encoding.clear();
    QNetworkRequest request{url};
    // Silence only: a server sending a byte now and then is ended by the deadline.
    request.setTransferTimeout(m_limits.silenceMs);
    // Redirects are followed here, each with the small read buffer below; the library's own
    // following drops the buffer's size for the next server's answer.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Only the codings undone here are asked for. A header of our own also keeps the library from
    // decoding the body itself, as it would in any coding the server names, brotli among them.
    request.setRawHeader("Accept-Encoding", ContentDecoder::kAcceptEncoding);
    // Every answer comes the one way whose handling of the body is known: HTTP/1.1.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    m_reply = m_network->get(request);
    m_reply->setReadBufferSize(kPiece);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &WebDownload::headed);
    // The work is done in turns of its own, never inside the reply's signals.
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_next.start(); });
    connect(m_reply, &QNetworkReply::finished, this, [this] { m_next.start(); });
    connect(m_reply, &QNetworkReply::errorOccurred, this, [this] { m_next.start(); });
    m_poll.start();
}

void WebDownload::headed()
{
    if (m_headed)
        return;
    m_headed = true;
    m_status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding");
    const ContentDecoder::Coding coding = ContentDecoder::codingOf(encoding);
    if (m_status >= 400) {
        // An error answer's body is never used: it is not decoded, whatever its coding.
        m_dropBody = true;
    } else if (coding == ContentDecoder::Coding::Unreadable) {
        m_encoding = encoding;
        fault(End::UnreadableEncoding);
    } else {
        m_decoder = std::make_unique<ContentDecoder>(coding);
    }
    // The length is what comes over the wire, counted against the limit in any coding.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        m_tooLarge = true;
    m_next.start();
}

void WebDownload::fault(End end)
{
    m_fault = end;
    m_decoder.reset();
    m_body.clear();
    m_bodySize = 0;
    m_dropBody = true;
}

bool WebDownload::endsAtFault() const
{
    return m_fault != End::Answered && m_status < 300;
}

void WebDownload::step()
{
    if (!m_reply)
        return;
    Result result;
    result.url = m_reply->url();
    if (m_stop) {
        result.end = End::Stopped;
    } else if (m_deadline.hasExpired()) {
        result.end = End::Deadline;
    } else if (!endsAtFault() && !m_tooLarge && m_reply->error() == QNetworkReply::NoError && readSlice()) {
        m_next.start(); // more may be there: the next slice in the next turn
        return;
    } else if (endsAtFault()) {
        result.end = m_fault;
        result.status = m_status;
        result.encoding = m_encoding;
    } else if (m_tooLarge) {
        result.end = End::TooLarge;
    } else if (m_reply->error() != QNetworkReply::NoError || m_reply->isFinished()) {
        conclude();
        return;
    } else {
        return; // waits for the server
    }
    finish(result);
}

bool WebDownload::readSlice()
{
    if (!m_headed)
        return false;
    if (m_dropBody || m_decoder->needsInput()) {
        // Only what is there is read, so a small piece takes a buffer of its own size.
        const QByteArray piece = m_reply->read(std::min(kPiece, m_reply->bytesAvailable()));
        if (piece.isEmpty())
            return false;
        m_received += piece.size();
        if (m_received > m_limits.maxBytes) {
            m_tooLarge = true;
            return false;
        }
        if (m_dropBody)
            return true;
        m_decoder->give(piece);
    }
    // One byte more than there is room for shows a body past the limit without holding it.
    const qint64 room = m_limits.maxBytes - m_bodySize;
    const QByteArray piece = m_decoder->take(std::min(kSlice, room + 1));
    if (m_decoder->failed()) {
        fault(End::Undecodable);
        return false;
    }
    if (piece.size() > room) {
        m_tooLarge = true;
        return false;
    }
    keep(piece);
    m_largestBodyHeld = std::max(m_largestBodyHeld, bodyHeld() + m_decoder->bytesHeld());
    return true;
}

void WebDownload::keep(const QByteArray& piece)
{
    qsizetype at = 0;
    while (at < piece.size()) {
        if (m_body.isEmpty() || m_body.last().size() == kBlock) {
            m_body.append(QByteArray());
            // After a full block the body is a large one: the next block is taken whole, within
            // the limit, and never copied as it fills.
            if (m_body.size() > 1)
                m_body.last().reserve(qsizetype(std::min(kBlock, m_limits.maxBytes - m_bodySize)));
        }
        QByteArray& block = m_body.last();
        const qsizetype n = qsizetype(std::min(qint64(piece.size() - at), kBlock - block.size()));
        const qint64 needed = block.size() + n;
        if (needed > block.capacity()) {
            // Room for twice what the block holds, within the block's size and the body's limit.
            const qint64 limitRoom = m_limits.maxBytes - (m_bodySize - block.size());
            block.reserve(
                qsizetype(std::min({kBlock, limitRoom, std::max(needed, 2 * qint64(block.size()))})));
        }
        block.append(piece.constData() + at, n);
        at += n;
        m_bodySize += n;
    }
}

qint64 WebDownload::bodyHeld() const
{
    qint64 held = 0;
    for (const QByteArray& block : m_body)
        held += block.capacity();
    return held;
}

QByteArray WebDownload::wholeBody()
{
    if (m_body.size() == 1)
        return std::exchange(m_body.first(), QByteArray());
    // More than one block: the one copy of the body, its room taken at once. Each block is let go
    // as soon as it is copied, and the copy's room costs memory only as it is filled, so the body is
    // held once and a block at most: what is copied so far and the blocks not yet let go.
    QByteArray whole;
    whole.reserve(qsizetype(m_bodySize));
    qint64 notYetCopied = bodyHeld();
    for (QByteArray& block : m_body) {
        whole.append(block);
        m_largestBodyHeld = std::max(m_largestBodyHeld, qint64(whole.size()) + notYetCopied);
        notYetCopied -= block.capacity();
        block = QByteArray();
    }
    m_body.clear();
    return whole;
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
    } else if (answered) {
        if (followRedirect(result))
            return;
        // A body that stops before its coding ends was cut short.
        if (m_fault == End::Answered && m_decoder && !m_decoder->complete())
            fault(End::Undecodable);
        if (result.error == QNetworkReply::NoError && m_fault != End::Answered) {
            result.end = m_fault;
            result.encoding = m_encoding;
        } else if (result.error == QNetworkReply::NoError) {
            result.end = End::Answered;
            result.body = wholeBody();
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
    m_decoder.reset();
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
