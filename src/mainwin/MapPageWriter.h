#pragma once

#include "MapPageGeneralData.h"

#include "xml/XmlDocument.h"

class Objects;
class Flow;

// The writing side of the map page document: the declaration, the kept stylesheet instruction,
// the root with its namespace, `General`, then the stores' object and line elements.
namespace MapPageWriter {

// Appends `General` with each child under its write condition. With bGenerateGuids a page
// without a GUID gets one here, kept in `page` so later saves write the same one.
void GenerateXMLGeneralData(XmlDocument& doc, XmlNode root, MapPageGeneralData& page, bool bGenerateGuids);

// The whole document. `staging` gives the namespace and the stylesheet instruction; the object
// and line writers get GUIDs only when bObjectGuids is set. Throws ZlError on what cannot be written.
XmlDocument build(const MapPageGeneralData& staging, MapPageGeneralData& page, Objects& objects, Flow& flow,
                  bool bPageGuid, bool bObjectGuids);

} // namespace MapPageWriter
