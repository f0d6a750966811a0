/*
 * Copies the selected objects as a text fragment with a picture drawn on demand, and pastes such a
 * fragment or plain text onto the page. Copy composes the fragment and puts it on the clipboard;
 * Cut is Copy followed by a delete. Paste prefers the program's own format, which is staged and
 * checked before the page changes, and otherwise makes one link or text object from the text. The
 * Paste item is evaluated again after each successful copy, on clipboard changes and when the Edit
 * menu opens.
 */
#include "ClipboardCommands.h"

#include "CommandState.h"
#include "DrawPlane.h"
#include "EditCommands.h"
#include "MainMenus.h"
#include "PageFragment.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "PaintSuspender.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/BusyPointer.h"
#include "platform/CClipboard.h"
#include "platform/CPath.h"
#include "platform/MsgBox.h"
#include "render/cDraw.h"
#include "selection/Select.h"
#include "selection/SelectionTypes.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>

using GeneralFunctions::roundHalfEven;

namespace {

constexpr int Tpp = MainWinState::TwipsPerPixel;
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;

// Only 1 takes the singular: "1 run link", but "0 run links" and "2 run links".
QString counted(int n, const char* what)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(what) +
           (n == 1 ? QString() : QStringLiteral("s"));
}

// The question before a fragment from a page that is not trusted lands on a trusted one, where
// its links are followed without asking.
QString untrustedPasteText(int runLinks, int openLinks)
{
    return QStringLiteral("WWW SECURITY WARNING:") + kCrLf + kCrLf +
           QStringLiteral("The objects to paste were copied from a page that is not trusted. They bring ") +
           counted(runLinks, "run link") + QStringLiteral(" and ") + counted(openLinks, "open link") +
           QStringLiteral(", which on this page will run and open without asking.") + kCrLf + kCrLf +
           QStringLiteral("Do you really want to paste them?");
}

QString copyFailedText()
{
    return QStringLiteral("System resources are low. Can not copy.") + kCrLf + kCrLf +
           QStringLiteral("You can try to:") + kCrLf + QStringLiteral("- Copy a smaller area") + kCrLf +
           QStringLiteral("- Exit other programs") + kCrLf +
           QStringLiteral("- Reduce the number of colors on your desktop");
}

// What the picture of a copy is drawn from: the fragment itself, the page's background and
// whether the page came from the web. It is drawn only when a program asks for it, by then the
// page may have changed, so it keeps nothing of the page but these.
struct PictureSource
{
    QString fragment;
    bool useDefaultBackground = true;
    // Used only when useDefaultBackground is false.
    ColorValue pageBackColor = 0;
    bool isWeb = false;
    int width = 0; // twips: the selection's size plus 12 pixels
    int height = 0;
};

// The picture as SVG: the fragment's objects and lines drawn 4 pixels inside, on the page colour
// unless the page has the lined default background.
QByteArray drawPicture(const PictureSource& src)
{
    // The directory and the file in it are removed when this function returns, so the picture is
    // handed back as bytes.
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    // A store of objects and lines of its own, given the plane's size before anything is staged,
    // keeps the open page out of the drawing.
    Objects objects;
    Flow flow;
    objects.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    flow.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    std::vector<ObjectRef> made;
    try {
        // The offsets are 0 because Copy has already made the fragment's positions relative to the
        // selection's corner, less the margin.
        made = PageFragment::paste(PageFragment::stage(src.fragment, objects, flow, 0, 0,
                                                       MainWinState::PlaneWidth, MainWinState::PlaneHeight),
                                   objects, flow, 0, 0, false, QString());
    } catch (const ZlError&) {
        // This runs when some program asks for the picture, long after Copy returned, so a failure
        // gives an empty picture instead of an exception.
        return {};
    }
    const QString file = dir.filePath(QStringLiteral("copy.tmp"));
    QImage reference(1, 1, QImage::Format_RGB32);
    cDraw draw;
    // The target is 1.3 % higher than the picture, in whole numbers: a height of 3000 twips gives
    // 3000 + 39 = 3039.
    draw.BeginDraw(DrawTargetMetafile, 1, {}, file, src.width, src.height + src.height * 13 / 1000,
                   &reference, 1.0);
    // Painted first, so that the objects and lines lie on top of the colour.
    if (!src.useDefaultBackground) {
        draw.setFillColor(src.pageBackColor);
        draw.setFillStyle(0);
        draw.SetDrawProperties(0, src.pageBackColor, 0);
        draw.Rectangle(0, 0, src.width, src.height + 10 * Tpp);
    }
    objects.PrintObjects(draw, true, made, 0, 0, src.isWeb);
    flow.PrintLines(draw, true, made, 0, 0);
    // The drawing has to be ended before its file is read back. A file that cannot be opened gives
    // an empty array.
    draw.EndDraw();
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void ClipboardCommands::putOnSystemClipboard(const QString& fragment, std::function<QByteArray()> svg)
{
    CClipboard cb;
    cb.SetCBDataWithLazyPicture(fragment, kFormat, std::move(svg));
    // Reading the format back shows whether the clipboard took the data; if not, the caller gets
    // an error and not a copy that silently went missing.
    if (!cb.GetCBFormat(kFormat))
        throw ZlError(7, QStringLiteral("Out of memory"));
}

void ClipboardCommands::wire()
{
    const MainMenus::Items& it = m_p.menus.items();
    // The window is the context of these connections, so they end with it.
    const auto on = [&](QAction* a, auto slot, QKeySequence::StandardKey key) {
        MainMenus::markBuilt(a);
        a->setShortcut(QKeySequence(key));
        QObject::connect(a, &QAction::triggered, &m_p.window.widget(), slot);
    };
    on(
        it.mnuCopy, [this] { Copy(); }, QKeySequence::Copy);
    on(
        it.mnuCut, [this] { Cut(); }, QKeySequence::Cut);
    on(
        it.mnuPaste, [this] { Paste(); }, QKeySequence::Paste);
    QObject::connect(m_p.menus.menus().mnuEdit, &QMenu::aboutToShow, &m_p.window.widget(),
                     [this] { UpdatePasteMenu(); });
    // Ctrl+V reaches the item without its menu opening, and a copy in any window (or program)
    // changes what every window can paste.
    if (QClipboard* cb = QGuiApplication::clipboard())
        m_clipboardWatch = QObject::connect(cb, &QClipboard::dataChanged, &m_p.window.widget(),
                                            [this] { UpdatePasteMenu(); });
}

ClipboardCommands::~ClipboardCommands()
{
    // The clipboard belongs to the application and outlives this object. Left connected, its next
    // change would call UpdatePasteMenu on a destroyed object.
    QObject::disconnect(m_clipboardWatch);
}

bool ClipboardCommands::clipboardHasPasteable()
{
    const QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    // Accepts the same two kinds of data that Paste handles, so the two must be changed together.
    return data && (data->hasFormat(CClipboard::mimeTypeOf(kFormat)) || data->hasText());
}

void ClipboardCommands::UpdatePasteMenu()
{
    // The plane is disabled while a page loads, so its state is passed along with what the
    // clipboard holds.
    m_p.commands.UpdatePasteMenu(m_p.plane.isEnabled(), clipboardHasPasteable());
}

bool ClipboardCommands::Copy()
{
    Select& select = m_p.select;
    QList<ObjectRef> selected;
    select.GetSelectedObjects(selected);
    // Nothing selected leaves the clipboard as it was, and the false return keeps Cut from
    // deleting.
    if (selected.isEmpty())
        return false;
    const std::vector<ObjectRef> list(selected.begin(), selected.end());
    // The page's back buffer stays: drawing the picture needs no room of it, and nothing on the
    // page changes, so nothing is rendered again.
    const BusyPointer busy(Qt::BusyCursor);
    try {
        const SelectionRect bounds = select.GetSelectionCoordinates();
        // The origin lies 4 pixels left of and above the selection, which gives the picture its
        // margin on those sides.
        const int modX = bounds.X1 - 4 * Tpp;
        const int modY = bounds.Y1 - 4 * Tpp;
        PictureSource src;
        src.fragment = PageFragment::compose(m_p.objects, m_p.flow, list, modX, modY,
                                             m_p.state.sCurrentDocument(), currentTrust());
        const MapPageGeneralData& page = m_p.state.PageGeneralData();
        src.useDefaultBackground = page.UseDefaultBackground;
        src.pageBackColor = page.PageBackColor;
        src.isWeb = CPath::IsUrl(m_p.state.sCurrentDocument());
        // The 12 pixels are 4 before the selection and 8 after it: a selection 100 pixels wide
        // gives a picture of 112.
        src.width = bounds.X2 - bounds.X1 + 12 * Tpp;
        src.height = bounds.Y2 - bounds.Y1 + 12 * Tpp;
        const QString fragment = src.fragment;
        // The source is captured by value, because the picture may be asked for after this
        // function and the selection are gone.
        putOnClipboard(fragment, [src] { return drawPicture(src); });
    } catch (const std::exception&) {
        MsgBox::ask(copyFailedText(), MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram, 0,
                    &m_p.window.widget());
        return false;
    }
    UpdatePasteMenu();
    return true;
}

void ClipboardCommands::Cut()
{
    // The order matters: a page that may not be edited is not even copied from, and objects are
    // deleted only once the copy has succeeded.
    if (m_p.state.mayEditPage() && Copy())
        m_p.edit.Delete();
}

void ClipboardCommands::Paste()
{
    // The busy flag stops a second paste from starting while a message box of the first is open.
    // With the keyboard in a text box, the page takes no paste.
    if (m_pasteBusy || m_p.state.bTextBoxHasFocus || !m_p.state.mayEditPage())
        return;
    m_pasteBusy = true;
    const BusyPointer busy(Qt::BusyCursor);
    // Runs on every way out, also when the clipboard is empty or the user declines, so the flag
    // cannot stay set and block later pastes.
    const auto done = qScopeGuard([this] {
        m_p.plane.update();
        m_pasteBusy = false;
    });
    const QClipboard* cb = QGuiApplication::clipboard();
    const QMimeData* data = cb ? cb->mimeData() : nullptr;
    if (!data)
        return;
    // A clipboard holding both the fragment and text is pasted as objects; the text is used only
    // without the fragment.
    if (data->hasFormat(CClipboard::mimeTypeOf(kFormat)))
        pasteFragment();
    else if (data->hasText())
        pasteText(data->text());
}

void ClipboardCommands::pasteFragment()
{
    MainWinState& s = m_p.state;
    // The scroll position is the offset, so the objects land in the part of the page now in view
    // and not at its top left corner.
    const int modX = m_p.view.HScroll()->value();
    const int modY = m_p.view.VScroll()->value();
    const auto failed = [this](const ZlError& e) {
        MsgBox::ask(QStringLiteral("Paste failed: ") + QString::number(e.number) + QLatin1Char(' ') +
                        e.description,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
    };
    // Checked whole before the page changes: a fragment that cannot be pasted whole is refused.
    PageFragment::Staged staged;
    try {
        staged = PageFragment::stage(CClipboard().GetCBData(kFormat), m_p.objects, m_p.flow, modX, modY,
                                     MainWinState::PlaneWidth, MainWinState::PlaneHeight);
    } catch (const ZlError& e) {
        failed(e);
        return;
    }
    // The question is the guard: once answered, the pasted links are the user's own choice.
    if (staged.origin == PageTrust::Untrusted && currentTrust() == PageTrust::Trusted &&
        staged.runLinks + staged.openLinks > 0) {
        // Asked only if the fragment brings links: an untrusted one with 0 run and 0 open links
        // goes in without a question. The arrow replaces the busy pointer just while the box is
        // open.
        const MsgBox::Answer answer = [&] {
            const BusyPointer arrow(Qt::ArrowCursor);
            return MsgBox::ask(untrustedPasteText(staged.runLinks, staged.openLinks), MsgBox::Buttons::YesNo,
                               MsgBox::Icon::Exclamation, kProgram, 1, &m_p.window.widget());
        }();
        // Any answer but Yes leaves the page as it was, since staging has not changed it.
        if (answer != MsgBox::Answer::Yes)
            return;
    }
    // Painting is held off while objects are added and selected. Both ways out restore it by hand,
    // as a message box or a drawing follows before this scope ends.
    PaintSuspender suspended(s);
    std::vector<ObjectRef> made;
    try {
        made = PageFragment::paste(std::move(staged), m_p.objects, m_p.flow, modX, modY,
                                   s.options.GenerateGuids, s.sCurrentDocument());
        Select& select = m_p.select;
        select.ClearSelectedObjects();
        // Handles are not drawn while the selection is being built, then shown once for all the
        // objects.
        select.setHandleDrawEnabled(false);
        select.SelectObjects(true, made);
        select.SelectObjectEnd();
        select.setHandleDrawEnabled(true);
        select.ShowHandles();
        m_p.commands.ResetUndoMenu();
    } catch (const ZlError& e) {
        // Painting is on again before the box opens, so the window behind it can be redrawn.
        suspended.restore();
        failed(e);
        return;
    }
    suspended.restore();
    // The pasted objects lie above all others, so they are drawn onto the page as it stands.
    m_p.renderer.RenderAdded(made);
}

void ClipboardCommands::pasteText(const QString& clipText)
{
    MainWinState& s = m_p.state;
    Objects& store = m_p.objects;
    // Objects and lines keep separate selections, so both are cleared before the new object is
    // made.
    m_p.select.ClearSelectedObjects();
    m_p.flow.ClearSelectedLines();
    m_p.mediator.setNoDragScroll(true);
    m_p.mediator.TimerNoScroll().start();
    ObjectPos pos;
    // The new object starts 10 pixels inside the corner of the visible part of the page.
    pos.Left = m_p.view.HScroll()->value() + 10 * Tpp;
    pos.Top = m_p.view.VScroll()->value() + 10 * Tpp;
    QString text = clipText;
    if (CPath::IsUrl(text)) {
        pos.Width = PageMediator::LinkIconWidth();
        pos.Height = PageMediator::LinkIconHeight();
        const int index = m_p.mediator.CreateNewObject(pos, ToolId::Link, true);
        // The scheme is added before both calls below, so the description is derived from the same
        // address that the link stores.
        if (text.startsWith(QLatin1String("www.")))
            text.prepend(QStringLiteral("http://"));
        store.SetText(ObjectKind::Link, index, CPath::UseFileNameOrUrlAsDescription(text));
        store.SetLink(ObjectKind::Link, index, text);
    } else {
        // Text that is not an address goes whole into one object of the default size, whatever its
        // length.
        pos.Width = store.ObjectDefaultWidth();
        pos.Height = store.ObjectDefaultHeight();
        const int index = m_p.mediator.CreateNewObject(pos, ToolId::Text, true);
        store.SetText(ObjectKind::Text, index, text);
    }
    m_p.flow.UndoOff();
    store.UndoOff();
    // While repainting is held off, the new object is stored but not drawn here.
    if (s.bRepaintEnabled)
        m_p.renderer.RenderPage();
}
