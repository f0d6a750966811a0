/*
 * Holds the state shared by the process's toolbars in function-local statics, reached through
 * small accessors: the paint effects, the toolbar count, the tooltip pointer and the desktop
 * probe. ToolbarStarted and ToolbarEnded must be called in pairs, since the count reaching 0 frees
 * the effects. The tooltip is replaced rather than reused: ShowToolTip destroys the old window,
 * builds a frmTooltip and starts the timer by which the window watches its owner and closes
 * itself.
 */
#include "basOvrelIFceComp.h"

#include "toolbar/frmTooltip.h"
#include "toolbar/qvpPaintEffects.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <memory>

namespace {

std::unique_ptr<qvpPaintEffects>& shared()
{
    static std::unique_ptr<qvpPaintEffects> effects;
    return effects;
}

int& instanceCount()
{
    static int count = 0;
    return count;
}

// A QPointer turns null if the window is deleted elsewhere, so CurrentToolTip does not hand out a
// stale pointer.
QPointer<frmTooltip>& tooltip()
{
    static QPointer<frmTooltip> window;
    return window;
}

basOvrelIFceComp::DesktopProbe realDesktop()
{
    basOvrelIFceComp::DesktopProbe d;
    d.cursorPos = [] { return QCursor::pos(); };
    d.widgetAt = [](const QPoint& p) { return QApplication::widgetAt(p); };
    d.activeWindow = [] { return QApplication::activeWindow(); };
    d.screenRect = [](const QPoint& p) {
        QScreen* s = QGuiApplication::screenAt(p);
        if (!s)
            s = QGuiApplication::primaryScreen();
        return s ? s->geometry() : QRect();
    };
    return d;
}

} // namespace

// The pointer is borrowed: it dangles once the last ToolbarEnded has run.
qvpPaintEffects* basOvrelIFceComp::SharedPaintEffects()
{
    return shared().get();
}

void basOvrelIFceComp::EnsurePaintEffects()
{
    if (!shared())
        shared() = std::make_unique<qvpPaintEffects>();
}

int basOvrelIFceComp::ToolbarInstanceCount()
{
    return instanceCount();
}

void basOvrelIFceComp::ToolbarStarted()
{
    ++instanceCount();
}

void basOvrelIFceComp::ToolbarEnded()
{
    // The test for > 0 keeps a surplus call from taking the count below 0.
    if (instanceCount() > 0 && --instanceCount() == 0)
        shared().reset();
}

basOvrelIFceComp::DesktopProbe& basOvrelIFceComp::desktop()
{
    static DesktopProbe probe = realDesktop();
    return probe;
}

void basOvrelIFceComp::resetDesktopProbe()
{
    desktop() = realDesktop();
}

bool basOvrelIFceComp::IsMouseOverWindow(const QWidget* window)
{
    // Over no widget the probe can answer nullptr, which would equal a null window and count as a
    // hit.
    if (!window)
        return false;
    return desktop().widgetAt(desktop().cursorPos()) == window;
}

bool basOvrelIFceComp::ShowToolTip(const QString& TipText, QWidget* WatchWindow,
                                   const std::optional<QFont>& TipFont)
{
    const QPoint pointer = desktop().cursorPos();
    // The old window goes first, as overwriting the shared pointer would leave it open with no
    // owner.
    HideToolTip();
    auto* tip = new frmTooltip;
    tooltip() = tip;
    if (TipFont) {
        tip->setFont(*TipFont);
        tip->lblTip->setFont(*TipFont);
    }
    const QFontMetrics fm(tip->lblTip->font());
    tip->lblTip->setText(TipText);
    tip->lblTip->resize(fm.horizontalAdvance(TipText), fm.height());
    tip->CtlHWnd = WatchWindow;
    // The label sits at (3, 2), so 8 and 5 leave 5 pixels at its right and 3 below: a 100 by 15
    // label gives a 108 by 20 window.
    const int width = tip->lblTip->width() + 8;
    const int height = tip->lblTip->height() + 5;
    int left = pointer.x() - 2;
    int top = pointer.y() + 18;
    tip->tmrTip.stop();
    tip->tmrTip.start();
    // Kept on the screen at the right and bottom only, as the pointer can never be far left of it.
    const QRect screen = desktop().screenRect(pointer);
    if (!screen.isEmpty()) {
        if (left + width > screen.x() + screen.width())
            left = screen.x() + screen.width() - width;
        if (top + height > screen.y() + screen.height())
            top = screen.y() + screen.height() - height;
    }
    tip->setGeometry(left, top, width, height);
    tip->show();
    return true;
}

void basOvrelIFceComp::HideToolTip()
{
    frmTooltip* tip = tooltip();
    // Cleared before hide, so that CurrentToolTip reports none while the window is closing or
    // waiting for its deferred deletion.
    tooltip() = nullptr;
    if (!tip)
        return;
    tip->tmrTip.stop();
    tip->hide();
    // A tooltip closing itself from one of its own handlers is deleted once that handler is done.
    if (tip->isHandling())
        tip->deleteLater();
    else
        delete tip;
}

frmTooltip* basOvrelIFceComp::CurrentToolTip()
{
    return tooltip();
}

void basOvrelIFceComp::PlayResourceSound(const QString& SoundName, bool SoundOn)
{
    if (!SoundOn)
        return;
    QFile resource(QStringLiteral(":/toolbar/sounds/") + SoundName + QStringLiteral(".wav"));
    if (!resource.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = resource.readAll();
    if (bytes.size() <= 1)
        return;
    // No wave player is linked in; a shipped sound would be played here.
}

void basOvrelIFceComp::SelectAllText(QLineEdit* Box)
{
    if (Box)
        Box->selectAll();
}

QString basOvrelIFceComp::RemoveExtension(const QString& FileName)
{
    // The last dot of the whole text counts, folders included: "C:\a.b\file" becomes "C:\a", so a
    // caller with a path must cut the folder first.
    const qsizetype dot = FileName.lastIndexOf(u'.');
    return dot < 0 ? FileName : FileName.left(dot);
}

QString basOvrelIFceComp::FileNameFromPath(const QString& Path)
{
    if (Path.isEmpty())
        return {};
    const qsizetype sep = std::max(Path.lastIndexOf(u'\\'), Path.lastIndexOf(u'/'));
    return sep < 0 ? Path : Path.mid(sep + 1);
}

void basOvrelIFceComp::SetScreenMousePointer(int Pointer)
{
    // Qt stacks override cursors; emptying the stack keeps repeated calls from piling up, and also
    // drops cursors that other code has set.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (Pointer == 11)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (Pointer != 0)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}
