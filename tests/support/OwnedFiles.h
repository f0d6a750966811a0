/*
 * Puts entries on disk, then sets mode and owner by system calls, where an id of -1 leaves that
 * owner or group unchanged. A failed step ends only the helper; the calling test runs on unless it
 * checks.
 */
#pragma once

#include "FileSizeLimit.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Files, folders and links of a given mode and owner, as a test of who may change what makes them;
// another user's can only be made by root (NEEDS_ANOTHER_USER).
namespace OwnedFiles {

inline QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

// Empty when the path, or the target of a link, does not exist.
inline QString canonical(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

inline void makeFile(const QString& path, const QByteArray& bytes, mode_t mode, uid_t owner = uid_t(-1),
                     gid_t group = gid_t(-1))
{
    ASSERT_TRUE(putFileBytes(path, bytes)) << path.toStdString();
    // Set explicitly because the umask limits the mode a new file gets.
    ASSERT_EQ(::chmod(native(path).constData(), mode), 0);
    ASSERT_EQ(::chown(native(path).constData(), owner, group), 0);
}

inline void makeFolder(const QString& path, mode_t mode, uid_t owner = uid_t(-1), gid_t group = gid_t(-1))
{
    // Parents made on the way keep their default mode and owner.
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
    ASSERT_EQ(::chown(native(path).constData(), owner, group), 0);
    ASSERT_EQ(::chmod(native(path).constData(), mode), 0);
}

inline void makeLink(const QString& target, const QString& path, uid_t owner = uid_t(-1))
{
    ASSERT_EQ(::symlink(native(target).constData(), native(path).constData()), 0) << path.toStdString();
    // Changes the link itself; chown would follow it to the target.
    ASSERT_EQ(::lchown(native(path).constData(), owner, gid_t(-1)), 0);
}

} // namespace OwnedFiles

// The skip returns from the enclosing function only, so this belongs in the test body.
#define NEEDS_ANOTHER_USER()                                                                                 \
    if (::geteuid() != 0)                                                                                    \
    GTEST_SKIP() << "files of another user can only be made by root; this test runs as uid " << ::geteuid()
