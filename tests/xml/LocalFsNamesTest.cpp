#include "files/LocalFs.h"
#include "xml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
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
        "ctl\x12\x01\x1f",             // control bytes a page cannot hold
        "vt\x0b"
        "ff\x0c",                          // line-break-like bytes a page would turn into CR LF
        "nonchar\xef\xbf\xbe\xef\xbf\xbf", // U+FFFE and U+FFFF
        "pua\xee\xbc\x92",                 // the escape of a control byte written as a real character
        "tab\tline\ncr\r",                 // what a page holds as it is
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

// Blanks at the ends are part of a name: the path reaching the file system keeps them.
TEST(LocalFsNames, PathsKeepBlanksAtTheirEnds)
{
    EXPECT_EQ(LocalFs::nativePath(QStringLiteral("/tmp/end ")), QStringLiteral("/tmp/end "));
    EXPECT_EQ(LocalFs::nativePath(QStringLiteral("/tmp/ lead")), QStringLiteral("/tmp/ lead"));
    EXPECT_EQ(LocalFs::nativePath(QStringLiteral("/tmp\\sub\\x ")), QStringLiteral("/tmp/sub/x "));
    // A blank before the root makes no absolute path.
    EXPECT_TRUE(LocalFs::nativePath(QStringLiteral(" /tmp")).isEmpty());

    QTemporaryDir dir;
    const QString end = dir.filePath(QStringLiteral("end "));
    QFile f(end);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(LocalFs::fileExists(end));
    EXPECT_FALSE(LocalFs::fileExists(dir.filePath(QStringLiteral("end"))));
}

// On this system a backslash is a character of a name: a name that exists as written is taken so,
// and only where nothing exists is it read as the separator of the pages written elsewhere.
TEST(LocalFsNames, ABackslashIsPartOfAnExistingNameElseASeparator)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("a\\b")));
    for (const char* name : {"back\\slash.txt", "sub/file.txt", "a\\b/c.txt", "sub/x\\y"}) {
        QFile f(d + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    struct Case
    {
        const char* address; // below the folder
        const char* path;    // "" when no path of this system
        bool exists;
    };
    const Case cases[] = {
        {"/back\\slash.txt", "/back\\slash.txt", true},
        {"\\sub\\file.txt", "/sub/file.txt", true},
        {"/sub\\file.txt", "/sub/file.txt", true},
        {"/a\\b\\c.txt", "/a\\b/c.txt", true},
        {"/sub\\x\\y", "/sub/x\\y", true},
        {"/back\\missing.txt", "/back/missing.txt", false},
        {"/sub\\gone\\file.txt", "/sub/gone/file.txt", false},
        {"/sub\\", "/sub/", true},
    };
    for (const Case& c : cases) {
        const QString address = d + QString::fromLatin1(c.address);
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(LocalFs::nativePath(address), d + QString::fromLatin1(c.path));
        EXPECT_EQ(LocalFs::fileExists(address) || LocalFs::folderExists(address), c.exists);
    }
    EXPECT_TRUE(LocalFs::nativePath(QStringLiteral("\\\\server\\share\\x")).isEmpty());
    EXPECT_TRUE(LocalFs::nativePath(QStringLiteral("sub\\file.txt")).isEmpty());
    EXPECT_EQ(LocalFs::nativePath(QStringLiteral("~\\maps\\a.wvm")),
              QDir::homePath() + QStringLiteral("/maps/a.wvm"));
}

// Of the readings of the backslashes, the first under which the whole path exists is taken, names as
// written tried first; where none exists whole, the one that finds the most of it.
TEST(LocalFsNames, TheReadingUnderWhichTheWholePathExistsIsTaken)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("x/y/z")));
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("x\\y")));
    for (const char* name : {"x/y/p.wvm", "x\\y/q.wvm", "x/y/r.wvm", "x\\y/r.wvm"}) {
        QFile f(d + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    struct Case
    {
        const char* address; // below the folder
        const char* path;
    };
    const Case cases[] = {
        {"/x\\y\\p.wvm", "/x/y/p.wvm"},          {"/x\\y\\q.wvm", "/x\\y/q.wvm"},
        {"/x\\y\\r.wvm", "/x\\y/r.wvm"},         {"/x\\y\\new.wvm", "/x\\y/new.wvm"},
        {"/x\\y\\z\\new.wvm", "/x/y/z/new.wvm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalFs::nativePath(d + QString::fromLatin1(c.address)), d + QString::fromLatin1(c.path))
            << c.address;
}

// Beside a folder of this system, the folder stands as it is, a backslash in its name part of the
// name; only the link's text takes the reading of its backslashes, names as written first.
TEST(LocalFsNames, BesideAFolderOnlyTheLinkTakesTheReading)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char* folder : {"m/a\\b/sub", "m/a/b"})
        ASSERT_TRUE(QDir(d).mkpath(QString::fromLatin1(folder)));
    for (const char* name :
         {"m/a\\b/tool.sh", "m/a\\b/x\\y.wvm", "m/a\\b/sub/z.txt", "m/a/b/tool.sh", "m/a/b/only.txt"}) {
        QFile f(d + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    const QString folder = d + QStringLiteral("/m/a\\b");
    struct Case
    {
        const char* link;
        const char* path; // below d
    };
    const Case cases[] = {
        {"tool.sh", "/m/a\\b/tool.sh"},
        {"x\\y.wvm", "/m/a\\b/x\\y.wvm"},
        {"sub\\z.txt", "/m/a\\b/sub/z.txt"},
        {".\\sub\\.\\z.txt", "/m/a\\b/sub/z.txt"},
        // Missing beside the folder, whatever the folder's name read otherwise would hold.
        {"only.txt", "/m/a\\b/only.txt"},
        {"sub\\gone\\z.txt", "/m/a\\b/sub/gone/z.txt"},
        // The link's own ".." leaves the folder; its backslashes then find what exists.
        {"..\\a\\b\\only.txt", "/m/a/b/only.txt"},
        {"..\\..\\m\\a\\b\\tool.sh", "/m/a\\b/tool.sh"},
        {"sub/", "/m/a\\b/sub"},
    };
    for (const Case& c : cases) {
        const QString link = QString::fromLatin1(c.link);
        EXPECT_EQ(LocalFs::pathBeside(folder, link), d + QString::fromLatin1(c.path)) << c.link;
        EXPECT_EQ(LocalFs::pathBeside(folder + QLatin1Char('/'), link), d + QString::fromLatin1(c.path))
            << c.link;
    }
    EXPECT_EQ(LocalFs::pathBeside(QStringLiteral("/"), QStringLiteral("..\\..")), QStringLiteral("/"));
    EXPECT_TRUE(LocalFs::pathBeside(QStringLiteral("m/a"), QStringLiteral("x")).isEmpty());

    // As a stored address the same text reads the other way; within one operation the path given
    // beside the folder keeps naming the file beside it.
    const QString only = LocalFs::pathBeside(folder, QStringLiteral("only.txt"));
    EXPECT_EQ(LocalFs::nativePath(only), d + QStringLiteral("/m/a/b/only.txt"));
    const LocalFs::Readings readings;
    EXPECT_EQ(LocalFs::nativePath(LocalFs::pathBeside(folder, QStringLiteral("only.txt"))), only);
    EXPECT_FALSE(LocalFs::fileExists(only));
}

// Readings are kept for one operation only: a file made or removed meanwhile is seen by the next.
TEST(LocalFsNames, TheNextOperationSeesWhatChanged)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("x/y")));
    const QString address = d + QStringLiteral("\\x\\y\\p.wvm");
    const QString made = d + QStringLiteral("/x\\y\\p.wvm");
    {
        const LocalFs::Readings operation;
        EXPECT_EQ(LocalFs::nativePath(address), d + QStringLiteral("/x/y/p.wvm"));
        QFile f(made);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        const LocalFs::Readings operation;
        EXPECT_EQ(LocalFs::nativePath(address), made);
        ASSERT_TRUE(QFile::remove(made));
    }
    const LocalFs::Readings operation;
    EXPECT_EQ(LocalFs::nativePath(address), d + QStringLiteral("/x/y/p.wvm"));
}

// What a reading may ask of the file system follows the address's shape: "." and empty pieces, and
// names no folder could hold, cost next to nothing, and no address costs more than its bound, even
// in folders whose names make every reading exist.
TEST(LocalFsNames, AReadingCostsFewLookUps)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("loop")));
    // Both "a" and "a\a" lead back into the same folder: every split of a run of "a" pieces is there.
    for (const char* name : {"a", "a\\a"})
        ASSERT_TRUE(QFile::link(QStringLiteral("."), d + QStringLiteral("/loop/") + QLatin1String(name)));
    struct Case
    {
        QString address;
        quint64 most;
        bool tooComplex = false;
    };
    const Case cases[] = {
        {d + QStringLiteral("\\.").repeated(102), 4},
        {d + QStringLiteral("\\").repeated(200) + QStringLiteral("x"), 4},
        {d + QStringLiteral("\\missing").repeated(100), 4},
        {d + QLatin1Char('\\') + QString(300, QLatin1Char('n')) + QStringLiteral("\\x\\y\\z"), 4},
        // The hard bound: some look-ups for each piece of the whole path. The search it ends had
        // more to try, so the address is too complex to follow and names no path.
        {d + QStringLiteral("/loop") + QStringLiteral("\\a").repeated(40) + QStringLiteral("\\gone"),
         quint64(64 + 16 * (d.count(QLatin1Char('/')) + 42)), true},
    };
    for (const Case& c : cases) {
        const quint64 before = LocalFs::lookups();
        const quint64 tooComplex = LocalFs::tooComplexReadings();
        const QString path = LocalFs::nativePath(c.address);
        EXPECT_LE(LocalFs::lookups() - before, c.most) << c.address.left(80).toStdString();
        EXPECT_EQ(LocalFs::tooComplexReadings() - tooComplex, c.tooComplex ? 1u : 0u);
        if (c.tooComplex) {
            EXPECT_EQ(path, QString());
        } else {
            EXPECT_TRUE(path.startsWith(d)) << path.left(80).toStdString();
        }
    }
}

// An address of any length is read in bounded work, however many separators it holds: beside a
// plain folder and beside one holding a name with a backslash, where every run of pieces could be a
// name; within an operation and outside one. As a stored address every backslash of it ends up a
// separator, since nothing that long exists; beside the folder, "." and empty pieces name nothing.
TEST(LocalFsNames, AnAddressOfAnyLengthIsReadInBoundedWork)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char* name : {"plain", "odd", "odd/a\\b"})
        ASSERT_TRUE(QDir(d).mkpath(QString::fromLatin1(name)));
    for (const char* name : {"plain/x.wvm", "odd/x.wvm"}) {
        QFile f(d + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    // The bounds of one reading, whatever its address.
    constexpr quint64 kLookups = 4096;
    constexpr quint64 kSteps = 4096;
    constexpr int kMany = 100000;
    struct Case
    {
        QString link;   // beside the folder, and after the folder's name in an address
        QString beside; // what the link names beside the folder, below it
    };
    const Case cases[] = {
        {QString(kMany, u'\\') + QStringLiteral("x.wvm"), QStringLiteral("/x.wvm")},
        {QStringLiteral(".\\").repeated(kMany) + QStringLiteral("x.wvm"), QStringLiteral("/x.wvm")},
        {QStringLiteral("a\\").repeated(kMany) + QStringLiteral("x.wvm"),
         QStringLiteral("/a").repeated(kMany) + QStringLiteral("/x.wvm")},
        {QStringLiteral("\\/").repeated(kMany) + QStringLiteral("x.wvm"), QStringLiteral("/x.wvm")},
    };
    for (const char* folder : {"/plain", "/odd"}) {
        const QString base = d + QLatin1String(folder);
        for (const Case& c : cases) {
            QString slashed = c.link;
            slashed.replace(u'\\', u'/');
            for (const bool operation : {false, true}) {
                SCOPED_TRACE(QString(QLatin1String(folder) + c.link.left(4)).toStdString() +
                             (operation ? " in an operation" : ""));
                std::optional<LocalFs::Readings> readings;
                if (operation)
                    readings.emplace();
                const quint64 lookups = LocalFs::lookups();
                const quint64 steps = LocalFs::readingSteps();
                const quint64 tooComplex = LocalFs::tooComplexReadings();
                EXPECT_EQ(LocalFs::nativePath(base + QLatin1Char('\\') + c.link),
                          base + QLatin1Char('/') + slashed);
                EXPECT_EQ(LocalFs::pathBeside(base, c.link), base + c.beside);
                EXPECT_LE(LocalFs::lookups() - lookups, 2 * kLookups);
                EXPECT_LE(LocalFs::readingSteps() - steps, 2 * kSteps);
                // Too long for any reading to be there, or with nothing else to try: followed.
                EXPECT_EQ(LocalFs::tooComplexReadings(), tooComplex);
            }
        }
    }
}

// In a link's text "." and ".." are steps of the path, also after a file: "p.wvm\..\x" is the x
// beside p.wvm, found under whichever reading of the rest is there, as after a folder.
TEST(LocalFsNames, ADotDotInALinkLeavesAFileAsAFolder)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    for (const char* folder : {"sub", "in\\ner", "in/ner"})
        ASSERT_TRUE(QDir(d).mkpath(QString::fromLatin1(folder)));
    for (const char* name : {"p.wvm", "in\\ner/x.wvm", "in/ner/y.wvm"}) {
        QFile f(d + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    struct Case
    {
        const char* link;
        const char* path; // below d; empty: nothing there
    };
    const Case cases[] = {
        {"p.wvm\\..\\in\\ner\\x.wvm", "/in\\ner/x.wvm"},
        {"sub\\..\\in\\ner\\x.wvm", "/in\\ner/x.wvm"},
        {"p.wvm\\..\\in\\ner\\y.wvm", "/in/ner/y.wvm"},
        {"p.wvm\\.\\..\\\\p.wvm", "/p.wvm"},
        {"in\\ner\\x.wvm\\..\\..\\p.wvm", "/p.wvm"},
        // Inside a file there is nothing.
        {"p.wvm\\.\\x.wvm", ""},
    };
    for (const bool operation : {false, true}) {
        std::optional<LocalFs::Readings> readings;
        if (operation)
            readings.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.link) + (operation ? " in an operation" : ""));
            const QString path = LocalFs::pathBeside(d, QString::fromLatin1(c.link));
            if (*c.path) {
                EXPECT_EQ(path, d + QString::fromLatin1(c.path));
            } else {
                EXPECT_FALSE(LocalFs::fileExists(path) || LocalFs::folderExists(path)) << path.toStdString();
            }
        }
    }
}

// A folder's own ".." is the system's: through a link it is the folder above the link's target,
// not the folder that holds the link. A folder that leads nowhere has nothing beside it.
TEST(LocalFsNames, AFoldersOwnDotDotIsReadByTheSystem)
{
    QTemporaryDir dir;
    const QString d = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("f/sub")));
    for (const char* name : {"f/q.wvm", "q.wvm"}) {
        QFile f(d + QLatin1Char('/') + QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
    }
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/f/sub"), d + QStringLiteral("/lnk")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/gone"), d + QStringLiteral("/dangling")));
    struct Case
    {
        const char* folder; // below d
        const char* link;
        const char* path; // below d; empty: none
    };
    const Case cases[] = {
        {"/lnk/..", "q.wvm", "/f/q.wvm"},         {"/lnk/../", "q.wvm", "/f/q.wvm"},
        {"/lnk/./../.", "q.wvm", "/f/q.wvm"},     {"/lnk/..", "sub\\..\\q.wvm", "/f/q.wvm"},
        {"/lnk/../sub", "..\\q.wvm", "/f/q.wvm"}, {"/f/sub/..", "q.wvm", "/f/q.wvm"},
        {"/lnk", "q.wvm", "/lnk/q.wvm"},          {"/dangling/..", "q.wvm", ""},
    };
    for (const Case& c : cases) {
        const QString folder = d + QString::fromLatin1(c.folder);
        SCOPED_TRACE(folder.toStdString() + " " + c.link);
        EXPECT_EQ(LocalFs::pathBeside(folder, QString::fromLatin1(c.link)),
                  *c.path ? d + QString::fromLatin1(c.path) : QString());
    }
}

// A search that its bound ends while another reading may still be there is too complex to follow:
// no path, rather than another reading's file. Folders that each hold a name with a backslash make
// every piece a place to try runs; a few of them are read to the end, names as written first, and a
// chain of 120 is too complex, beside a folder and as a stored address, each time it is read.
TEST(LocalFsNames, AnAddressTooComplexToFollowNamesNoFile)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    QString chain;
    QString folder = d;
    QStringList links;
    for (int i = 0; i < 120; ++i) {
        const QString name = QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0'));
        folder += QLatin1Char('/') + name;
        chain += name + QLatin1Char('\\');
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("x")));
        QFile odd(folder + QStringLiteral("/n\\o"));
        ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
        for (const char* page : {"/x/y.wvm", "/x\\y.wvm"}) {
            QFile f(folder + QLatin1String(page));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        links << chain + QStringLiteral("x\\y.wvm");
    }
    struct Case
    {
        int folders;
        bool tooComplex;
    };
    const Case cases[] = {{1, false}, {10, false}, {120, true}};
    for (const bool operation : {false, true}) {
        std::optional<LocalFs::Readings> readings;
        if (operation)
            readings.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.folders) + (operation ? " in an operation" : ""));
            const QString& link = links[c.folders - 1];
            QString found = d + QLatin1Char('/') + link;
            found.replace(u'\\', u'/');
            found.replace(QStringLiteral("/x/y.wvm"), QStringLiteral("/x\\y.wvm"));
            for (int time = 0; time < 2; ++time) {
                const quint64 tooComplex = LocalFs::tooComplexReadings();
                const QString beside = LocalFs::pathBeside(d, link);
                const QString stored = LocalFs::nativePath(d + QLatin1Char('\\') + link);
                EXPECT_EQ(LocalFs::tooComplexReadings() - tooComplex, c.tooComplex ? 2u : 0u);
                EXPECT_EQ(beside, c.tooComplex ? QString() : found);
                EXPECT_EQ(stored, c.tooComplex ? QString() : found);
                EXPECT_EQ(LocalFs::fileExists(d + QLatin1Char('\\') + link), !c.tooComplex);
            }
        }
    }
}

// No name of this system holds a NUL: a name with one is refused alike by every way to the file
// system, within an operation and outside one, though the system would find what comes before it.
TEST(LocalFsNames, ANameHoldingANulIsRefusedEverywhere)
{
    QTemporaryDir dir;
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("a\\b")));
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("a/b")));
    const QString nul(1, QChar(0));
    const QStringList names = {
        QStringLiteral("a") + nul,
        QStringLiteral("a") + nul + QStringLiteral("b"),
        QStringLiteral("a") + nul + QStringLiteral("\\b"),
        QStringLiteral("a\\b") + nul,
        QStringLiteral("a\\b\\") + nul,
        QStringLiteral("a/b/") + nul,
    };
    for (const bool operation : {false, true}) {
        std::optional<LocalFs::Readings> readings;
        if (operation)
            readings.emplace();
        for (const QString& name : names) {
            SCOPED_TRACE(QString(name).replace(QChar(0), QStringLiteral("<NUL>")).toStdString() +
                         (operation ? " in an operation" : ""));
            for (const QString& address : {d + QLatin1Char('/') + name, d + QLatin1Char('\\') + name}) {
                EXPECT_EQ(LocalFs::nativePath(address), QString());
                EXPECT_FALSE(LocalFs::fileExists(address));
                EXPECT_FALSE(LocalFs::folderExists(address));
                EXPECT_FALSE(LocalFs::info(address).exists());
            }
            EXPECT_EQ(LocalFs::pathBeside(d, name), QString());
            EXPECT_EQ(LocalFs::pathBeside(d + QLatin1Char('/') + name, QStringLiteral("x")), QString());
            EXPECT_EQ(LocalFs::systemPath(d + QLatin1Char('/') + name), QString());
            EXPECT_EQ(LocalFs::localFile(LocalFs::fileUrl(d + QLatin1Char('/') + name)), QString());
        }
    }
}

// Names kept as escapes show as what a file manager shows: their characters, and U+FFFD for bytes
// that make none.
TEST(LocalFsNames, ShownNamesReadTheirBytesAsText)
{
    struct Case
    {
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"plain.txt", QStringLiteral("plain.txt")},
        {"bad\xff-name", QStringLiteral("bad\uFFFD-name")},
        {"ctl\x12.txt", QStringLiteral("ctl\uFFFD.txt")},
        {"pua\xee\xbe\x80", QStringLiteral("pua\uEF80")},
        {"gr\xc3\xbc\xc3\x9f", QStringLiteral("gr\u00fc\u00df")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LocalFs::displayName(LocalFs::decodeName(c.bytes)), c.shown)
            << c.bytes.toHex().toStdString();
}

// Names from outside (a dropped file's URL, the command line) reach the program with their bytes.
TEST(LocalFsNames, UrlsAndArgumentsKeepTheBytesOfTheirNames)
{
    struct Case
    {
        QByteArray url;
        QByteArray path; // the bytes of the local path; empty: none
    };
    const Case cases[] = {
        {"file:///tmp/bad%FF%FE.wvm", "/tmp/bad\xff\xfe.wvm"},
        {"file:///tmp/gr%C3%BC%C3%9F", "/tmp/gr\xc3\xbc\xc3\x9f"},
        {"file:///tmp/a%2520b.wvm", "/tmp/a%20b.wvm"},
        {"file:///tmp/a%20b.wvm", "/tmp/a b.wvm"},
        {"file:///tmp/end%20", "/tmp/end "},
        {"http://example.com/a.wvm", ""},
    };
    for (const Case& c : cases) {
        const QString local = LocalFs::localFile(QUrl::fromEncoded(c.url));
        EXPECT_EQ(LocalFs::encodeName(local), c.path) << c.url.toStdString();
        EXPECT_EQ(local.isEmpty(), c.path.isEmpty()) << c.url.toStdString();
    }
    // Every path makes a URL that gives it back.
    for (const QByteArray& bytes : {QByteArray("/tmp/x\xff y%20"), QByteArray("/tmp/\xee\xbe\x80")}) {
        const QString path = LocalFs::decodeName(bytes);
        EXPECT_EQ(LocalFs::localFile(LocalFs::fileUrl(path)), path) << bytes.toHex().toStdString();
    }

    const char* argv[] = {"zenlattice", "/tmp/p\xfe.wvm", "plain"};
    const QStringList args = LocalFs::arguments(3, argv);
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(LocalFs::encodeName(args[1]), QByteArray("/tmp/p\xfe.wvm"));
    EXPECT_EQ(args[2], QStringLiteral("plain"));
}

} // namespace

// Names a page cannot hold as they are keep their bytes as escapes; a name as Qt or the user
// gives it is turned into that form, naming the same bytes.
TEST(LocalFsNames, ControlCharactersAreKeptAsEscapes)
{
    EXPECT_EQ(LocalFs::decodeName("a\x12"
                                  "b.txt"),
              QStringLiteral("a\uEF12b.txt"));
    EXPECT_EQ(LocalFs::decodeName("a\x0b"
                                  "b"),
              QStringLiteral("a\uEF0Bb"));
    EXPECT_EQ(LocalFs::decodeName("a\tb\nc"), QStringLiteral("a\tb\nc"));
    EXPECT_EQ(LocalFs::decodeName("\xef\xbf\xbf"), QStringLiteral("\uEFEF\uEFBF\uEFBF"));
    const struct
    {
        QString given;
        QString stored;
    } cases[] = {
        {QStringLiteral("/d/a\u0012b.txt"), QStringLiteral("/d/a\uEF12b.txt")},
        {QStringLiteral("x\uFFFE"), QStringLiteral("x\uEFEF\uEFBF\uEFBE")},
        {QStringLiteral("plain \u00e9.txt"), QStringLiteral("plain \u00e9.txt")},
        {QStringLiteral("a\uEF12b"), QStringLiteral("a\uEF12b")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalFs::storableName(c.given), c.stored) << c.given.toStdString();
        EXPECT_EQ(LocalFs::encodeName(c.stored), LocalFs::encodeName(c.given)) << c.given.toStdString();
        EXPECT_EQ(xmlWritableText(c.stored), c.stored) << c.given.toStdString();
    }
}
