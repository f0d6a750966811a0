#include "XmlDocument.h"

#include "ZlError.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <pugixml.hpp>

namespace {

constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

pugi::xml_node toPugi(void* n)
{
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(n));
}

QString q(const pugi::char_t* s)
{
    return QString::fromUtf8(s);
}

std::string u8(const QString& s)
{
    return s.toStdString();
}

struct StringWriter : pugi::xml_writer
{
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

struct BytesWriter : pugi::xml_writer
{
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

void collectText(const pugi::xml_node& n, std::string& out)
{
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

// A declaration is only allowed as the very first node of a document.
bool hasMisplacedDeclaration(const pugi::xml_node& n, bool atStart)
{
    bool first = atStart;
    for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling(), first = false) {
        if (c.type() == pugi::node_declaration && !first)
            return true;
        if (c.type() == pugi::node_element && hasMisplacedDeclaration(c, false))
            return true;
    }
    return false;
}

bool isReference(QStringView name)
{
    if (name.startsWith(u"#x")) {
        bool ok = false;
        (void)name.mid(2).toUInt(&ok, 16);
        return ok && name.size() > 2;
    }
    if (name.startsWith(u'#')) {
        bool ok = false;
        (void)name.mid(1).toUInt(&ok, 10);
        return ok && name.size() > 1;
    }
    return name == u"amp" || name == u"lt" || name == u"gt" || name == u"quot" || name == u"apos";
}

// The parser passes a lone "&" or an unknown entity through as text; the documents of this program
// must be well-formed, so such markup is refused. Comments, CDATA sections and processing
// instructions are skipped; with a DOCTYPE any named entity is let through (it is never expanded).
bool hasBadReference(QStringView text)
{
    bool doctype = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipTo = [&](QStringView end) {
        const qsizetype at = text.indexOf(end, i);
        i = at < 0 ? n : at + end.size();
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == u'<') {
            const QStringView rest = text.mid(i);
            if (rest.startsWith(u"<!--")) {
                skipTo(u"-->");
            } else if (rest.startsWith(u"<![CDATA[")) {
                skipTo(u"]]>");
            } else if (rest.startsWith(u"<?")) {
                skipTo(u"?>");
            } else if (rest.startsWith(u"<!DOCTYPE")) {
                doctype = true;
                int depth = 0;
                for (; i < n; ++i) {
                    if (text[i] == u'[')
                        ++depth;
                    else if (text[i] == u']')
                        --depth;
                    else if (text[i] == u'>' && depth <= 0)
                        break;
                }
                ++i;
            } else {
                ++i;
            }
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = text.indexOf(u';', i);
            if (semi < 0)
                return true;
            const QStringView name = text.mid(i + 1, semi - i - 1);
            const bool named = !name.startsWith(u'#') && isXmlName(name.toString());
            if (!isReference(name) && !(doctype && named))
                return true;
            i = semi + 1;
            continue;
        }
        ++i;
    }
    return false;
}

QString scanText(const QByteArray& bytes)
{
    const bool le = bytes.startsWith("\xFF\xFE") || (bytes.size() > 1 && bytes[0] != 0 && bytes[1] == 0);
    const bool be = bytes.startsWith("\xFE\xFF") || (bytes.size() > 1 && bytes[0] == 0 && bytes[1] != 0);
    if (le || be) {
        QString out;
        out.reserve(bytes.size() / 2);
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<uchar>(bytes[le ? i : i + 1]);
            const auto hi = static_cast<uchar>(bytes[le ? i + 1 : i]);
            out.append(QChar(static_cast<char16_t>(lo | (hi << 8))));
        }
        return out;
    }
    // Markup characters are ASCII in every single-byte encoding and in UTF-8.
    return QString::fromLatin1(bytes);
}

bool acceptParsed(pugi::xml_document& doc, const pugi::xml_parse_result& r, const QString& source,
                  QString& error)
{
    if (r && hasBadReference(source)) {
        error = QStringLiteral("Invalid character or entity reference");
        doc.reset();
        return false;
    }
    if (!r)
        error = QStringLiteral("%1 at offset %2").arg(QString::fromUtf8(r.description())).arg(r.offset);
    else if (!doc.document_element())
        error = QStringLiteral("The document has no root element");
    else if (hasMisplacedDeclaration(doc, true))
        error = QStringLiteral("An XML declaration is only allowed at the start of the document");
    else {
        error.clear();
        return true;
    }
    doc.reset();
    return false;
}

} // namespace

bool isXmlName(const QString& name)
{
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z_:\\x{00C0}-\\x{FFFD}][A-Za-z0-9_:.\\-\\x{00B7}\\x{00C0}-\\x{FFFD}]*$"));
    return re.match(name).hasMatch();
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
    std::string out;
    collectText(n, out);
    return QString::fromStdString(out);
}

void XmlNode::setText(const QString& text)
{
    pugi::xml_node n = toPugi(m_node);
    while (n.first_child())
        n.remove_child(n.first_child());
    if (!text.isEmpty())
        n.append_child(pugi::node_pcdata).set_value(u8(text).c_str());
}

bool XmlNode::hasAttribute(const QString& name) const
{
    return !toPugi(m_node).attribute(u8(name).c_str()).empty();
}

QString XmlNode::attribute(const QString& name) const
{
    return q(toPugi(m_node).attribute(u8(name).c_str()).value());
}

void XmlNode::setAttribute(const QString& name, const QString& value)
{
    if (!isXmlName(name))
        throw ZlError(5, QStringLiteral("Invalid attribute name: ") + name);
    pugi::xml_node n = toPugi(m_node);
    const std::string key = u8(name);
    pugi::xml_attribute a = n.attribute(key.c_str());
    if (!a)
        a = n.append_attribute(key.c_str());
    a.set_value(u8(value).c_str());
}

XmlNode XmlNode::parent() const
{
    return XmlNode(toPugi(m_node).parent().internal_object());
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(toPugi(m_node).first_child().internal_object());
}

XmlNode XmlNode::lastChild() const
{
    return XmlNode(toPugi(m_node).last_child().internal_object());
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(toPugi(m_node).next_sibling().internal_object());
}

XmlNode XmlNode::previousSibling() const
{
    return XmlNode(toPugi(m_node).previous_sibling().internal_object());
}

std::vector<XmlNode> XmlNode::children() const
{
    std::vector<XmlNode> out;
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        out.push_back(XmlNode(c.internal_object()));
    return out;
}

XmlNode XmlNode::firstChildElement(const QString& name) const
{
    const std::string key = u8(name);
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && (key.empty() || key == c.name()))
            return XmlNode(c.internal_object());
    return {};
}

XmlNode XmlNode::appendElement(const QString& name)
{
    if (!isXmlName(name))
        throw ZlError(5, QStringLiteral("Invalid element name: ") + name);
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_element);
    c.set_name(u8(name).c_str());
    return XmlNode(c.internal_object());
}

XmlNode XmlNode::appendText(const QString& text)
{
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_pcdata);
    c.set_value(u8(text).c_str());
    return XmlNode(c.internal_object());
}

XmlNode XmlNode::appendCData(const QString& text)
{
    pugi::xml_node c = toPugi(m_node).append_child(pugi::node_cdata);
    c.set_value(u8(text).c_str());
    return XmlNode(c.internal_object());
}

XmlNode XmlNode::appendCopy(const XmlNode& node)
{
    return XmlNode(toPugi(m_node).append_copy(toPugi(node.m_node)).internal_object());
}

XmlNode XmlNode::insertProcessingInstructionBefore(const QString& target, const QString& data)
{
    pugi::xml_node self = toPugi(m_node);
    pugi::xml_node pi = self.parent().insert_child_before(pugi::node_pi, self);
    pi.set_name(u8(target).c_str());
    pi.set_value(u8(data).c_str());
    return XmlNode(pi.internal_object());
}

bool XmlNode::removeChild(const XmlNode& child)
{
    return toPugi(m_node).remove_child(toPugi(child.m_node));
}

QString XmlNode::xml() const
{
    StringWriter w;
    toPugi(m_node).print(w, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(w.out);
}

QString XmlNode::innerXml() const
{
    StringWriter w;
    for (pugi::xml_node c = toPugi(m_node).first_child(); c; c = c.next_sibling())
        c.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(w.out);
}

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

bool XmlDocument::loadBytes(const QByteArray& bytes)
{
    const pugi::xml_parse_result r = m_doc->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                        kParseOptions, pugi::encoding_auto);
    return acceptParsed(*m_doc, r, scanText(bytes), m_error);
}

bool XmlDocument::loadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        m_doc->reset();
        return false;
    }
    return loadBytes(f.readAll());
}

bool XmlDocument::loadXml(const QString& text)
{
    const std::string bytes = u8(text);
    const pugi::xml_parse_result r =
        m_doc->load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
    return acceptParsed(*m_doc, r, text, m_error);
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
    return XmlNode(m_doc->document_element().internal_object());
}

bool XmlDocument::isEmpty() const
{
    return !m_doc->first_child();
}

QString XmlDocument::declaredEncoding() const
{
    const pugi::xml_node first = m_doc->first_child();
    QString enc;
    if (first.type() == pugi::node_declaration) {
        enc = q(first.attribute("encoding").value());
    } else if (first.type() == pugi::node_pi && std::string(first.name()) == "xml") {
        static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
        const auto m = re.match(q(first.value()));
        if (m.hasMatch())
            enc = m.captured(1);
    }
    enc = enc.trimmed().toUpper();
    return enc.isEmpty() ? QStringLiteral("UTF-8") : enc;
}

QString XmlDocument::xml() const
{
    return XmlNode(m_doc->internal_object()).innerXml();
}

QByteArray XmlDocument::toBytes() const
{
    BytesWriter w;
    const QString enc = declaredEncoding();
    unsigned flags = pugi::format_raw | pugi::format_no_declaration;
    pugi::xml_encoding encoding = pugi::encoding_utf8;
    if (enc == QLatin1String("UTF-16") || enc == QLatin1String("UTF-16LE")) {
        encoding = pugi::encoding_utf16_le;
        flags |= pugi::format_write_bom;
    } else if (enc == QLatin1String("ISO-8859-1") || enc == QLatin1String("LATIN1")) {
        encoding = pugi::encoding_latin1;
    }
    m_doc->save(w, "", flags, encoding);
    return w.out;
}

bool XmlDocument::save(const QString& path, QString* error) const
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QByteArray bytes = toBytes();
    if (f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    return true;
}
