#pragma once

#include "base/Colors.h"
#include "platform/UntrustedLinks.h"

#include <QString>
#include <vector>

// Links of the exported SVG page: the address as a web browser should follow it, the kind of
// target and the small vector icon of each kind.
namespace SvgLink {

// What a link points to, for its icon.
enum LinkTargetType : int {
    LinkTargetWeb = 0,
    LinkTargetMapPage = 1,
    LinkTargetFolder = 2,
    LinkTargetEmail = 3,
    LinkTargetDocument = 4,
    LinkTargetProgram = 5,
    LinkTargetDrive = 6,
    LinkTargetPicture = 7,
    LinkTargetNoIcon = 99,
};

// The address rewritten for the exported page: blanks and "%20" as a browser needs them, links to
// map pages pointing to their exported files. Separators stay as stored.
QString rewrittenAddress(const QString& sAddress, bool bChangeExtension, int target, int subTarget);

// The anchor's address for a link's decision on a page that is not trusted: empty unless
// following the link opens without a question or an error, else the absolute web or mail address
// the decision judged, fully encoded, a map page's as its export name. A file of this computer gets
// none, a map page's included: its export is a file beside it that nothing judged.
QString decidedAddress(const UntrustedLinks::Decision& decision, bool bChangeExtension, int target,
                       int subTarget);

// True for a web or mail address, whose "#" and "?" mark a fragment or a query; false for a file
// path, whose "#" and "?" are part of a name.
bool isWebAddress(const QString& sAddress);

// The kind of target of an address (LinkTargetNoIcon when no icon is drawn).
int targetType(const QString& sAddress, bool bDrawIcon);

// One element of an icon, in pixels from the icon's top-left corner.
struct IconPart
{
    enum Shape { Rectangle = 1, Ellipse = 2, RoundRect = 3, Line = 4 } shape;
    int x, y, width, height; // a box; for a line its two ends (x, y)-(width, height)
    ColorValue fill, stroke;
    int strokeWidth;
    int round; // the corner radius of a rounded rectangle
};
const std::vector<IconPart>& iconParts(int linkTargetType);

} // namespace SvgLink
