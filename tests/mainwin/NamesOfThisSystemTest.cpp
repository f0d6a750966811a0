#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/SearchPath.h"

#include "dialogs/frmSingleExport.h"
#include "files/LocalFs.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageOutput.h"
#include "mainwin/frmOpenError.h"
#include "platform/ModalRunner.h"
#include "platform/UntrustedLinks.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kOld = "<kept/>";

// A page's text as the writer puts it: UTF-16 after its mark.
QString pageText(const QString& file)
{
    const QByteArray bytes = fileBytes(file);
    if (!bytes.startsWith("\xFF\xFE"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// A folder "a" whose files the same names would reach, were the "\" in them a separator.
class NamesOfThisSystem : public LoadingWindow
{
protected:
    const QStringList kept = {QStringLiteral("a/b.wvm"), QStringLiteral("a/b.svg"), QStringLiteral("a/e.svg"),
                              QStringLiteral("a/n.wvm")};

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a")));
        for (const QString& name : kept)
            ASSERT_TRUE(putFileBytes(path(name), kOld));
        const QString page = path(QStringLiteral("open.wvm"));
        TestPages::write(page, TestPages::page(TestPages::link(0, QStringLiteral("elsewhere.wvm"), 2),
                                               QStringLiteral("Open")));
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_TRUE(FocusKeys::activate(*w));
        testDoubles().dialogs.reset();
        testDoubles().msgBox.reset();
    }
    void expectKept() const
    {
        for (const QString& name : kept)
            EXPECT_EQ(fileBytes(path(name)), kOld) << name.toStdString();
    }
};

// Save As, Export SVG and the new-page tool write the file whose name the user gave, a "\" in it
// part of the name; the files beside it that the name would reach with "\" read as a separator
// stay byte for byte. So does a later Save with its export.
TEST_F(NamesOfThisSystem, AGivenNameIsWrittenAsItStands)
{
    struct Case
    {
        const char* name;
        QString made;
        std::function<void(const QString&)> give;
    };
    const Case cases[] = {
        {"Save As", path(QStringLiteral("a\\b.wvm")),
         [&](const QString& made) {
             testDoubles().dialogs.saveFiles = {made};
             w->items().mnuSaveAs->trigger();
         }},
        {"Export SVG", path(QStringLiteral("a\\e.svg")),
         [&](const QString& made) {
             testDoubles().dialogs.saveFiles = {made};
             ModalRunner::Scope runner([&](QDialog& d) {
                 auto& e = dynamic_cast<frmSingleExport&>(d);
                 QTest::mouseClick(e.cmdBrowse, Qt::LeftButton);
                 EXPECT_EQ(e.fileName(), made);
                 QTest::mouseClick(e.cmdExport, Qt::LeftButton);
             });
             w->items().mnuExportSVG->trigger();
         }},
        {"new page", path(QStringLiteral("a\\n.wvm")),
         [&](const QString& made) {
             testDoubles().dialogs.saveFiles = {made};
             clickTool(*w, 7);
             dragOnPlane(*w, pixel(6000, 4500), pixel(6300, 4800));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.give(c.made);
        EXPECT_EQ(testDoubles().dialogs.calls, std::vector<QString>{QStringLiteral("saveFile")});
        testDoubles().dialogs.reset();
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_TRUE(QFileInfo(c.made).isFile());
        EXPECT_NE(fileBytes(c.made), kOld);
        expectKept();
    }
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("a\\b.wvm")));

    // Saved again under that name, with its SVG beside it.
    w->items().mnuAutoExportSVG->trigger();
    ASSERT_TRUE(w->items().mnuAutoExportSVG->isChecked());
    w->page().PageGeneralData.Description = QStringLiteral("Saved again");
    w->ObjectStorage().modified = true;
    w->items().mnuSave->trigger();
    EXPECT_TRUE(testDoubles().dialogs.calls.empty());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(pageText(path(QStringLiteral("a\\b.wvm"))).contains(QStringLiteral("Saved again")));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("a\\b.svg"))).isFile());
    expectKept();
}

// An address stored in a page reads "\" as a separator or as part of a name, whichever reading
// finds the whole path: beside a folder named "x\y" and a folder "x" holding "y", the link opens
// the one page there is, in either of them.
TEST(NamesInPages, ALinkOpensThePageThatExistsUnderEitherReading)
{
    for (const char* folder : {"x/y", "x\\y"}) {
        SCOPED_TRACE(folder);
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        auto w = startedWindow();
        const auto leave = qScopeGuard([&] { w->state().bStartupFailed = true; });
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x/y")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("x\\y")));
        TestPages::write(dir.filePath(QString::fromLatin1(folder) + QStringLiteral("/p.wvm")),
                         TestPages::page({}, QStringLiteral("Found")));
        const QString page = dir.filePath(QStringLiteral("links.wvm"));
        const QString target = dir.path() + QStringLiteral("/x\\y\\p.wvm");
        TestPages::write(page, TestPages::page(TestPages::link(0, target, 2)));
        ASSERT_TRUE(w->loader().LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_TRUE(FocusKeys::activate(*w));
        doubleClickOnPlane(*w, QPoint(50, 50));
        EXPECT_EQ(w->page().sCurrentDocument, target);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Found - zenLattice"));
        EXPECT_EQ(frmOpenError::current(), nullptr);
    }
}

// A page in a folder whose name holds a backslash ("a\b"), with files beside it, and with or without
// a folder "a" holding "b" whose files have the same names. The page's folder is a name of this
// system: only a link's own text may read a "\" as a separator, so every link names what stands
// beside the page, whatever the other folder holds.
class PageInABackslashFolder : public LoadingWindow, public ::testing::WithParamInterface<bool>
{
protected:
    QString page;
    const QStringList targets = {QStringLiteral("tool.sh"), QStringLiteral("notes.txt"),
                                 QStringLiteral("next.wvm"), QStringLiteral("x\\y.wvm"),
                                 QStringLiteral("gone.wvm")};
    // Run links, to a program beside the page.
    const QStringList runs = {QStringLiteral("run.sh"), QStringLiteral("./run.sh")};

    QString beside(const QString& name) const { return path(QStringLiteral("m/a\\b/") + name); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("m/a\\b")));
        ScopedSearchPath::make(beside(QStringLiteral("tool.sh")), true);
        ScopedSearchPath::make(beside(QStringLiteral("run.sh")), true);
        TestPages::write(beside(QStringLiteral("notes.txt")), "notes");
        TestPages::write(beside(QStringLiteral("next.wvm")), TestPages::page({}, QStringLiteral("Beside")));
        TestPages::write(beside(QStringLiteral("x\\y.wvm")),
                         TestPages::page({}, QStringLiteral("Backslashed")));
        if (GetParam()) {
            ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("m/a/b/x")));
            for (const char* name :
                 {"tool.sh", "notes.txt", "next.wvm", "x/y.wvm", "gone.wvm", "zenLattice.wvm"})
                TestPages::write(path(QStringLiteral("m/a/b/") + QLatin1String(name)),
                                 TestPages::page({}, QStringLiteral("Elsewhere")));
            ScopedSearchPath::make(path(QStringLiteral("m/a/b/run.sh")), true);
        }
        QString body;
        for (int i = 0; i < targets.size(); ++i)
            body += TestPages::link(i, targets[i], 2, 10 + 100 * i);
        for (int i = 0; i < runs.size(); ++i)
            body += TestPages::link(int(targets.size()) + i, runs[i], 1, 10 + 100 * int(targets.size() + i));
        page = beside(QStringLiteral("p.wvm"));
        TestPages::write(page, TestPages::page(body, QStringLiteral("Links")));
        testDoubles().shell.reset();
        testDoubles().msgBox.reset();
    }
    void load(PageTrust trust)
    {
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        ASSERT_TRUE(loader.LoadAddress(page, trust, FolderMaps::NotApplicable));
        ASSERT_EQ(w->page().sCurrentDocument, page);
        testDoubles().shell.reset();
        testDoubles().msgBox.reset();
    }
    const ObjectRecord& linkTo(const QString& target) const
    {
        const Objects& objects = w->ObjectStorage();
        for (int i = 0; i < objects.SlotCount(); ++i)
            if (objects.Slot(i).State == SlotState::Live && objects.Slot(i).LinkInfo.Target == target)
                return objects.Slot(i);
        ADD_FAILURE() << target.toStdString();
        return objects.Slot(0);
    }
    // What following the link did: the page loaded, what the shell was handed, a notice.
    QString follow(const QString& target)
    {
        w->mediator().followLink(linkTo(target).Obj);
        QStringList out;
        if (w->page().sCurrentDocument != page)
            out << QStringLiteral("load:") + w->page().sCurrentDocument + QLatin1Char(' ') +
                       w->page().PageGeneralData.Description;
        for (const auto& c : testDoubles().shell.calls)
            out << c.kind + QLatin1Char(':') + c.target +
                       (c.workingDir.isEmpty() ? QString() : QStringLiteral(" in ") + c.workingDir);
        if (const frmOpenError* n = frmOpenError::current())
            out << QStringLiteral("missing:") + n->lblAddress()->text();
        return out.join(QLatin1Char('|'));
    }
};

TEST_P(PageInABackslashFolder, LinksNameTheFilesBesideThePage)
{
    load(PageTrust::Trusted);
    // A run link's program starts in the page's folder.
    const QString inFolder = QStringLiteral(" in ") + path(QStringLiteral("m/a\\b"));
    const struct
    {
        QString target;
        QString outcome;
        QString file = {}; // beside the page; the target's name when empty
    } cases[] = {
        // An open link's program starts in the folder the program was started in.
        {QStringLiteral("tool.sh"), QStringLiteral("run:") + beside(QStringLiteral("tool.sh")) +
                                        QStringLiteral(" in ") + QDir::currentPath()},
        {QStringLiteral("notes.txt"),
         QStringLiteral("openUrl:") + LocalFs::fileUrl(beside(QStringLiteral("notes.txt"))).toString()},
        {QStringLiteral("next.wvm"),
         QStringLiteral("load:") + beside(QStringLiteral("next.wvm")) + QStringLiteral(" Beside")},
        {QStringLiteral("x\\y.wvm"),
         QStringLiteral("load:") + beside(QStringLiteral("x\\y.wvm")) + QStringLiteral(" Backslashed")},
        // Missing beside the page, it is missing, whatever stands in the other folder.
        {QStringLiteral("gone.wvm"), QStringLiteral("missing:") + beside(QStringLiteral("gone.wvm"))},
        {QStringLiteral("run.sh"), QStringLiteral("run:") + beside(QStringLiteral("run.sh")) + inFolder},
        {QStringLiteral("./run.sh"), QStringLiteral("run:") + beside(QStringLiteral("run.sh")) + inFolder,
         QStringLiteral("run.sh")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        load(PageTrust::Trusted);
        // Shown as it is: broken only where nothing stands beside the page, its icon the file's.
        const ObjectRecord& r = linkTo(c.target);
        EXPECT_EQ(r.LinkInfo.Broken, c.target == QLatin1String("gone.wvm"));
        EXPECT_EQ(w->ObjectStorage().LinkIconPath(c.target), beside(c.file.isEmpty() ? c.target : c.file));
        EXPECT_EQ(follow(c.target), c.outcome);
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    }
}

// On a page that is not trusted, the pages beside it open unasked, and only they.
TEST_P(PageInABackslashFolder, AnUntrustedPageOpensThePagesBesideIt)
{
    for (const char* name : {"next.wvm", "x\\y.wvm"}) {
        SCOPED_TRACE(name);
        load(PageTrust::Untrusted);
        const QString target = QString::fromLatin1(name);
        const UntrustedLinks::Decision d = UntrustedLinks::decide({target, true, false}, page, false);
        EXPECT_EQ(d.action, UntrustedLinks::Decision::Action::LoadPage);
        EXPECT_EQ(d.target, beside(target));
        EXPECT_TRUE(follow(target).startsWith(QStringLiteral("load:") + beside(target) + QLatin1Char(' ')));
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_TRUE(loader.untrusted());
    }
}

// The folder opens as a map of its own entries, made in it, whatever map the other folder has.
TEST_P(PageInABackslashFolder, TheFolderIsMappedInItself)
{
    ASSERT_TRUE(
        loader.LoadAddress(path(QStringLiteral("m/a\\b")), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->page().sCurrentDocument, beside(QStringLiteral("zenLattice.wvm")));
    EXPECT_TRUE(QFileInfo(beside(QStringLiteral("zenLattice.wvm"))).isFile());
    const QStringList linked = linkTargets(w->ObjectStorage());
    for (const char* name : {"tool.sh", "next.wvm", "x\\y.wvm", "p.wvm"}) {
        EXPECT_TRUE(linked.contains(QString::fromLatin1(name))) << name;
        EXPECT_FALSE(linkTo(QString::fromLatin1(name)).LinkInfo.Broken) << name;
    }
    // Opened again, it gets no second link to any entry.
    ASSERT_TRUE(
        loader.LoadAddress(path(QStringLiteral("m/a\\b")), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(linkTargets(w->ObjectStorage()).size(), linked.size());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

// Links of 100,000 backslashes, one relative and one absolute, on a page beside "sub/x.wvm": the
// page opens, has its links checked, is drawn, exported and followed, on the disk and from a web
// server. The reading of each address takes a bounded number of steps, however long it is.
class LinksOfManyBackslashes : public LoadingWindow
{
protected:
    LoopbackServer server;
    const QString backslashes = QString(100000, u'\\');
    QString relative, absolute, page;
    // The steps of the readings one operation may make of the page's two links: each reads them
    // once, and a reading takes at most 4,096 steps.
    static constexpr quint64 kSteps = 4 * 4096;

    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("sub")));
        TestPages::write(path(QStringLiteral("sub/x.wvm")), TestPages::page({}, QStringLiteral("Beside")));
        relative = QStringLiteral("sub") + backslashes + QStringLiteral("x.wvm");
        absolute = path(QStringLiteral("sub")) + backslashes + QStringLiteral("x.wvm");
        const QByteArray body =
            TestPages::page(TestPages::link(0, relative, 2, 10) + TestPages::link(1, absolute, 2, 110),
                            QStringLiteral("Links"));
        page = path(QStringLiteral("links.wvm"));
        TestPages::write(page, body);
        server.routes[QStringLiteral("/links.wvm")] = {"200 OK", body};
        testDoubles().shell.reset();
        testDoubles().msgBox.reset();
    }
    // Each step's readings take a bounded number of steps, and the step half a second of processor
    // time at most, even under the sanitizers. The loose guard counts processor time, which a busy
    // machine does not stretch: a machine five times slower passes, a reading that grows with the
    // square of the address's length does not.
    template <class F> void step(const char* what, F&& f)
    {
        SCOPED_TRACE(what);
        const quint64 steps = LocalFs::readingSteps();
        const std::clock_t cpu = std::clock();
        f();
        EXPECT_LE(LocalFs::readingSteps() - steps, kSteps);
        EXPECT_LT((std::clock() - cpu) * 1000 / CLOCKS_PER_SEC, 3000);
    }
    static QPoint centre(int n) { return QPoint(10 + 100 * n + 40, 10 + 35); }
};

TEST_F(LinksOfManyBackslashes, OnALocalPage)
{
    step("open and check", [&] {
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 2);
        for (int i = 0; i < 2; ++i) {
            const LinkData& link = w->ObjectStorage().Slot(i).LinkInfo;
            EXPECT_TRUE(link.Target == relative ? !link.Broken : link.Target == absolute);
        }
    });
    ASSERT_TRUE(FocusKeys::activate(*w));
    step("draw", [&] {
        w->drawPlane()->repaint();
        EXPECT_EQ(w->ObjectStorage().LinkIconPath(relative), path(QStringLiteral("sub/x.wvm")));
    });
    step("export", [&] {
        EXPECT_TRUE(w->output().ExportSVG(path(QStringLiteral("links.svg")), 0, 1));
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("links.svg"))).isFile());
    });
    // The relative link finds the page beside; the absolute one, read as a stored address, is too
    // long for the system and is said to be missing.
    step("follow the relative link", [&] {
        doubleClickOnPlane(*w, centre(0));
        EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("sub/x.wvm")));
        EXPECT_EQ(w->page().PageGeneralData.Description, QStringLiteral("Beside"));
    });
    ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
    step("follow the absolute link", [&] {
        doubleClickOnPlane(*w, centre(1));
        EXPECT_EQ(w->page().sCurrentDocument, page);
        const frmOpenError* notice = frmOpenError::current();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->lblAddress()->text().startsWith(path(QStringLiteral("sub\\\\\\"))));
    });
    EXPECT_TRUE(testDoubles().shell.calls.empty());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

// From the web only the absolute link names a file of this computer: it is asked about, and a No
// opens nothing.
TEST_F(LinksOfManyBackslashes, OnAPageFromTheWeb)
{
    step("open", [&] {
        LoadResult r(loader);
        loader.LoadAddress(server.url(QStringLiteral("/links.wvm")), PageTrust::Trusted,
                           FolderMaps::NotApplicable);
        ASSERT_TRUE(r.wait());
        ASSERT_TRUE(r.loaded);
        ASSERT_TRUE(loader.untrusted());
        ASSERT_EQ(w->ObjectStorage().GetNumberOfObjects(), 2);
    });
    ASSERT_TRUE(FocusKeys::activate(*w));
    step("draw", [&] { w->drawPlane()->repaint(); });
    step("follow", [&] {
        testDoubles().msgBox.script = {MsgBox::Answer::No};
        doubleClickOnPlane(*w, centre(1));
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(QStringLiteral("WWW SECURITY WARNING")));
        EXPECT_TRUE(testDoubles().msgBox.shown[0].text.contains(absolute));
        EXPECT_TRUE(testDoubles().shell.calls.empty());
        EXPECT_EQ(w->page().sCurrentDocument, server.url(QStringLiteral("/links.wvm")));
    });
}

// An address too complex to follow (a chain of 120 folders, each holding a name with a backslash,
// makes more readings than a reading may try) opens nothing in its place: typed or followed, the
// user is told so, with the address, and the page stays. A short chain through the same folders
// opens its page.
TEST_F(LoadingWindow, AnAddressTooComplexToFollowSaysSo)
{
    QString chain;
    QString folder = dir.path();
    for (int i = 0; i < 120; ++i) {
        const QString name = QStringLiteral("d%1").arg(i, 3, 10, QLatin1Char('0'));
        folder += QLatin1Char('/') + name;
        chain += name + QLatin1Char('\\');
        ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("x")));
        ASSERT_TRUE(putFileBytes(folder + QStringLiteral("/n\\o"), "odd"));
        TestPages::write(folder + QStringLiteral("/x/y.wvm"), TestPages::page({}, QStringLiteral("Other")));
    }
    TestPages::write(path(QStringLiteral("d000/x\\y.wvm")), TestPages::page({}, QStringLiteral("Near")));
    const QString far = chain + QStringLiteral("x\\y.wvm");
    const QString page = path(QStringLiteral("links.wvm"));
    const QString farProgram = chain + QStringLiteral("x\\tool arg");
    TestPages::write(page, TestPages::page(TestPages::link(0, far, 2, 10) +
                                               TestPages::link(1, QStringLiteral("d000\\x\\y.wvm"), 2, 110) +
                                               TestPages::link(2, farProgram, 1, 210),
                                           QStringLiteral("Links")));
    ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
    testDoubles().shell.reset();
    testDoubles().msgBox.reset();

    // Typed: the notice names the address and says why.
    const QString typed = dir.path() + QLatin1Char('\\') + far;
    EXPECT_FALSE(loader.LoadAddress(typed, PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->page().sCurrentDocument, page);
    const frmOpenError* notice = frmOpenError::current();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->lblAddress()->text().startsWith(dir.path() + QStringLiteral("\\d000\\d001")));
    EXPECT_EQ(notice->lblReason()->text(), QStringLiteral("The address is too complex to follow."));
    frmOpenError::current()->close();

    // Followed, as a link or as a run link's program: the link's own message, and nothing started
    // or opened; no other file (the page's folder) is named in its place.
    ASSERT_TRUE(FocusKeys::activate(*w));
    for (const auto& [x, link] : {std::pair{10, far}, std::pair{210, farProgram}}) {
        SCOPED_TRACE(x);
        testDoubles().msgBox.reset();
        doubleClickOnPlane(*w, QPoint(x + 40, 10 + 35));
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        EXPECT_EQ(testDoubles().msgBox.shown[0].text,
                  QStringLiteral("Can not open or run. Check the name of executable or link.\r\n"
                                 "The address is too complex to follow.\r\nLink: ") +
                      link);
        EXPECT_EQ(w->page().sCurrentDocument, page);
        EXPECT_TRUE(testDoubles().shell.calls.empty());
    }

    // The short chain opens the page it names.
    doubleClickOnPlane(*w, QPoint(10 + 140, 10 + 35));
    EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("d000/x\\y.wvm")));
    EXPECT_EQ(w->page().PageGeneralData.Description, QStringLiteral("Near"));
    EXPECT_EQ(testDoubles().msgBox.shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheOtherFolder, PageInABackslashFolder, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("OtherFolderThere")
                                               : std::string("NoOtherFolder");
                         });

} // namespace
