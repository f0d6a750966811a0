#include "FileDates.h"

#include "platform/LocalFs.h"

#include <QDateTime>

QString FileDates::GetFileDateLastModified(const QString& sFile)
{
    const QFileInfo fi = LocalFs::info(sFile);
    if (fi.filePath().isEmpty() || !fi.exists() || fi.isDir())
        return {};
    const QDateTime t = fi.lastModified();
    return t.isValid() ? t.toString(Qt::ISODateWithMs) : QString();
}
