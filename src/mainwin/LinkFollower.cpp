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
#include "platform/ProgramTexts.h"
#include "platform/Shell.h"
#include "platform/UntrustedLinks.h"
#include "platform/ZlError.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>

namespace {

using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
const QString kCanNotOpen = QStringLiteral("Can not open or run. Check the name of executable or link.");
constexpr long kInvalidCall = 5;

// A web address as the browser gets it: one written without a scheme gets "http://".
QString browserAddress(const QString& resolved)
{
    if (resolved.contains(QLatin1String("HTTP://"), Qt::CaseInsensitive) ||
        resolved.contains(QLatin1String("HTTPS://"), Qt::CaseInsensitive))
        return resolved;
    return QStringLiteral("http://") + resolved;
}

bool isMail(const QString& address)
{
    return address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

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
    takeStep(planLink(link), link);
}

LinkFollower::Step LinkFollower::planLink(const LinkData& link)
{
    using Action = Step::Action;
    const QString resolved = CPath::GetAnyAbsolutePath(m_p.state.sCurrentDocument(), link.Target);
    if (m_p.loader.untrusted())
        return planUntrustedLink(link, resolved);
    QString folder, mapFile;
    const FolderMaps::Result result = m_p.maps.ResolveFolderMap(resolved, folder, mapFile, true);
    if (result == FolderMaps::Created || result == FolderMaps::Existing)
        return {Action::LoadPage, mapFile, result};
    if (AddressForms::hasPageExtension(resolved))
        return {Action::LoadPage, resolved, result};
    if (link.Type & LinkType::Open) {
        if (CPath::IsUrl(resolved) && !isMail(resolved))
            return {Action::Browser, browserAddress(resolved)};
        return {Action::Open, link.Target.isEmpty() ? QString() : resolved};
    }
    if (link.Type & LinkType::Run)
        return {Action::Run, link.Target};
    return {};
}

// A link of a page that is not trusted: what opens without a question is only what
// UntrustedLinks::decide allows, with the target it gives; everything else is asked for, showing
// the very text that is then opened, explored or run.
LinkFollower::Step LinkFollower::planUntrustedLink(const LinkData& link, const QString& resolved)
{
    using Action = Step::Action;
    const bool open = link.Type & LinkType::Open;
    const bool web = CPath::IsUrl(resolved) && !isMail(resolved);
    // A folder's own map, when it has one, is the page its link leads to; none is made.
    QString folder, mapFile;
    const bool folderMap =
        m_p.maps.ResolveFolderMap(resolved, folder, mapFile, false) == FolderMaps::Existing;
    const UntrustedLinks::Decision decision = UntrustedLinks::decide(folderMap ? mapFile
                                                                     : web     ? browserAddress(resolved)
                                                                               : resolved);
    switch (decision.action) {
    case UntrustedLinks::Decision::Action::LoadPage:
        return {Action::LoadPage, decision.target,
                folderMap ? FolderMaps::Existing : FolderMaps::NotApplicable};
    case UntrustedLinks::Decision::Action::OpenWeb:
        if (open)
            return {Action::Browser, decision.target};
        break;
    case UntrustedLinks::Decision::Action::SendMail:
        if (open)
            return {Action::Mail, decision.target};
        break;
    case UntrustedLinks::Decision::Action::Ask:
        break;
    }
    if (open) {
        if (web)
            return {Action::Browser, browserAddress(resolved), FolderMaps::NotApplicable, true};
        // No folder map may be made for it: the folder itself is shown.
        if (LocalFs::folderExists(resolved))
            return {Action::Explore, resolved, FolderMaps::NotApplicable, true};
        return {Action::Open, link.Target.isEmpty() ? QString() : resolved, FolderMaps::NotApplicable, true};
    }
    // A program started from a page that is not trusted is always asked for, showing the command as
    // it would run.
    if (link.Type & LinkType::Run)
        return {Action::Run, link.Target, FolderMaps::NotApplicable, true};
    return {};
}

void LinkFollower::takeStep(const Step& step, const LinkData& link)
{
    using Action = Step::Action;
    if (step.action == Action::LoadPage) {
        emit OpenAddress(step.target, m_p.loader.untrusted() ? PageTrust::Untrusted : PageTrust::Trusted,
                         step.mode);
        return;
    }
    m_p.documents.XMLReadSharedGeneralOptionsIfNeeded();
    try {
        if (step.action == Action::NotImplemented)
            throw ZlError(PageLoader::kFileMissing, QStringLiteral("NOT IMPLEMENTED"));
        if (step.ask && ConfirmSecurityWarning(step.target, &m_p.window.widget()) != MsgBox::Answer::Yes)
            return;
        switch (step.action) {
        case Action::LoadPage:
        case Action::NotImplemented:
            return; // taken above
        case Action::Browser:
            emit ShellStarting();
            CPath::StartDefaultBrowser(&m_p.window.widget(), step.target);
            return;
        case Action::Mail:
            emit ShellStarting();
            CPath::SendEmail(step.target.mid(7));
            return;
        case Action::Explore:
            emit ShellStarting();
            CPath::ExplorePath(step.target);
            return;
        case Action::Open:
            emit ShellStarting();
            CPath::OpenFile(step.target);
            return;
        case Action::Run:
            runProgram(step.target);
            return;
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
        } else if (m_p.addressBox.currentText() == AddressBox::kHomeName) {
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
    const QString resolved = CPath::GetAnyAbsolutePath(m_p.state.sCurrentDocument(), sPopupLinkPath);
    if (CPath::IsUrl(sPopupLinkPath)) {
        // The web folder of a link on a page that is not trusted: a web address opens, any other
        // scheme goes to the desktop only when asked for.
        const QString folder = CPath::GetPath(resolved);
        if (m_p.loader.untrusted() &&
            UntrustedLinks::decide(folder).action != UntrustedLinks::Decision::Action::OpenWeb &&
            ConfirmSecurityWarning(folder, &m_p.window.widget()) != MsgBox::Answer::Yes)
            return;
        emit ShellStarting();
        CPath::OpenFile(folder);
        return;
    }
    emit ShellStarting();
    if (LocalFs::folderExists(resolved))
        CPath::ExplorePath(resolved);
    else
        OpenFolderInFileExplorer();
}

void LinkFollower::mnuMyComputer_Click()
{
    emit ShellStarting();
    CPath::ShowMyComputerOrGUID(QString());
}

void LinkFollower::wireQuickLinks(const QuickLinks& links)
{
    const std::pair<QLabel*, const char*> named[] = {{&links.myComputer, "lblMyComputer"},
                                                     {&links.webBrowser, "lblWebBrowser"},
                                                     {&links.fileExplorer, "lblFileExplorer"},
                                                     {&links.filter, "lblFilter"}};
    for (const auto& [l, name] : named) {
        l->setObjectName(QString::fromLatin1(name));
        m_quickLinks << l;
        if (l == &links.filter)
            break; // its click is the search filter's
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
    }
    // Nothing shows the file explorer's label.
    links.fileExplorer.hide();
    links.fileExplorer.setEnabled(false);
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

void LinkFollower::highlightQuickLink(QWidget* label)
{
    ResetQuickLinkColors();
    setQuickLinkColor(label, "#000000");
}

bool LinkFollower::eventFilter(QObject* watched, QEvent* event)
{
    auto* label = qobject_cast<QWidget*>(watched);
    if (!label || !m_quickLinks.contains(label))
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseMove) {
        highlightQuickLink(label);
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
