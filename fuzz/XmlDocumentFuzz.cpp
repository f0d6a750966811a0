// Loads bytes as a document; whatever loads must save and read back identically, in its declared
// encoding, in UTF-8 and in UTF-16, and each element's inner markup must be a fragment that the
// wrapper takes back unchanged. The converter that turns UTF-16 into the parser's UTF-8 must
// agree with Qt's.
#include "xml/XmlDocument.h"
#include "xml/XmlEncoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fail(const char* what, const QString& a, const QString& b)
{
    std::fprintf(stderr, "%s\n--- expected\n%s\n--- got\n%s\n", what, qPrintable(a), qPrintable(b));
    std::abort();
}

void checkReload(const XmlDocument& doc, const char* what)
{
    QString error;
    const QByteArray bytes = doc.toBytes(&error);
    if (bytes.isEmpty()) {
        if (error.isEmpty())
            fail(what, QStringLiteral("bytes or a reason"), QString());
        return;
    }
    XmlDocument back;
    if (!back.loadBytes(bytes))
        fail(what, doc.xml(), back.parseError());
    if (back.xml() != doc.xml())
        fail(what, doc.xml(), back.xml());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XmlDocument doc;
    const bool loaded =
        doc.loadBytes(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // The bytes as UTF-16 code units: the converter that feeds the parser agrees with Qt's.
    if (const size_t units = size / 2; units) {
        QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
        std::memcpy(text.data(), data, units * 2);
        if (const std::optional<size_t> utf8 =
                XmlDetail::utf8SizeOfUtf16(reinterpret_cast<const char*>(data), units)) {
            std::string out(*utf8, '\0');
            XmlDetail::writeUtf8OfUtf16(reinterpret_cast<const char*>(data), units, out.data());
            if (QByteArray::fromStdString(out) != text.toUtf8())
                fail("UTF-16 conversion", QString::fromUtf8(text.toUtf8()), QString::fromStdString(out));
        } else {
            bool surrogate = false;
            for (const QChar c : text)
                surrogate = surrogate || c.isSurrogate();
            if (!surrogate)
                fail("UTF-16 conversion refused", text, QString());
        }
    }
    if (!loaded)
        return 0;
    checkReload(doc, "declared encoding");

    // A comment holding a lone "&" sends the loader down its checked path instead of the parser's
    // own decoding; both must read the document alike.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF") &&
        !(size > 1 && (!data[0] || !data[1]))) {
        XmlDocument checked;
        const QString tail = QStringLiteral("<!--&-->");
        if (!checked.loadBytes(bytes + tail.toLatin1()))
            fail("checked path refuses", doc.xml(), checked.parseError());
        if (checked.xml() != doc.xml() + tail)
            fail("checked path differs", doc.xml() + tail, checked.xml());
    }

    const XmlNode root = doc.documentElement();
    (void)root.text();
    XmlDocument frame;
    XmlNode holder = frame.node().appendElement(QStringLiteral("holder"));
    const QString inner = root.innerXml();
    if (!holder.appendFragment(inner))
        fail("inner markup as a fragment", inner, QStringLiteral("(refused)"));
    if (holder.innerXml() != inner)
        fail("inner markup as a fragment", inner, holder.innerXml());

    doc.setDeclaredEncoding(QStringLiteral("UTF-8"));
    checkReload(doc, "UTF-8");
    doc.setDeclaredEncoding(QStringLiteral("UTF-16"));
    checkReload(doc, "UTF-16");
    return 0;
}
