#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Should a read or a save open a pipe and wait for a writer, a writer comes after a few seconds, so
// that the test fails rather than hangs.
class PipeWatch
{
public:
    explicit PipeWatch(const QString& pipe) : m_pipe(QFile::encodeName(pipe))
    {
        m_thread = std::thread([this] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!m_done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            struct stat st
            {
            };
            while (!m_done) {
                const int fd = ::lstat(m_pipe.constData(), &st) == 0 && S_ISFIFO(st.st_mode)
                                   ? ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)
                                   : -1;
                if (fd >= 0) {
                    m_needed = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatch()
    {
        m_done = true;
        m_thread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool needed() const { return m_needed; }

private:
    QByteArray m_pipe;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_needed{false};
    std::thread m_thread;
};
