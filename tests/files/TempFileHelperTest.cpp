/*
 * Checks that CreateTemporaryFile makes a new, empty .tmp file directly in the temporary folder
 * and gives back its path, whichever of the tried prefixes it is handed; the tests remove the
 * files themselves.
 */
#include "files/TempFileHelper.h"
#include "base/SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString tempFolder()
{
    return QFileInfo(SystemInfo::get().tempFolder()).absoluteFilePath();
}

} // namespace

TEST(TempFileHelper, MakesNewEmptyFilesNamedAfterThePrefix)
{
    TempFileHelper helper;
    const QVariant first = helper.CreateTemporaryFile(QStringLiteral("XMLPreview"));
    const QVariant second = helper.CreateTemporaryFile(QStringLiteral("XMLPreview"));
    const QString a = first.toString();
    const QString b = second.toString();
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& name : {a, b}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.exists());
        EXPECT_EQ(info.size(), 0);
        // Three letters are asked for, not the whole XMLPreview, so a name that keeps just the
        // start of the prefix passes.
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("XML"))) << name.toStdString();
        EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".tmp"))) << name.toStdString();
        EXPECT_EQ(info.absolutePath(), tempFolder());
        QFile::remove(name);
    }
}

TEST(TempFileHelper, APrefixCannotLeadOutOfTheTemporaryFolder)
{
    TempFileHelper helper;
    // A path that climbs, an absolute path and a null string must each still give a file in the
    // folder itself.
    for (const QString& prefix : {QStringLiteral("../x"), QStringLiteral("/etc"), QString()}) {
        const QString name = helper.CreateTemporaryFile(prefix).toString();
        ASSERT_FALSE(name.isEmpty()) << prefix.toStdString();
        EXPECT_EQ(QFileInfo(name).absolutePath(), tempFolder()) << prefix.toStdString();
        QFile::remove(name);
    }
}
