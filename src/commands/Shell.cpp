#include "Shell.h"

#include "ProgramSearch.h"
#include "StartState.h"
#include "base/FileHandle.h"
#include "files/LocalFs.h"

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Starts a program as a detached grandchild that the system's init takes over, so no zombie is
// left: false when it could not start (the error the child met travels back through a pipe that
// its start closes). Only async-signal-safe calls between fork and exec.
bool startDetached(const Shell::Start& s)
{
    std::vector<QByteArray> words;
    words.push_back(LocalFs::encodeName(s.program));
    for (const QString& a : s.arguments)
        words.push_back(LocalFs::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray path = words.front();
    QByteArrayList environment = s.environment;
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        int error = 0;
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        if (s.folderHandle >= 0 && ::fchdir(s.folderHandle) != 0)
            error = errno;
        for (const int fd : s.handedOn)
            if (error == 0 && ::fcntl(fd, F_SETFD, 0) != 0)
                error = errno;
        if (error == 0) {
            if (s.programHandle >= 0) {
                // A script started through its handle is read by its interpreter through that handle.
                if (::fcntl(s.programHandle, F_SETFD, 0) == 0)
                    ::syscall(SYS_execveat, s.programHandle, "", argv.data(), envp.data(), AT_EMPTY_PATH);
            } else {
                ::execve(path.constData(), argv.data(), envp.data());
            }
            error = errno;
        }
        while (::write(report[1], &error, sizeof error) < 0 && errno == EINTR) {
        }
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t n;
    while ((n = ::read(report[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

// Starts a program that zenLattice itself names (the desktop's opener, a tool of the desktop, a window
// of its own): one named alone is the one on the search path of the state every program starts in,
// and it starts in that state, in `folder` (empty: the home).
bool startInState(const QString& program, const QStringList& arguments, const QString& folder)
{
    const StartState state = StartState::current();
    const QString path = program.startsWith(u'/') ? program : ProgramSearch::find(state, program, true);
    if (path.isEmpty())
        return false;
    QByteArray at = LocalFs::encodeName(folder.isEmpty() ? state.home() : folder);
    FileHandle handle(::open(at.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!handle.isOpen() && folder.isEmpty()) {
        at = "/";
        handle.reset(::open(at.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    if (!handle.isOpen())
        return false;
    Shell::Start s;
    s.program = path;
    s.arguments = arguments;
    s.folderHandle = handle.get();
    s.environment = state.environment(at);
    return startDetached(s);
}

// The desktop's opener of documents, folders, web and mail addresses: given an address, never a
// word it could read as an option.
bool openAddress(const QUrl& url)
{
    return url.isValid() && !url.scheme().isEmpty() &&
           startInState(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)}, {});
}

class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override { return openAddress(url); }
    bool run(const QString& program, const QStringList& arguments, const QString& workingDir) override
    {
        return !program.isEmpty() && startInState(program, arguments, workingDir);
    }
    bool start(const Start& s) override
    {
        return (s.programHandle >= 0 || s.program.startsWith(QLatin1Char('/'))) && startDetached(s);
    }
    bool explore(const QString& folder) override { return openAddress(QUrl::fromLocalFile(folder)); }
};

} // namespace

std::unique_ptr<Shell> Shell::createReal()
{
    return std::make_unique<DesktopShell>();
}
