#include "TestAccounts.h"

#include "FileSizeLimit.h"

#include <QFile>

#include <sched.h>
#include <sys/mount.h>

namespace {

// The system's list with the lines added, at path: empty, or why it could not be written.
QString writeList(const char* system, const QByteArray& added, const QByteArray& path)
{
    QFile from(QString::fromLatin1(system));
    if (!from.open(QIODevice::ReadOnly))
        return from.errorString();
    QByteArray bytes = from.readAll();
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        bytes += '\n';
    QFile to(QFile::decodeName(path));
    if (!to.open(QIODevice::WriteOnly) || to.write(bytes + added) != bytes.size() + added.size() ||
        !to.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                           QFileDevice::ReadOther))
        return to.errorString();
    return {};
}

} // namespace

TestAccounts::TestAccounts(const std::vector<User>& users, const std::vector<Group>& groups,
                           const QByteArray& nameService)
    : m_passwd(QFile::encodeName(m_dir.filePath(QStringLiteral("passwd")))),
      m_group(QFile::encodeName(m_dir.filePath(QStringLiteral("group"))))
{
    QByteArray passwd;
    QByteArray group;
    for (const User& u : users) {
        const QByteArray id = QByteArray::number(u.uid);
        const bool own = u.primary == gid_t(-1);
        passwd += u.name + ":x:" + id + ':' + (own ? id : QByteArray::number(u.primary)) +
                  "::/nonexistent:/usr/sbin/nologin\n";
        if (own)
            group += u.name + ":x:" + id + ":\n";
    }
    for (const Group& g : groups) {
        group += g.name + ":x:" + QByteArray::number(g.gid) + ':';
        for (std::size_t i = 0; i < g.members.size(); ++i)
            group += (i ? "," : "") + g.members[i];
        group += '\n';
    }
    m_error = writeList("/etc/passwd", passwd, m_passwd);
    if (m_error.isEmpty())
        m_error = writeList("/etc/group", group, m_group);
    if (m_error.isEmpty() && !nameService.isEmpty()) {
        m_nameService = QFile::encodeName(m_dir.filePath(QStringLiteral("nsswitch.conf")));
        QFile file(QFile::decodeName(m_nameService));
        if (!file.open(QIODevice::WriteOnly) || file.write(nameService) != nameService.size() ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther))
            m_error = file.errorString();
    }
}

bool TestAccounts::enter() const
{
    // A namespace of the child's own, whose mounts never reach the machine's.
    return m_error.isEmpty() && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(m_passwd.constData(), "/etc/passwd", nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(m_group.constData(), "/etc/group", nullptr, MS_BIND, nullptr) == 0 &&
           (m_nameService.isEmpty() ||
            ::mount(m_nameService.constData(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) == 0);
}

bool TestAccounts::usable(QString& why) const
{
    if (!m_error.isEmpty()) {
        why = m_error;
        return false;
    }
    const int code = runInChild([this] { return enter(); }, [] { return 0; });
    if (code != 0)
        why = QStringLiteral("no mount namespace of its own may be made here");
    return code == 0;
}
