#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "PlaneTestSupport.h"

#include "mainwin/DrawPlane.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageMediator.h"
#include "mainwin/frmOpenError.h"

#include "files/LocalFs.h"
#include "lines/Flow.h"
#include "render/FileIcons.h"
#include "selection/Select.h"

#include "support/SearchPath.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class FolderMapsTest : public LoadingWindow
{
protected:
    FolderMaps& maps = w->maps();

    QString map() const { return path(FolderMaps::kFolderMapName); }
    void touch(const QString& name) const { TestPages::write(path(name), "x"); }
    QStringList sortedTargets() const
    {
        QStringList t = linkTargets(w->ObjectStorage());
        t.sort();
        return t;
    }
    int selected() const { return w->SelectStorage()->GetNumberOfSelectedObjects(); }
    std::vector<ObjectPos> positions() const
    {
        std::vector<ObjectPos> out;
        for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i)
            if (w->ObjectStorage().Slot(i).State == SlotState::Live)
                out.push_back(w->ObjectStorage().Slot(i).Obj.Pos);
        return out;
    }
    // Empty files under names given as their bytes, which Qt cannot spell every one of; the folder
    // is emptied of them by their bytes when the guard given back goes.
    [[nodiscard]] auto filesNamed(const QList<QByteArray>& names) const
    {
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        for (const QByteArray& n : names) {
            const int fd = ::open((folder + n).constData(), O_CREAT | O_WRONLY, 0644);
            EXPECT_GE(fd, 0) << n.toStdString();
            if (fd >= 0)
                ::close(fd);
        }
        return qScopeGuard([folder, names] {
            for (const QByteArray& n : names)
                ::unlink((folder + n).constData());
        });
    }
    QByteArray mapBytes() const
    {
        QFile f(map());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(FolderMapsTest, ResolvesFoldersToTheirMaps)
{
    QString folder, file;
    EXPECT_EQ(maps.ResolveFolderMap(path(QStringLiteral("none")), folder, file), FolderMaps::NotApplicable);
    EXPECT_EQ(maps.ResolveFolderMap(QStringLiteral("http://example.com/zenLattice.wvm"), folder, file),
              FolderMaps::NotApplicable);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_EQ(maps.ResolveFolderMap(dir.path(), folder, file), FolderMaps::Created);
    EXPECT_EQ(file, map());
    EXPECT_EQ(folder, dir.path() + QLatin1Char('/'));
    // With or without the closing separator: the same map, found now.
    for (const QString& p : {dir.path(), dir.path() + QLatin1Char('/')}) {
        file.clear();
        EXPECT_EQ(maps.ResolveFolderMap(p, folder, file), FolderMaps::Existing);
        EXPECT_EQ(file, map());
    }
    // A map named directly is made in its own place; the folder is not given then.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    folder = QStringLiteral("unchanged");
    const QString sub = path(QStringLiteral("sub/zenLattice.wvm"));
    EXPECT_EQ(maps.ResolveFolderMap(sub, folder, file), FolderMaps::Created);
    EXPECT_EQ(folder, QStringLiteral("unchanged"));
    EXPECT_TRUE(QFile::exists(sub));
    // Not allowed to write: an existing map is found, none is made.
    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    EXPECT_EQ(maps.ResolveFolderMap(path(QStringLiteral("ro")), folder, file, false),
              FolderMaps::NotApplicable);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("ro/zenLattice.wvm"))));
    EXPECT_EQ(maps.ResolveFolderMap(dir.path(), folder, file, false), FolderMaps::Existing);
    // Without the template nothing can be made.
    maps.templateFile = path(QStringLiteral("no-template.xml"));
    EXPECT_EQ(maps.ResolveFolderMap(path(QStringLiteral("ro")), folder, file), FolderMaps::CannotMake);
}

TEST_F(FolderMapsTest, AFolderBecomesItsMapFoundAgainAndKeptUpToDate)
{
    for (const char* n : {"b.txt", "Setup.exe", "Setup.EXE", "x.url", ".lnk"})
        touch(QString::fromLatin1(n));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    // A Stop given earlier does not cut the generation short.
    loader.mnuStop_Click();
    ASSERT_TRUE(loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->page().sCurrentDocument, map());
    EXPECT_EQ(sortedTargets(), QStringList({".lnk", "Setup.EXE", "Setup.exe", "b.txt", "sub", "x.url"}));
    QStringList texts;
    for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i)
        if (w->ObjectStorage().Slot(i).State == SlotState::Live)
            texts << w->ObjectStorage().Slot(i).Text;
    texts.sort();
    EXPECT_EQ(texts, QStringList({".lnk", "Setup", "Setup.EXE", "b.txt", "sub", "x"}));
    EXPECT_EQ(selected(), 0); // a new map's links are not selected
    // Saved quietly: the file holds the links, the page is not changed.
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_EQ(w->state().iActiveTool, 0);

    // Found again: nothing new, nothing written.
    const QDateTime saved = QFileInfo(map()).lastModified();
    ASSERT_TRUE(loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 6);
    EXPECT_EQ(QFileInfo(map()).lastModified(), saved);

    // A new entry comes in selected at the top left and is saved; a vanished one goes, and the user
    // is told.
    touch(QStringLiteral("new.txt"));
    QFile::remove(path(QStringLiteral("b.txt")));
    ASSERT_TRUE(loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(sortedTargets(), QStringList({".lnk", "Setup.EXE", "Setup.exe", "new.txt", "sub", "x.url"}));
    EXPECT_EQ(selected(), 1);
    for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i)
        if (w->ObjectStorage().Slot(i).LinkInfo.Target == QLatin1String("new.txt")) {
            EXPECT_LT(w->ObjectStorage().Slot(i).Obj.Pos.Top, PageMediator::LinkIconHeight() / 2);
        }
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(
        testDoubles().msgBox.shown[0].text,
        QStringLiteral("1 link to a missing file or folder was removed from this folder map.\r\nb.txt"));
    EXPECT_FALSE(w->page().isModified());
    ASSERT_TRUE(w->page().ReadMapPageXml(map(), QString(), false));
    EXPECT_EQ(sortedTargets(), QStringList({".lnk", "Setup.EXE", "Setup.exe", "new.txt", "sub", "x.url"}));
}

TEST_F(FolderMapsTest, CleanUpRemovesOnlyWhatIsGoneAndCountsIt)
{
    touch(QStringLiteral("keep.txt"));
    const QString body = TestPages::link(0, QStringLiteral("keep.txt"), 2) +
                         TestPages::link(1, QStringLiteral("gone1.txt"), 2, 200) +
                         TestPages::link(2, path(QStringLiteral("gone2.txt")), 2, 400) +
                         TestPages::link(3, QStringLiteral("gone-with-line.txt"), 2, 600) +
                         TestPages::link(4, QStringLiteral("C:\\Maps\\offline.txt"), 2, 800) +
                         TestPages::link(5, QStringLiteral("\\\\server\\share\\x.txt"), 2, 1000) +
                         TestPages::link(6, QStringLiteral("http://example.com/x"), 2, 1200) +
                         TestPages::link(7, QStringLiteral("mailto:a@example.com"), 2, 1400) +
                         QStringLiteral("<Line><srcID>3</srcID><dstID>0</dstID></Line>");
    TestPages::write(map(), TestPages::page(body));
    ASSERT_TRUE(loader.LoadAddress(map(), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text,
              QStringLiteral("2 links to missing files or folders were removed from this folder map.\r\n"
                             "gone1.txt\r\n") +
                  path(QStringLiteral("gone2.txt")));
    // Links whose place cannot be reached here, and one a line ends at, stay.
    EXPECT_EQ(sortedTargets(),
              QStringList({"C:\\Maps\\offline.txt", "\\\\server\\share\\x.txt", "gone-with-line.txt",
                           "http://example.com/x", "keep.txt", "mailto:a@example.com"}));
    ASSERT_TRUE(w->page().ReadMapPageXml(map(), QString(), false));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 6);

    // Another page with broken links: only marked.
    const QString other = path(QStringLiteral("other.wvm"));
    TestPages::write(other, TestPages::page(TestPages::link(0, QStringLiteral("gone1.txt"), 2)));
    testDoubles().msgBox.reset();
    ASSERT_TRUE(loader.LoadAddress(other, PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 1);
    EXPECT_TRUE(w->ObjectStorage().Slot(0).LinkInfo.Broken);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

// Each link removed from a folder map is named below the count, one a line, as the page showed it:
// its text and its target, the target alone where it showed no text, the text alone where the two
// read the same; a text of several lines on one line, and nothing hidden in it. So the user can put
// it back.
TEST_F(FolderMapsTest, TheRemovedLinksAreNamedAsThePageShowedThem)
{
    struct Case
    {
        QString target, text;
        QString named; // its line in the message
    };
    const QString far = path(QStringLiteral("old/notes.txt"));
    const Case cases[] = {
        {QStringLiteral("report.txt"), QStringLiteral("Quarterly report"),
         QStringLiteral("Quarterly report (report.txt)")},
        {far, QStringLiteral("notes.txt"), QStringLiteral("notes.txt (") + far + QLatin1Char(')')},
        {QStringLiteral("plain.txt"), QStringLiteral("plain.txt"), QStringLiteral("plain.txt")},
        {QStringLiteral("untitled.txt"), QString(), QStringLiteral("untitled.txt")},
        {QStringLiteral("two.txt"), QStringLiteral("First\r\nsecond"),
         QStringLiteral("First second (two.txt)")},
        {QStringLiteral("tab.txt"), QStringLiteral("a\tb"), QStringLiteral("a<TAB>b (tab.txt)")},
    };
    touch(QStringLiteral("kept.txt"));
    QString body = TestPages::link(0, QStringLiteral("kept.txt"), 2, 10, QStringLiteral("Kept"));
    for (int i = 0; i < int(std::size(cases)); ++i)
        body += TestPages::link(i + 1, cases[i].target, 2, 200 * (i + 1), cases[i].text);
    TestPages::write(map(), TestPages::page(body));
    ASSERT_TRUE(loader.LoadAddress(map(), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const MsgBox::Request& box = testDoubles().msgBox.shown[0];
    QStringList expected = {QStringLiteral("%1 links to missing files or folders were removed from this "
                                           "folder map.")
                                .arg(std::size(cases))};
    for (const Case& c : cases)
        expected << c.named;
    EXPECT_EQ(box.text.split(QStringLiteral("\r\n")), expected);
    EXPECT_EQ(box.icon, MsgBox::Icon::Information);
    EXPECT_EQ(sortedTargets(), QStringList({"kept.txt"}));
}

// Of many links removed, the first twenty are named and the rest counted: every link is gone all
// the same.
TEST_F(FolderMapsTest, ManyRemovedLinksAreNamedUpToTwentyAndCounted)
{
    for (const int count : {20, 21, 300}) {
        SCOPED_TRACE(count);
        QString body;
        for (int i = 0; i < count; ++i)
            body += TestPages::link(i, QStringLiteral("gone%1.txt").arg(i), 2, 10 + 200 * i);
        TestPages::write(map(), TestPages::page(body));
        testDoubles().msgBox.reset();
        ASSERT_TRUE(loader.LoadAddress(map(), PageTrust::Trusted, FolderMaps::NotApplicable));
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        QStringList expected = {
            QStringLiteral("%1 links to missing files or folders were removed from this folder map.")
                .arg(count)};
        for (int i = 0; i < std::min(count, 20); ++i)
            expected << QStringLiteral("gone%1.txt").arg(i);
        if (count > 20)
            expected << QStringLiteral("and %1 more.").arg(count - 20);
        EXPECT_EQ(testDoubles().msgBox.shown[0].text.split(QStringLiteral("\r\n")), expected);
        EXPECT_TRUE(sortedTargets().isEmpty());
    }
}

// A run link's text is a command: it stays on the map while its program is found as following it
// finds it (the search path, else beside the page), whatever its arguments, and goes only when its
// program is found nowhere. The same links on another page are marked the same way, each showing
// its program's icon.
TEST_F(FolderMapsTest, RunLinksStayWhileTheirProgramIsFound)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    ScopedSearchPath::make(bin.filePath(QStringLiteral("make")), true);
    const ScopedSearchPath searchPath(QFile::encodeName(bin.path()), dir.path());
    ScopedSearchPath::make(path(QStringLiteral("hello.sh")), true);
    struct Case
    {
        QString link;
        int type; // run, or run without its icon
        bool kept;
        QString icon; // the file whose icon it shows
    };
    const QString make = bin.filePath(QStringLiteral("make")), hello = path(QStringLiteral("hello.sh"));
    const Case cases[] = {
        {QStringLiteral("make hello X=1"), 1, true, make},
        {QStringLiteral("./hello.sh a b"), 5, true, hello},
        {QStringLiteral("make"), 1, true, make},
        {QStringLiteral("hello.sh --all"), 1, true, hello},
        {make + QStringLiteral(" hello"), 5, true, make},
        {QStringLiteral("nowhere-to-be-found -x file.txt"), 1, false,
         path(QStringLiteral("nowhere-to-be-found"))},
        {QStringLiteral("./gone.sh a"), 5, false, path(QStringLiteral("gone.sh"))},
    };
    QString body;
    for (int i = 0; i < int(std::size(cases)); ++i)
        body += TestPages::link(i, cases[i].link, cases[i].type, 200 * i);
    TestPages::write(map(), TestPages::page(body));
    ASSERT_TRUE(loader.LoadAddress(map(), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text,
              QStringLiteral("2 links to missing files or folders were removed from this folder map.\r\n"
                             "nowhere-to-be-found -x file.txt\r\n./gone.sh a"));
    // The map gets the folder's own new entry too.
    QStringList kept = {QStringLiteral("hello.sh")}, marked;
    for (const Case& c : cases)
        if (c.kept)
            kept << c.link;
    kept.sort();
    EXPECT_EQ(sortedTargets(), kept);

    const QString other = path(QStringLiteral("other.wvm"));
    TestPages::write(other, TestPages::page(body));
    ASSERT_TRUE(loader.LoadAddress(other, PageTrust::Trusted, FolderMaps::NotApplicable));
    const Objects& objects = w->ObjectStorage();
    ASSERT_EQ(objects.GetNumberOfObjects(), int(std::size(cases)));
    for (int i = 0; i < objects.SlotCount(); ++i) {
        const ObjectRecord& r = objects.Slot(i);
        if (r.State != SlotState::Live)
            continue;
        if (r.LinkInfo.Broken)
            marked << r.LinkInfo.Target;
        const auto c = std::find_if(std::begin(cases), std::end(cases),
                                    [&](const Case& c) { return c.link == r.LinkInfo.Target; });
        ASSERT_NE(c, std::end(cases));
        EXPECT_EQ(objects.LinkIconPath(r.LinkInfo), c->icon) << c->link.toStdString();
    }
    marked.sort();
    EXPECT_EQ(marked, QStringList({QStringLiteral("./gone.sh a"),
                                   QStringLiteral("nowhere-to-be-found -x file.txt")}));
}

TEST_F(FolderMapsTest, NoMapIsMadeInBrowserModeAndAFailedOneFallsBackToTheHomePage)
{
    TestPages::write(path(QStringLiteral("page.wvm")), TestPages::page());
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    w->options().AlwaysBrowserMode = true;
    ASSERT_TRUE(
        loader.LoadAddress(path(QStringLiteral("page.wvm")), PageTrust::Trusted, FolderMaps::NotApplicable));
    w->browserMode().SetBrowserMode(true);
    EXPECT_FALSE(
        loader.LoadAddress(path(QStringLiteral("sub")), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("sub/zenLattice.wvm"))));
    ASSERT_NE(frmOpenError::current(), nullptr);
    EXPECT_EQ(frmOpenError::current()->lblAddress()->text(), path(QStringLiteral("sub")));

    w->options().AlwaysBrowserMode = false;
    w->browserMode().SetBrowserMode(false);
    maps.templateFile = path(QStringLiteral("no-template.xml"));
    testDoubles().shell.reset();
    EXPECT_FALSE(
        loader.LoadAddress(path(QStringLiteral("sub")), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(testDoubles().shell.calls.size(), 1u);
    EXPECT_EQ(testDoubles().shell.calls[0].kind, QStringLiteral("explore"));
    EXPECT_EQ(testDoubles().shell.calls[0].target, path(QStringLiteral("sub")));
    ASSERT_NE(frmOpenError::current(), nullptr);
    EXPECT_EQ(frmOpenError::current()->lblAddress()->text(), GeneralOptions::GetDefaultHomePagePath());
}

// F5 lays an untouched map out afresh (here one that gained two entries since it was made); the
// layout is written back at once, as the map's other updates are, so a second F5 (or leaving the
// page) has no changes to ask about.
TEST_F(FolderMapsTest, RefreshLaysOutAnUntouchedMapAfresh)
{
    for (const char* n : {"a.txt", "b.txt", "c.txt", "d.txt"})
        touch(QString::fromLatin1(n));
    ASSERT_TRUE(w->navigation().NavigateTo(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(w->page().sCurrentDocument, map());
    ASSERT_EQ(positions().size(), 4u);
    ASSERT_TRUE(FocusKeys::activate(*w));
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(600, 400));
    touch(QStringLiteral("e.txt"));
    touch(QStringLiteral("f.txt"));
    const auto tops = [&] {
        QSet<int> t;
        for (const ObjectPos& p : positions())
            t.insert(p.Top);
        return t.size();
    };

    FocusKeys::click(Qt::Key_F5);
    ASSERT_EQ(positions().size(), 6u);
    // The two rows (the made map's and the added entries') are one row now.
    EXPECT_EQ(tops(), 1);
    const std::vector<ObjectPos> arranged = positions();
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    const QByteArray arrangedBytes = mapBytes();
    FocusKeys::click(Qt::Key_F5);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_FALSE(w->page().isModified());
    EXPECT_EQ(positions(), arranged);
    EXPECT_EQ(mapBytes(), arrangedBytes);
}

// Once the user has placed links and saved, F5 keeps every place, also when two links swapped
// places on the grid the map was made on: it only adds new entries and drops gone ones, and
// writes the map only when it did.
TEST_F(FolderMapsTest, RefreshKeepsTheLinksWhereTheUserPlacedThem)
{
    // Each link's place in whole pixels, as the page keeps it, by its address.
    const auto places = [&] {
        QHash<QString, QRect> out;
        for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i) {
            const ObjectRecord& r = w->ObjectStorage().Slot(i);
            if (r.State == SlotState::Live)
                out.insert(r.LinkInfo.Target,
                           QRect(qRound(r.Obj.Pos.Left / 15.0), qRound(r.Obj.Pos.Top / 15.0),
                                 qRound(r.Obj.Pos.Width / 15.0), qRound(r.Obj.Pos.Height / 15.0)));
        }
        return out;
    };
    // The user drags a link by its middle and lets it go at the pixel given.
    const auto dragLink = [&](const QString& target, QPoint to) {
        dragOnPlane(*w, places().value(target).center(), to);
    };
    const auto bytesOf = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    struct Arrangement
    {
        const char* name;
        bool swapOnTheGrid; // else one link is put elsewhere
    };
    ASSERT_TRUE(FocusKeys::activate(*w));
    for (const Arrangement& c : {Arrangement{"moved", false}, Arrangement{"swapped", true}}) {
        SCOPED_TRACE(c.name);
        testDoubles().msgBox.reset();
        const QString folder = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(c.name)));
        // Two rows: the second lines the columns up, so a link let go near a cell settles on it.
        for (char n = 'a'; n <= 'n'; ++n)
            TestPages::write(folder + QLatin1Char('/') + QLatin1Char(n), "x");
        ASSERT_TRUE(w->navigation().NavigateTo(folder, PageTrust::Trusted, FolderMaps::NotApplicable));
        const QString file = folder + QLatin1Char('/') + FolderMaps::kFolderMapName;
        ASSERT_EQ(w->page().sCurrentDocument, file);
        const QHash<QString, QRect> made = places();
        // The first two links of the top row.
        QStringList byPlace = made.keys();
        std::sort(byPlace.begin(), byPlace.end(), [&](const QString& x, const QString& y) {
            return std::pair(made[x].top(), made[x].left()) < std::pair(made[y].top(), made[y].left());
        });
        const QString first = byPlace[0], second = byPlace[1];
        if (c.swapOnTheGrid) {
            dragLink(first, QPoint(450, 330));
            dragLink(second, made[first].center());
            dragLink(first, made[second].center());
            ASSERT_EQ(places().value(first), made[second]);
            ASSERT_EQ(places().value(second), made[first]);
        } else {
            dragLink(first, QPoint(450, 330));
            ASSERT_NE(places().value(first), made[first]);
        }
        const QHash<QString, QRect> placed = places();
        w->items().mnuSave->trigger(); // File > Save
        ASSERT_FALSE(w->page().isModified());
        const QByteArray saved = bytesOf(file);

        FocusKeys::click(Qt::Key_F5);
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(places(), placed);
        EXPECT_EQ(bytesOf(file), saved);

        // The folder changes: the new entry comes, the gone one goes, the others stay where they
        // are, and the map is written.
        TestPages::write(folder + QStringLiteral("/new"), "x");
        const QString gone = byPlace.back();
        ASSERT_TRUE(QFile::remove(folder + QLatin1Char('/') + gone));
        FocusKeys::click(Qt::Key_F5);
        EXPECT_FALSE(w->page().isModified());
        QHash<QString, QRect> kept = placed;
        kept.remove(gone);
        const auto withoutNew = [&] {
            QHash<QString, QRect> now = places();
            EXPECT_EQ(now.take(QStringLiteral("new")).size(), made[first].size());
            return now;
        };
        EXPECT_EQ(withoutNew(), kept);
        // So it is on disk.
        ASSERT_TRUE(w->page().ReadMapPageXml(file, QString(), false));
        EXPECT_EQ(withoutNew(), kept);
    }
}

// A name may hold a line feed or a carriage return of its own: its label shows the name as it
// is, also once the map has been read again.
TEST_F(FolderMapsTest, ALineBreakInANameStaysTheNamesOwnInItsLabel)
{
    const auto removeFiles = filesNamed({"line\nbreak", "carriage\rreturn"});
    const auto labels = [&] {
        QStringList out;
        for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i)
            if (w->ObjectStorage().Slot(i).State == SlotState::Live)
                out << w->ObjectStorage().Slot(i).Text;
        out.sort();
        return out;
    };
    const QStringList named = {QStringLiteral("carriage\rreturn"), QStringLiteral("line\nbreak")};
    ASSERT_TRUE(w->navigation().NavigateTo(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(labels(), named);
    ASSERT_TRUE(FocusKeys::activate(*w));
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(600, 400));
    FocusKeys::click(Qt::Key_F5);
    EXPECT_EQ(labels(), named);
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

TEST_F(FolderMapsTest, AStopGivenBeforeLinkCreationDoesNotCutItShort)
{
    w->page().bStopLoading = true;
    maps.CreateLinksToFiles({path(QStringLiteral("a")), path(QStringLiteral("b")), path(QStringLiteral("c"))},
                            780, 2000, false, false);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 3);
    FolderMaps::busyPointer(false);
    w->busy().EnableUserInterface(true);
}

TEST_F(FolderMapsTest, ManyEntriesAreLaidOutWideFromEightySix)
{
    for (int n : {85, 86}) {
        QTemporaryDir d;
        for (int i = 0; i < n; ++i)
            TestPages::write(d.filePath(QStringLiteral("f%1").arg(i)), "x");
        ASSERT_TRUE(loader.LoadAddress(d.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
        EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), n);
        int right = 0;
        for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i)
            if (w->ObjectStorage().Slot(i).State == SlotState::Live)
                right = std::max(right, w->ObjectStorage().Slot(i).Obj.Pos.Left);
        // Without wide positioning a row ends about half way across the page.
        if (n == 85)
            EXPECT_LT(right, MainWinState::PlaneWidth / 2 + 1500);
        else
            EXPECT_GT(right, MainWinState::PlaneWidth / 2 + 1500);
    }
}

// A backslash in a name of this system is part of the name, and a name that is not UTF-8 shows as
// text: the folder map names each entry as it is, draws its file's icon, opens exactly that file
// and keeps it on F5.
TEST_F(FolderMapsTest, NamesWithBackslashesOrStrayBytesAreShownOpenedAndKept)
{
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QList<QByteArray> names = {"back\\slash.txt", "ok.txt", "caf\xe9.txt"};
    const auto removeFiles = filesNamed(names);
    ASSERT_TRUE(w->navigation().NavigateTo(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(w->page().sCurrentDocument, map());
    Objects& store = w->ObjectStorage();
    const auto live = [&] {
        std::vector<int> out;
        for (int i = 0; i < store.SlotCount(); ++i)
            if (store.Slot(i).State == SlotState::Live)
                out.push_back(i);
        return out;
    };
    QStringList texts;
    for (int i : live()) {
        const ObjectRecord& r = store.Slot(i);
        texts << r.Text;
        EXPECT_FALSE(r.LinkInfo.Broken) << r.Text.toStdString();
        EXPECT_EQ(FileIcons::choose(store.LinkIconPath(r.LinkInfo.Target), false, false, false).kind,
                  FileIcons::Kind::FilePath)
            << r.Text.toStdString();
    }
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("back\\slash.txt"), QStringLiteral("caf\uFFFD.txt"),
                                  QStringLiteral("ok.txt")}));

    ASSERT_TRUE(FocusKeys::activate(*w));
    QTest::mouseClick(w->drawPlane(), Qt::LeftButton, {}, QPoint(600, 400));
    FocusKeys::click(Qt::Key_F5);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    ASSERT_EQ(live().size(), 3u);

    QSet<QByteArray> opened;
    for (int i : live()) {
        testDoubles().shell.reset();
        w->links().OpenObjectLink(i);
        ASSERT_EQ(testDoubles().shell.calls.size(), 1u) << store.Slot(i).Text.toStdString();
        const QByteArray url =
            QByteArray::fromPercentEncoding(QUrl(testDoubles().shell.calls[0].target).toEncoded());
        ASSERT_TRUE(url.startsWith("file://" + folder)) << url.toStdString();
        opened.insert(url.mid(7 + folder.size()));
    }
    EXPECT_EQ(opened, QSet<QByteArray>(names.begin(), names.end()));
}

// Names are outside input: whatever bytes they hold, the map keeps them and its links open them.
TEST_F(FolderMapsTest, OddNamesSaveReadBackAndOpenExactlyTheirFiles)
{
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    const QList<QByteArray> names = {
        "a<b",
        "a&b",
        "q\"uo'te",
        "line\nbreak",
        "tab\there",
        "a\x12"
        "b.txt",
        "vertical\x0btab",
        "nonchar\xef\xbf\xbf",
        "bad\xff\xfe-bytes",
        "\xee\xbe\x80pua",
        QByteArray(251, 'n') + ".txt",
        "notes.md",
        "www.x",
    };
    const auto removeFiles = filesNamed(names);
    ASSERT_TRUE(loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    const QStringList made = sortedTargets();
    ASSERT_EQ(made.size(), names.size());
    ASSERT_TRUE(w->page().ReadMapPageXml(map(), QString(), false));
    EXPECT_EQ(sortedTargets(), made);

    w->page().sCurrentDocument = map();
    QSet<QByteArray> openedNames;
    for (int i = 0; i < w->ObjectStorage().SlotCount(); ++i) {
        if (w->ObjectStorage().Slot(i).State != SlotState::Live)
            continue;
        testDoubles().shell.reset();
        testDoubles().msgBox.reset();
        w->links().OpenObjectLink(i);
        const QString target = w->ObjectStorage().Slot(i).LinkInfo.Target;
        ASSERT_EQ(testDoubles().shell.calls.size(), 1u) << target.toStdString();
        EXPECT_TRUE(testDoubles().msgBox.shown.empty()) << target.toStdString();
        const auto& call = testDoubles().shell.calls[0];
        EXPECT_EQ(call.kind, QStringLiteral("openUrl"));
        const QByteArray opened = QByteArray::fromPercentEncoding(QUrl(call.target).toEncoded());
        ASSERT_TRUE(opened.startsWith("file://" + folder)) << opened.toStdString();
        openedNames.insert(opened.mid(7 + folder.size()));
    }
    EXPECT_EQ(openedNames, QSet<QByteArray>(names.begin(), names.end()));
}

} // namespace
