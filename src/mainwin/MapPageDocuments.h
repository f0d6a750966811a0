#pragma once

#include "MapPageDocumentsEvents.h"
#include "MapPageGeneralData.h"
#include "PageSaveSteps.h"

#include "files/PageFile.h"
#include "files/SafeFileWrite.h"
#include "xml/XmlDocument.h"

#include <optional>

class Flow;
class GeneralOptions;
class Objects;

// The open page as a document: reading a map page into the object store and the lines control,
// writing it (to its file, a copy or a text), Save, Save As, the save question before a page is
// left and the automatic save. Owns the page's general data; the stores and the options are the
// window's, handed in.
class MapPageDocuments
{
public:
    MapPageDocuments(Objects& objects, Flow& flow, const GeneralOptions& options,
                     MapPageDocumentsEvents* host = nullptr);
    void setHost(MapPageDocumentsEvents* host) { m_host = host; }

    // Result of WriteMapPageXml.
    static constexpr int kWritten = 0;
    static constexpr int kNotWritten = 1;      // Cancel in the modified-elsewhere question, or an error
    static constexpr int kDeclinedReplace = 2; // No in the modified-elsewhere question

    // Reads a page from sXml, or from the file sFileName when sXml is empty, and makes it the open
    // page. The whole document is read and checked before the page changes: on any failure
    // (ZlError thrown) the page, its general data, its file date and its modified flags are as
    // they were. False only when Stop ended the read.
    bool ReadMapPageXml(const QString& sFileName, const QString& sXml, bool bKeepFileDate);
    // For a new page: description, background and default frame target back to their start.
    void ResetPageGeneralData();
    static QString GetFileDateLastModified(const QString& sFile);

    // Writes the page to sFileName, or into *vXml when given. A copy (bCopyOnly) leaves the page's
    // own state alone: file date, modified flags, browser mode, the export. The address the page
    // was last read or saved under names the file it was read from or saved to, and a save writes
    // only that file: what stands at its name is compared first with what the page was read from or
    // last written to, and a link planted since, a folder in place of the page's own, or anything
    // but a regular file of a page's size is refused (the user told, the edits kept), before
    // anything is read or written. A file whose name the program made itself (a preview, a
    // folder's map page it keeps up to date) is written only where a regular file or nothing
    // stands; something else there is left alone, the user told.
    int WriteMapPageXml(const QString& sFileName, bool bCheckModifiedElsewhere, bool bCopyOnly,
                        QString* vXml = nullptr, bool bQuiet = false,
                        SafeFileWrite::NamedBy namedBy = SafeFileWrite::NamedBy::User);
    void GenerateXMLGeneralData(XmlDocument& doc, XmlNode root);

    void mnuSave_Click();
    void mnuSaveAs_Click() { SaveAs(QString()); }
    bool SaveAs(const QString& sFileName);
    // True: go on (saved, declined, or nothing to save). False: stay on the page.
    bool AskSaveChanges();
    bool AutoSaveOrAskSaveChanges();
    // Before the open page is left: with Auto Save on, AutoSaveOrAskSaveChanges; with it off, the
    // save question when bAskWhenOff, else nothing. True: go on.
    bool AutoSaveOrAsk(bool bAskWhenOff);

    bool isModified() const;
    // The window that owns the documents' questions and messages; may be null.
    QWidget* mainWindow() { return host().mainWindow(); }
    // The file of this system the open page was read from or saved to; empty for a page from the
    // web or one never saved.
    QString pageFile() const { return fileOf(sCurrentDocument); }
    // The page has no address and no file any more (File > New): what was kept of its file goes.
    void forgetFile();

    MapPageGeneralData PageGeneralData;
    MapPageGeneralData StagingGeneralData;
    QString sCurrentDocument;
    QString sDocumentFileDate;
    bool bBrowserMode = false;
    bool bStopLoading = false;
    QString sSaveFileFilter = QStringLiteral("zenLattice (*.wvm)|*.wvm|All files (*.*)|*.*");

private:
    MapPageDocumentsEvents& host() { return m_host ? *m_host : m_noHost; }
    // The file a write under this address goes to.
    QString fileOf(const QString& sFileName) const;
    // Writes to path, the file of this system that sFileName names; known is what that file was
    // when the page was read from it or last written to it, when it is the page's own.
    int write(const QString& sFileName, const QString& path, const PageFile::Identity* known,
              bool bCheckModifiedElsewhere, bool bCopyOnly, QString* vXml, bool bQuiet,
              SafeFileWrite::NamedBy namedBy);
    // Asks until Yes stands for the file shown, looking at it again after each answer; then keeps
    // the file as its backup (its bytes in backedUp). False with the result to return when the save is not to
    // go on.
    bool askReplaceModifiedElsewhere(const QString& sFileName, const QString& path,
                                     const PageFile::Identity* known, SafeFileWrite::NamedBy namedBy,
                                     std::optional<PageFile>& file,
                                     std::optional<PageSaveSteps::Backup>& backedUp, int& result);
    void showAutoSaveNote();

    Objects& m_objects;
    Flow& m_flow;
    const GeneralOptions& m_options;
    MapPageDocumentsEvents* m_host;
    MapPageDocumentsEvents m_noHost;
    // The page's file as it was read or last written: the address it was read or saved under, the
    // file of this system that address named then, and what that file was. A later save under that
    // address goes to that same file, however else the address could be read, and only while it is
    // still what it was then; sDocumentFileDate is its date.
    struct KeptFile
    {
        QString address;
        QString path;
        PageFile::Identity identity;
    };
    KeptFile m_kept;
};
