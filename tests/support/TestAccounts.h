#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include <sys/types.h>

// Accounts of the test's own, known by name to a child process that enters them: the system's
// account and group lists with them added (and a name service configuration, where given) are bound
// over the system's in a mount namespace of the child's own, so that the accounts exist there (for the
// program's lookups of names and groups) while nothing of the machine changes. Root only.
class TestAccounts
{
public:
    struct User
    {
        QByteArray name;
        uid_t uid; // its private group has the same number and name
        // Its primary group, when not that private one (which then is not made).
        gid_t primary = gid_t(-1);
    };
    struct Group
    {
        QByteArray name;
        gid_t gid;
        std::vector<QByteArray> members;
    };

    // nameService, where given, is the name service's configuration (nsswitch.conf) there.
    TestAccounts(const std::vector<User>& users, const std::vector<Group>& groups,
                 const QByteArray& nameService = {});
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
    QString m_error;
};
