#pragma once

#include <QString>

class QWidget;

// Small services around the windowing system that the main window and the dialogs share.
namespace GeneralFunctions {

// Clicks are silent.
void PlayClickSound();
// A beep when the program's folder holds "welcome.wav"; silence otherwise.
void PlayWelcomeSound();
void playWelcomeSoundFrom(const QString& folder);

// The chosen folder, or the empty text when the user cancels. An empty start folder opens the
// picker at its default place.
QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder);

// 2 for the family of systems supported fully, 0 or 1 for others, -1 when unknown.
int GetWindowsPlatformId();
// True for a system version whose major number is 5 or more and whose minor number is 1 or more;
// false when the version is unknown.
bool IsNewWindowsVersion();

// A layered window may be translucent; clearing the style makes it opaque again. Callers set
// the opacity after switching the style on.
void SetWindowLayered(QWidget* hWnd, bool bLayered);
bool IsWindowLayered(const QWidget* hWnd);

// A short random name "0.tmp" to "1395.tmp", without a folder. Not unique: never use it for a
// file another program could have made; TempFileHelper makes files safely.
QString GetRandomTempFileName();
// The part of an address after its last "/", or the empty text.
QString GetUrlFileName(const QString& address);

} // namespace GeneralFunctions
