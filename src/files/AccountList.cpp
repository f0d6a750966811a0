#include "AccountList.h"

#include "CheckedRead.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<int> g_readings{0};

struct ScopeState
{
    int depth = 0;
    std::shared_ptr<const AccountList> list;
};
thread_local ScopeState t_scope;

// Sources that give every account and group they know when the lists are walked.
bool listsWhole(const QByteArray& source)
{
    return source == "files" || source == "compat" || source == "systemd";
}

// Whether the name service takes accounts and groups only from sources that list them whole. A
// missing configuration means the local files alone; one that cannot be read may say anything.
bool nameServiceListsWhole()
{
    const QString path = QStringLiteral("/etc/nsswitch.conf");
    struct stat st
    {
    };
    if (::stat("/etc/nsswitch.conf", &st) != 0 && errno == ENOENT)
        return true;
    QByteArray text;
    QString error;
    if (!CheckedRead::readFile(path, qint64(1) << 20, text, error))
        return false;
    for (QByteArray line : text.split('\n')) {
        if (const qsizetype hash = line.indexOf('#'); hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray database = line.left(colon).trimmed();
        if (database != "passwd" && database != "group")
            continue;
        // The sources, without the actions in brackets between them.
        int depth = 0;
        QByteArray source;
        const QByteArray rest = line.mid(colon + 1) + ' ';
        for (const char c : rest) {
            if (c == '[') {
                ++depth;
            } else if (c == ']') {
                depth = depth > 0 ? depth - 1 : 0;
            } else if (depth == 0 && (c == ' ' || c == '\t')) {
                if (!source.isEmpty() && !listsWhole(source))
                    return false;
                source.clear();
            } else if (depth == 0) {
                source += c;
            }
        }
    }
    return true;
}

// An entry of the name service read into buffer through lookUp(buffer, size, &found), which fills
// it as getpwuid_r and getgrgid_r do: the buffer grows while it is too small, within a bound. Null
// where there is no such entry or it cannot be read.
template <class Entry, class LookUp>
const Entry* readEntry(std::vector<char>& buffer, int sizeName, LookUp lookUp)
{
    constexpr std::size_t kMost = std::size_t(1) << 24;
    const long first = ::sysconf(sizeName);
    buffer.resize(first > 0 ? std::size_t(first) : 1024);
    for (;;) {
        Entry* found = nullptr;
        const int error = lookUp(buffer.data(), buffer.size(), &found);
        if (error == ERANGE && buffer.size() < kMost) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        return error == 0 ? found : nullptr;
    }
}

// The user's own account, as the name service gives it: from a directory (sss, ldap) it is in no
// list that is walked.
struct OwnAccount
{
    QByteArray name;
    gid_t primary;
};

std::optional<OwnAccount> ownAccount(uid_t me)
{
    std::vector<char> buffer;
    passwd entry{};
    const passwd* pw =
        readEntry<passwd>(buffer, _SC_GETPW_R_SIZE_MAX, [&](char* b, std::size_t n, passwd** found) {
            return ::getpwuid_r(me, &entry, b, n, found);
        });
    if (!pw || !pw->pw_name || !*pw->pw_name)
        return std::nullopt;
    return OwnAccount{QByteArray(pw->pw_name), pw->pw_gid};
}

// The groups of the account, as the name service gives them: its primary group and every group
// that has it as a member.
std::vector<gid_t> groupsOfAccount(const OwnAccount& account)
{
    std::vector<gid_t> groups(32);
    int n = int(groups.size());
    while (::getgrouplist(account.name.constData(), account.primary, groups.data(), &n) < 0 &&
           n > int(groups.size()))
        groups.resize(std::size_t(n));
    groups.resize(std::size_t(std::clamp(n, 0, int(groups.size()))));
    return groups;
}

// A group by its number, as the name service gives it: its name and the members it shows.
struct GroupEntry
{
    QByteArray name;
    std::vector<QByteArray> members;
};

std::optional<GroupEntry> groupEntry(gid_t gid)
{
    std::vector<char> buffer;
    group entry{};
    const group* gr =
        readEntry<group>(buffer, _SC_GETGR_R_SIZE_MAX, [&](char* b, std::size_t n, group** found) {
            return ::getgrgid_r(gid, &entry, b, n, found);
        });
    if (!gr)
        return std::nullopt;
    GroupEntry g{gr->gr_name ? QByteArray(gr->gr_name) : QByteArray(), {}};
    for (char** member = gr->gr_mem; member && *member; ++member)
        g.members.emplace_back(*member);
    return g;
}

} // namespace

AccountList::AccountList()
{
    ++g_readings;
    const uid_t me = ::geteuid();
    const auto usersSide = [me](uid_t uid) { return uid == me || uid == 0; };
    const std::optional<OwnAccount> own = ownAccount(me);
    QHash<QByteArray, uid_t> uidOf;
    // A member by name: an account of the lists is who they say; the user's own name is the user
    // even where his account is in no list walked.
    const auto usersByName = [&](const QByteArray& name) {
        const auto known = uidOf.constFind(name);
        return known != uidOf.cend() ? usersSide(*known) : own && name == own->name;
    };
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
        const QByteArray name = pw->pw_name ? QByteArray(pw->pw_name) : QByteArray();
        if (!uidOf.contains(name))
            uidOf.insert(name, pw->pw_uid);
        m_accounts.try_emplace(pw->pw_uid, Account{name, pw->pw_gid});
        Holders& h = m_holders[pw->pw_gid];
        (usersSide(pw->pw_uid) ? h.users : h.others) = true;
    }
    ::endpwent();
    ::setgrent();
    while (const group* gr = ::getgrent()) {
        Holders& h = m_holders[gr->gr_gid];
        for (char** member = gr->gr_mem; member && *member; ++member) {
            const QByteArray name(*member);
            (usersByName(name) ? h.users : h.others) = true;
            m_memberOf[name].push_back(gr->gr_gid);
        }
    }
    ::endgrent();
    // The user's own groups, as the name service gives them: where it takes them from a directory,
    // the walked lists lack them or show them without all their members.
    if (own) {
        for (const gid_t gid : groupsOfAccount(*own)) {
            const std::optional<GroupEntry> g = groupEntry(gid);
            if (!g)
                continue;
            const bool othersShown = std::any_of(g->members.begin(), g->members.end(),
                                                 [&](const QByteArray& name) { return !usersByName(name); });
            if (othersShown)
                m_holders[gid].others = true;
            // His private group: its number is his primary group, its name his own and nobody else
            // is shown in it. A system that makes each user a group of his own gives it to nobody
            // else, so it is his even where the lists may lack accounts.
            else if (gid == own->primary && g->name == own->name)
                m_holders[gid].users = true;
        }
    }
    m_complete = nameServiceListsWhole();
}

bool AccountList::othersHave(gid_t gid) const
{
    const auto h = m_holders.find(gid);
    if (m_complete)
        return h != m_holders.end() && h->second.others;
    return h == m_holders.end() || h->second.others || !h->second.users;
}

std::optional<std::vector<gid_t>> AccountList::groupsOf(uid_t uid) const
{
    if (!m_complete)
        return std::nullopt;
    std::vector<gid_t> groups;
    const auto account = m_accounts.find(uid);
    if (account == m_accounts.end())
        return groups;
    groups.push_back(account->second.primary);
    const auto member = m_memberOf.constFind(account->second.name);
    if (member != m_memberOf.cend())
        groups.insert(groups.end(), member->begin(), member->end());
    return groups;
}

AccountList::Scope::Scope()
{
    ++t_scope.depth;
}

AccountList::Scope::~Scope()
{
    if (--t_scope.depth == 0)
        t_scope.list.reset();
}

std::shared_ptr<const AccountList> AccountList::scoped()
{
    if (t_scope.depth == 0)
        return nullptr;
    if (!t_scope.list)
        t_scope.list = std::make_shared<const AccountList>();
    return t_scope.list;
}

std::shared_ptr<const AccountList> AccountList::current()
{
    if (auto list = scoped())
        return list;
    return std::make_shared<const AccountList>();
}

int AccountList::readings()
{
    return g_readings.load();
}
