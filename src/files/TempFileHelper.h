#pragma once

#include <QString>
#include <QVariant>

// Makes new, empty files with unique names in the system's temporary folder. The caller owns and
// deletes them.
class TempFileHelper
{
public:
    // The full name of the new file, or an empty text when the folder or the file cannot be made.
    // The name begins with the first three characters of the prefix.
    QVariant CreateTemporaryFile(const QString& prefix);

private:
    QString GetTempFileWithPrefix(const QString& prefix);
};
