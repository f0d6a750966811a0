/*
 * Follows the links of page objects and shows folders in the file explorer. A followed link is
 * read once, judged against the current document and the page's trust, and then either leaves as
 * an OpenAddress signal or is handed on to the system. A folder link first looks for a map page
 * and falls back to showing the folder. The explorer commands pass the same trust to a permission
 * check before they show a folder. The quick link labels reach these commands through an event
 * filter that tells them apart by object name.
 */
#include "LinkFollower.h"

#include "AddressBox.h"
#include "MainWinDocuments.h"
#include "MainWinState.h"
#include "PageLoader.h"
#include "WindowOps.h"

#include "selection/Select.h"

#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "files/LocalFs.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/UntrustedLinks.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace {

using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
// For this number the message shows just the heading and the link, without number and description.
constexpr long kInvalidCall = 5;
// Two run errors where the general heading would be untrue: the user agreed and a file changed
// before the start, or the program is there but may not be run.
constexpr long kChangedAfterQuestion = 75;
constexpr long kMayNotRun = 70;

} // namespace

LinkFollower::LinkFollower(const Parts& parts) : m_p(parts) {}

// Gives the first line of a failure message; a number without its own case, such as the 0 passed
// for a target that is too complex, gets the general heading.
QString LinkFollower::errorHeading(long number)
{
    switch (number) {
    case kChangedAfterQuestion:
        return QStringLiteral("The command was not started.");
    case kMayNotRun:
        return QStringLiteral("Can not run this program.");
    default:
        return QStringLiteral("Can not open or run. Check the name of executable or link.");
    }
}

void LinkFollower::followLink(const ObjectRef& obj)
{
    OpenObjectLink(obj.Bs.Index);
}

void LinkFollower::OpenObjectLink(int index)
{
    // The link's target is read once: what is judged is what opens, loads or starts.
    const LocalFs::Readings readings;
    LinkData link;
    // An index whose link cannot be read ends the call silently, before anything is judged or
    // opened.
    try {
        link = m_p.objects.GetLink(index);
    } catch (const ZlError&) {
        return;
    }
    // The trust is fixed before the decision and travels with each OpenAddress below, so a link on
    // an untrusted page passes that status on to the page it loads.
    const PageTrust trust = m_p.loader.untrusted() ? PageTrust::Untrusted : PageTrust::Trusted;
    // The count is taken before decide() and compared afterwards: a difference means that a
    // reading made while judging the target was too complex. Taken later, it would miss exactly
    // those readings.
    const quint64 tooComplex = LocalFs::tooComplexReadings();
    const UntrustedLinks::Decision decision = UntrustedLinks::decide(
        {link.Target, bool(link.Type & LinkType::Open), bool(link.Type & LinkType::Run)},
        m_p.state.sCurrentDocument(), trust == PageTrust::Trusted);
    // A target that cannot be followed opens, asks and starts nothing in its place; the user is told.
    if (LocalFs::tooComplexReadings() != tooComplex) {
        MsgBox::ask(errorHeading(0) + kCrLf + LocalFs::tooComplexMessage() + kCrLf +
                        QStringLiteral("Link: ") + link.Target,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
        return;
    }
    using Action = UntrustedLinks::Decision::Action;
    if (decision.action == Action::LoadPage) {
        emit OpenAddress(decision.target, trust,
                         decision.folderMap ? FolderMaps::Existing : FolderMaps::NotApplicable);
        return;
    }
    // A copy, since the folder branch may still change the action to Explore.
    UntrustedLinks::Decision step = decision;
    if (step.action == Action::LoadFolder) {
        QString folder, mapFile;
        // Only Created and Existing yield a map page to load. After any other result, a folder
        // that is not there goes to OpenAddress under its own path, and one that exists falls
        // through to be explored.
        const FolderMaps::Result mode = m_p.maps.ResolveFolderMap(step.target, folder, mapFile, true);
        if (mode == FolderMaps::Created || mode == FolderMaps::Existing) {
            emit OpenAddress(mapFile, trust, mode);
            return;
        }
        if (!LocalFs::folderExists(step.target)) {
            emit OpenAddress(step.target, trust, FolderMaps::NotApplicable);
            return;
        }
        // Where no map can be made, the folder itself is shown.
        step.action = Action::Explore;
    }
    // Picks up shared options that another instance may have changed before the target is handed
    // on.
    m_p.documents.XMLReadSharedGeneralOptionsIfNeeded();
    try {
        // Thrown inside the try so that a link with no action ends in the same message box as a
        // failed start.
        if (step.action == Action::Nothing)
            throw ZlError(PageLoader::kFileMissing, QStringLiteral("NOT IMPLEMENTED"));
        UntrustedLinks::handOn(step, &m_p.window.widget(), [this] { emit ShellStarting(); });
    } catch (const ZlError& e) {
        const QString heading = errorHeading(e.number);
        // Number 70, for example, gives "Can not run this program.", then a line with 70 and the
        // description, then the link. The cast prints a signed 32-bit value however wide long is:
        // 0x80004005 appears as -2147467259.
        const QString text = e.number == kInvalidCall
                                 ? heading + kCrLf + QStringLiteral("Link: ") + link.Target
                                 : heading + kCrLf + QString::number(qint32(e.number)) + QLatin1Char(' ') +
                                       e.description + QLatin1Char(' ') + kCrLf + QStringLiteral("Link: ") +
                                       link.Target;
        MsgBox::ask(text, MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
    }
}

// --- the file explorer and the quick links ---

bool LinkFollower::mayExplore(const QString& folder)
{
    return UntrustedLinks::mayExplore(folder, !m_p.loader.untrusted(), &m_p.window.widget());
}

// The target of a single selected object comes first, then the page's folder; if neither applies
// the path stays empty. A current document at a web address skips both.
void LinkFollower::OpenFolderInFileExplorer()
{
    const LocalFs::Readings readings;
    const QString current = m_p.state.sCurrentDocument();
    // What is shown: a path and whether it is an entry to show in its folder; empty for the
    // computer's top folder.
    QString path;
    bool entry = false;
    if (!CPath::IsUrl(current)) {
        QList<ObjectRef> selected;
        m_p.select.GetSelectedObjects(selected);
        if (selected.size() == 1 && m_p.objects.CarriesLink(selected[0].Bs.Index)) {
            const QString address = m_p.objects.GetLink(selected[0].Bs.Index).Target;
            // A target that is not there shows the page's folder instead.
            const QString resolved = CPath::GetAnyAbsolutePath(current, address);
            // A web target is accepted without a disk test; a local one must exist as a folder or
            // a file.
            if (CPath::IsUrl(address) || LocalFs::folderExists(resolved) || LocalFs::fileExists(resolved)) {
                path = resolved;
                entry = true;
            }
        }
        if (!entry && !current.isEmpty()) {
            const QString folder = CPath::PageFolder(current);
            // While the address box shows the home name, the page's folder is not used and the
            // path stays empty.
            if (LocalFs::folderExists(folder) && m_p.addressBox.currentText() != AddressBox::kHomeName)
                path = folder;
        }
    }
    // Permission is asked for the folder that ExplorerFolder derives from the path and the entry
    // flag, not for the path itself.
    if (mayExplore(CPath::ExplorerFolder(path, entry)))
        CPath::ShowWindowsExplorer(path, entry);
}

void LinkFollower::mnuPU1ExplorePath_Click(const QString& sPopupLinkPath)
{
    const LocalFs::Readings readings;
    const QString current = m_p.state.sCurrentDocument();
    const QString resolved = CPath::GetAnyAbsolutePath(current, sPopupLinkPath);
    // The two flags mean open and not run, in the order OpenObjectLink fills them from the link
    // type.
    if (CPath::IsUrl(sPopupLinkPath)) {
        // The web folder of the link, opened as a link to it would be.
        const UntrustedLinks::Decision decision =
            UntrustedLinks::decide({CPath::GetPath(resolved), true, false}, current, !m_p.loader.untrusted());
        UntrustedLinks::handOn(decision, &m_p.window.widget(), [this] { emit ShellStarting(); });
        return;
    }
    // Without such a folder the command falls back to the selected link or the page's folder, with
    // the permission check made there.
    if (!LocalFs::folderExists(resolved)) {
        OpenFolderInFileExplorer();
        return;
    }
    if (!mayExplore(resolved))
        return;
    // Announced only after permission is given, so a refusal emits nothing.
    emit ShellStarting();
    CPath::ExplorePath(resolved);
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
        // The filter label has its name and its place in the colour list by now, but gets no hand
        // cursor, underline or event filter. It must stay last in the array, because the break
        // would leave any label after it unwired.
        if (l == &links.filter)
            break; // its click is the search filter's
        // Without tracking, mouse moves arrive only while a button is held, and hovering would not
        // highlight the label.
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

// Setting a style sheet replaces the previous one, so the font size has to be repeated with every
// colour.
void LinkFollower::setQuickLinkColor(QWidget* label, const char* color)
{
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 7pt").arg(QLatin1String(color)));
}

void LinkFollower::ResetQuickLinkColors()
{
    for (QWidget* l : std::as_const(m_quickLinks))
        setQuickLinkColor(l, "#404040");
}

// Resetting all labels first keeps at most one highlighted. The event filter does not react to the
// mouse leaving, so the dark colour stays until the next reset.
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
        // These names must match those given in wireQuickLinks, or a click does nothing.
        const QString name = label->objectName();
        if (name == QLatin1String("lblMyComputer"))
            mnuMyComputer_Click();
        else if (name == QLatin1String("lblWebBrowser"))
            emit WebBrowserClicked();
        else if (name == QLatin1String("lblFileExplorer"))
            OpenFolderInFileExplorer();
        // A left release is consumed here whichever name matched; mouse moves and other events
        // still reach the label.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
