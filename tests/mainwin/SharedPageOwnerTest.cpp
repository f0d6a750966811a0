#include "DocumentsTestSupport.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/SavedText.h"

#include <functional>
#include <memory>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs body in a child process as the user uid of the group gid and the other groups given: its
// exit code, 120 when the child could not become that user, or -1 when it did not end normally.
int runAs(uid_t uid, gid_t gid, const std::vector<gid_t>& groups, const std::function<int()>& body)
{
    return runInChild(
        [&] {
            return ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(gid, gid, gid) == 0 &&
                   ::setresuid(uid, uid, uid) == 0;
        },
        body);
}

constexpr uid_t kOwner = 4243;
constexpr uid_t kNeighbour = 4242;
constexpr gid_t kTeam = 4244;
constexpr uid_t kStranger = 4245;

// Whether the user may open the file at path for reading (R_OK) or writing (W_OK).
bool userMay(uid_t uid, const std::vector<gid_t>& groups, const QString& path, int how)
{
    return runAs(uid, uid, groups,
                 [&] { return ::access(QFile::encodeName(path).constData(), how) == 0 ? 0 : 1; }) == 0;
}

// Whether access control lists can be set on files of the temporary folder.
bool listsKept()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("probe"));
    QFile(file).open(QIODevice::WriteOnly);
    return setAclAt(file, "u::rw-,u:4242:r--,g::---,m::r--,o::---") == 0;
}

uid_t ownerOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

// A folder of the team's, of the mode given, with the owner's page in it (0664, the team's).
class SharedFolder : public DocumentsTest
{
protected:
    std::unique_ptr<QTemporaryDir> shared;
    QString file;
    QString bak;
    QByteArray before;

    // A new folder, the page in it.
    void make(mode_t folderMode, uid_t folderOwner = 0)
    {
        shared = std::make_unique<QTemporaryDir>();
        ASSERT_EQ(::chown(QFile::encodeName(shared->path()).constData(), folderOwner, kTeam), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared->path()).constData(), folderMode), 0);
        file = shared->filePath(QStringLiteral("plan.wvm"));
        bak = file + QStringLiteral(".bak");
        before = page(QStringLiteral("<Version>2.0</Version><Description>Plan</Description>"), object(0, 1))
                     .toUtf8();
        put(file, before, kOwner, 0664);
    }
    void put(const QString& path, const QByteArray& bytes, uid_t owner, mode_t mode)
    {
        writeAll(path, bytes);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, kTeam), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // The page open as it is now, as the one who will save it later had it.
    void open()
    {
        docs.ReadMapPageXml(file, QString(), false);
        docs.sCurrentDocument = file;
    }
    // The page as open, edited and saved as the user given, every question answered Yes: a bit for
    // each thing that went otherwise than expected (the boxes shown, the edits kept).
    int saveBy(uid_t uid, const QString& description, std::size_t boxes = 0, const QString& told = {})
    {
        return runAs(uid, uid, {kTeam}, [&] {
            docs.PageGeneralData.Description = description;
            objects.modified = true;
            testDoubles().msgBox.reset();
            testDoubles().msgBox.script = {MsgBox::Answer::Yes};
            docs.mnuSave_Click();
            const auto& shown = testDoubles().msgBox.shown;
            return (shown.size() == boxes ? 0 : 1) | (objects.modified == told.isEmpty() ? 2 : 0) |
                   (told.isEmpty() || (!shown.empty() && shown.back().text == told) ? 0 : 4);
        });
    }
};

} // namespace

// A page shared in a group folder, owned by one user and written by another who may write it (by
// an entry of its access control list, or as a member of its group): the neighbour's save leaves it
// its owner's, with its mode and list, so that the owner may still write their own page.
TEST_F(DocumentsTest, ASharedPageSavedByAUserWhoDoesNotOwnItStaysItsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "no second user to share the page with here";
    struct Case
    {
        const char* name;
        mode_t mode;
        const char* acl; // or null
        std::vector<gid_t> neighbourGroups;
        mode_t folder; // the shared folder's mode (its group the team)
    };
    const Case cases[] = {
        {"written by an entry of its list", 0644, "u::rw-,u:4242:rw-,g::r--,m::rw-,o::r--", {}, 0777},
        {"written as a member of its group", 0664, nullptr, {kTeam}, 02775},
        {"in a sticky folder", 0644, "u::rw-,u:4242:rw-,g::r--,m::rw-,o::r--", {}, 01777},
        {"a private page shared by an entry of its list",
         0600,
         "u::rw-,u:4242:rw-,g::---,m::rw-,o::---",
         {},
         01777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir shared;
        ASSERT_EQ(::chown(QFile::encodeName(shared.path()).constData(), 0, kTeam), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), c.folder), 0);
        const QString file = shared.filePath(QStringLiteral("plan.wvm"));
        const QByteArray before =
            page(QStringLiteral("<Version>2.0</Version><Description>Plan</Description>"), object(0, 1))
                .toUtf8();
        writeAll(file, before);
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), kOwner, kTeam), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.mode), 0);
        if (c.acl) {
            if (const int err = setAclAt(file, c.acl)) {
                if (err == ENOTSUP || err == EOPNOTSUPP)
                    continue; // no access control lists here
                FAIL() << std::strerror(err);
            }
        }
        const QByteArray aclBefore = aclAt(file);
        struct stat was
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &was), 0);

        // The child answers with a bit for each thing it got wrong.
        const int code = runAs(kNeighbour, kNeighbour, c.neighbourGroups, [&] {
            try {
                docs.ReadMapPageXml(file, QString(), false);
            } catch (const ZlError&) {
                return 64;
            }
            docs.sCurrentDocument = file;
            docs.PageGeneralData.Description = QStringLiteral("Edited next door");
            objects.modified = true;
            testDoubles().msgBox.reset();
            docs.mnuSave_Click();
            return (testDoubles().msgBox.shown.empty() ? 0 : 1) | (objects.modified ? 2 : 0);
        });
        ASSERT_NE(code, 120) << "the child could not become another user";
        EXPECT_EQ(code, 0);

        struct stat st
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited next door")));
        EXPECT_EQ(st.st_uid, kOwner) << "the page stays its owner's";
        EXPECT_EQ(st.st_gid, kTeam);
        EXPECT_EQ(st.st_mode & 07777, was.st_mode & 07777);
        EXPECT_EQ(aclAt(file), aclBefore);
        const QString bak = file + QStringLiteral(".bak");
        EXPECT_EQ(readAll(bak), before) << "its bytes were kept first";
        EXPECT_TRUE(userMay(kOwner, {}, bak, R_OK)) << "where its owner can read them";
        EXPECT_EQ(userMay(kStranger, {}, bak, R_OK), userMay(kStranger, {}, file, R_OK))
            << "and nobody who may not read the page";
        EXPECT_EQ(
            runAs(kOwner, kOwner, {}, [&] { return ::access(QFile::encodeName(file).constData(), W_OK); }), 0)
            << "its owner may still write it";
    }
}

// A team's page in a sticky team folder, saved by a member and then by its owner, who had it open
// before: whichever backup stands there (the owner's older one, or the one the member made), each
// save goes through, the page stays its owner's and the previous version stays where its owner can
// read it.
TEST_F(SharedFolder, ATeamPageInAStickyFolderIsSavedByEitherSideWhateverBackupStandsThere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "no second user to share the page with here";
    for (const bool ownersBackup : {true, false}) {
        SCOPED_TRACE(ownersBackup ? "the owner's older backup there" : "no backup there");
        if (!ownersBackup && !listsKept())
            GTEST_SKIP() << "no access control lists here: the owner could not write the member's backup";
        make(03775);
        if (ownersBackup)
            put(bak, "an older version", kOwner, 0664);
        open();

        EXPECT_EQ(saveBy(kNeighbour, QStringLiteral("Edited next door")), 0);
        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited next door")));
        EXPECT_EQ(ownerOf(file), kOwner);
        EXPECT_EQ(readAll(bak), before);
        EXPECT_EQ(ownerOf(bak), ownersBackup ? kOwner : kNeighbour);
        EXPECT_TRUE(userMay(kOwner, {kTeam}, bak, R_OK | W_OK));
        EXPECT_FALSE(userMay(kStranger, {}, bak, W_OK));

        // The owner's save asks of the version saved next door, and keeps it as the backup.
        const QByteArray nextDoor = readAll(file);
        EXPECT_EQ(saveBy(kOwner, QStringLiteral("Edited by the owner"), 1), 0);
        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited by the owner")));
        EXPECT_EQ(ownerOf(file), kOwner);
        EXPECT_EQ(readAll(bak), nextDoor);
    }
}

// A member who said Yes to "modified elsewhere" writes into the file the page's owner put there
// meanwhile, which stays the owner's; a file a third user put there is never taken as the page, and
// the page written in its place lets nobody do more than the page did, its owner still writing it.
TEST_F(SharedFolder, AModifiedElsewhereYesKeepsThePageItsOwners)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "no second user to share the page with here";
    for (const uid_t putBy : {kOwner, kStranger}) {
        SCOPED_TRACE(putBy == kOwner ? "the owner's own new version" : "a third user's file");
        if (putBy != kOwner && !listsKept())
            GTEST_SKIP() << "no access control lists here: the owner could not keep the page";
        make(02775);
        open();
        const QString next = shared->filePath(QStringLiteral("next"));
        const QByteArray theirs =
            page(QStringLiteral("<Version>2.0</Version><Description>Newer</Description>"), object(0, 1))
                .toUtf8();
        put(next, theirs, putBy, putBy == kOwner ? 0664 : 0666);
        ASSERT_EQ(::rename(QFile::encodeName(next).constData(), QFile::encodeName(file).constData()), 0);
        struct stat putThere
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &putThere), 0);

        EXPECT_EQ(saveBy(kNeighbour, QStringLiteral("Edited next door"), 1), 0);
        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited next door")));
        EXPECT_EQ(readAll(bak), theirs);
        struct stat now
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &now), 0);
        if (putBy == kOwner) {
            EXPECT_EQ(now.st_uid, kOwner);
            EXPECT_EQ(now.st_ino, putThere.st_ino) << "written into the owner's file";
            EXPECT_EQ(now.st_mode & 07777, 0664u);
        } else {
            EXPECT_TRUE(userMay(kOwner, {}, file, R_OK | W_OK));
            EXPECT_FALSE(userMay(kStranger, {}, file, W_OK)) << "no wider than the page";
        }
    }
}

// A page the member may write in a folder the member may not add files to is written in place
// after its backup, where a backup there may be renewed; where none may, the save says which folder
// kept it out and why, and nothing is written.
TEST_F(SharedFolder, APageInAFolderTheUserMayNotWriteIsSavedInPlaceOrSaysWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "no second user to share the page with here";
    for (const bool backupThere : {true, false}) {
        SCOPED_TRACE(backupThere ? "a backup there the member may write" : "no backup there");
        make(0755, kOwner);
        if (backupThere)
            put(bak, "an older version", kOwner, 0664);
        open();
        const QString told =
            QStringLiteral("Can not save file: ") + file + QStringLiteral("\r\nThe backup ") + bak +
            QStringLiteral(" could not be made, so the file was not replaced: its folder ") + shared->path() +
            QStringLiteral(" does not let you add files, so the backup cannot be kept there.\r\nYour "
                           "changes are kept: use Save As to save them to another file.");

        EXPECT_EQ(saveBy(kNeighbour, QStringLiteral("Edited next door"), backupThere ? 0 : 1,
                         backupThere ? QString() : told),
                  0);
        if (backupThere) {
            EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited next door")));
            EXPECT_EQ(readAll(bak), before);
            EXPECT_EQ(ownerOf(bak), kOwner);
        } else {
            EXPECT_EQ(readAll(file), before);
            EXPECT_FALSE(QFile::exists(bak));
        }
        EXPECT_EQ(ownerOf(file), kOwner);
    }
}
