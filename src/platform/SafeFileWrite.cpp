#include "SafeFileWrite.h"

#include "CheckedRead.h"
#include "FileHandle.h"
#include "LocalFs.h"
#include "MsgBox.h"
#include "ProgramTexts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SafeFileWrite::Result;

std::function<void(const QString&)>& temporaryWrittenHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

std::function<int()>& folderSyncHook()
{
    static std::function<int()> hook;
    return hook;
}

// The name of the folder a handle is open on, as the system gives it.
QByteArray folderName(int folder)
{
    char name[PATH_MAX];
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(folder);
    const ssize_t n = ::readlink(self.constData(), name, sizeof name);
    return n > 0 ? QByteArray(name, n) : QByteArray(".");
}

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// The process's umask, read without setting it: setting it even for a moment would change the
// mode of whatever another thread makes meanwhile.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    return 022;
}

// Writes every byte and syncs them to the disk: 0, or the error number of the step that failed.
// Written straight through the handle, so that a write coming back short (the disk filled up
// part-way) is followed by one whose error number says why.
int writeAndSync(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    // Some file systems report a full disk only when the data is synced.
    return ::fdatasync(fd) != 0 ? errno : 0;
}

using SafeFileWrite::Place;
using SafeFileWrite::placeOf;

Result failed(int err)
{
    Result r;
    r.outcome = SafeFileWrite::Outcome::Failed;
    r.err = err;
    return r;
}

Result refused(mode_t standing)
{
    Result r;
    r.outcome = SafeFileWrite::Outcome::Refused;
    r.standing = SafeFileWrite::whatStands(standing);
    return r;
}

// A name for the temporary file beside leaf that the folder takes: the leaf and a random part,
// the leaf shortened where both together would pass the longest name the folder allows.
QByteArray temporaryName(const QByteArray& leaf, long nameMax)
{
    const QByteArray random = '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
    return leaf.left(qsizetype(std::max<long>(1, nameMax - random.size()))) + random;
}

std::function<int(SafeFileWrite::AttributeCall, int)>& attributeCallHook()
{
    static std::function<int(SafeFileWrite::AttributeCall, int)> hook;
    return hook;
}

// Makes one of the calls that give the new file its attributes, or what a test has in its place:
// 0, or the error number.
template <class Call> int attributeCall(SafeFileWrite::AttributeCall which, int file, Call call)
{
    if (const auto& hook = attributeCallHook()) {
        const int given = hook(which, file);
        if (given == SafeFileWrite::kIgnored)
            return 0;
        if (given != 0)
            return given;
    }
    return call() == 0 ? 0 : errno;
}

// A file system that cannot keep a mode, owner, group or access control list says so in one of
// these; the file then has what the file system gives it.
bool cannotKeep(int err)
{
    return err == ENOSYS || err == EPERM || err == ENOTSUP || err == EOPNOTSUPP;
}

// The access control list of a handle, through the process's view of it, which may be one that
// reads nothing; null where there is none to read.
acl_t aclOf(int fd, acl_type_t type)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::acl_get_file(self.constData(), type);
}

QByteArray aclText(acl_t acl)
{
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    if (!text)
        return {};
    const QByteArray bytes(text);
    ::acl_free(text);
    return bytes;
}

// An entry's tag and permission bits (rwx as 4, 2, 1); false for an entry that cannot be read.
bool entryOf(acl_entry_t entry, acl_tag_t& tag, unsigned& bits)
{
    acl_permset_t set;
    if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &set) != 0)
        return false;
    bits = (::acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
           (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
    return true;
}

// Calls each(tag, bits, entry) for every entry of an access control list.
template <class Each> void forEachEntry(acl_t acl, Each each)
{
    acl_entry_t entry;
    for (int id = ACL_FIRST_ENTRY; ::acl_get_entry(acl, id, &entry) == 1; id = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        unsigned bits = 0;
        if (entryOf(entry, tag, bits))
            each(tag, bits, entry);
    }
}

// The permission bits an access control list stands for: its owner, mask (or owning group) and
// others' entries.
unsigned modeOfAcl(acl_t acl)
{
    unsigned owner = 0, group = 0, other = 0;
    std::optional<unsigned> mask;
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t) {
        if (tag == ACL_USER_OBJ)
            owner = bits;
        else if (tag == ACL_GROUP_OBJ)
            group = bits;
        else if (tag == ACL_MASK)
            mask = bits;
        else if (tag == ACL_OTHER)
            other = bits;
    });
    return owner << 6 | mask.value_or(group) << 3 | other;
}

// The mode that lets nobody but the owner do more than the access control list lets them, for a
// file system that cannot keep the list: everyone else gets what the most restricted of them had.
unsigned narrowestModeOf(const QByteArray& text, unsigned mode)
{
    acl_t acl = ::acl_from_text(text.constData());
    if (!acl)
        return mode & 0700;
    unsigned owner = (mode >> 6) & 7, mask = 7, least = 7;
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t) {
        if (tag == ACL_MASK)
            mask = bits;
    });
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t) {
        if (tag == ACL_USER_OBJ)
            owner = bits;
        else if (tag == ACL_GROUP_OBJ || tag == ACL_USER || tag == ACL_GROUP)
            least &= bits & mask;
        else if (tag == ACL_OTHER)
            least &= bits;
    });
    ::acl_free(acl);
    return owner << 6 | least << 3 | least;
}

// What a new file made with the usual mode gets in the folder: the folder's default access control
// list where it has one (the umask then plays no part), else the usual mode under the umask.
SafeFileWrite::Attributes newFileAttributes(int folder)
{
    SafeFileWrite::Attributes made;
    made.mode = 0666 & ~currentUmask();
    acl_t acl = aclOf(folder, ACL_TYPE_DEFAULT);
    if (!acl)
        return made;
    if (::acl_entries(acl) > 0) {
        // As the system does for a file made with the mode 0666: the owner's, the mask's (else the
        // owning group's) and others' entries lose what the mode does not give.
        bool masked = false;
        forEachEntry(acl, [&](acl_tag_t tag, unsigned, acl_entry_t) { masked = masked || tag == ACL_MASK; });
        forEachEntry(acl, [&](acl_tag_t tag, unsigned, acl_entry_t entry) {
            acl_permset_t set;
            if ((tag == ACL_USER_OBJ || tag == ACL_OTHER || tag == ACL_MASK ||
                 (tag == ACL_GROUP_OBJ && !masked)) &&
                ::acl_get_permset(entry, &set) == 0) {
                ::acl_delete_perm(set, ACL_EXECUTE);
                ::acl_set_permset(entry, set);
            }
        });
        made.mode = modeOfAcl(acl);
        mode_t equivalent = 0;
        if (::acl_equiv_mode(acl, &equivalent) != 0)
            made.acl = aclText(acl);
    }
    ::acl_free(acl);
    return made;
}

// Gives the new file the attributes asked, as far as its file system keeps them. 0, or the error
// number of a call that failed otherwise than a file system that cannot keep it fails.
int giveAttributes(int file, const SafeFileWrite::Attributes& asked, mode_t& mode)
{
    using SafeFileWrite::AttributeCall;
    struct stat own
    {
    };
    if (::fstat(file, &own) != 0)
        return errno;
    const uid_t owner = asked.owner == uid_t(-1) ? own.st_uid : asked.owner;
    const gid_t group = asked.group == gid_t(-1) ? own.st_gid : asked.group;
    if (owner != own.st_uid || group != own.st_gid) {
        // Refused quietly where the user may not: only root gives a file away, and a member may
        // give it a group of theirs.
        if (attributeCall(AttributeCall::Owner, file, [&] { return ::fchown(file, owner, group); }) != 0 &&
            group != own.st_gid)
            (void)attributeCall(AttributeCall::Owner, file, [&] { return ::fchown(file, uid_t(-1), group); });
    }
    // The list asked, or none beyond the mode: not the entries the file took from its folder's
    // default list when it was made private.
    QByteArray list = asked.acl;
    if (list.isEmpty()) {
        if (acl_t made = aclOf(file, ACL_TYPE_ACCESS)) {
            mode_t equivalent = 0;
            if (::acl_equiv_mode(made, &equivalent) != 0) {
                acl_t plain = ::acl_from_mode(mode & 0777);
                list = plain ? aclText(plain) : QByteArray("u::---,g::---,o::---");
                ::acl_free(plain);
            }
            ::acl_free(made);
        }
    }
    if (!list.isEmpty()) {
        acl_t acl = ::acl_from_text(list.constData());
        int err =
            acl ? attributeCall(AttributeCall::Acl, file, [&] { return ::acl_set_fd(file, acl); }) : EINVAL;
        if (acl)
            ::acl_free(acl);
        // Without its list, the file lets nobody do more than the list let them.
        if (err != 0 && (cannotKeep(err) || !acl)) {
            mode = narrowestModeOf(list, mode);
            err = 0;
        }
        if (err != 0)
            return err;
    }
    const int err = attributeCall(AttributeCall::Mode, file, [&] { return ::fchmod(file, mode); });
    return err == 0 || cannotKeep(err) ? 0 : err;
}

} // namespace

namespace SafeFileWrite {

Place placeOf(const QByteArray& name)
{
    const qsizetype slash = name.lastIndexOf('/');
    return {slash < 0    ? QByteArray(".")
            : slash == 0 ? QByteArray("/")
                         : name.left(slash),
            name.mid(slash + 1)};
}

QString whatStands(unsigned mode)
{
    QString kind = CheckedRead::whatStands(mode_t(mode));
    kind[0] = kind[0].toUpper();
    return kind;
}

Attributes attributesOf(int fd)
{
    Attributes a;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return a;
    a.mode = unsigned(st.st_mode & 07777);
    a.owner = st.st_uid;
    a.group = st.st_gid;
    if (acl_t acl = aclOf(fd, ACL_TYPE_ACCESS)) {
        mode_t equivalent = 0;
        if (::acl_equiv_mode(acl, &equivalent) != 0)
            a.acl = aclText(acl);
        ::acl_free(acl);
    }
    return a;
}

int followLinks(QByteArray& name)
{
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st
        {
        };
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        char text[PATH_MAX];
        const ssize_t n = ::readlink(name.constData(), text, sizeof text);
        if (n < 0)
            return errno;
        if (size_t(n) == sizeof text)
            return ENAMETOOLONG;
        QByteArray target(text, n);
        if (!target.startsWith('/'))
            target = placeOf(name).folder + '/' + target;
        name = target;
    }
    return ELOOP;
}

// Everything happens through a handle on the target's folder: the temporary is made there
// exclusively and never through a link (O_EXCL | O_NOFOLLOW), and it is renamed over the name.
// A rename replaces the folder's entry itself and never writes what a link there names, so even a
// link planted after the last look is at worst replaced by the file, its target untouched; the
// look just before the rename leaves alone whatever was planted while the bytes were written.
Result replaceAt(int folderHandle, const QByteArray& leafName, const QByteArray& bytes,
                 const Options& options)
{
    if (leafName.isEmpty())
        return failed(EISDIR);
    // Opened for reading, so that it can be synced after the rename.
    FileHandle folder(::openat(folderHandle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    const char* leaf = leafName.constData();
    const auto standing = [&](struct stat& st) {
        if (::fstatat(folder.get(), leaf, &st, AT_SYMLINK_NOFOLLOW) == 0)
            return 0;
        return errno;
    };
    struct stat old
    {
    };
    const int looked = standing(old);
    if (looked != 0 && looked != ENOENT)
        return failed(looked);
    const bool existed = looked == 0;
    Attributes asked;
    if (existed) {
        if (options.onlyOverRegular && !S_ISREG(old.st_mode))
            return refused(old.st_mode);
        if (S_ISDIR(old.st_mode))
            return failed(EISDIR);
        // A file the user may not change is not replaced, even where its folder takes new files.
        if (!options.evenReadOnly && ::faccessat(folder.get(), leaf, W_OK, 0) != 0)
            return failed(errno);
        asked.mode = old.st_mode & 07777;
        if (S_ISREG(old.st_mode) && !options.attributes) {
            // A handle that reads nothing, for the owner and the access control list alone.
            const FileHandle replaced(::openat(folder.get(), leaf, O_PATH | O_NOFOLLOW | O_CLOEXEC));
            struct stat opened
            {
            };
            if (replaced.get() >= 0 && ::fstat(replaced.get(), &opened) == 0 && opened.st_ino == old.st_ino &&
                opened.st_dev == old.st_dev)
                asked = attributesOf(replaced.get());
        }
    } else {
        asked = newFileAttributes(folder.get());
    }
    if (options.attributes)
        asked = *options.attributes;
    if (options.mode)
        asked.mode = *options.mode & 07777;
    // Set-user-id and set-group-id bits never survive a write, as with any other writer.
    mode_t finalMode = mode_t(asked.mode & 07777) & ~mode_t(S_ISUID | S_ISGID);

    // Private while it is written: nobody else may open it before it is whole and renamed.
    const long nameMax = ::fpathconf(folder.get(), _PC_NAME_MAX);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = temporaryName(leafName, nameMax > 0 ? nameMax : NAME_MAX);
        fd = ::openat(folder.get(), temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return failed(errno);
    }
    if (fd < 0)
        return failed(EEXIST);
    FileHandle file(fd);
    const auto drop = [&] { ::unlinkat(folder.get(), temporary.constData(), 0); };
    const auto abandon = [&](int err) {
        drop();
        return failed(err);
    };
    if (const int err = writeAndSync(file.get(), bytes))
        return abandon(err);
    if (const auto& hook = temporaryWrittenHook())
        hook(LocalFs::decodeName(folderName(folder.get()) + '/' + temporary));
    // What the file system gave the file it was asked to keep private: more than that, and it
    // gives every file the same whatever it is asked.
    struct stat given
    {
    };
    if (::fstat(file.get(), &given) != 0)
        return abandon(errno);
    const bool permissionsKept = (given.st_mode & 077) == 0;
    // The attributes are taken only now, and synced with the file's other details.
    if (const int err = giveAttributes(file.get(), asked, finalMode))
        return abandon(err);
    struct stat made
    {
    };
    if (::fsync(file.get()) != 0 || ::fstat(file.get(), &made) != 0)
        return abandon(errno);
    if (options.keepOwner && ((asked.owner != uid_t(-1) && made.st_uid != asked.owner) ||
                              (asked.group != gid_t(-1) && made.st_gid != asked.group))) {
        drop();
        Result r;
        r.outcome = Outcome::ChangesHands;
        return r;
    }
    // A file system that keeps permissions never leaves the file open to more than asked.
    if (permissionsKept && (made.st_mode & 0777 & ~finalMode) != 0) {
        Result r = abandon(EPERM);
        r.broaderMode = unsigned(made.st_mode & 07777);
        r.askedMode = unsigned(finalMode);
        return r;
    }
    // Kept open past the rename, to see the file as it stands then.
    const FileHandle written(::fcntl(file.get(), F_DUPFD_CLOEXEC, 0));
    if (const int err = file.close())
        return abandon(err);
    if (options.onlyOverRegular) {
        struct stat now
        {
        };
        if (standing(now) == 0 && !S_ISREG(now.st_mode)) {
            drop();
            return refused(now.st_mode);
        }
    }
    if (::renameat(folder.get(), temporary.constData(), folder.get(), leaf) != 0)
        return abandon(errno);
    Result r;
    r.written = made;
    if (written.isOpen()) {
        (void)::fstat(written.get(), &r.written);
        r.acl = attributesOf(written.get()).acl;
    }
    // The rename lasts through a crash only once the folder is synced; a file system that cannot
    // sync a folder says EINVAL and has nothing to sync. The file is in place all the same.
    if (const int err = folderSyncHook()             ? folderSyncHook()()
                        : ::fsync(folder.get()) != 0 ? errno
                                                     : 0;
        err != 0 && err != EINVAL) {
        r.synced = false;
        r.err = err;
    }
    return r;
}

Result rewriteAt(int folderHandle, const QByteArray& leaf, const struct stat& expected,
                 const QByteArray& bytes, const QByteArray& previous)
{
    FileHandle file(
        ::openat(folderHandle, leaf.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st
    {
    };
    if (!file.isOpen() || ::fstat(file.get(), &st) != 0)
        return failed(errno);
    if (!S_ISREG(st.st_mode))
        return refused(st.st_mode);
    if (st.st_dev != expected.st_dev || st.st_ino != expected.st_ino)
        return failed(ESTALE);
    // Room for the whole page first, where the file system can promise it: a full disk then stops
    // the save before a byte of the page has changed.
    if (!bytes.isEmpty() && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return failed(errno);
    const auto put = [&](const QByteArray& content) -> int {
        for (qsizetype done = 0; done < content.size();) {
            const ssize_t n =
                ::pwrite(file.get(), content.constData() + done, size_t(content.size() - done), off_t(done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? errno : ENOSPC;
            done += n;
        }
        if (::ftruncate(file.get(), off_t(content.size())) != 0)
            return errno;
        return ::fsync(file.get()) != 0 ? errno : 0;
    };
    if (const int err = put(bytes)) {
        // What was there goes back: it fitted before.
        (void)put(previous);
        return failed(err);
    }
    // Set-user-id and set-group-id bits never survive a write, as with any other writer.
    if (st.st_mode & (S_ISUID | S_ISGID))
        (void)::fchmod(file.get(), st.st_mode & 07777 & ~mode_t(S_ISUID | S_ISGID));
    Result r;
    if (::fstat(file.get(), &r.written) != 0)
        r.written = st;
    r.acl = attributesOf(file.get()).acl;
    if (const int err = file.close()) {
        r.outcome = Outcome::Failed;
        r.err = err;
    }
    return r;
}

// Replaces the entry at name (whose last part is never followed) with a new file of the bytes.
static Result replaceEntry(const QByteArray& name, const QByteArray& bytes, const Options& options)
{
    const Place place = placeOf(name);
    if (place.leaf.isEmpty())
        return failed(EISDIR);
    FileHandle folder(::open(place.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return failed(errno);
    return replaceAt(folder.get(), place.leaf, bytes, options);
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error, int* errorNumber,
                 int* notSynced)
{
    if (notSynced)
        *notSynced = 0;
    // Through the name's own bytes, which need not be UTF-8.
    QByteArray name = LocalFs::encodeName(path);
    int err = name.isEmpty() ? ENOENT : followLinks(name);
    if (err == 0) {
        const Result r = replaceEntry(name, bytes, {});
        if (r.outcome == Outcome::Written) {
            if (notSynced && !r.synced)
                *notSynced = r.err;
            return true;
        }
        err = r.err;
    }
    if (error)
        *error = systemError(err);
    if (errorNumber)
        *errorNumber = err;
    return false;
}

Outcome replaceOwnFile(const QString& path, const QByteArray& bytes, QWidget* parent, QString* error,
                       int* errorNumber, std::optional<unsigned> mode, bool evenReadOnly)
{
    const QByteArray name = LocalFs::encodeName(path);
    Options options;
    options.onlyOverRegular = true;
    options.evenReadOnly = evenReadOnly;
    options.mode = mode;
    const Result r = name.isEmpty() ? failed(ENOENT) : replaceEntry(name, bytes, options);
    QString why;
    if (r.outcome == Outcome::Refused) {
        why = tellLeftAlone(path, r.standing, parent);
    } else if (r.outcome == Outcome::Failed) {
        why = systemError(r.err);
    } else if (!r.synced) {
        tellNotSynced(path, r.err, parent);
    }
    if (error)
        *error = why;
    if (errorNumber)
        *errorNumber = r.outcome == Outcome::Written ? 0 : r.err;
    return r.outcome;
}

QString tellLeftAlone(const QString& path, const QString& standing, QWidget* parent)
{
    const QString why = standing + QStringLiteral(" stands in its place and was left alone: a file this "
                                                  "program names itself replaces only a regular file.");
    MsgBox::ask(QStringLiteral("The file was not written:") + ProgramTexts::kCrLf + ProgramTexts::kCrLf +
                    LocalFs::displayName(path) + ProgramTexts::kCrLf + ProgramTexts::kCrLf + why,
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, parent);
    return why;
}

void tellNotSynced(const QString& path, int err, QWidget* parent)
{
    MsgBox::ask(QStringLiteral("The file was written, but may not be on the disk yet: ") +
                    LocalFs::displayName(path) + ProgramTexts::kCrLf +
                    QStringLiteral("Its folder could not be synced: ") + systemError(err),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, ProgramTexts::kProgram, 0, parent);
}

bool write(NamedBy namedBy, const QString& path, const QByteArray& bytes, QWidget* parent)
{
    QString error;
    int number = 0;
    if (namedBy == NamedBy::User) {
        int notSynced = 0;
        if (!replaceFile(path, bytes, &error, &number, &notSynced))
            throw writeError(number, error);
        if (notSynced != 0)
            tellNotSynced(path, notSynced, parent);
        return true;
    }
    switch (replaceOwnFile(path, bytes, parent, &error, &number)) {
    case Outcome::Written:
        return true;
    case Outcome::Refused:
        return false;
    case Outcome::Failed:
    case Outcome::ChangesHands:
        break;
    }
    throw writeError(number, error);
}

ZlError writeError(int errorNumber, const QString& error)
{
    if (errorNumber == ENOSPC)
        return ZlError(61, QStringLiteral("Disk full"));
    return ZlError(75, QStringLiteral("Path/File access error: ") + error);
}

bool canReplace(const QString& path)
{
    const QByteArray name = LocalFs::encodeName(path);
    if (name != path.toUtf8()) {
        const QByteArray folder = placeOf(name).folder;
        return ::access(folder.constData(), W_OK | X_OK) == 0;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting(); // the unfinished file goes with the object
    return true;
}

void setTemporaryWrittenHook(std::function<void(const QString& temporary)> hook)
{
    temporaryWrittenHook() = std::move(hook);
}

void setFolderSyncHook(std::function<int()> hook)
{
    folderSyncHook() = std::move(hook);
}

void setAttributeCallHook(std::function<int(AttributeCall, int)> hook)
{
    attributeCallHook() = std::move(hook);
}

} // namespace SafeFileWrite
