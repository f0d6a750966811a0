#include "LoadingTestSupport.h"
#include "support/ReadLimit.h"

#include "mainwin/MapPageDocuments.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/frmOpenError.h"

#include "files/LocalFs.h"
#include "xml/XmlDocument.h"

#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LocalPageFilesTest : public LoadingWindow
{
protected:
    void SetUp() override
    {
        if (frmOpenError* n = frmOpenError::current())
            n->close();
    }
    // A page made through the bytes of its name.
    static void writePage(const QByteArray& file, const QString& title)
    {
        const QByteArray bytes = TestPages::page({}, title);
        const int fd = ::open(file.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0) << file.toStdString();
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    QByteArray bytesOf(const QString& name) const { return QFile::encodeName(path(name)); }
};

// Pipes and devices would block the window or never end; they, and files past the size limit, end
// in the Open Error notice with the reason, and the open page stays.
TEST_F(LocalPageFilesTest, NoFileOrATooLargeOneEndsInTheOpenErrorNoticeWithTheReason)
{
    TestPages::write(path(QStringLiteral("a.wvm")), TestPages::page({}, QStringLiteral("A")));
    ASSERT_TRUE(
        loader.LoadAddress(path(QStringLiteral("a.wvm")), PageTrust::Trusted, FolderMaps::NotApplicable));
    ASSERT_EQ(::mkfifo(bytesOf(QStringLiteral("pipe.wvm")).constData(), 0600), 0);
    {
        QFile sparse(path(QStringLiteral("huge.wvm")));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(3 * 1024 * 1024));
    }
    const FileLimit limit(1024 * 1024);
    struct Case
    {
        QString address;
        QString reason;
    };
    const Case cases[] = {
        {path(QStringLiteral("pipe.wvm")),
         QStringLiteral("This is a named pipe, not a file; only files are read.")},
        {QStringLiteral("file:///dev/zero"),
         QStringLiteral("This is a character device, not a file; only files are read.")},
        {path(QStringLiteral("huge.wvm")), QStringLiteral("The file is larger than 1 MB and was not read.")},
    };
    for (const Case& c : cases) {
        testDoubles().msgBox.reset();
        if (frmOpenError* n = frmOpenError::current())
            n->close();
        EXPECT_FALSE(loader.LoadAddress(c.address, PageTrust::Trusted, FolderMaps::NotApplicable))
            << c.address.toStdString();
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        const frmOpenError* notice = frmOpenError::current();
        ASSERT_NE(notice, nullptr) << c.address.toStdString();
        EXPECT_EQ(notice->lblReason()->text(), c.reason);
        EXPECT_TRUE(notice->lblReason()->isVisible());
        EXPECT_EQ(w->page().sCurrentDocument, path(QStringLiteral("a.wvm")));
        EXPECT_EQ(w->windowTitle(), QStringLiteral("A - zenLattice"));
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
    }
    // A page that is simply missing has no reason to give.
    EXPECT_FALSE(loader.LoadAddress(path(QStringLiteral("missing.wvm")), PageTrust::Trusted,
                                    FolderMaps::NotApplicable));
    ASSERT_NE(frmOpenError::current(), nullptr);
    EXPECT_FALSE(frmOpenError::current()->lblReason()->isVisible());
}

// A folder and a page whose names are not UTF-8 open as themselves: the folder gets its map, with
// a link that finds the page again, and the page opens under its own name.
TEST_F(LocalPageFilesTest, NamesThatAreNotUtf8OpenAsThemselvesAndGetTheirFolderMap)
{
    const QByteArray folder = bytesOf(QStringLiteral("maps")) + "\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const QByteArray page = folder + "/p\xfe.wvm";
    writePage(page, QStringLiteral("Odd"));

    const QString folderPath = LocalFs::decodeName(folder);
    ASSERT_TRUE(loader.LoadAddress(folderPath, PageTrust::Trusted, FolderMaps::NotApplicable));
    const QByteArray map = folder + '/' + FolderMaps::kFolderMapName.toUtf8();
    EXPECT_EQ(w->page().sCurrentDocument, LocalFs::decodeName(map));
    EXPECT_EQ(::access(map.constData(), R_OK), 0);
    EXPECT_EQ(linkTargets(w->ObjectStorage()), QStringList{LocalFs::decodeName("p\xfe.wvm")});
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_EQ(frmOpenError::current(), nullptr);

    // The map was written with the link: read again, it still holds it.
    ASSERT_TRUE(loader.LoadAddress(LocalFs::decodeName(map), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(linkTargets(w->ObjectStorage()), QStringList{LocalFs::decodeName("p\xfe.wvm")});

    ASSERT_TRUE(loader.LoadAddress(LocalFs::decodeName(page), PageTrust::Trusted, FolderMaps::NotApplicable));
    EXPECT_EQ(w->page().sCurrentDocument, LocalFs::decodeName(page));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Odd - zenLattice"));
    // Its date is known, so a change made elsewhere is noticed before a save.
    EXPECT_FALSE(w->page().sDocumentFileDate.isEmpty());
    EXPECT_EQ(frmOpenError::current(), nullptr);
    ::unlink(page.constData());
    ::unlink(map.constData());
    ::rmdir(folder.constData());
}

// A page whose name is not UTF-8, changed elsewhere since it was opened, is kept as its backup
// before the save replaces it.
TEST_F(LocalPageFilesTest, APageWhoseNameIsNotUtf8IsBackedUpAndSavedUnderItsOwnName)
{
    const QByteArray page = bytesOf(QStringLiteral("saved")) + "\xfe.wvm";
    writePage(page, QStringLiteral("Before"));
    ASSERT_TRUE(loader.LoadAddress(LocalFs::decodeName(page), PageTrust::Trusted, FolderMaps::NotApplicable));
    w->page().sDocumentFileDate = QStringLiteral("2001-01-01T00:00:00.000");
    w->page().PageGeneralData.Description = QStringLiteral("After");
    testDoubles().msgBox.reset();
    testDoubles().msgBox.script = {MsgBox::Answer::Yes};
    w->page().mnuSave_Click();
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_TRUE(testDoubles().msgBox.shown[0].text.startsWith(
        QStringLiteral("The file has been modified elsewhere.")));

    XmlDocument backup, saved;
    ASSERT_TRUE(backup.loadFile(LocalFs::decodeName(page + ".bak"))) << backup.parseError().toStdString();
    EXPECT_TRUE(backup.xml().contains(QStringLiteral("<Description>Before</Description>")));
    ASSERT_TRUE(saved.loadFile(LocalFs::decodeName(page))) << saved.parseError().toStdString();
    EXPECT_TRUE(saved.xml().contains(QStringLiteral("<Description>After</Description>")));
    ::unlink(page.constData());
    ::unlink((page + ".bak").constData());
}

// A file dropped on the toolbar opens as itself, whatever bytes its name holds.
TEST_F(LocalPageFilesTest, ADroppedFileWhoseNameIsNotUtf8OpensAsItself)
{
    const QByteArray page = bytesOf(QStringLiteral("drop")) + "\xfe.wvm";
    writePage(page, QStringLiteral("Dropped"));
    QMimeData data;
    data.setUrls({LocalFs::fileUrl(LocalFs::decodeName(page))});
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->picToolBar(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->picToolBar(), &drop);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->page().sCurrentDocument == LocalFs::decodeName(page); }, 5000));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Dropped - zenLattice"));
    ::unlink(page.constData());
}

// Blanks at the ends of a name are part of it: the folder map links exactly that file, and the next
// visit finds it there instead of removing the link as broken.
TEST_F(LocalPageFilesTest, NamesWithBlanksAtTheirEndsKeepTheirLinksInTheFolderMap)
{
    for (const char* n : {"end ", " lead", "plain"})
        TestPages::write(path(QString::fromLatin1(n)), "x");
    ASSERT_TRUE(loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    QStringList targets = linkTargets(w->ObjectStorage());
    targets.sort();
    const QStringList expected{path(QStringLiteral(" lead")), path(QStringLiteral("end ")),
                               QStringLiteral("plain")};
    QStringList sortedExpected = expected;
    sortedExpected.sort();
    EXPECT_EQ(targets, sortedExpected);

    testDoubles().msgBox.reset();
    ASSERT_TRUE(loader.LoadAddress(dir.path(), PageTrust::Trusted, FolderMaps::NotApplicable));
    targets = linkTargets(w->ObjectStorage());
    targets.sort();
    EXPECT_EQ(targets, sortedExpected);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

// A recent-files document of very many entries gives the menu its first ten addresses, each under
// its first spelling.
TEST(LocalSettingsFiles, AHugeRecentFilesDocumentGivesTheFirstTenAddresses)
{
    ScopedHome home;
    QByteArray body = "<?xml version=\"1.0\"?>\n<MostRecentlyUsed><AddressList>";
    QStringList expected;
    for (int i = 0; i < 10; ++i) {
        body += "<Address>/m/Page" + QByteArray::number(i) + ".wvm</Address>";
        body += "<Address>/m/page" + QByteArray::number(i) + ".wvm</Address>";
        expected << QStringLiteral("/m/Page%1.wvm").arg(i);
    }
    for (int i = 0; i < 200000; ++i)
        body += "<Address>/m/later" + QByteArray::number(i) + ".wvm</Address>";
    body += "</AddressList></MostRecentlyUsed>";
    TestPages::write(RecentFiles::fileName(), body);

    MainMenus menus;
    QMenuBar bar;
    menus.build(&bar);
    RecentFiles recent(menus);
    recent.LoadRecentFiles();
    EXPECT_EQ(recent.addresses(), expected);
}

} // namespace
