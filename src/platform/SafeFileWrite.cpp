#include "SafeFileWrite.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace SafeFileWrite {

bool replaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        // Dropping the unfinished file leaves the target untouched.
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // A buffered write reports success before anything reaches the disk, and a failed flush inside
    // commit() does not stop the rename: each step is checked here before the commit.
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    if (!file.flush())
        return fail(file.errorString());
    // Some file systems report a full disk only when the data is synced.
    if (::fsync(file.handle()) != 0) {
        const int err = errno;
        return fail(QString::fromLocal8Bit(std::strerror(err)));
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

bool canReplace(const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.cancelWriting(); // the unfinished file goes with the object
    return true;
}

} // namespace SafeFileWrite
