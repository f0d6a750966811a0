#include "SvgLink.h"

#include "files/AddressForms.h"
#include "platform/CPath.h"

#include <QUrl>

namespace {

bool endsWithAny(const QString& s, std::initializer_list<const char*> endings)
{
    for (const char* e : endings)
        if (s.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}

// A dot as the fifth- or fourth-last character: an extension of three or four letters.
bool hasExtension(const QString& s)
{
    const qsizetype n = s.size();
    return (n >= 4 && s.at(n - 4) == QLatin1Char('.')) || (n >= 5 && s.at(n - 5) == QLatin1Char('.'));
}

// A link to a map page leads to that page's export: the export writes each page under its
// plain-letter name.
QString exportedPage(QString a, bool bChangeExtension, int target, int subTarget)
{
    if (a.size() > 4 && AddressForms::hasPageExtension(a)) {
        const QString folder = CPath::GetPath(a);
        a = folder + CPath::ConvertSpecialCharactersToNormal(folder.isEmpty() ? a : CPath::GetFileName(a));
        if (bChangeExtension && target == 6) {
            a.chop(4);
            a += subTarget == 2 ? QStringLiteral("FlashSVG.svg") : QStringLiteral(".svg");
        } else if (bChangeExtension && target == 5) {
            a.chop(4);
            a += QStringLiteral(".html");
        }
    }
    return a;
}

} // namespace

QString SvgLink::rewrittenAddress(const QString& sAddress, bool bChangeExtension, int target, int subTarget)
{
    QString a = sAddress.trimmed();
    if (!CPath::GetPath(a).isEmpty())
        a.replace(QLatin1String("%20"), QLatin1String(" "));
    else
        a.replace(QLatin1Char(' '), QLatin1String("%20"));
    return exportedPage(a, bChangeExtension, target, subTarget);
}

QString SvgLink::decidedAddress(const UntrustedLinks::Decision& decision, bool bChangeExtension, int target,
                                int subTarget)
{
    using Action = UntrustedLinks::Decision::Action;
    // A command is no address a browser could follow.
    if (!decision.opensUnasked() || decision.action == Action::Run)
        return {};
    const QString a = decision.action == Action::LoadPage
                          ? exportedPage(decision.target, bChangeExtension, target, subTarget)
                          : decision.target;
    // A file of this computer gets none: a map page's would lead to the SVG beside it, which
    // nothing judged.
    if (AddressForms::isRootedPath(a))
        return {};
    const QUrl url(a, QUrl::StrictMode);
    return url.isValid() && !url.isRelative() && !url.isLocalFile() ? url.toString(QUrl::FullyEncoded)
                                                                    : QString();
}

bool SvgLink::isWebAddress(const QString& sAddress)
{
    // Mail addresses are web addresses to IsUrl too.
    return CPath::IsUrl(sAddress.trimmed());
}

int SvgLink::targetType(const QString& sAddress, bool bDrawIcon)
{
    if (!bDrawIcon)
        return LinkTargetNoIcon;
    const QString& a = sAddress;
    // Mail first: it passes the web-address test too.
    if (AddressForms::isMailAddress(a))
        return LinkTargetEmail;
    if (CPath::IsUrl(a))
        return LinkTargetWeb;
    if (a.size() < 5)
        return a.size() >= 2 && a.at(1) == QLatin1Char(':') ? LinkTargetDrive : LinkTargetFolder;
    if (AddressForms::hasPageExtension(a))
        return LinkTargetMapPage;
    if (CPath::IsExecutableCode(a))
        return LinkTargetProgram;
    if (!hasExtension(a) && !a.endsWith(QLatin1String("manifest"), Qt::CaseInsensitive))
        return LinkTargetFolder;
    if (endsWithAny(a, {"html", ".htm", ".asp", ".jsp"}))
        return LinkTargetWeb;
    if (endsWithAny(a, {".emz", ".cfl", ".vdx", ".vsd", ".ico", ".cgm", ".pct", ".pcd", ".dwg",
                        ".dxf", ".drw", ".wpg", ".emf", ".wmf", ".cdr", ".cpt", ".pcx", ".eps",
                        ".tif", ".png", ".bmp", ".jpg", ".gif", ".svg", ".ps",  ".ai"}))
        return LinkTargetPicture;
    return LinkTargetDocument;
}

const std::vector<SvgLink::IconPart>& SvgLink::iconParts(int linkTargetType)
{
    using P = IconPart;
    constexpr ColorValue white = Colors::rgb(255, 255, 255);
    constexpr ColorValue black = Colors::rgb(0, 0, 0);
    constexpr ColorValue yellow = Colors::rgb(230, 230, 0);
    constexpr ColorValue blueDisc = Colors::rgb(0, 0, 190);
    static const std::vector<P> none;
    static const std::vector<P> icons[] = {
        // 0 web: two overlapping blue rings
        {{P::Ellipse, 2, 17, 15, 12, white, Colors::rgb(0, 0, 255), 1, 0},
         {P::Ellipse, 15, 17, 15, 12, white, Colors::rgb(0, 0, 255), 1, 0}},
        // 1 map page: a yellow oval
        {{P::Ellipse, 6, 10, 20, 16, Colors::rgb(240, 240, 0), black, 1, 0}},
        // 2 folder: tab and body
        {{P::RoundRect, 4, 2, 17, 10, yellow, black, 1, 5},
         {P::Rectangle, 3, 7, 29, 21, yellow, black, 1, 0}},
        // 3 e-mail: an envelope with a red stamp and two lines
        {{P::Rectangle, 0, 10, 32, 22, white, black, 1, 0},
         {P::Rectangle, 26, 13, 3, 3, Colors::rgb(200, 0, 0), white, 0, 0},
         {P::Line, 8, 19, 24, 19, 0, black, 1, 0},
         {P::Line, 8, 23, 21, 23, 0, black, 1, 0}},
        // 4 document: a sheet with three text lines
        {{P::Rectangle, 5, 3, 24, 29, white, black, 1, 0},
         {P::Line, 8, 9, 24, 9, 0, black, 1, 0},
         {P::Line, 8, 14, 21, 14, 0, black, 1, 0},
         {P::Line, 8, 19, 24, 19, 0, black, 1, 0}},
        // 5 program: four blue discs
        {{P::Ellipse, 0, 1, 9, 9, blueDisc, white, 0, 0},
         {P::Ellipse, 7, 3, 13, 13, blueDisc, Colors::rgb(0, 0, 130), 1, 0},
         {P::Ellipse, 2, 14, 13, 13, blueDisc, Colors::rgb(0, 0, 130), 1, 0},
         {P::Ellipse, 12, 20, 9, 9, blueDisc, white, 0, 0}},
        // 6 drive: a grey disc with a white hole
        {{P::Ellipse, 6, 6, 26, 26, Colors::rgb(200, 200, 220), black, 1, 0},
         {P::Ellipse, 17, 17, 5, 5, white, black, 1, 0}},
        // 7 picture: a sheet with a green and a blue block
        {{P::Rectangle, 5, 3, 24, 29, white, black, 1, 0},
         {P::Rectangle, 15, 14, 8, 6, Colors::rgb(0, 255, 0), Colors::rgb(0, 170, 0), 1, 0},
         {P::Rectangle, 10, 17, 8, 6, Colors::rgb(0, 0, 255), Colors::rgb(0, 0, 170), 1, 0}},
    };
    if (linkTargetType < 0 || linkTargetType >= int(std::size(icons)))
        return none;
    return icons[linkTargetType];
}
