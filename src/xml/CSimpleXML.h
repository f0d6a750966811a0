#pragma once

#include "XmlDocument.h"

// The small per-user settings documents: declaration, root, one header element and a flat list of
// text elements below it; and the well-formedness check of custom XML.
class CSimpleXML
{
public:
    CSimpleXML();

    static bool SimpleValidation(const QString& sXml);

    void CreateDocAndHeaderElement(const QString& sDocumentName, const QString& sHeaderElementName);
    void CreateHeaderSubElement(const QString& sNewElementName, const QString& sText);
    // Throws ZlError when the file cannot be written; an old file stays as it was.
    void Save(const QString& sFile);

    // The settings file of a document for the logged-on user: the settings folder, the base name,
    // the user's name and the extension of the type (1 ".xml", 2 ".html", 3 ".svg"); empty for
    // any other type.
    static QString GenerateApplicationDirectoryFileNameWithLoggedUserName(const QString& sDocumentName,
                                                                          int ExportType);
    // Throws ZlError when the system gives no user name.
    static QString getUserName();

    // A missing or malformed file leaves the document empty; the reads then give empty texts.
    void ReadDoc(const QString& sFileName);
    void ActivateHeaderElement(const QString& sHeaderElement);
    // The header element of that name under the root, the node right after the declaration; null
    // when there is none. For readers that walk the entries themselves.
    XmlNode headerElement(const QString& sHeaderElement) const;
    QString GetFirstHeaderSubElement(const QString& sElementName);
    QString GetNextHeaderSubElement(const QString& sElementName);

    XmlDocument& document() { return m_doc; }

private:
    XmlDocument m_doc;
    XmlNode m_root;
    XmlNode m_header;
    XmlNode m_activeHeader;
    XmlNode m_cursor;
};
