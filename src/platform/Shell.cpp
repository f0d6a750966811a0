/*
 * Implements the desktop shell on Qt: addresses and folders go to QDesktopServices, programs to
 * QProcess.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace {

class DesktopShell : public Shell
{
public:
    bool openUrl(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }
    bool run(const QString& program, const QStringList& arguments, const QString& workingDir) override
    {
        if (program.isEmpty())
            return false;
        // Detached, so the program can outlive this one; true means it started, not that it
        // finished well.
        return QProcess::startDetached(program, arguments, workingDir);
    }
    bool explore(const QString& folder) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    }
};

} // namespace

std::unique_ptr<Shell> Shell::createReal()
{
    return std::make_unique<DesktopShell>();
}
