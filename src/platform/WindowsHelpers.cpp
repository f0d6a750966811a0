/*
 * Offers free functions for sounds, the folder picker, system version queries, a layered flag on
 * widgets and two file-name helpers. For sound, dialogs and system data it asks Sound,
 * CommonDialog and SystemInfo and narrows their answers to what the header promises. Nothing is
 * kept between calls except one compiled pattern; the layered flag lives on the widget itself.
 */
#include "WindowsHelpers.h"

#include "CommonDialog.h"
#include "Sound.h"
#include "base/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QWidget>

namespace {

// SetWindowLayered writes this dynamic property and IsWindowLayered reads it back. A widget that
// was not marked yields an invalid QVariant, which toBool turns into false.
const char* const kLayeredProperty = "zlLayered";

} // namespace

namespace GeneralFunctions {

void PlayClickSound() {}

void PlayWelcomeSound()
{
    playWelcomeSoundFrom(QCoreApplication::applicationDirPath());
}

void playWelcomeSoundFrom(const QString& folder)
{
    if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("welcome.wav"))))
        Sound::get().beep();
}

QString BrowseForFolder(QWidget* owner, const QString& title, const QString& startFolder)
{
    const std::optional<QString> chosen = CommonDialog::get().chooseFolder(title, startFolder, owner);
    if (!chosen)
        return {};
    // A path never goes past a NUL character.
    const qsizetype nul = chosen->indexOf(QChar(0));
    return nul < 0 ? *chosen : chosen->left(nul);
}

int GetWindowsPlatformId()
{
    const int id = SystemInfo::get().platformId();
    return id >= 0 && id <= 2 ? id : -1;
}

bool IsNewWindowsVersion()
{
    static const QRegularExpression version(QStringLiteral("^\\s*(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = version.match(SystemInfo::get().osVersion());
    if (!m.hasMatch())
        return false;
    return m.captured(1).toInt() >= 5 && m.captured(2).toInt() >= 1;
}

void SetWindowLayered(QWidget* hWnd, bool bLayered)
{
    if (!hWnd)
        return;
    hWnd->setProperty(kLayeredProperty, bLayered);
    if (!bLayered)
        hWnd->setWindowOpacity(1.0);
}

bool IsWindowLayered(const QWidget* hWnd)
{
    return hWnd && hWnd->property(kLayeredProperty).toBool();
}

QString GetRandomTempFileName()
{
    QRandomGenerator* rng = QRandomGenerator::global();
    double draws[5];
    for (double& d : draws)
        d = rng->generateDouble();
    // Each product is cut to a whole number on its own: five draws of 0.5 give 500 + 4 * 50 = 700.
    // Sums near the middle come up more often than those at the ends.
    const int n = int(draws[3] * 1000) + int(draws[0] * 100) + int(draws[1] * 100) + int(draws[2] * 100) +
                  int(draws[4] * 100);
    return QString::number(n) + QStringLiteral(".tmp");
}

QString GetUrlFileName(const QString& address)
{
    const qsizetype slash = address.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : address.mid(slash + 1);
}

} // namespace GeneralFunctions
