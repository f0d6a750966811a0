#include "mainwin/SettingsDocuments.h"
#include "mainwin/frmMainWin.h"
#include "platform/LocalFs.h"
#include "platform/ProgramTexts.h"

#include <QApplication>
#include <QDir>

#include <climits>
#include <unistd.h>

namespace {
// The folder the program was started in, its bytes kept as file names keep them.
QString currentFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? LocalFs::decodeName(QByteArray(buffer)) : QDir::currentPath();
}

// The one optional address of the command line, as given (the window reads its forms). A local file
// given relative to where the program was started becomes absolute, since addresses never resolve
// against the current folder later.
QString commandLineAddress(const QStringList& args)
{
    if (args.size() < 2)
        return {};
    QString a = args.at(1);
    if (!a.isEmpty() && !a.startsWith(QLatin1Char('/'))) {
        const QString absolute = QDir::cleanPath(currentFolder() + QLatin1Char('/') + a);
        if (LocalFs::fileExists(absolute) || LocalFs::folderExists(absolute))
            a = absolute;
    }
    return a;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ProgramTexts::kProgram);

    SettingsDocuments settings;
    frmMainWin::Setup setup;
    // Read from the bytes themselves: Qt's own list replaces those that are not UTF-8. The
    // application has taken its own options out of argv by now.
    setup.commandLine = commandLineAddress(LocalFs::arguments(argc, argv));
    setup.documents = &settings;
    frmMainWin window(setup);
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}
