#pragma once

#include "MapPageGeneralData.h"

#include "lines/FlowTypes.h"
#include "objects/ObjectTypes.h"
#include "xml/XmlDocument.h"

#include <vector>

class Objects;
class Flow;

// Everything a map page document holds, read and checked but not yet on the page.
struct StagedMapPage
{
    MapPageGeneralData general;
    std::vector<ObjectRecord> objects;
    std::vector<FlowLine> lines;
};

// The reading side of the map page document: the acceptance rules, the general section with the
// version gate, and the object and line elements through their stores' readers. Nothing here
// touches the open page; a document either comes out whole or the read throws ZlError.
namespace MapPageReader {

constexpr long kNotValid = 0x80040096L;
// The file is there but could not be read; the system's reason is the description.
constexpr long kUnreadable = 75;
constexpr long kInvalidDataFormat = 0x8004022BL;
constexpr long kConversionCanceled = 0x8004022CL;

// The last direct child of the root named exactly "General" or "GeneralData"; null when none.
XmlNode FindMapPageSections(const XmlDocument& doc);

// Fills `general` from the children of the section (over what it holds) and applies the version
// gate, asking the conversion question for a first-generation document. Throws the gate's errors
// and those of a number that does not convert.
void XMLParseGeneralData(const XmlNode& section, MapPageGeneralData& general);

// The whole document checked and read: the root, the general section, the stylesheet instruction
// (the last one counts), and the root's own object and line elements.
StagedMapPage stage(XmlDocument& doc, const Objects& objects, const Flow& flow);

} // namespace MapPageReader
