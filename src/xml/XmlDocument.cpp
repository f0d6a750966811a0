/*
 * Wraps a pugixml tree for Qt callers: XmlDocument owns the tree, and XmlNode is a bare pointer
 * into it that is turned back into a pugixml handle for each call. The tree holds UTF-8, so
 * QString arguments are converted on the way in and results on the way out, while the view and
 * pointer getters hand out the tree's own bytes. Loading runs from loadFile through loadBytes and
 * parseBytes to parseDocument. Saving runs from the declared encoding through toBytes to
 * SafeFileWrite. A node or view may be used only until its document is destroyed, cleared or
 * loaded again, or the node is removed.
 */
#include "XmlDocument.h"

#include "XmlEncoding.h"
#include "XmlTree.h"
#include "XmlWellFormed.h"
#include "XmlWriter.h"
#include "base/ZlError.h"
#include "files/CheckedRead.h"
#include "files/LocalFs.h"
#include "files/SafeFileWrite.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <pugixml.hpp>
#include <string_view>

#include <sys/stat.h>

using namespace XmlDetail;

namespace {

QString q(const pugi::char_t* s)
{
    return xmlUtf8ToString(s);
}

std::string u8(const QString& s)
{
    return s.toStdString();
}

// XML cannot hold a NUL or an unpaired surrogate; the parser's strings would cut or replace them.
const char* unstorable(const QString& s)
{
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c.unicode() == 0)
            return "A NUL character cannot be stored in an XML document";
        // A valid pair is stepped over as a whole; otherwise its low half would reach the test
        // below and be refused as unpaired.
        if (c.isHighSurrogate() && i + 1 < n && s[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return "An unpaired surrogate cannot be stored in an XML document";
    }
    return nullptr;
}

// Setters call this before they touch the tree, so a refused text leaves the node as it was.
void checkStorable(const QString& s)
{
    if (const char* why = unstorable(s))
        throw ZlError(5, QString::fromLatin1(why));
}

// Calls f with a text as NUL-terminated UTF-8 and its length; short texts stay on the stack.
template <class F> void withUtf8(QStringView s, F&& f)
{
    // A UTF-16 unit needs at most three bytes in UTF-8, and a surrogate pair takes four for its
    // two units, so this always suffices; the extra byte holds the NUL. Up to 170 units (3 * 170 +
    // 1 = 511) fit the stack buffer.
    QVarLengthArray<char, 512> buffer(3 * s.size() + 1);
    QStringEncoder encoder(QStringEncoder::Utf8);
    char* end = encoder.appendToBuffer(buffer.data(), s);
    *end = 0;
    f(buffer.data(), static_cast<size_t>(end - buffer.data()));
}

// Changes A to Z only, independent of the locale, so the bytes of a multi-byte UTF-8 character
// pass through untouched.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool isXmlName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // Non-ASCII letters are taken as one broad range without the surrogates, so a name with a
        // character beyond U+FFFF is refused.
        const bool start = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c == u':' ||
                           (c >= 0x00C0 && c <= 0xFFFD && (c < 0xD800 || c > 0xDFFF));
        if (start)
            continue;
        // These characters may follow but not begin a name: "a1" passes, "1a" fails because the
        // digit is at position 0.
        const bool rest = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == 0x00B7;
        if (i == 0 || !rest)
            return false;
    }
    return true;
}

// Makes a text storable by dropping what XML cannot hold, where checkStorable would throw.
// Vertical tab and form feed become a line break, so "a", U+000B, "b" gives "a", CR, LF, "b",
// while U+0001 simply disappears.
QString xmlWritableText(const QString& text)
{
    const auto writable = [](char16_t c) {
        return (c >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && c != 0xFFFE && c != 0xFFFF;
    };
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both halves are copied together here, because the last branch drops any surrogate it
        // meets alone.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.unicode() == 0x0B || c.unicode() == 0x0C) {
            out += QLatin1String("\r\n");
        } else if (writable(c.unicode()) && !c.isSurrogate()) {
            out += c;
        }
    }
    return out;
}

QString xmlUtf8ToString(const char* utf8, qsizetype size)
{
    // A negative size means the text is NUL-terminated and its length is still to be measured.
    if (size < 0)
        size = static_cast<qsizetype>(std::strlen(utf8));
    const auto* u = reinterpret_cast<const unsigned char*>(utf8);
    // The size test comes first so that the three bytes are read only when they exist.
    if (size < 3 || u[0] != 0xEF || u[1] != 0xBB || u[2] != 0xBF)
        return QString::fromUtf8(utf8, size);
    // QString::fromUtf8 would take the U+FEFF that begins the text for a byte-order mark.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(utf8, size));
}

XmlNode::Kind XmlNode::kind() const
{
    switch (toPugi(m_node).type()) {
    case pugi::node_null:
        return Kind::Null;
    case pugi::node_document:
        return Kind::Document;
    case pugi::node_element:
        return Kind::Element;
    case pugi::node_pcdata:
        return Kind::Text;
    case pugi::node_cdata:
        return Kind::CData;
    case pugi::node_comment:
        return Kind::Comment;
    case pugi::node_pi:
        return Kind::ProcessingInstruction;
    case pugi::node_declaration:
        return Kind::Declaration;
    case pugi::node_doctype:
        return Kind::Doctype;
    }
    return Kind::Null;
}

// Nodes without a name of their own get a fixed one starting with "#", which nameIs can match as
// well. A doctype is answered with its value, and a null node with an empty text.
QString XmlNode::name() const
{
    switch (kind()) {
    case Kind::Element:
    case Kind::ProcessingInstruction:
    case Kind::Declaration:
        return q(toPugi(m_node).name());
    case Kind::Text:
        return QStringLiteral("#text");
    case Kind::CData:
        return QStringLiteral("#cdata-section");
    case Kind::Comment:
        return QStringLiteral("#comment");
    case Kind::Document:
        return QStringLiteral("#document");
    case Kind::Doctype:
        return q(toPugi(m_node).value());
    case Kind::Null:
        break;
    }
    return {};
}

QString XmlNode::value() const
{
    return q(toPugi(m_node).value());
}

QString XmlNode::text() const
{
    const pugi::xml_node n = toPugi(m_node);
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        return q(n.value());
    if (!n)
        return {};
    std::string out;
    // Text and CDATA at any depth are joined, while comments and processing instructions add
    // nothing. The pieces are gathered as UTF-8 and converted once at the end.
    forEachInSubtree(n, [&](pugi::xml_node c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        return true;
    });
    return xmlUtf8ToString(out.data(), static_cast<qsizetype>(out.size()));
}

// Replaces all children, elements included, so handles to former children are dead afterwards.
// CustomXml::write relies on this to discard a fragment that turned out to be text only. An empty
// text leaves the element with no child at all.
void XmlNode::setText(const QString& text)
{
    checkStorable(text);
    pugi::xml_node n = toPugi(m_node);
    while (pugi::xml_node c = n.first_child())
        removeSubtree(c);
    if (!text.isEmpty())
        withUtf8(text,
                 [&](const char* v, size_t size) { n.append_child(pugi::node_pcdata).set_value(v, size); });
}

void XmlNode::setTextNumber(qint64 value)
{
    // The longest value, -9223372036854775808, has 20 characters. to_chars writes no NUL, so the
    // length is passed on explicitly.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    pugi::xml_node n = toPugi(m_node);
    while (pugi::xml_node c = n.first_child())
        removeSubtree(c);
    n.append_child(pugi::node_pcdata).set_value(digits, static_cast<size_t>(end - digits));
}

// Unlike name(), this gives an empty view for text, comments and other unnamed nodes. The view
// points into the tree and does not outlive a change of the name.
QUtf8StringView XmlNode::nameView() const
{
    const pugi::xml_node n = toPugi(m_node);
    switch (n.type()) {
    case pugi::node_element:
    case pugi::node_pi:
    case pugi::node_declaration:
        return QUtf8StringView(n.name());
    default:
        return {};
    }
}

QUtf8StringView XmlNode::valueView() const
{
    return QUtf8StringView(toPugi(m_node).value());
}

// Compares bytes as far as possible to spare a conversion to QString. With case ignored, "ITEM"
// against "Item" matches in the loop; "Items" against "Item" ends it at 4 with characters left
// over and fails.
bool XmlNode::nameIs(QLatin1StringView name, Qt::CaseSensitivity cs) const
{
    const QUtf8StringView own = nameView();
    if (!own.isEmpty()) {
        // While both sides are ASCII, a position in bytes is one in characters, and an ASCII
        // character only folds onto ASCII ones; anything else is compared as text.
        const char* a = own.data();
        const qsizetype n = own.size();
        qsizetype i = 0;
        for (; i < n && i < name.size(); ++i) {
            const char x = a[i];
            const char y = name[i].toLatin1();
            if ((x & 0x80) || (y & 0x80))
                break;
            if (x != y && (cs == Qt::CaseSensitive || lowerAscii(x) != lowerAscii(y)))
                return false;
        }
        // If neither side has ended, the loop stopped at a non-ASCII byte, and the comparison as
        // text below decides.
        if (i == n || i == name.size()) {
            if (i == n && i == name.size())
                return true;
            // One side ended while all was ASCII: the other has more characters.
            return false;
        }
    }
    return this->name().compare(name, cs) == 0;
}

const char* XmlNode::elementName() const
{
    const pugi::xml_node n = toPugi(m_node);
    return n.type() == pugi::node_element ? n.name() : nullptr;
}

// Three outcomes must be kept apart: an element without children gives an empty string, a single
// text or CDATA child gives its bytes, and anything else, such as text followed by a comment,
// gives nullptr.
const char* XmlNode::simpleText() const
{
    const pugi::xml_node n = toPugi(m_node);
    if (n.type() != pugi::node_element)
        return nullptr;
    const pugi::xml_node c = n.first_child();
    if (!c)
        return "";
    const pugi::xml_node_type type = c.type();
    if ((type != pugi::node_pcdata && type != pugi::node_cdata) || c.next_sibling())
        return nullptr;
    return c.value();
}

void XmlNode::forEachChildElement(ChildVisitor visit, void* context) const
{
    // Handles are tested as pointers: the library's own tests are calls it cannot inline.
    for (pugi::xml_node n = toPugi(m_node).first_child(); raw(n); n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        // simpleText starts as nullptr and stays so for an element with child elements or several
        // children, the same rule as in simpleText().
        ChildElement e{n.name(), nullptr, raw(n)};
        const pugi::xml_node c = n.first_child();
        if (!raw(c)) {
            e.simpleText = "";
        } else {
            const pugi::xml_node_type type = c.type();
            if ((type == pugi::node_pcdata || type == pugi::node_cdata) && !raw(c.next_sibling()))
                e.simpleText = c.value();
        }
        // The next sibling is read from this node after the call, so the visitor must not remove
        // the element it is given.
        visit(context, e);
    }
}

// Leaves value untouched when the attribute is missing; one that is present but empty still gives
// true. ReadColorElement uses this to tell a missing colour part from a malformed one.
bool XmlNode::attributeView(QLatin1StringView name, QUtf8StringView* value) const
{
    std::string converted;
    const char* key = name.data();
    auto size = static_cast<size_t>(name.size());
    // The tree holds UTF-8 and the name is Latin-1, which agree only for ASCII. "é" is the byte E9
    // here but C3 A9 in the tree, so such a name is converted first.
    for (const char c : name)
        if (c & 0x80) {
            converted = QString(name).toStdString();
            key = converted.c_str();
            size = converted.size();
            break;
        }
    for (pugi::xml_attribute a = toPugi(m_node).first_attribute(); a; a = a.next_attribute()) {
        const char* own = a.name();
        // The key need not be NUL-terminated, so its length limits the comparison. The NUL test
        // then rejects longer names: key "R" against "Red" agrees in one byte, but own[1] is "e".
        if (std::strncmp(own, key, size) == 0 && own[size] == 0) {
            *value = QUtf8StringView(a.value());
            return true;
        }
    }
    return false;
}

bool XmlNode::hasAttribute(const QString& name) const
{
    // empty() asks whether the pugixml handle is null, not whether the value is empty, so R=""
    // counts as present.
    return !toPugi(m_node).attribute(u8(name).c_str()).empty();
}

// A missing attribute and an empty one both read as an empty text; hasAttribute tells them apart.
QString XmlNode::attribute(const QString& name) const
{
    return q(toPugi(m_node).attribute(u8(name).c_str()).value());
}

// Name and value are both checked before the tree changes, so a throw leaves no half-made
// attribute. An existing attribute keeps its position, a new one goes to the end.
void XmlNode::setAttribute(const QString& name, const QString& value)
{
    if (!isXmlName(name))
        throw ZlError(5, QStringLiteral("Invalid attribute name: ") + name);
    checkStorable(value);
    pugi::xml_node n = toPugi(m_node);
    const std::string key = u8(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a)
        a = n.append_attribute(key.c_str());
    withUtf8(value, [&](const char* v, size_t size) { a.set_value(v, size); });
}

// For names fixed in the code: the name is checked only by the assertion in debug builds, so a
// name from a document or a user belongs in setAttribute.
void XmlNode::setKnownAttribute(const char* name, int value)
{
    Q_ASSERT(isXmlName(QString::fromLatin1(name)));
    pugi::xml_node n = toPugi(m_node);
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

void XmlNode::setKnownAttribute(const char* name, const char* value)
{
    Q_ASSERT(isXmlName(QString::fromLatin1(name)));
    Q_ASSERT(!unstorable(QString::fromLatin1(value)));
    pugi::xml_node n = toPugi(m_node);
    pugi::xml_attribute a = n.attribute(name);
    if (!a)
        a = n.append_attribute(name);
    a.set_value(value);
}

// Moving off the tree gives a null node, which ends loops such as the one in CustomXml::read.
XmlNode XmlNode::parent() const
{
    return XmlNode(raw(toPugi(m_node).parent()));
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(raw(toPugi(m_node).first_child()));
}

XmlNode XmlNode::lastChild() const
{
    return XmlNode(raw(toPugi(m_node).last_child()));
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(raw(toPugi(m_node).next_sibling()));
}

// The list is a snapshot of all child kinds, text and comments included, so children may be
// appended or removed while it is walked; removed ones must not be used again.
std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> out;
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        out.push_back(XmlNode(raw(c)));
    return out;
}

XmlNode XmlNode::firstChildElement(const QString& name) const
{
    const std::string key = u8(name);
    // An empty name accepts the first element of any name; otherwise the match is case-sensitive.
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (key.empty() || key == c.name()))
            return XmlNode(raw(c));
    return {};
}

XmlNode XmlNode::appendElement(const QString& name)
{
    if (!isXmlName(name))
        throw ZlError(5, QStringLiteral("Invalid element name: ") + name);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_element);
    // The length can be ignored because isXmlName has already ruled out a NUL inside the name.
    withUtf8(name, [&](const char* v, size_t) { c.set_name(v); });
    return XmlNode(raw(c));
}

XmlNode XmlNode::appendKnownElement(const char* name)
{
    Q_ASSERT(isXmlName(QString::fromLatin1(name)));
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_element);
    c.set_name(name);
    return XmlNode(raw(c));
}

// Always adds a new text node, even for an empty text, and keeps the existing children, unlike
// setText.
XmlNode XmlNode::appendText(const QString& text)
{
    checkStorable(text);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_pcdata);
    withUtf8(text, [&](const char* v, size_t size) { c.set_value(v, size); });
    return XmlNode(raw(c));
}

XmlNode XmlNode::appendCData(const QString& text)
{
    checkStorable(text);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_cdata);
    withUtf8(text, [&](const char* v, size_t size) { c.set_value(v, size); });
    return XmlNode(raw(c));
}

// The copy is deep and independent of its source, which may belong to another document.
XmlNode XmlNode::appendCopy(const XmlNode& node)
{
    return XmlNode(raw(toPugi(m_node).append_copy(toPugi(node.m_node))));
}

bool XmlNode::appendFragment(const QString& xml)
{
    pugi::xml_node self = toPugi(m_node);
    if (self.type() != pugi::node_element || unstorable(xml))
        return false;
    const std::string bytes = u8(xml);
    // Remembers where the old children end. Everything after this node comes from the fragment, or
    // all children if it is null.
    const pugi::xml_node before = self.last_child();
    const pugi::xml_parse_result r =
        self.append_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    const pugi::xml_node first = before ? before.next_sibling() : self.first_child();
    bool ok = r && !endsWithOpenTag(bytes.data(), bytes.size(), pugi::encoding_utf8);
    QString error;
    const bool allowNamed = ok && first && documentHasDoctype(self);
    for (pugi::xml_node c = first; ok && c; c = c.next_sibling())
        ok = checkSubtree(c, allowNamed, error);
    if (!ok) {
        // Nothing of a broken fragment stays.
        while (pugi::xml_node last = self.last_child()) {
            // Removal runs from the end back to the old last child: with A present and B and C
            // added, C and B go and A stops the loop. When there was no child before, it runs
            // until the element is empty.
            if (last == before)
                break;
            removeSubtree(last);
        }
        return false;
    }
    // The fragment holds what a save will write of it, as a loaded document does.
    for (pugi::xml_node c = first; c;) {
        // The successor is fetched first so that the walk can go on even if dropForbidden removes
        // c.
        const pugi::xml_node next = c.next_sibling();
        dropForbidden(c);
        c = next;
    }
    return true;
}

// The instruction becomes a sibling directly before this node, so the node must have a parent.
XmlNode XmlNode::insertProcessingInstructionBefore(const QString& target, const QString& data)
{
    if (!isXmlName(target))
        throw ZlError(5, QStringLiteral("Invalid processing instruction target: ") + target);
    checkStorable(data);
    // The mark would end the instruction early: from "a?>b" the "b" would land in the markup
    // outside it.
    if (data.contains(QLatin1String("?>")))
        throw ZlError(5, QStringLiteral("A processing instruction cannot hold \"?>\""));
    pugi::xml_node self = toPugi(m_node);
    pugi::xml_node pi = self.parent().insert_child_before(pugi::node_pi, self);
    pi.set_name(u8(target).c_str());
    pi.set_value(u8(data).c_str());
    return XmlNode(raw(pi));
}

bool XmlNode::removeChild(const XmlNode& child)
{
    // Only a direct child is accepted; a null node or a deeper descendant gives false and changes
    // nothing.
    const pugi::xml_node c = toPugi(child.m_node);
    if (!c || c.parent() != toPugi(m_node))
        return false;
    removeSubtree(c);
    return true;
}

QString XmlNode::xml() const
{
    if (!m_node)
        return {};
    return markupOf(toPugi(m_node), false);
}

QString XmlNode::innerXml() const
{
    return markupOf(toPugi(m_node), true);
}

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
// Nodes live in the heap-held pugixml document, so handles stay valid when the owner moves. The
// moved-from object has no document left and must be assigned a new one before any other use.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::loadBytes(const QByteArray& bytes)
{
    // A document too large for the memory left is refused like a broken one.
    try {
        return parseBytes(bytes);
    } catch (const std::bad_alloc&) {
        // The parse may have stopped halfway, so the partial tree is dropped and the caller finds
        // an empty document with an error.
        m_doc->reset();
        m_error = QStringLiteral("There is not enough memory to read the document.");
        return false;
    }
}

bool XmlDocument::parseBytes(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    const auto n = static_cast<size_t>(bytes.size());
    size_t bom = 0;
    // The encoding must be known before the search for NUL characters, since zero bytes are
    // ordinary in UTF-16: "A" is 41 00 in little-endian order. The byte-order mark is skipped in
    // both steps that follow.
    const Encoding e = detectEncoding(p, n, bom);
    bool nul = false;
    const Markup markup = classifyMarkup(p + bom, n - bom, toPugi(e), &nul);
    if (nul) {
        m_doc->reset();
        m_error = QStringLiteral("The document holds a NUL character");
        return false;
    }
    return parseDocument(*m_doc, p + bom, n - bom, toPugi(e), markup, m_error);
}

// The limit is kept by CheckedRead, not by a document, and loadFile asks for it at each load.
qint64 XmlDocument::setMaxFileBytes(qint64 limit)
{
    return CheckedRead::setMaxFileBytes(limit);
}

qint64 XmlDocument::maxFileBytes()
{
    return CheckedRead::maxFileBytes();
}

QString XmlDocument::refusedFile(const QString& path)
{
    return CheckedRead::refusal(path);
}

bool XmlDocument::loadFile(const QString& path)
{
    QByteArray bytes;
    QString error;
    if (!CheckedRead::readFile(path, maxFileBytes(), bytes, error)) {
        // A file that cannot be read also empties the document, so content from an earlier load is
        // never mistaken for that of this file.
        m_error = error;
        m_doc->reset();
        return false;
    }
    return loadBytes(bytes);
}

bool XmlDocument::loadXml(const QString& text)
{
    if (const char* why = unstorable(text)) {
        m_doc->reset();
        m_error = QString::fromLatin1(why);
        return false;
    }
    const std::string bytes = u8(text);
    // The text is already decoded, so UTF-8 is named here whatever its declaration says. That
    // declaration still counts later, when toBytes chooses the encoding.
    return parseDocument(*m_doc, bytes.data(), bytes.size(), pugi::encoding_utf8, m_error);
}

void XmlDocument::clear()
{
    m_doc->reset();
    m_error.clear();
}

XmlNode XmlDocument::node() const
{
    return XmlNode(m_doc->internal_object());
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(raw(m_doc->document_element()));
}

// Any top-level node counts, so a document with nothing but a declaration or a comment is not
// empty; use documentElement to ask for a root.
bool XmlDocument::isEmpty() const
{
    return !m_doc->first_child();
}

QString XmlDocument::declaredEncoding() const
{
    const pugi::xml_node first = m_doc->first_child();
    std::string_view enc;
    // The declaration can also be present as a processing instruction named "xml", for instance
    // one added by insertProcessingInstructionBefore. Its encoding is then part of the
    // instruction's text instead of an attribute.
    if (first.type() == pugi::node_declaration)
        enc = first.attribute("encoding").value();
    else if (first.type() == pugi::node_pi && sameName(first.name(), "xml"))
        enc = pseudoAttribute(first.value(), "encoding");
    const QString name =
        QString::fromUtf8(enc.data(), static_cast<qsizetype>(enc.size())).trimmed().toUpper();
    // The result is trimmed and in capitals, so "utf-8" reads as "UTF-8", which is also the answer
    // when nothing is declared.
    return name.isEmpty() ? QStringLiteral("UTF-8") : name;
}

void XmlDocument::setDeclaredEncoding(const QString& encoding)
{
    if (!isDeclarationValue(u8(encoding)))
        throw ZlError(5, QStringLiteral("Invalid encoding name: ") + encoding);
    pugi::xml_node first = m_doc->first_child();
    const std::string enc = u8(encoding);
    if (first.type() == pugi::node_pi && sameName(first.name(), "xml")) {
        // A declaration written as an instruction: rebuild it as a declaration node.
        const std::string data = first.value();
        // Both views point into data, which therefore has to stay alive until the new declaration
        // is filled.
        const std::string_view version = pseudoAttribute(data, "version");
        const std::string_view standalone = pseudoAttribute(data, "standalone");
        pugi::xml_node decl = m_doc->insert_child_before(pugi::node_declaration, first);
        // The temporary string supplies the NUL a view lacks and lives until set_value has copied
        // it. XML fixes the order version, encoding, standalone, so the attributes are appended in
        // that order.
        decl.append_attribute("version").set_value(version.empty() ? "1.0" : std::string(version).c_str());
        decl.append_attribute("encoding").set_value(enc.c_str());
        if (!standalone.empty())
            decl.append_attribute("standalone").set_value(std::string(standalone).c_str());
        m_doc->remove_child(first);
        return;
    }
    if (first.type() != pugi::node_declaration) {
        // XML allows a declaration only at the very start, hence prepend, ahead of comments and
        // the root.
        first = m_doc->prepend_child(pugi::node_declaration);
        first.append_attribute("version").set_value("1.0");
    }
    pugi::xml_attribute a = first.attribute("encoding");
    if (!a) {
        const pugi::xml_attribute standalone = first.attribute("standalone");
        // Encoding has to stand before standalone: a declaration with version and standalone gets
        // it between the two, not at the end.
        a = standalone ? first.insert_attribute_before("encoding", standalone)
                       : first.append_attribute("encoding");
    }
    a.set_value(enc.c_str());
}

QString XmlDocument::xml() const
{
    // The document node has no tag of its own, so its inner markup is the whole document.
    return XmlNode(m_doc->internal_object()).innerXml();
}

QByteArray XmlDocument::toBytes(QString* error) const
{
    const QByteArray encName = declaredEncoding().toLatin1();
    const Encoding e =
        encodingForName(std::string_view(encName.constData(), static_cast<size_t>(encName.size())));
    return documentBytes(*m_doc, e, encName, error);
}

bool XmlDocument::save(const QString& path, QString* error, int* errorNumber) const
{
    QString why;
    const QByteArray bytes = toBytes(&why);
    // Empty bytes alone are no failure; only a reason given with them is. Encoding is finished
    // before the file is touched, so a failure here leaves an old file alone. errorNumber is not
    // set in this case.
    if (bytes.isEmpty() && !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    return SafeFileWrite::replaceFile(path, bytes, error, errorNumber);
}
