#include "base/ProgramTexts.h"
#include "files/LocalFs.h"
#include "mainwin/SettingsDocuments.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/frmMainWin.h"

#include <QApplication>
#include <QDir>

#include <climits>
#include <unistd.h>
#include <vector>

namespace {
// The folder the program was started in, its bytes kept as file names keep them.
QString currentFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? LocalFs::decodeName(QByteArray(buffer)) : QDir::currentPath();
}

} // namespace

int main(int argc, char* argv[])
{
    // Read from the bytes themselves: Qt's own list replaces those that are not UTF-8.
    const QStringList given = LocalFs::arguments(argc, argv);
    // What follows "--" is never an option, Qt's own included.
    const int end = StartupLoads::optionsEnd(given);
    int optionCount = end;
    std::vector<char*> options(argv, argv + end);
    options.push_back(nullptr);
    QApplication app(optionCount, options.data());
    QApplication::setApplicationName(ProgramTexts::kProgram);

    SettingsDocuments settings;
    frmMainWin::Setup setup;
    // The application has taken its own options out of those before "--" by now.
    setup.commandLine = StartupLoads::commandLineArgument(
        LocalFs::arguments(optionCount, options.data()) + given.mid(end), currentFolder());
    setup.documents = &settings;
    frmMainWin window(setup);
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}
