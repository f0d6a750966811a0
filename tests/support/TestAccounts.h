#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include <sys/types.h>

// Accounts of the test's own, known by name to a child process that enters them: the system's
// account and group lists with them added (and a name service configuration, where given) are bound
// over the system's in a mount namespace of the child's own, so that the accounts exist there (for the
// program's lookups of names and groups) while nothing of the machine changes. Accounts and groups of
// a directory may be given too: there the name service answers for them, as it does for sss or ldap,
// when asked for one by number or name or for the groups of a member, while the walked lists show
// none of them. Root only.
class TestAccounts
{
public:
    struct User
    {
        QByteArray name;
        uid_t uid; // its private group has the same number and name
        // Its primary group, when not that private one (which then is not made).
        gid_t primary = gid_t(-1);
        QByteArray gecos = {}; // its comment: a full name and the like
    };
    struct Group
    {
        QByteArray name;
        gid_t gid;
        std::vector<QByteArray> members;
    };
    // A directory's accounts and groups, given by a name service module of the tests' own that
    // stands in for one of the system's that nothing there needs.
    struct Directory
    {
        std::vector<User> users;
        std::vector<Group> groups;
    };

    // nameService, where given, is the name service's configuration (nsswitch.conf) there; where a
    // directory is given and no configuration, accounts and groups come from the files, then from it.
    TestAccounts(const std::vector<User>& users, const std::vector<Group>& groups,
                 const QByteArray& nameService = {}, const Directory& directory = {});
    TestAccounts(const TestAccounts&) = delete;
    TestAccounts& operator=(const TestAccounts&) = delete;

    // In a child process, before it becomes another user: true when the accounts are known there.
    bool enter() const;
    // Whether a child may enter them here; why not, where it may not.
    bool usable(QString& why) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_passwd;
    QByteArray m_group;
    QByteArray m_nameService; // its file, where one is given
    QByteArray m_directory;   // the folder of the directory's lists, where one is given
    QByteArray m_module;      // the system's module that the tests' own stands in for there
    QString m_error;
};
