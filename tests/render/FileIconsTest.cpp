/*
 * Checks which icon an address gets and that a picture exists for it. FileIcons::choose turns an
 * address and three flags into a kind and a subject, the path or program the icon is about, and
 * iconFor takes the same arguments through to the picture. Some answers depend on what exists on
 * disk, so the test builds a small folder tree first.
 */
#include "render/FileIcons.h"

#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives failure messages a readable name instead of a number. The switch has no default, so a
// compiler that warns about unhandled enumerators can point to a newly added kind.
const char* kindName(FileIcons::Kind k)
{
    switch (k) {
    case FileIcons::Kind::Link:
        return "Link";
    case FileIcons::Kind::Email:
        return "Email";
    case FileIcons::Kind::BrokenLink:
        return "BrokenLink";
    case FileIcons::Kind::FilePath:
        return "FilePath";
    case FileIcons::Kind::FileType:
        return "FileType";
    case FileIcons::Kind::NetworkPath:
        return "NetworkPath";
    case FileIcons::Kind::Computer:
        return "Computer";
    }
    return "?";
}

} // namespace

TEST(FileIcons, ChoicePerAddressKind)
{
    QTemporaryDir dir;
    // Creates docs and the folder my.dir inside it; the dot checks that an existing folder is not
    // taken for a file with an extension.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("docs/my.dir")));
    QFile f(dir.filePath(QStringLiteral("docs/a.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file stays empty: only its existence matters to the choice.
    f.close();
    const QString tmp = dir.path();
    using K = FileIcons::Kind;
    struct Case
    {
        const char* what;
        QString address;
        bool broken, folder, web;
        K kind;
        QString subject;
    };
    // The flags decide as much as the address. A missing document is a BrokenLink on a local page
    // but a FileType on a web page, where its address is kept as written. An existing document
    // stored with backslashes is found, and its subject has forward slashes. Links, mail, broken
    // links, network paths and the computer have an empty subject.
    const Case cases[] = {
        {"web address", "http://host/a", false, false, false, K::Link, {}},
        {"web address on a local page", "www.example.net", false, false, false, K::Link, {}},
        {"mail in capitals", "MAILTO:someone", false, false, false, K::Email, {}},
        {"mail to a .com address", "mailto:someone@example.com", false, false, false, K::Email, {}},
        {"known broken", "http://host/a", true, false, false, K::BrokenLink, {}},
        {"existing document", tmp + "/docs/a.txt", false, false, false, K::FilePath, tmp + "/docs/a.txt"},
        {"document stored with backslashes", QString(tmp + "/docs/a.txt").replace('/', '\\'), false, false,
         false, K::FilePath, tmp + "/docs/a.txt"},
        {"missing document", tmp + "/docs/missing.txt", false, false, false, K::BrokenLink, {}},
        {"document of a web page", "docs\\missing.txt", false, false, true, K::FileType, "docs\\missing.txt"},
        {"existing folder", tmp + "/docs", false, true, false, K::FilePath, tmp + "/docs"},
        {"folder with a dot", tmp + "/docs/my.dir", false, true, false, K::FilePath, tmp + "/docs/my.dir"},
        {"short address", "/tmp", false, true, false, K::FilePath, "/tmp"},
        {"drive of another system", "C:", false, true, false, K::BrokenLink, {}},
        {"This PC", "::{20D04FE0-3AEA-1069-A2D8-08002B30309D}", false, false, false, K::Computer, {}},
        {"network path", "\\\\server\\share", false, true, false, K::NetworkPath, {}},
        {"program with arguments", "/opt/tools/app.exe /x", false, false, false, K::FileType,
         "/opt/tools/app.exe"},
        // The program is the one a start would run, not a program named among its arguments.
        {"program with another program among its arguments", "/opt/tools/run.sh -i a.exe x", false, false,
         false, K::FileType, "/opt/tools/run.sh"},
    };
    for (const Case& c : cases) {
        // The flags go in the order broken, folder, web, the same for both calls.
        const FileIcons::Choice got = FileIcons::choose(c.address, c.broken, c.folder, c.web);
        EXPECT_STREQ(kindName(got.kind), kindName(c.kind)) << c.what;
        EXPECT_EQ(got.subject, c.subject) << c.what;
        // Every choice has a picture of the icon size.
        const QPixmap picture = FileIcons::iconFor(c.address, c.broken, c.folder, c.web);
        ASSERT_FALSE(picture.isNull()) << c.what;
        EXPECT_EQ(picture.size(), QSize(32, 32)) << c.what;
    }
}

TEST(FileIcons, OwnIconsAreShippedAndDiffer)
{
    // Converted to QImage because its comparison looks at the pixels, which QPixmap does not
    // offer.
    const QImage link = FileIcons::pixmap({FileIcons::Kind::Link, {}}).toImage();
    const QImage mail = FileIcons::pixmap({FileIcons::Kind::Email, {}}).toImage();
    const QImage broken = FileIcons::pixmap({FileIcons::Kind::BrokenLink, {}}).toImage();
    for (const QImage* img : {&link, &mail, &broken})
        EXPECT_EQ(img->size(), QSize(32, 32));
    EXPECT_NE(link, mail);
    EXPECT_NE(link, broken);
    EXPECT_NE(mail, broken);
}
