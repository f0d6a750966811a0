// Run links and open links to programs: the one reading of a command's text, the one builder of
// what starts, the question it asks first, and the start.
#include "RunCommand.h"

#include "HeldCommand.h"
#include "HomeForms.h"
#include "ProgramSearch.h"
#include "RunLimits.h"
#include "Shell.h"
#include "StartState.h"
#include "base/ZlError.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

using namespace AddressForms;

namespace {

bool isJar(const QString& program)
{
    return program.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive);
}

// Whether a regular file is there that may be started, or only read: 0, the error a start would
// meet where none is there (ENOENT), or where the user may not start or read it (EACCES).
int fileUse(const QString& path, bool executable)
{
    struct stat st
    {
    };
    const QByteArray native = LocalFs::encodeName(path);
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return ENOENT;
    return ::access(native.constData(), executable ? X_OK : R_OK) == 0 ? 0 : EACCES;
}

// The run error of a file's use or of its walk: 53 for a file that is not there, 70 for one that may
// not be run, 75 for one the check could not walk, so that what would start is not known.
long runError(int use)
{
    return use == 0 ? 0 : use == EACCES ? 70 : use == ENOENT || use == ENOTDIR ? 53 : 75;
}

// The path a program's text names as seen from a folder of this system, read as a link to a file
// of a page there is: a path of this system as it stands, a leading "\" the root, ".\" the root
// of the page's drive (here "/"), any other below the folder; its ".." parts are left for the
// system, which counts them from wherever the path has got to, through a linked folder too. Without
// a folder, only a path of this system. Empty when the text names no path of this system.
QString programPath(const QString& name, const QString& folder)
{
    if (folder.isEmpty() || isRootedPath(name))
        return LocalFs::nativePath(name);
    if (name.startsWith(QLatin1String(".\\")))
        return LocalFs::pathBesideAsSystemReadsIt(QStringLiteral("/"), name.mid(2));
    if (name.startsWith(QLatin1Char('\\')))
        return LocalFs::nativePath(name);
    return LocalFs::pathBesideAsSystemReadsIt(folder, name);
}

// Whether a file (not a folder) stands where a command's program name would find it: a relative
// name beside the folder when there is one.
bool programFileExists(const QString& name, const QString& folder)
{
    if (folder.isEmpty())
        return LocalFs::fileExists(name);
    const QString path = programPath(name, folder);
    struct stat st
    {
    };
    return !path.isEmpty() && ::stat(LocalFs::encodeName(path).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Where a program's own name may end with a blank and its arguments follow.
qsizetype programEnd(const QString& line, const QString& folder)
{
    qsizetype best = -1;
    // No name longer than a path may be is a file, and each look-up costs its length: only the
    // start of a line is searched, and a link of many endings is read in bounded time.
    const QStringView head = QStringView(line).left(PATH_MAX + 8);
    for (const QString& e : RunCommand::programEndings()) {
        const QString ending = e + QLatin1Char(' ');
        for (qsizetype at = head.indexOf(ending, 0, Qt::CaseInsensitive); at >= 0 && at < PATH_MAX;
             at = head.indexOf(ending, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + ending.size() - 1;
            if ((best < 0 || end < best) && programFileExists(line.left(end), folder))
                best = end;
        }
    }
    return best;
}

// The program's text and the arguments of a run link's text, read as seen from a folder of this
// system when there is one (its files decide where a program's name with blanks ends). error 5
// when it names no program.
RunCommand readCommand(const QString& sCommandLine, const QString& folder)
{
    const QString line = sCommandLine.trimmed();
    RunCommand c;
    if (line.startsWith(QLatin1Char('"'))) {
        c.arguments = QProcess::splitCommand(line);
        c.program = c.arguments.isEmpty() ? QString() : c.arguments.takeFirst();
    } else if (programFileExists(line, folder)) {
        c.program = line;
    } else {
        qsizetype end = programEnd(line, folder);
        if (end < 0) {
            end = 0;
            while (end < line.size() && !line.at(end).isSpace())
                ++end;
        }
        c.program = line.left(end);
        c.arguments = QProcess::splitCommand(line.mid(end + 1));
    }
    if (c.program.isEmpty())
        c.error = 5;
    return c;
}

// A program named alone that is found only in a folder left out of the search path
// (StartState::leftOut): its file, and why it does not start and how to run it. Both empty where no
// such folder holds it.
struct LeftOutProgram
{
    QString file, why;
};
LeftOutProgram leftOut(const StartState& state, const QString& name, bool executable)
{
    const auto [found, at] = ProgramSearch::findLeftOut(state, name, executable);
    if (at < 0)
        return {};
    const StartState::LeftOut& folder = state.leftOut()[size_t(at)];
    return {found, LocalFs::displayName(name) +
                       QStringLiteral(" is not on the search path a command gets: it is in ") +
                       LocalFs::displayName(folder.folder) + QStringLiteral(", which is left out of it. ") +
                       folder.why + QStringLiteral(" To run it, name it by its path, ") +
                       LocalFs::displayName(found) +
                       QStringLiteral("; a command that names it so asks first.")};
}

// The file a program's text names, as build finds it, with error set where none can start: empty
// where none is there, the file itself where it may not be run (70) or is found only in a folder
// left out of the search path (53, `why` saying so).
QString findProgram(const StartState& state, const QString& name, const QString& folder, bool pageTrusted,
                    long& error, QString& why)
{
    const bool jar = isJar(name);
    const bool withFolder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    QString found;
    if (!folder.isEmpty() && withFolder) {
        found = programPath(name, folder);
    } else if (folder.isEmpty() && isRootedPath(name)) {
        found = LocalFs::nativePath(name);
        // A page from the web starts only a file that is there to be named in its question.
        if (!pageTrusted && found.isEmpty())
            error = 53;
        else if (!pageTrusted)
            error = runError(fileUse(found, !jar));
    } else if (withFolder) {
        // Which program a relative path names would depend on where the window happens to be.
        error = 5;
        return {};
    } else if (found = ProgramSearch::find(state, name, !jar); found.isEmpty()) {
        if (const LeftOutProgram l = leftOut(state, name, !jar); !l.file.isEmpty()) {
            // The user's search path names it, but no command gets the folder it is in.
            found = l.file;
            why = l.why;
            error = 53;
        } else if (!folder.isEmpty()) {
            // A folder others may write into never decides what a name of the search path is; only a
            // program the search path lacks is looked for beside the page.
            found = LocalFs::pathBesideAsSystemReadsIt(folder, name);
            error = found.isEmpty() ? 53 : runError(fileUse(found, !jar));
        }
    }
    if (found.isEmpty())
        error = 53;
    return found;
}

// The arguments with "~" and "~/..." at an argument's start made the home folder, as a shell and a
// program's own name take them.
QStringList withHome(QStringList arguments, const QString& home)
{
    for (QString& a : arguments)
        if (const qsizetype tilde = HomeForms::tilde(a))
            a = HomeForms::expanded(a, tilde, home);
    return arguments;
}

// The folder of a page of this system; empty for any other page and for none.
QString localFolder(const QString& pageFolder)
{
    return pageFolder.startsWith(QLatin1Char('/')) ? pageFolder : QString();
}

QString localPageFolder(const RunCommand::Origin& origin)
{
    return origin.pageAddress.isEmpty() ? QString() : localFolder(origin.pageFolder);
}

} // namespace

RunCommand RunCommand::build(const QString& sCommandLine, const Origin& origin)
{
    // Only a run link of a trusted page of this system has a folder of its own that its program is
    // found from and that it starts in.
    const QString localFolder = localPageFolder(origin);
    const QString folder = origin.pageTrusted && !origin.openLink ? localFolder : QString();
    RunCommand c = readCommand(sCommandLine, folder);
    if (c.error != 0)
        return c;
    // The one state the command is found, judged and started in.
    HeldCommand::Request request;
    const StartState& state = request.state;
    QString why;
    const QString program = findProgram(state, c.program, folder, origin.pageTrusted, c.error, why);
    if (c.error == 70)
        c.program = program;
    if (!why.isEmpty())
        c.why = {why};
    if (c.error != 0)
        return c;
    const bool jar = isJar(program);
    const QString java = jar ? ProgramSearch::find(state, QStringLiteral("java"), true) : QString();
    if (jar && java.isEmpty()) {
        if (const QString javaWhy = leftOut(state, QStringLiteral("java"), true).why; !javaWhy.isEmpty())
            c.why = {javaWhy};
        c.error = 53;
        return c;
    }
    c.program = jar ? java : program;
    if (origin.pageTrusted)
        c.arguments = withHome(c.arguments, state.home());
    if (jar)
        c.arguments = QStringList{QStringLiteral("-jar"), program} + c.arguments;
    // What the system could not start is neither read for names nor judged: start refuses it.
    if (!RunLimits::refusal(c.program, c.arguments).isEmpty())
        return c;

    if (!localFolder.isEmpty()) {
        request.page = LocalFs::systemPath(origin.pageAddress);
        request.pageFolder = localFolder;
    }
    request.startsIn = !origin.pageTrusted ? HeldCommand::StartsIn::Root
                       : folder.isEmpty()  ? HeldCommand::StartsIn::ProgramsOwn
                                           : HeldCommand::StartsIn::PageFolder;
    request.program = c.program;
    request.arguments = c.arguments;
    request.judge = origin.pageTrusted;
    request.archive = jar ? 1 : -1;
    c.held = HeldCommand::judge(request);
    if (c.held->error() != 0) {
        c.error = runError(c.held->error());
        if (c.error == 75)
            c.why = {c.held->errorWhy()};
        return c;
    }
    if (!origin.pageTrusted) {
        c.question = Question::FromTheWeb;
        c.workingFolder = QDir::rootPath();
    } else {
        c.why = c.held->why();
        if (!c.why.isEmpty())
            c.question = c.held->uncheckedOnly() ? Question::CannotBeChecked : Question::OthersMayHaveChanged;
        if (!folder.isEmpty())
            c.workingFolder =
                folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    }
    // What starts is the program under the name the link gives it; where that name leads through
    // links to another file, the question names that file too.
    if (c.question != Question::None) {
        const QString file = c.held->programPath();
        if (file != c.program)
            c.programIs = LocalFs::displayName(c.program) + QStringLiteral(" is the program ") +
                          LocalFs::displayName(file) + u'.';
    }
    return c;
}

QString RunCommand::text() const
{
    QStringList parts;
    for (const QString& part : QStringList(program) + arguments) {
        const bool quoted = part.isEmpty() || std::any_of(part.begin(), part.end(), [](QChar c) {
                                return c.isSpace() || c == QLatin1Char('"');
                            });
        parts << (quoted ? QLatin1Char('"') +
                               QString(part).replace(QLatin1String("\""), QLatin1String("\"\"\"")) +
                               QLatin1Char('"')
                         : part);
    }
    return parts.join(QLatin1Char(' '));
}

void RunCommand::start() const
{
    // Nothing the system could not start is handed to it, however the command got here.
    if (const QString tooLong = RunLimits::refusal(program, arguments); !tooLong.isEmpty())
        throw ZlError(7, tooLong);
    if (error == 5)
        throw ZlError(5, QStringLiteral("Invalid procedure call or argument"));
    if (error == 70)
        throw ZlError(70, QStringLiteral("Permission denied: ") + LocalFs::displayName(program) +
                              QStringLiteral(" may not be run."));
    if (error == 75)
        throw ZlError(75, QStringLiteral("Path/File access error: ") + why.join(u' ') +
                              QStringLiteral(" Nothing was started."));
    if (error == 53 && !why.isEmpty())
        throw ZlError(53, QStringLiteral("File not found: ") + why.join(u' '));
    if (error != 0 || !held)
        throw ZlError(53, QStringLiteral("File not found"));
    QString changed;
    switch (held->start(program, question != Question::None, changed)) {
    case HeldCommand::Outcome::Started:
        return;
    case HeldCommand::Outcome::Changed:
        // A file replaced, renamed over or changed since the question is not the one the user agreed to.
        throw ZlError(75, QStringLiteral("Path/File access error: ") + changed +
                              QStringLiteral(" changed after the question; nothing was started."));
    case HeldCommand::Outcome::NotStarted:
        break;
    }
    throw ZlError(53, QStringLiteral("File not found"));
}

QString RunCommand::programFile(const QString& sCommandLine, const QString& pageFolder)
{
    const QString folder = localFolder(pageFolder);
    const RunCommand c = readCommand(sCommandLine, folder);
    if (c.error != 0)
        return {};
    long error = 0;
    QString why;
    const QString found = findProgram(StartState::recent(), c.program, folder, true, error, why);
    // One only in a folder left out of the search path is there all the same.
    if (error == 0 || error == 70 || !why.isEmpty())
        return found;
    const bool bare = !c.program.contains(QLatin1Char('/')) && !c.program.contains(QLatin1Char('\\'));
    return error == 53 && bare && !folder.isEmpty() ? LocalFs::pathBesideAsSystemReadsIt(folder, c.program)
                                                    : QString();
}

const QStringList& RunCommand::programEndings()
{
    static const QStringList endings = {
        QStringLiteral(".exe"), QStringLiteral(".vbs"), QStringLiteral(".js"),
        QStringLiteral(".jar"), QStringLiteral(".com"), QStringLiteral(".bat"),
        QStringLiteral(".ps1"), QStringLiteral(".sh"),  QStringLiteral(".cmd")};
    return endings;
}

QString RunCommand::programOf(const QString& sCommandLine)
{
    const QString program = readCommand(sCommandLine, {}).program;
    const QString local = isRootedPath(program) ? LocalFs::nativePath(program) : QString();
    return local.isEmpty() ? program : local;
}
