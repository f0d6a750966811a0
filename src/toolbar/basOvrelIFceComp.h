#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;
class frmTooltip;
class qvpPaintEffects;

// What all toolbars of the process share: the paint-effects object, the count of live toolbars,
// the one tooltip window, and small routines of the toolbar and its property pages.
namespace basOvrelIFceComp {

// nullptr until the first EnsurePaintEffects, and again after the last toolbar has ended.
qvpPaintEffects* SharedPaintEffects();
void EnsurePaintEffects();
int ToolbarInstanceCount();
// A toolbar counts itself in when it starts and out when it ends; the last one out releases the
// shared object.
void ToolbarStarted();
void ToolbarEnded();

// Where the pointer is, which widget the system reports there, which window is active and the
// screen around a point. The desktop's own answers unless a test replaces them.
struct DesktopProbe
{
    std::function<QPoint()> cursorPos;
    std::function<QWidget*(const QPoint&)> widgetAt;
    std::function<QWidget*()> activeWindow;
    std::function<QRect(const QPoint&)> screenRect;
};
DesktopProbe& desktop();
// Back to the desktop's own answers.
void resetDesktopProbe();

// True when the widget the system reports under the pointer is exactly this one (a window lying
// over it, such as the tooltip, makes it false).
bool IsMouseOverWindow(const QWidget* window);
// Shows TipText in the tooltip window below the pointer; it closes itself when WatchWindow stops
// being the active window. Always true.
bool ShowToolTip(const QString& TipText, QWidget* WatchWindow, const std::optional<QFont>& TipFont);
// Destroys the tooltip window if there is one.
void HideToolTip();
// The tooltip window while one is shown, else nullptr.
frmTooltip* CurrentToolTip();
// The click sound: the program's sound resource of that name, when SoundOn and it exists. The
// program ships no sounds, so nothing is played.
void PlayResourceSound(const QString& SoundName, bool SoundOn);

// --- design time ---
void SelectAllText(QLineEdit* Box);
// FileName without its last "." and what follows; unchanged without a ".".
QString RemoveExtension(const QString& FileName);
// The text after the last folder separator ("\" or "/"); the whole path without one.
QString FileNameFromPath(const QString& Path);
// 0 the default pointer, 11 the hourglass; other codes of the toolbar's pointer list likewise.
void SetScreenMousePointer(int Pointer);

} // namespace basOvrelIFceComp
