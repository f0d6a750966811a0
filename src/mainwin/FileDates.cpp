/*
 * Turns a file's modification time into text that can be compared for equality: the name is made
 * native, the system is asked, and the milliseconds are formatted.
 */
#include "FileDates.h"

#include "files/LocalFs.h"

#include <QDateTime>

#include <sys/stat.h>

QString FileDates::GetFileDateLastModified(const QString& sFile)
{
    return fileDate(LocalFs::nativePath(sFile));
}

QString FileDates::fileDate(const QString& path)
{
    struct stat st
    {
    };
    // Asked through the name's own bytes, which need not be UTF-8.
    if (path.isEmpty() || ::stat(LocalFs::encodeName(path).constData(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    // Nanoseconds are cut, not rounded: 12 s and 345999999 ns give 12345 ms.
    return dateOfMSecs(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
}

QString FileDates::dateOfMSecs(qint64 ms)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    return t.isValid() ? t.toString(Qt::ISODateWithMs) : QString();
}
