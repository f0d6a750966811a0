/*
 * Resolves a path by holding an O_PATH handle on the current folder and opening each next name
 * relative to it. Names still to be walked wait in a queue; a link's text goes to its front, so it
 * is resolved before whatever followed the link. Folders entered, links followed and the end
 * reached are recorded as steps that refer to one another by index. A failed walk keeps its steps,
 * the folder it had got to and the unwalked names, from which absentPath() builds a full name.
 */
#include "PathWalk.h"

#include "HandlePath.h"
#include "WhoMayChange.h"

#include <QByteArrayList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <deque>

#include <fcntl.h>
#include <unistd.h>

namespace {

// As the system: at most this many links on one walk.
constexpr int kMostLinks = 40;

// Whether the system keeps links in sticky folders everyone may write from being followed by others
// (fs.protected_symlinks); where it cannot be read, it does.
bool linksProtected()
{
    char c = '1';
    const int fd = ::open("/proc/sys/fs/protected_symlinks", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        if (::read(fd, &c, 1) != 1)
            c = '1';
        ::close(fd);
    }
    return c != '0';
}

void pushFront(std::deque<QByteArray>& names, const QByteArray& path)
{
    // Empty parts are kept: "b/" splits into "b" and "", and that trailing empty part is how the
    // walk knows that b must be a folder. Pushing in reverse leaves the names in reading order.
    const QByteArrayList parts = path.split('/');
    for (auto it = parts.crbegin(); it != parts.crend(); ++it)
        names.push_front(*it);
}

} // namespace

PathWalk PathWalk::walk(const QByteArray& path, int from)
{
    PathWalk w;
    int current = -1; // the step of the folder `at` holds
    std::deque<QByteArray> names;
    // Reads names and current as they stand at the moment of failure: failing on b in "a/b/c"
    // leaves the rest "b/c" and the step of a as the one reached.
    const auto fail = [&](int error, const QByteArray& name = {}) {
        w.m_error = error;
        w.m_end.reset();
        w.m_reached = current;
        w.m_rest = name;
        for (const QByteArray& n : names)
            w.m_rest += '/' + n;
        return w;
    };
    if (path.isEmpty() || path.contains('\0'))
        return fail(ENOENT);
    // PATH_MAX counts the terminating null, so a path of exactly that many bytes is already too
    // long.
    if (path.size() >= PATH_MAX)
        return fail(ENAMETOOLONG);

    FileHandle at;
    // A step of what a handle holds: 0, or the error met naming it (a path the system cannot name).
    const auto held = [&w](Step::Kind kind, int fd, const struct stat& st, int in) {
        Step s;
        s.kind = kind;
        s.st = st;
        s.path = HandlePath::nameOf(fd);
        if (s.path.isEmpty())
            return errno ? errno : ENAMETOOLONG;
        s.in = in;
        s.accessList = WhoMayChange::hasAccessList(HandlePath::of(fd));
        w.m_steps.push_back(s);
        return 0;
    };
    // at and current change only once the step is recorded, so they name the same folder even
    // after a failure here.
    const auto enter = [&](FileHandle next, const struct stat& st, int in) {
        if (const int e = held(Step::Kind::Folder, next.get(), st, in))
            return e;
        current = int(w.m_steps.size()) - 1;
        at = std::move(next);
        return 0;
    };
    const auto openRoot = [&]() {
        FileHandle root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        struct stat st
        {
        };
        if (!root.isOpen() || ::fstat(root.get(), &st) != 0)
            return errno ? errno : EIO;
        return enter(std::move(root), st, -1);
    };
    if (path.startsWith('/') || from < 0) {
        if (!path.startsWith('/'))
            return fail(EINVAL);
        if (const int e = openRoot())
            return fail(e);
    } else {
        // A duplicate, so that the walk can close its handle while from stays open for the caller.
        FileHandle start(::fcntl(from, F_DUPFD_CLOEXEC, 0));
        struct stat st
        {
        };
        if (!start.isOpen() || ::fstat(start.get(), &st) != 0)
            return fail(errno);
        if (!S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
        if (const int e = enter(std::move(start), st, -1))
            return fail(e);
    }

    pushFront(names, path);
    int links = 0;
    while (true) {
        while (!names.empty() && (names.front().isEmpty() || names.front() == ".")) {
            // As the system: "." is looked up in its folder, which must let the user search it.
            if (names.front() == "." &&
                !FileHandle(::openat(at.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC)).isOpen())
                return fail(errno);
            names.pop_front();
        }
        if (names.empty()) {
            // The walk ends on the folder it has got to ("/", "a/..", "a/.").
            FileHandle end(::fcntl(at.get(), F_DUPFD_CLOEXEC, 0));
            if (!end.isOpen())
                return fail(errno);
            // The end is the current folder itself, so folder() gives that same folder here, not
            // its parent.
            Step s = w.m_steps[size_t(current)];
            s.kind = Step::Kind::End;
            s.in = current;
            w.m_steps.push_back(s);
            w.m_end = std::make_shared<FileHandle>(std::move(end));
            return w;
        }
        const QByteArray name = names.front();
        names.pop_front();
        const bool last = std::all_of(names.begin(), names.end(),
                                      [](const QByteArray& n) { return n.isEmpty() || n == "."; });
        // "name/" and "name/." name a folder; "name/." is looked up in it as well.
        const bool folderAtEnd = last && !names.empty();
        const bool dotAtEnd = std::find(names.begin(), names.end(), ".") != names.end();
        struct stat st
        {
        };
        if (name == "..") {
            // The parent is asked of the folder held, not cut from the text: after a followed
            // link, ".." leads to the parent of the link's target.
            FileHandle up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up.isOpen() || ::fstat(up.get(), &st) != 0)
                return fail(errno, name);
            if (const int e = enter(std::move(up), st, -1))
                return fail(e);
            continue;
        }
        FileHandle next(::openat(at.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.isOpen() || ::fstat(next.get(), &st) != 0)
            return fail(errno, name);
        if (S_ISLNK(st.st_mode)) {
            // The fortieth link is still followed; the next one fails.
            if (++links > kMostLinks)
                return fail(ELOOP);
            const struct stat& holder = w.m_steps[size_t(current)].st;
            // The system may follow a link in a sticky folder everyone may write only for the link's
            // owner or the folder's.
            if ((holder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) && st.st_uid != ::geteuid() &&
                st.st_uid != holder.st_uid && linksProtected())
                return fail(EACCES);
            char buf[PATH_MAX + 1];
            const ssize_t n = ::readlinkat(next.get(), "", buf, sizeof buf - 1);
            if (n <= 0)
                return fail(n == 0 ? ENOENT : errno, name);
            Step s;
            s.kind = Step::Kind::Link;
            s.st = st;
            // in and holder refer into m_steps, and push_back may move its elements, so the path
            // is completed before the step is added.
            const QByteArray& in = w.m_steps[size_t(current)].path;
            s.path = (in.endsWith('/') ? in : in + '/') + name;
            if (s.path.size() >= PATH_MAX)
                return fail(ENAMETOOLONG);
            s.in = current;
            w.m_steps.push_back(s);
            // A relative target goes on from the folder holding the link, since at is unchanged;
            // an absolute one restarts at the root.
            pushFront(names, QByteArray(buf, int(n)));
            if (buf[0] == '/') {
                if (const int e = openRoot())
                    return fail(e);
            }
            continue;
        }
        if ((!last || folderAtEnd) && !S_ISDIR(st.st_mode))
            return fail(ENOTDIR);
        // With "name/." the folder is entered so that the "." is looked up in it on the next
        // round; with "name/" it becomes the end directly, standing in the current folder.
        if (!last || dotAtEnd) {
            if (const int e = enter(std::move(next), st, current))
                return fail(e);
            continue;
        }
        if (const int e = held(Step::Kind::End, next.get(), st, current))
            return fail(e);
        w.m_end = std::make_shared<FileHandle>(std::move(next));
        return w;
    }
}

QByteArray PathWalk::absentPath() const
{
    // Needs a walk that failed after entering a folder, as reached() is null otherwise. Folder
    // "/a" with rest "b/c" gives "/a/b/c"; the root already ends in a slash.
    const QByteArray& in = reached()->path;
    return (in.endsWith('/') ? in : in + '/') + m_rest;
}
