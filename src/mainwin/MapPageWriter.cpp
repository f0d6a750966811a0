/*
 * Builds the map page document in memory. The build function makes the root element and the
 * instructions ahead of it, then passes the same document and root to GenerateXMLGeneralData and
 * to the object and line stores, so General comes before their elements. Of the two settings
 * records, staging gives only the namespace and stylesheet, while page fills General and may
 * receive a new GUID.
 */
#include "MapPageWriter.h"

#include "base/GeneralFunctions.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "xml/GeneralXMLElements.h"

namespace MapPageWriter {

namespace {

void appendText(XmlDocument& doc, XmlNode parent, const char* name, const QString& text)
{
    GeneralXMLElements::AppendTextElement(doc, parent, QString::fromLatin1(name), text);
}

void appendNumber(XmlDocument& doc, XmlNode parent, const char* name, std::int32_t value)
{
    // Zero leaves the element out, so a missing number has to be read back as 0; -1 is still
    // written.
    if (value != 0)
        appendText(doc, parent, name, QString::number(value));
}

void appendTrimmed(XmlDocument& doc, XmlNode parent, const char* name, const QString& text)
{
    // Trimming only decides whether to write: " a " keeps its blanks, while a text of blanks alone
    // gives no element.
    if (!text.trimmed().isEmpty())
        appendText(doc, parent, name, text);
}

void appendCustom(XmlDocument& doc, XmlNode general, const QString& custom)
{
    // Parsed in a separate document, so text that is not XML leaves doc untouched. "<a/>" is
    // copied under General as the element a, while "abc" becomes the text of a Custom element.
    XmlDocument own = GeneralXMLElements::CreateXMLDocument();
    if (own.loadXml(custom) && own.documentElement()) {
        general.appendCopy(own.documentElement());
        return;
    }
    appendText(doc, general, "Custom", custom);
}

} // namespace

void GenerateXMLGeneralData(XmlDocument& doc, XmlNode root, MapPageGeneralData& page, bool bGenerateGuids)
{
    XmlNode general = root.appendElement(QStringLiteral("General"));
    appendText(doc, general, "Version", QStringLiteral("2.0"));
    appendTrimmed(doc, general, "Description", page.Description);
    if (!page.UseDefaultBackground)
        GeneralXMLElements::AppendColorElement(doc, general, QStringLiteral("PageBackColor"),
                                               page.PageBackColor);
    appendTrimmed(doc, general, "DefaultFrameTarget", page.DefaultFrameTarget);
    appendTrimmed(doc, general, "BackPic", page.BackPic);
    appendNumber(doc, general, "PicDisplay", page.PicDisplay);
    // Must run before the GUID is appended below; a GUID of blanks counts as missing.
    if (bGenerateGuids && page.GUID.trimmed().isEmpty())
        page.GUID = GeneralFunctions::CreateGuidString();
    appendTrimmed(doc, general, "GUID", page.GUID);
    // Tested untrimmed, so unlike Description a handler of blanks alone is written.
    if (!page.Handler.isEmpty())
        appendText(doc, general, "Handler", page.Handler);
    appendNumber(doc, general, "HandlerType", page.HandlerType);
    appendNumber(doc, general, "HandlerAction", page.HandlerAction);
    appendNumber(doc, general, "HandlerAttributes", page.HandlerAttributes);
    if (!page.Custom.isEmpty())
        appendCustom(doc, general, page.Custom);
}

XmlDocument build(const MapPageGeneralData& staging, MapPageGeneralData& page, Objects& objects, Flow& flow,
                  bool bPageGuid, bool bObjectGuids)
{
    XmlDocument doc = GeneralXMLElements::CreateXMLDocument();
    XmlNode root = doc.node().appendElement(QStringLiteral("MapPage"));
    root.setAttribute(QStringLiteral("xmlns"),
                      staging.SchemaLocation.isEmpty() ? MapPageSchema::kLocation : staging.SchemaLocation);
    // Each instruction goes in directly before the root, so the declaration has to be inserted
    // first to stay ahead of the stylesheet.
    root.insertProcessingInstructionBefore(QStringLiteral("xml"),
                                           QStringLiteral("version='1.0' encoding=\"UTF-16\""));
    if (!staging.StyleSheet.isEmpty())
        root.insertProcessingInstructionBefore(QStringLiteral("xml-stylesheet"), staging.StyleSheet);
    GenerateXMLGeneralData(doc, root, page, bPageGuid);
    objects.GenerateXMLObjectsDefaultsAndObjects(doc, root, false, bObjectGuids);
    flow.GenerateXMLLineDefaultsAndLines(doc, root, false, bObjectGuids);
    return doc;
}

} // namespace MapPageWriter
