/*
 * Serves a single flat folder of files held in memory as a real mount, by speaking the kernel's
 * FUSE protocol on /dev/fuse without a library. The constructor opens the device, mounts it and
 * starts a thread; that thread reads one request at a time, and handle works on the shared store
 * under its lock and sends the answer through reply. The store knows files by name while the
 * kernel knows them by number, so two maps tie the two together. Unmounting ends the thread before
 * the device is closed.
 */
#include "TinyFuse.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Announced to the kernel as the largest write and also used to size the read buffer, which must
// hold such a write together with its headers.
constexpr quint32 kMaxWrite = 128 * 1024;

struct timespec now()
{
    struct timespec t
    {
    };
    ::clock_gettime(CLOCK_REALTIME, &t);
    return t;
}

} // namespace

TinyFuse::TinyFuse(const QString& at, std::shared_ptr<Store> store, const QByteArray& source,
                   quint64 firstNumber)
    : m_at(QFile::encodeName(at)), m_store(std::move(store)), m_next(firstNumber)
{
    // Non-blocking, so that a read finding nothing returns to the loop, where m_stop is checked,
    // instead of hanging.
    m_fd = ::open("/dev/fuse", O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    const QByteArray options = "fd=" + QByteArray::number(m_fd) +
                               ",rootmode=40000,user_id=" + QByteArray::number(::getuid()) +
                               ",group_id=" + QByteArray::number(::getgid());
    // The kernel picks the file system by the part before the dot; the rest is only a subtype.
    // Mounting does not wait for the first request to be answered, so the thread can start
    // afterwards.
    if (::mount(source.constData(), m_at.constData(), "fuse.zltest", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        // Read before close, which may overwrite errno.
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_mounted = true;
    m_thread = std::thread([this] { serve(); });
}

TinyFuse::~TinyFuse()
{
    unmount();
}

// May be called again, as the destructor does: each step checks whether there is still something
// to undo. The caller must not hold the store's lock, since the thread may be waiting for it in
// handle and the join would then never end.
void TinyFuse::unmount()
{
    // Detached, so that files still open do not make the unmount fail as busy.
    if (m_mounted)
        ::umount2(m_at.constData(), MNT_DETACH);
    m_mounted = false;
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    // The last handle on the device gone, the connection ends: whatever still holds one of its
    // files gets an error rather than waiting.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void TinyFuse::serve()
{
    // Made of 64-bit words so that the request headers are aligned.
    std::vector<quint64> buffer((kMaxWrite + 65536) / sizeof(quint64));
    while (!m_stop) {
        struct pollfd p
        {
            m_fd, POLLIN, 0
        };
        // Waits 20 ms at most, which bounds how long a stop goes unnoticed.
        if (::poll(&p, 1, 20) <= 0)
            continue;
        const ssize_t n = ::read(m_fd, buffer.data(), buffer.size() * sizeof(quint64));
        // ENOENT means that the request was withdrawn before it could be read, so the connection
        // is still good.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT))
            continue;
        // The cast keeps the comparison signed; otherwise a failed read's -1 would count as a huge
        // size and be handled as a request.
        if (n < ssize_t(sizeof(fuse_in_header)))
            return; // unmounted
        handle(reinterpret_cast<const char*>(buffer.data()), size_t(n));
    }
}

void TinyFuse::reply(quint64 unique, int error, const void* data, size_t size)
{
    // Header and data go out in one write, because the kernel takes each write as one whole
    // answer. Callers pass a positive errno, which the protocol wants negated.
    std::vector<char> out(sizeof(fuse_out_header) + size);
    fuse_out_header header{};
    header.len = quint32(out.size());
    header.error = -error;
    header.unique = unique;
    std::memcpy(out.data(), &header, sizeof header);
    if (size)
        std::memcpy(out.data() + sizeof header, data, size);
    if (::write(m_fd, out.data(), out.size()) < 0)
        return; // the mount is gone
}

void TinyFuse::handle(const char* request, size_t size)
{
    fuse_in_header in{};
    std::memcpy(&in, request, sizeof in);
    const char* arg = request + sizeof in;
    const size_t argSize = size - sizeof in;
    // Held until the answer is sent, so a test that takes the lock sees each request either done
    // or not begun.
    std::lock_guard<std::mutex> locked(m_store->lock);
    auto& files = m_store->files;

    // Numbers are raised before use: starting from 1, the first file gets 2, clear of the root's
    // 1. Both maps must change together.
    const auto numberOf = [&](const std::string& name) {
        auto it = m_numbers.find(name);
        if (it != m_numbers.end())
            return it->second;
        const quint64 number = ++m_next;
        m_numbers[name] = number;
        m_names[number] = name;
        return number;
    };
    // Throws for a number without a file, which would end the process from this thread; callers
    // check with fileOf or have just found or made the file.
    const auto attrOf = [&](quint64 node) {
        fuse_attr a{};
        a.ino = node;
        a.uid = ::getuid();
        a.gid = ::getgid();
        a.blksize = 4096;
        if (node == FUSE_ROOT_ID) {
            a.mode = S_IFDIR | 0755;
            a.nlink = 2;
            return a;
        }
        const File& f = files.at(m_names.at(node));
        if (f.owner != uid_t(-1))
            a.uid = f.owner;
        a.mode = S_IFREG | (m_store->everyFile ? m_store->everyFile : f.mode);
        a.nlink = 1;
        a.size = f.bytes.size();
        // Counted in units of 512 bytes, rounded up: 513 bytes give 2.
        a.blocks = (a.size + 511) / 512;
        a.mtime = quint64(f.modified.tv_sec);
        a.mtimensec = quint32(f.modified.tv_nsec);
        a.ctime = quint64(f.changed.tv_sec);
        a.ctimensec = quint32(f.changed.tv_nsec);
        a.atime = a.mtime;
        a.atimensec = a.mtimensec;
        return a;
    };
    // Null for the root too, as it has no name in the map, and for a number whose file has left
    // the store.
    const auto fileOf = [&](quint64 node) -> File* {
        const auto name = m_names.find(node);
        if (name == m_names.end())
            return nullptr;
        const auto it = files.find(name->second);
        return it == files.end() ? nullptr : &it->second;
    };
    const auto entry = [&](const std::string& name) {
        // The validity times stay zero, so the kernel asks again instead of trusting its cache,
        // and changes a test makes in the store show.
        fuse_entry_out e{};
        e.nodeid = numberOf(name);
        e.attr = attrOf(e.nodeid);
        reply(in.unique, 0, &e, sizeof e);
    };

    switch (in.opcode) {
    case FUSE_INIT: {
        fuse_init_out out{};
        out.major = FUSE_KERNEL_VERSION;
        out.minor = FUSE_KERNEL_MINOR_VERSION;
        out.max_readahead = 0;
        out.max_write = kMaxWrite;
        reply(in.unique, 0, &out, sizeof out);
        return;
    }
    case FUSE_LOOKUP: {
        const std::string name(arg);
        if (in.nodeid != FUSE_ROOT_ID || !files.count(name))
            return reply(in.unique, ENOENT);
        return entry(name);
    }
    // Forgetting takes no answer by protocol, and an interrupt may be ignored: the request it
    // concerns is answered as usual.
    case FUSE_FORGET:
    case FUSE_BATCH_FORGET:
    case FUSE_INTERRUPT:
        return;
    case FUSE_GETATTR: {
        if (in.nodeid != FUSE_ROOT_ID && !fileOf(in.nodeid))
            return reply(in.unique, ENOENT);
        fuse_attr_out out{};
        out.attr = attrOf(in.nodeid);
        return reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_SETATTR: {
        fuse_setattr_in set{};
        std::memcpy(&set, arg, std::min(argSize, sizeof set));
        // Refused before anything is touched, so a size or time sent along is not applied either.
        if (set.valid & (FATTR_MODE | FATTR_UID | FATTR_GID))
            return reply(in.unique, ENOSYS);
        File* f = fileOf(in.nodeid);
        if (!f)
            return reply(in.unique, in.nodeid == FUSE_ROOT_ID ? EPERM : ENOENT);
        if (set.valid & FATTR_SIZE)
            f->bytes.resize(set.size);
        if (set.valid & FATTR_MTIME)
            f->modified = {time_t(set.mtime), long(set.mtimensec)};
        // The kernel may set this flag together with the one above; coming second, the current
        // time wins.
        if (set.valid & FATTR_MTIME_NOW)
            f->modified = now();
        f->changed = now();
        fuse_attr_out out{};
        out.attr = attrOf(in.nodeid);
        return reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_CREATE: {
        fuse_create_in create{};
        std::memcpy(&create, arg, sizeof create);
        const std::string name(arg + sizeof create);
        if (in.nodeid != FUSE_ROOT_ID)
            return reply(in.unique, ENOENT);
        // Makes the file or takes over one of that name, which loses its bytes but keeps its
        // owner.
        File& f = files[name];
        f.bytes.clear();
        f.mode = create.mode & 07777;
        f.modified = f.changed = now();
        // The kernel expects the lookup's answer with the open's directly behind it.
        struct
        {
            fuse_entry_out entry;
            fuse_open_out open;
        } out{};
        out.entry.nodeid = numberOf(name);
        out.entry.attr = attrOf(out.entry.nodeid);
        out.open.fh = out.entry.nodeid;
        return reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_OPEN:
    case FUSE_OPENDIR: {
        if (in.nodeid != FUSE_ROOT_ID && !fileOf(in.nodeid))
            return reply(in.unique, ENOENT);
        fuse_open_in open{};
        std::memcpy(&open, arg, std::min(argSize, sizeof open));
        if (File* f = fileOf(in.nodeid); f && (open.flags & O_TRUNC)) {
            f->bytes.clear();
            f->modified = f->changed = now();
        }
        fuse_open_out out{};
        out.fh = in.nodeid;
        return reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_READ: {
        fuse_read_in read{};
        std::memcpy(&read, arg, sizeof read);
        const File* f = fileOf(in.nodeid);
        if (!f)
            return reply(in.unique, ENOENT);
        // Clamped to the file: of 100 bytes, a read of 4096 at 90 gives 10, and one at 200 gives
        // none, which reads as the end.
        const size_t from = std::min<size_t>(read.offset, f->bytes.size());
        const size_t count = std::min<size_t>(read.size, f->bytes.size() - from);
        return reply(in.unique, 0, f->bytes.data() + from, count);
    }
    case FUSE_WRITE: {
        fuse_write_in write{};
        std::memcpy(&write, arg, sizeof write);
        File* f = fileOf(in.nodeid);
        if (!f)
            return reply(in.unique, ENOENT);
        // Plays a medium that fails from badFrom on. With 1000 there, 200 bytes at 900 are cut to
        // 100 and reported as such; a write starting at 1000 gets EIO.
        if (m_names.at(in.nodeid) == m_store->badFile && write.offset + write.size > m_store->badFrom) {
            if (write.offset >= m_store->badFrom)
                return reply(in.unique, EIO);
            write.size = quint32(m_store->badFrom - write.offset);
        }
        if (f->bytes.size() < write.offset + write.size)
            f->bytes.resize(write.offset + write.size);
        std::memcpy(f->bytes.data() + write.offset, arg + sizeof write, write.size);
        f->modified = f->changed = now();
        fuse_write_out out{};
        out.size = write.size;
        return reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_READDIR: {
        fuse_read_in read{};
        std::memcpy(&read, arg, sizeof read);
        std::vector<char> out;
        quint64 index = 0;
        for (const auto& [name, file] : files) {
            ++index;
            // The offset is the index of the last entry the kernel took, as given in d.off: 2
            // resumes with the third file.
            if (index <= read.offset)
                continue;
            // Records are padded to 8 bytes: a name of 5 letters needs 24 + 5 = 29 and takes 32.
            const size_t length = FUSE_DIRENT_ALIGN(FUSE_NAME_OFFSET + name.size());
            // What does not fit is left for the next call, which brings the last offset back.
            if (out.size() + length > read.size)
                break;
            std::vector<char> record(length, 0);
            fuse_dirent d{};
            d.ino = numberOf(name);
            d.off = index;
            d.namelen = quint32(name.size());
            d.type = DT_REG;
            std::memcpy(record.data(), &d, sizeof d);
            std::memcpy(record.data() + FUSE_NAME_OFFSET, name.data(), name.size());
            out.insert(out.end(), record.begin(), record.end());
        }
        return reply(in.unique, 0, out.data(), out.size());
    }
    case FUSE_RENAME:
    case FUSE_RENAME2: {
        const size_t fixed = in.opcode == FUSE_RENAME ? sizeof(fuse_rename_in) : sizeof(fuse_rename2_in);
        const std::string from(arg + fixed);
        // The two names follow the fixed part, each ended by a zero byte. The fixed part differs
        // in size between the two requests, so a wrong one would shift both names.
        const std::string to(arg + fixed + from.size() + 1);
        const auto it = files.find(from);
        if (it == files.end())
            return reply(in.unique, ENOENT);
        File moved = it->second;
        files.erase(it);
        moved.changed = now();
        files[to] = moved;
        // The node keeps its number under its new name; the one it replaced is gone.
        const quint64 number = numberOf(from);
        m_numbers.erase(from);
        // Without this, a handle still open on the replaced file would reach the new one's bytes
        // through the old number.
        if (const auto old = m_numbers.find(to); old != m_numbers.end())
            m_names.erase(old->second);
        m_numbers[to] = number;
        m_names[number] = to;
        return reply(in.unique, 0);
    }
    case FUSE_UNLINK: {
        const std::string name(arg);
        // The number stays in both maps: an open handle then gets ENOENT, and a file made again
        // under this name gets the same number.
        if (!files.erase(name))
            return reply(in.unique, ENOENT);
        return reply(in.unique, 0);
    }
    case FUSE_STATFS: {
        fuse_statfs_out out{};
        // Fixed figures, whatever the store holds: 1048576 blocks of 4096 bytes, so 4 GiB, all
        // free.
        out.st.blocks = out.st.bfree = out.st.bavail = 1 << 20;
        out.st.files = out.st.ffree = 1 << 20;
        out.st.bsize = out.st.frsize = 4096;
        out.st.namelen = 255;
        return reply(in.unique, 0, &out, sizeof out);
    }
    case FUSE_FLUSH:
    case FUSE_RELEASE:
    case FUSE_RELEASEDIR:
    case FUSE_FSYNC:
    case FUSE_DESTROY:
        return reply(in.unique, 0);
    default: // extended attributes, access, fsync of the folder, links, ...: not here
        // For several of these, such as access and extended attributes, the kernel remembers
        // ENOSYS and stops asking.
        return reply(in.unique, ENOSYS);
    }
}
