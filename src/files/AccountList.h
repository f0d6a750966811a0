#pragma once

#include <QByteArray>
#include <QHash>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <sys/types.h>

// One reading of the system's accounts and groups, every entry of both lists: who has each group,
// as a member of any entry with its number (two entries may share one) or as an account's primary
// group, and whether the lists may lack accounts, where the name service has a source that is not
// listed whole. The user's own account and groups are read as the name service gives them too: from
// a directory (sss, ldap) they are in no list walked. "The user" is the user the process runs as
// when the lists are read; root stands on the user's side.
class AccountList
{
public:
    // Reads both lists and the name service's configuration now.
    AccountList();

    // Where no source but the local files (or sources that list every account) give accounts and
    // groups, the lists hold every account.
    bool complete() const { return m_complete; }

    // Whether an account other than the user and root has the group, by the lists and by the name
    // service's entries of the user's own groups: a member whose name is no account (nor the
    // user's) counts as another. Where the lists may lack accounts, any group they do not show to
    // be the user's alone (the user or root has it, nobody else does) counts too, but the user's
    // private group: his primary group, named as he is, in which the name service shows nobody else.
    bool othersHave(gid_t gid) const;

    // The groups of the account uid by the lists: its primary group and every group that names it
    // as a member. None where the lists may lack groups; empty for an account they do not hold.
    std::optional<std::vector<gid_t>> groupsOf(uid_t uid) const;

    // While one lives, every question asked on its thread uses one reading, made at the first
    // question; scopes nest. Questions asked with none open read the lists anew.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    // The reading of the scope open on this thread, else a new one.
    static std::shared_ptr<const AccountList> current();
    // The reading of the scope open on this thread; null where none is open.
    static std::shared_ptr<const AccountList> scoped();

    // For tests: how many times this process has read the lists.
    static int readings();

private:
    struct Holders
    {
        bool users = false; // the user or root
        bool others = false;
    };
    struct Account
    {
        QByteArray name;
        gid_t primary;
    };
    std::unordered_map<gid_t, Holders> m_holders;
    std::unordered_map<uid_t, Account> m_accounts;    // the first entry of each number
    QHash<QByteArray, std::vector<gid_t>> m_memberOf; // by member name
    bool m_complete = true;
};
