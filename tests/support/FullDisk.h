#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

// Exit code of a child that could not set up its small disk.
constexpr int kNoSmallDisk = 121;

namespace FullDiskDetail {

inline bool writeProcFile(const char* file, const QByteArray& text)
{
    const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

// A mount namespace of the child's own: with the rights it has, or as the only user of a user
// namespace of its own.
inline bool ownMountNamespace()
{
    if (::unshare(CLONE_NEWNS) == 0)
        return true;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    writeProcFile("/proc/self/setgroups", "deny");
    return writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") &&
           writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1");
}

} // namespace FullDiskDetail

// Runs body in a child process that sees, in place of the folder, an empty disk of its own that
// holds one page of memory (4 KB): the real disk is never filled. The body does simple work only
// and answers through its exit code; the result is that code, kNoSmallDisk when the system allowed
// no such disk, or -1 when the child did not end normally.
inline int runOnSmallDisk(const QString& folder, const std::function<int()>& body)
{
    const QByteArray where = QFile::encodeName(folder);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Nothing mounted here may reach the rest of the system.
        if (!FullDiskDetail::ownMountNamespace() ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4k") != 0)
            ::_exit(kNoSmallDisk);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
