#include "PageFile.h"

#include "CheckedRead.h"
#include "FileStamp.h"
#include "LocalFs.h"
#include "base/SystemError.h"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <unistd.h>

namespace {

bool sameFile(const struct stat& st, dev_t device, ino_t inode)
{
    return st.st_dev == device && st.st_ino == inode;
}

qint64 modifiedMsOf(const struct stat& st)
{
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// The text of the link at name, for telling where a link leads when its chain cannot be followed.
QByteArray linkText(const QByteArray& name)
{
    char text[PATH_MAX];
    const ssize_t n = ::readlink(name.constData(), text, sizeof text);
    return n > 0 ? QByteArray(text, n) : QByteArray();
}

} // namespace

PageFile::PageFile(const QString& path, const Identity* known, SafeFileWrite::NamedBy namedBy)
    : m_path(path), m_known(known ? *known : Identity{})
{
    look(namedBy);
}

void PageFile::refuse(Refusal why, int err)
{
    m_refusal = why;
    m_err = err;
}

bool PageFile::openFolder(const QByteArray& name, std::shared_ptr<FileHandle>& handle,
                          FolderIdentity& identity, const FolderIdentity& known)
{
    const SafeFileWrite::Place place = SafeFileWrite::placeOf(name);
    // A handle that reads nothing: a folder the user may only pass through holds pages too.
    handle = std::make_shared<FileHandle>(::open(place.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (handle->isOpen())
        identity = FolderIdentity::of(handle->get());
    if (!handle->isOpen() || (identity.device == 0 && identity.inode == 0)) {
        const int err = errno;
        m_shown = place.folder;
        if (m_known.known && (err == ENOENT || err == ENOTDIR))
            refuse(Refusal::FolderGone);
        else
            refuse(Refusal::Failed, err);
        return false;
    }
    if (!m_known.known)
        return true;
    switch (identity.against(known)) {
    case FolderIdentity::Verdict::Same:
        return true;
    case FolderIdentity::Verdict::Remounted:
        m_remounted = true;
        return true;
    case FolderIdentity::Verdict::Other:
        break;
    }
    m_shown = place.folder;
    refuse(Refusal::FolderGone);
    return false;
}

void PageFile::look(SafeFileWrite::NamedBy namedBy)
{
    const QByteArray name = LocalFs::encodeName(m_path);
    if (name.isEmpty())
        return refuse(Refusal::Failed, ENOENT);
    m_leaf = SafeFileWrite::placeOf(name).leaf;
    if (m_leaf.isEmpty())
        return refuse(Refusal::Failed, EISDIR);
    if (!openFolder(name, m_folder, m_folderIdentity, m_known.folder))
        return;
    m_targetLeaf = m_leaf;
    // A page read through a link is written only through that link.
    const bool readThroughLink = m_known.known && !m_known.linkedTo.isEmpty();

    struct stat st
    {
    };
    if (::fstatat(m_folder->get(), m_leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return refuse(Refusal::Failed, errno);
        if (readThroughLink)
            return refuse(Refusal::NoLongerLink);
        return goneFromRemounted(); // else nothing: the page is made anew
    }
    if (S_ISLNK(st.st_mode)) {
        if (namedBy == SafeFileWrite::NamedBy::Program) {
            m_standing = st.st_mode;
            return refuse(Refusal::LeftAlone);
        }
        QByteArray target = name;
        const int err = SafeFileWrite::followLinks(target);
        // A page read or saved under a name that was no link is never written through one, nor one
        // read through a link through a link that leads elsewhere now.
        if (m_known.known && (!readThroughLink || err != 0 || target != m_known.linkedTo)) {
            m_shown = err == 0 ? target : linkText(name);
            return refuse(Refusal::NowALink);
        }
        if (err != 0)
            return refuse(Refusal::Failed, err);
        m_viaLink = true;
        m_linkedTo = target;
        m_targetLeaf = SafeFileWrite::placeOf(target).leaf;
        if (m_targetLeaf.isEmpty())
            return refuse(Refusal::Failed, EISDIR);
        if (!openFolder(target, m_linkFolder, m_linkFolderIdentity, m_known.targetFolder))
            return;
    } else if (readThroughLink) {
        m_standing = st.st_mode;
        return refuse(Refusal::NoLongerLink);
    }
    // Only a regular file is opened, and only once it has been looked at through a handle that
    // reads nothing: opening a device or a pipe may wait, or do something.
    const FileHandle looked(
        ::openat(targetFolder(), m_targetLeaf.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!looked.isOpen() || ::fstat(looked.get(), &st) != 0)
        return errno == ENOENT ? goneFromRemounted() : refuse(Refusal::Failed, errno);
    if (S_ISLNK(st.st_mode)) { // planted since the links were followed
        m_shown = linkText(m_viaLink ? m_linkedTo : name);
        return refuse(Refusal::NowALink);
    }
    switch (CheckedRead::verdictOf(st, CheckedRead::maxFileBytes())) {
    case CheckedRead::Verdict::Readable:
        break;
    case CheckedRead::Verdict::NotAFile:
        m_standing = st.st_mode;
        return refuse(namedBy == SafeFileWrite::NamedBy::Program && !m_viaLink ? Refusal::LeftAlone
                                                                               : Refusal::NotAFile);
    case CheckedRead::Verdict::TooLarge:
        return refuse(Refusal::TooLarge);
    }
    m_exists = true;
    m_fileStat = st;
    m_attributes = SafeFileWrite::attributesOf(looked.get());
    // A page the user may not read can still be replaced; only its backup cannot be made.
    m_file = CheckedRead::reopen(looked.get(), m_openError);
}

void PageFile::goneFromRemounted()
{
    // A page that was there, missing from its folder mounted again: the file system at its place is
    // named as the page's was, but another medium can carry the same name (a FAT serial number).
    if (m_remounted && m_known.known && m_known.device != 0) {
        m_shown = m_viaLink ? m_linkedTo : LocalFs::encodeName(m_path);
        refuse(Refusal::PageGone);
    }
}

QString PageFile::reason() const
{
    const QString shown = LocalFs::shownPath(m_shown);
    switch (m_refusal) {
    case Refusal::None:
        return {};
    case Refusal::Failed:
        return systemError(m_err);
    case Refusal::FolderGone:
        return QStringLiteral("The page's folder is gone: %1 is no longer the folder the page was read from "
                              "or last saved to (it was removed, replaced or unmounted). Nothing was written "
                              "there; use Save As to save the page elsewhere.")
            .arg(shown);
    case Refusal::PageGone:
        return QStringLiteral("The page is gone: %1 is no longer in its folder %2, which was mounted again "
                              "since the page was read or last saved and may be another disk or stick now. "
                              "Nothing was written there; use Save As to save the page there or elsewhere.")
            .arg(shown, LocalFs::shownPath(SafeFileWrite::placeOf(m_shown).folder));
    case Refusal::NowALink:
        return QStringLiteral("%1 is now a link to %2. The page is not written through a link that was not "
                              "there when it was read or last saved; use Save As to save it under another "
                              "name.")
            .arg(LocalFs::displayName(m_path), shown);
    case Refusal::NoLongerLink:
        return QStringLiteral(
                   "%1 is no longer the link to %2 that the page was read through: %3 stands there "
                   "now. The page is not written into what took the link's place; use Save As to "
                   "save it under another name.")
            .arg(LocalFs::displayName(m_path), LocalFs::shownPath(m_known.linkedTo),
                 m_standing == 0 ? QStringLiteral("nothing") : CheckedRead::whatStands(m_standing));
    case Refusal::LeftAlone:
        return SafeFileWrite::whatStands(m_standing);
    case Refusal::NotAFile:
        if (m_forReading)
            return CheckedRead::notAFile(m_standing);
        return SafeFileWrite::whatStands(m_standing) +
               QStringLiteral(" stands in the page's place and was left alone: a page is saved only over a "
                              "regular file.");
    case Refusal::TooLarge:
        return CheckedRead::tooLarge(CheckedRead::maxFileBytes());
    }
    return {};
}

qint64 PageFile::modifiedMs() const
{
    return modifiedMsOf(m_fileStat);
}

bool PageFile::isPageFile() const
{
    if (!m_known.known || !m_exists || m_known.device == 0)
        return false;
    // In a folder mounted again the numbers say nothing: the file is taken as the page's own only
    // while it is as the page left it.
    return m_remounted ? !changedElsewhere() : sameFile(m_fileStat, m_known.device, m_known.inode);
}

bool PageFile::changedElsewhere() const
{
    if (!m_known.known || !m_exists || m_known.device == 0)
        return false;
    if (!m_remounted && !sameFile(m_fileStat, m_known.device, m_known.inode))
        return true;
    return m_fileStat.st_size != m_known.size || modifiedMsOf(m_fileStat) != m_known.modifiedMs ||
           !FileStamp::sameTime(m_fileStat.st_ctim, m_known.changed);
}

bool PageFile::sameAs(const PageFile& other) const
{
    if (m_exists != other.m_exists)
        return false;
    if (!m_exists)
        return true;
    return FileStamp::unchanged(m_fileStat, other.m_fileStat);
}

bool PageFile::read(QByteArray& out, QString& error) const
{
    if (!m_exists) {
        error = systemError(ENOENT);
        return false;
    }
    if (!m_file.isOpen()) {
        error = systemError(m_openError);
        return false;
    }
    return CheckedRead::readOpen(m_file.get(), CheckedRead::maxFileBytes(), out, error);
}

bool PageFile::ownersFile() const
{
    if (isPageFile())
        return true;
    // Another user's page: a file its owner put at its name is theirs to decide, and a new one
    // would be the writer's. One with other names is another file of theirs, not the page.
    const uid_t owner = m_known.attributes.owner;
    return m_known.known && m_exists && owner != uid_t(-1) && owner != ::geteuid() &&
           m_fileStat.st_uid == owner && m_fileStat.st_nlink == 1;
}

bool PageFile::mayRewrite() const
{
    return m_exists && ownersFile();
}

SafeFileWrite::Attributes PageFile::pageAttributes() const
{
    if (m_known.known && !ownersFile())
        return m_known.attributes;
    return m_attributes;
}

PageBackup::Made PageFile::writeBackup(const QByteArray& bytes, const QByteArray& suffix) const
{
    // The page's owner, group and access control list, and never more open than the page or the
    // file copied.
    SafeFileWrite::Attributes attributes = pageAttributes();
    attributes.mode &= m_attributes.mode & 0777;
    return PageBackup::write(m_folder->get(), m_leaf + suffix, bytes, attributes);
}

SafeFileWrite::Result PageFile::write(const QByteArray& bytes, bool onlyOverRegular)
{
    SafeFileWrite::Options options;
    options.onlyOverRegular = onlyOverRegular;
    if (m_known.known) {
        // What another user put at the name since never decides who may read the page.
        options.attributes = pageAttributes();
        options.keepOwner = ownersFile();
    }
    const SafeFileWrite::Result r = SafeFileWrite::replaceAt(targetFolder(), m_targetLeaf, bytes, options);
    wrote(r);
    return r;
}

SafeFileWrite::Result PageFile::rewrite(const QByteArray& bytes, const QByteArray& previous)
{
    const SafeFileWrite::Result r =
        SafeFileWrite::rewriteAt(targetFolder(), m_targetLeaf, m_fileStat, bytes, previous);
    wrote(r);
    return r;
}

std::optional<std::pair<unsigned, unsigned>> PageFile::narrowed() const
{
    if (!m_written || !m_known.known)
        return std::nullopt;
    const SafeFileWrite::Attributes was = pageAttributes();
    const struct stat& st = m_write.written;
    const SafeFileWrite::Attributes now{unsigned(st.st_mode & 07777), st.st_uid, st.st_gid, m_write.acl};
    if (now == was || FileAttributes::within(was, now, 4))
        return std::nullopt;
    return std::make_pair(now.mode, was.mode);
}

void PageFile::wrote(const SafeFileWrite::Result& r)
{
    if (r.outcome != SafeFileWrite::Outcome::Written)
        return;
    m_written = true;
    m_write = r;
}

PageFile::Identity PageFile::identity() const
{
    Identity id;
    id.known = m_folder->isOpen();
    id.folder = m_folderIdentity;
    id.linkedTo = m_linkedTo;
    id.targetFolder = m_viaLink ? m_linkFolderIdentity : m_folderIdentity;
    const struct stat* file = m_written ? &m_write.written : m_exists ? &m_fileStat : nullptr;
    if (file) {
        id.device = file->st_dev;
        id.inode = file->st_ino;
        id.size = file->st_size;
        id.modifiedMs = modifiedMsOf(*file);
        id.changed = file->st_ctim;
        if (m_written) {
            id.attributes = {unsigned(file->st_mode & 07777), file->st_uid, file->st_gid, m_write.acl};
        } else {
            id.attributes = m_attributes;
        }
    }
    return id;
}

bool PageFile::read(const QString& path, QByteArray& out, Identity& identity, QString& error, bool& there)
{
    PageFile file(path, nullptr, SafeFileWrite::NamedBy::User);
    file.m_forReading = true;
    if (file.refusal() != Refusal::None) {
        error = file.reason();
        there = file.refusal() != Refusal::Failed ||
                (file.errorNumber() != ENOENT && file.errorNumber() != ENOTDIR);
        return false;
    }
    there = file.exists();
    if (!file.read(out, error))
        return false;
    identity = file.identity();
    return true;
}
