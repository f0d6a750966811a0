/*
 * Judges from owner, mode bits and access list whether accounts other than the effective user and
 * root could alter a file. The tests take a stat result and an access list flag and build on each
 * other: group write feeds the tests for changing and for adding, which together decide replacing.
 */
#include "WhoMayChange.h"

#include "LocalFs.h"

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace WhoMayChange {

// Where every user has a private group, files are made writable by it; such a group is private only
// while no one else is in it, and an account whose primary group it is needs no member entry.
bool privateGroup(gid_t gid)
{
    const uid_t me = ::geteuid();
    const passwd* pw = ::getpwuid(me);
    if (!pw || pw->pw_gid != gid || !pw->pw_name)
        return false;
    // Copied because later passwd lookups, getpwent below included, may overwrite the entry pw
    // points to.
    const QByteArray user(pw->pw_name);
    const group* gr = ::getgrgid(gid);
    if (!gr || !gr->gr_name || user != gr->gr_name)
        return false;
    for (char** member = gr->gr_mem; member && *member; ++member)
        if (user != *member)
            return false;
    bool alone = true;
    ::setpwent();
    while (const passwd* other = ::getpwent())
        if (other->pw_gid == gid && other->pw_uid != me)
            alone = false;
    ::endpwent();
    return alone;
}

bool hasAccessList(const QByteArray& path)
{
    // Size 0 only asks for the attribute's length; a failure gives -1 and counts as no list.
    return ::getxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0;
}

bool usersOrRoots(const struct stat& st)
{
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

QString ownerName(uid_t uid)
{
    if (const passwd* pw = ::getpwuid(uid); pw && pw->pw_name && *pw->pw_name)
        return LocalFs::displayName(LocalFs::decodeName(QByteArray(pw->pw_name)));
    return QStringLiteral("uid %1").arg(uid);
}

bool groupMayWrite(const struct stat& st, bool accessList)
{
    // With an access list the group bits hold its mask, so named users or groups may write even
    // where the group is private.
    return (st.st_mode & S_IWGRP) && (accessList || !privateGroup(st.st_gid));
}

bool othersMayChange(const struct stat& st, bool accessList)
{
    // An owner can change the mode at will, so the bits don't matter here.
    if (!usersOrRoots(st))
        return true;
    // A root-owned folder of mode 1777 gives false here but true in othersMayAddFiles: the sticky
    // bit stops renaming and deleting others' entries, not adding.
    return ((st.st_mode & S_IWOTH) || groupMayWrite(st, accessList)) &&
           !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX));
}

bool othersMayAddFiles(const struct stat& st, bool accessList)
{
    return !usersOrRoots(st) || (st.st_mode & S_IWOTH) || groupMayWrite(st, accessList);
}

bool othersMayReplace(const struct stat& entry, const struct stat& folder, bool folderAccessList)
{
    // In a sticky folder an entry's own owner can still replace it.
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
