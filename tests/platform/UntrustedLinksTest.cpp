#include "platform/UntrustedLinks.h"
#include "base/ZlError.h"
#include "commands/RunLimits.h"

#include "support/SearchPath.h"
#include "support/TestDoubles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QUrl>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

using Action = UntrustedLinks::Decision::Action;
const QString kWebPage = QStringLiteral("http://pages.example.org/maps/links.wvm");

QString question(const QString& shown)
{
    return QStringLiteral("WWW SECURITY WARNING:\r\n\r\nDo you really want to run or open \r\n") + shown +
           QStringLiteral(" ?");
}

// An open link of a page from the web.
UntrustedLinks::Decision decideOnWebPage(const QString& target)
{
    return UntrustedLinks::decide({target, true, false}, kWebPage, false);
}

TEST(UntrustedLinks, OnlyWebAndMailAddressesAndMapPagesOpenWithoutAsking)
{
    struct Case
    {
        const char* address;
        bool free;
    };
    const Case cases[] = {
        {"http://example.com/a", true},
        {"HTTPS://example.com/b?q=1#top", true},
        {"mailto:someone@example.com", true},
        {"http://example.com/maps/Page.WVM", true},
        // A map page is a file that is there: one that is not asks (the loads are below).
        {"/home/me/maps/page.wvm", false},
        {"C:\\maps\\Page.WVM", false},
        {"file:///home/me/page.wvm", false},
        // Mentioning a web address anywhere but in the scheme changes nothing.
        {"file:///etc/passwd?http://x", false},
        {"file:///usr/bin/xterm#http://", false},
        {"smb://host/share/x.desktop?http://", false},
        {"javascript:alert(1)//http://x", false},
        {"/usr/bin/xterm#.wvm", false},
        {"file:///usr/bin/xterm#.wvm", false},
        {"/page.wvm?http://x", false},
        // Folders and every other file or scheme ask.
        {"/etc", false},
        {"/etc/", false},
        {"/home/me/notes.txt", false},
        {"C:\\Windows\\notepad.exe", false},
        {"ftp://example.com/a.wvm", false},
        {"data:text/html,<b>x</b>", false},
        {"http:", false},
        {"http:///etc/passwd", false},
        // A scheme is never read as a host.
        {"https:/bank.example.com/login", false},
        {"https:/bank.example.com/login.wvm", false},
        {"evil:/x", false},
        {"", false},
        {" http://example.com", false},
        {"http://example.com/\nx", false},
        {"http://exa\xE2\x80\xAEmple.com", false}, // a right-to-left override
    };
    for (const Case& c : cases)
        EXPECT_EQ(decideOnWebPage(QString::fromUtf8(c.address)).opensUnasked(), c.free) << c.address;
}

TEST(UntrustedLinks, ControlCharactersBecomeVisibleMarks)
{
    struct Case
    {
        QString text, shown;
    };
    const Case cases[] = {
        {QStringLiteral("/usr/bin/touch a b"), QStringLiteral("/usr/bin/touch a b")},
        {QStringLiteral("rm\r\n\t-rf"), QStringLiteral("rm<CR><LF><TAB>-rf")},
        {QStringLiteral("a") + QChar(0x1B) + QChar(0x7F) + QChar(0x85) + QStringLiteral("b"),
         QStringLiteral("a<U+001B><U+007F><U+0085>b")},
        {QStringLiteral("x") + QChar(0x2028) + QChar(0x202E) + QChar(0x200B) + QStringLiteral("y"),
         QStringLiteral("x<U+2028><U+202E><U+200B>y")},
        // Letters of every script stay as they are, those outside the basic plane too.
        {QStringLiteral("Zürich ") + QString::fromUtf8("\xF0\x9F\x97\xBA"),
         QStringLiteral("Zürich ") + QString::fromUtf8("\xF0\x9F\x97\xBA")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UntrustedLinks::visibleControls(c.text), c.shown) << c.text.toStdString();
}

// What a link of a page that is not trusted does, against real files: only a regular file named
// with the page extension (in any letter case), given whole, is loaded as a page, and the target
// is exactly that file; programs with arguments, folders and pipes ask, showing the text as given.
TEST(UntrustedLinks, OnlyARegularPageFileGivenWholeLoadsAndEverythingElseAsks)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    for (const char* name : {"doc.WVM", "doc.wvm", "evil.jar", "My Notes.Wvm"}) {
        QFile f(d + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ScopedSearchPath::make(d + QStringLiteral("/gettext.sh"), true);
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("bin")));
    ScopedSearchPath::make(d + QStringLiteral("/bin/java"), true);
    const ScopedSearchPath searchPath(QFile::encodeName(d + QStringLiteral("/bin")), d);
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("dir.wvm")));
    ASSERT_TRUE(QDir(d).mkdir(QStringLiteral("dir2.WVM")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(d + QStringLiteral("/pipe.wvm")).constData(), 0600), 0);
    QString backslashed = d;
    backslashed.replace(QLatin1Char('/'), QLatin1Char('\\'));

    struct Case
    {
        QString address;
        std::optional<Action> action; // none: asks first
        QString target;               // empty: the address itself
    };
    const Case cases[] = {
        {d + QStringLiteral("/doc.WVM"), Action::LoadPage, {}},
        {d + QStringLiteral("/doc.wvm"), Action::LoadPage, {}},
        {d + QStringLiteral("/My Notes.Wvm"), Action::LoadPage, {}},
        {backslashed + QStringLiteral("\\doc.WVM"), Action::LoadPage, d + QStringLiteral("/doc.WVM")},
        {QUrl::fromLocalFile(d + QStringLiteral("/doc.WVM")).toString(), Action::LoadPage,
         d + QStringLiteral("/doc.WVM")},
        {QStringLiteral("https://example.com/a/doc.WvM"), Action::LoadPage, {}},
        {QStringLiteral("https://example.com/a/doc.wvm?x=1"), Action::OpenWeb, {}},
        {QStringLiteral("mailto:a@example.com"), Action::SendMail, {}},
        {d + QStringLiteral("/dir.wvm"), std::nullopt, {}},
        {d + QStringLiteral("/dir2.WVM"), std::nullopt, {}},
        {d + QStringLiteral("/pipe.wvm"), std::nullopt, {}},
        {d + QStringLiteral("/missing.WVM"), std::nullopt, {}},
        {d + QStringLiteral("/doc.WVM "), std::nullopt, {}},
        {QStringLiteral(" ") + d + QStringLiteral("/doc.WVM"), std::nullopt, {}},
        {d + QStringLiteral("/doc.WVM#x"), std::nullopt, {}},
        {QUrl::fromLocalFile(d + QStringLiteral("/doc.WVM")).toString() + QStringLiteral("?x"),
         std::nullopt,
         {}},
    };
    for (const Case& c : cases) {
        const UntrustedLinks::Decision decision = decideOnWebPage(c.address);
        EXPECT_EQ(decision.ask, !c.action) << c.address.toStdString();
        if (c.action) {
            EXPECT_EQ(decision.action, *c.action) << c.address.toStdString();
        }
        EXPECT_EQ(decision.target, c.target.isEmpty() ? c.address : c.target) << c.address.toStdString();
    }

    // A program whose arguments end in the page extension starts as a program and never loads: it
    // is asked for as it will start, or refused when it cannot.
    struct Program
    {
        QString address;
        QString shown; // empty: refused
    };
    const Program programs[] = {
        {d + QStringLiteral("/evil.jar x.WVM"),
         d + QStringLiteral("/bin/java -jar ") + d + QStringLiteral("/evil.jar x.WVM")},
        {d + QStringLiteral("/evil.jar x.wvm"),
         d + QStringLiteral("/bin/java -jar ") + d + QStringLiteral("/evil.jar x.wvm")},
        {d + QStringLiteral("/gettext.sh ") + d + QStringLiteral("/doc.WVM"),
         d + QStringLiteral("/gettext.sh ") + d + QStringLiteral("/doc.WVM")},
        // A backslash begins no path of this system: the program is named relative to some folder.
        {backslashed + QStringLiteral("\\gettext.sh doc.Wvm"), {}},
        {QStringLiteral("/nonexistent/gettext.sh x.WVM"), {}},
    };
    for (const Program& p : programs) {
        SCOPED_TRACE(p.address.toStdString());
        const UntrustedLinks::Decision decision = decideOnWebPage(p.address);
        EXPECT_EQ(decision.action, Action::Run);
        EXPECT_EQ(decision.ask, !p.shown.isEmpty());
        EXPECT_EQ(decision.target, p.shown.isEmpty() ? p.address : p.shown);
    }
}

// The decision takes the link as the page holds it, with the page's address and trust, and says
// for every case what happens, a question's Yes included.
TEST(UntrustedLinks, TheDecisionSeesTheLinkAsThePageHoldsIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("mapped")));
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("bare")));
    QFile map(d + QStringLiteral("/mapped/zenLattice.wvm"));
    ASSERT_TRUE(map.open(QIODevice::WriteOnly));
    map.close();
    const QString localPage = d + QStringLiteral("/page.wvm");
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("bin")));
    ScopedSearchPath::make(d + QStringLiteral("/bin/sh"), true);
    const ScopedSearchPath searchPath(QFile::encodeName(d + QStringLiteral("/bin")), d);

    struct Case
    {
        QString target;
        bool run;
        QString page;
        bool trusted;
        Action action;
        bool ask;
        QString shown;
        QString program = {}; // of a run
        QStringList arguments = {};
    };
    const QString fileMapped = QUrl::fromLocalFile(d + QStringLiteral("/mapped")).toString();
    const Case cases[] = {
        // A scheme of its own is never read as a path of the web page's site.
        {QStringLiteral("file:///etc/passwd"), false, kWebPage, false, Action::Open, true,
         QStringLiteral("file:///etc/passwd")},
        {QStringLiteral("smb://host/share/x.desktop"), false, kWebPage, false, Action::Open, true,
         QStringLiteral("smb://host/share/x.desktop")},
        // A folder with its own map loads that map, given as a path or a file URL; one without
        // asks, and Yes shows it.
        {d + QStringLiteral("/mapped"), false, kWebPage, false, Action::LoadPage, false,
         d + QStringLiteral("/mapped/zenLattice.wvm")},
        {fileMapped, false, kWebPage, false, Action::LoadPage, false,
         d + QStringLiteral("/mapped/zenLattice.wvm")},
        {QStringLiteral("bare"), false, localPage, false, Action::Explore, true, d + QStringLiteral("/bare")},
        {QStringLiteral("www.example.com"), false, localPage, false, Action::OpenWeb, false,
         QStringLiteral("http://www.example.com")},
        {QStringLiteral("other.wvm"), false, kWebPage, false, Action::LoadPage, false,
         QStringLiteral("http://pages.example.org/maps/other.wvm")},
        // A run link asks on a page that is not trusted, naming the program by the full path it
        // starts from, and runs the command as written on a trusted one, its program the one on
        // the search path.
        {QStringLiteral("sh -c \"id > x\""),
         true,
         kWebPage,
         false,
         Action::Run,
         true,
         d + QStringLiteral("/bin/sh -c \"id > x\""),
         d + QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("id > x")}},
        {QStringLiteral("sh -c \"id > x\""),
         true,
         localPage,
         true,
         Action::Run,
         false,
         QStringLiteral("sh -c \"id > x\""),
         d + QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("id > x")}},
        // Trusted: folders open as their map, made when missing; names without scheme are web.
        {QStringLiteral("bare"), false, localPage, true, Action::LoadFolder, false,
         d + QStringLiteral("/bare")},
        {QStringLiteral("www.example.com"), false, localPage, true, Action::OpenWeb, false,
         QStringLiteral("http://www.example.com")},
        {QStringLiteral("notes.txt"), false, localPage, true, Action::Open, false,
         d + QStringLiteral("/notes.txt")},
        {QString(), false, localPage, true, Action::Nothing, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString() + (c.trusted ? " trusted" : " not trusted"));
        const UntrustedLinks::Decision got =
            UntrustedLinks::decide({c.target, !c.run, c.run}, c.page, c.trusted);
        EXPECT_EQ(got.action, c.action);
        EXPECT_EQ(got.ask, c.ask);
        EXPECT_EQ(got.target, c.shown);
        EXPECT_EQ(got.folderMap, c.shown.endsWith(QStringLiteral("/mapped/zenLattice.wvm")));
        if (c.run) {
            EXPECT_EQ(got.command.program, c.program);
            EXPECT_EQ(got.command.arguments, c.arguments);
        }
    }
}

// Every character that draws nothing or passes for a blank is marked, however many pad a command.
TEST(UntrustedLinks, BlankLookAlikesAreMarked)
{
    const char32_t lookAlikes[] = {0x00A0, 0x00AD, 0x034F, 0x061C,  0x115F, 0x1160, 0x1680, 0x17B4,
                                   0x180E, 0x2000, 0x2001, 0x2002,  0x2003, 0x2004, 0x2005, 0x2006,
                                   0x2007, 0x2008, 0x2009, 0x200A,  0x200B, 0x200D, 0x200E, 0x2028,
                                   0x202F, 0x205F, 0x2060, 0x2066,  0x2800, 0x3000, 0x3164, 0xFE0F,
                                   0xFEFF, 0xFFA0, 0xFFFC, 0x1D173, 0xE0020};
    for (const char32_t c : lookAlikes) {
        const QString one = QStringView(QChar::fromUcs4(c)).toString();
        const QString mark = QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        SCOPED_TRACE(mark.toStdString());
        EXPECT_EQ(
            UntrustedLinks::visibleControls(QStringLiteral("sh") + one.repeated(40) + QStringLiteral(" x")),
            QStringLiteral("sh") + mark.repeated(40) + QStringLiteral(" x"));
    }
}

// A character keeps a few combining marks as they are; every mark of one that carries more is
// written out, so they cannot pile up over the lines around it.
TEST(UntrustedLinks, PiledCombiningMarksAreWrittenOut)
{
    const QString acute(QChar(0x0301)), ring(QChar(0x20DD)), visarga(QChar(0x0903));
    const QString musical = QString::fromUcs4(U"\U0001D167");
    const auto marks = [](const QString& text) {
        QString out;
        for (const char32_t c : QStringView(text).toUcs4())
            out += QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        return out;
    };
    const QString pile = (acute + ring + visarga + musical).repeated(10);
    struct Case
    {
        QString text, shown;
    };
    const Case cases[] = {
        {QStringLiteral("e") + acute.repeated(4) + QStringLiteral("x"), {}},
        {QStringLiteral("T") + acute.repeated(3) + QStringLiteral("e") + ring.repeated(4), {}},
        {QStringLiteral("e") + acute.repeated(5) + QStringLiteral("x"),
         QStringLiteral("e") + marks(acute.repeated(5)) + QStringLiteral("x")},
        {QStringLiteral("sh -c \"x") + pile + QStringLiteral(";reboot\""),
         QStringLiteral("sh -c \"x") + marks(pile) + QStringLiteral(";reboot\"")},
        {pile + QStringLiteral(" a"), marks(pile) + QStringLiteral(" a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(UntrustedLinks::visibleControls(c.text), c.shown.isEmpty() ? c.text : c.shown);
    }
}

// Whether the character leaves ink where the font, or the font that stands in for it, draws it.
bool drawsInk(char32_t c, const QFont& font)
{
    QTextLayout layout(QStringView(QChar::fromUcs4(c)).toString(), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        for (const quint32 glyph : run.glyphIndexes())
            if (!face.boundingRect(glyph).isEmpty())
                return true;
    }
    return false;
}

// No assigned character that the message box draws as nothing stays in a question as it is: each is
// written as a mark. The plain blank alone, which parts the words, stays.
TEST(UntrustedLinks, EveryCharacterThatDrawsNothingIsMarked)
{
    MsgBox::Request request;
    request.text = QStringLiteral("x");
    const std::unique_ptr<QMessageBox> box = MsgBox::createRealBox(request);
    QLabel* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    label->ensurePolished();
    QStringList unmarked;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        const QChar::Category k = QChar::category(c);
        if (k == QChar::Other_NotAssigned || k == QChar::Other_Surrogate || c == ' ')
            continue;
        const QString one = QStringView(QChar::fromUcs4(c)).toString();
        if (UntrustedLinks::visibleControls(one) == one && !drawsInk(c, label->font()))
            unmarked << QString::number(uint(c), 16);
    }
    EXPECT_TRUE(unmarked.isEmpty()) << unmarked.join(u' ').toStdString();
}

// A run link of a page from the web: the question names the program as it starts (looked up on
// the search path alone, never in the working folder; an archive under java, both by full path)
// and each argument, and Yes starts exactly that. What cannot be found is refused, with no question.
TEST(UntrustedLinks, ARunLinkAsksWithTheCommandAsItStartsOrIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString bin = dir.filePath(QStringLiteral("bin")), work = dir.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(bin) && QDir().mkpath(work));
    ScopedSearchPath::make(bin + QStringLiteral("/java"), true);
    ScopedSearchPath::make(bin + QStringLiteral("/tool"), true);
    ScopedSearchPath::make(bin + QStringLiteral("/lib.jar"), false);
    for (const char* name : {"evil.jar", "EVIL.JAR", "notes.txt"})
        ScopedSearchPath::make(work + QLatin1Char('/') + QLatin1String(name), false);
    ScopedSearchPath::make(work + QStringLiteral("/evil.sh"), true);
    // Empty and relative entries would name the working folder: they are passed over.
    const ScopedSearchPath searchPath(QByteArray(".::work:") + QFile::encodeName(bin), work);
    const QString java = bin + QStringLiteral("/java");

    struct Case
    {
        QString link;
        QStringList started; // program and arguments; empty: refused
    };
    const Case cases[] = {
        {QStringLiteral("evil.jar x"), {}},
        {QStringLiteral("\"evil.jar\" x"), {}},
        {QStringLiteral("EVIL.JAR"), {}},
        {QString(QChar(0x200B)) + QStringLiteral("evil.jar x"), {}},
        {QStringLiteral("evil.sh"), {}},
        {QStringLiteral("./evil.sh"), {}},
        {QStringLiteral("tool") + QChar(0x200B), {}},
        {work + QStringLiteral("/notes.txt"), {}},
        {QStringLiteral("/nonexistent/tool x"), {}},
        {QStringLiteral("lib.jar x"),
         {java, QStringLiteral("-jar"), bin + QStringLiteral("/lib.jar"), QStringLiteral("x")}},
        {QStringLiteral("LIB.jar"), {}},
        {work + QStringLiteral("/EVIL.JAR x"),
         {java, QStringLiteral("-jar"), work + QStringLiteral("/EVIL.JAR"), QStringLiteral("x")}},
        {QStringLiteral("tool -v \"two words\" \"\"\"q\"\"\""),
         {bin + QStringLiteral("/tool"), QStringLiteral("-v"), QStringLiteral("two words"),
          QStringLiteral("\"q\"")}},
        {QStringLiteral("\"tool\" ") + QChar(0x3164),
         {bin + QStringLiteral("/tool"), QString(QChar(0x3164))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        testDoubles().reset();
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        const UntrustedLinks::Decision d = UntrustedLinks::decide({c.link, false, true}, kWebPage, false);
        EXPECT_EQ(d.action, Action::Run);
        EXPECT_EQ(d.ask, !c.started.isEmpty());
        bool refused = false;
        try {
            UntrustedLinks::handOn(d, nullptr);
        } catch (const ZlError&) {
            refused = true;
        }
        const auto& boxes = testDoubles().msgBox.shown;
        const auto& calls = testDoubles().shell.calls;
        if (c.started.isEmpty()) {
            EXPECT_TRUE(refused);
            EXPECT_TRUE(boxes.empty());
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        ASSERT_EQ(calls.size(), 1u);
        const QString shown = UntrustedLinks::visibleControls(d.target);
        EXPECT_EQ(boxes[0].text, question(shown));
        EXPECT_EQ(calls[0].kind, QStringLiteral("run"));
        EXPECT_EQ(QStringList(calls[0].target) + calls[0].arguments, c.started);
        EXPECT_EQ(calls[0].workingDir, QDir::rootPath());
        // The question's command, read back as a command line, is what started.
        QStringList marked;
        for (const QString& part : c.started)
            marked << UntrustedLinks::visibleControls(part);
        EXPECT_EQ(QProcess::splitCommand(shown), marked);
    }
}

// Other bytes of the same length written over a file where it stands, its modification time set
// back: only the change time tells, and it is waited for (briefly) to leave its old value, since
// the clock that stamps it may not have moved since the file was made.
void rewriteInPlace(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat before
    {
    };
    ASSERT_EQ(::stat(native.constData(), &before), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(QByteArray(qsizetype(before.st_size), ':')), before.st_size);
    file.close();
    const timespec times[] = {before.st_atim, before.st_mtim};
    struct stat after
    {
    };
    QElapsedTimer clock;
    clock.start();
    do {
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);
        ASSERT_EQ(::stat(native.constData(), &after), 0);
        if (after.st_ctim.tv_sec != before.st_ctim.tv_sec || after.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
        QTest::qSleep(2);
    } while (clock.elapsed() < 2000);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    ASSERT_FALSE(after.st_ctim.tv_sec == before.st_ctim.tv_sec &&
                 after.st_ctim.tv_nsec == before.st_ctim.tv_nsec);
}

// A command the system could not start is refused with a short message that names the limit and
// the length, on a page trusted or not and before any question; one just within the limits asks
// (or, on a trusted page, starts) as any other. The kernel counts bytes: an argument of characters
// three bytes long passes the limit with a third of the characters. However the text is made, it is
// read and refused in bounded time.
TEST(UntrustedLinks, ACommandTooLongForTheSystemIsRefusedWithItsLength)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScopedSearchPath::make(dir.filePath(QStringLiteral("tool")), true);
    const ScopedSearchPath searchPath(QFile::encodeName(dir.path()), dir.path());
    const qint64 most = RunLimits::kArgumentBytes - 1; // its ending zero takes the last byte
    // Arguments of 100,000 bytes, one more than the whole start takes.
    const int many = int(RunLimits::wholeBytes() / 100000) + 1;
    struct Case
    {
        const char* name;
        QString arguments;
        QStringList named; // what the refusal names; empty: it starts
    };
    const Case cases[] = {
        {"1 MB argument", QString(1024 * 1024, u'A'), {QStringLiteral("1048576"), QString::number(most)}},
        {"one byte too many", QString(most + 1, u'A'), {QString::number(most + 1), QString::number(most)}},
        {"at the limit", QString(most, u'A'), {}},
        {"three-byte characters",
         QString(most / 3 + 1, QChar(0x20AC)),
         {QString::number((most / 3 + 1) * 3), QString::number(most)}},
        {"too many arguments",
         QStringLiteral("%1 ").arg(QString(99999, u'B')).repeated(many),
         {QString::number(RunLimits::wholeBytes()), QStringLiteral("environment")}},
        // Each a program's ending that the reading tries as the program's end: 13 bytes to start.
        {"too many endings",
         QStringLiteral("x.sh ").repeated(RunLimits::wholeBytes() / 13 + 1),
         {QString::number(RunLimits::wholeBytes()), QStringLiteral("environment")}},
    };
    for (const Case& c : cases) {
        for (const bool trusted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (trusted ? " on a trusted page" : " on a web page"));
            testDoubles().reset();
            testDoubles().msgBox.script = {MsgBox::Answer::Yes};
            const QString page = trusted ? dir.filePath(QStringLiteral("page.wvm")) : kWebPage;
            const UntrustedLinks::Decision d =
                UntrustedLinks::decide({QStringLiteral("tool ") + c.arguments, false, true}, page, trusted);
            ASSERT_EQ(d.action, Action::Run);
            EXPECT_EQ(d.refused(), !c.named.isEmpty());
            EXPECT_NO_THROW(UntrustedLinks::handOn(d, nullptr));
            const auto& boxes = testDoubles().msgBox.shown;
            const auto& calls = testDoubles().shell.calls;
            if (c.named.isEmpty()) {
                EXPECT_EQ(boxes.size(), trusted ? 0u : 1u);
                EXPECT_EQ(calls.size(), 1u);
                continue;
            }
            EXPECT_TRUE(calls.empty());
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].buttons, MsgBox::Buttons::Ok);
            EXPECT_EQ(boxes[0].icon, MsgBox::Icon::Exclamation);
            EXPECT_LT(boxes[0].text.size(), 300) << boxes[0].text.left(300).toStdString();
            for (const QString& named : c.named)
                EXPECT_TRUE(boxes[0].text.contains(named)) << boxes[0].text.toStdString();
            // Whoever hands such a command on, it does not start.
            EXPECT_THROW(d.command.start(), ZlError);
            EXPECT_TRUE(calls.empty());
        }
    }
}

// The question of a run link names the program as the link names it, the file that name leads to,
// and the archive as it hands it on, and a Yes starts exactly those files under the link's names: a
// program (no script) goes by its handle, so its link pointed elsewhere while the question is on
// screen changes nothing; a script goes by its name, which must still lead to it; and a file renamed
// over or changed meanwhile, even rewritten in place with its size, inode and modification time
// kept, or an archive whose name leads elsewhere now, is refused with a message; nothing starts.
TEST(UntrustedLinks, WhatStartsIsTheFileTheQuestionNamed)
{
    // What happens to a file while the question is on screen.
    enum class Change { None, PointLinkTo, RenameOver, Append, RewriteInPlace };
    struct Case
    {
        QString link; // "@" stands for the test's folder
        Change whileAsked;
        const char* file;    // the link pointed elsewhere, the file renamed over or written to
        const char* other;   // where the link points now, or what is renamed over the file
        QStringList started; // in the test's folder; empty: refused
    };
    const QStringList tool = {QStringLiteral("real/tool"), QStringLiteral("x")};
    const QStringList script = {QStringLiteral("bin/script"), QStringLiteral("x")};
    const QStringList archive = {QStringLiteral("bin/java"), QStringLiteral("-jar"),
                                 QStringLiteral("bin/app.jar"), QStringLiteral("x")};
    const Case cases[] = {
        {QStringLiteral("tool x"), Change::None, nullptr, nullptr, tool},
        {QStringLiteral("tool x"), Change::PointLinkTo, "bin/tool", "real/other", tool},
        {QStringLiteral("@/bin/tool"), Change::RenameOver, "real/tool", "real/other", {}},
        {QStringLiteral("tool"), Change::Append, "real/tool", nullptr, {}},
        {QStringLiteral("tool x"), Change::RewriteInPlace, "real/tool", nullptr, {}},
        {QStringLiteral("script x"), Change::None, nullptr, nullptr, script},
        {QStringLiteral("script x"), Change::PointLinkTo, "bin/script", "real/other", {}},
        {QStringLiteral("app.jar x"), Change::None, nullptr, nullptr, archive},
        {QStringLiteral("app.jar x"), Change::PointLinkTo, "bin/app.jar", "real/other.jar", {}},
        {QStringLiteral("app.jar x"), Change::RenameOver, "real/app.jar", "real/other.jar", {}},
        {QStringLiteral("app.jar x"), Change::RewriteInPlace, "real/app.jar", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("bin")) && QDir(root).mkdir(QStringLiteral("real")));
        const auto at = [&](const char* name) { return root + QLatin1Char('/') + QLatin1String(name); };
        for (const char* program : {"bin/java", "real/script", "real/other"})
            ScopedSearchPath::make(at(program), true);
        ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/true"), at("real/tool")));
        for (const char* archive : {"real/app.jar", "real/other.jar"})
            ScopedSearchPath::make(at(archive), false);
        for (const char* name : {"tool", "script", "app.jar"})
            ASSERT_TRUE(QFile::link(at("real/") + QLatin1String(name), at("bin/") + QLatin1String(name)));
        const ScopedSearchPath searchPath(QFile::encodeName(at("bin")), root);

        testDoubles().reset();
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        testDoubles().msgBox.whileShown = [&](const MsgBox::Request&) {
            switch (c.whileAsked) {
            case Change::None:
                break;
            case Change::PointLinkTo:
                ASSERT_TRUE(QFile::remove(at(c.file)));
                ASSERT_TRUE(QFile::link(at(c.other), at(c.file)));
                break;
            case Change::RenameOver:
                ASSERT_EQ(::rename(QFile::encodeName(at(c.other)).constData(),
                                   QFile::encodeName(at(c.file)).constData()),
                          0);
                break;
            case Change::Append: {
                QFile file(at(c.file));
                ASSERT_TRUE(file.open(QIODevice::Append));
                file.write("reboot\n");
                break;
            }
            case Change::RewriteInPlace:
                rewriteInPlace(at(c.file));
                break;
            }
        };
        const UntrustedLinks::Decision d = UntrustedLinks::decide(
            {QString(c.link).replace(QLatin1Char('@'), root), false, true}, kWebPage, false);
        ASSERT_TRUE(d.ask);
        // The question names the program as the link does, and the file its name leads to.
        const bool jar = c.link.contains(QLatin1String(".jar"));
        const QString program = c.link.section(u' ', 0, 0).section(u'/', -1);
        RunCommand named;
        named.program = jar ? at("bin/java") : at("bin/") + program;
        named.arguments = jar ? QStringList{QStringLiteral("-jar"), at("bin/app.jar"), QStringLiteral("x")}
                          : c.link.endsWith(QLatin1String(" x")) ? QStringList{QStringLiteral("x")}
                                                                 : QStringList{};
        EXPECT_EQ(d.target, named.text());
        if (!jar) {
            EXPECT_EQ(d.command.programIs,
                      named.program + QStringLiteral(" is the program ") + at("real/") + program + u'.');
        }

        std::optional<ZlError> refusal;
        try {
            UntrustedLinks::handOn(d, nullptr);
        } catch (const ZlError& e) {
            refusal = e;
        }
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        const auto& calls = testDoubles().shell.calls;
        if (c.started.isEmpty()) {
            EXPECT_TRUE(calls.empty());
            ASSERT_TRUE(refusal.has_value());
            EXPECT_TRUE(refusal->description.contains(QLatin1String("changed after the question")))
                << refusal->description.toStdString();
            continue;
        }
        EXPECT_FALSE(refusal.has_value());
        ASSERT_EQ(calls.size(), 1u);
        QStringList started;
        for (const QString& part : c.started)
            started << (part.contains(QLatin1Char('/')) ? root + QLatin1Char('/') + part : part);
        EXPECT_EQ(QStringList(calls[0].target) + calls[0].arguments, started);
        EXPECT_EQ(calls[0].name, named.program);
    }
}

// A mail address of a page from the web reaches the mail program rebuilt from its recipients and
// the allowed fields alone, without a fragment.
TEST(UntrustedLinks, AMailAddressCarriesOnlyTheAllowedFields)
{
    struct Case
    {
        QString link, handed;
    };
    const Case cases[] = {
        {QStringLiteral("mailto:a@b.example?attach=/etc/passwd"), QStringLiteral("mailto:a@b.example")},
        {QStringLiteral("MAILTO:a@b.example?subject=Hi&Attachment=%2Fetc%2Fpasswd&body=x"),
         QStringLiteral("mailto:a@b.example?subject=Hi&body=x")},
        {QStringLiteral("mailto:a@b.example?%61ttach=~/.ssh/id_rsa&attach%20=/x"),
         QStringLiteral("mailto:a@b.example")},
        {QStringLiteral("mailto:a@b.example?subject=attach=x"),
         QStringLiteral("mailto:a@b.example?subject=attach%3Dx")},
        {QStringLiteral("mailto:a@example.com#?attach=/etc/passwd"), QStringLiteral("mailto:a@example.com")},
        // A recipient beginning with a digit is no port of a host called "mailto".
        {QStringLiteral("mailto:2x@example.com?attach=/etc/passwd"), QStringLiteral("mailto:2x@example.com")},
        {QStringLiteral("mailto:a@example.com?subject=x&attach%00=/etc/passwd"),
         QStringLiteral("mailto:a@example.com?subject=x")},
        {QStringLiteral("mailto:a@example.com?subject=x?attach=/etc/passwd&X-Mailer=y&Body=%E2%9C%93"),
         QStringLiteral("mailto:a@example.com?subject=x%3Fattach%3D%2Fetc%2Fpasswd&body=%E2%9C%93")},
        {QStringLiteral("mailto:?To=a@example.com&CC=b@example.com&bcc=c@example.com&In-Reply-To=%3Cm%3E"),
         QStringLiteral(
             "mailto:?to=a%40example.com&cc=b%40example.com&bcc=c%40example.com&in-reply-to=%3Cm%3E")},
        // The recipients are encoded anew: no delimiter a mail program could read as a field of its
        // own, or as an authority, stays raw among them, however it was written.
        {QStringLiteral("mailto:a@b.example&attach=/etc/passwd"),
         QStringLiteral("mailto:a@b.example%26attach%3D%2Fetc%2Fpasswd")},
        {QStringLiteral("mailto:%61@b.example%3Fattach=/etc/passwd%23x?subject=x"),
         QStringLiteral("mailto:a@b.example%3Fattach%3D%2Fetc%2Fpasswd%23x?subject=x")},
        {QStringLiteral("mailto://a@b.example/x"), QStringLiteral("mailto:%2F%2Fa@b.example%2Fx")},
        {QStringLiteral("mailto:a@b.example;c@d.example"),
         QStringLiteral("mailto:a@b.example%3Bc@d.example")},
        // An address keeps its own characters, and several are parted by commas.
        {QStringLiteral("mailto:a.b+tag@b.example,c_d~e-f@d.example?subject=x"),
         QStringLiteral("mailto:a.b+tag@b.example,c_d~e-f@d.example?subject=x")},
        {QStringLiteral("mailto:j%C3%B6rg@b.example"), QStringLiteral("mailto:j%C3%B6rg@b.example")},
        // Every recipient stays, a ":" or "[" among them encoded.
        {QStringLiteral("mailto:x@example.com,a:b@example.org"),
         QStringLiteral("mailto:x@example.com,a%3Ab@example.org")},
        {QStringLiteral("mailto:a@[IPv6:2001:db8::1]?subject=s"),
         QStringLiteral("mailto:a@%5BIPv6%3A2001%3Adb8%3A%3A1%5D?subject=s")},
        // Control characters (C0, DEL, C1) go, from recipients and fields alike; a body keeps its
        // tabs and line breaks, which are its text.
        {QStringLiteral("mailto:a@example.com%00attach=/etc/passwd"),
         QStringLiteral("mailto:a@example.comattach%3D%2Fetc%2Fpasswd")},
        {QStringLiteral(
             "mailto:a%0D%0Ab@example.com,c%7F%C2%85d@example.org?subject=x%0D%0ABcc:%20e@f.example"
             "&body=one%0D%0Atwo%09three%00%C2%9F"),
         QStringLiteral("mailto:ab@example.com,cd@example.org?subject=xBcc%3A%20e%40f.example"
                        "&body=one%0D%0Atwo%09three")},
        // Bytes that are no UTF-8 stay as they came, encoded; none that a lenient reader could take
        // for a control (an overlong form, a control that a dropped byte would bring together).
        {QStringLiteral("mailto:a%FFb@x.org?subject=%FE%E9t%E9&body=%C3"),
         QStringLiteral("mailto:a%FFb@x.org?subject=%FE%E9t%E9&body=%C3")},
        {QStringLiteral("mailto:a%C0%8Ab%C1%BFc%E0%80%8Ad%F0%80%80%8Ae%F8%80@x.org"),
         QStringLiteral("mailto:a%8Ab%BFc%8Ad%80%8Ae%80@x.org")},
        {QStringLiteral("mailto:a%C2%0A%85b%C2%C2%00%85%85@x.org"), QStringLiteral("mailto:ab@x.org")},
        // A comma inside a quoted name is part of it: encoded, so the recipient stays one.
        {QStringLiteral("mailto:%22a,b%22@x.example,c@d.example"),
         QStringLiteral("mailto:%22a%2Cb%22@x.example,c@d.example")},
        {QStringLiteral("mailto:%22a%5C%22,b%22@x.example,%22c%5C%5C%22,d@e.example"),
         QStringLiteral("mailto:%22a%5C%22%2Cb%22@x.example,%22c%5C%5C%22,d@e.example")},
        // Escaped or not, such a comma is encoded: a program that parts recipients at raw commas
        // keeps it in its name too.
        {QStringLiteral("mailto:%22a%5C,b%22@x.org"), QStringLiteral("mailto:%22a%5C%2Cb%22@x.org")},
        // A backslash whose character is dropped (a control, a byte of one) goes with it: it never
        // escapes the closing quote in its place, which would join the next recipient to this one.
        {QStringLiteral("mailto:%22%5C%0A%22@x.org,b@y.org"), QStringLiteral("mailto:%22%22@x.org,b@y.org")},
        {QStringLiteral("mailto:%22%5C%C2%85%22@x.org,b@y.org"),
         QStringLiteral("mailto:%22%22@x.org,b@y.org")},
        {QStringLiteral("mailto:%22%5C%5C%0A%22@x.org,b@y.org"),
         QStringLiteral("mailto:%22%5C%5C%22@x.org,b@y.org")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        testDoubles().reset();
        const UntrustedLinks::Decision d = decideOnWebPage(c.link);
        EXPECT_EQ(d.action, Action::SendMail);
        EXPECT_FALSE(d.ask);
        EXPECT_EQ(d.target, c.handed);
        UntrustedLinks::handOn(d, nullptr);
        ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
        EXPECT_EQ(testDoubles().shell.calls[0].target, QUrl(c.handed).toString());
        EXPECT_EQ(QUrl(testDoubles().shell.calls[0].target).toString(QUrl::FullyEncoded), c.handed);
    }
}

// "mailto:" in any letter case is mail whatever follows it: digits that look like a port, nothing, a
// raw field, text that a strict reading of addresses refuses. From a page from the web the mail
// program gets it rebuilt from its allowed fields alone, after a Yes where it asks; a trusted page's
// mail links go as written, as they always did, even where they end like a map page.
TEST(UntrustedLinks, AMailAddressIsMailWhateverFollowsTheColon)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString localPage = dir.filePath(QStringLiteral("page.wvm"));
    struct Case
    {
        QString link;
        bool trusted;
        QString handed;
        bool asks = false;
    };
    const Case cases[] = {
        {QStringLiteral("mailto:70000?attach=/etc/passwd"), false, QStringLiteral("mailto:70000")},
        {QStringLiteral("MAILTO:70000?attach=/etc/passwd"), false, QStringLiteral("mailto:70000")},
        {QStringLiteral("mailto:70000/x?attach=/etc/passwd"), false, QStringLiteral("mailto:70000%2Fx")},
        {QStringLiteral("mailto:70000#?attach=/etc/passwd"), false, QStringLiteral("mailto:70000")},
        {QStringLiteral("mailto:"), false, QStringLiteral("mailto:")},
        {QStringLiteral("mailto:?attach=/etc/passwd&subject=x"), false, QStringLiteral("mailto:?subject=x")},
        // What a strict reading refuses: blanks, brackets, quotes, a "%" that starts no escape.
        {QStringLiteral("mailto:a b@x.example?subject=100%&attach=/etc/passwd"), false,
         QStringLiteral("mailto:a%20b@x.example?subject=100%25")},
        {QStringLiteral("mailto:<a@x.example>?subject=\"hi\"&attach=/etc/passwd"), false,
         QStringLiteral("mailto:%3Ca@x.example%3E?subject=%22hi%22")},
        {QStringLiteral("mailto:%zz@x.example?attach=/etc/passwd%"), false,
         QStringLiteral("mailto:%25zz@x.example")},
        // Hidden parts ask, showing the address as it is handed on.
        {QStringLiteral("mailto:70000?attach=/etc/passwd\n"), false, QStringLiteral("mailto:70000"), true},
        {QStringLiteral("mailto:a@x.example") + QChar(0x202E) + QStringLiteral("?attach=/etc/passwd"), false,
         QStringLiteral("mailto:a@x.example%E2%80%AE"), true},
        {QStringLiteral("mailto:a@example.com?subject=Hi"), true,
         QStringLiteral("mailto:a@example.com?subject=Hi")},
        {QStringLiteral("MAILTO:someone"), true, QStringLiteral("mailto:someone")},
        {QStringLiteral("mailto:maps@example.org?subject=home.wvm"), true,
         QStringLiteral("mailto:maps@example.org?subject=home.wvm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString() + (c.trusted ? " trusted" : " not trusted"));
        testDoubles().reset();
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        const UntrustedLinks::Decision d =
            UntrustedLinks::decide({c.link, true, false}, c.trusted ? localPage : kWebPage, c.trusted);
        EXPECT_EQ(d.action, Action::SendMail);
        EXPECT_EQ(d.ask, c.asks);
        UntrustedLinks::handOn(d, nullptr);
        const auto& boxes = testDoubles().msgBox.shown;
        ASSERT_EQ(boxes.size(), c.asks ? 1u : 0u);
        if (c.asks) {
            EXPECT_EQ(boxes[0].text, question(UntrustedLinks::visibleControls(c.handed)));
        }
        const auto& calls = testDoubles().shell.calls;
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].kind, QStringLiteral("openUrl"));
        EXPECT_EQ(QUrl(calls[0].target).toString(QUrl::FullyEncoded), c.handed);
    }
}

// On any page, an address that names a scheme keeps it, and one without a host opens nothing;
// "http://" goes only before an address that names none, and that address is what opens.
TEST(UntrustedLinks, NoSchemeIsGuessed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString localPage = dir.filePath(QStringLiteral("page.wvm"));
    struct Case
    {
        QString link;
        QString opened; // empty: nothing opens
    };
    const Case cases[] = {
        {QStringLiteral("https:/bank.example.com/login"), {}},
        {QStringLiteral("https:/bank.example.com/login.wvm"), {}},
        {QStringLiteral("http:x.htm"), {}},
        {QStringLiteral("evil:/x"), QStringLiteral("evil:/x")},
        {QStringLiteral("www.example.org/login?next=https://x.example/"),
         QStringLiteral("http://www.example.org/login?next=https://x.example/")},
        {QStringLiteral("host:8080/a.htm"), QStringLiteral("http://host:8080/a.htm")},
    };
    for (const Case& c : cases) {
        for (const bool trusted : {false, true}) {
            SCOPED_TRACE(c.link.toStdString() + (trusted ? " trusted" : " not trusted"));
            testDoubles().reset();
            testDoubles().msgBox.script = {MsgBox::Answer::Yes};
            const UntrustedLinks::Decision d =
                UntrustedLinks::decide({c.link, true, false}, localPage, trusted);
            // A trusted page's link to a page goes to the loader, which downloads only web addresses.
            if (!trusted) {
                EXPECT_NE(d.action, Action::LoadPage);
            }
            UntrustedLinks::handOn(d, nullptr);
            const auto& calls = testDoubles().shell.calls;
            if (c.opened.isEmpty()) {
                EXPECT_TRUE(calls.empty());
            } else {
                ASSERT_EQ(calls.size(), 1u);
                EXPECT_EQ(calls[0].target, c.opened);
            }
        }
    }
}

// A Yes opens the address the question showed, or says that it cannot; nothing is guessed.
TEST(UntrustedLinks, AYesOpensTheAddressShownOrSaysItCannot)
{
    struct Case
    {
        QString link;
        QString opened; // empty: a message says it cannot
    };
    const Case cases[] = {
        {QStringLiteral("https://bank.example.com /login"), {}},
        {QStringLiteral("ab://c d"), {}},
        {QStringLiteral("http://example.com/a b"), {}},
        {QStringLiteral("ftp://example.com/a.txt"), QStringLiteral("ftp://example.com/a.txt")},
        {QStringLiteral("http://example.com/") + QChar(0x200B),
         QStringLiteral("http://example.com/%E2%80%8B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.toStdString());
        testDoubles().reset();
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        const UntrustedLinks::Decision d = decideOnWebPage(c.link);
        EXPECT_TRUE(d.ask);
        EXPECT_EQ(d.target, c.link);
        UntrustedLinks::handOn(d, nullptr);
        const auto& boxes = testDoubles().msgBox.shown;
        const auto& calls = testDoubles().shell.calls;
        ASSERT_GE(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, question(UntrustedLinks::visibleControls(c.link)));
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(calls.empty());
            ASSERT_EQ(boxes.size(), 2u);
            EXPECT_EQ(boxes[1].text, c.link + QStringLiteral("\nError. Can not open the link."));
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(QUrl(calls[0].target).toString(QUrl::FullyEncoded), c.opened);
        }
    }
}

} // namespace
