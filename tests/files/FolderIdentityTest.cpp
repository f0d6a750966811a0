/*
 * Checks how a folder's identity is judged against an earlier one, and how a disk's UUID is found
 * from its device number. The judging runs on made-up identities: a table starts from two equal
 * ones, changes a few fields and compares the verdict, while a second test takes identities of
 * real folders through open handles. The UUID tests share a fixture that lays out link, record and
 * node folders under a temporary directory, and each test fills its source before it asks.
 */
#include "files/FolderIdentity.h"
#include "support/UuidSourcesAt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using Verdict = FolderIdentity::Verdict;

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

// The folder's identity, looked at through a handle that reads nothing, as a load or a save does.
FolderIdentity identityOf(const QString& folder)
{
    const int fd = ::open(nameOf(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // ASSERT_GE cannot stand here, since it returns without a value and this function has to
    // return one. After a failed open the test goes on with fd -1 and counts as failed.
    EXPECT_GE(fd, 0) << std::strerror(errno);
    const FolderIdentity id = FolderIdentity::of(fd);
    ::close(fd);
    return id;
}

// A folder on a stick: the page's folder as the page was read.
FolderIdentity onAStick()
{
    FolderIdentity id;
    id.device = makedev(8, 17);
    id.inode = 2;
    id.bornKnown = true;
    id.born = {1700000000, 5};
    id.mountId = 45;
    // A mount id may be handed out again once its mount is gone, while the unique one is not
    // reused, so a remount shows here even where mountId comes out equal.
    id.uniqueMountId = 0x80000001;
    id.type = "vfat";
    id.root = "/";
    id.within = "/plans";
    id.uuid = "1234-ABCD";
    return id;
}

// The stick's file system mounted anew: another mount, numbered anew.
void mountedAgain(FolderIdentity& id)
{
    id.mountId = 52;
    id.uniqueMountId = 0x80000007;
}

// After a remount the verdict is Remounted if a name of the file system is known and equal on both
// sides and type, root and path within it agree too. Differing device or inode numbers then do not
// matter.
TEST(FolderIdentity, AFolderIsThePagesOwnOnlyOnTheSameFileSystemNamedSoOnBothSides)
{
    struct Case
    {
        const char* name;
        std::function<void(FolderIdentity& known, FolderIdentity& now)> change;
        Verdict verdict;
    };
    const Case cases[] = {
        {"the very folder", [](FolderIdentity&, FolderIdentity&) {}, Verdict::Same},
        {"another folder of the same mount", [](FolderIdentity&, FolderIdentity& now) { now.inode = 3; },
         Verdict::Other},
        {"a folder made anew in place of the removed one, with its number",
         [](FolderIdentity&, FolderIdentity& now) { now.born.tv_nsec = 6; }, Verdict::Other},
        {"the stick put back in another slot",
         [](FolderIdentity&, FolderIdentity& now) {
             mountedAgain(now);
             now.device = makedev(8, 33);
         },
         Verdict::Remounted},
        {"the stick put back in the same slot, its folders numbered anew",
         [](FolderIdentity&, FolderIdentity& now) {
             mountedAgain(now);
             // mountId is 45 on both sides again, so uniqueMountId, 0x80000007 against 0x80000001,
             // is what still tells the mounts apart. The new inode, 7 in place of 2, must not turn
             // the verdict into Other.
             now.mountId = 45; // the mount's number given again
             now.inode = 7;
         },
         Verdict::Remounted},
        {"another stick in the same slot",
         [](FolderIdentity&, FolderIdentity& now) {
             mountedAgain(now);
             now.uuid = "9999-0000";
         },
         Verdict::Other},
        {"another stick with the same numbers everywhere but its UUID",
         [](FolderIdentity&, FolderIdentity& now) { now.uuid = "9999-0000"; }, Verdict::Other},
        {"another file system by its id, however alike",
         [](FolderIdentity& known, FolderIdentity& now) {
             known.fsid = "00000000deadbeef";
             now.fsid = "00000000feedface";
         },
         Verdict::Other},
        {"a stick nobody names, mounted again",
         [](FolderIdentity& known, FolderIdentity& now) {
             // Two empty UUIDs are equal as byte arrays but name nothing, so they must not pass
             // for a match.
             known.uuid.clear();
             now.uuid.clear();
             mountedAgain(now);
         },
         Verdict::Other},
        {"named when it was read only",
         [](FolderIdentity&, FolderIdentity& now) {
             now.uuid.clear();
             mountedAgain(now);
         },
         Verdict::Other},
        {"named by the file system's id, mounted again",
         [](FolderIdentity& known, FolderIdentity& now) {
             known.uuid.clear();
             now.uuid.clear();
             // With both UUIDs empty the matching fsid serves as the name, and the new device
             // number, 7:3 in place of 8:17, does not count against it.
             known.fsid = now.fsid = "4444555566667777";
             mountedAgain(now);
             now.device = makedev(7, 3);
         },
         Verdict::Remounted},
        {"the same stick mounted again, another folder of it at the place",
         [](FolderIdentity&, FolderIdentity& now) {
             mountedAgain(now);
             now.within = "/plans/old";
         },
         Verdict::Other},
        {"the same stick, another folder of it mounted",
         [](FolderIdentity&, FolderIdentity& now) {
             mountedAgain(now);
             now.root = "/plans";
         },
         Verdict::Other},
        {"a memory file system mounted again, whatever names it",
         [](FolderIdentity& known, FolderIdentity& now) {
             // What a tmpfs holds lives in memory and goes with the file system, so a new mount
             // cannot hold the old folder even if all the names agree.
             known.type = now.type = "tmpfs";
             known.uuid = now.uuid = "same";
             known.fsid = now.fsid = "0000000012345678";
             mountedAgain(now);
         },
         Verdict::Other},
        {"a mount of another type",
         [](FolderIdentity&, FolderIdentity& now) {
             mountedAgain(now);
             now.type = "exfat";
         },
         Verdict::Other},
        {"no mount table, the same numbers",
         [](FolderIdentity& known, FolderIdentity& now) { known.mountId = now.mountId = -1; }, Verdict::Same},
        {"no mount table, other numbers",
         [](FolderIdentity& known, FolderIdentity& now) {
             // Without a mount id on either side a changed device number gives Other, though the
             // UUIDs still agree: 8:33 against 8:17 is not taken for a remount.
             known.mountId = now.mountId = -1;
             now.device = makedev(8, 33);
         },
         Verdict::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FolderIdentity known = onAStick();
        FolderIdentity now = onAStick();
        c.change(known, now);
        EXPECT_EQ(now.against(known), c.verdict);
    }
}

TEST(FolderIdentity, AFolderLookedAtAgainIsItselfAndItsNeighbourIsNot)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("plans"));
    const QString neighbour = dir.filePath(QStringLiteral("old"));
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_TRUE(QDir().mkdir(neighbour));
    const FolderIdentity known = identityOf(folder);
    EXPECT_NE(known.inode, ino_t(0));
    EXPECT_GE(known.mountId, 0) << "the process's mount table is readable";
    EXPECT_FALSE(known.type.isEmpty());
    EXPECT_EQ(identityOf(folder).against(known), Verdict::Same);
    EXPECT_EQ(identityOf(neighbour).against(known), Verdict::Other);
}

// The UUIDs of disks are found as the system tells them to any user: links named after them that
// lead to the devices' nodes, or udev's record of the device.
class UuidLookup : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration: dir comes first because the paths are
    // made from it, and sources last because it takes the finished paths.
    QTemporaryDir dir;
    const QString byUuid = dir.filePath(QStringLiteral("by-uuid"));
    const QString udev = dir.filePath(QStringLiteral("udev"));
    const QString nodes = dir.filePath(QStringLiteral("nodes"));
    UuidSourcesAt sources{{nameOf(byUuid), nameOf(udev)}};

    void SetUp() override
    {
        for (const QString& folder : {byUuid, udev, nodes})
            ASSERT_TRUE(QDir().mkdir(folder));
    }
    void record(const char* device, const QByteArray& text)
    {
        QFile f(udev + QLatin1Char('/') + QLatin1String(device));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is flushed and closed when f goes out of scope, so the record can be read as
        // soon as this method returns.
        f.write(text);
    }
};

TEST_F(UuidLookup, TheLinkNamedAfterTheUuidLeadsToTheDevicesOwnNode)
{
    struct Node
    {
        const char* name;
        mode_t kind;
        unsigned major, minor;
    };
    for (const Node& n :
         {Node{"sdb1", S_IFBLK, 8, 17}, Node{"sdc1", S_IFBLK, 8, 33}, Node{"tty", S_IFCHR, 8, 18}}) {
        // Making device nodes usually takes privileges the test run may lack, so a refusal skips
        // the test instead of failing it.
        if (::mknod(nameOf(nodes + QLatin1Char('/') + QLatin1String(n.name)).constData(), n.kind | 0600,
                    makedev(n.major, n.minor)) != 0)
            GTEST_SKIP() << "no device node may be made here: " << std::strerror(errno);
    }
    // As udev makes them: relative links, and one left over from a device that is gone.
    for (const auto& [uuid, node] :
         {std::pair{"1234-ABCD", "../nodes/sdb1"}, std::pair{"5678-EF01", "../nodes/sdc1"},
          std::pair{"0000-CHAR", "../nodes/tty"}, std::pair{"0000-GONE", "../nodes/sdd1"}})
        ASSERT_EQ(::symlink(node, nameOf(byUuid + QLatin1Char('/') + QLatin1String(uuid)).constData()), 0);

    EXPECT_EQ(FolderIdentity::uuidOf(8, 17), QByteArray("1234-ABCD"));
    EXPECT_EQ(FolderIdentity::uuidOf(8, 33), QByteArray("5678-EF01"));
    EXPECT_EQ(FolderIdentity::uuidOf(8, 18), QByteArray()) << "a character device is no disk";
    // No node made here has this number. The link 0000-GONE leads to a missing node, and the
    // lookup must get past it without giving its name.
    EXPECT_EQ(FolderIdentity::uuidOf(8, 49), QByteArray());
}

TEST_F(UuidLookup, UdevsRecordOfTheDeviceNamesItsUuidWhereNoLinkDoes)
{
    record("b8:17",
           "S:disk/by-label/STICK\nE:ID_FS_TYPE=vfat\nE:ID_FS_UUID=1234-ABCD\nE:ID_FS_USAGE=filesystem\n");
    // The links carry the escaped form; the record has both.
    record("b8:33", "E:ID_FS_UUID=a b\nE:ID_FS_UUID_ENC=a\\x20b\n");
    record("b8:49", "E:ID_FS_TYPE=ext4\n");

    EXPECT_EQ(FolderIdentity::uuidOf(8, 17), QByteArray("1234-ABCD"));
    // The backslash is doubled for C++ alone: the answer is the six characters of ID_FS_UUID_ENC,
    // preferred to the plain value with its space.
    EXPECT_EQ(FolderIdentity::uuidOf(8, 33), QByteArray("a\\x20b"));
    EXPECT_EQ(FolderIdentity::uuidOf(8, 49), QByteArray());
    EXPECT_EQ(FolderIdentity::uuidOf(8, 65), QByteArray());
}

} // namespace
