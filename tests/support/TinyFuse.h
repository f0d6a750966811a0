#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>
#include <time.h>

// A file system in user space of the test's own, served by a thread of the test through /dev/fuse,
// as a stick or a share reached through FUSE is: one folder of regular files kept in a Store. It
// refuses every change of mode, owner and group (ENOSYS) and has no extended attributes, hence no
// access control lists. Each mount numbers its files afresh, and the Store outlives a mount, so
// that the same files can be mounted again.
class TinyFuse
{
public:
    struct File
    {
        std::string bytes;
        mode_t mode = 0;
        struct timespec modified
        {
        };
        struct timespec changed
        {
        };
        uid_t owner = uid_t(-1); // -1: the user the test runs as
    };
    struct Store
    {
        std::mutex lock;
        std::map<std::string, File> files;
        // The mode every file has whatever it is made with (a file system without permissions of
        // its own, as FAT); 0: the mode it was made with.
        mode_t everyFile = 0;
        // A bad spot under the file named: writes to it take what lies before byte badFrom and fail
        // from there on (EIO), as on a worn stick.
        std::string badFile;
        quint64 badFrom = 0;
    };

    // Mounts the store at the folder at, as the file system source names; the files' numbers start
    // at firstNumber. mounted() says whether the system allowed it.
    TinyFuse(const QString& at, std::shared_ptr<Store> store, const QByteArray& source, quint64 firstNumber);
    ~TinyFuse();
    TinyFuse(const TinyFuse&) = delete;
    TinyFuse& operator=(const TinyFuse&) = delete;

    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    // As `umount -l`, and the serving ended: what still holds a file of it finds it gone.
    void unmount();

private:
    void serve();
    void handle(const char* request, size_t size);
    void reply(quint64 unique, int error, const void* data = nullptr, size_t size = 0);

    QByteArray m_at;
    std::shared_ptr<Store> m_store;
    int m_fd = -1;
    bool m_mounted = false;
    QString m_error;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    // The numbers of this mount: file name by node number and back.
    std::map<quint64, std::string> m_names;
    std::map<std::string, quint64> m_numbers;
    quint64 m_next;
};
