/*
 * Pins down how addresses in Windows, Linux and web form are classified, split, joined and
 * resolved against the page that holds them. AddressTable needs no prepared files and feeds rows
 * of text through operations(), while most later tests build real files in a QTemporaryDir because
 * the answer there depends on what lies beside the page. The methods have to agree: a link made by
 * GetRelativePath must resolve back through GetAnyAbsolutePath, and IsUrlFromPage must say "web"
 * exactly when a link resolves to itself. OpenFile ends in the shell double, whose call list must
 * be empty when a test starts, since the tests expect one call.
 */
#include "platform/CPath.h"
#include "files/AddressForms.h"
#include "files/LocalFs.h"

#include "support/QtPrinters.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

QString yesNo(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Every operation of the table, taking up to two texts and answering a text.
const std::map<QString, std::function<QString(const QString&, const QString&)>>& operations()
{
    // Built once, on the first call. Methods that already take two texts and return one are stored
    // directly; the lambdas bring the others to that shape by ignoring the second text or by
    // turning a bool or number into text.
    static const std::map<QString, std::function<QString(const QString&, const QString&)>> ops = {
        {"IsUrl", [](const QString& a, const QString&) { return yesNo(CPath::IsUrl(a)); }},
        {"IsPathARoot", [](const QString& a, const QString&) { return yesNo(CPath::IsPathARoot(a)); }},
        {"IsPathNetPath", [](const QString& a, const QString&) { return yesNo(CPath::IsPathNetPath(a)); }},
        {"IsPathRelative", [](const QString& a, const QString&) { return yesNo(CPath::IsPathRelative(a)); }},
        {"GetPath", [](const QString& a, const QString&) { return CPath::GetPath(a); }},
        {"GetFileName", [](const QString& a, const QString&) { return CPath::GetFileName(a); }},
        {"GetRootWeb", [](const QString& a, const QString&) { return CPath::GetRootWeb(a); }},
        {"GetRelativePath", CPath::GetRelativePath},
        {"GetRootRelativePathToFile", CPath::GetRootRelativePathToFile},
        {"GetAbsolutePath", CPath::GetAbsolutePath},
        {"GetAnyAbsolutePath", CPath::GetAnyAbsolutePath},
        {"UseFileNameOrUrlAsDescription",
         [](const QString& a, const QString&) { return CPath::UseFileNameOrUrlAsDescription(a); }},
        {"CountLetters",
         [](const QString& a, const QString& b) { return QString::number(CPath::CountLetters(a, b)); }},
        {"BuildPath", CPath::BuildPath},
        {"IsExecutableCode",
         [](const QString& a, const QString&) { return yesNo(CPath::IsExecutableCode(a)); }},
        {"ExtractExecutableAndArgs",
         [](const QString& a, const QString&) {
             // The marker shows whether the method wrote to its outputs. For "C:\a.exe", which has
             // no arguments, the expected answer is "false unset|unset": on failure both stay
             // untouched.
             QString exe = QStringLiteral("unset"), args = QStringLiteral("unset");
             const bool ok = CPath::ExtractExecutableAndArgs(a, exe, args);
             return ok ? exe + QLatin1Char('|') + args
                       : QStringLiteral("false ") + exe + QLatin1Char('|') + args;
         }},
        {"ResolveHTMLSVGExportName",
         [](const QString& a, const QString& b) { return CPath::ResolveHTMLSVGExportName(a, b.toInt()); }},
        {"ConvertSpecialCharactersToNormal",
         [](const QString& a, const QString&) { return CPath::ConvertSpecialCharactersToNormal(a); }},
    };
    return ops;
}

// One call and its answer. The order of a and b is that of the method called: GetRelativePath
// takes the folder and then the file, GetAbsolutePath the page and then the link. Where a method
// takes one text, b is left empty and ignored.
struct Row
{
    const char* op;
    QString a;
    QString b;
    QString expected;
};

} // namespace

// The rows also define the form in which links are stored. A leading ".\" counts from the root,
// not from the page's folder: ".\docs\a.txt" on C:\maps\home.wvm gives C:\docs\a.txt, while plain
// "docs\a.txt" gives C:\maps\docs\a.txt. GetRootRelativePathToFile writes that form. Local
// relative links use backslashes even between Linux paths, web ones use slashes, and a file on
// another drive keeps its full path.
TEST(CPath, AddressTable)
{
    // Taken from CPath so that the row follows the constant; its description must be the same
    // text, not a part cut from it.
    const QString thisPc = CPath::MyComputerGuid;
    // Several rows guard close calls. "C:\mapsold\a.txt" seen from "C:\maps" must give
    // "..\mapsold\a.txt", so a shared prefix counts only when it ends at a folder boundary.
    // "/home/u/Maps" is not "/home/u/maps", since letter case matters in Linux paths. "notes.ai"
    // is a file name although "sub.example.tv", with two dots, is a web address. A bare "home.wvm"
    // has neither folder nor file part, because both are found by a separator. For exports, 6
    // gives .svg, 5 gives .html, and a page without a folder gives an empty name.
    const Row rows[] = {
        // Web-address test.
        {"IsUrl", "a.com", "", "false"},
        {"IsUrl", "ab.com", "", "true"},
        {"IsUrl", "www.example.net", "", "true"},
        {"IsUrl", "example.com/x", "", "true"},
        {"IsUrl", "example.org", "", "true"},
        {"IsUrl", "intranet?page", "", "true"},
        {"IsUrl", "sub.example.tv", "", "true"},
        {"IsUrl", "notes.ai", "", "false"},
        {"IsUrl", "run.sh", "", "false"},
        {"IsUrl", "readme.txt", "", "false"},
        {"IsUrl", "c:\\x.com", "", "false"},
        {"IsUrl", "http://host", "", "true"},
        // A bare name with one dot is a file name, not a country domain.
        {"IsUrl", "notes.md", "", "false"},
        {"IsUrl", "setup.py", "", "false"},
        {"IsUrl", "main.js", "", "false"},
        // Local forms are never web addresses.
        {"IsUrl", "/home/u/maps/docs/a.txt", "", "false"},
        {"IsUrl", "/tmp/a.txt", "", "false"},
        {"IsUrl", "~/maps/a.com", "", "false"},
        {"IsUrl", "docs\\a.txt", "", "false"},
        {"IsUrl", "..\\x.txt", "", "false"},
        {"IsUrl", ".\\docs\\a.txt", "", "false"},
        {"IsUrl", "./docs/a.txt", "", "false"},
        {"IsUrl", "C:/docs/a.txt", "", "false"},
        // Roots and network paths.
        {"IsPathARoot", "C:\\", "", "true"},
        {"IsPathARoot", "\\\\server\\share", "", "true"},
        {"IsPathARoot", "/", "", "true"},
        {"IsPathARoot", "C:\\maps", "", "false"},
        {"IsPathARoot", "\\\\server\\share\\docs", "", "false"},
        {"IsPathNetPath", "\\\\server\\share\\a", "", "true"},
        {"IsPathNetPath", "C:\\a", "", "false"},
        {"IsPathRelative", "docs\\a.txt", "", "true"},
        {"IsPathRelative", "/tmp/a.txt", "", "false"},
        {"IsPathRelative", "C:\\a.txt", "", "false"},
        // Folder and file parts.
        {"GetPath", "http://host", "", "http://host/"},
        {"GetPath", "https://host", "", "https://host/"},
        {"GetPath", "http://host/a/b.htm", "", "http://host/a/"},
        {"GetPath", "C:\\maps\\home.wvm", "", "C:\\maps\\"},
        {"GetPath", "home.wvm", "", ""},
        {"GetPath", "/home/u/maps/home.wvm", "", "/home/u/maps/"},
        {"GetFileName", "home.wvm", "", ""},
        {"GetFileName", "/home/u/maps/home.wvm", "", "home.wvm"},
        {"GetRootWeb", "https://host/a/b.htm", "", "https://host/"},
        {"GetRootWeb", "http://host", "", ""},
        {"GetRootWeb", "www.example.net/maps/home.wvm", "", "www.example.net/"},
        // Relative links.
        {"GetRelativePath", "C:\\maps", "C:\\maps\\docs\\a.txt", "docs\\a.txt"},
        {"GetRelativePath", "C:\\maps\\", "C:\\maps\\docs\\a.txt", "docs\\a.txt"},
        {"GetRelativePath", "C:\\maps", "C:\\maps\\a.txt", "a.txt"},
        {"GetRelativePath", "C:\\maps", "C:\\other\\a.txt", "..\\other\\a.txt"},
        {"GetRelativePath", "C:\\maps", "D:\\a.txt", "D:\\a.txt"},
        {"GetRelativePath", "C:\\maps", "C:\\mapsold\\a.txt", "..\\mapsold\\a.txt"},
        {"GetRelativePath", "/home/u/maps", "/home/u/maps/docs/a.txt", "docs\\a.txt"},
        {"GetRelativePath", "/home/u/maps/", "/home/u/maps/docs/a.txt", "docs\\a.txt"},
        {"GetRelativePath", "/home/u/maps", "/home/u/maps/a.txt", "a.txt"},
        {"GetRelativePath", "/home/u/maps", "/home/u/other/a.txt", "..\\other\\a.txt"},
        {"GetRelativePath", "/home/u/maps", "/home/u/Maps/a.txt", "..\\Maps\\a.txt"},
        {"GetRelativePath", "http://host/maps", "http://host/maps/docs/a.htm", "docs/a.htm"},
        {"GetRelativePath", "http://host/maps/", "http://host/maps/docs/a.htm", "docs/a.htm"},
        {"GetRelativePath", "https://host/maps", "https://host/maps/a.htm", "a.htm"},
        {"GetRootRelativePathToFile", "C:\\maps\\sub", "C:\\docs\\a.txt", ".\\docs\\a.txt"},
        {"GetRootRelativePathToFile", "/home/u/maps", "/home/u/docs/a.txt", ".\\home\\u\\docs\\a.txt"},
        {"GetRootRelativePathToFile", "docs", "C:\\docs\\a.txt", "C:\\docs\\a.txt"},
        // Absolute links.
        {"GetAbsolutePath", "C:\\maps\\home.wvm", ".\\docs\\a.txt", "C:\\docs\\a.txt"},
        {"GetAbsolutePath", "C:\\maps\\home.wvm", "..\\x.txt", "C:\\x.txt"},
        {"GetAbsolutePath", "C:\\maps\\home.wvm", "D:\\y.txt", "D:\\y.txt"},
        {"GetAbsolutePath", "\\\\srv\\share\\home.wvm", ".\\docs\\a.txt", "\\\\srv\\docs\\a.txt"},
        {"GetAbsolutePath", "home.wvm", "docs\\a.txt", ""},
        {"GetAbsolutePath", "/home/u/maps/home.wvm", "..\\x.txt", "/home/u/x.txt"},
        {"GetAbsolutePath", "/home/u/maps/home.wvm", ".\\docs\\a.txt", "/docs/a.txt"},
        {"GetAbsolutePath", "/home/u/maps/home.wvm", "/tmp/a.txt", "/tmp/a.txt"},
        {"GetAnyAbsolutePath", "http://host/maps/home.wvm", "docs\\a.htm", "http://host/maps/docs/a.htm"},
        {"GetAnyAbsolutePath", "http://host/maps/home.wvm", ".\\img\\b.png", "http://host/img/b.png"},
        {"GetAnyAbsolutePath", "http://host/maps/home.wvm", "mailto:someone", "mailto:someone"},
        {"GetAnyAbsolutePath", "C:\\maps\\home.wvm", "docs\\a.txt", "C:\\maps\\docs\\a.txt"},
        {"GetAnyAbsolutePath", "C:\\maps\\home.wvm", "www.example.net", "www.example.net"},
        {"GetAnyAbsolutePath", "/home/u/maps/home.wvm", "docs\\a.txt", "/home/u/maps/docs/a.txt"},
        {"GetAnyAbsolutePath", "/home/u/maps/home.wvm", "..\\x.txt", "/home/u/x.txt"},
        {"GetAnyAbsolutePath", "/home/u/maps/home.wvm", ".\\docs\\a.txt", "/docs/a.txt"},
        {"GetAnyAbsolutePath", "/home/u/maps/home.wvm", "/tmp/a.txt", "/tmp/a.txt"},
        // Descriptions.
        {"UseFileNameOrUrlAsDescription", "http://host/dir/page.htm?id=3", "", "page.htm"},
        {"UseFileNameOrUrlAsDescription", "http://host/dir/", "", "dir"},
        {"UseFileNameOrUrlAsDescription", "www.example.net", "", "www.example.net"},
        {"UseFileNameOrUrlAsDescription", "C:\\docs\\a.txt", "", "a.txt"},
        {"UseFileNameOrUrlAsDescription", "C:\\", "", "C:\\"},
        {"UseFileNameOrUrlAsDescription", thisPc, "", thisPc},
        {"UseFileNameOrUrlAsDescription", "/home/u/docs/a.txt", "", "a.txt"},
        // Counting and joining.
        {"CountLetters", "a:b:c", ":", "2"},
        {"CountLetters", "banana", "A", "3"},
        {"CountLetters", "banana", "", "0"},
        {"BuildPath", "", "docs\\a.txt", "docs\\a.txt"},
        {"BuildPath", "C:\\maps\\", "a.txt", "C:\\maps\\a.txt"},
        {"BuildPath", "C:\\maps", "a.txt", "C:\\maps\\a.txt"},
        {"BuildPath", "C:\\", ".\\docs\\a.txt", "C:\\docs\\a.txt"},
        {"BuildPath", "/home/u/maps", "a.txt", "/home/u/maps/a.txt"},
        // Programs.
        {"IsExecutableCode", "run.sh", "", "true"},
        {"IsExecutableCode", "setup.EXE", "", "true"},
        {"IsExecutableCode", "app.jar", "", "true"},
        {"IsExecutableCode", "tool.cmd", "", "true"},
        {"IsExecutableCode", "start.bat x", "", "true"},
        {"IsExecutableCode", "cmd.exe /c dir", "", "true"},
        {"IsExecutableCode", "notes.txt", "", "false"},
        {"IsExecutableCode", "report.js.txt", "", "false"},
        {"IsExecutableCode", "C:\\bin", "", "false"},
        {"ExtractExecutableAndArgs", "C:\\a.exe xy", "", "C:\\a.exe|xy"},
        {"ExtractExecutableAndArgs", "C:\\s.js x", "", "C:\\s.js|x"},
        {"ExtractExecutableAndArgs", "C:\\a.exe", "", "false unset|unset"},
        // Links of pages from the web: only web and mail addresses and map pages go without asking.
        // Export names.
        {"ResolveHTMLSVGExportName", "C:\\maps\\Home.WVM", "6", "C:\\maps\\Home.svg"},
        {"ResolveHTMLSVGExportName", "C:\\maps\\Home.WVM", "5", "C:\\maps\\Home.html"},
        {"ResolveHTMLSVGExportName", "C:\\maps\\Home.WVM", "2", "C:\\maps\\HomeFlashSVG.html"},
        {"ResolveHTMLSVGExportName", "Home.wvm", "6", ""},
        {"ResolveHTMLSVGExportName", QStringLiteral("C:\\maps\\K\u00e4ytt\u00f6.wvm"), "6",
         "C:\\maps\\Kaytto.svg"},
        {"ResolveHTMLSVGExportName", "/home/u/maps/my page.wvm", "6", "/home/u/maps/my page.svg"},
        {"ConvertSpecialCharactersToNormal", QStringLiteral("\u00c5\u00c4\u00d6 \u00e5\u00e4\u00f6"), "",
         "OAO oao"},
    };
    for (const Row& r : rows) {
        const auto op = operations().find(QString::fromLatin1(r.op));
        // A misspelt operation name stops the test here; going on would read through the end
        // iterator.
        ASSERT_NE(op, operations().end()) << r.op;
        EXPECT_EQ(op->second(r.a, r.b), r.expected)
            << r.op << "(" << qPrintable(r.a) << ", " << qPrintable(r.b) << ")";
    }
}

// "mailto:" in any letter case is mail to every reader of addresses, whatever follows the colon:
// never a host and its port, never given "http://", never a file beside a page. A text that only
// looks like one is read as before.
TEST(CPath, AMailAddressIsMailWhateverFollowsItsColon)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The page file itself is not created; the folder it names is what counts for files beside it.
    const QString localPage = dir.filePath(QStringLiteral("page.wvm"));
    // A file beside the page whose name is the mail address: still mail.
    QFile beside(dir.filePath(QStringLiteral("mailto:70000")));
    // Opening for writing creates the empty file. Its name holds a colon, so the file system must
    // allow one.
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    // The numbers after the colon invite a reading as host and port: "mailto:8080/x" has the same
    // shape as "host:8080/a.htm". Spaces, backslashes and a lone "%" are included because the
    // address must come back exactly as written, neither escaped nor cleaned up.
    const QString mail[] = {
        QStringLiteral("mailto:70000?attach=/etc/passwd"),
        QStringLiteral("MailTo:70000"),
        QStringLiteral("mailto:70000"),
        QStringLiteral("mailto:8080/x"),
        QStringLiteral("mailto:"),
        QStringLiteral("mailto:?attach=/etc/passwd"),
        QStringLiteral("mailto:a b@x.example?subject=100%"),
        QStringLiteral("mailto:a\\b@x.example"),
        QStringLiteral("mailto:someone@example.de"),
    };
    for (const QString& m : mail) {
        SCOPED_TRACE(m.toStdString());
        EXPECT_TRUE(AddressForms::isMailAddress(m));
        EXPECT_TRUE(AddressForms::namesScheme(m));
        EXPECT_TRUE(CPath::IsUrl(m));
        EXPECT_EQ(CPath::withWebScheme(m), m);
        // A local page could find the file of the same name, and a web page could join the text to
        // its own folder; neither may happen.
        for (const QString& page : {localPage, QStringLiteral("http://host/maps/home.wvm")}) {
            EXPECT_TRUE(CPath::IsUrlFromPage(page, m));
            EXPECT_EQ(CPath::GetAnyAbsolutePath(page, m), m);
        }
    }
    struct Other
    {
        QString text;
        bool namesScheme;
        QString withWebScheme;
    };
    const Other others[] = {
        {QStringLiteral("mail:70000/x"), false, QStringLiteral("http://mail:70000/x")},
        {QStringLiteral("xmailto:1/x"), false, QStringLiteral("http://xmailto:1/x")},
        {QStringLiteral(" mailto:70000/x"), false, QStringLiteral("http:// mailto:70000/x")},
        {QStringLiteral("host:8080/a.htm"), false, QStringLiteral("http://host:8080/a.htm")},
        {QStringLiteral("news:2x/y"), true, QStringLiteral("news:2x/y")},
    };
    for (const Other& o : others) {
        SCOPED_TRACE(o.text.toStdString());
        EXPECT_FALSE(AddressForms::isMailAddress(o.text));
        EXPECT_EQ(AddressForms::namesScheme(o.text), o.namesScheme);
        EXPECT_EQ(CPath::withWebScheme(o.text), o.withWebScheme);
    }
}

TEST(CPath, LinuxLinkMadeRelativeResolvesBackToTheFile)
{
    QTemporaryDir dir;
    // Creates both levels at once, which the file below needs, since QFile does not create
    // folders.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("maps/docs")));
    const QString folder = dir.filePath(QStringLiteral("maps"));
    const QString page = folder + QStringLiteral("/home.wvm");
    const QString file = folder + QStringLiteral("/docs/a.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    const QString link = CPath::GetRelativePath(folder, file);
    EXPECT_EQ(link, QStringLiteral("docs\\a.txt"));
    // Resolving takes the page, not its folder: the last part, home.wvm, is dropped before the
    // link is joined. The backslash in the link has to become a slash again for the file to be
    // found.
    const QString resolved = CPath::GetAnyAbsolutePath(page, link);
    EXPECT_EQ(resolved, file);
    EXPECT_TRUE(CPath::FileExists(resolved));
    EXPECT_FALSE(CPath::FileExists(folder)); // a folder is no file

    // The stored form with backslashes reaches the same file through the file-system helper.
    QString stored = file;
    // Turns the leading slash into a backslash too, so the whole path is in stored form and
    // nativePath has to restore an absolute Linux path.
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    EXPECT_EQ(LocalFs::nativePath(stored), file);

    // Opening it hands exactly that file to the desktop.
    CPath::OpenFile(resolved);
    // Checked with ASSERT because the lines below index the list.
    ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
    EXPECT_EQ(testDoubles().shell.calls[0].kind, QStringLiteral("openUrl"));
    // The target is a URL, so it is turned back into a local path before comparing; this also
    // undoes percent escapes.
    EXPECT_EQ(QUrl(testDoubles().shell.calls[0].target).toLocalFile(), file);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

TEST(CPath, ADottedNameBesideThePageIsAFileAndOtherwiseAWebAddress)
{
    QTemporaryDir dir;
    // This last part is a folder although it looks like a host name; a link may point at a folder
    // as well as at a file.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("maps/site.v2.io")));
    const QString folder = dir.filePath(QStringLiteral("maps"));
    const QString page = folder + QStringLiteral("/home.wvm");
    // With two dots these names pass for web addresses by their text alone, so it takes the file
    // on disk to decide.
    for (const char* name : {"backup.tar.gz", "report.v2.md", "notes.old.tv"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        const char* link;
        QString resolved;
    };
    const Case cases[] = {
        {"backup.tar.gz", folder + QStringLiteral("/backup.tar.gz")},
        {"report.v2.md", folder + QStringLiteral("/report.v2.md")},
        {"notes.old.tv", folder + QStringLiteral("/notes.old.tv")},
        {"site.v2.io", folder + QStringLiteral("/site.v2.io")}, // a folder
        {"missing.tar.gz", QStringLiteral("missing.tar.gz")},   // nowhere beside the page: the web
        {"www.backup.tar.gz", QStringLiteral("www.backup.tar.gz")},
        {"http://backup.tar.gz", QStringLiteral("http://backup.tar.gz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = QString::fromLatin1(c.link);
        EXPECT_EQ(CPath::GetAnyAbsolutePath(page, link), c.resolved);
        // A web address is returned as written, so equality with the link marks the web cases; a
        // file found beside the page has gained its folder in front.
        EXPECT_EQ(CPath::IsUrlFromPage(page, link), c.resolved == link);
    }
    // A page from the web resolves its relative links on the web.
    EXPECT_EQ(CPath::GetAnyAbsolutePath(QStringLiteral("http://host/maps/home.wvm"),
                                        QStringLiteral("backup.tar.gz")),
              QStringLiteral("http://host/maps/backup.tar.gz"));

    // Opening the link hands the file to the desktop, not a web address.
    CPath::OpenFile(CPath::GetAnyAbsolutePath(page, QStringLiteral("backup.tar.gz")));
    ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
    EXPECT_EQ(QUrl(testDoubles().shell.calls[0].target).toLocalFile(),
              folder + QStringLiteral("/backup.tar.gz"));
}

TEST(CPath, ASlashedNameBesideThePageIsThatFileAndOtherwiseAWebAddress)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("maps/sub")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("maps/docs/old")));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("maps/www.site/docs")));
    const QString folder = dir.filePath(QStringLiteral("maps"));
    const QString page = folder + QStringLiteral("/home.wvm");
    for (const char* name : {"sub/b.wvm", "docs/x.txt", "www.site/docs/x.txt"}) {
        QFile f(folder + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    struct Case
    {
        const char* link;
        QString resolved;
    };
    // What is found is returned in tidy form: "docs/old/" loses its closing slash and
    // "docs/./x.txt" its dot, so different spellings lead to one path. A link that goes to the web
    // keeps its spelling.
    const Case cases[] = {
        {"sub/b.wvm", folder + QStringLiteral("/sub/b.wvm")},
        {"docs/x.txt", folder + QStringLiteral("/docs/x.txt")},
        {"docs/old", folder + QStringLiteral("/docs/old")},       // a folder
        {"docs/old/", folder + QStringLiteral("/docs/old")},      // a folder, written as one
        {"docs/./x.txt", folder + QStringLiteral("/docs/x.txt")}, // the same file by another way
        {"docs/y.txt", QStringLiteral("docs/y.txt")},             // nothing there: the web
        {"example.com/docs", QStringLiteral("example.com/docs")},
        {"www.site/docs/x.txt", QStringLiteral("www.site/docs/x.txt")},
        {"http://docs/x.txt", QStringLiteral("http://docs/x.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const QString link = QString::fromLatin1(c.link);
        EXPECT_EQ(CPath::GetAnyAbsolutePath(page, link), c.resolved);
        EXPECT_EQ(CPath::IsUrlFromPage(page, link), c.resolved == link);
        // The page's folder alone, as a page's store knows it, decides the same.
        EXPECT_EQ(CPath::IsUrlFromPage(folder + u'/', link), c.resolved == link);
    }
    // A page from the web keeps such a name on the web, beside itself.
    EXPECT_EQ(
        CPath::GetAnyAbsolutePath(QStringLiteral("http://host/maps/home.wvm"), QStringLiteral("docs/x.txt")),
        QStringLiteral("http://host/maps/docs/x.txt"));
}

TEST(CPath, RelativeLinksNeverUseTheCurrentDirectory)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("x.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The current directory belongs to the whole process, so it must be put back for the tests
    // that follow, and before the temporary folder is removed at the end of this one.
    const QString kept = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // x.txt exists in the current directory, yet the link resolves against the page's folder.
    EXPECT_EQ(CPath::GetAbsolutePath(QStringLiteral("/home/u/maps/home.wvm"), QStringLiteral("x.txt")),
              QStringLiteral("/home/u/maps/x.txt"));
    // A bare name is not looked up in the current directory either, although the file is there at
    // this moment.
    EXPECT_FALSE(CPath::FileExists(QStringLiteral("x.txt")));
    QDir::setCurrent(kept);
}

// A page in a folder whose name holds a backslash ("a\b"), with or without a folder "a" holding "b"
// whose files have the same names: every join of a relative link counts from the page's own folder,
// only the link's own text read as a stored address is.
TEST(CPath, RelativeLinksCountFromThePagesOwnFolder)
{
    // The second run adds the twin folder a/b. Code that turned the backslash in the page's folder
    // into a slash would then find plausible files in the wrong place, which the first run could
    // not show.
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other ? "with a/b" : "without a/b");
        QTemporaryDir dir;
        const QString d = dir.path();
        // On Linux a backslash is an ordinary character in a name, so "a\b" is one folder and
        // "x\y.wvm" one file. The last entry is different: r.wvm really lies in nested folders,
        // for the stored address tested below.
        QStringList files = {"m/a\\b/next.wvm", "m/a\\b/x\\y.wvm", "m/p\\q.wvm", "s/t/r.wvm"};
        // gone.wvm exists only in the twin folder, so a search that strayed there would succeed
        // and give itself away.
        if (other)
            files << "m/a/b/next.wvm"
                  << "m/a/b/x/y.wvm"
                  << "m/a/b/gone.wvm";
        for (const QString& name : std::as_const(files)) {
            // QFileInfo cuts the name at its last slash, which leaves the backslash in the
            // folder's name alone.
            ASSERT_TRUE(QDir(d).mkpath(QFileInfo(name).path()));
            QFile f(d + QLatin1Char('/') + name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QString folder = d + QStringLiteral("/m/a\\b/");
        // p.wvm is not created, so its folder has to be recognised from the folder that exists on
        // disk.
        const QString page = folder + QStringLiteral("p.wvm");
        // The folder of the file the page is: its own name may hold a backslash, and an address that
        // reached it may read otherwise.
        EXPECT_EQ(CPath::PageFolder(page), folder);
        // Here the file "p\q.wvm" exists, so the backslash belongs to its name and the folder is
        // m. In the line after, no file is called "s\t\r.wvm", but s/t/r.wvm exists, so the
        // backslashes are read as separators and the folder is s/t.
        EXPECT_EQ(CPath::PageFolder(d + QStringLiteral("/m/p\\q.wvm")), d + QStringLiteral("/m/"));
        EXPECT_EQ(CPath::PageFolder(d + QStringLiteral("/s\\t\\r.wvm")), d + QStringLiteral("/s/t/"));
        EXPECT_EQ(CPath::GetAbsolutePath(d + QStringLiteral("/m/p\\q.wvm"), QStringLiteral("next.wvm")),
                  d + QStringLiteral("/m/next.wvm"));
        // The three links cover a plain name, a name with a backslash, and a file missing from the
        // page's folder. "x\y.wvm" keeps its backslash because a file of that very name lies
        // there; "docs\a.txt" in the table, with no such file, becomes docs/a.txt. The missing
        // file still gets a path in the page's own folder.
        for (const char* link : {"next.wvm", "x\\y.wvm", "gone.wvm"}) {
            const QString l = QString::fromLatin1(link);
            const QString expected = folder + l;
            EXPECT_EQ(CPath::GetAbsolutePath(page, l), expected) << link;
            EXPECT_EQ(CPath::GetAnyAbsolutePath(page, l), expected) << link;
            EXPECT_EQ(CPath::PathBesideFolder(folder, l), expected) << link;
            EXPECT_FALSE(CPath::IsUrlFromPage(page, l)) << link;
        }
        // The path must lead to a real file, so the backslash has to survive the existence check
        // as well.
        EXPECT_TRUE(CPath::FileExists(CPath::GetAbsolutePath(page, QStringLiteral("x\\y.wvm"))));
    }
}

// Gives an empty text for input that is not a web address, be it empty or a local path, so callers
// must not take the result as a usable address unchecked.
TEST(CPath, CanonicalizeUrl)
{
    EXPECT_EQ(CPath::CanonicalizeUrl({}, 0), QString());
    EXPECT_EQ(CPath::CanonicalizeUrl(QStringLiteral("C:\\maps\\a.wvm"), 0x20000000), QString());
    // "a/.." cancels out and "." disappears, so /a/../b/./c.wvm becomes /b/c.wvm.
    EXPECT_EQ(CPath::CanonicalizeUrl(QStringLiteral("http://host/a/../b/./c.wvm"), 0x20000000),
              QStringLiteral("http://host/b/c.wvm"));
    // With 0 as the second argument a space is still written as %20.
    EXPECT_EQ(CPath::CanonicalizeUrl(QStringLiteral("http://host/my page.wvm"), 0),
              QStringLiteral("http://host/my%20page.wvm"));
}
