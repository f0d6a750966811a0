#include "TempFileHelper.h"

#include "base/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

QVariant TempFileHelper::CreateTemporaryFile(const QString& prefix)
{
    return QVariant(GetTempFileWithPrefix(prefix));
}

QString TempFileHelper::GetTempFileWithPrefix(const QString& prefix)
{
    const QString folder = SystemInfo::get().tempFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    // Only letters and digits of the prefix reach the name, so it cannot lead out of the folder.
    QString start = prefix.left(3);
    for (QChar& c : start) {
        if (!c.isLetterOrNumber())
            c = QLatin1Char('_');
    }
    QTemporaryFile file(QDir(folder).filePath(start + QStringLiteral("XXXXXX.tmp")));
    file.setAutoRemove(false);
    if (!file.open())
        return {};
    const QString name = QFileInfo(file.fileName()).absoluteFilePath();
    file.close();
    return name;
}
