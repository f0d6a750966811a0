// Reads bytes as a settings document through the reading cursor, writes the values it found into a
// new settings document and reads them back: they must come back identically, but for the
// characters XML forbids. The same bytes as custom XML must be judged alike by the validation and
// by appending them as a fragment.
#include "base/ZlError.h"
#include "xml/CSimpleXML.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

using Values = std::vector<std::pair<QString, QString>>;

[[noreturn]] void fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(detail));
    std::abort();
}

// The header the reader would activate: the first element below the node after the first one.
QString headerName(CSimpleXML& doc)
{
    const XmlNode first = doc.document().node().firstChild();
    const XmlNode root = first ? first.nextSibling() : XmlNode();
    const XmlNode header = root ? root.firstChildElement() : XmlNode();
    return header ? header.name() : QString();
}

Values readValues(CSimpleXML& doc, const QString& header, const QStringList& names)
{
    Values out;
    doc.ActivateHeaderElement(header);
    for (qsizetype i = 0; i < names.size(); ++i)
        out.emplace_back(names[i], i == 0 ? doc.GetFirstHeaderSubElement(names[i])
                                          : doc.GetNextHeaderSubElement(names[i]));
    return out;
}

void checkValidation(const QByteArray& bytes)
{
    const QString custom = QString::fromUtf8(bytes);
    XmlDocument doc;
    XmlNode holder = doc.node().appendElement(QStringLiteral("test"));
    if (CSimpleXML::SimpleValidation(custom) != holder.appendFragment(custom))
        fail("validation and fragment disagree", custom);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    checkValidation(bytes);

    CSimpleXML in;
    if (!in.document().loadBytes(bytes))
        return 0;
    const QString header = headerName(in);
    if (header.isEmpty())
        return 0;
    const XmlNode first = in.document().node().firstChild();
    const XmlNode root = first.nextSibling();
    QStringList names;
    for (XmlNode c = root.firstChildElement(header).firstChild(); c; c = c.nextSibling())
        if (c.isElement())
            names << c.name();
    Values values = readValues(in, header, names);

    CSimpleXML out;
    try {
        out.CreateDocAndHeaderElement(root.name(), header);
        for (const auto& [name, value] : values)
            out.CreateHeaderSubElement(name, value);
    } catch (const ZlError&) {
        return 0; // a name the parser took that this program does not write
    }
    // A written value has none of the characters XML forbids.
    for (auto& [name, value] : values)
        value = xmlWritableText(value);
    CSimpleXML back;
    if (!back.document().loadBytes(out.document().toBytes()))
        fail("written settings do not load", back.document().parseError());
    const Values again = readValues(back, header, names);
    if (again != values)
        fail("values changed", out.document().xml());
    return 0;
}
