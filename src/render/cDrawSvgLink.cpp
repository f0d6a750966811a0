#include "cDraw.h"

#include "SvgLink.h"
#include "base/GeneralFunctions.h"

#include <QByteArrayView>

// Links of the drawing: anchors of the SVG document and the link lines of the parameter file.

using GeneralFunctions::roundHalfEven;

namespace {

// The address as a URI reference: blanks and every other character a URI cannot hold are
// percent-encoded as UTF-8; escapes already there stay as they are. "#" and "?" stay for web
// addresses; CreateLink has already encoded those of file paths.
QString uriReference(const QString& address)
{
    const QByteArray utf8 = address.toUtf8();
    const auto hex = [&](qsizetype i) {
        return i < utf8.size() && QByteArrayView("0123456789ABCDEFabcdef").contains(utf8[i]);
    };
    QByteArray out;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const bool escape = c == '%' && hex(i + 1) && hex(i + 2);
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             QByteArrayView(":/?#[]@!$&'()*+,;=-._~").contains(char(c));
        if (escape || allowed)
            out += char(c);
        else
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return QString::fromLatin1(out);
}

} // namespace

QString cDraw::linkTargetFrame(const QString& sTargetFrame, int TargetFrameAction) const
{
    switch (TargetFrameAction) {
    case 0: // the page's default frame
        return DefaultTargetFrame.trimmed().isEmpty() ? QString() : DefaultTargetFrame;
    case 2: // a new window
        return QStringLiteral("_blank");
    case 3: // a frame of the object's own
        return sTargetFrame.trimmed().isEmpty() ? QString() : sTargetFrame;
    default: // the same frame
        return {};
    }
}

void cDraw::CreateLink(int X1, int Y1, int X2, int Y2, const QString& sAddress, const QString& sDescription,
                       bool bChangeExtension, bool bDrawIcon, const QString& sTargetFrame,
                       int TargetFrameAction, bool bOpen, bool bRun)
{
    if (CurrentTarget != DrawTargetSvg && CurrentTarget != DrawTargetParamFile)
        return;
    QString address = SvgLink::rewrittenAddress(sAddress, bChangeExtension, CurrentTarget, CurrentSubTarget);
    const int type = SvgLink::targetType(sAddress, bDrawIcon);
    if (CurrentTarget == DrawTargetSvg) {
        address.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // In a file path "#" and "?" belong to a name; raw they would start a fragment or a query
        // and the link would lead to another file. Web and mail addresses keep theirs.
        if (!SvgLink::isWebAddress(sAddress))
            address.replace(QLatin1Char('#'), QLatin1String("%23"))
                .replace(QLatin1Char('?'), QLatin1String("%3F"));
        // A decided link leads where its decision would, wherever the SVG file lies; one that may
        // not be an anchor keeps its icon and elements, without an address.
        if (LinkDecision)
            address = SvgLink::decidedAddress(LinkDecision(sAddress, bOpen, bRun), bChangeExtension,
                                              CurrentTarget, CurrentSubTarget);
        GenerateSVGLink(TToPX(X1), TToPY(Y1), TToPX(X2), TToPY(Y2), address, sDescription, type, sTargetFrame,
                        TargetFrameAction);
        return;
    }
    address.replace(QLatin1Char('|'), QLatin1Char('!'));
    if (address.isEmpty())
        address = QStringLiteral(" ");
    addParamLine(QStringLiteral("CL"),
                 {QString::number(TToPX(X1)), QString::number(TToPY(Y1)), QString::number(TToPX(X2) + 1),
                  QString::number(TToPY(Y2) + 1), address, QString::number(type),
                  linkTargetFrame(sTargetFrame, TargetFrameAction)});
}

XmlNode cDraw::GenerateSVGLink(int x1, int y1, int x2, int y2, const QString& sAddress,
                               const QString& sDescription, int iLinkTargetType, const QString& sTargetFrame,
                               int TargetFrameAction)
{
    Q_UNUSED(sDescription); // the object's text is in the link's own elements
    Q_UNUSED(y2);           // the icon hangs from the top edge
    XmlNode root = docSVG.documentElement();
    if (root.isNull())
        return {};
    // An anchor without an address leads nowhere and makes its content look like a link.
    const bool anchored = !sAddress.isEmpty();
    XmlNode a = anchored ? root.appendElement(QStringLiteral("a")) : root;
    if (anchored) {
        a.setAttribute(QStringLiteral("xlink:href"), uriReference(sAddress));
        const QString frame = linkTargetFrame(sTargetFrame, TargetFrameAction);
        if (!frame.isEmpty())
            a.setAttribute(QStringLiteral("target"), frame);
    }

    // A 32-pixel icon centred on the box, its top on the box's top edge.
    const int left = roundHalfEven(x1 + (x2 - x1) / 2.0 - 16);
    const int top = y1;
    for (const SvgLink::IconPart& p : SvgLink::iconParts(iLinkTargetType)) {
        if (p.shape == SvgLink::IconPart::Line)
            svgLineInto(a, left + p.x, top + p.y, left + p.width, top + p.height, p.stroke, p.strokeWidth, 0);
        else
            svgShapeInto(a, p.shape, left + p.x, top + p.y, p.width, p.height, p.fill, p.stroke,
                         p.strokeWidth, 0, p.round);
    }

    for (const XmlNode& e : m_linkElements)
        a.appendCopy(e);
    m_linkElements.clear();
    m_linkParking.clear();
    return anchored ? a : XmlNode();
}
