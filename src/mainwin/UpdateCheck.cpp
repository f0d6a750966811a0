#include "UpdateCheck.h"

#include "dialogs/ProgramVersion.h"
#include "platform/CSimpleXML.h"
#include "platform/MsgBox.h"
#include "platform/ProgramTexts.h"

#include <QWidget>

namespace {
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
} // namespace

UpdateCheck::UpdateCheck(QWidget* owner) : versionText(ProgramVersion::text()), m_owner(owner)
{
    connect(&m_download, &WebDownload::finished, this, &UpdateCheck::fetched);
}

UpdateCheck::~UpdateCheck() = default;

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
    m_download.start(document, {timeoutMs, deadlineMs, maxDocumentBytes});
}

void UpdateCheck::fetched(const WebDownload::Result& result)
{
    // Whatever ended the fetch early, and an answer that is not the document, is a failed check.
    const bool got = result.end == WebDownload::End::Answered && result.status < 400;
    report(got ? result.body : QByteArray());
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
