#include "support/ReadLimit.h"
#include "toolbar/ToolbarPropertyBag.h"

#include "base/ZlError.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The designer reads its file as pages are read: what is no regular file, or is past the size
// limit, is refused at once with the reason, never waited on.
TEST(ToolbarStoredFile, OnlyRegularFilesUpToTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("FIFO"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = dir.filePath(QStringLiteral("large.xml"));
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(3 * 1024 * 1024));
    }
    const QString saved = dir.filePath(QStringLiteral("tb.xml"));
    ToolbarPropertyBag bag;
    bag.writeLong(QStringLiteral("BorderStyle"), 0, 2);
    ASSERT_TRUE(bag.saveFile(saved));
    const FileLimit limit(1024 * 1024);

    struct Case
    {
        QString path;
        const char* reason; // empty: read
    };
    const Case cases[] = {
        {fifo, "This is a named pipe, not a file; only files are read."},
        {QStringLiteral("/dev/zero"), "This is a character device, not a file; only files are read."},
        {dir.path(), "This is a folder, not a file; only files are read."},
        {sparse, "The file is larger than 1 MB and was not read."},
        {saved, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        auto read = std::async(std::launch::async, [&]() -> std::pair<QString, int> {
            try {
                return {QString(),
                        ToolbarPropertyBag::loadFile(c.path).readLong(QStringLiteral("BorderStyle"), 2)};
            } catch (const ZlError& e) {
                return {e.description, -1};
            }
        });
        const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        EXPECT_TRUE(ended);
        if (!ended) {
            // Lets a reader stuck on the pipe go, so that the test can end.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY));
            continue;
        }
        const auto [error, borderStyle] = read.get();
        if (*c.reason == 0) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(borderStyle, 0);
        } else {
            EXPECT_EQ(error, QStringLiteral("The toolbar can not be read from ") + c.path +
                                 QStringLiteral(": ") + QString::fromLatin1(c.reason));
        }
    }
}

} // namespace
