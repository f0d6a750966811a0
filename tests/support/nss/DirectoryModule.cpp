// A name service module of the tests' own, standing for a directory (as sss or ldap do): it answers
// for the accounts and groups of the lists in the folder $ZL_TEST_DIRECTORY (its files "passwd" and
// "group", in the forms of /etc/passwd and /etc/group) when asked for one by number or name, and for
// the groups of a member, but lists none of them when the lists are walked. Loaded only inside a
// test's own mount namespace, in place of a module of the system's that nothing there needs.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <grp.h>
#include <nss.h>
#include <pwd.h>
#include <sys/types.h>

#ifndef ZL_NSS_SOURCE
#error "ZL_NSS_SOURCE names the source the module answers as"
#endif
#define ZL_NSS_JOIN2(source, function) _nss_##source##_##function
#define ZL_NSS_JOIN(source, function) ZL_NSS_JOIN2(source, function)
#define ZL_NSS(function) ZL_NSS_JOIN(ZL_NSS_SOURCE, function)
#define ZL_NSS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

FILE* openList(const char* name)
{
    const char* folder = std::getenv("ZL_TEST_DIRECTORY");
    if (!folder)
        return nullptr;
    char path[4096];
    const int n = std::snprintf(path, sizeof path, "%s/%s", folder, name);
    if (n < 0 || std::size_t(n) >= sizeof path)
        return nullptr;
    return std::fopen(path, "re");
}

// The first entry of the list that matches, into the caller's buffer. A buffer too small asks the
// caller for a larger one, as the system's own sources do.
template <class Entry, class Read, class Match>
nss_status findEntry(const char* list, Read read, Match match, Entry* result, char* buffer, size_t length,
                     int* errnop)
{
    FILE* file = openList(list);
    if (!file) {
        *errnop = ENOENT;
        return NSS_STATUS_UNAVAIL;
    }
    Entry* entry = nullptr;
    int error = 0;
    while ((error = read(file, result, buffer, length, &entry)) == 0 && entry) {
        if (match(*entry)) {
            std::fclose(file);
            return NSS_STATUS_SUCCESS;
        }
    }
    std::fclose(file);
    if (error == ERANGE) {
        *errnop = ERANGE;
        return NSS_STATUS_TRYAGAIN;
    }
    *errnop = ENOENT;
    return NSS_STATUS_NOTFOUND;
}

bool isMember(const group& g, const char* user)
{
    for (char** member = g.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user) == 0)
            return true;
    return false;
}

} // namespace

ZL_NSS_EXPORT nss_status ZL_NSS(getpwuid_r)(uid_t uid, passwd* result, char* buffer, size_t length,
                                            int* errnop)
{
    return findEntry(
        "passwd", ::fgetpwent_r, [uid](const passwd& p) { return p.pw_uid == uid; }, result, buffer, length,
        errnop);
}

ZL_NSS_EXPORT nss_status ZL_NSS(getpwnam_r)(const char* name, passwd* result, char* buffer, size_t length,
                                            int* errnop)
{
    return findEntry(
        "passwd", ::fgetpwent_r, [name](const passwd& p) { return std::strcmp(p.pw_name, name) == 0; },
        result, buffer, length, errnop);
}

ZL_NSS_EXPORT nss_status ZL_NSS(getgrgid_r)(gid_t gid, group* result, char* buffer, size_t length,
                                            int* errnop)
{
    return findEntry(
        "group", ::fgetgrent_r, [gid](const group& g) { return g.gr_gid == gid; }, result, buffer, length,
        errnop);
}

ZL_NSS_EXPORT nss_status ZL_NSS(getgrnam_r)(const char* name, group* result, char* buffer, size_t length,
                                            int* errnop)
{
    return findEntry(
        "group", ::fgetgrent_r, [name](const group& g) { return std::strcmp(g.gr_name, name) == 0; }, result,
        buffer, length, errnop);
}

// Adds to the groups the caller has gathered every group of the list that names the user as a
// member, but the primary group given, within the caller's limit (none where it is not positive).
ZL_NSS_EXPORT nss_status ZL_NSS(initgroups_dyn)(const char* user, gid_t primary, long* start, long* size,
                                                gid_t** groups, long limit, int* errnop)
{
    FILE* file = openList("group");
    if (!file) {
        *errnop = ENOENT;
        return NSS_STATUS_UNAVAIL;
    }
    size_t length = 1024;
    char* buffer = static_cast<char*>(std::malloc(length));
    nss_status status = NSS_STATUS_NOTFOUND;
    group g{};
    group* entry = nullptr;
    while (buffer) {
        const int error = ::fgetgrent_r(file, &g, buffer, length, &entry);
        if (error == ERANGE) {
            // The entry is read again, into a larger buffer.
            char* larger = static_cast<char*>(std::realloc(buffer, length * 2));
            if (!larger)
                break;
            buffer = larger;
            length *= 2;
            continue;
        }
        if (error != 0 || !entry)
            break;
        if (g.gr_gid == primary || !isMember(g, user))
            continue;
        if (*start == *size) {
            long grown = *size > 0 ? *size * 2 : 8;
            if (limit > 0 && grown > limit)
                grown = limit;
            if (grown <= *size)
                break;
            gid_t* more = static_cast<gid_t*>(std::realloc(*groups, size_t(grown) * sizeof(gid_t)));
            if (!more)
                break;
            *groups = more;
            *size = grown;
        }
        (*groups)[(*start)++] = g.gr_gid;
        status = NSS_STATUS_SUCCESS;
    }
    std::free(buffer);
    std::fclose(file);
    return status;
}

// The lists, walked, show none of the directory's entries.
ZL_NSS_EXPORT nss_status ZL_NSS(setpwent)(int)
{
    return NSS_STATUS_SUCCESS;
}

ZL_NSS_EXPORT nss_status ZL_NSS(getpwent_r)(passwd*, char*, size_t, int* errnop)
{
    *errnop = ENOENT;
    return NSS_STATUS_NOTFOUND;
}

ZL_NSS_EXPORT nss_status ZL_NSS(endpwent)()
{
    return NSS_STATUS_SUCCESS;
}

ZL_NSS_EXPORT nss_status ZL_NSS(setgrent)(int)
{
    return NSS_STATUS_SUCCESS;
}

ZL_NSS_EXPORT nss_status ZL_NSS(getgrent_r)(group*, char*, size_t, int* errnop)
{
    *errnop = ENOENT;
    return NSS_STATUS_NOTFOUND;
}

ZL_NSS_EXPORT nss_status ZL_NSS(endgrent)()
{
    return NSS_STATUS_SUCCESS;
}
