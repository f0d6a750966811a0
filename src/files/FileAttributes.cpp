#include "FileAttributes.h"

#include "AccountList.h"
#include "HandlePath.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

namespace {

using SafeFileWrite::AttributeCall;
using SafeFileWrite::Attributes;

std::function<int(AttributeCall, int)>& attributeCallHook()
{
    static std::function<int(AttributeCall, int)> hook;
    return hook;
}

// Makes one of the calls that give the new file its attributes, or what a test has in its place:
// 0, or the error number.
template <class Call> int attributeCall(AttributeCall which, int file, Call call)
{
    if (const auto& hook = attributeCallHook()) {
        const int given = hook(which, file);
        if (given == SafeFileWrite::kIgnored)
            return 0;
        if (given != 0)
            return given;
    }
    return call() == 0 ? 0 : errno;
}

// A file system that cannot keep a mode, owner, group or access control list says so in one of
// these; the file then has what the file system gives it.
bool cannotKeep(int err)
{
    return err == ENOSYS || err == EPERM || err == ENOTSUP || err == EOPNOTSUPP;
}

// The process's umask, read without setting it: setting it even for a moment would change the
// mode of whatever another thread makes meanwhile.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    return 022;
}

// The access control list of a handle, through the process's view of it, which may be one that
// reads nothing; null where there is none to read.
acl_t aclOf(int fd, acl_type_t type)
{
    return ::acl_get_file(HandlePath::of(fd).constData(), type);
}

QByteArray aclText(acl_t acl)
{
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    if (!text)
        return {};
    const QByteArray bytes(text);
    ::acl_free(text);
    return bytes;
}

// An entry's tag and permission bits (rwx as 4, 2, 1); false for an entry that cannot be read.
bool entryOf(acl_entry_t entry, acl_tag_t& tag, unsigned& bits)
{
    acl_permset_t set;
    if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &set) != 0)
        return false;
    bits = (::acl_get_perm(set, ACL_READ) == 1 ? 4u : 0u) | (::acl_get_perm(set, ACL_WRITE) == 1 ? 2u : 0u) |
           (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1u : 0u);
    return true;
}

// Calls each(tag, bits, entry) for every entry of an access control list.
template <class Each> void forEachEntry(acl_t acl, Each each)
{
    acl_entry_t entry;
    for (int id = ACL_FIRST_ENTRY; ::acl_get_entry(acl, id, &entry) == 1; id = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        unsigned bits = 0;
        if (entryOf(entry, tag, bits))
            each(tag, bits, entry);
    }
}

// The permission bits an access control list stands for: its owner, mask (or owning group) and
// others' entries.
unsigned modeOfAcl(acl_t acl)
{
    unsigned owner = 0, group = 0, other = 0;
    std::optional<unsigned> mask;
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t) {
        if (tag == ACL_USER_OBJ)
            owner = bits;
        else if (tag == ACL_GROUP_OBJ)
            group = bits;
        else if (tag == ACL_MASK)
            mask = bits;
        else if (tag == ACL_OTHER)
            other = bits;
    });
    return owner << 6 | mask.value_or(group) << 3 | other;
}

// The groups of a user: the process's own for the user it runs as; within an account list's scope,
// where that list is whole, as it tells them.
std::vector<gid_t> groupsOf(uid_t uid)
{
    std::vector<gid_t> groups;
    if (uid == ::geteuid()) {
        const int n = ::getgroups(0, nullptr);
        groups.resize(std::size_t(std::max(n, 0)));
        groups.resize(std::size_t(std::max(::getgroups(int(groups.size()), groups.data()), 0)));
        groups.push_back(::getegid());
        return groups;
    }
    if (const auto list = AccountList::scoped())
        if (std::optional<std::vector<gid_t>> listed = list->groupsOf(uid))
            return *listed;
    const passwd* pw = ::getpwuid(uid);
    if (!pw || !pw->pw_name)
        return groups;
    int n = 32;
    groups.resize(std::size_t(n));
    while (::getgrouplist(pw->pw_name, pw->pw_gid, groups.data(), &n) < 0 && n > int(groups.size()))
        groups.resize(std::size_t(n));
    groups.resize(std::size_t(std::clamp(n, 0, int(groups.size()))));
    return groups;
}

// Whether the user uid is a member of the group gid, by the system's account and group lists;
// nullopt where the system knows no such user.
std::optional<bool> memberOf(uid_t uid, gid_t gid)
{
    if (uid != ::geteuid() && !::getpwuid(uid))
        return std::nullopt;
    const std::vector<gid_t> groups = groupsOf(uid);
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

// The mode that lets nobody but the owner do more than the access control list lets them, for a
// file system that cannot keep the list, on a file of the group given. Its group bits are what
// every member of the group had by the list (its owning group's entry, and that of each user named
// who is a member); others' bits are what everyone else had (others' entry, each named group's, and
// that of each user named who is not a member). A user named whose groups are not known counts on
// both sides. So the page's owner, named in the list, still reads the file through its group where
// the group may.
unsigned narrowestModeOf(const QByteArray& text, unsigned mode, gid_t fileGroup)
{
    acl_t acl = ::acl_from_text(text.constData());
    if (!acl)
        return mode & 0700;
    unsigned owner = (mode >> 6) & 7, mask = 7, group = 7, other = 7;
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t) {
        if (tag == ACL_MASK)
            mask = bits;
    });
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t entry) {
        if (tag == ACL_USER_OBJ) {
            owner = bits;
        } else if (tag == ACL_GROUP_OBJ) {
            group &= bits & mask;
        } else if (tag == ACL_GROUP) {
            other &= bits & mask;
        } else if (tag == ACL_OTHER) {
            other &= bits;
        } else if (tag == ACL_USER) {
            void* q = ::acl_get_qualifier(entry);
            const std::optional<bool> member =
                q ? memberOf(*static_cast<const uid_t*>(q), fileGroup) : std::optional<bool>();
            ::acl_free(q);
            if (member.value_or(true))
                group &= bits & mask;
            if (!member.value_or(false))
                other &= bits & mask;
        }
    });
    ::acl_free(acl);
    return owner << 6 | group << 3 | other;
}

// The entries of a file's attributes, those of its group class with what its mask lets them do.
struct Entries
{
    unsigned owner = 0, group = 0, other = 0;
    std::vector<std::pair<unsigned, unsigned>> users, groups; // id and bits
};

std::optional<Entries> entriesOf(const Attributes& a)
{
    Entries e;
    if (a.acl.isEmpty()) {
        e.owner = (a.mode >> 6) & 7;
        e.group = (a.mode >> 3) & 7;
        e.other = a.mode & 7;
        return e;
    }
    acl_t acl = ::acl_from_text(a.acl.constData());
    if (!acl)
        return std::nullopt;
    unsigned mask = 7;
    forEachEntry(acl, [&](acl_tag_t tag, unsigned bits, acl_entry_t entry) {
        const auto id = [&] {
            void* q = ::acl_get_qualifier(entry);
            const unsigned value = q ? *static_cast<const unsigned*>(q) : unsigned(-1);
            ::acl_free(q);
            return value;
        };
        switch (tag) {
        case ACL_USER_OBJ:
            e.owner = bits;
            break;
        case ACL_GROUP_OBJ:
            e.group = bits;
            break;
        case ACL_OTHER:
            e.other = bits;
            break;
        case ACL_MASK:
            mask = bits;
            break;
        case ACL_USER:
            e.users.emplace_back(id(), bits);
            break;
        case ACL_GROUP:
            e.groups.emplace_back(id(), bits);
            break;
        default:
            break;
        }
    });
    ::acl_free(acl);
    e.group &= mask;
    for (auto& u : e.users)
        u.second &= mask;
    for (auto& g : e.groups)
        g.second &= mask;
    return e;
}

QByteArray permText(unsigned bits)
{
    return QByteArray(1, bits & 4 ? 'r' : '-') + (bits & 2 ? 'w' : '-') + (bits & 1 ? 'x' : '-');
}

// The list for a file that could not be given the owner or group asked: they keep by entries of
// their own what they were to have, the file's own owner and group get no more than the
// attributes asked let them, and the mode follows the list.
QByteArray listForAnother(const Attributes& asked, uid_t fileOwner, gid_t fileGroup, mode_t& mode)
{
    const std::optional<Entries> e = entriesOf(asked);
    if (!e)
        return {};
    const bool ownerKept = asked.owner == uid_t(-1) || asked.owner == fileOwner;
    const bool groupKept = asked.group == gid_t(-1) || asked.group == fileGroup;
    const unsigned owner = ownerKept ? e->owner : FileAttributes::accessOf(fileOwner, asked);
    unsigned group = e->group;
    if (!groupKept) {
        // A member of the file's group who is in none of the page's groups read the page by its
        // others' bits, one who is in some by theirs: the group gets no more than the narrowest of
        // them all, or its own entry's where the page names it.
        group = e->other & e->group;
        for (const auto& [id, bits] : e->groups)
            group &= bits;
        for (const auto& [id, bits] : e->groups)
            if (id == fileGroup)
                group = bits;
    }
    QByteArray named;
    unsigned mask = group;
    const auto add = [&](char tag, unsigned id, unsigned bits) {
        named += ',' + QByteArray(1, tag) + ':' + QByteArray::number(id) + ':' + permText(bits);
        mask |= bits;
    };
    if (!ownerKept)
        add('u', asked.owner, e->owner);
    for (const auto& [id, bits] : e->users)
        if (id != fileOwner && id != asked.owner)
            add('u', id, bits);
    if (!groupKept)
        add('g', asked.group, e->group);
    for (const auto& [id, bits] : e->groups)
        if (id != fileGroup && (groupKept || id != asked.group))
            add('g', id, bits);
    mode = (mode & ~mode_t(0777)) | mode_t(owner << 6 | (named.isEmpty() ? group : mask) << 3 | e->other);
    return "u::" + permText(owner) + named + ",g::" + permText(group) +
           (named.isEmpty() ? QByteArray() : ",m::" + permText(mask)) + ",o::" + permText(e->other);
}

} // namespace

namespace SafeFileWrite {

Attributes attributesOf(int fd)
{
    Attributes a;
    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0)
        return a;
    a.mode = unsigned(st.st_mode & 07777);
    a.owner = st.st_uid;
    a.group = st.st_gid;
    if (acl_t acl = aclOf(fd, ACL_TYPE_ACCESS)) {
        mode_t equivalent = 0;
        if (::acl_equiv_mode(acl, &equivalent) != 0)
            a.acl = aclText(acl);
        ::acl_free(acl);
    }
    return a;
}

void setAttributeCallHook(std::function<int(AttributeCall, int)> hook)
{
    attributeCallHook() = std::move(hook);
}

} // namespace SafeFileWrite

namespace FileAttributes {

Attributes ofNewFile(int folder)
{
    Attributes made;
    made.mode = 0666 & ~currentUmask();
    acl_t acl = aclOf(folder, ACL_TYPE_DEFAULT);
    if (!acl)
        return made;
    if (::acl_entries(acl) > 0) {
        // As the system does for a file made with the mode 0666: the owner's, the mask's (else the
        // owning group's) and others' entries lose what the mode does not give.
        bool masked = false;
        forEachEntry(acl, [&](acl_tag_t tag, unsigned, acl_entry_t) { masked = masked || tag == ACL_MASK; });
        forEachEntry(acl, [&](acl_tag_t tag, unsigned, acl_entry_t entry) {
            acl_permset_t set;
            if ((tag == ACL_USER_OBJ || tag == ACL_OTHER || tag == ACL_MASK ||
                 (tag == ACL_GROUP_OBJ && !masked)) &&
                ::acl_get_permset(entry, &set) == 0) {
                ::acl_delete_perm(set, ACL_EXECUTE);
                ::acl_set_permset(entry, set);
            }
        });
        made.mode = modeOfAcl(acl);
        mode_t equivalent = 0;
        if (::acl_equiv_mode(acl, &equivalent) != 0)
            made.acl = aclText(acl);
    }
    ::acl_free(acl);
    return made;
}

int give(int file, const Attributes& asked, mode_t& mode)
{
    const AccountList::Scope oneReading;
    struct stat own
    {
    };
    if (::fstat(file, &own) != 0)
        return errno;
    const uid_t owner = asked.owner == uid_t(-1) ? own.st_uid : asked.owner;
    const gid_t group = asked.group == gid_t(-1) ? own.st_gid : asked.group;
    if (owner != own.st_uid || group != own.st_gid) {
        // Refused quietly where the user may not: only root gives a file away, and a member may
        // give it a group of theirs.
        if (attributeCall(AttributeCall::Owner, file, [&] { return ::fchown(file, owner, group); }) != 0 &&
            group != own.st_gid)
            (void)attributeCall(AttributeCall::Owner, file, [&] { return ::fchown(file, uid_t(-1), group); });
        if (::fstat(file, &own) != 0)
            return errno;
    }
    QByteArray list = asked.acl;
    if (own.st_uid != owner || own.st_gid != group) {
        Attributes wanted = asked;
        wanted.mode = mode;
        list = listForAnother(wanted, own.st_uid, own.st_gid, mode);
    } else if (list.isEmpty()) {
        // The list asked, or none beyond the mode: not the entries the file took from its folder's
        // default list when it was made private.
        if (acl_t made = aclOf(file, ACL_TYPE_ACCESS)) {
            mode_t equivalent = 0;
            if (::acl_equiv_mode(made, &equivalent) != 0) {
                acl_t plain = ::acl_from_mode(mode & 0777);
                list = plain ? aclText(plain) : QByteArray("u::---,g::---,o::---");
                ::acl_free(plain);
            }
            ::acl_free(made);
        }
    }
    if (!list.isEmpty()) {
        acl_t acl = ::acl_from_text(list.constData());
        int err =
            acl ? attributeCall(AttributeCall::Acl, file, [&] { return ::acl_set_fd(file, acl); }) : EINVAL;
        if (acl)
            ::acl_free(acl);
        // Without its list, the file lets nobody do more than the list let them.
        if (err != 0 && (cannotKeep(err) || !acl)) {
            mode = (mode & ~mode_t(0777)) | narrowestModeOf(list, mode, own.st_gid);
            err = 0;
        }
        if (err != 0)
            return err;
    }
    const int err = attributeCall(AttributeCall::Mode, file, [&] { return ::fchmod(file, mode); });
    return err == 0 || cannotKeep(err) ? 0 : err;
}

unsigned accessOf(uid_t uid, const Attributes& a)
{
    const std::optional<Entries> e = entriesOf(a);
    if (!e)
        return 0;
    if (uid == a.owner)
        return e->owner;
    for (const auto& [id, bits] : e->users)
        if (id == uid)
            return bits;
    bool member = false;
    unsigned bits = 0;
    for (const gid_t gid : groupsOf(uid)) {
        if (gid == a.group) {
            member = true;
            bits |= e->group;
        }
        for (const auto& [id, groupBits] : e->groups) {
            if (id == gid) {
                member = true;
                bits |= groupBits;
            }
        }
    }
    return member ? bits : e->other;
}

bool userMay(uid_t uid, const Attributes& a, unsigned bits)
{
    return uid == 0 || (uid != uid_t(-1) && uid == a.owner) || (accessOf(uid, a) & bits) == bits;
}

bool within(const Attributes& a, const Attributes& b, unsigned bit)
{
    const AccountList::Scope oneReading;
    const std::optional<Entries> ea = entriesOf(a), eb = entriesOf(b);
    if (!ea || !eb)
        return false;
    // b's group entries: whoever is in one of them is judged by them, never by b's others' bits.
    std::vector<std::pair<unsigned, unsigned>> bGroups = eb->groups;
    bGroups.emplace_back(b.group, eb->group);
    const bool everyGroupMay =
        std::all_of(bGroups.begin(), bGroups.end(), [&](const auto& g) { return (g.second & bit) != 0; });
    const auto isGroupOfA = [&](unsigned gid) {
        return gid == a.group || std::any_of(ea->groups.begin(), ea->groups.end(),
                                             [&](const auto& g) { return g.first == gid; });
    };
    // The members of a group of a may be in any of b's groups, or in none: unless b names the group
    // itself, every one of them and its others' bits must let them.
    const auto groupMay = [&](unsigned gid) {
        for (const auto& [id, bits] : bGroups)
            if (id == gid && (bits & bit))
                return true;
        return everyGroupMay && (eb->other & bit);
    };
    // a's owner counts whatever its bits say: they are the owner's to change.
    if (a.owner != uid_t(-1) && !userMay(a.owner, b, bit))
        return false;
    for (const auto& [id, bits] : ea->users)
        if ((bits & bit) && !userMay(id, b, bit))
            return false;
    // A user b names and shuts out may not be let in by a, through its groups or others' bits.
    for (const auto& [id, bits] : eb->users)
        if (!userMay(id, b, bit) && userMay(id, a, bit))
            return false;
    if ((ea->group & bit) && !groupMay(a.group))
        return false;
    for (const auto& [id, bits] : ea->groups)
        if ((bits & bit) && !groupMay(id))
            return false;
    // Those a judges by its others' bits: b's others' bits let them, and a group of b that shuts its
    // members out is one of a's, so that a judges them by it.
    if (!(ea->other & bit))
        return true;
    if (!(eb->other & bit))
        return false;
    return std::all_of(bGroups.begin(), bGroups.end(),
                       [&](const auto& g) { return (g.second & bit) || isGroupOfA(g.first); });
}

} // namespace FileAttributes
