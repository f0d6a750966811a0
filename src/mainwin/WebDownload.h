#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class ContentDecoder;
class QNetworkAccessManager;

// One download from the web with the bounds every download of the program keeps: the longest
// silence, a deadline for the whole transfer, the largest body (counted as it came over the wire
// and again after any content coding is undone) and the redirects it follows (to web pages only,
// never from https to http, at most 20; an answer that names no new address is the final one). The
// body is taken a small slice at a time, each in a turn of its own, so the window answers
// throughout, however far a compressed body inflates. While it runs, a download holds the body in
// a few large blocks, never more in all than the size limit, and the decoder's small working room,
// however small the pieces the body came in.
//
// Servers are asked for the content codings the program undoes itself (ContentDecoder: gzip and
// deflate, inflated here a slice at a time and counted against the size limit) and over HTTP/1.1
// only. The network library decodes nothing: a body in any other coding (br, zstd, compress, a name
// it does not know, or one coding on top of another) is refused unread, as UnreadableEncoding, and
// one that is not in the coding it names, or ends before its coding does, as Undecodable. An error
// answer's body is never decoded, and a fault in a redirect's body counts only when the redirect is
// not followed.
class WebDownload : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        int silenceMs = 30000;
        int deadlineMs = 60000;
        qint64 maxBytes = 64 * 1024 * 1024;
    };
    // What ended a download.
    enum class End {
        Answered,           // the server's answer came whole: see status and body
        Stopped,            // stop() was called
        TooLarge,           // the body passed the size limit
        Deadline,           // the whole transfer took longer than its deadline
        Silence,            // nothing came for the longest silence
        Undecodable,        // the body is not in the coding it was sent in, or ends before it does
        UnreadableEncoding, // the body was sent in a coding the program does not undo: see encoding
        Failed,             // the connection failed, or a redirect may not be followed: see error
    };
    struct Result
    {
        End end = End::Failed;
        // Where the answer came from: after redirects, the last address.
        QUrl url;
        int status = 0;
        // The whole body of an answer; empty after any other end.
        QByteArray body;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QString errorText;
        // The Content-Encoding header as the server sent it, after UnreadableEncoding.
        QByteArray encoding;
    };

    explicit WebDownload(QObject* parent = nullptr);
    ~WebDownload() override;

    // Starts a download; one that still runs is ended without a report.
    void start(const QUrl& url, const Limits& limits);
    // Ends the running download at its next turn, reported as Stopped.
    void stop();
    bool isRunning() const { return m_reply != nullptr; }
    // The most bytes the last download held at once for its body, counted as the room of the
    // buffers it kept (the body's and the decoder's), not their lengths.
    qint64 largestBodyHeld() const { return m_largestBodyHeld; }

signals:
    // Once for every download started, from a turn of the event loop of its own.
    void finished(const WebDownload::Result& result);

private:
    void request(const QUrl& url);
    void headed();
    void step();
    bool readSlice();
    // Adds decoded bytes that fit within the limit to the body.
    void keep(const QByteArray& piece);
    // The room of the body's blocks.
    qint64 bodyHeld() const;
    // The body in one piece, its blocks let go.
    QByteArray wholeBody();
    // The body is not what its answer says it is: an answer that may yet be a redirect or an error
    // is ended by conclude(), any other at once.
    void fault(End end);
    bool endsAtFault() const;
    void conclude();
    // A finished answer that sends the download on: true when it was followed.
    bool followRedirect(Result& result);
    void finish(Result result);
    void drop();

    std::unique_ptr<QNetworkAccessManager> m_network;
    // Undoes the body's coding; none before the answer's headers, nor for a body that is not used.
    std::unique_ptr<ContentDecoder> m_decoder;
    QPointer<QNetworkReply> m_reply;
    Limits m_limits;
    // Work that is waiting: the next slice of the body, or the end.
    QTimer m_next;
    // The deadline and Stop are looked at even while nothing arrives.
    QTimer m_poll;
    QDeadlineTimer m_deadline;
    // The body so far, decoded, in blocks: all but the last are full.
    QByteArrayList m_body;
    qint64 m_bodySize = 0;
    qint64 m_largestBodyHeld = 0;
    // The bytes of the body as they came over the wire, used or not: counted against the limit
    // too, so a body that decodes to little or nothing still ends.
    qint64 m_received = 0;
    int m_redirects = 0;
    int m_status = 0;
    bool m_headed = false;
    bool m_dropBody = false;
    // What is wrong with the body, or Answered while nothing is.
    End m_fault = End::Answered;
    QByteArray m_encoding;
    bool m_tooLarge = false;
    bool m_stop = false;
};
