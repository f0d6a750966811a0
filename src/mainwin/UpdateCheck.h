#pragma once

#include "WebDownload.h"

#include "platform/MsgBox.h"

#include <QByteArray>
#include <QObject>
#include <QUrl>

class QWidget;

// Help > Check For Updates: fetches the update information document in the background, with the
// bounds of every download, and compares its LatestVersion with the program's version. The window
// keeps working meanwhile; the answer comes as a message box when the document is there or the
// fetch failed.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    // The owner is the parent of the message boxes.
    explicit UpdateCheck(QWidget* owner);
    ~UpdateCheck() override;

    // The document's place on the maker's web server.
    static QUrl documentUrl(const QString& server);

    // The longest silence of one fetch, its whole time and the largest document it takes: a
    // server sending without end is cut off.
    int timeoutMs = 20000;
    int deadlineMs = 60000;
    qint64 maxDocumentBytes = 1024 * 1024;
    // The version the document is compared with.
    QString versionText;

    // Starts a check; a check already running is left to finish and no second one starts, nor one
    // while the last answer is still on screen: one answer at a time. That answer comes to the
    // front instead, taking the keyboard, since the user asked for it.
    void mnuCheckForUpdates_Click(const QUrl& document);
    // Also while its answer waits to be shown.
    bool isRunning() const { return m_download.isRunning() || m_reporting; }
    // An answer is on screen, not yet closed.
    bool isAnswerShown() const { return m_answerShown; }
    // The answer to a document that was fetched (empty bytes when the fetch failed), in a box that
    // blocks no window and takes the keyboard only from the user.
    void report(const QByteArray& document);

signals:
    void finished();
    // Yes in the new-version question, whenever it is given: the maker's web site is wanted.
    void OpenWebSite();

private:
    void fetched(const WebDownload::Result& result);

    QWidget* m_owner;
    WebDownload m_download;
    bool m_reporting = false;
    bool m_answerShown = false;
    MsgBox::ToFront m_answerToFront;
};
