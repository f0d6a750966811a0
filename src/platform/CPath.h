#pragma once

#include <QString>
#include <QStringList>
class QWidget;

// Addresses of links and pages: their forms, relative and absolute paths, web-address tests, and
// the opening of links through the shell. Stored addresses keep the forms the pages were written
// with (drive paths "C:\...", server paths "\\srv\share\...", root-relative ".\...", page-relative
// paths with "\", web and "mailto:" addresses); on this system a path beginning with "/" is a drive
// path whose drive root is "/". Nothing here depends on the process's current directory.
class CPath
{
public:
    // Text tests; every comparison ignores letter case.
    static int CountLetters(const QString& text, const QString& letter);
    static bool StringEndsWithNotCaseSensitive(const QString& text, const QString& EndString);
    static bool StringStartsWithNotCaseSensitive(const QString& text, const QString& StartString);
    static bool StringContainsNotCaseSensitive(const QString& text, const QString& ContainsString);

    // Address forms. IsUrl: a web or mail address (every "mailto:" one), never a local form.
    static bool IsUrl(const QString& sFileLink);
    // IsUrl as seen from a page: a relative name without a scheme and not beginning with "www."
    // that names an existing file or folder beside a local page is that file, whatever its dots or
    // slashes (backup.tar.gz, sub/b.wvm). A page's name (".wvm") whose first part names a folder
    // there, or could name no host on the web (a host has a dot: sub/gone.wvm), is a page beside it
    // too, even when it is missing. IsUrl decides for the other names found nowhere there.
    static bool IsUrlFromPage(const QString& sPageAddress, const QString& sLink);
    static bool FileExists(const QString& sFile);
    static bool IsPathRelative(const QString& sPath);
    static bool IsPathARoot(const QString& sPath);
    static bool IsPathNetPath(const QString& sPath);

    // Path arithmetic.
    static QString GetFileName(const QString& sFileName);
    static QString GetPath(const QString& sFileName);
    static QString GetRootWeb(const QString& sAddress);
    static QString GetRelativePath(const QString& sPath, const QString& sAbsoluteFileName);
    static QString GetRootRelativePathToFile(const QString& sPath, const QString& sAbsoluteFileName);
    // The folder a page's relative links count from. For a page of this system it is the folder of
    // the file the page is, a name of this system kept whole (a backslash in it is part of a name); for
    // the other forms the address up to its last separator.
    static QString PageFolder(const QString& sPageAddress);
    // The one join of a link to its page: a relative link counts from PageFolder, only its own text
    // taking the reading of its backslashes (LocalFs::pathBeside); a root-relative one (".\") from
    // the root of the page's drive or server; an absolute one stands as it is. Empty for a relative
    // link on a page without a folder.
    static QString GetAbsolutePath(const QString& sAbsoluteFileName, const QString& sFileNameOrPath);
    static QString GetAbsolutePathToFileWeb(const QString& sPreviousAbsoluteFileName,
                                            const QString& sFileName);
    static QString GetAnyAbsolutePath(const QString& sPreviousAbsoluteFileAddress,
                                      const QString& sFileAddress);
    static QString GetLongFileName(const QString& sShortName);
    static QString UseFileNameOrUrlAsDescription(const QString& sAddress);
    static QString BuildPath(const QString& Path, const QString& File);
    // A link's address as seen from a folder: one that names its own place (a drive, server or
    // local path) as it stands, a ".\" one from the root of the folder's drive or server, any other
    // below the folder, which for a folder of this system is a name of this system kept whole
    // (LocalFs::pathBeside).
    static QString PathBesideFolder(const QString& sFolder, const QString& sAddress);
    // Style flags: 0x10000000 decodes, 0x20000000 leaves unsafe characters as they are;
    // otherwise they are encoded.
    static QString CanonicalizeUrl(const QString& strSourceURL, quint32 Style);

    // Opening links. Messages go through MsgBox, everything started through the Shell service.
    static void OpenFile(const QString& sFileName);
    static void SendEmail(const QString& sEmail);
    static void ExplorePath(const QString& sPath);
    static void ShowMyComputerOrGUID(const QString& sGUID);
    static void ShowWindowsExplorer(const QString& sPathOrPath, bool bSelect);
    // The folder ShowWindowsExplorer shows for the same arguments.
    static QString ExplorerFolder(const QString& sPathOrPath, bool bSelect);
    static void StartDefaultBrowser(QWidget* hWnd, const QString& address);
    // A web address written without a scheme ("www.example.com", "host:8080/a.htm") as the http
    // address it names; any other text, one that names a scheme of its own included, as it stands.
    static QString withWebScheme(const QString& address);

    // Program tests and export names.
    static bool IsExecutableCode(const QString& sAddress);
    static bool ExtractExecutableAndArgs(const QString& sAddress, QString& out_Executable, QString& out_Args);
    static QString ResolveHTMLSVGExportName(const QString& sName, int Target);
    static QString ConvertSpecialCharactersToNormal(const QString& sText);

    // The shell namespace path of the computer's top folder.
    static inline const QString MyComputerGuid = QStringLiteral("::{20D04FE0-3AEA-1069-A2D8-08002B30309D}");

private:
    static int ShellOpenLink(const QString& address);
};
