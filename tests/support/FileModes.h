#pragma once

#include "platform/SafeFileWrite.h"

#include <QFile>
#include <QString>
#include <functional>
#include <vector>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The permission bits of what stands at path, not followed through a link; -1 when nothing does.
inline int modeAt(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

// The process's umask for the scope.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_previous;
};

// Looks at every temporary file of the checked write while its bytes are in it and before it
// replaces its target: its mode then, and whatever the test does at that moment.
class WhileTemporaryWritten
{
public:
    struct Seen
    {
        QString name;
        int mode;
    };
    std::vector<Seen> seen;

    explicit WhileTemporaryWritten(std::function<void(const QString&)> also = {})
    {
        SafeFileWrite::setTemporaryWrittenHook([this, also](const QString& temporary) {
            seen.push_back({temporary, modeAt(temporary)});
            if (also)
                also(temporary);
        });
    }
    ~WhileTemporaryWritten() { SafeFileWrite::setTemporaryWrittenHook(nullptr); }
    WhileTemporaryWritten(const WhileTemporaryWritten&) = delete;
    WhileTemporaryWritten& operator=(const WhileTemporaryWritten&) = delete;
};

// Permission bits bind the calling thread for the scope even when it runs as root: the
// capabilities that pass over them are put out of effect, and back at the end.
class PermissionBitsBind
{
public:
    PermissionBitsBind()
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~PermissionBitsBind()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};
