#include "PageBackup.h"

#include "CheckedRead.h"
#include "HandlePath.h"
#include "LocalFs.h"
#include "WhoMayChange.h"
#include "base/FileHandle.h"
#include "base/SystemError.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SafeFileWrite::Result;

// The folder a handle is open on, as the user is shown it.
QString shownFolder(int folder)
{
    const QByteArray name = HandlePath::nameOf(folder);
    return name.isEmpty() ? QStringLiteral(".") : LocalFs::shownPath(name);
}

// Why the folder kept the backup from being added or replaced.
QString whyBlocked(int folder, const Result& r, const struct stat* standing)
{
    if (r.failedAt == Result::Step::AddFile)
        return QStringLiteral("its folder %1 does not let you add files").arg(shownFolder(folder));
    if (r.failedAt == Result::Step::ReplaceEntry && standing)
        return QStringLiteral("it is %1's, and its folder %2 lets only a file's owner replace it")
            .arg(WhoMayChange::ownerName(standing->st_uid), shownFolder(folder));
    return systemError(r.err);
}

// The backup as written, where the page's owner may not read it.
std::optional<PageBackup::Unreadable> unreadableByOwner(const Result& r,
                                                        const SafeFileWrite::Attributes& page)
{
    const SafeFileWrite::Attributes backup{unsigned(r.written.st_mode & 07777), r.written.st_uid,
                                           r.written.st_gid, r.acl};
    if (page.owner == uid_t(-1) || FileAttributes::userMay(page.owner, backup, 4))
        return std::nullopt;
    return PageBackup::Unreadable{page.owner, backup};
}

} // namespace

namespace PageBackup {

Made write(int folder, const QByteArray& leaf, const QByteArray& bytes, const SafeFileWrite::Attributes& page)
{
    const WhoMayChange::Accounts oneReading; // who may read what: one account list for all of it
    SafeFileWrite::Options options;
    options.onlyOverRegular = true;
    options.evenReadOnly = true; // the backup is the program's to renew
    options.attributes = page;
    Made made{SafeFileWrite::replaceAt(folder, leaf, bytes, options), {}, {}};
    const Result& r = made.result;
    if (r.outcome == SafeFileWrite::Outcome::Written)
        made.ownerMayNotRead = unreadableByOwner(r, page);
    if (r.outcome != SafeFileWrite::Outcome::Failed || r.failedAt == Result::Step::Other)
        return made;
    // The folder keeps a new backup out: the one there is renewed in place, as the page is for a
    // user who does not own it.
    const FileHandle looked(::openat(folder, leaf.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat st
    {
    };
    if (!looked.isOpen() || ::fstat(looked.get(), &st) != 0) {
        made.why = whyBlocked(folder, r, nullptr);
        if (r.failedAt == Result::Step::AddFile)
            made.why += QStringLiteral(", so the backup cannot be kept there");
        return made;
    }
    QString inPlace;
    if (!S_ISREG(st.st_mode)) {
        inPlace = SafeFileWrite::whatStands(st.st_mode) + QStringLiteral(" stands there");
    } else if (st.st_nlink != 1) {
        inPlace = QStringLiteral("it has other names (hard links) that would be written too");
    } else if (const SafeFileWrite::Attributes there = SafeFileWrite::attributesOf(looked.get());
               !WhoMayChange::onlyWhoMayRead(there, page)) {
        // Its owner may read whatever is written into it, whatever its bits say now: where only the
        // owner may not read the page, the owner is named.
        SafeFileWrite::Attributes besidesItsOwner = there;
        besidesItsOwner.owner = uid_t(-1);
        inPlace = FileAttributes::within(besidesItsOwner, page, 4)
                      ? QStringLiteral("%1, who owns it, may not read the page")
                            .arg(WhoMayChange::ownerName(st.st_uid))
                      : QStringLiteral("users who may not read the page may read it");
    } else {
        // What it held goes back should the rewrite fail part-way, where it can be read.
        QByteArray older;
        QString unread;
        int err = 0;
        if (const FileHandle held = CheckedRead::reopen(looked.get(), err); held.isOpen())
            (void)CheckedRead::readOpen(held.get(), CheckedRead::maxFileBytes(), older, unread);
        const Result rewritten = SafeFileWrite::rewriteAt(folder, leaf, st, bytes, older);
        if (rewritten.outcome == SafeFileWrite::Outcome::Written)
            return {rewritten, {}, unreadableByOwner(rewritten, page)};
        inPlace = rewritten.err == EACCES || rewritten.err == EPERM
                      ? QStringLiteral("you may not write into it")
                      : systemError(rewritten.err);
        if (rewritten.damaged)
            inPlace += QStringLiteral(", and what it held before could not be put back");
    }
    made.why = whyBlocked(folder, r, &st) + QStringLiteral("; ") + inPlace;
    return made;
}

QString wholeBeside(const QString& path, const std::function<bool(const QByteArray& bytes)>& whole)
{
    const QByteArray name = LocalFs::encodeName(path);
    const QString backup = path + QStringLiteral(".bak");
    const FileHandle page(::open(name.constData(), O_PATH | O_CLOEXEC));
    QString error;
    const FileHandle file =
        CheckedRead::openFile(backup, CheckedRead::maxFileBytes(), error, CheckedRead::Links::Refuse);
    if (!page.isOpen() || !file.isOpen() ||
        !WhoMayChange::onlyWhoMayChange(SafeFileWrite::attributesOf(file.get()),
                                        SafeFileWrite::attributesOf(page.get())))
        return {};
    QByteArray bytes;
    if (!CheckedRead::readOpen(file.get(), CheckedRead::maxFileBytes(), bytes, error) || !whole(bytes))
        return {};
    return LocalFs::displayName(backup);
}

} // namespace PageBackup
