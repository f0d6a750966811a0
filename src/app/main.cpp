#include "mainwin/SettingsDocuments.h"
#include "mainwin/frmMainWin.h"

#include <QApplication>
#include <QFileInfo>

namespace {
// The one optional address of the command line: "%20" is a blank, a leading "zenlattice:" goes,
// a web address that follows it gets slashes; a local file given relative to where the program was
// started becomes absolute, since addresses never resolve against the current folder later.
QString commandLineAddress(const QStringList& args)
{
    if (args.size() < 2)
        return {};
    QString a = args.at(1);
    a.replace(QLatin1String("%20"), QLatin1String(" "));
    if (a.startsWith(QLatin1String("zenlattice:"), Qt::CaseInsensitive)) {
        a = a.mid(11);
        if (a.startsWith(QLatin1String("http"), Qt::CaseInsensitive) ||
            a.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            a.replace(u'\\', u'/');
    }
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
