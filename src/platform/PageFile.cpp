/*
 * Looks a page up once, on construction, and keeps what it found as open handles: the page's
 * folder, the folder a link leads to, and the file. Reading uses the open file, and writing names
 * a leaf within an open folder, so a path that changes meanwhile does not redirect them. The look
 * ends with a file, with nothing (the page can be made anew) or with a Refusal, which reason()
 * puts into words. The Identity taken afterwards can be given to a later PageFile, which then
 * refuses a folder or link that no longer matches.
 */
#include "PageFile.h"

#include "CheckedRead.h"
#include "LocalFs.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Inode numbers repeat from one file system to another, so only the pair names a file.
bool sameFile(const struct stat& st, dev_t device, ino_t inode)
{
    return st.st_dev == device && st.st_ino == inode;
}

qint64 modifiedMsOf(const struct stat& st)
{
    // 2 s and 345678901 ns give 2345: the rest of the millisecond is cut off, not rounded.
    return qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

// The text of the link at name, for telling where a link leads when its chain cannot be followed.
QByteArray linkText(const QByteArray& name)
{
    char text[PATH_MAX];
    const ssize_t n = ::readlink(name.constData(), text, sizeof text);
    // readlink adds no terminating zero, so the length comes from n; a failure gives an empty
    // array.
    return n > 0 ? QByteArray(text, n) : QByteArray();
}

} // namespace

PageFile::PageFile(const QString& path, const Identity* known, SafeFileWrite::NamedBy namedBy)
    : m_path(path), m_known(known ? *known : Identity{})
{
    look(namedBy);
}

// The error number matters to Failed, whose reason is the system's own text for it.
void PageFile::refuse(Refusal why, int err)
{
    m_refusal = why;
    m_err = err;
}

bool PageFile::openFolder(const QByteArray& name, FileHandle& handle, struct stat& st, dev_t knownDevice,
                          ino_t knownInode)
{
    const SafeFileWrite::Place place = SafeFileWrite::placeOf(name);
    // A handle that reads nothing: a folder the user may only pass through holds pages too.
    handle.reset(::open(place.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen() || ::fstat(handle.get(), &st) != 0) {
        // Saved at once, since the calls that follow may change errno.
        const int err = errno;
        m_shown = place.folder;
        // A missing folder is a loss only for a page that was known to be in it; on a first look
        // it is an ordinary system error.
        if (m_known.known && (err == ENOENT || err == ENOTDIR))
            refuse(Refusal::FolderGone);
        else
            refuse(Refusal::Failed, err);
        return false;
    }
    // The same name may lead to another folder now, such as the empty mount point left by an
    // unmount, so device and inode decide.
    if (m_known.known && !sameFile(st, knownDevice, knownInode)) {
        m_shown = place.folder;
        refuse(Refusal::FolderGone);
        return false;
    }
    return true;
}

void PageFile::look(SafeFileWrite::NamedBy namedBy)
{
    const QByteArray name = LocalFs::encodeName(m_path);
    if (name.isEmpty())
        return refuse(Refusal::Failed, ENOENT);
    m_leaf = SafeFileWrite::placeOf(name).leaf;
    if (m_leaf.isEmpty())
        return refuse(Refusal::Failed, EISDIR);
    if (!openFolder(name, m_folder, m_folderStat, m_known.folderDevice, m_known.folderInode))
        return;
    // The target is the page's own name unless a link is followed below.
    m_targetLeaf = m_leaf;

    struct stat st
    {
    };
    // Looks at the name itself without following it, so that a link shows up as a link.
    if (::fstatat(m_folder.get(), m_leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? void() : refuse(Refusal::Failed, errno); // nothing: the page is made anew
    if (S_ISLNK(st.st_mode)) {
        if (namedBy == SafeFileWrite::NamedBy::Program) {
            m_standing = st.st_mode;
            return refuse(Refusal::LeftAlone);
        }
        QByteArray target = name;
        const int err = SafeFileWrite::followLinks(target);
        // A page read or saved under a name that was no link is never written through one, nor one
        // read through a link through a link that leads elsewhere now.
        if (m_known.known && (m_known.linkedTo.isEmpty() || err != 0 || target != m_known.linkedTo)) {
            // A chain that resolved is shown by its end; otherwise the text of the first link is
            // all there is to show.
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
        // m_folder stays the link's own folder, where writeBackup puts the backup; the file itself
        // is looked up in this second folder.
        if (!openFolder(target, m_linkFolder, m_linkFolderStat, m_known.targetFolderDevice,
                        m_known.targetFolderInode))
            return;
        if (::fstatat(m_linkFolder.get(), m_targetLeaf.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? void() : refuse(Refusal::Failed, errno);
        if (S_ISLNK(st.st_mode)) { // planted since the links were followed
            m_shown = linkText(target);
            return refuse(Refusal::NowALink);
        }
    }
    // Only a regular file is opened: opening a device or a pipe may wait, or do something.
    const auto check = [&](const struct stat& what) {
        if (!S_ISREG(what.st_mode)) {
            m_standing = what.st_mode;
            refuse(namedBy == SafeFileWrite::NamedBy::Program && !m_viaLink ? Refusal::LeftAlone
                                                                            : Refusal::NotAFile);
            return false;
        }
        // A file of exactly the limit still passes.
        if (what.st_size > CheckedRead::maxFileBytes()) {
            refuse(Refusal::TooLarge);
            return false;
        }
        return true;
    };
    if (!check(st))
        return;
    // Set before the open, so that a page the user may not read still counts as existing and
    // identity() can give its inode, mode and time.
    m_exists = true;
    m_fileStat = st;
    // The name may have changed since the look: O_NONBLOCK keeps a pipe put there from holding the
    // open, and O_NOFOLLOW makes a link fail with ELOOP.
    m_file.reset(::openat(targetFolder(), m_targetLeaf.constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (!m_file.isOpen()) {
        m_openError = errno;
        if (m_openError == ELOOP) {
            m_exists = false;
            m_shown = linkText(LocalFs::encodeName(m_path));
            refuse(Refusal::NowALink);
        }
        // A page the user may not read can still be replaced; only its backup cannot be made.
        return;
    }
    // What was opened is what counts, should the name have changed hands since the look.
    if (::fstat(m_file.get(), &st) != 0) {
        m_exists = false;
        return refuse(Refusal::Failed, errno);
    }
    if (!check(st)) {
        // Takes back what was set before the open, so that read() and identity() do not use a file
        // that was refused.
        m_exists = false;
        m_file.reset();
        return;
    }
    m_fileStat = st;
}

QString PageFile::reason() const
{
    // m_shown holds the folder for FolderGone and the place the link leads to for NowALink.
    const QString shown = LocalFs::displayName(LocalFs::decodeName(m_shown));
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
    case Refusal::NowALink:
        // Both names go into one arg call, which fills the places in a single pass: a file name
        // containing %2 is left as it is.
        return QStringLiteral("%1 is now a link to %2. The page is not written through a link that was not "
                              "there when it was read or last saved; use Save As to save it under another "
                              "name.")
            .arg(LocalFs::displayName(m_path), shown);
    case Refusal::LeftAlone:
        return SafeFileWrite::whatStands(m_standing);
    case Refusal::NotAFile:
        return CheckedRead::notAFile(m_standing);
    case Refusal::TooLarge:
        return CheckedRead::tooLarge(CheckedRead::maxFileBytes());
    }
    return {};
}

qint64 PageFile::modifiedMs() const
{
    // The time found by the look; after a successful write the new one is in identity().
    return modifiedMsOf(m_fileStat);
}

bool PageFile::read(QByteArray& out, QString& error) const
{
    if (!m_exists) {
        error = systemError(ENOENT);
        return false;
    }
    // The page is there but could not be opened: the error kept from the look tells why.
    if (!m_file.isOpen()) {
        error = systemError(m_openError);
        return false;
    }
    // The limit is passed again, as the file may have grown since its size was checked.
    return CheckedRead::readOpen(m_file.get(), CheckedRead::maxFileBytes(), out, error);
}

SafeFileWrite::Result PageFile::writeBackup(const QByteArray& bytes, const QByteArray& suffix) const
{
    SafeFileWrite::Options options;
    options.onlyOverRegular = true;
    options.evenReadOnly = true; // the backup is the program's to renew
    // Permission bits only, narrowed to those the page had when it was known: 0644 now and 0600
    // then ask for 0600, so access opened up since does not extend to the older text.
    unsigned mode = unsigned(m_fileStat.st_mode & 0777);
    if (m_known.known)
        mode &= m_known.mode;
    options.mode = mode;
    options.attributesFrom = m_file.get();
    return SafeFileWrite::replaceAt(m_folder.get(), m_leaf + suffix, bytes, options);
}

// Does not consult the refusal; the caller checks refusal() first. The result is kept only for a
// completed write, so after a failed one identity() still describes the file that was found.
SafeFileWrite::Result PageFile::write(const QByteArray& bytes, bool onlyOverRegular)
{
    SafeFileWrite::Options options;
    options.onlyOverRegular = onlyOverRegular;
    const SafeFileWrite::Result r = SafeFileWrite::replaceAt(targetFolder(), m_targetLeaf, bytes, options);
    if (r.outcome == SafeFileWrite::Outcome::Written) {
        m_written = true;
        m_write = r;
    }
    return r;
}

PageFile::Identity PageFile::identity() const
{
    Identity id;
    // An open folder is enough: a page that does not exist yet has an identity too, with its
    // folder but no file.
    id.known = m_folder.isOpen();
    id.folderDevice = m_folderStat.st_dev;
    id.folderInode = m_folderStat.st_ino;
    id.linkedTo = m_linkedTo;
    // Without a link both folder pairs name the same folder.
    const struct stat& target = m_viaLink ? m_linkFolderStat : m_folderStat;
    id.targetFolderDevice = target.st_dev;
    id.targetFolderInode = target.st_ino;
    // The written file goes first, because m_fileStat still describes the one found before the
    // write.
    if (m_written) {
        id.device = m_write.device;
        id.inode = m_write.inode;
        id.mode = m_write.mode;
        id.modifiedMs = m_write.modifiedMs;
    } else if (m_exists) {
        id.device = m_fileStat.st_dev;
        id.inode = m_fileStat.st_ino;
        id.mode = unsigned(m_fileStat.st_mode & 07777);
        id.modifiedMs = modifiedMsOf(m_fileStat);
    }
    return id;
}

bool PageFile::read(const QString& path, QByteArray& out, Identity& identity, QString& error, bool& there)
{
    const PageFile file(path, nullptr, SafeFileWrite::NamedBy::User);
    if (file.refusal() != Refusal::None) {
        error = file.reason();
        // Only ENOENT and ENOTDIR mean that nothing stands at the name; any other refusal, such as
        // a folder that may not be entered, is reported as there.
        there = file.refusal() != Refusal::Failed ||
                (file.errorNumber() != ENOENT && file.errorNumber() != ENOTDIR);
        return false;
    }
    there = file.exists();
    if (!file.read(out, error))
        return false;
    // Set only after a successful read, so a failure leaves the caller's identity as it was.
    identity = file.identity();
    return true;
}
