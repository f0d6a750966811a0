#pragma once

#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <functional>

#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Another user doing one thing over and over, from another process, for as long as this lives: a
// team mate who renames, makes or removes files while the program judges and starts a command.
// Root only. `round` does one round and says whether it did what it tries to.
class OtherUserLoop
{
public:
    OtherUserLoop(uid_t uid, gid_t gid, const std::function<bool()>& round)
    {
        void* shared = ::mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            return;
        m_rounds = new (shared) std::atomic<long>(0);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            const gid_t groups[] = {gid};
            if (::setgroups(1, groups) != 0 || ::setresgid(gid, gid, gid) != 0 ||
                ::setresuid(uid, uid, uid) != 0)
                ::_exit(1);
            // Ends with the test, however the test ends (set after the change of user, which clears it).
            if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
                ::_exit(1);
            for (;;)
                if (round())
                    m_rounds->fetch_add(1);
        }
    }
    ~OtherUserLoop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_rounds)
            ::munmap(m_rounds, sizeof(std::atomic<long>));
    }
    OtherUserLoop(const OtherUserLoop&) = delete;
    OtherUserLoop& operator=(const OtherUserLoop&) = delete;

    // Whether it has done a round at least once within ten seconds.
    bool running() const
    {
        const QDeadlineTimer deadline(10000);
        while (m_rounds && m_rounds->load() == 0 && !deadline.hasExpired())
            QThread::msleep(5);
        return m_rounds && m_rounds->load() > 0;
    }
    long rounds() const { return m_rounds ? m_rounds->load() : 0; }

private:
    pid_t m_pid = -1;
    std::atomic<long>* m_rounds = nullptr;
};
