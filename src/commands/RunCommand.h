#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class HeldCommand;

// A command of a link as it is started: the program (a path of this system) and its arguments, the
// folder it starts in, and whether it asks first. For run links and open links to programs, on
// trusted pages and on pages from the web alike.
struct RunCommand
{
    QString program;
    QStringList arguments;
    // 5 for a program named relative to no folder of its own or nothing at all, 53 for one that is
    // not found (a path of another system, a name the search path lacks, a ".jar" with no java on the
    // search path), 70 for one that may not be run, 75 for one whose program or folder cannot be
    // checked (why says why). A program named alone that is found only in a folder left out of the
    // search path (StartState) is not found, why saying where it is and how to run it.
    long error = 0;
    QString workingFolder; // empty: the program's own
    // Which run question comes first, if any: every command of a page that is not trusted asks as
    // one from the web; a trusted page's asks only where what it runs or reads may have been put
    // there or changed by another user, or cannot be checked (HeldCommand), the question adding why.
    enum class Question { None, FromTheWeb, OthersMayHaveChanged, CannotBeChecked };
    Question question = Question::None;
    QStringList why;
    // Where the program's name leads through links to another file: "NAME is the program FILE.",
    // shown with the command rather than among the reasons. Empty: it does not.
    QString programIs;
    // What starts, held since it was judged: the command starts only as that (HeldCommand).
    std::shared_ptr<const HeldCommand> held;

    // Where a command's text comes from.
    struct Origin
    {
        QString pageAddress; // the page that holds the link; empty for none
        QString pageFolder;  // its folder, as its links count from it (CPath::PageFolder)
        bool pageTrusted = true;
        // An open link to a program: the text is the link's target already joined to its page
        // (CPath::GetAnyAbsolutePath).
        bool openLink = false;
    };

    // The one builder of a command that starts.
    //
    // The text is read one way: a quoted program ends at its closing quote; otherwise the program is
    // the whole text when a file of that name is there, or runs to a program ending (".sh ",
    // ".jar ", ...) when the text up to it names a file that is there, or else to the first blank.
    // The rest is split as a command line.
    //
    // A run link of a trusted page of this system is that page's: its program path is read as a
    // link to a file of the page is (a leading "\" is the root, ".\" the root of the page's drive),
    // a relative one counting from the page's folder (CPath::PageFolder, kept whole: only the
    // command's own text may read a "\" as a separator) with its ".." parts left for the system; a
    // program named without a folder is the one on the search path, else the one beside the page
    // (executable, an archive readable); and the command starts in the page's folder. Anywhere else
    // a program is a path of this system as written (rooted) or a name on the search path, never one
    // beside the page; on a page that is not trusted it must be an executable file (an archive
    // readable) and the command starts in the root folder, so no relative argument names a file of
    // the user's. A name is looked up on the search path of the state the command starts in
    // (StartState) by ProgramSearch::find alone, and the command starts in that state.
    //
    // A ".jar" archive runs under the search path's "java" by its full path, with "-jar" and the
    // archive. The command is then judged and held (HeldCommand): a trusted page's asks where
    // another user may have put or changed what it runs or reads, and a command that asks names its
    // program as the link names it and, where that name leads through links to another file, that
    // file too. One whose program or folder is not there has error 53.
    static RunCommand build(const QString& sCommandLine, const Origin& origin);

    // Starts the command as it was held, never through a command interpreter. Throws ZlError 5, 53 or
    // 70 when it cannot start, 7 when it is too long for the system (RunLimits::refusal), 75 when one
    // of its files is no longer the one the question named.
    void start() const;

    // The command as one line: the program and each argument, in quotes when it holds a blank or a
    // quote (a quote inside written three times), so QProcess::splitCommand reads back the parts.
    QString text() const;

    // The endings that end a program's name in a command's text where arguments may follow (".sh",
    // ".jar", ...), in lower case.
    static const QStringList& programEndings();

    // The program that reading names: a ".jar" archive itself rather than the java that runs it.
    // Empty when it names none.
    static QString programOf(const QString& sCommandLine);

    // The file a run link of a page in pageFolder (CPath::PageFolder) starts (an archive rather than
    // its java), as build finds it in the state of a moment ago (StartState::recent), without judging
    // or holding anything: one found only in a folder left out of the search path is that file, there
    // all the same; a name the search path lacks is the file beside the page, which is not there
    // either. Empty where the text names no program of this system or none can be found without a
    // folder of the page's own.
    static QString programFile(const QString& sCommandLine, const QString& pageFolder);
};
