/*
 * Reads the system's accounts and groups into lookup tables, to tell whether a group has holders
 * besides the current user and root and which groups an account is in. The constructor does all
 * the reading; the queries only look up and weigh the result by m_complete, which says whether the
 * configured sources list everything. Inside a Scope a thread shares one list, made on first
 * demand and dropped with the outermost Scope; outside, current() reads anew each time.
 */
#include "AccountList.h"

#include "CheckedRead.h"

#include <atomic>
#include <cerrno>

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
    // Only a file that does not exist counts as missing. Any other failure goes on to the read
    // below, which then gives the cautious answer.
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
        // The added blank ends the last source. In "files [NOTFOUND=return] ldap" the bracket is
        // skipped, "files" passes, and "ldap" is tested only at that blank.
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

} // namespace

AccountList::AccountList()
{
    ++g_readings;
    const uid_t me = ::geteuid();
    const auto usersSide = [me](uid_t uid) { return uid == me || uid == 0; };
    QHash<QByteArray, uid_t> uidOf;
    ::setpwent();
    while (const passwd* pw = ::getpwent()) {
        const QByteArray name = pw->pw_name ? QByteArray(pw->pw_name) : QByteArray();
        // The first entry wins for a repeated name, and try_emplace does the same for a repeated
        // uid.
        if (!uidOf.contains(name))
            uidOf.insert(name, pw->pw_uid);
        m_accounts.try_emplace(pw->pw_uid, Account{name, pw->pw_gid});
        Holders& h = m_holders[pw->pw_gid];
        (usersSide(pw->pw_uid) ? h.users : h.others) = true;
    }
    ::endpwent();
    ::setgrent();
    while (const group* gr = ::getgrent()) {
        // This makes an entry even for a group without members, with both marks unset. Members
        // whose name has no known account count as others.
        Holders& h = m_holders[gr->gr_gid];
        for (char** member = gr->gr_mem; member && *member; ++member) {
            const QByteArray name(*member);
            const auto known = uidOf.constFind(name);
            (known != uidOf.cend() && usersSide(*known) ? h.users : h.others) = true;
            m_memberOf[name].push_back(gr->gr_gid);
        }
    }
    ::endgrent();
    m_complete = nameServiceListsWhole();
}

// With complete lists, an unlisted group has no other holders. With incomplete ones the answer is
// false only if holders were seen and all were the current user or root.
bool AccountList::othersHave(gid_t gid) const
{
    const auto h = m_holders.find(gid);
    if (m_complete)
        return h != m_holders.end() && h->second.others;
    return h == m_holders.end() || h->second.others || !h->second.users;
}

// No value means the lists cannot tell; an empty list means the account does not exist. The
// primary group comes first and may appear again as a listed membership.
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
