#pragma once

#include "MainWinTestSupport.h"

#include "mainwin/PageLoading.h"
#include "objects/Objects.h"

#include <QHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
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
        if (r.declaredLength != -2)
            head += "Content-Length: " +
                    QByteArray::number(r.declaredLength >= 0 ? r.declaredLength : r.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        s->write(head + r.body);
        if (r.declaredLength < 0 || r.declaredLength == r.body.size())
            s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// Pages for the tests, as UTF-8 documents.
namespace TestPages {

inline QString link(int id, const QString& address, int type, int x = 10, const QString& text = {})
{
    return QStringLiteral("<Link><ID>%1</ID><X>%2</X><Y>10</Y><Width>81</Width><Height>69</Height>"
                          "<Address>%3</Address><LinkType>%4</LinkType><Text>%5</Text></Link>")
        .arg(id)
        .arg(x)
        .arg(address.toHtmlEscaped())
        .arg(type)
        .arg(text.toHtmlEscaped());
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
    PageLoader& loader = w->loading().loader();
    QTemporaryDir dir;

    void TearDown() override { w->state().bStartupFailed = true; }
    QString path(const QString& name) const { return dir.filePath(name); }
};
