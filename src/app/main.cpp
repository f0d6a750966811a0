#include "mainwin/SettingsDocuments.h"
#include "mainwin/frmMainWin.h"

#include <QApplication>
#include <QFileInfo>

namespace {
// The one optional address of the command line, as given (the window reads its forms). A local file
// given relative to where the program was started becomes absolute, since addresses never resolve
// against the current folder later.
QString commandLineAddress(const QStringList& args)
{
    if (args.size() < 2)
        return {};
    QString a = args.at(1);
    const QFileInfo local(a);
    if (local.isRelative() && local.exists())
        a = local.absoluteFilePath();
    return a;
}
} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zenLattice"));

    SettingsDocuments settings;
    frmMainWin::Setup setup;
    setup.commandLine = commandLineAddress(QApplication::arguments());
    setup.documents = &settings;
    frmMainWin window(setup);
    if (!window.Load())
        return 1;
    window.show();
    return QApplication::exec();
}
