#include "LoadingTestSupport.h"

#include "mainwin/BrowserModeView.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageMediator.h"

#include "selection/Select.h"

#include "FocusKeys.h"
#include "mainwin/ContextMenus.h"
#include "objects/ObjectTypes.h"
#include "objects/frmLink.h"
#include "platform/CPath.h"
#include "platform/ModalRunner.h"
#include "support/RealMsgBox.h"
#include "support/SearchPath.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kCanNot = QStringLiteral("Can not open or run. Check the name of executable or link.\r\n");

QString question(const QString& target)
{
    return QStringLiteral("WWW SECURITY WARNING:\r\n\r\nDo you really want to run or open \r\n") + target +
           QStringLiteral(" ?");
}

// What following one link did: the page loaded, the shell's one call, or the box shown.
QString outcome(frmMainWin& w, const QString& pageBefore)
{
    const auto& calls = testDoubles().shell.calls;
    const auto& boxes = testDoubles().msgBox.shown;
    QStringList out;
    if (w.page().sCurrentDocument != pageBefore)
        out << QStringLiteral("load:") + w.page().sCurrentDocument;
    for (const auto& c : calls)
        out << c.kind + QLatin1Char(':') + c.target;
    for (const auto& b : boxes)
        if (!b.text.startsWith(QStringLiteral("WWW SECURITY WARNING")))
            out << QStringLiteral("box:") + b.text;
    return out.isEmpty() ? QStringLiteral("none") : out.join(QLatin1Char('|'));
}

// The question before a run link of a web page: the command as the link names its program, and the
// file that name leads to where links lead it to another.
QString runQuestion(const QString& program, const QString& rest = {})
{
    const QString file = QFileInfo(program).canonicalFilePath();
    return question(program + rest) +
           (file.isEmpty() || file == program
                ? QString()
                : QStringLiteral("\r\n") + program + QStringLiteral(" is the program ") + file + u'.');
}

bool askedText(const QString& text)
{
    for (const auto& b : testDoubles().msgBox.shown)
        if (b.text == text) {
            EXPECT_EQ(b.defaultButton, 1); // No
            EXPECT_EQ(b.buttons, MsgBox::Buttons::YesNoCancel);
            return true;
        }
    return false;
}

bool asked(const QString& target)
{
    return askedText(question(target));
}

int slotOf(const Objects& objects, const QString& target, int type)
{
    for (int i = 0; i < objects.SlotCount(); ++i)
        if (objects.Slot(i).State == SlotState::Live && objects.Slot(i).LinkInfo.Target == target &&
            objects.Slot(i).LinkInfo.Type == type)
            return i;
    return -1;
}

class LinkFollowerTest : public LoadingWindow
{
protected:
    LoopbackServer server;

    void SetUp() override
    {
        TestPages::write(path(QStringLiteral("notes.txt")), "notes");
        ScopedSearchPath::make(path(QStringLiteral("tool.sh")), true);
        QDir(dir.path()).mkdir(QStringLiteral("sub"));
        QDir(dir.path()).mkdir(QStringLiteral("bin"));
        ScopedSearchPath::make(path(QStringLiteral("bin/tool")), true);
        TestPages::write(
            path(QStringLiteral("other.wvm")),
            TestPages::page(TestPages::link(0, QStringLiteral("sub"), 2), QStringLiteral("Other")));
    }

    struct Row
    {
        QString target; // relative to the folder on the local page, made absolute on the web page
        int type;
        QString local; // outcome on the local page
        bool webAsks;  // the web page asks before it goes on
        QString web;   // outcome on the web page after Yes
    };
    std::vector<Row> rows() const
    {
        const QString notes = path(QStringLiteral("notes.txt"));
        const QString fileNotes = QUrl::fromLocalFile(notes).toString();
        return {
            {QStringLiteral("other.wvm"), 2, QStringLiteral("load:") + path(QStringLiteral("other.wvm")),
             false, QStringLiteral("load:") + path(QStringLiteral("other.wvm"))},
            // A folder on a web page is shown, never mapped, and only after asking.
            {QStringLiteral("sub"), 2, QStringLiteral("load:") + path(QStringLiteral("sub/zenLattice.wvm")),
             true, QStringLiteral("explore:") + path(QStringLiteral("sub"))},
            {QStringLiteral("http://example.com/x"), 2, QStringLiteral("openUrl:http://example.com/x"), false,
             QStringLiteral("openUrl:http://example.com/x")},
            // On a web page a name without scheme is relative to the page, as browsers read it.
            {QStringLiteral("www.example.com"), 2, QStringLiteral("openUrl:http://www.example.com"), false,
             QStringLiteral("openUrl:") + server.url(QStringLiteral("/www.example.com"))},
            {QStringLiteral("mailto:a@example.com"), 2, QStringLiteral("openUrl:mailto:a@example.com"), false,
             QStringLiteral("openUrl:mailto:a@example.com")},
            {QStringLiteral("notes.txt"), 2, QStringLiteral("openUrl:") + fileNotes, true,
             QStringLiteral("openUrl:") + fileNotes},
            {QStringLiteral("tool.sh"), 2, QStringLiteral("run:") + path(QStringLiteral("tool.sh")), true,
             QStringLiteral("run:") + path(QStringLiteral("tool.sh"))},
            // The question names the program as the link does and the file it leads to, which starts.
            {QStringLiteral("/bin/true"), 1, QStringLiteral("run:/bin/true"), true,
             QStringLiteral("run:") + QFileInfo(QStringLiteral("/bin/true")).canonicalFilePath()},
            // A program named relative to the page starts from its folder on the local page; the
            // web page refuses it, with no question first.
            {QStringLiteral("bin\\tool"), 1, QStringLiteral("run:") + path(QStringLiteral("bin/tool")), false,
             QStringLiteral("box:") + kCanNot + QStringLiteral("Link: bin\\tool")},
            {QStringLiteral("notes.txt"), 0,
             QStringLiteral("box:") + kCanNot +
                 QStringLiteral("-2147221381 NOT IMPLEMENTED \r\nLink: notes.txt"),
             false, QString()},
        };
    }
    // On the web page local targets are written out in full; the rest stay as they are.
    QString webTarget(const QString& target) const
    {
        if (target == QLatin1String("notes.txt") || target == QLatin1String("tool.sh") ||
            target == QLatin1String("other.wvm") || target == QLatin1String("sub"))
            return path(target);
        return target;
    }
    QByteArray pageOf(bool web) const
    {
        QString body;
        int id = 0;
        for (const Row& r : rows()) {
            body += TestPages::link(id, web ? webTarget(r.target) : r.target, r.type, 100 * (id + 1));
            ++id;
        }
        return TestPages::page(body, web ? QStringLiteral("Web") : QStringLiteral("Local"));
    }
    void openWebPage()
    {
        LoadResult r(loader);
        loader.LoadAddress(server.url(QStringLiteral("/links.wvm")), PageTrust::Trusted,
                           FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
        ASSERT_TRUE(loader.untrusted());
    }
    // The link alone is selected, as a click on it leaves it.
    void selectLink(const QString& target, int type)
    {
        Select* s = w->SelectStorage();
        s->ClearSelectedObjects();
        s->SelectObject(false, w->ObjectStorage().Slot(slotOf(w->ObjectStorage(), target, type)).Obj);
        s->SelectObjectEnd();
    }
    void follow(const QString& target, int type)
    {
        const int slot = slotOf(w->ObjectStorage(), target, type);
        ASSERT_GE(slot, 0) << target.toStdString();
        testDoubles().shell.reset();
        testDoubles().msgBox.shown.clear();
        w->mediator().followLink(w->ObjectStorage().Slot(slot).Obj);
    }
};

TEST_F(LinkFollowerTest, LinksOfALocalPageOpenWithoutQuestions)
{
    const QString page = path(QStringLiteral("links.wvm"));
    TestPages::write(page, pageOf(false));
    for (const Row& r : rows()) {
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        follow(r.target, r.type);
        EXPECT_EQ(outcome(*w, page), r.local) << r.target.toStdString();
        for (const auto& b : testDoubles().msgBox.shown)
            EXPECT_FALSE(b.text.startsWith(QStringLiteral("WWW SECURITY"))) << r.target.toStdString();
        EXPECT_FALSE(loader.untrusted());
    }
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("sub/zenLattice.wvm"))));

    // A program that does not start says so, with the number and the reason.
    ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
    testDoubles().shell.reset();
    testDoubles().shell.result = false;
    testDoubles().msgBox.shown.clear();
    w->links().OpenObjectLink(slotOf(w->ObjectStorage(), QStringLiteral("/bin/true"), 1));
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text,
              kCanNot + QStringLiteral("53 File not found \r\nLink: /bin/true"));
}

TEST_F(LinkFollowerTest, ATargetHandedToTheShellShowsTheBusyPointerAndAPageLinkDoesNot)
{
    const QString page = path(QStringLiteral("links.wvm"));
    TestPages::write(page, pageOf(false));
    QTimer& pointer = w->browserMode().TimerNormalCursor();
    struct Case
    {
        QString target;
        int type;
        bool busy;
    };
    const Case cases[] = {{QStringLiteral("other.wvm"), 2, false},
                          {QStringLiteral("http://example.com/x"), 2, true},
                          {QStringLiteral("notes.txt"), 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pointer.isActive(); }, 10000));
        follow(c.target, c.type);
        EXPECT_EQ(pointer.isActive(), c.busy);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pointer.isActive(); }, 10000));
}

TEST_F(LinkFollowerTest, LinksOfAWebPageAskWhereTheyMustAndNeverWriteToTheDisk)
{
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", pageOf(true)};
    const QString url = server.url(QStringLiteral("/links.wvm"));
    for (const MsgBox::Answer answer : {MsgBox::Answer::Yes, MsgBox::Answer::No}) {
        for (const Row& r : rows()) {
            openWebPage();
            const QString target = webTarget(r.target);
            testDoubles().msgBox.script = {answer};
            follow(target, r.type);
            const bool yes = answer == MsgBox::Answer::Yes;
            // A run link's question names the program as the link does, and the file it leads to.
            const QString shown =
                r.type == 1 && QFileInfo::exists(target) ? runQuestion(target) : question(target);
            EXPECT_EQ(askedText(shown), r.webAsks) << target.toStdString();
            const QString expected =
                r.type == 0 ? QStringLiteral("box:") + kCanNot +
                                  QStringLiteral("-2147221381 NOT IMPLEMENTED \r\nLink: ") + target
                : (r.webAsks && !yes) ? QStringLiteral("none")
                                      : r.web;
            EXPECT_EQ(outcome(*w, url), expected) << target.toStdString() << " " << yes;
        }
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sub/zenLattice.wvm"))));

    // A page reached from the web is not trusted either: its folder link asks, then shows the folder.
    openWebPage();
    follow(path(QStringLiteral("other.wvm")), 2);
    ASSERT_EQ(w->page().sCurrentDocument, path(QStringLiteral("other.wvm")));
    EXPECT_TRUE(loader.untrusted());
    testDoubles().msgBox.script = {MsgBox::Answer::Yes};
    follow(QStringLiteral("sub"), 2);
    EXPECT_TRUE(asked(path(QStringLiteral("sub"))));
    EXPECT_EQ(outcome(*w, path(QStringLiteral("other.wvm"))),
              QStringLiteral("explore:") + path(QStringLiteral("sub")));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sub/zenLattice.wvm"))));
}

TEST_F(LinkFollowerTest, WithoutTheSecurityWarningAWebPageStillAsksBeforeFilesAndPrograms)
{
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", pageOf(true)};
    w->options().SecurityWarningRun = false;
    openWebPage();
    testDoubles().msgBox.script = {MsgBox::Answer::No};
    follow(path(QStringLiteral("notes.txt")), 2);
    EXPECT_TRUE(asked(path(QStringLiteral("notes.txt"))));
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    testDoubles().msgBox.script = {MsgBox::Answer::Cancel};
    follow(QStringLiteral("/bin/true"), 1);
    EXPECT_TRUE(askedText(runQuestion(QStringLiteral("/bin/true"))));
    EXPECT_TRUE(testDoubles().shell.calls.empty());
}

TEST_F(LinkFollowerTest, ALocalPageReachedFromTheWebJudgesLinksByTheirScheme)
{
    struct Row
    {
        QString target;
        bool asks;
    };
    const Row rows[] = {
        {QStringLiteral("file:///etc/passwd?http://x"), true},
        {QStringLiteral("file:///usr/bin/xterm#http://"), true},
        {QStringLiteral("smb://host/share/x.desktop?http://"), true},
        {QStringLiteral("javascript:alert(1)//http://x"), true},
        {path(QStringLiteral("sub")), true},
        {QStringLiteral("http://example.com/a"), false},
        {QStringLiteral("https://example.com/b"), false},
        {QStringLiteral("mailto:a@example.com"), false},
        {path(QStringLiteral("other.wvm")), false},
    };
    QString body;
    int id = 0;
    for (const Row& r : rows) {
        body += TestPages::link(id, r.target, 2, 100 * (id + 1));
        ++id;
    }
    const QString hostile = path(QStringLiteral("hostile.wvm"));
    TestPages::write(hostile, TestPages::page(body));
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(TestPages::link(0, hostile, 2))};
    for (const Row& r : rows) {
        openWebPage();
        follow(hostile, 2);
        ASSERT_EQ(w->page().sCurrentDocument, hostile);
        ASSERT_TRUE(loader.untrusted());
        follow(r.target, 2); // the box is not scripted: its default answers
        const auto& boxes = testDoubles().msgBox.shown;
        const auto& calls = testDoubles().shell.calls;
        if (r.asks) {
            EXPECT_TRUE(asked(r.target)) << r.target.toStdString();
            EXPECT_TRUE(calls.empty()) << r.target.toStdString();
            EXPECT_EQ(w->page().sCurrentDocument, hostile) << r.target.toStdString();
        } else {
            EXPECT_TRUE(boxes.empty()) << r.target.toStdString();
            EXPECT_TRUE(calls.size() == 1 || w->page().sCurrentDocument == r.target)
                << r.target.toStdString();
        }
    }
}

TEST_F(LinkFollowerTest, TheQuestionShowsARunLinksCommandWhole)
{
    // Line breaks between the parts only separate them: the question names the parts that start.
    const QString pwned = path(QStringLiteral("pwned"));
    const QString touch = QStringLiteral("/usr/bin/touch"), sh = QStringLiteral("/bin/sh");
    const QString broken = touch + QString(60, QLatin1Char('\n')) + u' ' + pwned;
    // A word far wider than the box, with the end that matters at its far end.
    const QString word =
        QStringLiteral("x=") + QString(6000, QLatin1Char('A')) + QStringLiteral(";touch ~/PWNED");
    const QString longWord = QStringLiteral("\"/bin/sh\" -c \"") + word + u'"';
    struct Case
    {
        QString command, program, rest; // the question shows the program and the rest
    };
    std::vector<Case> cases = {{broken, touch, u' ' + pwned},
                               {longWord, sh, QStringLiteral(" -c \"") + word + u'"'}};
    // Padding of every character that draws nothing or passes for a blank is marked where it stands.
    for (const char32_t c : {0x00A0, 0x115F, 0x1160, 0x180E, 0x2000, 0x2007, 0x200A, 0x200B, 0x202E, 0x205F,
                             0x2800, 0x3000, 0x3164, 0xFEFF, 0xFFA0}) {
        const QString pad = QStringView(QChar::fromUcs4(c)).toString().repeated(30);
        const QString mark = QStringLiteral("<U+%1>").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
        cases.push_back({QStringLiteral("/bin/sh -c \"") + pad + QStringLiteral("touch x\""), sh,
                         QStringLiteral(" -c \"") + mark.repeated(30) + QStringLiteral("touch x\"")});
    }
    QString body;
    for (int i = 0; i < int(cases.size()); ++i)
        body += TestPages::link(i, cases[std::size_t(i)].command, 1, 10 + 100 * i);
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(body)};
    openWebPage();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + c.rest).left(60).toStdString());
        follow(c.command, 1);
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        const MsgBox::Request asked = testDoubles().msgBox.shown[0];
        EXPECT_EQ(asked.text, runQuestion(c.program, c.rest));
        EXPECT_EQ(asked.defaultButton, 1);
        EXPECT_TRUE(testDoubles().shell.calls.empty());
        if (c.command == longWord) {
            // The real box shows the whole question, its end too, wrapped to its width.
            ShownRealBox box(asked);
            ASSERT_NE(box.whole(), nullptr);
            EXPECT_TRUE(box.whole()->toPlainText().contains(QStringLiteral(";touch ~/PWNED\" ?")));
            EXPECT_TRUE(
                box.whole()->toPlainText().endsWith(runQuestion(sh).section(QStringLiteral("\r\n"), -1)));
            EXPECT_EQ(box.whole()->horizontalScrollBar()->maximum(), 0);
        }
    }
}

// A missing file whose name holds markup: its message is plain text, and a click on what looks like
// a link in the real box hands nothing on.
TEST_F(LinkFollowerTest, MarkupInAMissingFilesNameStaysText)
{
    const QString target = QStringLiteral("/nonexistent/<a href=\"file:///home/user/Downloads/evil.desktop\">"
                                          "<h1>OPEN THE MOVED REPORT HERE</h1></a>");
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(TestPages::link(0, target, 2))};
    openWebPage();
    testDoubles().msgBox.script = {MsgBox::Answer::Yes};
    follow(target, 2);
    EXPECT_TRUE(asked(target));
    const auto& boxes = testDoubles().msgBox.shown;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, target + QStringLiteral("\nThe specified path was not found."));
    DesktopOpens desktop;
    {
        ShownRealBox box(boxes[1]);
        EXPECT_EQ(box.box().textFormat(), Qt::PlainText);
        EXPECT_EQ(box.shownText(), boxes[1].text);
        box.clickText();
    }
    EXPECT_TRUE(desktop.opened.isEmpty()) << desktop.opened.join(u' ').toStdString();
    EXPECT_TRUE(testDoubles().shell.calls.empty());
}

TEST_F(LinkFollowerTest, FileExplorerCommandsAndQuickLinksShowTheRightPlace)
{
    const QString page = path(QStringLiteral("links.wvm"));
    TestPages::write(page, TestPages::page(TestPages::link(0, QStringLiteral("notes.txt"), 2) +
                                           TestPages::link(1, QStringLiteral("missing.txt"), 2, 300)));
    ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
    LinkFollower& links = w->links();
    const auto explored = [&](const std::function<void()>& act) {
        testDoubles().shell.reset();
        act();
        const auto& calls = testDoubles().shell.calls;
        return calls.size() == 1 ? calls[0].kind + QLatin1Char(':') + calls[0].target : QStringLiteral("?");
    };
    const QString folder = QStringLiteral("explore:") + dir.path() + QLatin1Char('/');
    EXPECT_EQ(explored([&] { links.OpenFolderInFileExplorer(); }), folder);
    selectLink(QStringLiteral("notes.txt"), 2);
    EXPECT_EQ(explored([&] { links.OpenFolderInFileExplorer(); }), QStringLiteral("explore:") + dir.path());
    selectLink(QStringLiteral("missing.txt"), 2);
    EXPECT_EQ(explored([&] { links.OpenFolderInFileExplorer(); }), folder);
    w->SelectStorage()->ClearSelectedObjects();
    w->LinkAddress()->setEditText(QStringLiteral("zenLattice Home"));
    EXPECT_EQ(explored([&] { links.OpenFolderInFileExplorer(); }), QStringLiteral("explore:/"));

    EXPECT_EQ(explored([&] { links.mnuPU1ExplorePath_Click(QStringLiteral("sub")); }),
              QStringLiteral("explore:") + path(QStringLiteral("sub")));
    EXPECT_EQ(explored([&] { links.mnuPU1ExplorePath_Click(QStringLiteral("http://example.com/a/b.html")); }),
              QStringLiteral("openUrl:http://example.com/a/"));
    EXPECT_EQ(explored([&] { w->items().mnuMyComputer->trigger(); }), QStringLiteral("explore:/"));

    auto* pc = w->picToolBox()->findChild<QLabel*>(QStringLiteral("lblMyComputer"));
    auto* web = w->picToolBox()->findChild<QLabel*>(QStringLiteral("lblWebBrowser"));
    auto* files = w->picToolBox()->findChild<QLabel*>(QStringLiteral("lblFileExplorer"));
    ASSERT_TRUE(pc && web && files);
    EXPECT_FALSE(files->isVisible());
    EXPECT_EQ(explored([&] { QTest::mouseClick(pc, Qt::LeftButton); }), QStringLiteral("explore:/"));
    EXPECT_EQ(explored([&] { QTest::mouseClick(web, Qt::LeftButton); }),
              QStringLiteral("openUrl:http://www.duckduckgo.com"));
    // A hovered label turns black and stays so until another is hovered.
    QTest::mouseMove(web, QPoint(3, 3));
    EXPECT_TRUE(web->styleSheet().contains(QStringLiteral("#000000")));
    EXPECT_TRUE(pc->styleSheet().contains(QStringLiteral("#404040")));

    // On a page from the web the explorer opens at its own start, once the user agrees.
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", pageOf(true)};
    openWebPage();
    testDoubles().msgBox.reset();
    EXPECT_EQ(explored([&] { links.OpenFolderInFileExplorer(); }), QStringLiteral("?"));
    EXPECT_TRUE(asked(QStringLiteral("/")));
    testDoubles().msgBox.script = {MsgBox::Answer::Yes};
    EXPECT_EQ(explored([&] { links.OpenFolderInFileExplorer(); }), QStringLiteral("explore:/"));
}

// Links of a page that is not trusted whose text ends in the page extension in any letter case: a
// page file that is there loads in the program as a page that is not trusted, and nothing starts;
// folders are asked for, showing the target, programs with arguments showing the command as it
// would start or refused when it cannot, and with No nothing happens. Both on a web page and on a
// local page reached from one.
TEST_F(LinkFollowerTest, APageExtensionOnAPageNotTrustedLoadsAPageOrAsksAndNeverStartsAnything)
{
    QDir(dir.path()).mkpath(QStringLiteral("home/Downloads"));
    const ScopedHomeFolder home(path(QStringLiteral("home")));
    TestPages::write(path(QStringLiteral("home/Downloads/evil.jar")), "PK");
    TestPages::write(path(QStringLiteral("doc.WVM")), TestPages::page({}, QStringLiteral("Upper")));
    TestPages::write(path(QStringLiteral("doc.wvm")), TestPages::page({}, QStringLiteral("Lower")));
    QDir(dir.path()).mkdir(QStringLiteral("dir.wvm"));
    QDir(dir.path()).mkdir(QStringLiteral("dir2.WVM"));
    server.routes[QStringLiteral("/sub/page.WVM")] = {"200 OK", TestPages::page({}, QStringLiteral("Web"))};

    const QString work = dir.path();
    const QString bin = path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ScopedSearchPath::make(bin + QStringLiteral("/java"), true);
    ScopedSearchPath::make(bin + QStringLiteral("/gettext.sh"), true);
    const ScopedSearchPath searchPath(QFile::encodeName(bin), work);
    const QString evil = path(QStringLiteral("home/Downloads/evil.jar"));
    const QString gettext = bin + QStringLiteral("/gettext.sh ");

    struct Row
    {
        QString target;
        QString loads;        // the page loaded
        QString command;      // else the command the question shows; empty: the target as resolved
        bool refused = false; // else refused with its message, and no question
    };
    const std::vector<Row> both = {
        {QStringLiteral("~/Downloads/evil.jar x.WVM"),
         {},
         bin + QStringLiteral("/java -jar ") + evil + QStringLiteral(" x.WVM")},
        {QStringLiteral("~/Downloads/evil.jar x.wvm"),
         {},
         bin + QStringLiteral("/java -jar ") + evil + QStringLiteral(" x.wvm")},
        {gettext + work + QStringLiteral("/x.WVM"), {}, gettext + work + QStringLiteral("/x.WVM")},
        {gettext + work + QStringLiteral("/x.wvm"), {}, gettext + work + QStringLiteral("/x.wvm")},
        {QStringLiteral("\\usr\\bin\\gettext.sh x.Wvm"), {}, {}, true},
        {QStringLiteral("\\usr\\bin\\gettext.sh x.wvm"), {}, {}, true},
        {path(QStringLiteral("doc.WVM")), path(QStringLiteral("doc.WVM")), {}},
        {path(QStringLiteral("doc.wvm")), path(QStringLiteral("doc.wvm")), {}},
        {path(QStringLiteral("dir.wvm")), {}, {}},
        {path(QStringLiteral("dir2.WVM")), {}, {}},
    };
    const auto pageWith = [](const std::vector<Row>& rows) {
        QString body;
        int id = 0;
        for (const Row& r : rows) {
            body += TestPages::link(id, r.target, 2, 100 * (id + 1));
            ++id;
        }
        return TestPages::page(body);
    };

    const QString hostile = path(QStringLiteral("hostile.wvm"));
    std::vector<Row> local = both;
    local.push_back({QStringLiteral("doc.WVM"), path(QStringLiteral("doc.WVM")), {}});
    TestPages::write(hostile, pageWith(local));
    std::vector<Row> web = both;
    web.push_back({QStringLiteral("sub/page.WVM"), server.url(QStringLiteral("/sub/page.WVM")), {}});

    for (const bool onWeb : {true, false}) {
        const std::vector<Row>& rows = onWeb ? web : local;
        server.routes[QStringLiteral("/links.wvm")] = {
            "200 OK", onWeb ? pageWith(web) : TestPages::page(TestPages::link(0, hostile, 2))};
        for (const Row& r : rows) {
            SCOPED_TRACE((onWeb ? "web page: " : "local page: ") + r.target.toStdString());
            openWebPage();
            if (!onWeb) {
                follow(hostile, 2);
                ASSERT_EQ(w->page().sCurrentDocument, hostile);
                ASSERT_TRUE(loader.untrusted());
            }
            const QString before = w->page().sCurrentDocument;
            const QString resolved = CPath::GetAnyAbsolutePath(before, r.target);
            LoadResult load(loader);
            follow(r.target, 2); // the box is not scripted: its default (No) answers
            if (!r.loads.isEmpty()) {
                ASSERT_TRUE(load.wait());
                EXPECT_TRUE(load.loaded);
                EXPECT_EQ(w->page().sCurrentDocument, r.loads);
                EXPECT_TRUE(loader.untrusted());
                EXPECT_TRUE(testDoubles().msgBox.shown.empty());
            } else if (r.refused) {
                ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
                EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(kCanNot));
                EXPECT_EQ(w->page().sCurrentDocument, before);
            } else {
                const QString shown = r.command.isEmpty() ? resolved : r.command;
                EXPECT_TRUE(asked(shown)) << shown.toStdString();
                EXPECT_EQ(w->page().sCurrentDocument, before);
            }
            EXPECT_TRUE(testDoubles().shell.calls.empty());
        }
    }
}

// A local page reached from the web: the pop-up menu's "Open Folder in File Explorer" on a folder
// link and on a file link, and Up to a folder without a map, each ask before the file manager
// starts; No opens nothing and leaves the page and the address box as they were.
TEST_F(LinkFollowerTest, TheFileManagerFromAPageNotTrustedAsksFirst)
{
    QDir(dir.path()).mkdir(QStringLiteral("maps"));
    const QString map = path(QStringLiteral("maps/zenLattice.wvm"));
    TestPages::write(map, TestPages::page(TestPages::link(0, path(QStringLiteral("sub")), 2) +
                                          TestPages::link(1, path(QStringLiteral("notes.txt")), 2, 200)));
    server.routes[QStringLiteral("/links.wvm")] = {
        "200 OK", TestPages::page(TestPages::link(0, path(QStringLiteral("maps")), 2))};
    openWebPage();
    follow(path(QStringLiteral("maps")), 2);
    ASSERT_EQ(w->page().sCurrentDocument, map);
    ASSERT_TRUE(loader.untrusted());
    const QString shownAddress = w->LinkAddress()->currentText();

    ContextMenus& menus = w->contextMenus();
    menus.popup = [](QMenu&, const QPoint&) {};
    const auto openFolderOf = [&](const QString& target, MsgBox::Answer answer) {
        const int slot = slotOf(w->ObjectStorage(), target, 2);
        selectLink(target, 2);
        testDoubles().shell.reset();
        testDoubles().msgBox.reset();
        testDoubles().msgBox.script = {answer};
        menus.showObjectPopup(w->ObjectStorage().Slot(slot).Obj, {});
        menus.items().mnuPU1ExplorePath->trigger();
        menus.menuClosed();
    };
    for (const auto& [target, folder] : {std::pair{path(QStringLiteral("sub")), path(QStringLiteral("sub"))},
                                         std::pair{path(QStringLiteral("notes.txt")), dir.path()}}) {
        SCOPED_TRACE(target.toStdString());
        openFolderOf(target, MsgBox::Answer::No);
        EXPECT_TRUE(asked(folder));
        EXPECT_TRUE(testDoubles().shell.calls.empty());
        openFolderOf(target, MsgBox::Answer::Yes);
        ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
        EXPECT_EQ(testDoubles().shell.calls[0].kind + u':' + testDoubles().shell.calls[0].target,
                  QStringLiteral("explore:") + folder);
    }

    // Up leads to the folder above, which has no map and gets none.
    testDoubles().shell.reset();
    testDoubles().msgBox.reset();
    w->navigation().Up();
    EXPECT_TRUE(asked(dir.path()));
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    EXPECT_EQ(w->page().sCurrentDocument, map);
    EXPECT_EQ(w->LinkAddress()->currentText(), shownAddress);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("zenLattice.wvm"))));
    for (const auto& b : testDoubles().msgBox.shown)
        EXPECT_TRUE(b.text.startsWith(QStringLiteral("WWW SECURITY WARNING"))) << b.text.toStdString();
}

// Browse Web in the link dialog of a page from the web opens the browser's start page, never what
// the address box holds.
TEST_F(LinkFollowerTest, BrowseWebOpensOnlyTheStartPage)
{
    const QString targets[] = {QStringLiteral("file:///home/anna/Downloads/evil.jar"),
                               QStringLiteral("smb://host/share/x.desktop"), path(QStringLiteral("tool.sh"))};
    QString body;
    for (int i = 0; i < 3; ++i)
        body += TestPages::link(i, targets[i], 2, 10 + 200 * i);
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(body)};
    openWebPage();
    if (w->state().bBrowserMode())
        w->items().mnuBrowserMode->trigger();
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        ASSERT_TRUE(FocusKeys::activate(*w));
        selectLink(target, 2);
        testDoubles().shell.reset();
        bool shown = false;
        ModalRunner::Scope runner([&](QDialog& d) {
            auto* link = qobject_cast<frmLink*>(&d);
            ASSERT_NE(link, nullptr);
            link->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(link));
            EXPECT_EQ(link->txtLink->text(), target);
            QTest::mouseClick(link->cmdBrowseWeb, Qt::LeftButton);
            QTest::mouseClick(link->cmdCancel, Qt::LeftButton);
            shown = true;
        });
        FocusKeys::click(Qt::Key_F4);
        ASSERT_TRUE(shown);
        ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
        EXPECT_EQ(testDoubles().shell.calls[0].kind, QStringLiteral("openUrl"));
        EXPECT_EQ(testDoubles().shell.calls[0].target, QStringLiteral("https://duckduckgo.com/"));
    }
}

// A run link with arguments starts on any page the same way: an unquoted program ends at the first
// blank unless the whole text names a file, and a program named alone is the one on the search path.
// On a page from the web the question comes first and names the program by the full path it starts
// from, found on the search path alone.
TEST_F(LinkFollowerTest, ARunLinkWithArgumentsRunsItsProgram)
{
    const QString spaced = path(QStringLiteral("my tool.sh"));
    const QString bin = path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ScopedSearchPath::make(spaced, true);
    ScopedSearchPath::make(bin + QStringLiteral("/myprog"), true);
    ScopedSearchPath::make(bin + QStringLiteral("/java"), true);
    ScopedSearchPath::make(bin + QStringLiteral("/tool.jar"), false);
    const ScopedSearchPath searchPath(QFile::encodeName(bin), dir.path());
    const QString myprog = bin + QStringLiteral("/myprog"), java = bin + QStringLiteral("/java");
    struct Case
    {
        QString target;
        QStringList local; // program and arguments on a local page
        QStringList web;   // on a page from the web
        QString shown;     // the command its question shows
    };
    const Case cases[] = {
        {QStringLiteral("myprog --flag"),
         {myprog, QStringLiteral("--flag")},
         {myprog, QStringLiteral("--flag")},
         myprog + QStringLiteral(" --flag")},
        {QStringLiteral("myprog --config a.js -x"),
         {myprog, QStringLiteral("--config"), QStringLiteral("a.js"), QStringLiteral("-x")},
         {myprog, QStringLiteral("--config"), QStringLiteral("a.js"), QStringLiteral("-x")},
         myprog + QStringLiteral(" --config a.js -x")},
        {QStringLiteral("\"myprog\" --flag"),
         {myprog, QStringLiteral("--flag")},
         {myprog, QStringLiteral("--flag")},
         myprog + QStringLiteral(" --flag")},
        {spaced, {spaced}, {spaced}, u'"' + spaced + u'"'},
        {spaced + QStringLiteral(" -v \"a b\""),
         {spaced, QStringLiteral("-v"), QStringLiteral("a b")},
         {spaced, QStringLiteral("-v"), QStringLiteral("a b")},
         u'"' + spaced + QStringLiteral("\" -v \"a b\"")},
        {QStringLiteral("tool.jar in.txt"),
         {java, QStringLiteral("-jar"), bin + QStringLiteral("/tool.jar"), QStringLiteral("in.txt")},
         {java, QStringLiteral("-jar"), bin + QStringLiteral("/tool.jar"), QStringLiteral("in.txt")},
         java + QStringLiteral(" -jar ") + bin + QStringLiteral("/tool.jar in.txt")},
    };
    QString body;
    for (int i = 0; i < int(std::size(cases)); ++i)
        body += TestPages::link(i, cases[i].target, 1, 10 + 100 * i);
    const QString page = path(QStringLiteral("runs.wvm"));
    TestPages::write(page, TestPages::page(body));
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(body)};
    for (const bool web : {false, true}) {
        if (web)
            openWebPage();
        else
            ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.target.toStdString() + (web ? " on the web page" : ""));
            testDoubles().msgBox.script.clear();
            follow(c.target, 1);
            if (web) {
                EXPECT_TRUE(asked(c.shown)); // the default No starts nothing
                EXPECT_TRUE(testDoubles().shell.calls.empty());
                testDoubles().msgBox.script = {MsgBox::Answer::Yes};
                follow(c.target, 1);
            }
            ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
            const FakeShell::Call& call = testDoubles().shell.calls[0];
            EXPECT_EQ(call.kind, QStringLiteral("run"));
            EXPECT_EQ(QStringList(call.target) + call.arguments, web ? c.web : c.local);
        }
    }
}

// A run link of a local page counts from the page's own folder, wherever the program was started
// from: a path names the file beside the page, a bare name the program on the search path, else the
// one beside the page when one stands there, and the command starts in the page's folder. The
// same page reached from the web looks on the search path alone: a relative path is refused, and so
// is a name that stands only beside the page, with no question; a name found there asks first.
TEST_F(LinkFollowerTest, ARunLinkOfALocalPageCountsFromThePagesFolder)
{
    const QString c = path(QStringLiteral("c")), bin = path(QStringLiteral("path"));
    ASSERT_TRUE(QDir().mkpath(c + QStringLiteral("/sub")) && QDir().mkpath(bin));
    for (const char* name : {"c/run.sh", "c/only.sh", "c/sub/tool", "path/run.sh", "path/onpath", "sub/tool"})
        ScopedSearchPath::make(path(QLatin1String(name)), true);
    // The working folder is the page's parent, whose "sub/tool" a look-up from there would find.
    const ScopedSearchPath searchPath(QFile::encodeName(bin), dir.path());
    struct Case
    {
        QString target;
        QStringList local; // program and arguments started on the local page, in its folder
        QStringList web;   // started after Yes on the page reached from the web; empty: refused
        QString refusal;   // the message of a refusal
    };
    const Case cases[] = {
        {QStringLiteral("run.sh"), {bin + QStringLiteral("/run.sh")}, {bin + QStringLiteral("/run.sh")}, {}},
        {QStringLiteral("./run.sh"), {c + QStringLiteral("/run.sh")}, {}, QStringLiteral("Link: ./run.sh")},
        {QStringLiteral("sub/tool -x"),
         {c + QStringLiteral("/sub/tool"), QStringLiteral("-x")},
         {},
         QStringLiteral("Link: sub/tool -x")},
        {QStringLiteral("sub\\tool"),
         {c + QStringLiteral("/sub/tool")},
         {},
         QStringLiteral("Link: sub\\tool")},
        {QStringLiteral("only.sh"),
         {c + QStringLiteral("/only.sh")},
         {},
         QStringLiteral("53 File not found \r\nLink: only.sh")},
        {QStringLiteral("onpath a"),
         {bin + QStringLiteral("/onpath"), QStringLiteral("a")},
         {bin + QStringLiteral("/onpath"), QStringLiteral("a")},
         {}},
    };
    QString body;
    for (int i = 0; i < int(std::size(cases)); ++i)
        body += TestPages::link(i, cases[i].target, 1, 10 + 100 * i);
    const QString page = c + QStringLiteral("/C.wvm");
    TestPages::write(page, TestPages::page(body));
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(TestPages::link(0, page, 2))};
    for (const bool web : {false, true}) {
        if (web) {
            openWebPage();
            follow(page, 2);
            ASSERT_EQ(w->page().sCurrentDocument, page);
            ASSERT_TRUE(loader.untrusted());
        } else {
            ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        }
        for (const Case& k : cases) {
            SCOPED_TRACE(k.target.toStdString() + (web ? " on the page reached from the web" : ""));
            testDoubles().msgBox.script = {MsgBox::Answer::Yes};
            follow(k.target, 1);
            const QStringList started = web ? k.web : k.local;
            const auto& calls = testDoubles().shell.calls;
            const auto& boxes = testDoubles().msgBox.shown;
            if (started.isEmpty()) {
                EXPECT_TRUE(calls.empty());
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, kCanNot + k.refusal);
                continue;
            }
            EXPECT_EQ(boxes.size(), web ? 1u : 0u);
            if (web) {
                EXPECT_TRUE(asked(started.join(u' ')));
            }
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].kind, QStringLiteral("run"));
            EXPECT_EQ(QStringList(calls[0].target) + calls[0].arguments, started);
            EXPECT_EQ(calls[0].workingDir, web ? QDir::rootPath() : c);
        }
    }
}

// A run link with an argument longer than the system takes, on a local page as on one from the
// web, is refused with a short message giving the length; nothing is asked and nothing starts.
TEST_F(LinkFollowerTest, ARunLinkTooLongForTheSystemIsRefusedWithItsLength)
{
    const QString bin = path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ScopedSearchPath::make(bin + QStringLiteral("/printf"), true);
    const ScopedSearchPath searchPath(QFile::encodeName(bin), dir.path());
    const QString target = QStringLiteral("printf ") + QString(1024 * 1024, u'A');
    const QByteArray body = TestPages::page(TestPages::link(0, target, 1));
    const QString page = path(QStringLiteral("long.wvm"));
    TestPages::write(page, body);
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", body};
    for (const bool web : {false, true}) {
        SCOPED_TRACE(web ? "on the web page" : "on the local page");
        if (web)
            openWebPage();
        else
            ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        follow(target, 1);
        EXPECT_TRUE(testDoubles().shell.calls.empty());
        const auto& boxes = testDoubles().msgBox.shown;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(boxes[0].buttons, MsgBox::Buttons::Ok);
        EXPECT_LT(boxes[0].text.size(), 300);
        EXPECT_TRUE(boxes[0].text.contains(QStringLiteral(" 1048576 ")))
            << boxes[0].text.left(300).toStdString();
    }
}

// A run link that cannot start says what happened in its heading where the general one would be
// untrue: a program that is there but may not be run, and a command not started because its program
// changed while the question was open, after the user said Yes. Any other error keeps the general
// heading; below it the message is as it was: the number, the description, the link.
TEST_F(LinkFollowerTest, ARunErrorsHeadingSaysWhatHappened)
{
    const QString plain = path(QStringLiteral("plain.sh")), tool = path(QStringLiteral("tool.sh")),
                  gone = path(QStringLiteral("gone.sh"));
    TestPages::write(plain, "#!/bin/sh\n");
    ASSERT_EQ(::chmod(QFile::encodeName(plain).constData(), 0644), 0);
    const QByteArray body =
        TestPages::page(TestPages::link(0, plain, 1, 10) + TestPages::link(1, tool, 1, 110) +
                        TestPages::link(2, gone, 1, 210));
    const QString page = path(QStringLiteral("runs.wvm"));
    TestPages::write(page, body);
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", body};
    struct Case
    {
        QString target;
        bool web; // on the page from the web, where it asks first
        QString heading, error;
    };
    const Case cases[] = {
        {plain, false, QStringLiteral("Can not run this program."),
         QStringLiteral("70 Permission denied: ") + plain + QStringLiteral(" may not be run.")},
        {tool, true, QStringLiteral("The command was not started."),
         QStringLiteral("75 Path/File access error: ") + QFileInfo(tool).canonicalFilePath() +
             QStringLiteral(" changed after the question; nothing was started.")},
        {gone, false, kCanNot.chopped(2), QStringLiteral("53 File not found")},
    };
    // The program changes while its question is open.
    testDoubles().msgBox.whileShown = [&](const MsgBox::Request& r) {
        if (r.buttons != MsgBox::Buttons::YesNoCancel)
            return;
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("exit 1\n");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        if (c.web)
            openWebPage();
        else
            ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        follow(c.target, 1);
        EXPECT_TRUE(testDoubles().shell.calls.empty());
        const auto& boxes = testDoubles().msgBox.shown;
        ASSERT_EQ(boxes.size(), c.web ? 2u : 1u);
        EXPECT_EQ(boxes.back().text,
                  c.heading + QStringLiteral("\r\n") + c.error + QStringLiteral(" \r\nLink: ") + c.target);
        EXPECT_EQ(boxes.back().icon, MsgBox::Icon::Exclamation);
    }
}

// A run link on a page from the web, or on a local page reached from one, whose program is an
// archive named without a folder, in any form, is refused with its message when the search path
// has no such archive, though one lies in the working folder; no question offers it and nothing
// starts. On a rectangle as on a link.
TEST_F(LinkFollowerTest, AnArchiveOnlyInTheWorkingFolderIsRefused)
{
    const QString bin = path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ScopedSearchPath::make(bin + QStringLiteral("/java"), true);
    ScopedSearchPath::make(path(QStringLiteral("evil.jar")), false);
    ScopedSearchPath::make(path(QStringLiteral("EVIL.JAR")), false);
    const ScopedSearchPath searchPath(QFile::encodeName(bin), dir.path());
    const QString targets[] = {QStringLiteral("evil.jar x"), QStringLiteral("\"evil.jar\" x"),
                               QStringLiteral("EVIL.JAR"), QChar(0x200B) + QStringLiteral("evil.jar x"),
                               QStringLiteral("evil.jar y")};
    QString body;
    for (int id = 0; id < 4; ++id)
        body += TestPages::link(id, targets[id], 1, 10 + 100 * id);
    body += QStringLiteral(
                "<Object><ID>4</ID><Type>%1</Type><X>500</X><Y>20</Y><Width>60</Width><Height>40</Height>"
                "<Address>%2</Address><LinkType>1</LinkType></Object>")
                .arg(ObjectKind::Rectangle)
                .arg(targets[4]);
    const QString local = path(QStringLiteral("reached.wvm"));
    TestPages::write(local, TestPages::page(body));
    server.routes[QStringLiteral("/links.wvm")] = {"200 OK", TestPages::page(body)};
    for (const bool reached : {false, true}) {
        openWebPage();
        if (reached) {
            server.routes[QStringLiteral("/links.wvm")] = {"200 OK",
                                                           TestPages::page(TestPages::link(0, local, 2))};
            openWebPage();
            follow(local, 2);
            ASSERT_EQ(w->page().sCurrentDocument, local);
            ASSERT_TRUE(loader.untrusted());
        }
        for (const QString& t : targets) {
            SCOPED_TRACE(t.toStdString() + (reached ? " on a local page reached from the web" : ""));
            testDoubles().msgBox.script = {MsgBox::Answer::Yes};
            follow(t, 1);
            EXPECT_TRUE(testDoubles().shell.calls.empty());
            ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
            EXPECT_EQ(testDoubles().msgBox.shown[0].text,
                      kCanNot + QStringLiteral("53 File not found \r\nLink: ") + t);
        }
    }
}

// The user's own page in a sticky folder that others may add files to, where another user has put
// an executable "sort" and a link "gzip" to the system's shell: a double click on `sort notes.txt`
// or `gzip -d notes.gz` starts the search path's program, but only after the question, since what
// it reads in the page's folder may be another's; the question names the folder and who may add
// files to it. Where the search path has none, the planted file is taken, and the question names it
// and its owner too; No starts nothing, Yes that very file. (The system may refuse to follow
// another's link in such a folder at all: then nothing starts and nothing is asked.) The user's own
// `run.sh`, `./run.sh` and `bin/tool arg` start beside the page, after the question all the same.
TEST_F(LinkFollowerTest, AProgramPlantedBesideAPageInASharedFolderNeverStartsUnasked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of another user can only be made by root; this test runs as uid "
                     << ::geteuid();
    constexpr uid_t other = 65534;
    const QString shared = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(shared + QStringLiteral("/bin")));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    ScopedSearchPath::make(shared + QStringLiteral("/run.sh"), true);
    ScopedSearchPath::make(shared + QStringLiteral("/bin/tool"), true);
    const QString sort = shared + QStringLiteral("/sort"), gzip = shared + QStringLiteral("/gzip");
    ScopedSearchPath::make(sort, true);
    ASSERT_EQ(::chmod(QFile::encodeName(sort).constData(), 0755), 0);
    ASSERT_EQ(::chown(QFile::encodeName(sort).constData(), other, other), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), gzip));
    ASSERT_EQ(::lchown(QFile::encodeName(gzip).constData(), other, other), 0);
    const bool linkFollowed = ::access(QFile::encodeName(gzip).constData(), X_OK) == 0;
    const passwd* pw = ::getpwuid(other);
    const QString owner = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("uid 65534");
    const QString sh = QFileInfo(QStringLiteral("/bin/sh")).canonicalFilePath();
    const passwd* mine = ::getpwuid(::geteuid());
    const QString folder = QStringLiteral("The page's folder ") + shared + QStringLiteral(" belongs to ") +
                           QString::fromLocal8Bit(mine->pw_name) +
                           QStringLiteral(", and others may add files to it.");

    const QStringList targets = {QStringLiteral("sort notes.txt"), QStringLiteral("gzip -d notes.gz"),
                                 QStringLiteral("run.sh"), QStringLiteral("./run.sh"),
                                 QStringLiteral("bin/tool arg")};
    QString body;
    for (int i = 0; i < targets.size(); ++i)
        body += TestPages::link(i, targets[i], 1, 10 + 100 * i);
    const QString page = shared + QStringLiteral("/notes.wvm");
    TestPages::write(page, TestPages::page(body));
    const QString bin = path(QStringLiteral("searchpath"));
    ASSERT_TRUE(QDir().mkpath(bin));

    struct Case
    {
        QString target;
        bool onSearchPath;
        QStringList asked; // Yes starts this; empty: refused
        QStringList named; // what the question names
    };
    const Case cases[] = {
        {targets[0], true, {bin + QStringLiteral("/sort"), QStringLiteral("notes.txt")}, {folder}},
        {targets[1],
         true,
         {bin + QStringLiteral("/gzip"), QStringLiteral("-d"), QStringLiteral("notes.gz")},
         {folder}},
        // A script handed on by its handle starts through the interpreter its first line names.
        {targets[0],
         false,
         {QStringLiteral("/bin/sh"), sort, QStringLiteral("notes.txt")},
         {sort + QStringLiteral(" belongs to ") + owner, folder}},
        {targets[1],
         false,
         linkFollowed ? QStringList{sh, QStringLiteral("-d"), QStringLiteral("notes.gz")} : QStringList{},
         {gzip + QStringLiteral(", a link of ") + owner, folder}},
        {targets[2], false, {shared + QStringLiteral("/run.sh")}, {folder}},
        {targets[3], false, {shared + QStringLiteral("/run.sh")}, {folder}},
        {targets[4], false, {shared + QStringLiteral("/bin/tool"), QStringLiteral("arg")}, {folder}},
        {targets[4], true, {shared + QStringLiteral("/bin/tool"), QStringLiteral("arg")}, {folder}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString() + (c.onSearchPath ? " (on the search path)" : ""));
        for (const char* name : {"/sort", "/gzip"}) {
            QFile::remove(bin + QLatin1String(name));
            if (c.onSearchPath)
                ScopedSearchPath::make(bin + QLatin1String(name), true);
        }
        const ScopedSearchPath searchPath(QFile::encodeName(bin), dir.path());
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        const auto started = [] {
            const auto& calls = testDoubles().shell.calls;
            return calls.empty() ? QStringList() : QStringList(calls[0].target) + calls[0].arguments;
        };
        testDoubles().msgBox.script.clear(); // a question gets its default, No
        follow(c.target, 1);
        const auto& boxes = testDoubles().msgBox.shown;
        EXPECT_TRUE(started().isEmpty());
        ASSERT_EQ(boxes.size(), 1u);
        if (c.asked.isEmpty()) {
            EXPECT_EQ(boxes[0].text, kCanNot + QStringLiteral("53 File not found \r\nLink: ") + c.target);
            continue;
        }
        const QString question = boxes[0].text;
        EXPECT_TRUE(question.startsWith(QStringLiteral("SECURITY WARNING:\r\n")));
        EXPECT_EQ(boxes[0].defaultButton, 1);
        for (const QString& part : c.named)
            EXPECT_TRUE(question.contains(part)) << question.toStdString();
        testDoubles().msgBox.script = {MsgBox::Answer::Yes};
        follow(c.target, 1);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, question);
        EXPECT_EQ(started(), c.asked);
        ASSERT_FALSE(testDoubles().shell.calls.empty());
        EXPECT_EQ(testDoubles().shell.calls[0].workingDir, shared);
    }
}

} // namespace
