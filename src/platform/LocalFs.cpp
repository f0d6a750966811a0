#include "LocalFs.h"

#include <QDir>

QString LocalFs::nativePath(const QString& address)
{
    QString path = address.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    // A server path ("\\server\share") would read as the local root here: not ours to look at.
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")))
        return {};
    return path;
}

QFileInfo LocalFs::info(const QString& address)
{
    const QString path = nativePath(address);
    return path.isEmpty() ? QFileInfo() : QFileInfo(path);
}

bool LocalFs::fileExists(const QString& address)
{
    const QFileInfo fi = info(address);
    return !fi.filePath().isEmpty() && fi.exists() && !fi.isDir();
}

bool LocalFs::folderExists(const QString& address)
{
    const QFileInfo fi = info(address);
    return !fi.filePath().isEmpty() && fi.isDir();
}
