#pragma once

#include "files/CheckedRead.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QUtf8StringView>
#include <memory>
#include <type_traits>
#include <vector>

namespace pugi {
class xml_document;
}

// A node of an XmlDocument: a light handle, valid while its document lives.
class XmlNode
{
public:
    enum class Kind {
        Null,
        Document,
        Element,
        Text,
        CData,
        Comment,
        ProcessingInstruction,
        Declaration,
        Doctype
    };

    XmlNode() = default;
    bool isNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool operator==(const XmlNode& o) const { return m_node == o.m_node; }

    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }
    // The node's name as the DOM gives it: the tag of an element, the target of a processing
    // instruction, "#text", "#cdata-section", "#comment" or "#document" otherwise.
    QString name() const;
    // The data of a text, comment or processing-instruction node.
    QString value() const;
    // All text below the node, as the DOM's text property.
    QString text() const;

    // Readers that make no string, for documents read in bulk. The views point into the
    // document's own UTF-8 text and stay valid until the node changes or the document goes.
    // The tag of an element, the target of a processing instruction; empty for other nodes.
    QUtf8StringView nameView() const;
    // The data of a text, CDATA, comment or processing-instruction node, as value() gives it.
    QUtf8StringView valueView() const;
    // Whether name() equals the given name.
    bool nameIs(QLatin1StringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    // The value of the first attribute of that name; false when there is none.
    bool attributeView(QLatin1StringView name, QUtf8StringView* value) const;
    // The tag of an element as NUL-terminated UTF-8; null for other nodes.
    const char* elementName() const;
    // The text of an element that has no children or one text or CDATA child (nearly every
    // element of a page), as NUL-terminated UTF-8; null for any other node.
    const char* simpleText() const;

    // One child element as a bulk reader sees it: its tag (NUL-terminated UTF-8) and its text as
    // simpleText() gives it.
    struct ChildElement
    {
        XmlNode node() const { return XmlNode(raw); }
        const char* name;
        const char* simpleText;
        void* raw;
    };
    using ChildVisitor = void (*)(void* context, const ChildElement& child);
    // Calls visit for every child element in order, skipping other nodes; a whole walk is one call,
    // where reading child by child takes several per node.
    void forEachChildElement(ChildVisitor visit, void* context) const;
    template <class F> void forEachChildElement(F&& f) const
    {
        forEachChildElement(
            [](void* c, const ChildElement& e) { (*static_cast<std::remove_reference_t<F>*>(c))(e); },
            const_cast<void*>(static_cast<const void*>(&f)));
    }

    // Replaces the node's children by one text node (none for the empty text). Values that XML
    // cannot hold (a NUL, a lone surrogate) throw ZlError here and in the other setters.
    void setText(const QString& text);

    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    // A whole number as the value; the name is a fixed name of a document format (asserted, not
    // checked, since writers call this for every element of a page).
    void setKnownAttribute(const char* name, int value);
    // The same with a value of ASCII text that XML can hold (asserted, not checked).
    void setKnownAttribute(const char* name, const char* value);
    // Replaces the node's children by the decimal text of a number.
    void setTextNumber(qint64 value);

    XmlNode parent() const;
    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    std::vector<XmlNode> children() const;
    // The first child element with exactly this name (any element when the name is empty).
    XmlNode firstChildElement(const QString& name = {}) const;

    // Adds a new last child element; throws ZlError on a name that is not an XML name.
    XmlNode appendElement(const QString& name);
    // The same for a fixed name of a document format (asserted, not checked).
    XmlNode appendKnownElement(const char* name);
    XmlNode appendText(const QString& text);
    XmlNode appendCData(const QString& text);
    // Adds a deep copy of a node, which may belong to another document.
    XmlNode appendCopy(const XmlNode& node);
    // Appends the nodes of a fragment of element content (text, elements, comments, ...). A fragment
    // that is not well-formed adds nothing and gives false.
    bool appendFragment(const QString& xml);
    // Inserts a processing instruction as the sibling before this node.
    XmlNode insertProcessingInstructionBefore(const QString& target, const QString& data);
    bool removeChild(const XmlNode& child);

    // The node's markup, without added whitespace.
    QString xml() const;
    // The markup of the node's children.
    QString innerXml() const;

private:
    friend class XmlDocument;
    explicit XmlNode(void* node) : m_node(node) {}
    void* m_node = nullptr;
};

// One XML document: keeps whitespace-only text, the declaration, processing instructions and
// comments as nodes; saves in the encoding its declaration names (UTF-16 LE with BOM, or UTF-8).
// DTDs are never used to expand anything. Its markup and saves never hold a character XML 1.0
// forbids: such characters in the tree are left out, a vertical tab or form feed becomes a line
// break (CR LF in text and attribute values), so other programs can read what it writes. Loading
// and appending fragments treat such characters in the same way, so what is read is what a save
// writes.
class XmlDocument
{
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // Loading replaces the content; on failure the document is empty and parseError() says why.
    // Only a regular file is read, and only up to the size limit: a pipe or a device would block
    // or never end, and a huge file would exhaust memory. The path may hold bytes kept by
    // LocalFs::decodeName.
    bool loadFile(const QString& path);
    static constexpr qint64 kMaxFileBytes = CheckedRead::kMaxFileBytes;
    // The limit of every checked read (CheckedRead's), loadFile's among them; tests lower it for
    // their scope. Gives the previous one.
    static qint64 setMaxFileBytes(qint64 limit);
    static qint64 maxFileBytes();
    // Why loadFile would refuse the file without reading it (no regular file, too large); empty
    // when it would read it or the file is not there.
    static QString refusedFile(const QString& path);
    bool loadXml(const QString& text);
    bool loadBytes(const QByteArray& bytes);
    QString parseError() const { return m_error; }
    void clear();

    XmlNode node() const;
    XmlNode documentElement() const;
    bool isEmpty() const;

    // The encoding the declaration names, upper case; "UTF-8" when there is none. Loading bytes
    // and saving follow one rule: a byte-order mark, else this name, else UTF-8.
    QString declaredEncoding() const;
    // Names another encoding in the declaration, adding a declaration when there is none.
    void setDeclaredEncoding(const QString& encoding);
    // The whole document as text, without added whitespace.
    QString xml() const;
    // The bytes of a save: UTF-16 LE with BOM when the declaration names UTF-16, ISO-8859-1 or
    // US-ASCII when it names those (other characters in text and attribute values become
    // character references), else UTF-8. Empty, with the reason in error, when a character that
    // the encoding cannot hold stands where no reference is possible (a name, a comment).
    QByteArray toBytes(QString* error = nullptr) const;
    // Writes through a temporary file so a failed write leaves any old file as it was; a failure
    // gives the reason and, when the system gave one, its error number.
    bool save(const QString& path, QString* error = nullptr, int* errorNumber = nullptr) const;

private:
    bool parseBytes(const QByteArray& bytes);

    std::unique_ptr<pugi::xml_document> m_doc;
    QString m_error;
};

// True when the text is an XML name usable for an element or attribute.
bool isXmlName(const QString& name);

// A text as documents write it: without the characters XML 1.0 forbids, a vertical tab or form
// feed as CR LF. For writers of XML other than this class; a NUL and unpaired surrogates go too.
QString xmlWritableText(const QString& text);

// The text of UTF-8 from a document (a size below 0: up to the NUL). Unlike QString::fromUtf8 it
// keeps a leading U+FEFF, which is a character of the text like any other.
QString xmlUtf8ToString(const char* utf8, qsizetype size = -1);
