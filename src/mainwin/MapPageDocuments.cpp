#include "MapPageDocuments.h"

#include "FileDates.h"
#include "GeneralOptions.h"
#include "MapPageReader.h"
#include "MapPageWriter.h"

#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "files/LocalFs.h"
#include "files/SafeFileWrite.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/BusyPointer.h"
#include "platform/CPath.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/SafeFileWriteNotices.h"
#include "platform/frmAutoSave.h"
#include "xml/GeneralXMLElements.h"

#include <QStringList>
#include <limits>
#include <unordered_map>

namespace {

using ProgramTexts::kCrLf;

// Line ends name their objects by the identity the document gave them; they are pointed at the
// objects just made, the first object read with that identity winning. Done here in one pass so
// that the lines control gets ends that need no further matching. Identities are nearly always
// the numbers 0 to n - 1, so a table indexed by identity serves; scattered ones go through a map.
void attachLineEnds(std::vector<FlowLine>& lines, const std::vector<ObjectRef>& read,
                    const std::vector<ObjectRef>& made)
{
    const std::size_t n = std::min(read.size(), made.size());
    // A line whose ends do not both name objects read with it is dropped: attached to whatever
    // holds that slot later, it would join objects the page never joined.
    if (n == 0) {
        lines.clear();
        return;
    }
    if (lines.empty())
        return;
    const auto keepAttached = [&lines](auto attach) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            FlowLine& l = lines[i];
            const bool src = attach(l.srcObj);
            const bool dst = attach(l.dstObj);
            if (!src || !dst)
                continue;
            if (kept != i)
                lines[kept] = std::move(l);
            ++kept;
        }
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(kept), lines.end());
    };
    std::int64_t low = read[0].Bs.Index, high = low;
    for (std::size_t j = 1; j < n; ++j) {
        low = std::min<std::int64_t>(low, read[j].Bs.Index);
        high = std::max<std::int64_t>(high, read[j].Bs.Index);
    }
    if (high - low < 4 * static_cast<std::int64_t>(n) + 64) {
        constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> byIdentity(static_cast<std::size_t>(high - low + 1), kNone);
        for (std::size_t j = n; j-- > 0;) // backwards, so the first object of an identity stays
            byIdentity[static_cast<std::size_t>(read[j].Bs.Index - low)] = static_cast<std::uint32_t>(j);
        keepAttached([&](ObjectRef& end) {
            const std::int64_t k = std::int64_t(end.Bs.Index) - low;
            if (k < 0 || k > high - low || byIdentity[static_cast<std::size_t>(k)] == kNone)
                return false;
            end = made[byIdentity[static_cast<std::size_t>(k)]];
            return true;
        });
        return;
    }
    std::unordered_map<std::int32_t, std::size_t> byIdentity;
    byIdentity.reserve(n);
    for (std::size_t j = 0; j < n; ++j)
        byIdentity.emplace(read[j].Bs.Index, j);
    keepAttached([&](ObjectRef& end) {
        const auto it = byIdentity.find(end.Bs.Index);
        if (it == byIdentity.end())
            return false;
        end = made[it->second];
        return true;
    });
}

} // namespace

MapPageDocuments::MapPageDocuments(Objects& objects, Flow& flow, const GeneralOptions& options,
                                   MapPageDocumentsEvents* host)
    : m_objects(objects), m_flow(flow), m_options(options), m_host(host)
{
}

QString MapPageDocuments::GetFileDateLastModified(const QString& sFile)
{
    return FileDates::GetFileDateLastModified(sFile);
}

bool MapPageDocuments::isModified() const
{
    return m_objects.modified || m_flow.modified;
}

bool MapPageDocuments::ReadMapPageXml(const QString& sFileName, const QString& sXml, bool bKeepFileDate)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    bStopLoading = false;
    QString fileDate;
    QString path; // the file read, none for a text
    PageFile::Identity identity;
    bool loaded = false;
    QString unread; // why a file that is there could not be read
    if (!sXml.isEmpty()) {
        loaded = doc.loadXml(sXml);
    } else {
        path = LocalFs::nativePath(sFileName);
        QByteArray bytes;
        QString error;
        bool there = false;
        // What was read is kept with the page, so that a save writes only that file.
        const bool read = !path.isEmpty() && PageFile::read(path, bytes, identity, error, there);
        if (!read && there)
            unread = error;
        loaded = read && doc.loadBytes(bytes);
        fileDate = identity.known ? FileDates::dateOfMSecs(identity.modifiedMs) : QString();
    }
    // The load is synchronous: a Stop can only have come before it.
    if (bStopLoading)
        return false;
    if (!unread.isEmpty())
        throw ZlError(MapPageReader::kUnreadable, unread);
    if (!loaded)
        throw ZlError(MapPageReader::kNotValid, QStringLiteral("The document is not valid."));

    StagedMapPage page = MapPageReader::stage(doc, m_objects, m_flow);
    doc.clear();

    // The document is whole: only now the open page gives way to it.
    host().ClearDocument(false);
    m_objects.Reset();
    m_flow.Reset();
    if (!page.objects.empty()) {
        std::vector<ObjectRef> made;
        // The read identities are kept aside so that the records themselves can move into the store.
        std::vector<ObjectRef> read;
        read.reserve(page.objects.size());
        for (const ObjectRecord& r : page.objects)
            read.push_back(r.Obj);
        m_objects.PasteData(std::move(page.objects), made, 0, 0);
        attachLineEnds(page.lines, read, made);
        m_flow.PasteData(std::move(page.lines), {}, {});
    }
    m_objects.modified = false;
    m_flow.modified = false;
    StagingGeneralData = page.general;
    PageGeneralData = std::move(page.general);

    host().PageRead(sFileName, m_objects.GetNumberOfObjects());
    m_objects.NotifyLastFileName(sFileName);
    if (!bKeepFileDate) {
        sDocumentFileDate = fileDate;
        m_kept = {sFileName, path, std::move(identity)};
    }
    return true;
}

void MapPageDocuments::ResetPageGeneralData()
{
    PageGeneralData.Description.clear();
    host().UpdateCaption();
    PageGeneralData.UseDefaultBackground = true;
    PageGeneralData.DefaultFrameTarget.clear();
    PageGeneralData.PageBackColor = Colors::White;
}

void MapPageDocuments::GenerateXMLGeneralData(XmlDocument& doc, XmlNode root)
{
    MapPageWriter::GenerateXMLGeneralData(doc, root, PageGeneralData, m_options.GenerateGuids);
}

bool MapPageDocuments::askReplaceModifiedElsewhere(const QString& sFileName, const QString& path,
                                                   const PageFile::Identity* known,
                                                   SafeFileWrite::NamedBy namedBy,
                                                   std::optional<PageFile>& file,
                                                   std::optional<PageSaveSteps::Backup>& backedUp,
                                                   int& result)
{
    QString date = FileDates::dateOfMSecs(file->modifiedMs());
    // Another file at the name, or the page's own with another size or time, even one carrying the
    // page's own date, is another version.
    if (!file->changedElsewhere() && (sDocumentFileDate.isEmpty() || date == sDocumentFileDate))
        return true;
    MsgBox::Icon icon = MsgBox::Icon::Exclamation;
    for (;;) {
        const QString text = QStringLiteral("The file has been modified elsewhere.") + kCrLf + kCrLf +
                             QStringLiteral("Would you like to replace existing file") + kCrLf + kCrLf +
                             sFileName + kCrLf + QStringLiteral("modified: ") + date + kCrLf + kCrLf +
                             QStringLiteral("with your version?") + kCrLf + kCrLf +
                             QStringLiteral("(NOT RECOMMENDED, backup will be created with bak extension)");
        const MsgBox::Answer answer = MsgBox::ask(text, MsgBox::Buttons::YesNoCancel, icon,
                                                  ProgramTexts::kProgram, 2, host().mainWindow());
        if (answer == MsgBox::Answer::No) {
            result = kDeclinedReplace;
            return false;
        }
        if (answer != MsgBox::Answer::Yes) {
            result = kNotWritten;
            return false;
        }
        // Anything may have taken the name's place while the question was open: Yes stands only
        // for the file it was asked of.
        std::optional<PageFile> now;
        now.emplace(path, known, namedBy);
        if (!PageSaveSteps::mayWrite(*now, true, path, host().mainWindow())) {
            result = kNotWritten;
            return false;
        }
        const bool same = now->sameAs(*file);
        file.swap(now);
        if (same)
            break;
        date = file->exists() ? FileDates::dateOfMSecs(file->modifiedMs()) : QString();
        icon = MsgBox::Icon::Critical;
    }
    if (!file->exists())
        return true; // gone meanwhile: nothing to keep
    backedUp = PageSaveSteps::makeBackup(*file, path);
    return true;
}

QString MapPageDocuments::fileOf(const QString& sFileName) const
{
    if (!m_kept.path.isEmpty() && sFileName == m_kept.address)
        return m_kept.path;
    return LocalFs::nativePath(sFileName);
}

void MapPageDocuments::forgetFile()
{
    sCurrentDocument.clear();
    sDocumentFileDate.clear();
    m_kept = {};
}

int MapPageDocuments::WriteMapPageXml(const QString& sFileName, bool bCheckModifiedElsewhere, bool bCopyOnly,
                                      QString* vXml, bool bQuiet, SafeFileWrite::NamedBy namedBy)
{
    const bool own = !m_kept.path.isEmpty() && sFileName == m_kept.address && m_kept.identity.known;
    return write(sFileName, fileOf(sFileName), own ? &m_kept.identity : nullptr, bCheckModifiedElsewhere,
                 bCopyOnly, vXml, bQuiet, namedBy);
}

int MapPageDocuments::write(const QString& sFileName, const QString& path, const PageFile::Identity* known,
                            bool bCheckModifiedElsewhere, bool bCopyOnly, QString* vXml, bool bQuiet,
                            SafeFileWrite::NamedBy namedBy)
{
    const BusyPointer busy; // the hourglass for the length of the write
    const bool objectsModified = m_objects.modified;
    const bool linesModified = m_flow.modified;
    const auto restoreFlags = [&] {
        m_objects.modified = objectsModified;
        m_flow.modified = linesModified;
    };
    try {
        // A save looks at what stands at the name before anything is read or written there.
        std::optional<PageFile> file;
        std::optional<PageSaveSteps::Backup> backedUp; // what this save kept as the backup
        const bool checked = known || bCheckModifiedElsewhere;
        if (!vXml && (!bCopyOnly || bCheckModifiedElsewhere)) {
            if (path.isEmpty())
                throw ZlError(52, QStringLiteral("Bad file name or number"));
            file.emplace(path, known, namedBy);
            if (!PageSaveSteps::mayWrite(*file, checked, path, host().mainWindow()))
                return kNotWritten;
        }
        if (bCheckModifiedElsewhere && file && file->exists()) {
            int result = kWritten;
            if (!askReplaceModifiedElsewhere(sFileName, path, known, namedBy, file, backedUp, result))
                return result;
        }
        XmlDocument doc =
            MapPageWriter::build(StagingGeneralData, PageGeneralData, m_objects, m_flow,
                                 m_options.GenerateGuids, !bCopyOnly && m_options.GenerateGuids);
        // A copy is not a save: the page stays as changed as it was.
        if (bCopyOnly)
            restoreFlags();
        std::optional<qint64> writtenMs;
        if (vXml) {
            *vXml = doc.xml();
        } else {
            QString error;
            if (path.isEmpty())
                throw ZlError(52, QStringLiteral("Bad file name or number"));
            const QByteArray bytes = doc.toBytes(&error);
            if (bytes.isEmpty() && !error.isEmpty())
                throw SafeFileWrite::writeError(0, error);
            if (file) {
                SafeFileWrite::Result r =
                    file->write(bytes, checked || namedBy == SafeFileWrite::NamedBy::Program);
                // A new file would be the writer's, or its folder takes none: the page is written
                // into its own file once its bytes are kept in the backup, and stays its owner's.
                if (r.outcome == SafeFileWrite::Outcome::ChangesHands ||
                    (r.outcome == SafeFileWrite::Outcome::Failed &&
                     r.failedAt == SafeFileWrite::Result::Step::AddFile && file->mayRewrite())) {
                    if (!backedUp)
                        backedUp = PageSaveSteps::makeBackup(*file, path);
                    r = file->rewrite(bytes, backedUp->bytes);
                }
                if (r.outcome == SafeFileWrite::Outcome::Failed)
                    throw PageSaveSteps::writeFailure(r, path);
                if (r.outcome == SafeFileWrite::Outcome::Refused) {
                    if (namedBy == SafeFileWrite::NamedBy::User)
                        throw ZlError(75, r.standing + QStringLiteral(" took the file's place while it was "
                                                                      "written and was left alone."));
                    SafeFileWrite::tellLeftAlone(path, r.standing, host().mainWindow());
                    restoreFlags();
                    return kNotWritten;
                }
                writtenMs = qint64(r.written.st_mtim.tv_sec) * 1000 + r.written.st_mtim.tv_nsec / 1000000;
                if (!r.synced && !bQuiet)
                    SafeFileWrite::tellNotSynced(path, r.err, host().mainWindow());
                if (const auto modes = file->narrowed(); modes && !bQuiet)
                    PageSaveSteps::tellNarrowed(path, modes->first, modes->second, host().mainWindow());
                if (backedUp && backedUp->ownerMayNotRead && !bQuiet)
                    PageSaveSteps::tellBackupUnreadable(path, *backedUp->ownerMayNotRead,
                                                        host().mainWindow());
            } else if (!SafeFileWrite::write(namedBy, path, bytes, host().mainWindow())) {
                // The user has been told what was left alone: the edits are still unsaved.
                restoreFlags();
                return kNotWritten;
            }
        }
        if (!bCopyOnly) {
            sDocumentFileDate = writtenMs ? FileDates::dateOfMSecs(*writtenMs) : FileDates::fileDate(path);
            if (!vXml)
                m_kept = {sFileName, path, file->identity()};
            if (!m_options.AlwaysBrowserMode) {
                // The window switches its own part first, while it still sees the mode it leaves.
                host().SetBrowserMode(false);
                bBrowserMode = false;
            }
            if (m_options.AutoExportSVG) {
                // Beside the file just written, whatever else its address could name.
                const QString svg = CPath::ResolveHTMLSVGExportName(path, 6);
                // The page is saved whatever becomes of its export; a failed export says so itself.
                try {
                    host().ExportSVG(svg);
                } catch (const ZlError& e) {
                    if (!bQuiet)
                        MsgBox::ask(QStringLiteral("Can not export SVG: ") + svg + kCrLf + e.description,
                                    MsgBox::Buttons::Ok, MsgBox::Icon::Critical, ProgramTexts::kProgram, 0,
                                    host().mainWindow());
                }
            }
        }
        host().EnableWebViewSVG();
        return kWritten;
    } catch (const ZlError& e) {
        // Nothing reached the file: the edits are still unsaved.
        restoreFlags();
        if (!bQuiet) {
            QString text = QStringLiteral("Can not save file: ") + sFileName + kCrLf + e.description;
            // A refused save of the page itself (Save, or Save As to a file that refused it) leaves
            // the page with its edits under the name it had: they can still go to another file. A
            // copy (a preview, a text) was never to save them.
            if (!bCopyOnly && !vXml && isModified())
                text += kCrLf +
                        QStringLiteral("Your changes are kept: use Save As to save them to another file.");
            MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::Critical, ProgramTexts::kProgram, 0,
                        host().mainWindow());
        }
        return kNotWritten;
    }
}

void MapPageDocuments::mnuSave_Click()
{
    if (CPath::IsUrl(sCurrentDocument) || sCurrentDocument.isEmpty() || bBrowserMode) {
        mnuSaveAs_Click();
        return;
    }
    WriteMapPageXml(sCurrentDocument, true, false, nullptr, false);
}

bool MapPageDocuments::SaveAs(const QString& sFileName)
{
    CommonDialog::FileRequest request;
    request.fileName = sFileName;
    request.filter = CommonDialog::filterFromPipes(sSaveFileFilter);
    // A name typed without an extension is still a page the program opens again.
    request.defaultSuffix = QStringLiteral("wvm");
    request.parent = host().mainWindow();
    const std::optional<QString> chosen = CommonDialog::get().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const QString previous = sCurrentDocument;
    // The name the user gave is the file, as it stands: a "\\" in it is part of a name.
    const int result = write(*chosen, LocalFs::systemPath(*chosen), nullptr, false, false, nullptr, false,
                             SafeFileWrite::NamedBy::User);
    if (result == kWritten) {
        sCurrentDocument = *chosen;
        host().ShowAddress(sCurrentDocument);
        host().EnableWebViewSVG();
        host().PageRenamed(previous, sCurrentDocument);
    }
    host().SaveAsHistory(previous, sCurrentDocument);
    return result == kWritten;
}

bool MapPageDocuments::AskSaveChanges()
{
    if (!isModified())
        return true;
    const bool hasAddress = !sCurrentDocument.isEmpty();
    const QString text = (hasAddress ? QStringLiteral("The document has been changed.")
                                     : QStringLiteral("The document has not been saved.")) +
                         QStringLiteral("\n\r") + QStringLiteral("Do you want to save the changes?");
    const MsgBox::Answer answer = MsgBox::ask(text, MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation,
                                              ProgramTexts::kProgram, 0, host().mainWindow());
    if (answer == MsgBox::Answer::No)
        return true;
    if (answer != MsgBox::Answer::Yes)
        return false;
    if (!hasAddress)
        return SaveAs(QString());
    if (sCurrentDocument.trimmed().isEmpty())
        return SaveAs(sCurrentDocument);
    // A page from the web cannot be written back there: its copy goes where the user says.
    if (CPath::IsUrl(sCurrentDocument))
        return SaveAs(CPath::GetFileName(sCurrentDocument));
    if (WriteMapPageXml(sCurrentDocument, true, false, nullptr, false) != kWritten)
        return false;
    host().ShowAddress(sCurrentDocument);
    return true;
}

bool MapPageDocuments::AutoSaveOrAskSaveChanges()
{
    if (bBrowserMode || !isModified())
        return true;
    // A page from the web has nowhere to be saved silently: the question offers Save As.
    if (sCurrentDocument.isEmpty() || !m_options.AutoSaveChanges || CPath::IsUrl(sCurrentDocument))
        return AskSaveChanges();
    switch (WriteMapPageXml(sCurrentDocument, true, false, nullptr, false)) {
    case kWritten:
        host().ShowAddress(sCurrentDocument);
        showAutoSaveNote();
        return true;
    case kDeclinedReplace:
        // The file elsewhere is kept; the edits go to another file or the page stays.
        return SaveAs(sCurrentDocument);
    default:
        return false;
    }
}

bool MapPageDocuments::AutoSaveOrAsk(bool bAskWhenOff)
{
    if (m_options.AutoSaveChanges)
        return AutoSaveOrAskSaveChanges();
    return !bAskWhenOff || AskSaveChanges();
}

void MapPageDocuments::showAutoSaveNote()
{
    frmAutoSave* note = frmAutoSave::get();
    note->centerOver(host().mainWindow());
    note->setHeight(m_options.AutoExportSVG ? 1530 : 700);
    note->show();
}
