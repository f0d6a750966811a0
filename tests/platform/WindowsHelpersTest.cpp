/*
 * Tests free helper functions for folder choice, system queries, window opacity, temporary and URL
 * names, and sounds. Most tests script an object from testDoubles(), call a helper, then compare
 * its result or what the double recorded. The last two go through SystemInfo::createReal()
 * instead, so their outcome depends on the machine they run on. A QApplication must exist before
 * the widget test, because Qt cannot construct a QWidget without one.
 */
#include "platform/WindowsHelpers.h"
#include "support/TestDoubles.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace GeneralFunctions;

TEST(WindowsHelpers, BrowseForFolderReturnsTheChoiceOrNothing)
{
    auto& dialogs = testDoubles().dialogs;
    // Answers are used up in the order queued: a path, then nullopt for no choice, which must come
    // back as an empty string.
    dialogs.folders.push_back(QStringLiteral("/home/tester/maps"));
    dialogs.folders.push_back(std::nullopt);
    // A path ends at its first null character, so "/srv/a", null, "junk" has to come back as
    // "/srv/a".
    dialogs.folders.push_back(QStringLiteral("/srv/a") + QChar(0) + QStringLiteral("junk"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Pick"), QString()),
              QStringLiteral("/home/tester/maps"));
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Pick"), QStringLiteral("/tmp")), QString());
    EXPECT_EQ(BrowseForFolder(nullptr, QStringLiteral("Pick"), QStringLiteral("/tmp")),
              QStringLiteral("/srv/a"));
    EXPECT_EQ(dialogs.calls, (std::vector<QString>(3, QStringLiteral("chooseFolder"))));
}

TEST(WindowsHelpers, PlatformIdIsTheSystemsOrMinusOne)
{
    auto& system = testDoubles().system;
    const struct
    {
        int reported, result;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {3, -1}, {-5, -1}};
    // Values 0 to 2 pass through unchanged; 3 and -5 fall outside that range and become -1.
    for (const auto& c : cases) {
        system.platform = c.reported;
        EXPECT_EQ(GetWindowsPlatformId(), c.result) << c.reported;
    }
}

TEST(WindowsHelpers, NewVersionNeedsMajorFiveAndMinorOne)
{
    auto& system = testDoubles().system;
    const struct
    {
        const char* version;
        bool isNew;
    } cases[] = {
        {"5.1", true},         {"5.2.3790", true}, {"6.1", true},      {"6.2", true},
        {"6.3.9600", true},    {"4.0", false},     {"5.0", false},     {"6.0", false},
        {"10.0.19045", false}, {"", false},        {"unknown", false}, {"7", false},
    };
    // Major and minor are compared separately, so 6.1 passes while 6.0 and 10.0.19045 fail on
    // their minor 0. Text without both numbers, such as "7" or "unknown", counts as not new.
    for (const auto& c : cases) {
        system.version = QString::fromLatin1(c.version);
        EXPECT_EQ(IsNewWindowsVersion(), c.isNew) << c.version;
    }
}

TEST(WindowsHelpers, LayeredWindowsMayBeTranslucentAndTurnOpaqueWhenCleared)
{
    QWidget w;
    SetWindowLayered(&w, true);
    EXPECT_TRUE(IsWindowLayered(&w));
    w.setWindowOpacity(0.5);
    // Qt stores opacity in steps of 1/255, so 0.5 can read back as 127/255, about 0.498; hence the
    // tolerance.
    EXPECT_NEAR(w.windowOpacity(), 0.5, 0.01);
    // Clearing the flag must also reset the opacity, or the window would stay at one half.
    SetWindowLayered(&w, false);
    EXPECT_FALSE(IsWindowLayered(&w));
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    SetWindowLayered(nullptr, true); // no window, nothing to do
}

TEST(WindowsHelpers, RandomTempNameIsAWholeNumberFromZeroTo1395)
{
    // Leading zeros and signs are ruled out: "17.tmp" matches, "017.tmp" does not. With no sign
    // possible, only the upper bound is left to check below.
    static const QRegularExpression form(QStringLiteral("^(0|[1-9][0-9]*)\\.tmp$"));
    for (int i = 0; i < 500; ++i) {
        const QString name = GetRandomTempFileName();
        ASSERT_TRUE(form.match(name).hasMatch()) << name.toStdString();
        const int n = name.chopped(4).toInt();
        EXPECT_LE(n, 1395);
    }
}

TEST(WindowsHelpers, UrlFileNameIsThePartAfterTheLastSlash)
{
    const struct
    {
        const char* address;
        const char* name;
    } cases[] = {
        {"a/b/c.wvm", "c.wvm"},
        {"http://example.com/maps/", ""},
        {"nothing", ""},
        {"", ""},
        {"/x", "x"},
        {"http://h/p?q=a/b", "b"},
        {"a\\b\\c.wvm", ""},
    };
    // A trailing slash or no slash at all gives an empty name. The query is not cut off first, so
    // "p?q=a/b" yields "b", and backslashes do not count as separators.
    for (const auto& c : cases)
        EXPECT_EQ(GetUrlFileName(QString::fromLatin1(c.address)), QString::fromLatin1(c.name)) << c.address;
}

TEST(WindowsHelpers, SoundsBeepOnlyForAWelcomeFile)
{
    auto& sound = testDoubles().sound;
    PlayClickSound();
    EXPECT_EQ(sound.beeps, 0);

    QTemporaryDir dir;
    playWelcomeSoundFrom(dir.path());
    EXPECT_EQ(sound.beeps, 0);
    // An empty file is enough, since the beep depends on the file being there and not on its
    // content.
    QFile wav(dir.filePath(QStringLiteral("welcome.wav")));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.close();
    playWelcomeSoundFrom(dir.path());
    EXPECT_EQ(sound.beeps, 1);
}

TEST(WindowsHelpers, TheRealSystemIsASupportedCurrentOne)
{
    const std::unique_ptr<SystemInfo> real = SystemInfo::createReal();
    // The scope is declared after the object it refers to, so it is destroyed first.
    ScopedService<SystemInfo> scope(*real);
    // The version gate accepts it and dialogs get the frame painted, whatever the kernel.
    EXPECT_TRUE(real->osVersion().startsWith(QStringLiteral("10."))) << real->osVersion().toStdString();
    EXPECT_FALSE(IsNewWindowsVersion());
    EXPECT_EQ(GetWindowsPlatformId(), 2);

    static const QRegularExpression guid(
        QStringLiteral("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"));
    EXPECT_TRUE(guid.match(real->newGuid()).hasMatch());
    EXPECT_NE(real->newGuid(), real->newGuid());
    EXPECT_TRUE(QFileInfo(real->tempFolder()).isDir());
}

TEST(WindowsHelpers, TheRealUserNameNeverComesBackEmpty)
{
    // Settings documents carry the user's name; without one they would not be written at all.
    const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
    // Both variables must be gone before userName() is called, so that the name has to come from
    // another source.
    qunsetenv("USER");
    qunsetenv("LOGNAME");
    const QString name = SystemInfo::createReal()->userName();
    qputenv("USER", user);
    qputenv("LOGNAME", logname);
    EXPECT_FALSE(name.isEmpty());
}
