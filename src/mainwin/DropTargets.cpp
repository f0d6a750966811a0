#include "DropTargets.h"

#include "BusySwitch.h"
#include "DrawPlane.h"
#include "FolderMaps.h"
#include "MainWinState.h"
#include "PageLines.h"
#include "PageMediator.h"
#include "PageRenderer.h"
#include "PageView.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "commands/Shell.h"
#include "files/LocalFs.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/Sound.h"
#include "platform/frmQuickNote.h"
#include "selection/Select.h"
#include "selection/SelectionTypes.h"

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int Tpp = MainWinState::TwipsPerPixel;
// The gap the first file cell keeps from the page's edges, and a text pulled up from the bottom.
constexpr int kFileEdgeGap = 5 * Tpp;
constexpr int kBottomGap = 12 * Tpp;
} // namespace

DropTargets::DropTargets(const Parts& parts) : QObject(&parts.window.widget()), m_p(parts) {}

void DropTargets::install()
{
    QWidget& window = m_p.window.widget();
    QList<QWidget*> targets{&window, &m_p.plane, &m_p.addressBox, m_p.addressBox.lineEdit()};
    targets << m_p.fileTargets;
    for (QWidget* target : targets) {
        if (!target)
            continue;
        // The page's own switch belongs to browser mode; everything else always takes drops.
        if (target != &m_p.plane)
            target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    if (!m_p.state.bBrowserMode())
        m_p.plane.setAcceptDrops(true);
    // The address can be dragged out of its box, onto the page or into other programs.
    m_p.addressBox.lineEdit()->setDragEnabled(true);
}

DropTargets::Kind DropTargets::kindOf(const QObject* watched, QPointF pos) const
{
    if (watched == &m_p.plane)
        return Kind::Page;
    if (watched == &m_p.addressBox || watched == m_p.addressBox.lineEdit())
        return Kind::AddressBox;
    // A drag the page refuses (in browser mode) or that is over its scroll bars is handed on to the
    // window: the window takes nothing over the page's view.
    const QWidget& window = m_p.window.widget();
    if (watched == &window) {
        const QWidget& view = m_p.view;
        if (view.isVisible() && view.rect().contains(view.mapFrom(&window, pos.toPoint())))
            return Kind::Refuse;
    }
    return Kind::FilesOnly;
}

QStringList DropTargets::droppedFiles(const QMimeData* data)
{
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    // Names that are not UTF-8 keep their bytes, so the file found is the one dropped.
    for (const QUrl& url : data->urls())
        if (const QString file = LocalFs::localFile(url); !file.isEmpty())
            files << file;
    return files;
}

QString DropTargets::droppedText(const QMimeData* data)
{
    if (!data || !data->hasText())
        return {};
    const QString text = data->text();
    const QStringList files = droppedFiles(data);
    if (files.isEmpty())
        return text;
    QStringList spelled;
    for (const QUrl& url : data->urls())
        spelled << url.toString() << url.toString(QUrl::FullyEncoded) << url.toLocalFile()
                << LocalFs::localFile(url);
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (!spelled.contains(line.trimmed()))
            return text;
    return {};
}

bool DropTargets::accepts(Kind kind, const QMimeData* data) const
{
    switch (kind) {
    case Kind::Page:
        if (!m_p.state.mayEditPage())
            return false;
        [[fallthrough]];
    case Kind::AddressBox:
        return !droppedText(data).isEmpty() || !droppedFiles(data).isEmpty();
    case Kind::FilesOnly:
        return !droppedFiles(data).isEmpty();
    case Kind::Refuse:
        break;
    }
    return false;
}

bool DropTargets::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* drop = static_cast<QDropEvent*>(event);
    const Kind kind = kindOf(watched, drop->position());
    // A target switched off (the page in browser mode) refuses what it is offered.
    if (!widget || !widget->acceptDrops() || !accepts(kind, drop->mimeData())) {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    }
    if (type != QEvent::Drop) {
        drop->acceptProposedAction();
        return true;
    }
    drop->acceptProposedAction();
    if (kind == Kind::Page) {
        const QPointF twips = DrawPlane::toTwips(drop->position());
        PageDrop(drop->mimeData(), float(twips.x()), float(twips.y()));
    } else {
        OpenDroppedFiles(drop->mimeData());
    }
    return true;
}

void DropTargets::PageDrop(const QMimeData* data, float x, float Y)
{
    // A drop is an edit of the page: refused while it may not be changed, whichever way it came.
    if (!m_p.state.mayEditPage())
        return;
    Objects& objects = m_p.objects;
    const int W = PageMediator::LinkIconWidth();
    const int H = PageMediator::LinkIconHeight();
    bool cleanUp = false;

    QString text = droppedText(data);
    if (!text.isEmpty()) {
        const bool isUrl = CPath::IsUrl(text);
        // A scheme of its own is kept: "http://" only goes before an address that names none.
        if (isUrl)
            text = CPath::withWebScheme(text);

        ObjectRef hit;
        if (objects.GetObjectOnXY(x, Y, hit) >= 0) {
            frmQuickNote* note = frmQuickNote::get();
            note->centerOver(&m_p.window.widget());
            note->setNoteText(isUrl ? QStringLiteral("Link updated") : QStringLiteral("Text Updated"));
            note->show();
            if (isUrl)
                objects.SetLink(hit.Bs.ObjectType, hit.Bs.Index, text);
            else
                objects.SetText(hit.Bs.ObjectType, hit.Bs.Index, text);
            // Updating an object ends the drop: undo, selection and tool stay as they were.
            m_p.renderer.RenderPage();
            return;
        }

        const int tool = isUrl ? ToolId::Link : ToolId::Text;
        m_p.mediator.setActiveTool(tool);
        ObjectPos pos;
        pos.Width = W;
        pos.Height = H;
        pos.Left = roundHalfEven(x - W / 2.0);
        pos.Top = roundHalfEven(Y - H / 2.0);
        if (qint64(pos.Top) + H >= MainWinState::PlaneHeight)
            pos.Top = MainWinState::PlaneHeight - H - kBottomGap;
        const int before = objects.GetNumberOfObjects();
        const int index = m_p.mediator.CreateNewObject(pos, tool, true);
        // Off the page nothing is made (and the maker has beeped).
        if (objects.GetNumberOfObjects() > before) {
            const int kind = isUrl ? ObjectKind::Link : ObjectKind::Text;
            if (isUrl) {
                objects.SetText(kind, index, CPath::UseFileNameOrUrlAsDescription(text));
                objects.SetLink(kind, index, text);
            } else {
                objects.SetText(kind, index, text);
            }
        }
        cleanUp = true;
    }

    const QStringList files = droppedFiles(data);
    if (!files.isEmpty()) {
        cleanUp = true;
        if (x + W / 2.0 + kFileEdgeGap > MainWinState::PlaneWidth || x - W / 2.0 - kFileEdgeGap < 0 ||
            Y - H / 2.0 - kFileEdgeGap < 0)
            Sound::get().beep();
        else
            m_p.maps.CreateLinksToFiles(files, x, Y, true, false);
    }

    if (cleanUp) {
        m_p.lines.UndoOff();
        objects.UndoOff();
        m_p.mediator.selectTool(ToolId::Pointer);
        Select* select = &m_p.select;
        select->SelectObjectEnd();
        FolderMaps::busyPointer(false);
        m_p.busy.EnableUserInterface(true);
        select->setHandleDrawEnabled(true);
        select->ShowHandles();
    }
    m_p.renderer.RenderPage();
}

void DropTargets::OpenDroppedFiles(const QMimeData* data)
{
    // Only a modal window of the program stops this: hidden or modeless ones do not.
    if (QApplication::activeModalWidget())
        return;
    const QStringList files = droppedFiles(data);
    if (files.isEmpty())
        return;
    // Opened once the drop is over, so the save question does not hold the program the files came
    // from.
    QTimer::singleShot(0, this, [this, files] { openFiles(files); });
}

void DropTargets::openFiles(const QStringList& files)
{
    // Files the user dropped are the user's own.
    emit OpenFile(files.first(), PageTrust::Trusted);
    const QString program = QCoreApplication::applicationFilePath();
    for (qsizetype i = 1; i < files.size(); ++i) {
        emit ShellStarting();
        // Each path is one argument of its own; a failed start is not reported.
        Shell::get().run(program, {files[i]}, QString());
    }
}
