#include "UpdateCheck.h"

#include "dialogs/ProgramVersion.h"
#include "platform/CSimpleXML.h"
#include "platform/MsgBox.h"
#include "platform/ProgramTexts.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWidget>
#include <utility>

namespace {
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
} // namespace

UpdateCheck::UpdateCheck(QWidget* owner) : versionText(ProgramVersion::text()), m_owner(owner)
{
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (m_reply)
            m_reply->abort(); // ends in replyFinished as a failed fetch
    });
}

UpdateCheck::~UpdateCheck()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

QUrl UpdateCheck::documentUrl(const QString& server)
{
    QString s = server;
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return QUrl(s + QStringLiteral("/LatestZenLatticeVersion.xml"));
}

void UpdateCheck::mnuCheckForUpdates_Click(const QUrl& document)
{
    if (isRunning())
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(document);
    request.setTransferTimeout(timeoutMs);
    m_document.clear();
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateCheck::replyRead);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateCheck::replyFinished);
    m_deadline.start(deadlineMs);
}

void UpdateCheck::replyRead()
{
    if (!m_reply)
        return;
    m_document += m_reply->readAll();
    if (m_document.size() > maxDocumentBytes)
        m_reply->abort(); // ends in replyFinished as a failed fetch
}

void UpdateCheck::replyFinished()
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    m_deadline.stop();
    if (!reply)
        return;
    reply->disconnect(this);
    reply->deleteLater();
    QByteArray bytes = std::exchange(m_document, QByteArray());
    if (reply->error() == QNetworkReply::NoError && reply->isOpen())
        bytes += reply->readAll();
    else
        bytes.clear();
    report(bytes);
    emit finished();
}

void UpdateCheck::report(const QByteArray& document)
{
    CSimpleXML xml;
    if (!document.isEmpty())
        xml.document().loadBytes(document);
    xml.ActivateHeaderElement(QStringLiteral("VersionInformation"));
    const QString latest = xml.GetFirstHeaderSubElement(QStringLiteral("LatestVersion"));
    const QString message = xml.GetFirstHeaderSubElement(QStringLiteral("Message"));

    if (latest.isEmpty()) {
        MsgBox::ask(QStringLiteral("Check for updates failed."), MsgBox::Buttons::Ok,
                    MsgBox::Icon::Exclamation, kProgram, 0, m_owner);
        return;
    }
    if (latest != versionText) {
        const QString text = QStringLiteral("New zenLattice version is available.") + kCrLf + kCrLf +
                             QStringLiteral("New version: ") + latest + kCrLf + message + kCrLf + kCrLf +
                             QStringLiteral("Current version: ") + versionText + kCrLf + kCrLf +
                             QStringLiteral("Would you like to go to the zenLattice web site?");
        if (MsgBox::ask(text, MsgBox::Buttons::YesNo, MsgBox::Icon::Exclamation, kProgram, 0, m_owner) ==
            MsgBox::Answer::Yes)
            emit OpenWebSite();
        return;
    }
    MsgBox::ask(QStringLiteral("zenLattice is up to date.") + kCrLf + QStringLiteral("Version ") +
                    versionText,
                MsgBox::Buttons::Ok, MsgBox::Icon::Information, kProgram, 0, m_owner);
}
