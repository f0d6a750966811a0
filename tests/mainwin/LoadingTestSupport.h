#pragma once

#include "LongestPause.h"
#include "MainWinTestSupport.h"

#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/PageLoader.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmOpenError.h"
#include "objects/Objects.h"

#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

// The fixture's certificate for 127.0.0.1 with its key, for an encrypting loopback server.
inline QSslConfiguration loopbackTls()
{
    const auto read = [](const char* name) {
        QFile f(QStringLiteral(ZL_FIXTURES "/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(read("loopback-self-signed-cert.pem")));
    tls.setPrivateKey(QSslKey(read("loopback-self-signed-key.pem"), QSsl::Ec));
    return tls;
}

// While this lives, new requests trust the fixture's certificate, as if a known authority had
// signed it.
class TrustedLoopbackCertificate
{
public:
    TrustedLoopbackCertificate() : m_was(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration trusting = m_was;
        trusting.addCaCertificate(loopbackTls().localCertificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
    }
    ~TrustedLoopbackCertificate() { QSslConfiguration::setDefaultConfiguration(m_was); }
    TrustedLoopbackCertificate(const TrustedLoopbackCertificate&) = delete;
    TrustedLoopbackCertificate& operator=(const TrustedLoopbackCertificate&) = delete;

private:
    QSslConfiguration m_was;
};

// An HTTP server on the loopback interface, in the test's own thread, encrypted when it has a TLS
// configuration: each path answers as its route says; a route that hangs never answers.
class LoopbackServer : public QObject
{
public:
    struct Route
    {
        QByteArray status = "200 OK";
        QByteArray body;
        QByteArray contentType = "text/xml";
        qint64 declaredLength = -1; // -1: the body's own length; -2: no length given
        bool hang = false;
        // A body without end: after the body this piece goes out every streamEveryMs until the
        // client goes away. Chunked, the body and each piece go out as chunks.
        QByteArray stream = {};
        int streamEveryMs = 0;
        bool chunked = false;
        // When set, the body goes out in pieces of this many bytes, the next one only once the
        // last has left, one every streamEveryMs; then the connection closes.
        int pieceBytes = 0;
        QByteArray contentEncoding = {};
        // Sent as the Location header, for a redirect.
        QByteArray location = {};
    };
    QHash<QString, Route> routes;
    QStringList requested;
    // The head of each request, its request line and headers.
    QByteArrayList heads;

    explicit LoopbackServer(const std::optional<QSslConfiguration>& tls = std::nullopt)
    {
        if (tls) {
            auto* server = new QSslServer(this);
            server->setSslConfiguration(*tls);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        m_server->listen(QHostAddress::LocalHost);
        // An encrypted connection is pending once its handshake is done.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
        });
        m_scheme = tls ? QStringLiteral("https") : QStringLiteral("http");
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(m_server->serverPort()).arg(path);
    }

private:
    void onRequest(QTcpSocket* s)
    {
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        const QString path = QString::fromLatin1(first.value(1));
        requested << path;
        heads << buffer.left(buffer.indexOf("\r\n\r\n") + 2);
        buffer.clear();
        const Route r =
            routes.value(path, Route{"404 Not Found", "<html><body>missing</body></html>", "text/html"});
        if (r.hang)
            return;
        QByteArray head = "HTTP/1.1 " + r.status + "\r\nContent-Type: " + r.contentType + "\r\n";
        if (!r.contentEncoding.isEmpty())
            head += "Content-Encoding: " + r.contentEncoding + "\r\n";
        if (!r.location.isEmpty())
            head += "Location: " + r.location + "\r\n";
        if (r.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (r.declaredLength != -2 && r.stream.isEmpty())
            head += "Content-Length: " +
                    QByteArray::number(r.declaredLength >= 0 ? r.declaredLength : r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (r.pieceBytes > 0) {
            s->write(head);
            trickleTo(s, r);
            return;
        }
        s->write(head + (r.chunked && !r.body.isEmpty() ? chunk(r.body) : r.body));
        // A chunked body without a stream ends with its last, empty chunk.
        if (r.chunked && r.stream.isEmpty())
            s->write("0\r\n\r\n");
        if (!r.stream.isEmpty()) {
            streamTo(s, r);
            return;
        }
        if (r.declaredLength < 0 || r.declaredLength == r.body.size())
            s->disconnectFromHost();
    }

    static QByteArray chunk(const QByteArray& data)
    {
        return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
    }

    static void streamTo(QTcpSocket* s, const Route& r)
    {
        const QByteArray piece = r.chunked ? chunk(r.stream) : r.stream;
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [s, timer, piece] {
            if (s->state() != QAbstractSocket::ConnectedState)
                timer->stop();
            else if (s->bytesToWrite() < 1024 * 1024) // as fast as the client takes it, no faster
                s->write(piece);
        });
        timer->start(r.streamEveryMs);
    }

    static void trickleTo(QTcpSocket* s, const Route& r)
    {
        // Each piece goes out on its own at once, not held back to join the next.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s,
                         [s, timer, body = r.body, piece = r.pieceBytes, sent = qsizetype(0)]() mutable {
                             if (s->state() != QAbstractSocket::ConnectedState) {
                                 timer->stop();
                             } else if (sent >= body.size()) {
                                 timer->stop();
                                 s->disconnectFromHost();
                             } else if (s->bytesToWrite() == 0) {
                                 s->write(body.mid(sent, piece));
                                 sent += piece;
                             }
                         });
        timer->start(r.streamEveryMs);
    }

    QTcpServer* m_server = nullptr;
    QString m_scheme;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// A body as a server sends it with "Content-Encoding: gzip".
inline QByteArray gzip(const QByteArray& data)
{
    // qCompress gives a length, a zlib header, the deflate stream and a checksum: the middle is kept.
    const QByteArray z = qCompress(data, 9);
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : data) {
        crc ^= quint8(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc = ~crc;
    const auto le32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int k = 0; k < 4; ++k)
            b[k] = char((v >> (8 * k)) & 0xFF);
        return b;
    };
    // Nothing deflates to one empty final block, where qCompress gives no stream at all.
    const QByteArray deflated = data.isEmpty() ? QByteArray("\x03\x00", 2) : z.mid(6, z.size() - 10);
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10) + deflated + le32(crc) +
           le32(quint32(data.size()));
}

// A body as a server sends it with "Content-Encoding: deflate": the deflate stream in zlib's
// wrapping, as it should be, or bare, as some servers send it.
inline QByteArray zlibDeflated(const QByteArray& data)
{
    return qCompress(data, 9).mid(4);
}
inline QByteArray rawDeflated(const QByteArray& data)
{
    const QByteArray z = qCompress(data, 9);
    return z.mid(6, z.size() - 10);
}

// What a download may hold beyond its size limit, counted as the buffers it keeps: the working
// room of its decoder.
constexpr qint64 kHeldBeyondTheLimit = 1024 * 1024;

// What a server sent labelled "br" that was no brotli stream at all, nor any other.
inline QByteArray noStream()
{
    return QByteArray(257 * 1024, '\x9A');
}

// An endless body that inflates a thousandfold: gzip members of a megabyte of blanks, one after
// another, each in a chunk of its own.
inline LoopbackServer::Route endlessGzipBomb()
{
    LoopbackServer::Route bomb{"200 OK", {}};
    bomb.stream = gzip(QByteArray(1024 * 1024, ' '));
    bomb.chunked = true;
    bomb.contentEncoding = "gzip";
    return bomb;
}

// An endless body that inflates to nothing: gzip members that hold nothing, one after another.
inline LoopbackServer::Route endlessEmptyMembers()
{
    LoopbackServer::Route empty{"200 OK", {}};
    empty.stream = gzip({}).repeated(1000);
    empty.chunked = true;
    empty.contentEncoding = "gzip";
    return empty;
}

// A gzip body that cannot be inflated, followed by pieces without end: only the failure can end it
// before the limits do.
inline LoopbackServer::Route endlessBrokenGzip(const QByteArray& start)
{
    LoopbackServer::Route broken{"200 OK", start};
    broken.stream = QByteArray(512, 'x');
    broken.streamEveryMs = 5;
    broken.chunked = true;
    broken.contentEncoding = "gzip";
    return broken;
}

// Pages for the tests, as UTF-8 documents.
namespace TestPages {

inline QString link(int id, const QString& address, int type, int x = 10, const QString& text = {})
{
    // In one pass: an address may hold "%0" or "%1" of its own.
    return QStringLiteral("<Link><ID>%1</ID><X>%2</X><Y>10</Y><Width>81</Width><Height>69</Height>"
                          "<Address>%3</Address><LinkType>%4</LinkType><Text>%5</Text></Link>")
        .arg(QString::number(id), QString::number(x), address.toHtmlEscaped(), QString::number(type),
             text.toHtmlEscaped());
}

inline QByteArray page(const QString& body = {}, const QString& description = {})
{
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MapPage><General><Version>2.0</Version>"
                "<Description>") +
            description + QStringLiteral("</Description></General>") + body + QStringLiteral("</MapPage>"))
        .toUtf8();
}

inline void write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace TestPages

// The link targets of the live objects, in slot order.
inline QStringList linkTargets(const Objects& objects)
{
    QStringList out;
    for (int i = 0; i < objects.SlotCount(); ++i)
        if (objects.Slot(i).State == SlotState::Live)
            out << objects.Slot(i).LinkInfo.Target;
    return out;
}

// The end of the next load the loader reports, for loads that finish later (web pages).
struct LoadResult
{
    bool finished = false;
    bool loaded = false;
    QMetaObject::Connection connection;

    explicit LoadResult(PageLoader& loader)
    {
        connection =
            QObject::connect(&loader, &PageLoader::LoadFinished, [this](const QString&, bool ok, PageTrust) {
                if (finished)
                    return;
                finished = true;
                loaded = ok;
            });
    }
    ~LoadResult() { QObject::disconnect(connection); }
    LoadResult(const LoadResult&) = delete;
    LoadResult& operator=(const LoadResult&) = delete;
    bool wait(int ms = 10000)
    {
        return QTest::qWaitFor([this] { return finished; }, ms);
    }
};

// A started window with a temporary folder for the files it loads; it closes without writing its
// settings, and without a notice a failed load left open.
class LoadingWindow : public ::testing::Test
{
protected:
    std::unique_ptr<frmMainWin> w = startedWindow();
    PageLoader& loader = w->loader();
    QTemporaryDir dir;

    void TearDown() override
    {
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        w->state().bStartupFailed = true;
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};
