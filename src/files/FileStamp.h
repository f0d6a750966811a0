#pragma once

#include <sys/stat.h>

// What tells one file, and one state of a file, from another, by what the system says of it.
namespace FileStamp {

inline bool sameTime(const struct timespec& a, const struct timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The same file: the same inode of the same file system.
inline bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The same file, unchanged between the two looks: a rewrite in place can keep size, inode and a
// restored modification time, but no one can set the change time back.
inline bool unchanged(const struct stat& now, const struct stat& then)
{
    return sameFile(now, then) && now.st_size == then.st_size && sameTime(now.st_mtim, then.st_mtim) &&
           sameTime(now.st_ctim, then.st_ctim);
}

} // namespace FileStamp
