#include "XmlWriter.h"

#include "XmlTree.h"
#include "XmlWellFormed.h"

#include <QStringDecoder>
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace XmlDetail {

namespace {

static_assert(sizeof(pugi::xml_attribute) == sizeof(void*) &&
              std::is_trivially_copyable_v<pugi::xml_attribute>);

// Bytes of a text or attribute value that the writer must look at; 0 ends the value.
struct EscapeTable
{
    bool special[256] = {};
    constexpr EscapeTable(bool attribute, bool narrow)
    {
        special[0] = special[static_cast<unsigned char>('&')] = special[static_cast<unsigned char>('<')] =
            true;
        special[static_cast<unsigned char>(attribute ? '"' : '>')] = true;
        // A CR is written as a reference so that CR LF is not folded into LF on reading;
        // attribute values keep their tabs and line breaks the same way.
        for (int c = 1; c < 0x20; ++c)
            special[c] = attribute || (c != '\t' && c != '\n');
        for (int c = 0x80; c < 0x100; ++c)
            special[c] = narrow;
        // The lead byte of U+FFFE and U+FFFF, which XML cannot hold.
        special[0xEF] = true;
    }
};

constexpr EscapeTable kEscapes[2][2] = {{EscapeTable(false, false), EscapeTable(false, true)},
                                        {EscapeTable(true, false), EscapeTable(true, true)}};

// The writer's buffer. Appends test their room inline: most pieces are a few bytes, and a page is
// written in hundreds of thousands of them.
class Chunk
{
public:
    explicit Chunk(size_t capacity) : m_buf(capacity, '\0') {}

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }
    std::string_view view() const { return {m_buf.data(), m_size}; }

    void append(const char* s, size_t n)
    {
        if (m_buf.size() - m_size < n)
            grow(n);
        std::memcpy(m_buf.data() + m_size, s, n);
        m_size += n;
    }
    void operator+=(std::string_view s) { append(s.data(), s.size()); }
    template <size_t N> void operator+=(const char (&literal)[N]) { append(literal, N - 1); }
    void operator+=(char c)
    {
        if (m_size == m_buf.size())
            grow(1);
        m_buf[m_size++] = c;
    }
    // A NUL-terminated name, copied as it is measured.
    void appendName(const char* s)
    {
        for (;;) {
            char* out = m_buf.data() + m_size;
            char* const limit = m_buf.data() + m_buf.size();
            while (out < limit && *s)
                *out++ = *s++;
            m_size = static_cast<size_t>(out - m_buf.data());
            if (!*s)
                return;
            grow(64);
        }
    }

private:
    void grow(size_t n) { m_buf.resize(std::max(m_buf.size() * 2, m_size + n)); }

    std::string m_buf;
    size_t m_size = 0;
};

// Writes markup as UTF-8 into a buffer that is handed on in pieces of whole nodes. Characters
// above the limit in text and attribute values become character references, so that a save in a
// narrower encoding loses nothing.
template <class Sink> class MarkupWriter
{
public:
    explicit MarkupWriter(Sink& sink, char32_t limit = 0x10FFFF)
        : m_sink(sink), m_limit(limit), m_out(kChunk + 4096)
    {
    }
    ~MarkupWriter() { flush(); }

    void writeSubtree(pugi::xml_node top)
    {
        // Each link is asked for once, and only where it can lead somewhere (elements and the
        // document alone have children); handles are tested as pointers, since the library's own
        // tests are calls it cannot inline. The open elements are kept with their names, so that
        // closing one asks the library nothing. A page has hundreds of thousands of nodes.
        m_open.clear();
        pugi::xml_node n = top;
        for (;;) {
            const pugi::xml_node_type type = n.type();
            pugi::xml_node child;
            if (type == pugi::node_element) {
                const char* name = n.name();
                child = n.first_child();
                m_out += '<';
                const size_t start = m_out.size();
                m_out.appendName(name);
                const size_t size = m_out.size() - start;
                writeAttributes(n);
                if (raw(child)) {
                    m_out += '>';
                    m_open.push_back({n, name, size});
                } else {
                    m_out += "/>";
                }
            } else if (type == pugi::node_document) {
                child = n.first_child();
                if (raw(child))
                    m_open.push_back({n, nullptr, 0});
            } else {
                writeLeaf(n, type);
            }
            if (raw(child)) {
                n = child;
                continue;
            }
            pugi::xml_node next;
            while (raw(n) != raw(top) && !raw(next = n.next_sibling())) {
                const OpenElement& e = m_open.back();
                n = e.node;
                if (e.name) {
                    m_out += "</";
                    m_out.append(e.name, e.size);
                    m_out += '>';
                }
                m_open.pop_back();
            }
            if (m_out.size() >= kChunk)
                flush();
            if (raw(n) == raw(top))
                return;
            n = next;
        }
    }

    void flush()
    {
        if (!m_out.empty())
            m_sink.put(m_out.view());
        m_out.clear();
    }

private:
    static constexpr size_t kChunk = 1 << 16;

    // A node of a kind that has no children.
    void writeLeaf(pugi::xml_node n, pugi::xml_node_type type)
    {
        switch (type) {
        case pugi::node_pcdata:
            writeEscaped(n.value(), false);
            break;
        case pugi::node_cdata:
            writeCData(n.value());
            break;
        case pugi::node_comment:
            writeComment(n.value());
            break;
        case pugi::node_pi:
            m_out += "<?";
            m_out.appendName(n.name());
            if (*n.value()) {
                m_out += ' ';
                std::optional<std::string> clean = withoutForbidden(n.value(), "\n");
                // What was left out must not join a "?>" that would end the instruction early.
                if (clean)
                    partInstructionEnds(*clean);
                m_out += clean ? *clean : std::string_view(n.value());
            }
            m_out += "?>";
            break;
        case pugi::node_declaration:
            m_out += "<?";
            m_out.appendName(n.name());
            writeAttributes(n);
            m_out += "?>";
            break;
        case pugi::node_doctype:
            m_out += "<!DOCTYPE";
            if (*n.value()) {
                m_out += ' ';
                m_out += std::string_view(n.value());
            }
            m_out += '>';
            break;
        case pugi::node_element: // written by writeSubtree
        case pugi::node_document:
        case pugi::node_null:
            break;
        }
    }

    void writeAttributes(pugi::xml_node n)
    {
        for (pugi::xml_attribute a = n.first_attribute(); std::bit_cast<void*>(a); a = a.next_attribute()) {
            m_out += ' ';
            m_out.appendName(a.name());
            m_out += "=\"";
            writeEscaped(a.value(), true);
            m_out += '"';
        }
    }

    void writeCharRef(unsigned c, bool twoDigits)
    {
        // Written by hand: a page has a CR reference for every line break of its texts.
        char digits[8];
        char* at = digits + sizeof digits;
        do {
            *--at = static_cast<char>('0' + c % 10);
            c /= 10;
        } while (c);
        if (twoDigits && digits + sizeof digits - at < 2)
            *--at = '0';
        m_out += "&#";
        m_out.append(at, static_cast<size_t>(digits + sizeof digits - at));
        m_out += ';';
    }

    void writeEscaped(const char* s, bool attribute)
    {
        const bool* special = kEscapes[attribute][m_limit < 0x10FFFF].special;
        for (;;) {
            const char* run = s;
            while (!special[static_cast<unsigned char>(*s)])
                ++s;
            m_out.append(run, static_cast<size_t>(s - run));
            const auto c = static_cast<unsigned char>(*s);
            switch (c) {
            case 0:
                return;
            case '&':
                m_out += "&amp;";
                break;
            case '<':
                m_out += "&lt;";
                break;
            case '>':
                m_out += "&gt;";
                break;
            case '"':
                m_out += "&quot;";
                break;
            default:
                if (isLineBreakLike(c)) {
                    // Page texts break lines with CR LF; the CR as a reference survives reading.
                    if (attribute)
                        m_out += "&#13;&#10;";
                    else
                        m_out += "&#13;\n";
                } else if (c < 0x20) {
                    if (!isForbidden(c))
                        writeCharRef(c, true);
                } else {
                    // Decoded through a copy: the scan's own place stays in a register.
                    const char* next = s;
                    const char32_t cp = decodeUtf8(next);
                    if (cp > m_limit && !isForbidden(cp))
                        writeCharRef(static_cast<unsigned>(cp), false);
                    else if (!isForbidden(cp))
                        m_out.append(s, static_cast<size_t>(next - s));
                    s = next;
                    continue;
                }
            }
            ++s;
        }
    }

    void writeCData(std::string_view v)
    {
        const std::optional<std::string> clean = withoutForbidden(v, "\n");
        if (clean)
            v = *clean;
        m_out += "<![CDATA[";
        for (size_t at; (at = v.find("]]>")) != std::string_view::npos; v.remove_prefix(at + 2)) {
            m_out += v.substr(0, at + 2);
            m_out += "]]><![CDATA[";
        }
        m_out += v;
        m_out += "]]>";
    }

    void writeComment(std::string_view v)
    {
        const std::optional<std::string> clean = withoutForbidden(v, "\n");
        if (clean)
            v = *clean;
        m_out += "<!--";
        for (size_t i = 0; i < v.size(); ++i) {
            m_out += v[i];
            if (v[i] == '-' && (i + 1 == v.size() || v[i + 1] == '-'))
                m_out += ' ';
        }
        m_out += "-->";
    }

    struct OpenElement
    {
        pugi::xml_node node;
        const char* name; // null for the document
        size_t size;
    };

    Sink& m_sink;
    char32_t m_limit;
    Chunk m_out;
    std::vector<OpenElement> m_open;
};

// Pieces are whole nodes, so no character is split between two of them.
struct Utf8Sink
{
    QByteArray out;
    void put(std::string_view s) { out.append(s.data(), static_cast<qsizetype>(s.size())); }
};

// UTF-16 in memory order, for a QString or the bytes of a UTF-16 LE save.
template <class Buffer> struct Utf16Sink
{
    Buffer out;
    // Every piece starts afresh: a U+FEFF at its start is a character, not a byte-order mark.
    QStringDecoder decoder{QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom};
    void put(std::string_view s)
    {
        constexpr qsizetype unit = sizeof(typename Buffer::value_type) == 1 ? 2 : 1;
        const qsizetype used = out.size();
        out.resize(used + unit * static_cast<qsizetype>(s.size()));
        auto* at = reinterpret_cast<QChar*>(out.data() + used);
        const QChar* end =
            decoder.appendToBuffer(at, QByteArrayView(s.data(), static_cast<qsizetype>(s.size())));
        out.truncate(used + unit * (end - at));
    }
};

// A single-byte encoding; a character above the limit (outside values) makes the save fail.
struct NarrowSink
{
    QByteArray out;
    char32_t limit;
    char32_t refused = 0;
    void put(std::string_view s)
    {
        out.reserve(out.size() + static_cast<qsizetype>(s.size()));
        for (const char* p = s.data(); p < s.data() + s.size();) {
            const char32_t c = decodeUtf8(p);
            if (c > limit && !refused)
                refused = c;
            out.append(static_cast<char>(c));
        }
    }
};

} // namespace

QString markupOf(pugi::xml_node n, bool childrenOnly)
{
    Utf16Sink<QString> sink;
    {
        MarkupWriter w(sink);
        if (!childrenOnly)
            w.writeSubtree(n);
        else
            for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling())
                w.writeSubtree(c);
    }
    return sink.out;
}

QByteArray documentBytes(const pugi::xml_document& doc, Encoding e, const QByteArray& encName, QString* error)
{
    if (e == Encoding::Utf8) {
        Utf8Sink sink;
        MarkupWriter(sink).writeSubtree(doc);
        return sink.out;
    }
    if (e == Encoding::Utf16Le || e == Encoding::Utf16Be) {
        Utf16Sink<QByteArray> sink;
        sink.out = QByteArray("\xFF\xFE", 2);
        MarkupWriter(sink).writeSubtree(doc);
        if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
            for (qsizetype i = 2; i + 1 < sink.out.size(); i += 2)
                std::swap(sink.out[i], sink.out[i + 1]);
        return sink.out;
    }
    NarrowSink sink;
    sink.limit = e == Encoding::Latin1 ? 0xFF : 0x7F;
    MarkupWriter(sink, sink.limit).writeSubtree(doc);
    if (sink.refused) {
        if (error)
            *error =
                QStringLiteral("The character U+%1 cannot be written in %2 outside text and attribute values")
                    .arg(static_cast<uint>(sink.refused), 4, 16, QLatin1Char('0'))
                    .arg(QString::fromLatin1(encName));
        return {};
    }
    return sink.out;
}

} // namespace XmlDetail
