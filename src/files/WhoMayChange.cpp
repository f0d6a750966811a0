#include "WhoMayChange.h"

#include "LocalFs.h"

#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace WhoMayChange {

// Where every user has a private group, files are made writable by it, and a system's group that
// no account has (such as the one of a folder of programs) lets nobody write: only a group another
// account has lets others in.
bool othersGroup(gid_t gid)
{
    return AccountList::current()->othersHave(gid);
}

bool hasAccessList(const QByteArray& path)
{
    return ::getxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0;
}

bool usersOrRoots(const struct stat& st)
{
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

QString ownerName(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name && *pw->pw_name)
        return LocalFs::shownPath(QByteArray(pw->pw_name));
    return QStringLiteral("uid %1").arg(uid);
}

bool groupMayWrite(const struct stat& st, bool accessList)
{
    return (st.st_mode & S_IWGRP) && (accessList || othersGroup(st.st_gid));
}

bool othersMayChange(const struct stat& st, bool accessList)
{
    if (!usersOrRoots(st))
        return true;
    return ((st.st_mode & S_IWOTH) || groupMayWrite(st, accessList)) &&
           !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX));
}

bool othersMayAddFiles(const struct stat& st, bool accessList)
{
    return !usersOrRoots(st) || (st.st_mode & S_IWOTH) || groupMayWrite(st, accessList);
}

bool othersMayReplace(const struct stat& entry, const struct stat& folder, bool folderAccessList)
{
    return othersMayChange(folder, folderAccessList) ||
           (othersMayAddFiles(folder, folderAccessList) && !usersOrRoots(entry));
}

bool onlyWhoMayChange(const SafeFileWrite::Attributes& a, const SafeFileWrite::Attributes& b)
{
    return FileAttributes::within(a, b, 2);
}

bool onlyWhoMayRead(const SafeFileWrite::Attributes& a, const SafeFileWrite::Attributes& b)
{
    return FileAttributes::within(a, b, 4);
}

} // namespace WhoMayChange
