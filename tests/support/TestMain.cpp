#include "TestDoubles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TestDoubles* g_doubles = nullptr;

class ResetDoubles : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { g_doubles->reset(); }
};

} // namespace

TestDoubles& testDoubles()
{
    return *g_doubles;
}

int main(int argc, char** argv)
{
    // Off screen unless a test run asks for a real display server (the X11 runs under xvfb-run).
    qputenv("QT_QPA_PLATFORM",
            qgetenv("ZL_TEST_PLATFORM").isEmpty() ? "offscreen" : qgetenv("ZL_TEST_PLATFORM"));
    // Settings and documents go to a fresh folder, never to the user's own.
    QTemporaryDir home;
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    // The toolkit's own windows (the file window's history and sidebar) keep theirs there too.
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = home.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zenLattice"));

    TestDoubles doubles;
    g_doubles = &doubles;
    ScopedService<MsgBox> msgBox(doubles.msgBox);
    ScopedService<CommonDialog> dialogs(doubles.dialogs);
    ScopedService<Shell> shell(doubles.shell);
    ScopedService<SystemInfo> system(doubles.system);
    ScopedService<Sound> sound(doubles.sound);

    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetDoubles);
    return RUN_ALL_TESTS();
}
