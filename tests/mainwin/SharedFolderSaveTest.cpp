#include "SaveTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TinyFuse.h"

#include "dialogs/frmSingleExport.h"
#include "files/WhoMayChange.h"
#include "mainwin/PageMediator.h"
#include "platform/ModalRunner.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include <fcntl.h>

// Saving a page in a folder other users share (the temporary folder, a group folder, a stick, a
// network home), on file systems that keep less than the page's own one did.

namespace {

using SafeFileWrite::AttributeCall;

const QString kModifiedElsewhere = QStringLiteral("The file has been modified elsewhere.");

struct stat statOf(const QString& path)
{
    struct stat st
    {
    };
    ::lstat(nameOf(path).constData(), &st);
    return st;
}

// The modification time of from given to to, as `touch -r` gives it.
void copyDate(const QString& from, const QString& to)
{
    const struct stat st = statOf(from);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, nameOf(to).constData(), times, 0), 0);
}

void dateLater(const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
}

class SharedFolderSave : public SaveWhatWasOpened
{
protected:
    const bool root = ::geteuid() == 0;

    QString bak(const QString& page) const { return page + QStringLiteral(".bak"); }
    void reset(const QString& page)
    {
        QFile::remove(page);
        QFile::remove(bak(page));
        w->ObjectStorage().modified = false;
        doubles.msgBox.reset();
    }
    // The page, written with the mode given, opened and edited.
    void openPrivate(const QString& page, mode_t mode = 0600)
    {
        TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
        ASSERT_EQ(::chmod(nameOf(page).constData(), mode), 0);
        openAndEdit(page, {});
    }
    bool saved(const QString& page) const { return savedText(page).contains(QLatin1String("mine")); }
    // What a save says that left the page readable by fewer users than before.
    static QString narrowed(const QString& page, int now, int was)
    {
        return QStringLiteral("The page was saved, but fewer users may read it now: ") + page +
               QStringLiteral("\r\nIts file system gave it mode %1 where it had %2.")
                   .arg(now, 3, 8, QLatin1Char('0'))
                   .arg(was, 3, 8, QLatin1Char('0'));
    }
    // The one information box the save showed: that fewer users may read the page now.
    void expectToldNarrowed(const QString& page, int now, int was)
    {
        ASSERT_EQ(doubles.msgBox.shown.size(), 1u) << boxes().join(u'|').toStdString();
        EXPECT_EQ(doubles.msgBox.shown[0].text, narrowed(page, now, was));
        EXPECT_EQ(doubles.msgBox.shown[0].icon, MsgBox::Icon::Information);
    }
    QStringList boxes() const
    {
        QStringList texts;
        for (const MsgBox::Request& r : doubles.msgBox.shown)
            texts << r.text;
        return texts;
    }
};

// Another user puts a file of their own at the page's name, open to all and with an access control
// list entry of their own: with the page's own date (no date tells it apart) or a new one. The
// save asks, keeps their version as the backup, and the page stays as private as it was, its
// owner's.
TEST_F(SharedFolderSave, APrivatePageKeepsWhoMayReadItWhateverAnotherUserPutAtItsName)
{
    const QString page = path(QStringLiteral("private.wvm"));
    const QString theirs = path(QStringLiteral("theirs.tmp"));
    const QByteArray theirBytes = TestPages::page({}, QStringLiteral("Theirs"));
    for (const bool sameDate : {true, false}) {
        SCOPED_TRACE(sameDate ? "the page's own date" : "a new date");
        reset(page);
        openPrivate(page);
        const struct stat mine = statOf(page);
        TestPages::write(theirs, theirBytes);
        ASSERT_EQ(::chmod(nameOf(theirs).constData(), 0666), 0);
        if (const int err = setAclAt(theirs, "u::rw-,u:1:rw-,g::rw-,m::rw-,o::rw-")) {
            if (err == ENOTSUP || err == EOPNOTSUPP)
                GTEST_SKIP() << "no access control lists on this file system";
            FAIL() << std::strerror(err);
        }
        if (root) {
            ASSERT_EQ(::chown(nameOf(theirs).constData(), 65534, 65534), 0);
        }
        if (sameDate) {
            copyDate(page, theirs);
        } else {
            dateLater(theirs);
        }
        ASSERT_EQ(::rename(nameOf(theirs).constData(), nameOf(page).constData()), 0);

        save();

        ASSERT_EQ(doubles.msgBox.shown.size(), 1u) << boxes().join(u'|').toStdString();
        EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(kModifiedElsewhere));
        EXPECT_TRUE(saved(page));
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(modeAt(page), 0600);
        EXPECT_EQ(aclAt(page), QByteArray("user::rw-,group::---,other::---")) << "no entry of theirs";
        const struct stat now = statOf(page);
        EXPECT_EQ(now.st_uid, mine.st_uid) << "the page stays its owner's";
        EXPECT_EQ(now.st_gid, mine.st_gid);
        // Their version is kept, no more open than the page.
        EXPECT_EQ(fileBytes(bak(page)), theirBytes);
        EXPECT_EQ(modeAt(bak(page)) & 077, 0);
        EXPECT_FALSE(aclAt(bak(page)).contains("user:1:")) << aclAt(bak(page)).toStdString();
    }
}

// Whatever date it carries, another version at the page's name is asked about and kept as the
// backup: another file renamed over the page, or the page's own file changed and its date put back.
TEST_F(SharedFolderSave, AnotherVersionWithThePagesOwnDateIsAskedAboutAndKeptAsTheBackup)
{
    const QString page = path(QStringLiteral("plan.wvm"));
    const QString saved = path(QStringLiteral("saved-date"));
    struct Case
    {
        const char* name;
        std::function<QByteArray()> change; // the other version written, with the page's own date
    };
    const std::vector<Case> cases = {
        {"another file renamed over it",
         [&] {
             const QString other = path(QStringLiteral("other.tmp"));
             const QByteArray bytes = TestPages::page({}, QStringLiteral("Other"));
             TestPages::write(other, bytes);
             copyDate(page, other);
             EXPECT_EQ(::rename(nameOf(other).constData(), nameOf(page).constData()), 0);
             return bytes;
         }},
        {"its file grown, its date put back",
         [&] {
             const QByteArray bytes = TestPages::page({}, QStringLiteral("Plan, longer"));
             TestPages::write(page, bytes);
             copyDate(saved, page);
             return bytes;
         }},
        {"its file rewritten at the same size, its date put back",
         [&] {
             const QByteArray bytes = TestPages::page({}, QStringLiteral("Nalp"));
             TestPages::write(page, bytes);
             copyDate(saved, page);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset(page);
        openPrivate(page, 0644);
        TestPages::write(saved, {});
        copyDate(page, saved);
        const QByteArray other = c.change();
        ASSERT_EQ(statOf(page).st_mtim.tv_nsec, statOf(saved).st_mtim.tv_nsec);

        save();

        ASSERT_EQ(doubles.msgBox.shown.size(), 1u) << boxes().join(u'|').toStdString();
        EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(kModifiedElsewhere));
        EXPECT_EQ(doubles.msgBox.shown[0].icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(fileBytes(bak(page)), other);
        EXPECT_TRUE(this->saved(page));
        EXPECT_FALSE(w->page().isModified());

        // Once saved, the page's file is the one just written: the next save asks nothing.
        w->ObjectStorage().modified = true;
        doubles.msgBox.reset();
        save();
        EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
    }
}

// A file system that cannot keep a mode, owner, group or access control list (a stick, a share,
// FUSE) refuses the calls in one of several ways, or ignores them: the page is written with what
// the file system gives, never more open than the page's own. Any other failure stops the save.
TEST_F(SharedFolderSave, AFileSystemThatCannotKeepModesStillTakesThePageNeverMoreOpen)
{
    const QString page = path(QStringLiteral("stick.wvm"));
    const char* keptOut = "u::rw-,u:4242:---,g::r--,m::r--,o::r--";
    struct Case
    {
        const char* name;
        AttributeCall call;
        int answer;                           // an error number, or SafeFileWrite::kIgnored
        mode_t mode;                          // the page's
        const char* acl;                      // the page's, or null
        const char* failure;                  // the save's message, or null when written
        int expected;                         // the mode written
        std::function<void(int)> alsoDo = {}; // what the call does to the file besides
        bool openToAll = false;               // the file system makes every file open to all
    };
    const std::vector<Case> cases = {
        {"mode: not implemented", AttributeCall::Mode, ENOSYS, 0640, nullptr, nullptr, 0600},
        {"mode: not permitted", AttributeCall::Mode, EPERM, 0640, nullptr, nullptr, 0600},
        {"mode: not supported", AttributeCall::Mode, EOPNOTSUPP, 0640, nullptr, nullptr, 0600},
        {"mode: ignored", AttributeCall::Mode, SafeFileWrite::kIgnored, 0640, nullptr, nullptr, 0600},
        {"mode: an error of the disk", AttributeCall::Mode, EIO, 0640, nullptr,
         "Path/File access error: ", 0},
        {"list: not supported", AttributeCall::Acl, EOPNOTSUPP, 0644, keptOut, nullptr, 0600},
        {"list: not implemented", AttributeCall::Acl, ENOSYS, 0644, keptOut, nullptr, 0600},
        {"list: an error of the disk", AttributeCall::Acl, EIO, 0644, keptOut, "Path/File access error: ", 0},
        // One that says it keeps the list but does not would let the user kept out read the page.
        {"list: ignored", AttributeCall::Acl, SafeFileWrite::kIgnored, 0644, keptOut,
         "The file system would leave the file open to more users than the page is (by its access control "
         "list), so it was not written.",
         0},
        // A file system that leaves every file open to all (FAT mounted so) has no permissions of
        // its own to keep: the page takes what it gives, as every file there does.
        {"every file open to all",
         AttributeCall::Mode,
         SafeFileWrite::kIgnored,
         0600,
         nullptr,
         nullptr,
         0777,
         {},
         true},
        // One that keeps a private file private but then opens it up is not written to.
        {"opened up after the mode was asked", AttributeCall::Mode, SafeFileWrite::kIgnored, 0600, nullptr,
         "The file system would leave the file open to more users than the page is (mode 666 where the page "
         "has 600), so it was not written.",
         0, [](int file) { ::fchmod(file, 0666); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset(page);
        TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
        ASSERT_EQ(::chmod(nameOf(page).constData(), c.mode), 0);
        if (c.acl) {
            if (const int err = setAclAt(page, c.acl)) {
                if (err == ENOTSUP || err == EOPNOTSUPP)
                    continue; // no access control lists here
                FAIL() << std::strerror(err);
            }
        }
        openAndEdit(page, {});
        const QByteArray before = fileBytes(page);
        WhileTemporaryWritten fileSystem([&](const QString& temporary) {
            if (c.openToAll)
                ::chmod(nameOf(temporary).constData(), 0777);
        });
        {
            AttributeCalls calls([&](AttributeCall call, int file) {
                if (call != c.call)
                    return 0;
                if (c.alsoDo)
                    c.alsoDo(file);
                return c.answer;
            });
            save();
        }
        if (c.failure) {
            EXPECT_TRUE(told().startsWith(QStringLiteral("Can not save file: ") + page +
                                          QStringLiteral("\r\n") + QString::fromUtf8(c.failure)) &&
                        told().endsWith(QStringLiteral("\r\n") + kKeptForSaveAs))
                << told().toStdString();
            expectAnsweringWithEditsKept();
            EXPECT_EQ(fileBytes(page), before);
            EXPECT_EQ(folderEntries(dir.path()).filter(QStringLiteral("stick")),
                      QStringList{QStringLiteral("stick.wvm")})
                << "nothing left behind";
            continue;
        }
        // Where the file system kept less, the user hears that fewer may read the page now.
        if (c.openToAll) {
            EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
        } else {
            expectToldNarrowed(page, c.expected, int(c.mode));
        }
        EXPECT_TRUE(saved(page));
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(modeAt(page), c.expected);
        if (!c.openToAll) {
            EXPECT_EQ(modeAt(page) & ~int(c.mode), 0) << "never more open than the page";
            EXPECT_FALSE(aclAt(page).contains("mask")) << aclAt(page).toStdString();
        }
    }
}

// Where the page's owner cannot be given to a new file, the page is written into its own file after
// its backup, so that it stays its owner's with its access control list.
TEST_F(SharedFolderSave, APageWhoseOwnerCannotBeKeptIsWrittenIntoItsOwnFileAfterItsBackup)
{
    if (!root)
        GTEST_SKIP() << "only root can give a page to another user here";
    const QString page = path(QStringLiteral("shared.wvm"));
    reset(page);
    TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
    ASSERT_EQ(::chmod(nameOf(page).constData(), 0640), 0);
    ASSERT_EQ(::chown(nameOf(page).constData(), 4243, 4244), 0);
    openAndEdit(page, {});
    const QByteArray before = fileBytes(page);
    const ino_t inode = statOf(page).st_ino;
    {
        // As for any user who is not root: the owner cannot be given.
        AttributeCalls calls(
            [](AttributeCall call, int) { return call == AttributeCall::Owner ? EPERM : 0; });
        save();
    }
    EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(saved(page));
    EXPECT_FALSE(w->page().isModified());
    const struct stat now = statOf(page);
    EXPECT_EQ(now.st_ino, inode) << "written into its own file";
    EXPECT_EQ(now.st_uid, 4243u);
    EXPECT_EQ(now.st_gid, 4244u);
    EXPECT_EQ(modeAt(page), 0640);
    EXPECT_EQ(fileBytes(bak(page)), before) << "its bytes were kept first";

    // The next save finds the page as it left it.
    w->ObjectStorage().modified = true;
    doubles.msgBox.reset();
    save();
    EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
}

// A new page takes what any new file takes in its folder: the folder's default access control list
// where it has one, whatever the umask.
TEST_F(SharedFolderSave, ANewPageFollowsItsFoldersDefaultAccessList)
{
    const ScopedUmask umask(022);
    struct Case
    {
        const char* name;
        const char* defaults;
        const char* expected;
    };
    const Case cases[] = {
        {"group may write, others nothing", "u::rwx,g::rwx,o::---", "user::rw-,group::rw-,other::---"},
        {"a named reader", "u::rwx,u:4242:r--,g::r-x,m::rwx,o::---",
         "user::rw-,user:4242:r--,group::r-x,mask::rw-,other::---"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        if (const int err = setAclAt(shared.path(), c.defaults, ACL_TYPE_DEFAULT)) {
            if (err == ENOTSUP || err == EOPNOTSUPP)
                GTEST_SKIP() << "no access control lists on this file system";
            FAIL() << std::strerror(err);
        }
        // What any program's new file gets there.
        const QString touched = shared.filePath(QStringLiteral("touched"));
        const int fd = ::open(nameOf(touched).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        ASSERT_GE(fd, 0);
        ::close(fd);
        ASSERT_EQ(aclAt(touched), QByteArray(c.expected));

        const QString page = shared.filePath(QStringLiteral("new.wvm"));
        w->items().mnuNew->trigger();
        doubles.msgBox.reset();
        doubles.dialogs.saveFiles = {page};
        w->items().mnuSaveAs->trigger();

        EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
        EXPECT_EQ(aclAt(page), aclAt(touched));
        EXPECT_EQ(modeAt(page), modeAt(touched));
        EXPECT_EQ(modeAt(page), 0660);
    }

    // A page that was there before keeps its own list, not the folder's default one.
    QTemporaryDir shared;
    const QString page = shared.filePath(QStringLiteral("old.wvm"));
    openPrivate(page, 0640);
    ASSERT_EQ(setAclAt(shared.path(), "u::rwx,u:4242:rw-,g::r-x,m::rwx,o::---", ACL_TYPE_DEFAULT), 0);
    save();
    EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(saved(page));
    EXPECT_EQ(aclAt(page), QByteArray("user::rw-,group::r--,other::---"));
}

// Another user's backup in a sticky folder cannot be replaced: it is rewritten in place where the
// user may write it and nobody may read it who may not read the page; else the save says which file
// and folder kept it out, and why.
TEST_F(SharedFolderSave, AnotherUsersBackupInAStickyFolderIsRenewedInPlaceOrSaysWhyNot)
{
    if (!root)
        GTEST_SKIP() << "no second user to own the backup here";
    // The system's temporary folder: another user's, open to all, sticky.
    QTemporaryDir sticky;
    ASSERT_EQ(::chmod(nameOf(sticky.path()).constData(), 01777), 0);
    ASSERT_EQ(::chown(nameOf(sticky.path()).constData(), 65533, 65533), 0);
    const QString page = sticky.filePath(QStringLiteral("P.wvm"));
    const QString theirs = QStringLiteral("it is ") + WhoMayChange::ownerName(65534) +
                           QStringLiteral("'s, and its folder ") + sticky.path() +
                           QStringLiteral(" lets only a file's owner replace it; ");
    struct Case
    {
        const char* name;
        mode_t page;
        mode_t backup;
        QString why; // the refusal's reason after the folder's, or none where it is renewed
    };
    const Case cases[] = {
        {"one the user may not write", 0644, 0644, QStringLiteral("you may not write into it")},
        {"one others may read, of a private page", 0600, 0666,
         QStringLiteral("users who may not read the page may read it")},
        {"one the user may write, of a page all may read", 0644, 0666, {}},
        // Its owner may give themselves the bits to read it at any time.
        {"one only others may write, of a private page", 0600, 0002,
         WhoMayChange::ownerName(65534) + QStringLiteral(", who owns it, may not read the page")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset(page);
        openPrivate(page, c.page);
        TestPages::write(bak(page), "their backup");
        ASSERT_EQ(::chmod(nameOf(bak(page)).constData(), c.backup), 0);
        ASSERT_EQ(::chown(nameOf(bak(page)).constData(), 65534, 65534), 0);
        const QByteArray other = TestPages::page({}, QStringLiteral("Other"));
        TestPages::write(page, other);
        dateLater(page);
        {
            // As for a user who is not root: the sticky folder's entries of others are theirs.
            const PermissionBitsBind asAUser(true);
            if (!asAUser.lowered())
                GTEST_SKIP() << "the rights of root cannot be lowered here";
            save();
        }
        const struct stat backup = statOf(bak(page));
        EXPECT_EQ(backup.st_uid, 65534u);
        EXPECT_EQ(backup.st_mode & 07777, c.backup);
        if (c.why.isEmpty()) {
            ASSERT_EQ(doubles.msgBox.shown.size(), 1u) << boxes().join(u'|').toStdString();
            EXPECT_TRUE(saved(page));
            EXPECT_EQ(fileBytes(bak(page)), other) << "the version it replaced, in their file";
            continue;
        }
        ASSERT_EQ(doubles.msgBox.shown.size(), 2u) << boxes().join(u'|').toStdString();
        EXPECT_EQ(doubles.msgBox.shown[1].text,
                  cannotSave(page, QStringLiteral("The backup ") + bak(page) +
                                       QStringLiteral(" could not be made, so the file was not replaced: ") +
                                       theirs + c.why + QLatin1Char('.')));
        EXPECT_EQ(fileBytes(page), other);
        EXPECT_EQ(fileBytes(bak(page)), QByteArray("their backup"));
        expectAnsweringWithEditsKept();
    }
}

// A page rewritten in place is left as it is unless its backup is known to be on the disk.
TEST_F(SharedFolderSave, APageIsNotRewrittenInPlaceBeforeItsBackupIsOnTheDisk)
{
    if (!root)
        GTEST_SKIP() << "only root can give a page to another user here";
    const QString page = path(QStringLiteral("shared.wvm"));
    reset(page);
    TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
    ASSERT_EQ(::chown(nameOf(page).constData(), 4243, 4244), 0);
    openAndEdit(page, {});
    const QByteArray before = fileBytes(page);
    {
        // As for any user who is not root: the owner cannot be given, so the page is rewritten.
        AttributeCalls calls(
            [](AttributeCall call, int) { return call == AttributeCall::Owner ? EPERM : 0; });
        const FolderSyncFails sync(EIO);
        save();
    }
    EXPECT_EQ(told(), cannotSave(page, QStringLiteral("The backup ") + bak(page) +
                                           QStringLiteral(" may not be on the disk yet, so the file was not "
                                                          "replaced: its folder could not be synced: ") +
                                           QString::fromLocal8Bit(std::strerror(EIO))));
    EXPECT_EQ(fileBytes(page), before);
    expectAnsweringWithEditsKept();
}

// Written, but the folder could not be synced afterwards: every file the page makes says so, and
// none is reported as not written.
TEST_F(SharedFolderSave, AFileWrittenWhoseFolderCouldNotBeSyncedIsToldAsWritten)
{
    const QString page = path(QStringLiteral("synced.wvm"));
    openPrivate(page, 0644);
    const auto written = [](const QString& file) {
        return QStringLiteral("The file was written, but may not be on the disk yet: ") + file +
               QStringLiteral("\r\nIts folder could not be synced: ") +
               QString::fromLocal8Bit(std::strerror(EIO));
    };
    const FolderSyncFails sync(EIO);

    // An SVG export under a name chosen.
    const QString svg = path(QStringLiteral("export.svg"));
    {
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& e = dynamic_cast<frmSingleExport&>(d);
            e.txtFileName->setText(svg);
            QTest::mouseClick(e.cmdExport, Qt::LeftButton);
        });
        w->items().mnuExportSVG->trigger();
    }
    EXPECT_EQ(boxes(), QStringList{written(svg)});
    EXPECT_TRUE(savedText(svg).contains(QStringLiteral("<svg")));

    // The template copied for a new linked page.
    doubles.msgBox.reset();
    const QString made = path(QStringLiteral("made.wvm"));
    doubles.dialogs.saveFiles = {made};
    EXPECT_GT(w->mediator().CreateNewObject({9000, 9000, 1215, 1035}, 7, true), 0);
    EXPECT_EQ(boxes(), QStringList{written(made)});
    EXPECT_TRUE(QFileInfo(made).isFile());

    // A folder's map, made when the folder is opened.
    doubles.msgBox.reset();
    w->ObjectStorage().modified = false;
    const QString folder = path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    TestPages::write(folder + QStringLiteral("/a.wvm"), TestPages::page());
    EXPECT_TRUE(loader.LoadAddress(folder, PageTrust::Trusted, FolderMaps::NotApplicable));
    const QString map = folder + QLatin1Char('/') + FolderMaps::kFolderMapName;
    ASSERT_FALSE(boxes().isEmpty());
    EXPECT_EQ(boxes().front(), written(map)) << boxes().join(u'|').toStdString();
    EXPECT_EQ(w->page().sCurrentDocument, map);
}

// A folder of its own mounted at a place of the test's, for the scope (root only).
class FolderMountedAt
{
public:
    FolderMountedAt(const QString& from, const QString& at, const char* type = nullptr,
                    const char* data = nullptr)
        : m_at(nameOf(at))
    {
        const int flags = type ? MS_NOSUID | MS_NODEV : MS_BIND;
        if (::mount(type ? type : nameOf(from).constData(), m_at.constData(), type, flags, data) == 0)
            m_mounted = true;
        else
            m_error = errno;
    }
    ~FolderMountedAt() { detach(); }
    FolderMountedAt(const FolderMountedAt&) = delete;
    FolderMountedAt& operator=(const FolderMountedAt&) = delete;
    bool mounted() const { return m_mounted; }
    const char* error() const { return std::strerror(m_error); }
    // As `umount`: 0, or why not.
    int unmount()
    {
        if (!m_mounted)
            return 0;
        if (::umount2(m_at.constData(), 0) != 0)
            return errno;
        m_mounted = false;
        return 0;
    }
    // As `umount -l`.
    void detach()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
        m_mounted = false;
    }

private:
    QByteArray m_at;
    bool m_mounted = false;
    int m_error = 0;
};

// Nothing holds the page's folder while the page is only shown, after a load or a save: the
// stick it is on can be ejected.
TEST_F(SharedFolderSave, ThePagesFolderIsNotHeldWhileThePageIsShown)
{
    const QString at = path(QStringLiteral("share"));
    ASSERT_TRUE(QDir().mkdir(at));
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "after a save" : "after a load");
        FolderMountedAt share(QString(), at, "tmpfs", "size=1m");
        if (!share.mounted())
            GTEST_SKIP() << "no file system may be mounted here: " << share.error();
        const QString page = at + QStringLiteral("/P.wvm");
        openAndEdit(page);
        if (saved) {
            save();
            ASSERT_TRUE(this->saved(page)) << boxes().join(u'|').toStdString();
        }
        EXPECT_EQ(share.unmount(), 0) << "ejected while the page is shown";
        w->ObjectStorage().modified = false;
    }
}

// The page's folder mounted again (a share or stick mounted anew, with new numbers where the file
// system gives them) is still the page's folder: the page is saved there, with no question.
TEST_F(SharedFolderSave, ThePagesFolderMountedAgainIsStillThePagesFolder)
{
    const QString at = path(QStringLiteral("share"));
    const QString source = path(QStringLiteral("source"));
    ASSERT_TRUE(QDir().mkdir(at));
    ASSERT_TRUE(QDir().mkdir(source));
    const QString page = at + QStringLiteral("/P.wvm");
    TestPages::write(source + QStringLiteral("/P.wvm"), TestPages::page({}, QStringLiteral("Plan")));
    auto share = std::make_unique<FolderMountedAt>(source, at);
    if (!share->mounted())
        GTEST_SKIP() << "no folder may be mounted here: " << share->error();
    openAndEdit(page, {});
    share->detach();
    share = std::make_unique<FolderMountedAt>(source, at);
    ASSERT_TRUE(share->mounted());

    save();

    EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
    EXPECT_TRUE(saved(source + QStringLiteral("/P.wvm")));
    EXPECT_FALSE(w->page().isModified());
}

// A FUSE file system of the test's own that refuses every change of mode and owner and has no
// access control lists, as FAT through FUSE does.
class FuseSave : public SharedFolderSave
{
protected:
    const QString at = path(QStringLiteral("stick"));
    std::shared_ptr<TinyFuse::Store> store = std::make_shared<TinyFuse::Store>();

    void SetUp() override
    {
        SharedFolderSave::SetUp();
        ASSERT_TRUE(QDir().mkdir(at));
    }
    std::unique_ptr<TinyFuse> mount(const std::shared_ptr<TinyFuse::Store>& files, const char* source,
                                    quint64 firstNumber)
    {
        return std::make_unique<TinyFuse>(at, files, QByteArray(source), firstNumber);
    }
};

TEST_F(FuseSave, APageOnAFileSystemThatRefusesPermissionChangesIsSavedNeverMoreOpen)
{
    for (const mode_t everyFile : {mode_t(0), mode_t(0777)}) {
        SCOPED_TRACE(everyFile ? "every file open to all" : "files as they are made");
        store->everyFile = everyFile;
        store->files.clear();
        const auto stick = mount(store, "zl-stick", 100);
        if (!stick->mounted())
            GTEST_SKIP() << "no FUSE file system may be mounted here: " << stick->error().toStdString();
        const QString page = at + QStringLiteral("/P.wvm");
        openAndEdit(page);
        const int before = modeAt(page);

        save();

        // Files made private by a file system that then keeps their mode: the page's readers
        // besides its owner are lost, and the user hears of it.
        if (everyFile) {
            EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
        } else {
            expectToldNarrowed(page, 0600, before);
        }
        EXPECT_TRUE(saved(page));
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(modeAt(page) & ~before, 0) << "never more open than the page";
        EXPECT_EQ(folderEntries(at), QStringList{QStringLiteral("P.wvm")});

        // Save As of a new page there too.
        const QString copy = at + QStringLiteral("/copy.wvm");
        w->ObjectStorage().modified = true;
        doubles.msgBox.reset();
        doubles.dialogs.saveFiles = {copy};
        w->items().mnuSaveAs->trigger();
        EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
        EXPECT_TRUE(saved(copy));
        w->items().mnuNew->trigger(); // the next round starts from a new page
    }
}

// A page rewritten in place (its owner cannot be given to a new file) on a stick with a bad spot
// under it: the write fails part-way and what the page held cannot be put back either. The save
// says that the page may be damaged and where its previous version is.
TEST_F(FuseSave, AnInPlaceWriteThatCannotPutThePageBackSaysItMayBeDamagedAndNamesItsBackup)
{
    const auto stick = mount(store, "zl-stick", 100);
    if (!stick->mounted())
        GTEST_SKIP() << "no FUSE file system may be mounted here: " << stick->error().toStdString();
    const QString page = at + QStringLiteral("/P.wvm");
    TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
    {
        const std::lock_guard<std::mutex> locked(store->lock);
        store->files.at("P.wvm").owner = 4243; // another user's page, shared on the stick
    }
    openAndEdit(page, {});
    const QByteArray before = fileBytes(page);
    {
        const std::lock_guard<std::mutex> locked(store->lock);
        store->badFile = "P.wvm";
        store->badFrom = 64;
    }

    save();

    EXPECT_EQ(told(),
              cannotSave(page, QStringLiteral("The page may be damaged: writing it failed part-way (") +
                                   QString::fromLocal8Bit(std::strerror(EIO)) +
                                   QStringLiteral(") and what it held before could not be put back. Its "
                                                  "previous version is in ") +
                                   bak(page) + QLatin1Char('.')));
    EXPECT_EQ(fileBytes(bak(page)), before);
    expectAnsweringWithEditsKept();
}

// A stick whose files all have one mode (FAT mounted with a umask) takes a new page, a page from
// elsewhere and its own page: who else may read or write counts, never the owner's own bits.
TEST_F(FuseSave, AStickWhoseFilesAllHaveOneModeTakesSaveAndSaveAs)
{
    const QString home = path(QStringLiteral("home.wvm"));
    for (const mode_t mode : {mode_t(0700), mode_t(0600), mode_t(0644), mode_t(0755)}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        store->everyFile = mode;
        store->files.clear();
        const auto stick = mount(store, "zl-stick", 100);
        if (!stick->mounted())
            GTEST_SKIP() << "no FUSE file system may be mounted here: " << stick->error().toStdString();
        const auto saveAs = [&](const QString& name) {
            const QString file = at + QLatin1Char('/') + name;
            doubles.msgBox.reset();
            doubles.dialogs.saveFiles = {file};
            w->items().mnuSaveAs->trigger();
            EXPECT_TRUE(doubles.msgBox.shown.empty())
                << name.toStdString() << ": " << boxes().join(u'|').toStdString();
            EXPECT_TRUE(saved(file)) << name.toStdString();
            EXPECT_EQ(modeAt(file), int(mode));
        };

        // A new page.
        w->ObjectStorage().modified = false;
        w->items().mnuNew->trigger();
        addObject(*w, ObjectKind::Rectangle, {600, 600, 1200, 600}, QStringLiteral("mine"));
        saveAs(QStringLiteral("new.wvm"));
        // A page from home.
        openAndEdit(home);
        saveAs(QStringLiteral("copy.wvm"));
        // The stick's own page.
        const QString page = at + QStringLiteral("/P.wvm");
        openAndEdit(page);
        save();
        EXPECT_TRUE(doubles.msgBox.shown.empty()) << boxes().join(u'|').toStdString();
        EXPECT_TRUE(saved(page));
        EXPECT_FALSE(w->page().isModified());
        w->items().mnuNew->trigger(); // the next round starts from a new page
    }
}

} // namespace
