#include "WhoMayChange.h"

#include "LocalFs.h"

#include <cstdlib>

#include <grp.h>
#include <pwd.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The user's private group: the user's primary group, of the user's own name, with no other member
// listed. Where every user has one, files are made writable by it.
bool privateGroup(gid_t gid)
{
    const passwd* pw = ::getpwuid(::geteuid());
    if (!pw || pw->pw_gid != gid || !pw->pw_name)
        return false;
    const QByteArray user(pw->pw_name);
    const group* gr = ::getgrgid(gid);
    if (!gr || !gr->gr_name || user != gr->gr_name)
        return false;
    for (char** member = gr->gr_mem; member && *member; ++member)
        if (user != *member)
            return false;
    return true;
}

} // namespace

namespace WhoMayChange {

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

bool groupMayWrite(const struct stat& st, const QByteArray& path)
{
    return (st.st_mode & S_IWGRP) &&
           (!privateGroup(st.st_gid) ||
            ::getxattr(path.constData(), "system.posix_acl_access", nullptr, 0) > 0);
}

bool othersMayChange(const struct stat& st, const QByteArray& path)
{
    if (!usersOrRoots(st))
        return true;
    return ((st.st_mode & S_IWOTH) || groupMayWrite(st, path)) &&
           !(S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX));
}

QByteArray changeableFolder(const QByteArray& path)
{
    char* real = ::realpath(path.isEmpty() ? "/" : path.constData(), nullptr);
    if (!real)
        return {};
    const QByteArray folder(real);
    std::free(real);
    struct stat st
    {
    };
    return ::stat(folder.constData(), &st) == 0 && othersMayChange(st, folder) ? folder : QByteArray();
}

bool othersMayAddFiles(const struct stat& st, const QByteArray& path)
{
    return !usersOrRoots(st) || (st.st_mode & S_IWOTH) || groupMayWrite(st, path);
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
