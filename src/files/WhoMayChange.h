#pragma once

#include "AccountList.h"
#include "FileAttributes.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// Who besides the user may change a file or a folder: the one answer that the run question and the
// saves ask. Root stands on the user's side. A group counts as others' only where an account other
// than the user and root has it, as a member or as its primary group (where the system's lists may
// lack accounts, wherever they do not show it to be the user's alone, but for the user's private
// group, which the name service shows to be his); a group nobody has is nobody's. An entry with an
// access control list counts its group's bits as others' whatever its group, since they stand for
// every entry of the list.
namespace WhoMayChange {

// While one lives, the questions asked on its thread read the system's account and group lists once
// between them: open one around a judgement that asks several.
using Accounts = AccountList::Scope;

// The entry belongs to the user or to root.
bool usersOrRoots(const struct stat& st);

// A user's name, or "uid N" when it has none; safe to show.
QString ownerName(uid_t uid);

// Whether the group is others': an account other than the user and root has it, or the system's
// lists may lack accounts and do not show it to be the user's alone (nor is it his private group).
bool othersGroup(gid_t gid);

// Whether the entry (a file or folder, not a link) has an access control list of its own.
bool hasAccessList(const QByteArray& path);

// Whether group may write the entry in a way that counts: its group write bit is set, and the group
// is others' or the entry has an access control list.
bool groupMayWrite(const struct stat& st, bool accessList);

// Someone other than the user or root may change the entry: it is another's, or group or others may
// write it. A folder with the sticky bit lets no one but an entry's owner rename or remove it, so
// only its owner counts there.
bool othersMayChange(const struct stat& st, bool accessList);

// Someone other than the user or root may add files to the folder: it is another's, or group or
// others may write it. Unlike othersMayChange, a sticky folder counts too: its bit keeps others from
// an entry that is there, never from putting a new one beside it.
bool othersMayAddFiles(const struct stat& st, bool accessList);

// Someone other than the user or root may rename, remove or replace an entry with the attributes
// entry in a folder with the attributes folder: the folder's owner, whoever may change the folder,
// and in a sticky folder others may add to, the entry's own owner.
bool othersMayReplace(const struct stat& entry, const struct stat& folder, bool folderAccessList);

// No one may change a file with the attributes a who may not change one with b: a's owner (who may
// change it whatever its bits say) is root or may write b, and so may everyone else a lets write.
bool onlyWhoMayChange(const SafeFileWrite::Attributes& a, const SafeFileWrite::Attributes& b);

// No one may read a file with the attributes a who may not read one with b: a's owner (who may
// read it whatever its bits say) is root or may read b, and so may everyone else a lets read. The
// one answer to "may anyone read this who may not read the page".
bool onlyWhoMayRead(const SafeFileWrite::Attributes& a, const SafeFileWrite::Attributes& b);

} // namespace WhoMayChange
