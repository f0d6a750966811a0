#include "files/FileAttributes.h"
#include "files/WhoMayChange.h"

#include <gtest/gtest.h>

// Who may read or change a file, as the saves ask it of a backup and its page: a file's owner may do
// anything with it whatever its bits say, since the bits are theirs to change. The users here have
// no names on the system, so only their own entries and others' bits speak for them.

namespace {

using SafeFileWrite::Attributes;

constexpr uid_t kPageOwner = 4243;
constexpr gid_t kTeam = 4244;
constexpr uid_t kStranger = 4245;
constexpr gid_t kStrangersGroup = 4246;

const Attributes kTeamPage{0660, kPageOwner, kTeam, {}};
const Attributes kPrivatePage{0600, kPageOwner, kPageOwner, {}};

} // namespace

TEST(FileAttributesTest, AFilesOwnerMayReadItWhateverItsBitsSay)
{
    struct Case
    {
        const char* name;
        uid_t uid;
        Attributes file;
        unsigned bits;
        bool may;
    };
    const Case cases[] = {
        {"its owner, with no bits", kStranger, {0000, kStranger, kStranger, {}}, 4, true},
        {"its owner, writing with no bits", kStranger, {0400, kStranger, kStranger, {}}, 2, true},
        {"root", 0, {0000, kStranger, kStranger, {}}, 4, true},
        {"others, by their bits", kPageOwner, {0604, kStranger, kStranger, {}}, 4, true},
        {"others, with only the owner's and group's bits",
         kPageOwner,
         {0660, kStranger, kTeam, {}},
         4,
         false},
        {"an entry of the list",
         kPageOwner,
         {0640, kStranger, kTeam, "u::rw-,u:4243:r--,g::r--,m::r--,o::---"},
         4,
         true},
        {"an entry of the list, under its mask",
         kPageOwner,
         {0600, kStranger, kTeam, "u::rw-,u:4243:rw-,g::---,m::---,o::---"},
         4,
         false},
        {"read and write, where only read is given", kPageOwner, {0604, kStranger, kStranger, {}}, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileAttributes::userMay(c.uid, c.file, c.bits), c.may);
    }
}

// A backup to be written into: nobody may read it who may not read the page. Its owner counts
// however little its bits let them.
TEST(FileAttributesTest, NobodyMayReadABackupWhoMayNotReadThePage)
{
    struct Case
    {
        const char* name;
        Attributes backup;
        Attributes page;
        bool onlyThePagesReaders;
    };
    const Case cases[] = {
        {"a stranger's, only others may write", {0002, kStranger, kStranger, {}}, kTeamPage, false},
        {"a stranger's, nobody's bits", {0000, kStranger, kStranger, {}}, kPrivatePage, false},
        {"the page's owner's, nobody's bits", {0000, kPageOwner, kStranger, {}}, kTeamPage, true},
        {"root's", {0644, 0, 0, {}}, kPrivatePage, false},
        {"root's, private", {0600, 0, 0, {}}, kPrivatePage, true},
        {"the team reads both", {0640, kPageOwner, kTeam, {}}, kTeamPage, true},
        {"others read the backup only", {0644, kPageOwner, kTeam, {}}, kTeamPage, false},
        {"a stranger named in its list",
         {0600, kPageOwner, kTeam, "u::rw-,u:4245:r--,g::---,m::r--,o::---"},
         kTeamPage,
         false},
        {"a stranger named in both lists",
         {0600, kPageOwner, kTeam, "u::rw-,u:4245:r--,g::---,m::r--,o::---"},
         {0660, kPageOwner, kTeam, "u::rw-,u:4245:r--,g::rw-,m::rw-,o::---"},
         true},
        // A member of a group is judged by the group entries they are in, never by others' bits: one
        // in both the stranger's group and the team may not read the page.
        {"the stranger's group given the page's others' bits, the team shut out",
         {0664, kStranger, kStrangersGroup, "u::rw-,u:4243:rw-,g::r--,g:4244:---,m::rw-,o::r--"},
         {0664, kPageOwner, kTeam, "u::rw-,u:4245:rw-,g::---,m::rw-,o::r--"},
         false},
        {"the stranger's group no more than the page's groups",
         {0664, kStranger, kStrangersGroup, "u::rw-,u:4243:rw-,g::---,g:4244:---,m::rw-,o::r--"},
         {0664, kPageOwner, kTeam, "u::rw-,u:4245:rw-,g::---,m::rw-,o::r--"},
         true},
        {"the stranger's group as the page names it",
         {0640, kStranger, kStrangersGroup, "u::rw-,u:4243:rw-,g::r--,g:4244:---,m::rw-,o::---"},
         {0660, kPageOwner, kTeam, "u::rw-,u:4245:rw-,g::---,g:4246:r--,m::rw-,o::---"},
         true},
        {"others read both, the team only the backup",
         {0604, kPageOwner, kStrangersGroup, {}},
         {0604, kPageOwner, kTeam, {}},
         false},
        {"others read both, the team neither",
         {0604, kPageOwner, kTeam, {}},
         {0604, kPageOwner, kTeam, {}},
         true},
        {"the team reads the backup, and others both",
         {0644, kPageOwner, kTeam, {}},
         {0600, kPageOwner, kTeam, "u::rw-,g::---,g:4246:r--,m::r--,o::r--"},
         false},
        {"a stranger the page names and shuts out, let in by others' bits",
         {0604, kPageOwner, kTeam, {}},
         {0604, kPageOwner, kTeam, "u::rw-,u:4245:---,g::---,m::---,o::r--"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WhoMayChange::onlyWhoMayRead(c.backup, c.page), c.onlyThePagesReaders);
        EXPECT_EQ(FileAttributes::within(c.backup, c.page, 4), c.onlyThePagesReaders);
    }
    // The page's own owner may change it whatever its bits say: a backup of theirs changes nothing.
    EXPECT_TRUE(
        WhoMayChange::onlyWhoMayChange({0600, kPageOwner, kPageOwner, {}}, {0444, kPageOwner, kTeam, {}}));
    EXPECT_FALSE(
        WhoMayChange::onlyWhoMayChange({0600, kStranger, kStranger, {}}, {0444, kPageOwner, kTeam, {}}));
}
