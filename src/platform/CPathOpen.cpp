// Opening links: documents, web and mail addresses, folders; the program tests and the export
// names. Programs start as commands (RunCommand).
#include "CPath.h"

#include "MainWindowServices.h"
#include "MsgBox.h"
#include "base/ProgramTexts.h"
#include "commands/RunCommand.h"
#include "commands/Shell.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <unistd.h>

using namespace AddressForms;

namespace {

using ProgramTexts::kProgram;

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
// address without a host ("https:/bank.example.com"), is invalid and opens nothing. So is a mail
// address: only SendEmail hands one to the mail program.
QUrl webUrl(const QString& address)
{
    if (isMailAddress(address))
        return {};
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
    if (isMailAddress(sFileName))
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
    for (const QString& e : RunCommand::programEndings())
        if (s.contains(e + QLatin1Char(' ')))
            return true;
    for (const QString& e : RunCommand::programEndings())
        if (s.endsWith(e))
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
