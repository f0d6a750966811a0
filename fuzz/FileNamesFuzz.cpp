// File names are bytes from the file system: whatever they hold, the text a page keeps for one
// must give back exactly those bytes, so that its link opens that file and no other. The text is
// one a page can hold: saved as a link's address and read again, it is the same text.
#include "files/LocalFs.h"
#include "xml/XmlDocument.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The name as a link's address in a saved page, read back.
QString throughPage(const QString& name)
{
    XmlDocument doc;
    if (!doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><MapPage/>")))
        std::abort();
    XmlNode link = doc.documentElement().appendElement(QStringLiteral("Link"));
    link.appendElement(QStringLiteral("Address")).setText(name);
    link.setAttribute(QStringLiteral("href"), name);
    XmlDocument back;
    if (!back.loadBytes(doc.toBytes()))
        std::abort();
    const XmlNode read = back.documentElement().firstChildElement(QStringLiteral("Link"));
    const QString text = read.firstChildElement(QStringLiteral("Address")).text();
    if (read.attribute(QStringLiteral("href")) != text)
        std::abort();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray name(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = LocalFs::decodeName(name);
    if (LocalFs::encodeName(text) != name)
        std::abort();
    // A text already decoded stays as it is through another round.
    if (LocalFs::decodeName(LocalFs::encodeName(text)) != text)
        std::abort();
    // No name holds a NUL; any other survives a page, and a name as Qt or a typing user gives it
    // is made storable without naming other bytes (the escape range itself stays ambiguous there).
    if (name.contains('\0'))
        return 0;
    if (throughPage(text) != text || LocalFs::storableName(text) != text)
        std::abort();
    const QString typed = QString::fromUtf8(name);
    bool escapeRange = false;
    for (const QChar c : typed)
        escapeRange = escapeRange || (c.unicode() >= 0xEF00 && c.unicode() <= 0xEFFF);
    if (typed.toUtf8() == name && !escapeRange && LocalFs::encodeName(LocalFs::storableName(typed)) != name)
        std::abort();
    return 0;
}
