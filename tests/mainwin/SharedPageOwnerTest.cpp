#include "DocumentsTestSupport.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/SavedText.h"

#include <functional>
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
        EXPECT_EQ(readAll(file + QStringLiteral(".bak")), before) << "its bytes were kept first";
        EXPECT_EQ(
            runAs(kOwner, kOwner, {}, [&] { return ::access(QFile::encodeName(file).constData(), W_OK); }), 0)
            << "its owner may still write it";
    }
}
