#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a child process once setUp has made it what the test needs. The body does simple
// work only and answers through its exit code; the result is that code, 120 when setUp failed, or
// -1 when the child did not end normally.
inline int runInChild(const std::function<bool()>& setUp, const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0)
        ::_exit(setUp() ? body() : 120);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs body in a child process whose files cannot grow past limit bytes: a write beyond the limit
// comes back short and then fails, as on a full disk (the signal such a write raises is ignored).
inline int runWithFileSizeLimit(rlim_t limit, const std::function<int()>& body)
{
    return runInChild(
        [limit] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{limit, limit};
            return ::setrlimit(RLIMIT_FSIZE, &r) == 0;
        },
        body);
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool putFileBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

// The names in a folder, to see that a failed write left nothing behind.
inline QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}
