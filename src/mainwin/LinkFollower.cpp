#include "LinkFollower.h"

#include "AddressBox.h"
#include "MainWinDocuments.h"
#include "MainWinState.h"
#include "PageLoader.h"
#include "WindowOps.h"

#include "selection/Select.h"

#include "objects/Objects.h"
#include "platform/AddressForms.h"
#include "platform/CPath.h"
#include "platform/LocalFs.h"
#include "platform/Shell.h"
#include "platform/UntrustedLinks.h"
#include "platform/ZlError.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>

namespace {

const QString kProgram = QStringLiteral("zenLattice");
const QString kCrLf = QStringLiteral("\r\n");
const QString kCanNotOpen = QStringLiteral("Can not open or run. Check the name of executable or link.");
constexpr long kInvalidCall = 5;

} // namespace

LinkFollower::LinkFollower(const Parts& parts) : m_p(parts) {}

void LinkFollower::followLink(const ObjectRef& obj)
{
    OpenObjectLink(obj.Bs.Index);
}

MsgBox::Answer LinkFollower::ConfirmSecurityWarning(const QString& target, QWidget* parent)
{
    return MsgBox::ask(QStringLiteral("WWW SECURITY WARNING:") + kCrLf + kCrLf +
                           QStringLiteral("Do you really want to run or open ") + kCrLf +
                           UntrustedLinks::visibleControls(target) + QStringLiteral(" ?"),
                       MsgBox::Buttons::YesNoCancel, MsgBox::Icon::Exclamation, kProgram, 1, parent);
}

void LinkFollower::OpenObjectLink(int index)
{
    LinkData link;
    try {
        link = m_p.objects.GetLink(index);
    } catch (const ZlError&) {
        return;
    }
    const QString resolved = CPath::GetAnyAbsolutePath(m_p.state.sCurrentDocument(), link.Target);
    const bool mapPage = resolved.contains(QLatin1String(".wvm"));
    const bool untrusted = m_p.loader.untrusted();
    QString folder, mapFile;
    const FolderMaps::Result result = m_p.maps.ResolveFolderMap(resolved, folder, mapFile, !untrusted);
    const bool folderMap = result == FolderMaps::Created || result == FolderMaps::Existing;
    if (mapPage || folderMap) {
        const QString target = folderMap ? mapFile : resolved;
        emit OpenAddress(target, untrusted ? PageTrust::Untrusted : PageTrust::Trusted, result);
        return;
    }
    m_p.documents.XMLReadSharedGeneralOptionsIfNeeded();
    try {
        if (link.Type & LinkType::Open) {
            const bool browser =
                CPath::IsUrl(resolved) && !resolved.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
            QString address = resolved;
            if (browser && !address.contains(QLatin1String("HTTP://"), Qt::CaseInsensitive) &&
                !address.contains(QLatin1String("HTTPS://"), Qt::CaseInsensitive))
                address.prepend(QStringLiteral("http://"));
            // What a page that is not trusted may open without a question is judged on the address
            // exactly as the desktop gets it.
            if (untrusted && !UntrustedLinks::opensWithoutAsking(address) &&
                ConfirmSecurityWarning(address, &m_p.window.widget()) != MsgBox::Answer::Yes)
                return;
            emit ShellStarting();
            if (browser) {
                CPath::StartDefaultBrowser(&m_p.window.widget(), address);
                return;
            }
            // No folder map may be made for a page that is not trusted: its folder is shown.
            if (untrusted && LocalFs::folderExists(resolved)) {
                CPath::ExplorePath(resolved);
                return;
            }
            CPath::OpenFile(link.Target.isEmpty() ? QString() : resolved);
        } else if (link.Type & LinkType::Run) {
            // A program started from a page that is not trusted is always asked for, showing the
            // command as it would run.
            if (untrusted && ConfirmSecurityWarning(link.Target, &m_p.window.widget()) != MsgBox::Answer::Yes)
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
        MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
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

// --- the file explorer and the quick links ---

void LinkFollower::OpenFolderInFileExplorer()
{
    const QString current = m_p.state.sCurrentDocument();
    if (CPath::IsUrl(current)) {
        CPath::ShowWindowsExplorer(QString(), false);
        return;
    }
    QString address;
    QList<ObjectRef> selected;
    m_p.select.GetSelectedObjects(selected);
    if (selected.size() == 1 && selected[0].Bs.ObjectType == ObjectKind::Link) {
        try {
            address = m_p.objects.GetLink(selected[0].Bs.Index).Target;
        } catch (const ZlError&) {
            address.clear();
        }
        // A target that is not there shows the page's folder instead.
        const QString resolved = CPath::GetAnyAbsolutePath(current, address);
        if (!CPath::IsUrl(address) && !LocalFs::folderExists(resolved) && !LocalFs::fileExists(resolved))
            address.clear();
    }
    if (!address.isEmpty()) {
        CPath::ShowWindowsExplorer(CPath::GetAnyAbsolutePath(current, address), true);
        return;
    }
    if (!current.isEmpty()) {
        const QString folder = CPath::GetPath(current);
        if (!LocalFs::folderExists(folder)) {
            CPath::ShowWindowsExplorer(QString(), false);
        } else if (m_p.linkAddress.currentText() == AddressBox::kHomeName) {
            CPath::ShowMyComputerOrGUID(QString());
        } else {
            CPath::ShowWindowsExplorer(folder, false);
        }
        return;
    }
    CPath::ShowWindowsExplorer(QString(), false);
}

void LinkFollower::mnuPU1ExplorePath_Click(const QString& sPopupLinkPath)
{
    emit ShellStarting();
    const QString resolved = CPath::GetAnyAbsolutePath(m_p.state.sCurrentDocument(), sPopupLinkPath);
    if (CPath::IsUrl(sPopupLinkPath))
        CPath::OpenFile(CPath::GetPath(resolved));
    else if (LocalFs::folderExists(resolved))
        CPath::ExplorePath(resolved);
    else
        OpenFolderInFileExplorer();
}

void LinkFollower::mnuMyComputer_Click()
{
    emit ShellStarting();
    CPath::ShowMyComputerOrGUID(QString());
}

void LinkFollower::wireQuickLinks(QWidget* picToolBox)
{
    const std::pair<const char*, const char*> names[] = {{"This PC", "lblMyComputer"},
                                                         {"Web", "lblWebBrowser"},
                                                         {"File Explorer", "lblFileExplorer"},
                                                         {"Search Filter", "lblFilter"}};
    // The search filter may have named its label already.
    QList<QLabel*> labels = picToolBox->findChildren<QLabel*>(QStringLiteral("lblQuickLink"));
    labels << picToolBox->findChildren<QLabel*>(QStringLiteral("lblFilter"));
    for (const auto& [text, name] : names) {
        for (QLabel* l : labels) {
            if (l->text() != QLatin1String(text))
                continue;
            l->setObjectName(QString::fromLatin1(name));
            m_quickLinks << l;
            if (QLatin1String(name) == QLatin1String("lblFilter"))
                break; // its click is the search filter's
            l->setMouseTracking(true);
            l->setCursor(Qt::PointingHandCursor);
            l->installEventFilter(this);
            QFont f = l->font();
            f.setUnderline(true);
            l->setFont(f);
            break;
        }
    }
    // Nothing shows the file explorer's label.
    if (QWidget* l = picToolBox->findChild<QWidget*>(QStringLiteral("lblFileExplorer"))) {
        l->hide();
        l->setEnabled(false);
    }
}

void LinkFollower::setQuickLinkColor(QWidget* label, const char* color)
{
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 7pt").arg(QLatin1String(color)));
}

void LinkFollower::ResetQuickLinkColors()
{
    for (QWidget* l : std::as_const(m_quickLinks))
        setQuickLinkColor(l, "#404040");
}

bool LinkFollower::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QWidget*>(watched);
    if (!label || !m_quickLinks.contains(label))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        ResetQuickLinkColors();
        setQuickLinkColor(label, "#000000");
    } else if (event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QString name = label->objectName();
        if (name == QLatin1String("lblMyComputer"))
            mnuMyComputer_Click();
        else if (name == QLatin1String("lblWebBrowser"))
            emit WebBrowserClicked();
        else if (name == QLatin1String("lblFileExplorer"))
            OpenFolderInFileExplorer();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
