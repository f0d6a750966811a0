#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class HeldCommand;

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

    // A command as it is started: the program (a path of this system) and its arguments, the folder
    // it starts in, and whether it asks first. error is 5 for a program named relative to no folder
    // of its own or nothing at all, 53 for one that is not found (a path of another system, a name
    // the search path lacks, a ".jar" with no java on the search path).
    struct Command
    {
        QString program;
        QStringList arguments;
        long error = 0;
        QString workingFolder; // empty: the program's own
        // Which run question comes first, if any: every command of a page that is not trusted asks
        // as one from the web; a trusted page's asks only where what it runs or reads may have been
        // put there or changed by another user (HeldCommand), the question adding why.
        enum class Question { None, FromTheWeb, OthersMayHaveChanged };
        Question question = Question::None;
        QStringList why;
        // What starts, held since it was judged: the command starts only as that (HeldCommand).
        std::shared_ptr<const HeldCommand> held;
    };
    // Where a command's text comes from.
    struct CommandOrigin
    {
        QString pageAddress; // the page that holds the link; empty for none
        bool pageTrusted = true;
        // An open link to a program: the text is the link's target already joined to its page
        // (GetAnyAbsolutePath).
        bool openLink = false;
    };
    // The one builder of a command that starts, for run links and open links to programs, on
    // trusted pages and on pages from the web alike.
    //
    // The text is read one way: a quoted program ends at its closing quote; otherwise the program is
    // the whole text when a file of that name is there, or runs to a program ending (".sh ",
    // ".jar ", ...) when the text up to it names a file that is there, or else to the first blank.
    // The rest is split as a command line.
    //
    // A run link of a trusted page of this system is that page's: its program path is read as a
    // link to a file of the page is (a leading "\" is the root, ".\" the root of the page's drive),
    // a relative one counting from the page's folder (PageFolder, kept whole: only the command's own
    // text may read a "\" as a separator) with its ".." parts left for the system; a program named
    // without a folder is the one on the search path, else the one beside the page (executable, an
    // archive readable); and the command starts in the page's folder. Anywhere else a program is
    // a path of this system as written (rooted) or a name on the search path, never one beside the
    // page; on a page that is not trusted it must be an executable file (an archive readable) and
    // the command starts in the root folder, so no relative argument names a file of the user's.
    // A name is looked up on the search path by findOnSearchPath alone.
    //
    // A ".jar" archive runs under the search path's "java" by its full path, with "-jar" and the
    // archive. The command is then judged and held (HeldCommand): a trusted page's asks where
    // another user may have put or changed what it runs or reads, and a command that asks names its
    // program with every link followed. One whose program or folder is not there has error 53.
    static Command BuildCommand(const QString& sCommandLine, const CommandOrigin& origin);
    // The program that reading names: a ".jar" archive itself rather than the java that runs it.
    // Empty when it names none.
    static QString commandProgram(const QString& sCommandLine);
    // Starts the command as it was held, never through a command interpreter. Throws ZlError 5 or
    // 53 when it cannot start, 7 when it is too long for the system (RunLimits::refusal), 75 when
    // one of its files is no longer the one the question named.
    static void StartCommand(const Command& command);
    // The command as one line: the program and each argument, in quotes when it holds a blank or
    // a quote (a quote inside written three times), so QProcess::splitCommand reads back the parts.
    static QString commandText(const Command& command);
    // The file of that name in the first absolute folder of the search path that holds one:
    // executable, or only readable. Empty when none does; an empty or relative entry, which would
    // name the working folder or one below it, is passed over.
    static QString findOnSearchPath(const QString& name, bool executable);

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
