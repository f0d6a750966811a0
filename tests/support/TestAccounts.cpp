#include "TestAccounts.h"

#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>
#include <gnu/lib-names.h>
#include <link.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Where the module of the tests' own finds the directory's lists (its files "passwd" and "group").
constexpr char kDirectoryVariable[] = "ZL_TEST_DIRECTORY";

constexpr QFileDevice::Permissions kReadable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kOpenFolder =
    kReadable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// The system's list (none where system is null) with the lines added, at path: empty, or why it
// could not be written.
QString writeList(const char* system, const QByteArray& added, const QByteArray& path)
{
    QByteArray bytes;
    if (system) {
        QFile from(QString::fromLatin1(system));
        if (!from.open(QIODevice::ReadOnly))
            return from.errorString();
        bytes = from.readAll();
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
    }
    QFile to(QFile::decodeName(path));
    if (!to.open(QIODevice::WriteOnly) || to.write(bytes + added) != bytes.size() + added.size() ||
        !to.setPermissions(kReadable))
        return to.errorString();
    return {};
}

// The lines of the accounts and groups in the forms of /etc/passwd and /etc/group.
void linesOf(const std::vector<TestAccounts::User>& users, const std::vector<TestAccounts::Group>& groups,
             QByteArray& passwd, QByteArray& group)
{
    for (const TestAccounts::User& u : users) {
        const QByteArray id = QByteArray::number(u.uid);
        const bool own = u.primary == gid_t(-1);
        passwd += u.name + ":x:" + id + ':' + (own ? id : QByteArray::number(u.primary)) + ':' + u.gecos +
                  ":/nonexistent:/usr/sbin/nologin\n";
        if (own)
            group += u.name + ":x:" + id + ":\n";
    }
    for (const TestAccounts::Group& g : groups) {
        group += g.name + ":x:" + QByteArray::number(g.gid) + ':';
        for (std::size_t i = 0; i < g.members.size(); ++i)
            group += (i ? "," : "") + g.members[i];
        group += '\n';
    }
}

// The system's module of the source that the tests' own answers as, where the C library's loader
// finds the name service's modules: in the C library's own folder. Empty, with why, where there is
// none to stand in for.
QByteArray systemModule(QString& why)
{
    QByteArray folder;
    if (void* libc = ::dlopen(LIBC_SO, RTLD_LAZY | RTLD_NOLOAD)) {
        link_map* map = nullptr;
        if (::dlinfo(libc, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
            folder = QByteArray(map->l_name);
        ::dlclose(libc);
    }
    folder.truncate(folder.lastIndexOf('/') + 1);
    if (folder.isEmpty()) {
        why = QStringLiteral("the C library's folder is not known");
        return {};
    }
    const QByteArray module = folder + "libnss_" ZL_TEST_NSS_SOURCE ".so.2";
    if (::access(module.constData(), R_OK) != 0) {
        why = QStringLiteral("no name service module %1 for the directory's to stand in for")
                  .arg(QFile::decodeName(module));
        return {};
    }
    return module;
}

} // namespace

TestAccounts::TestAccounts(const std::vector<User>& users, const std::vector<Group>& groups,
                           const QByteArray& nameService, const Directory& directory)
    : m_passwd(QFile::encodeName(m_dir.filePath(QStringLiteral("passwd")))),
      m_group(QFile::encodeName(m_dir.filePath(QStringLiteral("group"))))
{
    QByteArray passwd;
    QByteArray group;
    linesOf(users, groups, passwd, group);
    m_error = writeList("/etc/passwd", passwd, m_passwd);
    if (m_error.isEmpty())
        m_error = writeList("/etc/group", group, m_group);
    QByteArray configuration = nameService;
    if (m_error.isEmpty() && (!directory.users.empty() || !directory.groups.empty())) {
        m_module = systemModule(m_error);
        // The module reads the lists as the user the child becomes, through the folder's path.
        const QString folder = m_dir.filePath(QStringLiteral("directory"));
        m_directory = QFile::encodeName(folder);
        if (m_error.isEmpty() &&
            (!QDir().mkdir(folder) || !QFile::setPermissions(m_dir.path(), kOpenFolder) ||
             !QFile::setPermissions(folder, kOpenFolder)))
            m_error = QStringLiteral("the directory's folder %1 cannot be made").arg(folder);
        QByteArray directoryPasswd;
        QByteArray directoryGroup;
        linesOf(directory.users, directory.groups, directoryPasswd, directoryGroup);
        if (m_error.isEmpty())
            m_error = writeList(nullptr, directoryPasswd, m_directory + "/passwd");
        if (m_error.isEmpty())
            m_error = writeList(nullptr, directoryGroup, m_directory + "/group");
        if (configuration.isEmpty())
            configuration = "passwd: files " ZL_TEST_NSS_SOURCE "\ngroup: files " ZL_TEST_NSS_SOURCE "\n";
    }
    if (m_error.isEmpty() && !configuration.isEmpty()) {
        m_nameService = QFile::encodeName(m_dir.filePath(QStringLiteral("nsswitch.conf")));
        QFile file(QFile::decodeName(m_nameService));
        if (!file.open(QIODevice::WriteOnly) || file.write(configuration) != configuration.size() ||
            !file.setPermissions(kReadable))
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
            ::mount(m_nameService.constData(), "/etc/nsswitch.conf", nullptr, MS_BIND, nullptr) == 0) &&
           (m_module.isEmpty() ||
            (::mount(ZL_TEST_NSS_MODULE, m_module.constData(), nullptr, MS_BIND, nullptr) == 0 &&
             ::setenv(kDirectoryVariable, m_directory.constData(), 1) == 0));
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
