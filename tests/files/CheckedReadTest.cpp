#include "files/CheckedRead.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Something done once the checked read has taken the file's size, for the scope.
class OnceSizeTaken
{
public:
    explicit OnceSizeTaken(std::function<void()> act) { CheckedRead::setSizeTakenHook(std::move(act)); }
    ~OnceSizeTaken() { CheckedRead::setSizeTakenHook(nullptr); }
    OnceSizeTaken(const OnceSizeTaken&) = delete;
    OnceSizeTaken& operator=(const OnceSizeTaken&) = delete;
};

// Counts what is opened in a folder (not merely looked at) while it lives.
class OpensIn
{
public:
    explicit OpensIn(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpensIn()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OpensIn(const OpensIn&) = delete;
    OpensIn& operator=(const OpensIn&) = delete;
    bool watching() const { return m_watch >= 0; }
    // The names opened since the last call.
    QStringList opened()
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                names << QFile::decodeName(QByteArray(e->name));
                p += sizeof(inotify_event) + e->len;
            }
        }
        return names;
    }

private:
    int m_fd;
    int m_watch = -1;
};

} // namespace

// A file is read as large as it was when it was looked at: one still being written (grown or cut
// while it is read) is refused at once, rather than followed up to the limit.
TEST(CheckedRead, AFileStillBeingWrittenIsRefusedNotFollowed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.wvm"));
    const QByteArray bytes(100000, 'p');
    struct Case
    {
        const char* name;
        std::function<void()> meanwhile;
        bool read;
    };
    const Case cases[] = {
        {"left alone", [] {}, true},
        {"appended to", [&] { EXPECT_TRUE(QFile(file).resize(bytes.size() + 300000)); }, false},
        {"cut short", [&] { EXPECT_TRUE(QFile(file).resize(10)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(putFileBytes(file, bytes));
        const OnceSizeTaken writer(c.meanwhile);
        QByteArray out;
        QString error;
        EXPECT_EQ(CheckedRead::readFile(file, CheckedRead::kMaxFileBytes, out, error), c.read);
        if (c.read) {
            EXPECT_EQ(out, bytes);
        } else {
            EXPECT_EQ(error, QStringLiteral("The file is still being written and was not read."));
            EXPECT_TRUE(out.isEmpty());
        }
    }
}

// What stands at a name is looked at before anything is opened: a pipe, a folder, a file past the
// limit (and, where links are not to be followed, a link) is refused without being opened at all,
// opening a pipe or a device being something that may wait or act.
TEST(CheckedRead, WhatIsNotToBeReadIsNeverOpened)
{
    QTemporaryDir dir;
    OpensIn opens(dir.path());
    if (!opens.watching())
        GTEST_SKIP() << "no way to watch what is opened here";
    const QString page = dir.filePath(QStringLiteral("page.wvm"));
    ASSERT_TRUE(putFileBytes(page, "<MapPage/>"));
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString large = dir.filePath(QStringLiteral("large"));
    ASSERT_TRUE(putFileBytes(large, QByteArray(2000, 'l')));
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(page, link));
    opens.opened();

    struct Case
    {
        QString path;
        CheckedRead::Links links;
        QString error; // empty: read
    };
    const Case cases[] = {
        {page, CheckedRead::Links::Follow, {}},
        {pipe, CheckedRead::Links::Follow,
         QStringLiteral("This is a named pipe, not a file; only files are read.")},
        {folder, CheckedRead::Links::Follow,
         QStringLiteral("This is a folder, not a file; only files are read.")},
        {large, CheckedRead::Links::Follow,
         QStringLiteral("The file is larger than 1000 bytes and was not read.")},
        {link, CheckedRead::Links::Refuse,
         QStringLiteral("This is a symbolic link, not a file; only files are read.")},
        {link, CheckedRead::Links::Follow, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const FileHandle file = CheckedRead::openFile(c.path, 1000, error, c.links);
        EXPECT_EQ(file.isOpen(), c.error.isEmpty());
        EXPECT_EQ(error, c.error);
        const QStringList opened = opens.opened();
        if (c.error.isEmpty()) {
            EXPECT_EQ(opened, QStringList{QStringLiteral("page.wvm")}) << "the file linked to is opened";
        } else {
            EXPECT_TRUE(opened.isEmpty()) << opened.join(u',').toStdString();
        }
    }
}
