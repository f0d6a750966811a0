#include "DocumentsTestSupport.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/SavedText.h"
#include "support/TestAccounts.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>
#include <functional>

#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Who may read a page's backup, with real other users whose names and groups the system knows: the
// previous version of a page never goes to someone who may not read the page, and its owner may
// read it, or the user hears where they may not.

namespace {

constexpr uid_t kMember = 4242;   // a team mate, who saves
constexpr uid_t kOwner = 4243;    // the team page's owner, in the team
constexpr gid_t kTeam = 4244;     // the team
constexpr uid_t kOutsider = 4245; // not in the team
constexpr uid_t kMate = 4246;     // another team mate
constexpr uid_t kLoner = 4247;    // owns a page of the team's group without being in the team
constexpr uid_t kBoth = 4248;     // in the team and in the saver's group
constexpr uid_t kSaver = 4250;    // saves team pages without being in the team; its group's number

const QByteArray kPlanted = "planted by the outsider";

uid_t ownerOf(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

class BackupReaders : public DocumentsTest
{
protected:
    TestAccounts accounts{{{"zl-member", kMember},
                           {"zl-owner", kOwner},
                           {"zl-outsider", kOutsider},
                           {"zl-mate", kMate},
                           {"zl-loner", kLoner},
                           {"zl-both", kBoth},
                           {"zl-saver", kSaver, kSaver}},
                          {{"zl-team", kTeam, {"zl-member", "zl-owner", "zl-mate", "zl-both"}},
                           {"zl-saver", kSaver, {"zl-both"}}}};
    // Where the shared folders are made: a folder every user may pass through.
    QTemporaryDir top;
    QString file;
    QString bak;
    QByteArray before;

    void SetUp() override
    {
        DocumentsTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "no other users here: only root can act as them";
        QString why;
        if (!accounts.usable(why))
            GTEST_SKIP() << "the test's users cannot be made known here: " << why.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        before = page(QStringLiteral("<Version>2.0</Version><Description>Plan</Description>"), object(0, 1))
                     .toUtf8();
    }

    // Runs body in a child process as the user, in the groups the system gives that user: its exit
    // code, 120 where the child could not become the user.
    int runAs(uid_t uid, const std::function<int()>& body)
    {
        return runInChild(
            [&] {
                if (!accounts.enter())
                    return false;
                const passwd* pw = ::getpwuid(uid);
                return pw && ::initgroups(pw->pw_name, pw->pw_gid) == 0 &&
                       ::setresgid(pw->pw_gid, pw->pw_gid, pw->pw_gid) == 0 &&
                       ::setresuid(uid, uid, uid) == 0;
            },
            body);
    }
    bool userMay(uid_t uid, const QString& path, int how)
    {
        return runAs(uid, [&] { return ::access(QFile::encodeName(path).constData(), how) == 0 ? 0 : 1; }) ==
               0;
    }
    void put(const QString& path, const QByteArray& bytes, uid_t owner, gid_t group, mode_t mode)
    {
        writeAll(path, bytes);
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // The page in the folder given, of the owner, group and mode given.
    void makePage(const QString& folder, uid_t owner, gid_t group, mode_t mode)
    {
        file = folder + QStringLiteral("/plan.wvm");
        bak = file + QStringLiteral(".bak");
        put(file, before, owner, group, mode);
    }
    // The page opened by the user, then (after meanwhile, where given) edited and saved, every
    // question answered Yes: 0 where as many boxes came as expected, the last of them the one given
    // (where one is), and the edits were saved or kept as expected; else a bit for each difference.
    // Opened in the child, which sees the page's folder through mounts of its own.
    int saveBy(uid_t uid, std::size_t boxes, const QString& last, bool saved,
               const std::function<bool()>& meanwhile = {})
    {
        return runAs(uid, [&] {
            try {
                docs.ReadMapPageXml(file, QString(), false);
            } catch (const ZlError&) {
                return 64;
            }
            docs.sCurrentDocument = file;
            if (meanwhile && !meanwhile())
                return 32;
            docs.PageGeneralData.Description = QStringLiteral("Edited");
            objects.modified = true;
            testDoubles().msgBox.reset();
            testDoubles().msgBox.script = {MsgBox::Answer::Yes, MsgBox::Answer::Yes};
            docs.mnuSave_Click();
            const auto& shown = testDoubles().msgBox.shown;
            const int code = (shown.size() == boxes ? 0 : 1) |
                             (last.isEmpty() || (!shown.empty() && shown.back().text == last) ? 0 : 2) |
                             (objects.modified != saved ? 0 : 4);
            for (const MsgBox::Request& r : shown)
                if (code != 0)
                    std::fprintf(stderr, "box: %s\n", qPrintable(r.text));
            return code;
        });
    }
    // A refused save of the page: the reason, and that its edits wait for Save As.
    static QString cannotSave(const QString& page, const QString& why)
    {
        return QStringLiteral("Can not save file: ") + page + QStringLiteral("\r\n") + why +
               QStringLiteral("\r\nYour changes are kept: use Save As to save them to another file.");
    }
    static QString ownerMayNotRead(const QString& owner, const QString& backup, const QString& backupOwner,
                                   const char* mode)
    {
        return QStringLiteral("The page was saved, but its owner ") + owner +
               QStringLiteral(" may not read the previous version kept in its backup: ") + backup +
               QStringLiteral("\r\nThe backup is ") + backupOwner + QStringLiteral("'s, with mode ") +
               QLatin1String(mode) + QStringLiteral(" and no access control list.");
    }
};

// A ramfs (which keeps no access control lists) mounted at a place of the test's, for the scope.
class Ramfs
{
public:
    explicit Ramfs(const QString& at) : m_at(QFile::encodeName(at))
    {
        if (::mount("ramfs", m_at.constData(), "ramfs", MS_NOSUID | MS_NODEV, "mode=2775") == 0)
            m_mounted = true;
        else
            m_error = errno;
    }
    ~Ramfs()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    Ramfs(const Ramfs&) = delete;
    Ramfs& operator=(const Ramfs&) = delete;
    bool mounted() const { return m_mounted; }
    const char* error() const { return std::strerror(m_error); }

private:
    QByteArray m_at;
    bool m_mounted = false;
    int m_error = 0;
};

} // namespace

// In a sticky folder open to all, another user's backup cannot be replaced, only written into. One
// whose owner may not read the page never is: its owner could change its mode and read the page's
// previous version. One that its owner may read but the page's owner may not is written into, and
// the user hears that the page's owner cannot read it.
TEST_F(BackupReaders, AnotherUsersBackupIsWrittenIntoOnlyWhereItsOwnerMayReadThePage)
{
    struct Case
    {
        const char* name;
        uid_t pageOwner;
        gid_t pageGroup;
        mode_t pageMode;
        uid_t backupOwner;
        mode_t backupMode;
        uid_t savedBy;
        bool modifiedElsewhere; // the page changed since it was read: the save asks first
        bool saved;
    };
    const Case cases[] = {
        {"a team page, an outsider's backup, saved by a team mate", kOwner, kTeam, 0660, kOutsider, 0002,
         kMember, false, false},
        {"the owner's private page after Yes to modified elsewhere, an outsider's backup", kOwner, kOwner,
         0600, kOutsider, 0002, kOwner, true, false},
        {"a team page, a team mate's backup that the page's owner may not read", kOwner, kTeam, 0660, kMate,
         0620, kMember, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir sticky(top.filePath(QStringLiteral("sticky-XXXXXX")));
        ASSERT_EQ(::chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
        makePage(sticky.path(), c.pageOwner, c.pageGroup, c.pageMode);
        const QByteArray planted = c.backupOwner == kOutsider ? kPlanted : QByteArray("the mate's");
        put(bak, planted, c.backupOwner, c.backupOwner == kOutsider ? kOutsider : kTeam, c.backupMode);
        // The page's owner writes another version while the page is open.
        const QByteArray newer =
            page(QStringLiteral("<Version>2.0</Version><Description>Newer</Description>"), object(0, 1))
                .toUtf8();
        const QByteArray standing = c.modifiedElsewhere ? newer : before;
        const auto writeNewer = [&] {
            QFile f(file);
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(newer) == newer.size() &&
                   f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
        };
        const QString backupOwner =
            c.backupOwner == kOutsider ? QStringLiteral("zl-outsider") : QStringLiteral("zl-mate");
        const QString told =
            c.saved
                ? ownerMayNotRead(QStringLiteral("zl-owner"), bak, backupOwner, "620")
                : cannotSave(file, QStringLiteral("The backup ") + bak +
                                       QStringLiteral(" could not be made, so the file was not replaced: it "
                                                      "is ") +
                                       backupOwner + QStringLiteral("'s, and its folder ") + sticky.path() +
                                       QStringLiteral(" lets only a file's owner replace it; ") +
                                       backupOwner + QStringLiteral(", who owns it, may not read the page."));

        EXPECT_EQ(saveBy(c.savedBy, c.modifiedElsewhere ? 2 : 1, told, c.saved,
                         c.modifiedElsewhere ? std::function<bool()>(writeNewer) : nullptr),
                  0);

        EXPECT_EQ(ownerOf(bak), c.backupOwner);
        EXPECT_EQ(modeAt(bak), int(c.backupMode));
        EXPECT_EQ(ownerOf(file), c.pageOwner);
        if (!c.saved) {
            EXPECT_EQ(readAll(file), standing);
            // Its owner makes it readable and reads it: what they put there, nothing of the page.
            EXPECT_EQ(runAs(c.backupOwner,
                            [&] {
                                QFile theirs(bak);
                                return theirs.setPermissions(QFileDevice::ReadOwner |
                                                             QFileDevice::WriteOwner) &&
                                               theirs.open(QIODevice::ReadOnly) && theirs.readAll() == planted
                                           ? 0
                                           : 1;
                            }),
                      0);
            continue;
        }
        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited")));
        EXPECT_EQ(readAll(bak), before);
        EXPECT_FALSE(userMay(c.pageOwner, bak, R_OK)) << "as the user was told";
        EXPECT_FALSE(userMay(kOutsider, bak, R_OK));
    }
}

// On a file system that keeps no access control lists (ramfs), a team mate's new backup of the
// team's page cannot name the page's owner: it goes to them through the page's group, which may
// read the page, and nobody else reads it. Where the owner is not in that group, the user hears
// that the owner may not read it.
TEST_F(BackupReaders, WithoutAccessListsTheBackupReachesThePagesOwnerThroughItsGroupOrTheUserIsTold)
{
    for (const uid_t pageOwner : {kOwner, kLoner}) {
        const bool inTeam = pageOwner == kOwner;
        SCOPED_TRACE(inTeam ? "the page's owner is in the team" : "the page's owner is not in the team");
        QTemporaryDir place(top.filePath(QStringLiteral("ramfs-XXXXXX")));
        ASSERT_EQ(::chmod(QFile::encodeName(place.path()).constData(), 0755), 0);
        const Ramfs team(place.path());
        if (!team.mounted())
            GTEST_SKIP() << "no ramfs may be mounted here: " << team.error();
        ASSERT_EQ(::chown(QFile::encodeName(place.path()).constData(), 0, kTeam), 0);
        makePage(place.path(), pageOwner, kTeam, 0660);
        ASSERT_NE(setAclAt(file, "u::rw-,u:4242:rw-,g::rw-,m::rw-,o::---"), 0) << "no lists on ramfs";

        EXPECT_EQ(saveBy(kMember, inTeam ? 0 : 1,
                         inTeam ? QString()
                                : ownerMayNotRead(QStringLiteral("zl-loner"), bak,
                                                  QStringLiteral("zl-member"), "660"),
                         true),
                  0);

        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited")));
        EXPECT_EQ(ownerOf(file), pageOwner) << "the page stays its owner's";
        EXPECT_EQ(modeAt(file), 0660);
        EXPECT_EQ(readAll(bak), before);
        EXPECT_EQ(userMay(pageOwner, bak, R_OK), inTeam);
        EXPECT_TRUE(userMay(kMate, bak, R_OK)) << "the team may read the page";
        EXPECT_FALSE(userMay(kOutsider, bak, R_OK));
        EXPECT_FALSE(userMay(kOutsider, bak, W_OK));
    }
}

// A user who saves a team page without being in the team keeps its backup in a group of their own,
// which may hold members of the team: that group reads the backup no more than the narrowest of the
// page's groups and its others' bits let them, and nobody reads it who may not read the page. Each
// account reads both files as itself.
TEST_F(BackupReaders, NobodyReadsTheBackupWhoMayNotReadThePage)
{
    struct Case
    {
        const char* name;
        mode_t mode;
        const char* acl; // null: none
        std::vector<uid_t> readers;
    };
    const Case cases[] = {
        {"others read and write, the team may not", 0606, nullptr, {kOwner, kSaver, kOutsider}},
        {"others read, the team may not, the saver writes by the list",
         0604,
         "u::rw-,u:4250:rw-,g::---,m::rw-,o::r--",
         {kOwner, kSaver, kOutsider}},
        {"the team reads, others may not",
         0640,
         "u::rw-,u:4250:rw-,g::r--,m::rw-,o::---",
         {kOwner, kSaver, kBoth, kMate}},
        {"the saver's group reads, the team may not",
         0600,
         "u::rw-,u:4250:rw-,g::---,g:4250:r--,m::rw-,o::---",
         {kOwner, kSaver, kBoth}},
    };
    const uid_t accounts[] = {kOwner, kSaver, kBoth, kMate, kOutsider};
    const auto reads = [&](uid_t uid, const QString& path) {
        return runAs(uid, [&] {
                   QFile f(path);
                   return f.open(QIODevice::ReadOnly) && !f.readAll().isEmpty() ? 0 : 1;
               }) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir sticky(top.filePath(QStringLiteral("sticky-XXXXXX")));
        ASSERT_EQ(::chmod(QFile::encodeName(sticky.path()).constData(), 01777), 0);
        makePage(sticky.path(), kOwner, kTeam, c.mode);
        if (c.acl) {
            ASSERT_EQ(setAclAt(file, c.acl), 0);
        }

        EXPECT_EQ(saveBy(kSaver, 0, QString(), true), 0);

        EXPECT_TRUE(savedText(file).contains(QStringLiteral("Edited")));
        EXPECT_EQ(ownerOf(file), kOwner);
        EXPECT_EQ(readAll(bak), before);
        for (const uid_t uid : accounts) {
            SCOPED_TRACE(uid);
            const bool reader = std::find(c.readers.begin(), c.readers.end(), uid) != c.readers.end();
            EXPECT_EQ(reads(uid, file), reader);
            EXPECT_EQ(reads(uid, bak), reader);
        }
    }
}
