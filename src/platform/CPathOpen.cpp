// Opening links: programs, documents, web and mail addresses, folders; the program and security
// tests and the export names.
#include "CPath.h"

#include "AddressForms.h"
#include "LocalFs.h"
#include "MainWindowServices.h"
#include "MsgBox.h"
#include "ProgramTexts.h"
#include "RunLimits.h"
#include "Shell.h"
#include "WhoMayChange.h"
#include "ZlError.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace AddressForms;

namespace {

using ProgramTexts::kProgram;

// Program endings, each as it appears before the arguments of a command line.
const char* const kProgramEndings[] = {".exe", ".vbs", ".js", ".jar", ".com", ".bat", ".ps1", ".sh", ".cmd"};

// Results of the shell's open, with the messages they show.
enum ShellResult {
    ShellFileNotFound = 2,
    ShellPathNotFound = 3,
    ShellAccessDenied = 5,
    ShellFailed = 0,
    ShellOpened = 42,
};

QString shellMessage(int result)
{
    switch (result) {
    case 2:
        return QStringLiteral("The specified file was not found.");
    case 3:
        return QStringLiteral("The specified path was not found.");
    case 5:
        return QStringLiteral("The operating system denied access to the specified file. ");
    case 26:
        return QStringLiteral("A sharing violation occurred.");
    case 27:
        return QStringLiteral("The file name association is incomplete or invalid.");
    case 31:
        return QStringLiteral("There is no application associated with the given file name extension.");
    default:
        return QStringLiteral("Error. Can not open the link.");
    }
}

// The address exactly as written, never a guess: one naming its own scheme as it stands, any other
// as an http address. Nothing is trimmed or repaired; what does not parse strictly, or is a web
// address without a host ("https:/bank.example.com"), is invalid and opens nothing.
QUrl webUrl(const QString& address)
{
    const QUrl url(CPath::withWebScheme(address), QUrl::StrictMode);
    return isWebScheme(url.scheme()) && url.host().isEmpty() ? QUrl() : url;
}

// Hands an address to the desktop's default program. Linux gives no reasons for a failure, so
// missing files and folders are told apart here, before the desktop is asked.
int shellOpen(const QString& address)
{
    if (CPath::IsUrl(address)) {
        const QUrl url = webUrl(address);
        return url.isValid() && Shell::get().openUrl(url) ? ShellOpened : ShellFailed;
    }
    const QString path = LocalFs::nativePath(address);
    if (path.isEmpty())
        return ShellFileNotFound;
    // Names are looked up by their bytes, so a file whose name is not UTF-8 opens too.
    const QByteArray native = LocalFs::encodeName(path);
    if (::access(native.constData(), F_OK) != 0)
        return LocalFs::folderExists(QFileInfo(path).absolutePath()) ? ShellFileNotFound : ShellPathNotFound;
    if (::access(native.constData(), R_OK) != 0)
        return ShellAccessDenied;
    return Shell::get().openUrl(LocalFs::fileUrl(path)) ? ShellOpened : ShellFailed;
}

} // namespace

void CPath::OpenFile(const QString& sFileName)
{
    if (sFileName.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        SendEmail(sFileName.mid(7));
    else if (sFileName.startsWith(QLatin1String("::{")))
        ShowMyComputerOrGUID(sFileName);
    else
        ShellOpenLink(sFileName);
}

// A program is never started here: an open link to one is a command of the link's decision.
int CPath::ShellOpenLink(const QString& address)
{
    const bool url = IsUrl(address);
    const QString trimmed = address.trimmed();
    if (StringEndsWithNotCaseSensitive(trimmed, QStringLiteral(".html")) ||
        StringEndsWithNotCaseSensitive(trimmed, QStringLiteral(".htm"))) {
        const bool local =
            isDriveLetterPath(address) || isLocalRootedPath(address) || address.startsWith(QLatin1Char('\\'));
        if (url || !local || FileExists(address))
            MainWindowServices::get().WWWBrowse(address, false);
        else
            MsgBox::ask(address + QLatin1Char('\n') + QStringLiteral("File does not exist."),
                        MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram);
        return 0;
    }
    const int result = shellOpen(address);
    if (result <= 32)
        MsgBox::ask(address + QLatin1Char('\n') + shellMessage(result), MsgBox::Buttons::Ok,
                    MsgBox::Icon::Exclamation, kProgram);
    return result;
}

void CPath::SendEmail(const QString& sEmail)
{
    const QUrl mail(QStringLiteral("mailto:") + sEmail, QUrl::StrictMode);
    if (!mail.isValid() || !Shell::get().openUrl(mail))
        MsgBox::ask(QStringLiteral("Error sending mail. Make sure that you have your email client correctly "
                                   "installed and configured."),
                    MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram);
}

void CPath::ExplorePath(const QString& sPath)
{
    // The folder goes over as one argument, whatever blanks or quotes it holds.
    const QString folder = LocalFs::nativePath(sPath);
    if (!folder.isEmpty())
        Shell::get().explore(folder);
}

void CPath::ShowMyComputerOrGUID(const QString& sGUID)
{
    // Shell folders of the other system have no place here; the computer's top folder stands in.
    Q_UNUSED(sGUID);
    Shell::get().explore(QDir::rootPath());
}

QString CPath::ExplorerFolder(const QString& sPathOrPath, bool bSelect)
{
    const QString path = LocalFs::nativePath(sPathOrPath);
    if (path.isEmpty())
        return QDir::rootPath();
    // Selecting shows the entry's folder; the file manager has no common way to mark an entry.
    return bSelect ? QFileInfo(path).absolutePath() : path;
}

void CPath::ShowWindowsExplorer(const QString& sPathOrPath, bool bSelect)
{
    Shell::get().explore(ExplorerFolder(sPathOrPath, bSelect));
}

QString CPath::withWebScheme(const QString& address)
{
    return IsUrl(address) && !namesScheme(address) ? QStringLiteral("http://") + address : address;
}

void CPath::StartDefaultBrowser(QWidget* hWnd, const QString& address)
{
    Q_UNUSED(hWnd);
    if (IsUrl(address)) {
        const QUrl url = webUrl(address);
        if (url.isValid())
            Shell::get().openUrl(url);
        return;
    }
    // A relative name has no folder to open it from here; the caller resolves it against its page.
    const QString path = LocalFs::nativePath(address);
    if (!path.isEmpty())
        Shell::get().openUrl(LocalFs::fileUrl(path));
}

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

namespace {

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

// The program and arguments of a run link's text, a rooted program as a path of this system. Given
// a folder of this system, the program is found as seen from it (programPath; a bare name on the
// search path first), the command starts there, and throughFolder says whether the program was
// found through the folder's entries.
CPath::Command splitProgram(const QString& sCommandLine, const QString& folder = {},
                            bool* throughFolder = nullptr)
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
    if (c.program.isEmpty()) {
        c.error = 5;
        return c;
    }
    const bool withFolder = c.program.contains(QLatin1Char('/')) || c.program.contains(QLatin1Char('\\'));
    if (!folder.isEmpty()) {
        const bool jar = isJar(c.program);
        QString found;
        if (withFolder) {
            found = programPath(c.program, folder);
            if (throughFolder)
                *throughFolder = !namesItsOwnPlace(c.program);
        } else if (found = CPath::findOnSearchPath(c.program, !jar); found.isEmpty()) {
            // A folder others may write into never decides what a name of the search path is;
            // only a program the search path lacks is looked for beside the page.
            found = LocalFs::pathBesideAsSystemReadsIt(folder, c.program);
            if (!usableFile(found, !jar))
                found.clear();
            else if (throughFolder)
                *throughFolder = true;
        }
        if (found.isEmpty())
            c.error = 53;
        else
            c.program = found;
        c.workingFolder = folder.size() > 1 && folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    } else if (isRootedPath(c.program)) {
        const QString local = LocalFs::nativePath(c.program);
        if (local.isEmpty())
            c.error = 53;
        c.program = local.isEmpty() ? c.program : local;
    } else if (withFolder) {
        // Which program a relative path names would depend on where the window happens to be.
        c.error = 5;
    }
    return c;
}

// A time stamp as one number, for comparing only: a time no clock shows, set on a file to
// overflow, wraps rather than being undefined.
qint64 nanoseconds(const timespec& t)
{
    return qint64(quint64(t.tv_sec) * 1000000000u + quint64(t.tv_nsec));
}

// The file a path names as it is now, every link followed; none when it is not a regular file.
std::optional<CPath::FileIdentity> identityOf(const QString& path)
{
    char* real = ::realpath(LocalFs::encodeName(path).constData(), nullptr);
    if (!real)
        return std::nullopt;
    const QByteArray resolved(real);
    std::free(real);
    struct stat st
    {
    };
    if (::stat(resolved.constData(), &st) != 0 || !S_ISREG(st.st_mode))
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

} // namespace

using namespace WhoMayChange;

QString CPath::askBeforeStarting(const QString& program, const QString& folder)
{
    const QByteArray path = LocalFs::encodeName(program);
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    const QByteArray file(real);
    std::free(real);
    struct stat st
    {
    };
    if (::stat(file.constData(), &st) != 0)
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
    char* realBase = ::realpath(base.constData(), nullptr);
    const QByteArray top = realBase ? QByteArray(realBase) : QByteArray();
    std::free(realBase);
    for (QByteArray holding = parentOf(file);; holding = parentOf(holding)) {
        if (const QByteArray open = changeableFolder(holding); !open.isEmpty())
            return whose() + QStringLiteral(", and others may change its folder ") + shown(open) + u'.';
        if (top.isEmpty() || holding == "/" || top == holding || top.startsWith(holding + '/'))
            break;
    }
    return {};
}

CPath::Command CPath::SplitCommandLine(const QString& sCommandLine, const QString& sPageAddress,
                                       const QString& sFoundThrough)
{
    // Only a page of this system has a folder of its own that a command may start in.
    const QString page = sPageAddress.isEmpty() ? QString() : PageFolder(sPageAddress);
    const QString folder = page.startsWith(QLatin1Char('/')) ? page : QString();
    bool throughFolder = false;
    Command c = splitProgram(sCommandLine, folder, &throughFolder);
    const QString judgedFrom = throughFolder                                ? folder
                               : sFoundThrough.startsWith(QLatin1Char('/')) ? sFoundThrough
                                                                            : QString();
    if (c.error == 0 && !judgedFrom.isEmpty())
        c.question = askBeforeStarting(c.program, judgedFrom);
    const bool jar = c.error == 0 && isJar(c.program);
    QString java = QStringLiteral("java");
    if (!c.question.isEmpty()) {
        // What the question names and a Yes starts is the file itself, every link followed, and
        // only while it is still that file.
        const auto programFile = identityOf(c.program);
        const QString onPath = jar ? findOnSearchPath(java, true) : QString();
        const auto javaFile = onPath.isEmpty() ? std::nullopt : identityOf(onPath);
        if (!programFile || (jar && !javaFile)) {
            c.error = 53;
            c.question.clear();
            return c;
        }
        c.program = programFile->path;
        c.files = {*programFile};
        if (jar) {
            java = javaFile->path;
            c.files.prepend(*javaFile);
        }
    }
    if (jar) {
        c.arguments.prepend(c.program);
        c.arguments.prepend(QStringLiteral("-jar"));
        c.program = java;
    }
    return c;
}

CPath::Command CPath::resolvedCommand(const QString& sCommandLine)
{
    Command c = splitProgram(sCommandLine);
    if (c.error != 0)
        return c;
    const bool jar = isJar(c.program);
    const QString program = c.program.startsWith(QLatin1Char('/'))
                                ? (usableFile(c.program, !jar) ? c.program : QString())
                                : findOnSearchPath(c.program, !jar);
    const QString java = jar ? findOnSearchPath(QStringLiteral("java"), true) : QString();
    // What the question names and a Yes starts is the file itself, every link followed, so a link
    // pointed elsewhere meanwhile changes nothing.
    const auto programFile = program.isEmpty() ? std::nullopt : identityOf(program);
    const auto javaFile = jar && !java.isEmpty() ? identityOf(java) : std::nullopt;
    if (!programFile || (jar && !javaFile)) {
        c.error = 53;
        return c;
    }
    c.program = programFile->path;
    c.files = {*programFile};
    if (jar) {
        c.arguments.prepend(programFile->path);
        c.arguments.prepend(QStringLiteral("-jar"));
        c.program = javaFile->path;
        c.files.prepend(*javaFile);
    }
    c.workingFolder = QDir::rootPath();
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

QString CPath::ResolveHTMLSVGExportName(const QString& sName, int Target)
{
    const QString ending = Target == 6   ? QStringLiteral(".svg")
                           : Target == 5 ? QStringLiteral(".html")
                                         : QStringLiteral("FlashSVG.html");
    if (sName.isEmpty())
        return {};
    QString name = sName;
    if (hasPageExtension(name.trimmed())) {
        name = name.trimmed();
        name.chop(4);
    }
    name += ending;
    return GetPath(name) + ConvertSpecialCharactersToNormal(GetFileName(name));
}

QString CPath::ConvertSpecialCharactersToNormal(const QString& sText)
{
    QString s = sText;
    s.replace(QChar(0xF6), QLatin1Char('o')); // ö
    s.replace(QChar(0xD6), QLatin1Char('O')); // Ö
    s.replace(QChar(0xE4), QLatin1Char('a')); // ä
    s.replace(QChar(0xC4), QLatin1Char('A')); // Ä
    s.replace(QChar(0xE5), QLatin1Char('o')); // å
    s.replace(QChar(0xC5), QLatin1Char('O')); // Å
    return s;
}

QString CPath::commandProgram(const QString& sCommandLine)
{
    return splitProgram(sCommandLine).program;
}
