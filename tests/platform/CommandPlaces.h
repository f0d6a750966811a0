#pragma once

#include "support/OwnedFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

// A team mate, whose primary group is the team's.
constexpr uid_t kMate = 65534;
constexpr gid_t kTeam = 65534;

// Makes this process the user `uid`, in a group of his own alone: a user who is not root, who may
// not search or read what root may.
inline bool becomeUser(uid_t uid)
{
    const gid_t groups[] = {gid_t(uid)};
    return ::setgroups(1, groups) == 0 && ::setresgid(uid, uid, uid) == 0 && ::setresuid(uid, uid, uid) == 0;
}

// The user's own page in a folder only the user may change, a search path of programs that only
// start a shell ("path"), a sticky shared folder ("shared") where the team mate keeps files, folders
// and a pipe, and the mate's own folder ("team").
class CommandPlaces : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root, home, page, shared, team, bin;

    // A user who is not root (root may search and read any file), for tests run as him (becomeUser).
    static constexpr uid_t kUser = 65533;
    // His own folder ("user"), only his, and his page in it; the page's name.
    QString makeUsersPage()
    {
        using namespace OwnedFiles;
        const QString user = root + QStringLiteral("/user");
        makeFolder(user, 0700, kUser, kUser);
        makeFile(user + QStringLiteral("/p.wvm"), "", 0644, kUser, kUser);
        return user + QStringLiteral("/p.wvm");
    }

    void SetUp() override
    {
        using namespace OwnedFiles;
        if (::geteuid() != 0)
            GTEST_SKIP() << "files of another user can only be made by root; this test runs as uid "
                         << ::geteuid();
        ASSERT_TRUE(dir.isValid());
        root = canonical(dir.path());
        ASSERT_EQ(::chmod(native(root).constData(), 0755), 0);
        bin = root + QStringLiteral("/path");
        makeFolder(bin, 0755);
        for (const char* program :
             {"sh", "bash", "python3", "make", "cat", "nice", "env", "timeout", "nohup", "stdbuf", "setsid",
              "cp", "tar", "gedit", "ls", "grep", "find", "awk", "echo"})
            makeFile(bin + u'/' + QLatin1String(program), "#!/bin/sh\n", 0755);
        home = root + QStringLiteral("/home");
        makeFolder(home, 0700);
        page = home + QStringLiteral("/p.wvm");
        makeFile(page, "", 0644);
        makeFile(home + QStringLiteral("/own.sh"), "true\n", 0644);
        makeFile(home + QStringLiteral("/own.mk"), "all:\n", 0644);
        makeFolder(home + QStringLiteral("/sub"), 0755);
        shared = root + QStringLiteral("/shared");
        makeFolder(shared, 01777);
        makeFolder(shared + QStringLiteral("/mk"), 0755, kMate, kTeam);
        makeFile(shared + QStringLiteral("/mk/Makefile"), "all:\n", 0644, kMate, kTeam);
        makeFolder(shared + QStringLiteral("/tooldir"), 0755, kMate, kTeam);
        makeFile(shared + QStringLiteral("/x.sh"), "true\n", 0644, kMate, kTeam);
        ASSERT_EQ(::mkfifo(native(shared + QStringLiteral("/feed.sh")).constData(), 0644), 0);
        ASSERT_EQ(::chown(native(shared + QStringLiteral("/feed.sh")).constData(), kMate, kTeam), 0);
        team = root + QStringLiteral("/team");
        makeFolder(team + QStringLiteral("/bin"), 0755, kMate, kTeam);
        ASSERT_EQ(::chown(native(team).constData(), kMate, kTeam), 0);
        makeFile(team + QStringLiteral("/bin/interp"), "#!/bin/sh\n", 0755, kMate, kTeam);
        makeFile(home + QStringLiteral("/build.sh"), "#!" + native(team) + "/bin/interp\n", 0755);
    }
};

// The home folder of the test's own, as a shell and the program read it, for its scope.
class ScopedHome
{
public:
    explicit ScopedHome(const QString& home) : m_home(qgetenv("HOME"))
    {
        qputenv("HOME", OwnedFiles::native(home));
    }
    ~ScopedHome() { qputenv("HOME", m_home); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray m_home;
};
