#include "platform/SafeFileWrite.h"
#include "platform/CSimpleXML.h"
#include "platform/XmlDocument.h"
#include "platform/ZlError.h"
#include "support/FileSizeLimit.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Writer
{
    const char* name;
    std::function<bool(const QString&)> write; // true when it says the file was written
};

const QString kLongText = QString(3000, u'x');

std::vector<Writer> writers()
{
    return {
        {"small bytes",
         [](const QString& p) { return SafeFileWrite::replaceFile(p, QByteArray(1000, 'a')); }},
        {"large bytes",
         [](const QString& p) { return SafeFileWrite::replaceFile(p, QByteArray(200000, 'b')); }},
        {"XML document",
         [](const QString& p) {
             XmlDocument doc;
             return doc.loadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>") + kLongText +
                                QStringLiteral("</a>")) &&
                    doc.save(p);
         }},
        {"settings document",
         [](const QString& p) {
             CSimpleXML x;
             x.CreateDocAndHeaderElement(QStringLiteral("MostRecentlyUsed"), QStringLiteral("MRU"));
             x.CreateHeaderSubElement(QStringLiteral("Address"), kLongText);
             try {
                 x.Save(p);
                 return true;
             } catch (const ZlError& e) {
                 return e.number != 75; // the failure is the file access error
             }
         }},
    };
}

const QByteArray kOld = "<old page of some bytes/>";

} // namespace

TEST(SafeFileWrite, AShortWriteLeavesTheOldFileWholeAndSaysSo)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.wvm"));
        ASSERT_TRUE(putFileBytes(file, kOld));
        // The child answers 0 when the writer reported the failure, 1 when it claimed success.
        const int code = runWithFileSizeLimit(100, [&] { return w.write(file) ? 1 : 0; });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(fileBytes(file), kOld);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("page.wvm")})
            << "nothing left behind";
    }
}

TEST(SafeFileWrite, AShortWriteOfANewFileLeavesNoFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("new.xml"));
    QString error;
    const int code = runWithFileSizeLimit(100, [&] {
        return SafeFileWrite::replaceFile(file, QByteArray(5000, 'c'), &error) || error.isEmpty() ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "the failure comes with the system's reason";
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

TEST(SafeFileWrite, AWriteThatGoesThroughReplacesTheFile)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("page.wvm"));
        ASSERT_TRUE(putFileBytes(file, kOld));
        EXPECT_TRUE(w.write(file));
        EXPECT_GT(fileBytes(file).size(), 900);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("page.wvm")});
    }
}

TEST(SafeFileWrite, AFolderThatIsMissingIsAFailure)
{
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(SafeFileWrite::replaceFile(dir.filePath(QStringLiteral("none/file.xml")), "x", &error));
    EXPECT_FALSE(error.isEmpty());
}
