#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zenLattice"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("zenLattice"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}
