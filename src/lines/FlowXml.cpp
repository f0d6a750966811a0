/*
 * Moves lines and their default style between the control and XML, leaving the format of a single
 * record to LineXml. Saving walks the control's own slots and clears the modified flag, while the
 * structure variants work on a caller's list and leave the control untouched. Reading lines only
 * appends to that list; reading defaults changes the control directly and announces it.
 */
#include "Flow.h"

#include "LineXml.h"

#include "base/GeneralFunctions.h"

#include <cstring>

void Flow::GenerateXMLLineDefaultsAndLines(XmlDocument& doc, XmlNode element1, bool GenerateDefaults,
                                           bool bGenerateGuids)
{
    if (GenerateDefaults)
        LineXml::writeDefaults(doc, element1, m_defaults);
    // Lines always go under the root, whatever element the caller gave.
    const XmlNode root = doc.documentElement();
    for (int i = 0; i < lineSlotCount(); ++i) {
        FlowLine& l = m_lines[static_cast<size_t>(i)];
        // The new GUID stays with the line, so the next save writes the same one.
        if (bGenerateGuids && l.GUID.isEmpty())
            l.GUID = GeneralFunctions::CreateGuidString();
        LineXml::writeElement(doc, root, l);
    }
    modified = false;
}

int Flow::GenerateXMLLinesFromStructure(XmlDocument& doc, XmlNode element1,
                                        const std::vector<FlowLine>& fullLineData) const
{
    // Records are written as they come; a missing GUID is not created here.
    for (const FlowLine& l : fullLineData)
        LineXml::writeElement(doc, element1, l);
    return 0;
}

int Flow::ParseXMLLinesToStructure(XmlDocument&, XmlNode eLines, std::vector<FlowLine>& fullLineData) const
{
    if (eLines.isNull())
        return 0;
    for (XmlNode c = eLines.firstChild(); c; c = c.nextSibling()) {
        // The name can be null, which strcmp must not be given.
        const char* name = c.elementName();
        if (!name || std::strcmp(name, "Line") != 0)
            continue;
        // The record is in the list before it is read: a conversion error leaves it as far as read.
        fullLineData.emplace_back();
        LineXml::readElement(c, fullLineData.back());
    }
    return 0;
}

int Flow::ParseXMLLinesToStructure(const std::vector<XmlNode>& lineElements,
                                   std::vector<FlowLine>& fullLineData) const
{
    // The list may already hold records; new ones go behind them.
    fullLineData.reserve(fullLineData.size() + lineElements.size());
    for (const XmlNode& c : lineElements) {
        fullLineData.emplace_back();
        LineXml::readElement(c, fullLineData.back());
    }
    return 0;
}

int Flow::ParseXMLLineDefaults(XmlDocument&, XmlNode eLineDefaults)
{
    if (eLineDefaults.isNull())
        return 0;
    // Resetting first keeps values of the previous style from surviving where the element supplies
    // none.
    SetDefaultLineStyle();
    LineXml::readDefaults(eLineDefaults, m_defaults);
    // readDefaults fills m_defaults directly, so the notifications are sent here, whether or not a
    // value changed.
    for (const char* key : {"LineBorderStyle", "LineBorderWidth", "LineBorderColor", "LineTextFillStyle",
                            "LineTextStyle", "LineTextPosition", "LineTextForeColor", "LineTextBackColor",
                            "LineArrowSource", "LineArrowDest", "DrawPlane"})
        emit propertyChanged(QString::fromLatin1(key));
    return 0;
}
