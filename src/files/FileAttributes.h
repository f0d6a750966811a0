#pragma once

#include <QByteArray>
#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

namespace SafeFileWrite {

// Who may do what with a file: its owner and group, its permission bits and its access control
// list.
struct Attributes
{
    unsigned mode = 0;       // the permission bits (07777)
    uid_t owner = uid_t(-1); // -1: whoever makes the file
    gid_t group = gid_t(-1);
    // The whole access control list as text with numeric ids, when it says more than the mode;
    // else empty.
    QByteArray acl;
    bool operator==(const Attributes&) const = default;
};
// Those of an open file; a handle that reads nothing will do.
Attributes attributesOf(int fd);

// The calls that give a new file its owner and group, its access control list and its mode.
enum class AttributeCall { Owner, Acl, Mode };
// What a test's attribute hook gives to have a call reported as done without it being made, as
// file systems that ignore these calls do.
constexpr int kIgnored = -1;
// For tests: asked before each of those calls, with the new file's handle: 0 makes the call,
// kIgnored skips it as done, any other value fails it with that error number. Null (the default)
// makes every call.
void setAttributeCallHook(std::function<int(AttributeCall call, int file)> hook);

} // namespace SafeFileWrite

// Reading and giving a file's attributes, as far as its file system keeps them.
namespace FileAttributes {

using SafeFileWrite::Attributes;

// What a new file made with the usual mode gets in the folder: the folder's default access control
// list where it has one (the umask then plays no part), else the usual mode under the umask.
Attributes ofNewFile(int folder);

// Gives the new file the attributes asked, as far as its file system keeps them; mode is the mode
// asked, and becomes the one the file was given. Where the file cannot be given the owner or group
// asked (only root gives a file away), they keep by entries of its access control list what they
// were to have, its owner gets only what the attributes asked let that user do, and its group no
// more than the narrowest of the groups and others asked (its members may be in any of those
// groups or in none), unless the attributes name it. 0, or the error number of a call that failed
// otherwise than a file system that cannot keep it fails.
int give(int file, const Attributes& asked, mode_t& mode);

// What the attributes let the user uid do, as its permission bits say it (read, write, execute as
// 4, 2, 1).
unsigned accessOf(uid_t uid, const Attributes& a);

// Whether the user uid may do what bits say (read 4, write 2) with a file of the attributes: its
// owner always, whatever its bits say, since the owner may change them at any time, and root; anyone
// else as its bits and list let them. The one answer to "may the page's owner read this file".
bool userMay(uid_t uid, const Attributes& a, unsigned bits);

// Everyone who may do what bits say (read 4, write 2) with a file of the attributes a may do it on b
// too (userMay): a's owner, whatever a's own bits say, its group, every entry of its list and others.
// A member of a group is judged on b by b's group entries they are in, not by its others' bits, and
// may be in any of them: a group of a that b does not name passes only where every group entry of b
// and its others' bits let its members; a user b names is judged on both by their entries.
bool within(const Attributes& a, const Attributes& b, unsigned bits);

} // namespace FileAttributes
