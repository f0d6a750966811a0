#include "LinkFollower.h"

#include "FolderMaps.h"
#include "MapPageDocuments.h"
#include "PageLoader.h"
#include "frmMainWin.h"

#include "objects/Objects.h"
#include "platform/AddressForms.h"
#include "platform/CPath.h"
#include "platform/LocalFs.h"
#include "platform/Shell.h"
#include "platform/ZlError.h"

#include <QGuiApplication>
#include <QProcess>

namespace {

const QString kProgram = QStringLiteral("zenLattice");
const QString kCrLf = QStringLiteral("\r\n");
const QString kCanNotOpen = QStringLiteral("Can not open or run. Check the name of executable or link.");
constexpr long kInvalidCall = 5;

} // namespace

LinkFollower::LinkFollower(frmMainWin& w, PageLoader& loader, FolderMaps& maps)
    : m_w(w), m_loader(loader), m_maps(maps)
{
    TimerNormalCursor.setSingleShot(true);
    TimerNormalCursor.setInterval(500);
    connect(&TimerNormalCursor, &QTimer::timeout, this, [] {
        if (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    });
}

void LinkFollower::followLink(const ObjectRef& obj)
{
    OpenObjectLink(obj.Bs.Index);
}

MsgBox::Answer LinkFollower::ConfirmSecurityWarning(const QString& target, QWidget* parent)
{
    return MsgBox::ask(QStringLiteral("WWW SECURITY WARNING:") + kCrLf + kCrLf +
                           QStringLiteral("Do you really want to run or open ") + kCrLf + target +
                           QStringLiteral(" ?"),
                       MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation, kProgram, 1, parent);
}

void LinkFollower::busyPointer()
{
    if (!TimerNormalCursor.isActive())
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    TimerNormalCursor.start();
}

void LinkFollower::OpenObjectLink(int index)
{
    LinkData link;
    try {
        link = m_w.ObjectStorage().GetLink(index);
    } catch (const ZlError&) {
        return;
    }
    const QString resolved = CPath::GetAnyAbsolutePath(m_w.state().sCurrentDocument(), link.Target);
    const bool mapPage = resolved.contains(QLatin1String(".wvm"));
    const bool untrusted = m_loader.untrusted();
    QString folder, mapFile;
    const int result = m_maps.ResolveFolderMap(resolved, folder, mapFile, !untrusted);
    const bool folderMap = result == FolderMaps::Created || result == FolderMaps::Existing;
    if (mapPage || folderMap) {
        const QString target = folderMap ? mapFile : resolved;
        m_loader.expectLoad(target, result, untrusted);
        m_loader.navigate(target);
        return;
    }
    m_w.options().XMLReadSharedGeneralOptionsIfNeeded();
    try {
        if (link.Type & LinkType::Open) {
            busyPointer();
            if (CPath::IsUrl(resolved) &&
                !resolved.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
                QString address = resolved;
                if (!address.contains(QLatin1String("HTTP://"), Qt::CaseInsensitive) &&
                    !address.contains(QLatin1String("HTTPS://"), Qt::CaseInsensitive))
                    address.prepend(QStringLiteral("http://"));
                CPath::StartDefaultBrowser(&m_w, address);
                return;
            }
            if (untrusted) {
                // No folder map may be made for a page that is not trusted: its folder is shown.
                if (LocalFs::folderExists(resolved)) {
                    CPath::ExplorePath(resolved);
                    return;
                }
                // Mail addresses open freely, whatever their ending looks like.
                const bool mail = resolved.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
                if (!mail && m_w.options().SecurityWarningRun &&
                    CPath::CheckFilesSecurityWarningReguirement(resolved) &&
                    ConfirmSecurityWarning(resolved, &m_w) != MsgBox::Answer::Yes)
                    return;
            }
            CPath::OpenFile(link.Target.isEmpty() ? QString() : resolved);
        } else if (link.Type & LinkType::Run) {
            // A program started from a page that is not trusted is always asked for, showing the
            // command as it would run.
            if (untrusted && ConfirmSecurityWarning(link.Target, &m_w) != MsgBox::Answer::Yes)
                return;
            runProgram(link.Target);
        } else {
            throw ZlError(PageLoader::kFileMissing, QStringLiteral("NOT IMPLEMENTED"));
        }
    } catch (const ZlError& e) {
        const QString text = e.number == kInvalidCall
                                 ? kCanNotOpen + kCrLf + QStringLiteral("Link: ") + link.Target
                                 : kCanNotOpen + kCrLf + QString::number(qint32(e.number)) +
                                       QLatin1Char(' ') + e.description + QLatin1Char(' ') + kCrLf +
                                       QStringLiteral("Link: ") + link.Target;
        MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_w);
    }
}

// Starts a run link's program with its arguments. The program is a path of this system or a name
// found on the search path; a path relative to some folder is refused, since which program it
// names would depend on where the window happens to be.
void LinkFollower::runProgram(const QString& target)
{
    const QString line = target.trimmed();
    QString program;
    QStringList arguments;
    QString exe, args;
    if (line.startsWith(QLatin1Char('"'))) {
        arguments = QProcess::splitCommand(line);
        program = arguments.isEmpty() ? QString() : arguments.takeFirst();
    } else if (CPath::ExtractExecutableAndArgs(line, exe, args)) {
        program = exe;
        arguments = QProcess::splitCommand(args);
    } else {
        program = line;
    }
    if (program.isEmpty())
        throw ZlError(kInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    if (AddressForms::isRootedPath(program)) {
        program = LocalFs::nativePath(program);
        if (program.isEmpty())
            throw ZlError(53, QStringLiteral("File not found"));
    } else if (program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))) {
        throw ZlError(kInvalidCall, QStringLiteral("Invalid procedure call or argument"));
    }
    if (!Shell::get().run(program, arguments, QString()))
        throw ZlError(53, QStringLiteral("File not found"));
}
