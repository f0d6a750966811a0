#include "UpdateCheck.h"

#include "base/ProgramTexts.h"
#include "dialogs/ProgramVersion.h"
#include "platform/MsgBox.h"
#include "platform/UnaskedWindows.h"
#include "platform/UntrustedLinks.h"
#include "xml/CSimpleXML.h"

#include <QPointer>
#include <QWidget>

namespace {
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;

// A version and a short note need no more: the rest of what a server sends is not shown.
constexpr qsizetype kMostVersionChars = 40;
constexpr qsizetype kMostNoteChars = 400;

// The server's text as a box shows it: at most `most` characters, whole ones, said to be cut when
// there was more, and every character that draws nothing or turns the text around written as a
// visible mark. A note keeps its line breaks; a version is one line.
QString shownText(const QString& text, qsizetype most, bool lines)
{
    const qsizetype end = ProgramTexts::cutAt(text, most);
    const QString kept = text.left(end);
    QStringList marked;
    for (const QString& line : lines ? kept.split(QLatin1Char('\n')) : QStringList{kept})
        marked << UntrustedLinks::visibleControls(line);
    QString shown = marked.join(kCrLf);
    if (end < text.size())
        shown += QChar(0x2026) + QStringLiteral(" (cut short)");
    return shown;
}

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
    if (m_answerShown) {
        if (m_answerToFront)
            m_answerToFront();
        return;
    }
    if (isRunning())
        return;
    m_download.start(document, {timeoutMs, deadlineMs, maxDocumentBytes});
}

void UpdateCheck::fetched(const WebDownload::Result& result)
{
    // Whatever ended the fetch early, and an answer that is not the document, is a failed check.
    const bool got = result.end == WebDownload::End::Answered && result.status < 400;
    // The answer comes on its own: it waits while the user is in a menu, a window or a mouse press,
    // and then takes no key the user types elsewhere.
    m_reporting = true;
    UnaskedWindows::show(this, [this, document = got ? result.body : QByteArray()] {
        report(document);
        m_reporting = false;
        emit finished();
    });
}

void UpdateCheck::report(const QByteArray& document)
{
    CSimpleXML xml;
    if (!document.isEmpty())
        xml.document().loadBytes(document);
    xml.ActivateHeaderElement(QStringLiteral("VersionInformation"));
    const QString latest = xml.GetFirstHeaderSubElement(QStringLiteral("LatestVersion"));
    const QString message = xml.GetFirstHeaderSubElement(QStringLiteral("Message"));

    // The answer stays the one shown until it is closed, however it is answered.
    m_answerShown = true;
    const auto closed = [self = QPointer<UpdateCheck>(this)](MsgBox::Answer) {
        if (self)
            self->m_answerShown = false;
    };
    if (latest.isEmpty()) {
        m_answerToFront = MsgBox::tell({QStringLiteral("Check for updates failed."), MsgBox::Buttons::Ok,
                                        MsgBox::Icon::Exclamation, kProgram, 0, m_owner},
                                       closed);
        return;
    }
    if (latest != versionText) {
        const QString text = QStringLiteral("New zenLattice version is available.") + kCrLf + kCrLf +
                             QStringLiteral("New version: ") + shownText(latest, kMostVersionChars, false) +
                             kCrLf + shownText(message, kMostNoteChars, true) + kCrLf + kCrLf +
                             QStringLiteral("Current version: ") + versionText + kCrLf + kCrLf +
                             QStringLiteral("Would you like to go to the zenLattice web site?");
        m_answerToFront =
            MsgBox::tell({text, MsgBox::Buttons::YesNo, MsgBox::Icon::Exclamation, kProgram, 0, m_owner},
                         [self = QPointer<UpdateCheck>(this), closed](MsgBox::Answer answer) {
                             closed(answer);
                             if (self && answer == MsgBox::Answer::Yes)
                                 emit self->OpenWebSite();
                         });
        return;
    }
    m_answerToFront = MsgBox::tell(
        {QStringLiteral("zenLattice is up to date.") + kCrLf + QStringLiteral("Version ") + versionText,
         MsgBox::Buttons::Ok, MsgBox::Icon::Information, kProgram, 0, m_owner},
        closed);
}
