/*
 * Writes and reads small XML files made of a root, header elements below it and text elements
 * below those. To write, call CreateDocAndHeaderElement, then CreateHeaderSubElement for each
 * value, then Save. To read, call ReadDoc, ActivateHeaderElement, GetFirstHeaderSubElement and
 * then GetNextHeaderSubElement, which share a cursor. Both paths use the same document, so
 * starting one discards the other's content.
 */
#include "CSimpleXML.h"

#include "GeneralXMLElements.h"
#include "base/AppPaths.h"
#include "base/SystemInfo.h"
#include "base/ZlError.h"

namespace {

// Hand-edited files hold indentation and comments between the elements; a reader steps over them.
XmlNode nextElement(XmlNode n)
{
    while (n && !n.isElement())
        n = n.nextSibling();
    return n;
}

} // namespace

CSimpleXML::CSimpleXML() : m_doc(GeneralXMLElements::CreateXMLDocument()) {}

bool CSimpleXML::SimpleValidation(const QString& sXml)
{
    // The wrapper element lets a fragment with several top-level elements pass, such as
    // "<a/><b/>". A separate document keeps the current one untouched.
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    if (!doc.loadXml(QStringLiteral("<test>") + sXml + QStringLiteral("</test>")))
        return false;
    return !doc.xml().isEmpty();
}

void CSimpleXML::CreateDocAndHeaderElement(const QString& sDocumentName, const QString& sHeaderElementName)
{
    // The old header and cursor belong to the cleared tree, so they are reset with it.
    m_doc.clear();
    m_activeHeader = {};
    m_cursor = {};
    m_root = m_doc.node().appendElement(sDocumentName);
    m_header = m_root.appendElement(sHeaderElementName);
    // Placed before the root, since headerElement expects the declaration to come first.
    m_root.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                             QStringLiteral("version='1.0' encoding=\"UTF-16\""));
}

void CSimpleXML::CreateHeaderSubElement(const QString& sNewElementName, const QString& sText)
{
    GeneralXMLElements::AppendTextElement(m_doc, m_header, sNewElementName, sText);
}

void CSimpleXML::Save(const QString& sFile)
{
    QString error;
    if (!m_doc.save(sFile, &error))
        throw ZlError(75, QStringLiteral("Path/File access error: ") + error);
}

QString CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(const QString& sDocumentName,
                                                                           int ExportType)
{
    QString ext;
    switch (ExportType) {
    case 1:
        ext = QStringLiteral(".xml");
        break;
    case 2:
        ext = QStringLiteral(".html");
        break;
    case 3:
        ext = QStringLiteral(".svg");
        break;
    default:
        // An unknown type gives an empty name, without asking for the user name, which can throw.
        return {};
    }
    return AppPaths::settingsFolder() + QLatin1Char('/') + sDocumentName + getUserName() + ext;
}

QString CSimpleXML::getUserName()
{
    const QString name = SystemInfo::get().userName();
    if (name.isEmpty())
        throw ZlError(ZlErrorNumber::ObjectBase + 1, QStringLiteral("The user name is not available."));
    return name;
}

void CSimpleXML::ReadDoc(const QString& sFileName)
{
    m_activeHeader = {};
    m_cursor = {};
    m_root = {};
    m_header = {};
    // A failed load raises no error: the document is left empty and later lookups return empty
    // strings.
    if (!m_doc.loadFile(sFileName))
        m_doc.clear();
}

XmlNode CSimpleXML::headerElement(const QString& sHeaderElement) const
{
    // The root is the node right after the declaration; a file without one is not read.
    const XmlNode first = m_doc.node().firstChild();
    const XmlNode root = first ? first.nextSibling() : XmlNode();
    if (!root)
        return {};
    for (const XmlNode& c : root.children())
        if (c.isElement() && c.name() == sHeaderElement)
            return c;
    return {};
}

void CSimpleXML::ActivateHeaderElement(const QString& sHeaderElement)
{
    // An unknown name keeps the previously active header. The cursor is not moved either, so call
    // GetFirstHeaderSubElement after switching.
    if (const XmlNode header = headerElement(sHeaderElement))
        m_activeHeader = header;
}

QString CSimpleXML::GetFirstHeaderSubElement(const QString& sElementName)
{
    if (!m_activeHeader)
        return {};
    const XmlNode found = m_activeHeader.firstChildElement(sElementName);
    if (!found)
        return {};
    m_cursor = found;
    return found.text();
}

QString CSimpleXML::GetNextHeaderSubElement(const QString& sElementName)
{
    if (!m_cursor)
        return {};
    // The cursor moves to the next element whatever its name. With siblings a, b, a, asking for
    // "a" after the first gives an empty string at b, and the second a on the following call. An
    // element without text also gives an empty string.
    m_cursor = nextElement(m_cursor.nextSibling());
    if (m_cursor && m_cursor.name() == sElementName)
        return m_cursor.text();
    return {};
}
