#include "platform/LocalFs.h"
#include "platform/XmlDocument.h"

#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Every byte string a folder can hold comes back as itself, and is found by its name.
TEST(LocalFsNames, DecodeAndEncodeGiveBackTheSameBytes)
{
    const QList<QByteArray> names = {
        "plain.txt",
        "gr\xc3\xbc\xc3\x9f",          // UTF-8
        "bad\xff\xfe",                 // stray bytes
        "cut\xe2\x82",                 // a character cut short
        "over\xc0\xaf",                // an overlong form
        "sur\xed\xa0\x80",             // an encoded surrogate
        "pua\xee\xbe\x80\xee\xbf\xbf", // the escape range written as real characters
        "\xf0\x9f\x98\x80",            // outside the basic plane
    };
    for (const QByteArray& n : names) {
        const QString decoded = LocalFs::decodeName(n);
        EXPECT_EQ(LocalFs::encodeName(decoded), n) << n.toHex().toStdString();
        // The decoded form is plain text an XML document keeps.
        XmlDocument doc;
        ASSERT_TRUE(doc.loadXml(QStringLiteral("<a/>")));
        doc.documentElement().appendText(decoded);
        XmlDocument back;
        ASSERT_TRUE(back.loadXml(doc.xml()));
        EXPECT_EQ(back.documentElement().text(), decoded) << n.toHex().toStdString();
    }
    EXPECT_EQ(LocalFs::decodeName("gr\xc3\xbc\xc3\x9f"), QStringLiteral("gr\u00fc\u00df"));

    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    for (const QByteArray& n : names) {
        const int fd = ::open((folder + n).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
        const QString path = dir.path() + QLatin1Char('/') + LocalFs::decodeName(n);
        EXPECT_TRUE(LocalFs::fileExists(path)) << n.toHex().toStdString();
        EXPECT_FALSE(LocalFs::folderExists(path));
        EXPECT_EQ(QByteArray::fromPercentEncoding(LocalFs::fileUrl(path).toEncoded()),
                  "file://" + folder + n);
        ::unlink((folder + n).constData());
    }
}

} // namespace
