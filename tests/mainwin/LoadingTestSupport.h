#pragma once

#include "MainWinTestSupport.h"

#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/PageLoader.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "objects/Objects.h"

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// An HTTP server on the loopback interface, in the test's own thread: each path answers as its
// route says; a route that hangs never answers.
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
        // client goes away, framed as chunks when chunked.
        QByteArray stream = {};
        int streamEveryMs = 0;
        bool chunked = false;
        QByteArray contentEncoding = {};
        // Sent as the Location header, for a redirect.
        QByteArray location = {};
    };
    QHash<QString, Route> routes;
    QStringList requested;

    LoopbackServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRequest(s); });
        });
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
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
        s->write(head + r.body);
        if (!r.stream.isEmpty()) {
            streamTo(s, r);
            return;
        }
        if (r.declaredLength < 0 || r.declaredLength == r.body.size())
            s->disconnectFromHost();
    }

    static void streamTo(QTcpSocket* s, const Route& r)
    {
        const QByteArray piece =
            r.chunked ? QByteArray::number(r.stream.size(), 16) + "\r\n" + r.stream + "\r\n" : r.stream;
        auto* timer = new QTimer(s);
        QObject::connect(timer, &QTimer::timeout, s, [s, timer, piece] {
            if (s->state() != QAbstractSocket::ConnectedState)
                timer->stop();
            else if (s->bytesToWrite() < 1024 * 1024) // as fast as the client takes it, no faster
                s->write(piece);
        });
        timer->start(r.streamEveryMs);
    }

    QTcpServer m_server;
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
    return QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10) + z.mid(6, z.size() - 10) + le32(crc) +
           le32(quint32(data.size()));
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
// settings.
class LoadingWindow : public ::testing::Test
{
protected:
    std::unique_ptr<frmMainWin> w = startedWindow();
    PageLoader& loader = w->loader();
    QTemporaryDir dir;

    void TearDown() override { w->state().bStartupFailed = true; }
    QString path(const QString& name) const { return dir.filePath(name); }
};
