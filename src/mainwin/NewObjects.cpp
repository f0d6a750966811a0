/*
 * Makes page objects from tool numbers. createForTool checks that the page may be edited and that
 * the rectangle lies on it, then picks the kind and attributes by tool. The plain kinds go
 * straight to CreateAndSelectObject, while the new-page tool goes through newPageAndLink, which
 * asks for a file name, copies the template there and then makes its link by the same route.
 * Results are slots in the shared Objects store, and a negative number means that nothing was
 * made.
 */
#include "NewObjects.h"

#include "CommandState.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageRenderer.h"

#include "base/ProgramTexts.h"
#include "files/LocalFs.h"
#include "files/SafeFileWrite.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/CommonDialog.h"
#include "platform/MsgBox.h"
#include "platform/SafeFileWriteNotices.h"
#include "platform/Sound.h"
#include "selection/Select.h"
#include "selection/SelectionTypes.h"

#include <QFile>

namespace {
using ProgramTexts::kProgram;

// The target is the name given in the save dialog, a name of this system as it stands. A copy
// whose folder could not be synced is there all the same: the user is told so (parent's box).
bool copyTemplate(const QString& target, QWidget* parent)
{
    // A name without a usable path, a template that does not open and a replace that fails all
    // come back as the same false, which newPageAndLink turns into one message naming template and
    // target.
    const QString path = LocalFs::systemPath(target);
    if (path.isEmpty())
        return false;
    QFile source(NewObjects::templatePath());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    int notSynced = 0;
    if (!SafeFileWrite::replaceFile(path, source.readAll(), nullptr, nullptr, &notSynced))
        return false;
    if (notSynced != 0)
        SafeFileWrite::tellNotSynced(path, notSynced, parent);
    return true;
}
} // namespace

// The shipped resources live in this static library: they are registered before the first use.
static bool registerResources()
{
    // The macro declares a function at the place where it is used, so it cannot stand inside a
    // namespace. That is why this helper is a file-level static and not in the unnamed namespace
    // above.
    Q_INIT_RESOURCE(resources);
    return true;
}

QString NewObjects::templatePath()
{
    // The initialiser of a local static runs once, at the first call, so later calls only return
    // the path. The bool exists to give the registration something to initialise.
    static const bool registered = registerResources();
    Q_UNUSED(registered);
    return QStringLiteral(":/NewPage.xml");
}

bool NewObjects::insidePlane(const ObjectPos& Pos)
{
    // The far edges count as inside and a size of zero is allowed: on a plane 30000 twips wide,
    // Left 29000 with Width 1000 passes and Width 1001 does not. The sums are made in 64 bits,
    // since two large ints could overflow and come out negative.
    return Pos.Left >= 0 && Pos.Top >= 0 && Pos.Width >= 0 && Pos.Height >= 0 &&
           qint64(Pos.Left) + Pos.Width <= MainWinState::PlaneWidth &&
           qint64(Pos.Top) + Pos.Height <= MainWinState::PlaneHeight;
}

int NewObjects::LinkIconWidth()
{
    return 81 * MainWinState::TwipsPerPixel;
}

int NewObjects::LinkIconHeight()
{
    return 69 * MainWinState::TwipsPerPixel;
}

QSize NewObjects::sizeForTool(int tool) const
{
    if (tool == ToolId::Link || tool == ToolId::NewDocumentLink)
        return {LinkIconWidth(), LinkIconHeight()};
    const Objects& store = m_p.objects;
    return {store.ObjectDefaultWidth(), store.ObjectDefaultHeight()};
}

int NewObjects::CreateNewObject(ObjectPos Pos, int tool, bool bSelect)
{
    return std::max(0, createForTool(Pos, tool, bSelect));
}

int NewObjects::createForTool(ObjectPos Pos, int tool, bool bSelect)
{
    if (!m_p.state.mayEditPage())
        return -1;
    int index = -1;
    // The test covers a range, so it relies on the creating tools having consecutive numbers from
    // Rectangle to NewDocumentLink. A tool outside it makes nothing, and its rectangle is not
    // checked.
    if (tool >= ToolId::Rectangle && tool <= ToolId::NewDocumentLink && !insidePlane(Pos)) {
        // Nothing is ever placed off the page.
        Sound::get().beep();
        // Sends the switch to its default, so index stays -1 while the menu reset and the repaint
        // below still run.
        tool = -1;
    }
    switch (tool) {
    case ToolId::Rectangle:
        index = CreateAndSelectObject(ObjectKind::Rectangle, ObjectAttributeFlags::Shape, Pos, bSelect);
        break;
    case ToolId::RoundRectangle:
        index = CreateAndSelectObject(ObjectKind::RoundRectangle, ObjectAttributeFlags::Shape, Pos, bSelect);
        break;
    case ToolId::Ellipse:
        index = CreateAndSelectObject(ObjectKind::Ellipse, ObjectAttributeFlags::Shape, Pos, bSelect);
        break;
    case ToolId::Text:
        index = CreateAndSelectObject(ObjectKind::Text, ObjectAttributeFlags::Shape, Pos, bSelect);
        break;
    case ToolId::Link:
        index = CreateAndSelectObject(ObjectKind::Link, m_p.objects.LinkAttribute(), Pos, bSelect);
        break;
    case ToolId::NewDocumentLink:
        index = newPageAndLink(Pos, bSelect);
        // The -2 stays inside this class: callers get -1 as for any other object not made, and the
        // undo menu is left alone.
        if (index == -2) {
            // The save dialog was cancelled: only the repaint.
            emit planeRefreshRequested();
            return -1;
        }
        break;
    default:
        break;
    }
    m_p.commands.ResetUndoMenu();
    // The lines' control under everything on the page, the selection's over it.
    if (QWidget* flow = m_p.lines.widget())
        flow->lower();
    m_p.select.raise();
    emit planeRefreshRequested();
    return index;
}

int NewObjects::CreateAndSelectObject(int ObjectType, int Attributes, const ObjectPos& Pos, bool bSelect)
{
    const int index = m_p.objects.CreateObject(ObjectType, Attributes, Pos, m_p.state.options.GenerateGuids);
    if (bSelect) {
        // CreateObject returns only the slot, so the reference is put together from the arguments,
        // with the ID read back from the store.
        ObjectRef obj;
        obj.Bs.ID = m_p.objects.GetObjectID(ObjectType, index);
        obj.Bs.ObjectType = ObjectType;
        obj.Bs.Index = index;
        obj.Bs.Attributes = Attributes;
        obj.Pos = Pos;
        m_p.select.SelectObject(false, obj);
        m_p.select.SelectObjectEnd();
    }
    return index;
}

// -2 when the dialog was cancelled.
int NewObjects::newPageAndLink(const ObjectPos& Pos, bool bSelect)
{
    // Taken once, before the dialog opens, so that the starting folder and the relative link below
    // are worked out from the same page.
    const QString current = m_p.state.sCurrentDocument();
    CommonDialog::FileRequest request;
    request.title = QStringLiteral("Create new ") + kProgram + QStringLiteral(" and link");
    request.filter = CommonDialog::filterFromPipes(m_p.state.sSaveFileFilter);
    request.defaultSuffix = QStringLiteral("wvm");
    if (current.size() > 1)
        request.initialDir = LocalFs::nativePath(CPath::PageFolder(current));
    request.parent = &m_p.window;
    const std::optional<QString> chosen = CommonDialog::get().saveFile(request);
    if (!chosen || chosen->isEmpty())
        return -2;
    // A failed copy does not end the command: after the message the link to the chosen name is
    // made all the same.
    if (!copyTemplate(*chosen, &m_p.window))
        MsgBox::ask(QStringLiteral("Can not copy ") + templatePath() + QStringLiteral(" to ") + *chosen,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window);
    const int index = CreateAndSelectObject(ObjectKind::Link, m_p.objects.LinkAttribute(), Pos, bSelect);
    m_p.objects.SetText(ObjectKind::Link, index, CPath::GetFileName(*chosen));
    m_p.objects.SetLink(ObjectKind::Link, index, CPath::GetRelativePath(CPath::PageFolder(current), *chosen));
    // The creation drew the link before it had its name and address.
    if (m_p.state.bRepaintEnabled)
        m_p.renderer.RenderRegion(PageRenderer::objectExtent(m_p.objects.Slot(index).Obj.Pos));
    return index;
}
