#include "files/LocalFs.h"
#include "files/SafeFileWrite.h"
#include "support/FileSizeLimit.h"
#include "support/ReadLimit.h"
#include "xml/CSimpleXML.h"
#include "xml/XmlDocument.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>x</a>";

bool writeBytes(const QByteArray& path, const QByteArray& bytes)
{
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(fd);
    return ok;
}

// The names in a folder, as bytes.
QSet<QByteArray> entriesOf(const QByteArray& folder)
{
    QSet<QByteArray> names;
    if (DIR* d = ::opendir(folder.constData())) {
        while (const dirent* e = ::readdir(d))
            names.insert(QByteArray(e->d_name));
        ::closedir(d);
    }
    return names;
}

QByteArray bytesOfFile(const QByteArray& path)
{
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0)
        return out;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        out.append(buffer, n);
    ::close(fd);
    return out;
}

// A pipe nobody writes to, a device without end, a folder and a file past the limit are refused at
// once with the reason; the refusal never waits for the file to give anything.
TEST(XmlDocumentFile, OnlyRegularFilesUpToTheLimitAreRead)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.wvm"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString sparse = dir.filePath(QStringLiteral("sparse.wvm"));
    {
        QFile f(sparse);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(3 * 1024 * 1024));
    }
    const QString atLimit = dir.filePath(QStringLiteral("limit.wvm"));
    ASSERT_TRUE(
        writeBytes(QFile::encodeName(atLimit), kDocument + QByteArray(1024 * 1024 - kDocument.size(), ' ')));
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
        {atLimit, ""},
    };
    for (const Case& c : cases) {
        auto read = std::async(std::launch::async, [&] {
            XmlDocument doc;
            const bool ok = doc.loadFile(c.path);
            return std::make_pair(ok, doc.parseError());
        });
        const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        EXPECT_TRUE(ended) << c.path.toStdString();
        if (!ended) {
            // Lets a reader stuck on the pipe go, so that the test can end.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY));
            continue;
        }
        const auto [ok, error] = read.get();
        EXPECT_EQ(ok, *c.reason == 0) << c.path.toStdString();
        EXPECT_EQ(error, QString::fromLatin1(c.reason)) << c.path.toStdString();
        EXPECT_EQ(XmlDocument::refusedFile(c.path), QString::fromLatin1(c.reason)) << c.path.toStdString();
    }
    // A missing file is no refusal: it is simply not there.
    XmlDocument doc;
    EXPECT_FALSE(doc.loadFile(dir.filePath(QStringLiteral("missing.wvm"))));
    EXPECT_FALSE(doc.parseError().isEmpty());
    EXPECT_TRUE(XmlDocument::refusedFile(dir.filePath(QStringLiteral("missing.wvm"))).isEmpty());
}

// A settings document that is no file, or too large, reads as an empty one.
TEST(XmlDocumentFile, SettingsDocumentsThatAreNoFilesReadAsEmpty)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("MostRecentlyUsed.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& file : {fifo, QStringLiteral("/dev/zero")}) {
        CSimpleXML x;
        x.ReadDoc(file);
        x.ActivateHeaderElement(QStringLiteral("AddressList"));
        EXPECT_TRUE(x.GetFirstHeaderSubElement(QStringLiteral("Address")).isEmpty());
        EXPECT_TRUE(x.document().isEmpty());
    }
}

// A name holding bytes that are not UTF-8 is read and written as itself.
TEST(XmlDocumentFile, NamesThatAreNotUtf8AreReadAndWrittenAsThemselves)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + "/f\xff\xfe";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray file = folder + "/p\xfe.wvm";
    ASSERT_TRUE(writeBytes(file, kDocument));
    const QString path = LocalFs::decodeName(file);

    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(path)) << doc.parseError().toStdString();
    EXPECT_EQ(doc.documentElement().text(), QStringLiteral("x"));
    doc.documentElement().setText(QStringLiteral("y"));
    ASSERT_TRUE(doc.save(path));
    XmlDocument back;
    ASSERT_TRUE(back.loadFile(path));
    EXPECT_EQ(back.documentElement().text(), QStringLiteral("y"));
    // The file itself was replaced; nothing else was made beside it.
    struct stat st
    {
    };
    ASSERT_EQ(::stat(file.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    const QString fresh = LocalFs::decodeName(folder + "/new\xfd.xml");
    ASSERT_TRUE(doc.save(fresh));
    EXPECT_EQ(::access((folder + "/new\xfd.xml").constData(), R_OK), 0);
    EXPECT_EQ(entriesOf(folder), QSet<QByteArray>({".", "..", "p\xfe.wvm", "new\xfd.xml"}));
}

// A write that fails part-way under a name that is not UTF-8 says so, leaves an old file whole and
// leaves nothing else behind.
TEST(XmlDocumentFile, AFailedWriteUnderANameThatIsNotUtf8LeavesTheOldFileWhole)
{
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "replacing" : "new");
        QTemporaryDir dir;
        const QByteArray folder = QFile::encodeName(dir.path()) + "/f\xff";
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
        const QByteArray file = folder + "/p\xfe.wvm";
        if (existing) {
            ASSERT_TRUE(writeBytes(file, kDocument));
        }
        const int code = runWithFileSizeLimit(100, [&] {
            QString error;
            return SafeFileWrite::replaceFile(LocalFs::decodeName(file), QByteArray(5000, 'c'), &error) ||
                           error.isEmpty()
                       ? 1
                       : 0;
        });
        EXPECT_EQ(code, 0);
        if (existing) {
            EXPECT_EQ(bytesOfFile(file), kDocument);
            EXPECT_EQ(entriesOf(folder), QSet<QByteArray>({".", "..", "p\xfe.wvm"}));
        } else {
            EXPECT_EQ(entriesOf(folder), QSet<QByteArray>({".", ".."}));
        }
    }
}

} // namespace
