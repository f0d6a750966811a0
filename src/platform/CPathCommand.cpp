// Run links and open links to programs: the one reading of a command's text, the one builder of
// what starts, the question it asks first, and the start.
#include "CPath.h"

#include "AddressForms.h"
#include "LocalFs.h"
#include "RunLimits.h"
#include "Shell.h"
#include "WhoMayChange.h"
#include "ZlError.h"

#include <QDir>
#include <QProcess>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace AddressForms;
using namespace WhoMayChange;

namespace {

// Program endings, each as it appears before the arguments of a command line.
const char* const kProgramEndings[] = {".exe", ".vbs", ".js", ".jar", ".com", ".bat", ".ps1", ".sh", ".cmd"};

bool isJar(const QString& program)
{
    return program.endsWith(QLatin1String(".jar"), Qt::CaseInsensitive);
}

// A regular file that may be started, or only read.
bool usableFile(const QString& path, bool executable)
{
    struct stat st
    {
    };
    const QByteArray native = LocalFs::encodeName(path);
    return ::stat(native.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(native.constData(), executable ? X_OK : R_OK) == 0;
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

// A program's text names a place of its own, wherever in its drive the page stands.
bool namesItsOwnPlace(const QString& name)
{
    return isRootedPath(name) || name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1String(".\\"));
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
    for (const char* e : kProgramEndings) {
        const QString ending = QLatin1String(e) + QLatin1Char(' ');
        // No name longer than a path may be is a file, and each look-up costs its length: a link
        // of many endings is read in bounded time.
        for (qsizetype at = line.indexOf(ending, 0, Qt::CaseInsensitive); at >= 0 && at < PATH_MAX;
             at = line.indexOf(ending, at + 1, Qt::CaseInsensitive)) {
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
CPath::Command readCommand(const QString& sCommandLine, const QString& folder)
{
    const QString line = sCommandLine.trimmed();
    CPath::Command c;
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

// The file a program's text names, as BuildCommand finds it; empty with error set when none.
// throughFolder: whether it was found through the folder's entries.
QString findProgram(const QString& name, const QString& folder, bool pageTrusted, bool& throughFolder,
                    long& error)
{
    const bool jar = isJar(name);
    const bool withFolder = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'));
    QString found;
    if (!folder.isEmpty() && withFolder) {
        found = programPath(name, folder);
        throughFolder = !namesItsOwnPlace(name);
    } else if (folder.isEmpty() && isRootedPath(name)) {
        found = LocalFs::nativePath(name);
        // A page from the web starts only a file that is there to be named in its question.
        if (!pageTrusted && !usableFile(found, !jar))
            found.clear();
    } else if (withFolder) {
        // Which program a relative path names would depend on where the window happens to be.
        error = 5;
        return {};
    } else if (found = CPath::findOnSearchPath(name, !jar); found.isEmpty() && !folder.isEmpty()) {
        // A folder others may write into never decides what a name of the search path is; only a
        // program the search path lacks is looked for beside the page.
        found = LocalFs::pathBesideAsSystemReadsIt(folder, name);
        if (!usableFile(found, !jar))
            found.clear();
        else
            throughFolder = true;
    }
    if (found.isEmpty())
        error = 53;
    return found;
}

// A time stamp as one number, for comparing only: a time no clock shows, set on a file to
// overflow, wraps rather than being undefined.
qint64 nanoseconds(const timespec& t)
{
    return qint64(quint64(t.tv_sec) * 1000000000u + quint64(t.tv_nsec));
}

QByteArray realPath(const QByteArray& path)
{
    char* real = ::realpath(path.isEmpty() ? "/" : path.constData(), nullptr);
    const QByteArray resolved = real ? QByteArray(real) : QByteArray();
    std::free(real);
    return resolved;
}

// The file a path names as it is now, every link followed; none when it is not a regular file.
std::optional<CPath::FileIdentity> identityOf(const QString& path)
{
    const QByteArray resolved = realPath(LocalFs::encodeName(path));
    struct stat st
    {
    };
    if (resolved.isEmpty() || ::stat(resolved.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return CPath::FileIdentity{
        LocalFs::decodeName(resolved), quint64(st.st_dev),     quint64(st.st_ino), qint64(st.st_size),
        nanoseconds(st.st_mtim),       nanoseconds(st.st_ctim)};
}

QString shown(const QByteArray& path)
{
    return LocalFs::displayName(LocalFs::decodeName(path));
}

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// Why a program found through a folder (the page's, for one beside it) asks first: the file with
// its full path and its owner, and why; empty when it is the user's own alone.
QString programNotOwn(const QString& program, const QString& folder)
{
    const QByteArray path = LocalFs::encodeName(program);
    const QByteArray file = realPath(path);
    struct stat st
    {
    };
    if (file.isEmpty() || ::stat(file.constData(), &st) != 0)
        return {};
    const auto whose = [&] { return shown(file) + QStringLiteral(" belongs to ") + ownerName(st.st_uid); };
    if (!usersOrRoots(st))
        return whose() + u'.';
    if (othersMayChange(st, file))
        return whose() + QStringLiteral(", and others may change it.");

    // Each link on the way from the page's folder counts by its owner and by the folder it stands
    // in, whatever it leads to: one put there by another user may lead to a program of root's.
    QByteArray base = LocalFs::encodeName(folder);
    while (base.size() > 1 && base.endsWith('/'))
        base.chop(1);
    const QByteArray below = base == "/" ? base : base + '/';
    if (path.startsWith(below)) {
        QByteArray at = below.chopped(1);
        for (const QByteArray& piece : path.mid(below.size()).split('/')) {
            if (piece.isEmpty())
                continue;
            const QByteArray standsIn = at;
            at += '/' + piece;
            struct stat entry
            {
            };
            if (::lstat(at.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode))
                continue;
            const QString through = whose() + QStringLiteral(" and is reached through ") + shown(at);
            if (!usersOrRoots(entry))
                return through + QStringLiteral(", a link of ") + ownerName(entry.st_uid) + u'.';
            if (const QByteArray open = changeableFolder(standsIn); !open.isEmpty())
                return through + QStringLiteral(", a link in ") + shown(open) +
                       QStringLiteral(", a folder others may change.");
        }
    }

    // Every folder on the way from the page's folder down to the file: the one holding it and each
    // above, up to the first that holds the page's folder too.
    const QByteArray top = realPath(base);
    for (QByteArray holding = parentOf(file);; holding = parentOf(holding)) {
        if (const QByteArray open = changeableFolder(holding); !open.isEmpty())
            return whose() + QStringLiteral(", and others may change its folder ") + shown(open) + u'.';
        if (top.isEmpty() || holding == "/" || top == holding || top.startsWith(holding + '/'))
            break;
    }
    return {};
}

// Why a command of a page asks first whatever its program: the page (every link followed) is
// another user's or others may change it; its folder is one others may add files to, which the
// command starts in and reads from; or a folder above that others may change, which could put
// another folder in its place. Empty for a page that is no file of this system, or is not there.
QStringList pageNotOwn(const QString& pageAddress)
{
    QStringList why;
    const QString page = LocalFs::systemPath(pageAddress);
    if (page.isEmpty())
        return why;
    const auto whose = [](const QByteArray& path, const struct stat& st) {
        return shown(path) + QStringLiteral(" belongs to ") + ownerName(st.st_uid);
    };
    struct stat st
    {
    };
    if (const QByteArray file = realPath(LocalFs::encodeName(page));
        !file.isEmpty() && ::stat(file.constData(), &st) == 0) {
        if (!usersOrRoots(st))
            why << QStringLiteral("The page ") + whose(file, st) + u'.';
        else if (othersMayChange(st, file))
            why << QStringLiteral("The page ") + whose(file, st) +
                       QStringLiteral(", and others may change it.");
    }
    const QByteArray folder = realPath(LocalFs::encodeName(CPath::PageFolder(page)));
    if (folder.isEmpty() || ::stat(folder.constData(), &st) != 0)
        return why;
    if (!usersOrRoots(st))
        why << QStringLiteral("The page's folder ") + whose(folder, st) + u'.';
    else if (othersMayAddFiles(st, folder))
        why << QStringLiteral("The page's folder ") + whose(folder, st) +
                   QStringLiteral(", and others may add files to it.");
    for (QByteArray above = folder; above != "/";) {
        above = parentOf(above);
        if (::stat(above.constData(), &st) == 0 && othersMayChange(st, above)) {
            why << QStringLiteral("The page's folder is in ") + whose(above, st) +
                       (usersOrRoots(st) ? QStringLiteral(", and others may change it.")
                                         : QStringLiteral("."));
            break;
        }
    }
    return why;
}

} // namespace

bool CPath::IsExecutableCode(const QString& sAddress)
{
    const QString s = sAddress.trimmed().toLower();
    for (const char* e : kProgramEndings)
        if (s.contains(QLatin1String(e) + QLatin1Char(' ')))
            return true;
    for (const char* e : kProgramEndings)
        if (s.endsWith(QLatin1String(e)))
            return true;
    return false;
}

bool CPath::ExtractExecutableAndArgs(const QString& sAddress, QString& out_Executable, QString& out_Args)
{
    const QString s = sAddress.trimmed();
    qsizetype best = -1, bestLen = 0;
    for (const char* e : {".exe ", ".vbs ", ".js ", ".jar ", ".com ", ".bat "}) {
        const qsizetype at = s.lastIndexOf(QLatin1String(e), -1, Qt::CaseInsensitive);
        if (at > best) {
            best = at;
            bestLen = qsizetype(qstrlen(e)) - 1;
        }
    }
    if (best < 0)
        return false;
    out_Executable = s.left(best + bestLen);
    out_Args = s.mid(best + bestLen + 1);
    return true;
}

QStringList CPath::askBeforeRunning(const QString& pageAddress, const QString& program,
                                    const QString& foundThrough)
{
    QStringList why;
    if (!foundThrough.isEmpty())
        if (const QString notOwn = programNotOwn(program, foundThrough); !notOwn.isEmpty())
            why << notOwn;
    return why + pageNotOwn(pageAddress);
}

CPath::Command CPath::BuildCommand(const QString& sCommandLine, const CommandOrigin& origin)
{
    // Only a run link of a trusted page of this system has a folder of its own that its program is
    // found from and that it starts in.
    const QString pageFolder = origin.pageAddress.isEmpty() ? QString() : PageFolder(origin.pageAddress);
    const QString localFolder = pageFolder.startsWith(QLatin1Char('/')) ? pageFolder : QString();
    const QString folder = origin.pageTrusted && !origin.openLink ? localFolder : QString();
    Command c = readCommand(sCommandLine, folder);
    if (c.error != 0)
        return c;
    bool throughFolder = false;
    const QString program = findProgram(c.program, folder, origin.pageTrusted, throughFolder, c.error);
    if (c.error != 0)
        return c;
    const bool jar = isJar(program);
    const QString java = jar ? findOnSearchPath(QStringLiteral("java"), true) : QString();
    if (jar && java.isEmpty()) {
        c.error = 53;
        return c;
    }
    if (!origin.pageTrusted) {
        c.question = Command::Question::FromTheWeb;
        c.workingFolder = QDir::rootPath();
    } else {
        const QString foundThrough = throughFolder                                  ? folder
                                     : origin.openLink && origin.linkCountsFromPage ? localFolder
                                                                                    : QString();
        c.why = askBeforeRunning(origin.pageAddress, program, foundThrough);
        if (!c.why.isEmpty())
            c.question = Command::Question::OthersMayHaveChanged;
        if (!folder.isEmpty())
            c.workingFolder =
                folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    }
    c.program = program;
    if (c.question != Command::Question::None) {
        // What the question names and a Yes starts is the file itself, every link followed, and
        // only while it is still that file: a link pointed elsewhere meanwhile changes nothing.
        const auto programFile = identityOf(program);
        const auto javaFile = jar ? identityOf(java) : std::nullopt;
        if (!programFile || (jar && !javaFile)) {
            c.error = 53;
            c.question = Command::Question::None;
            c.why.clear();
            return c;
        }
        c.program = programFile->path;
        c.files = {*programFile};
        if (jar)
            c.files.prepend(*javaFile);
    }
    if (jar) {
        c.arguments.prepend(c.program);
        c.arguments.prepend(QStringLiteral("-jar"));
        c.program = c.files.isEmpty() ? java : c.files.front().path;
    }
    return c;
}

QString CPath::commandText(const Command& command)
{
    QStringList parts;
    for (const QString& part : QStringList(command.program) + command.arguments) {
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

QString CPath::findOnSearchPath(const QString& name, bool executable)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return {};
    // An empty or relative entry would name the working folder or one below it.
    for (const QString& folder : qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (!folder.startsWith(QLatin1Char('/')))
            continue;
        const QString candidate = QDir(folder).filePath(name);
        if (usableFile(candidate, executable))
            return candidate;
    }
    return {};
}

void CPath::StartCommand(const Command& command)
{
    // Nothing the system could not start is handed to it, however the command got here.
    if (const QString tooLong = RunLimits::refusal(command.program, command.arguments); !tooLong.isEmpty())
        throw ZlError(7, tooLong);
    if (command.error == 5)
        throw ZlError(5, QStringLiteral("Invalid procedure call or argument"));
    // A file replaced, renamed over or changed since the question is not the one the user agreed to.
    for (const FileIdentity& file : command.files)
        if (identityOf(file.path) != file)
            throw ZlError(75, QStringLiteral("Path/File access error: ") + file.path +
                                  QStringLiteral(" changed after the question; nothing was started."));
    if (command.error != 0 || !Shell::get().run(command.program, command.arguments, command.workingFolder))
        throw ZlError(53, QStringLiteral("File not found"));
}

QString CPath::commandProgram(const QString& sCommandLine)
{
    const QString program = readCommand(sCommandLine, {}).program;
    const QString local = isRootedPath(program) ? LocalFs::nativePath(program) : QString();
    return local.isEmpty() ? program : local;
}
