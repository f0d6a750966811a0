#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QXmlStreamReader>

// What an XML 1.0 parser that checks every character says of a document: pugixml, which the
// program reads with, takes characters that other programs refuse. Empty when it is accepted.
namespace StrictXml {

// The Char production of XML 1.0, for characters written as they are.
inline bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

inline QString errorOf(const QString& xml)
{
    for (const char32_t c : xml.toUcs4())
        if (!isXmlChar(c))
            return QStringLiteral("character U+%1 outside XML").arg(uint(c), 4, 16, QLatin1Char('0'));
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return reader.hasError() ? reader.errorString() : QString();
}

// Bytes as saved: UTF-16 LE with its mark, else UTF-8 or the single-byte encoding declared.
inline QString errorOfBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return errorOf(QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2)));
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return reader.errorString();
    return bytes.contains("ISO-8859-1") ? QString() : errorOf(QString::fromUtf8(bytes));
}

} // namespace StrictXml
