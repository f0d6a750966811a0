/*
 * Tells web, mail and local addresses apart and joins, splits and shortens paths, mostly as plain
 * text and without shared state. IsUrl judges by spelling alone, while IsUrlFromPage also looks on
 * disk beside the page. GetAnyAbsolutePath uses both to pick a web join, a local join through
 * GetAbsolutePath, or the link unchanged. GetRelativePath works the other way, from a full address
 * to link text. GetPath and GetFileName cut at the same last separator, so the joins can append
 * straight to a folder.
 */
#include "CPath.h"

#include "files/AddressForms.h"
#include "files/LocalFs.h"

#include <QUrl>

using namespace AddressForms;

namespace {

const QString kHttp = QStringLiteral("http://");
const QString kHttps = QStringLiteral("https://");

bool startsCI(const QString& s, const QString& start)
{
    return s.startsWith(start, Qt::CaseInsensitive);
}

bool endsCI(const QString& s, const QString& end)
{
    return s.endsWith(end, Qt::CaseInsensitive);
}

qsizetype lastSeparator(const QString& s)
{
    // Stored addresses may mix both separators, so the later one counts; the result is -1 when
    // there is neither.
    return std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
}

// Forms that are local whatever else they hold, so no test below may call them web addresses.
bool isLocalForm(const QString& s)
{
    return s.contains(QLatin1Char('\\')) || isDriveLetterPath(s) || isLocalRootedPath(s) ||
           s.startsWith(QLatin1String("./")) || s.startsWith(QLatin1String("../"));
}

QString withBackslashes(QString s)
{
    return s.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString withSlashes(QString s)
{
    return s.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

} // namespace

int CPath::CountLetters(const QString& text, const QString& letter)
{
    // Qt finds an empty string at every position, so without this test the count would be the text
    // length plus one.
    if (letter.isEmpty())
        return 0;
    return static_cast<int>(text.count(letter, Qt::CaseInsensitive));
}

bool CPath::StringEndsWithNotCaseSensitive(const QString& text, const QString& EndString)
{
    return endsCI(text, EndString);
}

bool CPath::StringStartsWithNotCaseSensitive(const QString& text, const QString& StartString)
{
    return startsCI(text, StartString);
}

bool CPath::StringContainsNotCaseSensitive(const QString& text, const QString& ContainsString)
{
    return text.contains(ContainsString, Qt::CaseInsensitive);
}

bool CPath::IsUrl(const QString& sFileLink)
{
    const QString& s = sFileLink;
    // A mail address is never a file of this system, whatever follows its colon.
    if (isMailAddress(s))
        return true;
    // The minimum length also keeps the look at the third character from the end, in the last
    // line, within the text. It makes a.com, with five characters, no web address.
    if (s.size() < 6 || isLocalForm(s))
        return false;
    if (s.contains(kHttp, Qt::CaseInsensitive) || s.contains(kHttps, Qt::CaseInsensitive))
        return true;
    // With the local forms ruled out above, any "/" or "?" means the web. A relative link such as
    // sub/b.wvm therefore passes as a web address here, and IsUrlFromPage has to correct it.
    if (startsCI(s, QStringLiteral("www.")) || s.contains(QLatin1Char('/')) || s.contains(QLatin1Char('?')) ||
        endsCI(s, QStringLiteral(".com")))
        return true;
    for (const char* d : {".org", ".net", ".int", ".edu", ".gov", ".mil"})
        if (endsCI(s, QLatin1String(d)))
            return true;
    // File extensions that are also country domains.
    for (const char* d : {".ai", ".fm", ".ad", ".sh", ".pl"})
        if (endsCI(s, QLatin1String(d)))
            return false;
    // A two-letter country domain needs a host before it: a bare name with one dot (notes.md,
    // setup.py) is a file name.
    return s.at(s.size() - 3) == QLatin1Char('.') && s.count(QLatin1Char('.')) > 1;
}

bool CPath::IsUrlFromPage(const QString& sPageAddress, const QString& sLink)
{
    // The steps below can only turn a yes of IsUrl into a no, never the reverse.
    if (!IsUrl(sLink))
        return false;
    // These cases are settled by the text, before the disk is touched.
    if (IsUrl(sPageAddress) || sLink.contains(QLatin1String("://")) ||
        startsCI(sLink.trimmed(), QStringLiteral("www.")) || namesScheme(sLink.trimmed()))
        return true;
    const QString beside = GetAbsolutePath(sPageAddress, sLink);
    // Without a folder to look in, the answer of IsUrl stands.
    if (beside.isEmpty())
        return true;
    if (LocalFs::fileExists(beside) || LocalFs::folderExists(beside))
        return false;
    if (!hasPageExtension(sLink))
        return true;
    // In sub/gone.wvm the first part, sub, has neither dot nor colon and cannot be a host, so the
    // link is a missing local page. In example.org/a.wvm it could be one, so the link stays a web
    // address unless a folder named example.org stands beside the page.
    const QString first = sLink.section(QLatin1Char('/'), 0, 0);
    const bool hostless = !first.contains(QLatin1Char('.')) && !first.contains(QLatin1Char(':'));
    return !(hostless || LocalFs::folderExists(GetAbsolutePath(sPageAddress, first)));
}

bool CPath::FileExists(const QString& sFile)
{
    return LocalFs::fileExists(sFile);
}

bool CPath::IsPathRelative(const QString& sPath)
{
    // Web addresses and ".\" links count as relative here; callers that care must tell them apart
    // themselves.
    return !(sPath.startsWith(QLatin1Char('\\')) || isDriveLetterPath(sPath) || isLocalRootedPath(sPath));
}

bool CPath::IsPathARoot(const QString& sPath)
{
    if (sPath == QLatin1String("\\") || sPath == QLatin1String("/"))
        return true;
    if (isDriveLetterPath(sPath))
        return sPath.size() == 3 && isSeparator(sPath.at(2));
    if (isServerPath(sPath)) {
        // \\server or \\server\share, with or without a closing separator.
        QString rest = sPath.mid(2);
        if (!rest.isEmpty() && isSeparator(rest.back()))
            rest.chop(1);
        const qsizetype parts = rest.split(QLatin1Char('\\')).size();
        return !rest.isEmpty() && !rest.contains(QLatin1Char('/')) && parts <= 2;
    }
    return false;
}

bool CPath::IsPathNetPath(const QString& sPath)
{
    return isServerPath(sPath) || sPath.startsWith(QLatin1String("//"));
}

QString CPath::GetFileName(const QString& sFileName)
{
    const qsizetype sep = lastSeparator(sFileName);
    // A name without any separator gives empty text, not the name itself;
    // UseFileNameOrUrlAsDescription relies on this to fall back to the whole address.
    return sep < 0 ? QString() : sFileName.mid(sep + 1);
}

QString CPath::GetPath(const QString& sFileName)
{
    const qsizetype sep = lastSeparator(sFileName);
    if (sep < 0)
        return {};
    // A bare host (http://host) is a folder of its own.
    if ((startsCI(sFileName, kHttp) || startsCI(sFileName, kHttps)) && (sep == 6 || sep == 7))
        return sFileName + QLatin1Char('/');
    return sFileName.left(sep + 1);
}

QString CPath::GetRootWeb(const QString& sAddress)
{
    // Without a scheme (www.example.net/maps/home.wvm) the host runs to the first "/".
    const qsizetype scheme = sAddress.indexOf(QLatin1String("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    const qsizetype slash = sAddress.indexOf(QLatin1Char('/'), start);
    return slash < 0 ? QString() : sAddress.left(slash + 1);
}

QString CPath::GetRelativePath(const QString& sPath, const QString& sAbsoluteFileName)
{
    const Qt::CaseSensitivity cs = caseFor(sAbsoluteFileName);
    const QString folder = GetPath(sAbsoluteFileName);
    // GetPath leaves the closing separator on, while sPath may come with or without it, so all
    // three spellings are compared.
    if (folder.compare(sPath, cs) == 0 || folder.compare(sPath + QLatin1Char('\\'), cs) == 0 ||
        folder.compare(sPath + QLatin1Char('/'), cs) == 0)
        return GetFileName(sAbsoluteFileName);
    if (sPath.size() < 3)
        return sAbsoluteFileName;
    if (sAbsoluteFileName.startsWith(sPath, cs)) {
        // A web address keeps its "/"; the stored local forms use "\".
        const auto linkText = [&](const QString& rest) {
            return IsUrl(sAbsoluteFileName) ? rest : withBackslashes(rest);
        };
        // Only a whole folder name counts: C:\maps is no folder of C:\mapsold\a.txt.
        if (isSeparator(sPath.back()))
            return linkText(sAbsoluteFileName.mid(sPath.size()));
        // For C:\maps and C:\maps\sub\a.txt the character at index 7 is a separator, and the text
        // from index 8, sub\a.txt, is the result.
        if (sAbsoluteFileName.size() > sPath.size() && isSeparator(sAbsoluteFileName.at(sPath.size())))
            return linkText(sAbsoluteFileName.mid(sPath.size() + 1));
    }
    // Reached when the file is not below sPath; if no relative form comes back, the full address
    // is kept so that the link still names its target.
    const QString relative = relativePathTo(sPath, sAbsoluteFileName).trimmed();
    return relative.isEmpty() ? sAbsoluteFileName : relative;
}

QString CPath::GetRootRelativePathToFile(const QString& sPath, const QString& sAbsoluteFileName)
{
    const auto rooted = splitRooted(sPath);
    if (!rooted)
        return sAbsoluteFileName;
    const QString root = rooted->local ? rooted->root : rooted->root + QLatin1Char('\\');
    const QString relative = relativePathTo(root, sAbsoluteFileName).trimmed();
    return relative.isEmpty() ? sAbsoluteFileName : relative;
}

QString CPath::PageFolder(const QString& sPageAddress)
{
    if (!isLocalRootedPath(sPageAddress))
        return GetPath(sPageAddress);
    // The file the address reads as: reached through a stored address, it may lie elsewhere than
    // the address taken apart at each backslash.
    const QString file = LocalFs::nativePath(sPageAddress);
    // Without a "/" the index is -1 and the result is empty, which GetAbsolutePath treats as a
    // page without a folder.
    return file.left(file.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CPath::GetAbsolutePath(const QString& sAbsoluteFileName, const QString& sFileNameOrPath)
{
    const QString& page = sAbsoluteFileName;
    const QString& link = sFileNameOrPath;
    if (link.startsWith(QLatin1String(".\\"))) {
        if (isServerPath(page)) {
            // The search skips the two leading backslashes, so the root is the server, not the
            // share: .\a.wvm on \\srv\share\p.wvm gives \\srv\a.wvm.
            const qsizetype sep = page.indexOf(QLatin1Char('\\'), 2);
            return (sep < 0 ? QString() : page.left(sep)) + link.mid(1);
        }
        // The first two characters are the drive: .\a.wvm on C:\x\p.wvm gives C:\a.wvm.
        if (isDriveLetterPath(page))
            return page.left(2) + link.mid(1);
        if (page.startsWith(QLatin1Char('/')))
            return LocalFs::pathBeside(QStringLiteral("/"), link.mid(2));
        return {};
    }
    if (isRootedPath(link) || link.startsWith(QLatin1Char('\\')))
        return link;
    // Relative links resolve against the page's folder only, never the current directory.
    const QString folder = PageFolder(page);
    if (folder.startsWith(QLatin1Char('/')))
        return LocalFs::pathBeside(folder, link);
    // Web pages and bare page names end here with empty text.
    if (!isRootedPath(folder))
        return {};
    return normalised(folder + link);
}

QString CPath::GetAbsolutePathToFileWeb(const QString& sPreviousAbsoluteFileName, const QString& sFileName)
{
    const QString& page = sPreviousAbsoluteFileName;
    const QString& link = sFileName;
    if (isServerPath(page) || isDriveLetterPath(page) || isLocalRootedPath(page))
        return link;
    if (link.startsWith(QLatin1String(".\\")))
        return GetRootWeb(page) + withSlashes(link.mid(2));
    // The link is only appended, so any "../" in it stays in the result.
    if (!startsCI(link, kHttps) && !startsCI(link, kHttp))
        return GetPath(page) + withSlashes(link);
    return link;
}

QString CPath::GetAnyAbsolutePath(const QString& sPreviousAbsoluteFileAddress, const QString& sFileAddress)
{
    const QString& page = sPreviousAbsoluteFileAddress;
    const QString& link = sFileAddress;
    // This must come before the web branch, where a mail address would count as relative and be
    // appended to the page's folder.
    if (isMailAddress(link))
        return link;
    if (IsUrl(page)) {
        // A drive, server or local path linked from a web page is left alone.
        if (!IsPathRelative(link))
            return link;
        return withSlashes(GetAbsolutePathToFileWeb(page, link));
    }
    if (IsUrlFromPage(page, link))
        return link;
    const QString absolute = GetAbsolutePath(page, link);
    // Paths of this system keep their own separator; the stored forms use "\".
    return isLocalRootedPath(absolute) ? absolute : withBackslashes(absolute);
}

QString CPath::GetLongFileName(const QString& sShortName)
{
    // This system has no short (8.3) names: every path is already its long form.
    return sShortName;
}

QString CPath::UseFileNameOrUrlAsDescription(const QString& sAddress)
{
    if (IsUrl(sAddress)) {
        QString s = sAddress;
        if (s.size() > 2 && s.endsWith(QLatin1Char('/')))
            s.chop(1);
        QString name = GetFileName(s);
        if (name.isEmpty())
            return sAddress;
        const qsizetype query = name.indexOf(QLatin1Char('?'));
        // A name that begins with "?" is kept whole, since cutting there would leave nothing.
        if (query >= 1)
            name.truncate(query);
        return name;
    }
    const QString name = GetFileName(sAddress);
    // Only the part behind the last separator is tested, so a bare ::{...} path has no name here
    // and is returned whole below.
    if (name.contains(QLatin1String("::")))
        return {};
    return name.isEmpty() ? sAddress : name;
}

QString CPath::BuildPath(const QString& Path, const QString& File)
{
    QString file = File;
    // One leading separator goes so that the join does not double it; a server path keeps both of
    // its own.
    if (!file.isEmpty() && isSeparator(file.front()) && !isServerPath(file))
        file.remove(0, 1);
    if (Path.isEmpty())
        return file;
    QString joined = Path;
    if (!isSeparator(joined.back()))
        joined += isLocalRootedPath(Path) ? QLatin1Char('/') : QLatin1Char('\\');
    joined += file;
    // Appending also resolves "." and ".." parts, so a root and a ".\" link make one path.
    if (joined.contains(QLatin1String(".\\")) || joined.contains(QLatin1String("./")))
        if (const QString clean = normalised(joined); !clean.isEmpty())
            return clean;
    return joined;
}

QString CPath::PathBesideFolder(const QString& sFolder, const QString& sAddress)
{
    const QLatin1String rootMark(".\\");
    if (sAddress.startsWith(rootMark)) {
        // The root stays empty for a folder with neither server nor drive, and the result then
        // begins with a single backslash.
        QString root;
        if (isServerPath(sFolder)) {
            const qsizetype sep = sFolder.indexOf(QLatin1Char('\\'), 2);
            root = sep < 0 ? QString() : sFolder.left(sep);
        } else if (sFolder.size() >= 2 && sFolder.at(1) == QLatin1Char(':')) {
            root = sFolder.left(2);
        }
        // The first two root marks go: .\x\.\y names x\y.
        QString rest = sAddress;
        // Each search resumes where the last mark was cut out: .\x\.\y becomes x\.\y, then x\y.
        for (qsizetype n = 0, from = 0; n < 2; ++n) {
            const qsizetype at = rest.indexOf(rootMark, from);
            if (at < 0)
                break;
            rest.remove(at, rootMark.size());
            from = at;
        }
        return root + QLatin1Char('\\') + rest;
    }
    // Appending an address that names its own place would make a path that is nowhere.
    if (isRootedPath(sAddress) || sAddress.startsWith(QLatin1Char('\\')))
        return sAddress;
    if (isLocalRootedPath(sFolder))
        return LocalFs::pathBeside(
            sFolder.startsWith(QLatin1Char('~')) ? LocalFs::nativePath(sFolder) : sFolder, sAddress);
    return BuildPath(sFolder, sAddress);
}

QString CPath::CanonicalizeUrl(const QString& strSourceURL, quint32 Style)
{
    constexpr quint32 kDecode = 0x10000000;
    constexpr quint32 kNoEncode = 0x20000000;
    if (strSourceURL.isEmpty())
        return {};
    QUrl url(strSourceURL.trimmed(), QUrl::TolerantMode);
    // A one-letter scheme is a drive letter, not an address.
    if (!url.isValid() || url.scheme().size() < 2)
        return {};
    url = url.adjusted(QUrl::NormalizePathSegments);
    // Decoding is tested first and wins when both flags are set.
    if (Style & kDecode)
        return url.toString(QUrl::FullyDecoded);
    if (Style & kNoEncode)
        return url.toString(QUrl::PrettyDecoded);
    return QString::fromUtf8(url.toEncoded());
}
