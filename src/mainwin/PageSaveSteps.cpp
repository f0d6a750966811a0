/*
 * Turns the outcomes of a page's save into a go-ahead, a thrown error or a message box. The
 * functions share no state: each works from the file or write result it is handed. makeBackup
 * passes a full disk or a too broad mode on to writeFailure under the backup's path, and words its
 * other failures itself. The two tell functions speak of a page already saved, so they belong
 * after the write.
 */
#include "PageSaveSteps.h"

#include "base/ProgramTexts.h"
#include "base/SystemError.h"
#include "files/LocalFs.h"
#include "files/WhoMayChange.h"
#include "platform/MsgBox.h"
#include "platform/SafeFileWriteNotices.h"

#include <cerrno>

#include <sys/stat.h>

namespace {

using ProgramTexts::kCrLf;

// Keeps the nine permission bits and writes them as three octal digits, padded with zeros: 0100644
// gives "644" and 0040 gives "040". Modes that differ only in file type or in the setuid, setgid
// and sticky bits read the same.
QString modeText(unsigned mode)
{
    return QStringLiteral("%1").arg(mode & 0777, 3, 8, QLatin1Char('0'));
}

} // namespace

namespace PageSaveSteps {

bool mayWrite(const PageFile& file, bool checked, const QString& path, QWidget* parent)
{
    using Refusal = PageFile::Refusal;
    switch (file.refusal()) {
    case Refusal::None:
        return true;
    case Refusal::Failed:
        throw SafeFileWrite::writeError(file.errorNumber(), file.reason());
    case Refusal::LeftAlone:
        SafeFileWrite::tellLeftAlone(path, file.reason(), parent);
        return false;
    case Refusal::NotAFile:
    case Refusal::TooLarge:
        // Only these two refusals depend on checked; the four below are thrown for Save As as
        // well.
        if (!checked)
            return true;
        break;
    case Refusal::FolderGone:
    case Refusal::PageGone:
    case Refusal::NowALink:
    case Refusal::NoLongerLink:
        break;
    }
    throw ZlError(75, file.reason());
}

ZlError writeFailure(const SafeFileWrite::Result& r, const QString& path)
{
    using Step = SafeFileWrite::Result::Step;
    // Equal mode bits mean that the numbers would show no difference, so the text names the access
    // control list instead. Asked 0640 and got 0640 is told here; asked 0640 and got 0644 is told
    // below with both modes. Zero means that no broader mode was reported.
    if (r.broaderMode != 0 && r.broaderMode == r.askedMode)
        return ZlError(75, QStringLiteral("The file system would leave the file open to more users than the "
                                          "page is (by its access control list), so it was not written."));
    if (r.broaderMode != 0)
        return ZlError(75, QStringLiteral("The file system would leave the file open to more users than the "
                                          "page is (mode %1 where the page has %2), so it was not written.")
                               .arg(modeText(r.broaderMode), modeText(r.askedMode)));
    const QByteArray name = LocalFs::encodeName(path);
    const QString folder = LocalFs::shownPath(SafeFileWrite::placeOf(name).folder);
    // Part of the page's file written and its older bytes not put back: the page itself may be
    // damaged now, its previous version is in the backup made first.
    if (r.damaged)
        return ZlError(75,
                       QStringLiteral("The page may be damaged: writing it failed part-way (%1) and what it "
                                      "held before could not be put back. Its previous version is in %2.")
                           .arg(systemError(r.err), LocalFs::displayName(path + QStringLiteral(".bak"))));
    if (r.failedAt == Step::AddFile)
        return ZlError(
            75,
            QStringLiteral("Its folder %1 does not let you add files: %2").arg(folder, systemError(r.err)));
    struct stat st
    {
    };
    // lstat runs only after a failed replacement, and looks at the entry itself, not at what a
    // link points to, because the entry's owner is the one to name. If the entry is gone by now,
    // the general error below is told. The message uses the stored r.err, which lstat's own errno
    // cannot disturb.
    if (r.failedAt == Step::ReplaceEntry && ::lstat(name.constData(), &st) == 0)
        return ZlError(75,
                       QStringLiteral("%1 is %2's, and its folder %3 lets only a file's owner replace it: %4")
                           .arg(LocalFs::displayName(path), WhoMayChange::ownerName(st.st_uid), folder,
                                systemError(r.err)));
    return SafeFileWrite::writeError(r.err, systemError(r.err));
}

Backup makeBackup(const PageFile& file, const QString& path)
{
    // This name serves the messages only; writeBackup gets the suffix by itself, so the two must
    // stay alike.
    const QString backup = path + QStringLiteral(".bak");
    QByteArray bytes;
    QString error;
    // The read comes before anything is written, so a failure here leaves the earlier backup as it
    // was.
    if (!file.read(bytes, error))
        throw ZlError(75,
                      QStringLiteral("The file could not be read for its backup, so it was not replaced: ") +
                          error);
    const PageBackup::Made made = file.writeBackup(bytes, QByteArrayLiteral(".bak"));
    const SafeFileWrite::Result& r = made.result;
    const QString cannot = QStringLiteral("The backup ") + LocalFs::displayName(backup) +
                           QStringLiteral(" could not be made, so the file was not replaced: ");
    if (r.outcome == SafeFileWrite::Outcome::Refused)
        throw ZlError(75, cannot + r.standing + QStringLiteral(" stands in its place and was left alone."));
    if (r.outcome != SafeFileWrite::Outcome::Written) {
        // A reason given by the backup step goes before the error number, which is used only when
        // there is none.
        if (!made.why.isEmpty())
            throw ZlError(75, cannot + made.why + QLatin1Char('.'));
        if (r.err == ENOSPC || r.broaderMode != 0)
            throw writeFailure(r, backup);
        throw ZlError(75, cannot + systemError(r.err));
    }
    // A written backup is not enough: the page is the only sure copy until the folder is synced,
    // so the save stops while the page is still in place.
    if (!r.synced)
        throw ZlError(75, QStringLiteral("The backup ") + LocalFs::displayName(backup) +
                              QStringLiteral(" may not be on the disk yet, so the file was not replaced: its "
                                             "folder could not be synced: ") +
                              systemError(r.err));
    // The bytes are the same ones the backup was written from, so the caller need not read the
    // file again.
    return {bytes, made.ownerMayNotRead};
}

void tellNarrowed(const QString& path, unsigned now, unsigned was, QWidget* parent)
{
    MsgBox::ask(QStringLiteral("The page was saved, but fewer users may read it now: ") +
                    LocalFs::displayName(path) + kCrLf +
                    QStringLiteral("Its file system gave it mode %1 where it had %2.")
                        .arg(modeText(now), modeText(was)),
                MsgBox::Buttons::Ok, MsgBox::Icon::Information, ProgramTexts::kProgram, 0, parent);
}

void tellBackupUnreadable(const QString& path, const PageBackup::Unreadable& unreadable, QWidget* parent)
{
    // The list is mentioned only when it is empty, so a backup of mode 0600 without one reads
    // "with mode 600 and no access control list."
    const SafeFileWrite::Attributes& backup = unreadable.backup;
    MsgBox::ask(
        QStringLiteral("The page was saved, but its owner %1 may not read the previous version kept in "
                       "its backup: %2")
                .arg(WhoMayChange::ownerName(unreadable.pageOwner),
                     LocalFs::displayName(path + QStringLiteral(".bak"))) +
            kCrLf +
            QStringLiteral("The backup is %1's, with mode %2%3.")
                .arg(WhoMayChange::ownerName(backup.owner), modeText(backup.mode),
                     backup.acl.isEmpty() ? QStringLiteral(" and no access control list") : QString()),
        MsgBox::Buttons::Ok, MsgBox::Icon::Information, ProgramTexts::kProgram, 0, parent);
}

} // namespace PageSaveSteps
