#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The text of a document as the program saved it: UTF-16 with its mark, else UTF-8. Empty when the
// file cannot be read.
inline QString savedText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    return QString::fromUtf8(bytes);
}
