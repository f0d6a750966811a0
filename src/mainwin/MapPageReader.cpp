/*
 * Turns a parsed map page into a staged record of its general data, objects and lines while the
 * open page stays as it is. The outline of the document is checked first, then one walk gathers
 * the general section and the line elements. The general data is parsed before the objects and
 * lines, and the version question is asked during that parse, so a refused version costs no
 * further reading. Every refusal leaves as a ZlError, and the caller gets a staged page only when
 * all the steps have passed.
 */
#include "MapPageReader.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/MsgBox.h"
#include "xml/GeneralXMLElements.h"

#include <cstring>

namespace MapPageReader {

namespace {

using ProgramTexts::kCrLf;

[[noreturn]] void notValid()
{
    throw ZlError(kNotValid, QStringLiteral("The document is not valid."));
}

// Converts nothing itself: Yes merely lets the parse go on. No and Cancel both give false, which
// the version gate turns into the conversion-canceled error.
bool askConversion()
{
    const QString text =
        QStringLiteral("You have selected a file created in the previous version of zenLattice.") + kCrLf +
        QStringLiteral("Would you like to convert the file to zenLattice 2.0?") + kCrLf + kCrLf +
        QStringLiteral("The original file is not modified until you save the changes.") + kCrLf + kCrLf +
        QStringLiteral("NOTE: the file must be converted. Otherwise it can not be opened.") + kCrLf +
        QStringLiteral("The new file format does not work in zenLattice 1.0 and 1.1. The conversion") +
        kCrLf + QStringLiteral("will not change the old file extension .one to the new file extension .wvm") +
        kCrLf + QStringLiteral("You should change the extension manually.");
    return MsgBox::ask(text, MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation,
                       QStringLiteral("Convert"), 0) == MsgBox::Answer::Yes;
}

// The version gate: a version beginning with "2" passes, "1" passes once converted, anything else
// is refused with the incompatible-version box.
void versionGate(const QString& version)
{
    // Only the first character counts, so "2", "2.0" and "20" all pass. An empty version matches
    // neither test and ends in the refusal below.
    if (version.startsWith(QLatin1Char('2')))
        return;
    if (version.startsWith(QLatin1Char('1'))) {
        if (!askConversion())
            throw ZlError(kConversionCanceled, QStringLiteral("Conversion canceled."));
        return;
    }
    MsgBox::ask(QStringLiteral("The file version is incompatible.") + kCrLf +
                    QStringLiteral("The version is ") + version,
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation);
    throw ZlError(kInvalidDataFormat, QStringLiteral("Invalid data format"));
}

std::int32_t number(const XmlNode& e)
{
    return GeneralFunctions::parseDocumentInt(e.text(), 32);
}

// Names are compared in place: every object and line of a page is a child of the root.
bool isSectionName(const char* name)
{
    // The null test comes first because nodes that are not elements have no name to compare. The
    // first letter then spares most children the two full comparisons.
    return name && name[0] == 'G' &&
           (std::strcmp(name, "General") == 0 || std::strcmp(name, "GeneralData") == 0);
}

} // namespace

XmlNode FindMapPageSections(const XmlDocument& doc)
{
    XmlNode found;
    const XmlNode root = doc.documentElement();
    // There is no break, so the last section wins, as in stage. Without a root the walk starts
    // from an empty node and the result is empty too.
    for (XmlNode c = root ? root.firstChild() : XmlNode(); c; c = c.nextSibling())
        if (isSectionName(c.elementName()))
            found = c;
    return found;
}

// Resets just three fields; the others keep what the caller left in them, which is why stage
// clears the record first. A repeated element overwrites the earlier one.
void XMLParseGeneralData(const XmlNode& section, MapPageGeneralData& general)
{
    general.UseDefaultBackground = true;
    general.DefaultFrameTarget.clear();
    general.Description.clear();
    for (XmlNode c = section.firstChild(); c; c = c.nextSibling()) {
        if (!c.isElement())
            continue;
        const QString name = c.name();
        if (name == QLatin1String("Version")) {
            const QString version = c.text();
            versionGate(version);
            general.Version = version;
        } else if (name == QLatin1String("Description")) {
            general.Description = c.text();
        } else if (name == QLatin1String("PageBackColor")) {
            general.PageBackColor = GeneralXMLElements::ReadColorElement(c);
            general.UseDefaultBackground = false;
        } else if (name == QLatin1String("DefaultFrameTarget")) {
            general.DefaultFrameTarget = c.text();
        } else if (name == QLatin1String("BackPic")) {
            general.BackPic = c.text();
        } else if (name == QLatin1String("PicDisplay")) {
            general.PicDisplay = number(c);
        } else if (name == QLatin1String("GUID")) {
            general.GUID = c.text();
        } else if (name == QLatin1String("Custom")) {
            // Kept as markup, since the text alone would lose the tags of nested elements.
            general.Custom = c.xml();
        } else if (name == QLatin1String("Handler")) {
            general.Handler = c.text();
        } else if (name == QLatin1String("HandlerType")) {
            general.HandlerType = number(c);
        } else if (name == QLatin1String("HandlerAction")) {
            general.HandlerAction = number(c);
        } else if (name == QLatin1String("HandlerAttributes")) {
            general.HandlerAttributes = number(c);
        }
    }
}

StagedMapPage stage(XmlDocument& doc, const Objects& objects, const Flow& flow)
{
    const XmlNode top = doc.node();
    const XmlNode first = top.firstChild();
    // At least two nodes must stand at the top level: a lone MapPage element with nothing before
    // or after it is refused.
    if (!first || !first.nextSibling())
        notValid();
    const XmlNode root = doc.documentElement();
    if (!root || root.name() != QLatin1String("MapPage"))
        notValid();

    // One walk over the root's children finds the general section (the last one counts) and the
    // line elements; a page has tens of thousands of children, so every walk counts.
    XmlNode section;
    std::vector<XmlNode> lineElements;
    for (XmlNode c = root.firstChild(); c; c = c.nextSibling()) {
        const char* name = c.elementName();
        if (!name)
            continue;
        if (std::strcmp(name, "Line") == 0)
            lineElements.push_back(c);
        else if (isSectionName(name))
            section = c;
    }

    StagedMapPage page;
    if (!section)
        throw ZlError(91, QStringLiteral("Object variable or With block variable not set"));
    // With no PageBackColor element the record ends with the color 0 from here and
    // UseDefaultBackground true from the parse.
    page.general.clear();
    XMLParseGeneralData(section, page.general);
    page.general.SchemaLocation = MapPageSchema::kLocation;

    // Stylesheet instructions are siblings of the root, not its children, so the top level is
    // walked, including what follows the root. The last match stays.
    for (XmlNode n = first; n; n = n.nextSibling()) {
        if (n.kind() != XmlNode::Kind::ProcessingInstruction)
            continue;
        const QString name = n.name();
        if (name == QLatin1String("xml-stylesheet") || name == QLatin1String("xml:stylesheet"))
            page.general.StyleSheet = n.value();
    }

    objects.ParseXMLObjectsToStructure(doc, root, page.objects);
    // The line ends still carry the document's own identities here; they are attached to real
    // objects only after the objects have been pasted into the store.
    flow.ParseXMLLinesToStructure(lineElements, page.lines);
    return page;
}

} // namespace MapPageReader
