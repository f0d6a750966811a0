#pragma once

#include "files/SafeFileWrite.h"

#include <QFile>
#include <QString>
#include <functional>
#include <vector>

#include <acl/libacl.h>
#include <cerrno>
#include <linux/capability.h>
#include <sys/acl.h>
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
            // The name may be the process's view of a file that has none of its own yet.
            struct stat st
            {
            };
            const bool there = ::stat(QFile::encodeName(temporary).constData(), &st) == 0;
            seen.push_back({temporary, there ? int(st.st_mode & 07777) : -1});
            if (also)
                also(temporary);
        });
    }
    ~WhileTemporaryWritten() { SafeFileWrite::setTemporaryWrittenHook(nullptr); }
    WhileTemporaryWritten(const WhileTemporaryWritten&) = delete;
    WhileTemporaryWritten& operator=(const WhileTemporaryWritten&) = delete;
};

// The calls that give a new file its attributes fail or are ignored for the scope, as answer says
// for each (SafeFileWrite::setAttributeCallHook).
class AttributeCalls
{
public:
    explicit AttributeCalls(std::function<int(SafeFileWrite::AttributeCall, int)> answer)
    {
        SafeFileWrite::setAttributeCallHook(std::move(answer));
    }
    ~AttributeCalls() { SafeFileWrite::setAttributeCallHook(nullptr); }
    AttributeCalls(const AttributeCalls&) = delete;
    AttributeCalls& operator=(const AttributeCalls&) = delete;
};

// The folder sync after a rename gives err for the scope.
class FolderSyncFails
{
public:
    explicit FolderSyncFails(int err)
    {
        SafeFileWrite::setFolderSyncHook([err] { return err; });
    }
    ~FolderSyncFails() { SafeFileWrite::setFolderSyncHook(nullptr); }
    FolderSyncFails(const FolderSyncFails&) = delete;
    FolderSyncFails& operator=(const FolderSyncFails&) = delete;
};

// The access control list at path as text with numeric ids ("user::rw-,group::---,other::---");
// empty where it cannot be read.
inline QByteArray aclAt(const QString& path)
{
    acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return {};
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    const QByteArray bytes = text ? QByteArray(text) : QByteArray();
    ::acl_free(text);
    ::acl_free(acl);
    return bytes;
}

// Gives path the access control list (of the type) in text: 0, or the error number.
inline int setAclAt(const QString& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS)
{
    acl_t acl = ::acl_from_text(text);
    if (!acl)
        return EINVAL;
    const int set = ::acl_set_file(QFile::encodeName(path).constData(), type, acl);
    const int err = errno;
    ::acl_free(acl);
    return set == 0 ? 0 : err;
}

// Permission bits bind the calling thread for the scope even when it runs as root: the
// capabilities that pass over them are put out of effect, and back at the end. With
// ownerRulesToo, so do the rules that only a file's owner may do some things (a sticky folder's
// entries of other users stay theirs).
class PermissionBitsBind
{
public:
    explicit PermissionBitsBind(bool ownerRulesToo = false)
    {
        if (::geteuid() != 0 || ::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        if (ownerRulesToo)
            lowered[0].effective &= ~(1u << CAP_FOWNER);
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    bool lowered() const { return m_lowered; }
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
