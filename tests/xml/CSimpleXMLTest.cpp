#include "xml/CSimpleXML.h"
#include "base/AppPaths.h"
#include "base/ZlError.h"
#include "support/FakeSystemInfo.h"
#include "support/StrictXml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray utf16(const char* s)
{
    const QString t = QString::fromUtf8(s);
    return QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(SettingsDocument, IsWrittenAsCompactUtf16WithBom)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.xml"));
    CSimpleXML w;
    w.CreateDocAndHeaderElement(QStringLiteral("Options"), QStringLiteral("General"));
    w.CreateHeaderSubElement(QStringLiteral("HomePage"), QStringLiteral("a & b"));
    w.CreateHeaderSubElement(QStringLiteral("PlaySounds"), QStringLiteral("True"));
    w.Save(file);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("\xFF\xFE", 2) + utf16("<?xml version='1.0' encoding=\"UTF-16\"?><Options><General>"
                                                "<HomePage>a &amp; b</HomePage><PlaySounds>True</PlaySounds>"
                                                "</General></Options>"));

    CSimpleXML r;
    r.ReadDoc(file);
    r.ActivateHeaderElement(QStringLiteral("General"));
    EXPECT_EQ(r.GetFirstHeaderSubElement(QStringLiteral("HomePage")), QStringLiteral("a & b"));
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("PlaySounds")), QStringLiteral("True"));
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("PlaySounds")), QString());
}

TEST(SettingsDocument, ValuesWithCharactersXmlForbidsStillMakeADocument)
{
    // A home page or favourite name pasted from a word processor.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.xml"));
    CSimpleXML w;
    w.CreateDocAndHeaderElement(QStringLiteral("Options"), QStringLiteral("General"));
    w.CreateHeaderSubElement(QStringLiteral("Name"), QStringLiteral("one\vtwo\fthree\afour\uFFFE"));
    w.Save(file);

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(StrictXml::errorOfBytes(f.readAll()), QString());
    CSimpleXML r;
    r.ReadDoc(file);
    r.ActivateHeaderElement(QStringLiteral("General"));
    EXPECT_EQ(r.GetFirstHeaderSubElement(QStringLiteral("Name")), QStringLiteral("one\r\ntwo\r\nthreefour"));
}

TEST(SettingsDocument, ListReadingFollowsTheCursor)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fav.xml"));
    CSimpleXML list;
    list.CreateDocAndHeaderElement(QStringLiteral("Favorites"), QStringLiteral("List"));
    list.CreateHeaderSubElement(QStringLiteral("Name"), QStringLiteral("A"));
    list.CreateHeaderSubElement(QStringLiteral("Address"), QStringLiteral("a.wvm"));
    list.CreateHeaderSubElement(QStringLiteral("Name"), QStringLiteral("B"));
    list.CreateHeaderSubElement(QStringLiteral("Address"), QStringLiteral("b.wvm"));
    list.Save(file);

    CSimpleXML r;
    r.ReadDoc(file);
    r.ActivateHeaderElement(QStringLiteral("list")); // names compare with case
    EXPECT_EQ(r.GetFirstHeaderSubElement(QStringLiteral("Name")), QString());
    r.ActivateHeaderElement(QStringLiteral("List"));
    EXPECT_EQ(r.GetFirstHeaderSubElement(QStringLiteral("Name")), QStringLiteral("A"));
    // A name other than the next element's gives nothing but still moves on.
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("Name")), QString());
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("Name")), QStringLiteral("B"));
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("Address")), QStringLiteral("b.wvm"));
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("Name")), QString());
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("Name")), QString());
}

TEST(SettingsDocument, HandIndentedFileYieldsAllItsEntries)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mru.xml"));
    writeFile(
        file,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MRU>\n  <Files>\n    <File>a.wvm</File>\n"
        "    <!-- edited by hand -->\n    <File>b.wvm</File>\n    <File>c.wvm</File>\n  </Files>\n</MRU>\n");
    CSimpleXML r;
    r.ReadDoc(file);
    r.ActivateHeaderElement(QStringLiteral("Files"));
    QStringList got;
    for (QString s = r.GetFirstHeaderSubElement(QStringLiteral("File")); !s.isEmpty();
         s = r.GetNextHeaderSubElement(QStringLiteral("File")))
        got << s;
    EXPECT_EQ(got, (QStringList{QStringLiteral("a.wvm"), QStringLiteral("b.wvm"), QStringLiteral("c.wvm")}));
}

TEST(SettingsDocument, UnreadableFilesReadAsEmpty)
{
    QTemporaryDir dir;
    const QString noDecl = dir.filePath(QStringLiteral("nodecl.xml"));
    writeFile(noDecl, "<Options><General><A>1</A></General></Options>");
    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    writeFile(broken, "<?xml version=\"1.0\"?><Options><General><A>1</General>");
    for (const QString& file : {noDecl, broken, dir.filePath(QStringLiteral("missing.xml"))}) {
        CSimpleXML r;
        r.ReadDoc(file);
        r.ActivateHeaderElement(QStringLiteral("General"));
        EXPECT_EQ(r.GetFirstHeaderSubElement(QStringLiteral("A")), QString()) << file.toStdString();
        EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("A")), QString());
    }
}

TEST(SettingsDocument, SavingReplacesTheFileOrFailsWithoutTouchingIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.xml"));
    writeFile(file, QByteArray(5000, 'x'));
    CSimpleXML w;
    w.CreateDocAndHeaderElement(QStringLiteral("R"), QStringLiteral("H"));
    w.Save(file);
    EXPECT_LT(QFileInfo(file).size(), 200);

    const QString folderInTheWay = dir.filePath(QStringLiteral("sub"));
    QDir().mkpath(folderInTheWay);
    EXPECT_THROW(w.Save(folderInTheWay), ZlError);
    EXPECT_TRUE(QFileInfo(folderInTheWay).isDir());
    EXPECT_THROW(w.Save(dir.filePath(QStringLiteral("no/such/folder/s.xml"))), ZlError);
}

TEST(SettingsDocument, FileNamesCarryTheUserAndTheType)
{
    FakeSystemInfo system;
    const ScopedService<SystemInfo> installed(system);
    system.user = QStringLiteral("Ann");
    const QString folder = AppPaths::settingsFolder();
    EXPECT_EQ(folder, QDir::cleanPath(qEnvironmentVariable("ZENLATTICE_HOME")));
    EXPECT_EQ(
        CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(QStringLiteral("Settings"), 1),
        folder + QStringLiteral("/SettingsAnn.xml"));
    EXPECT_EQ(
        CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(QStringLiteral("Preview"), 2),
        folder + QStringLiteral("/PreviewAnn.html"));
    EXPECT_EQ(CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(QStringLiteral("P"), 3),
              folder + QStringLiteral("/PAnn.svg"));
    EXPECT_EQ(CSimpleXML::GenerateApplicationDirectoryFileNameWithLoggedUserName(QStringLiteral("P"), 4),
              QString());
    system.user.clear();
    EXPECT_THROW(CSimpleXML::getUserName(), ZlError);
}

TEST(SettingsDocument, ValidationOfCustomXml)
{
    struct Case
    {
        const char* xml;
        bool ok;
    };
    const Case cases[] = {
        {"", true},
        {"plain text", true},
        {"<a/><b>x</b>", true},
        {"<a k=\"v\">t</a>", true},
        {"<a>", false},
        {"<", false},
        {"&", false},
        {"<?xml version=\"1.0\"?><a/>", false},
        {"</test><test>", false},
        {"x<", false},
        {"</test>x<test>", false},
        {"<a b=\"<!--\"/>&nbsp;<c d=\"-->\"/>", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSimpleXML::SimpleValidation(QString::fromUtf8(c.xml)), c.ok) << c.xml;
}

TEST(SettingsDocument, ValuesReadBackExactly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("v.xml"));
    const QString values[] = {QStringLiteral("line 1\r\nline 2"), QStringLiteral("\r"),
                              QStringLiteral(" \t x \n"), QStringLiteral("<&>\"'"),
                              QStringLiteral("\u4E2D \U0001F600")};
    CSimpleXML w;
    w.CreateDocAndHeaderElement(QStringLiteral("R"), QStringLiteral("H"));
    for (const QString& v : values)
        w.CreateHeaderSubElement(QStringLiteral("V"), v);
    // XML cannot hold a NUL: refused instead of cut.
    EXPECT_THROW(
        w.CreateHeaderSubElement(QStringLiteral("V"), QStringLiteral("a") + QChar(0) + QStringLiteral("b")),
        ZlError);
    w.Save(file);

    CSimpleXML r;
    r.ReadDoc(file);
    r.ActivateHeaderElement(QStringLiteral("H"));
    QStringList got{r.GetFirstHeaderSubElement(QStringLiteral("V"))};
    for (qsizetype i = 1; i < std::ssize(values); ++i)
        got << r.GetNextHeaderSubElement(QStringLiteral("V"));
    EXPECT_EQ(got, QStringList(std::begin(values), std::end(values)));
    EXPECT_EQ(r.GetNextHeaderSubElement(QStringLiteral("V")), QString());
}
