/*
 * Tests the saving of a map page through the shared DocumentsTest fixture: the bytes that are
 * written, what becomes of the file and its backup on disk, and which question or error box the
 * user gets. Most tests call openPage() to get a page with unsaved edits, set fields on docs,
 * options and the doubles, and then call WriteMapPageXml or one of its callers, such as
 * mnuSave_Click, SaveAs or AutoSaveOrAskSaveChanges. Outcomes are read from the return value, the
 * files, objects.modified, docs.sDocumentFileDate and the calls that the host, message box and
 * dialog doubles recorded. Answers for the boxes and dialogs must be in place before the save
 * starts, because it asks for them while it runs. The failure tests make the disk or folder refuse
 * the write and check that the old file is whole and the edits still count as unsaved.
 */
#include "DocumentsTestSupport.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/FullDisk.h"

#include "platform/frmAutoSave.h"

#include <QDateTime>
#include <QFileDevice>
#include <fcntl.h>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

using Answer = MsgBox::Answer;

// A message box double that lets a test act while a question is open.
class HookMsgBox : public MsgBox
{
public:
    // Must be set before the first question: calling an empty std::function throws
    // std::bad_function_call.
    std::function<Answer(const Request&)> answer;
    std::vector<Request> shown;
    Answer show(const Request& r) override
    {
        // Recorded before answering, so the answer function already counts its own question:
        // shown.size() is 1 during the first one.
        shown.push_back(r);
        return answer(r);
    }
};

// Moves the file's modification time to now plus the given seconds, so it differs from a date
// noted moments ago without waiting for the clock. A failed ASSERT here marks the test as failed
// but returns from this helper only; the calling test goes on.
void setModified(const QString& file, int secondsLater)
{
    // setFileTime needs an open file, and ReadWrite opens it without cutting its contents, which
    // WriteOnly would do.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(secondsLater), QFileDevice::FileModificationTime));
}

// Builds the exact question expected when the file on disk is not the one last read or saved. The
// date is the one on disk now, so callers fetch it after their last change to the file's time.
QString elsewhereText(const QString& file, const QString& date)
{
    return QStringLiteral(
               "The file has been modified elsewhere.\r\n\r\nWould you like to replace existing file"
               "\r\n\r\n") +
           file + QStringLiteral("\r\nmodified: ") + date +
           QStringLiteral(
               "\r\n\r\nwith your version?\r\n\r\n(NOT RECOMMENDED, backup will be created with bak "
               "extension)");
}

// A folder nobody may write into, also when the tests run as root.
class ReadOnlyFolder
{
public:
    // Takes the write permission away first and, if a file can still be created, as root can, sets
    // the immutable flag on the folder. A file system may refuse that flag too, so a test has to
    // check writable() before it relies on the folder being locked.
    explicit ReadOnlyFolder(const QString& path) : m_path(path)
    {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        if (!writable())
            return;
        // The flags are read and set through a descriptor, and a folder can be opened for reading
        // only.
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            // The flag is added to those just read, so other flags on the folder stay as they are.
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (fd >= 0)
            ::close(fd);
    }
    // Clears the immutable flag before restoring the permissions, because the mode of an immutable
    // folder can't be changed. Declare this object after the QTemporaryDir it locks: it is then
    // destroyed first, and the temporary folder can be deleted.
    ~ReadOnlyFolder()
    {
        if (m_immutable) {
            const int fd = ::open(m_path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
            int flags = 0;
            if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            }
            if (fd >= 0)
                ::close(fd);
        }
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Finds out by creating a file and removing it again, since permission bits say nothing about
    // what root may do.
    bool writable() const
    {
        QFile probe(m_path + QStringLiteral("/probe"));
        const bool ok = probe.open(QIODevice::WriteOnly);
        if (ok)
            probe.remove();
        return ok;
    }

private:
    QString m_path;
    // True only if this object managed to set the flag, so the destructor doesn't clear one it
    // didn't set.
    bool m_immutable = false;
};

// Decodes the bytes of a saved page, leaving out the two BOM bytes: 10 bytes give (10 - 2) / 2 = 4
// UTF-16 units. Without the BOM the result is empty, so a comparison with expected text fails.
QString utf16(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xFF\xFE"))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

// Pins the order and form of the parts at the head of the file, with field values that show which
// blanks are kept. The spaces around Description stay and a Handler of one space is written, while
// a blank DefaultFrameTarget and an empty GUID leave no element.
TEST_F(DocumentsTest, WrittenBytesOfASmallPage)
{
    openPage();
    MapPageGeneralData& g = docs.PageGeneralData;
    g.Description = QStringLiteral("  Title  ");
    g.UseDefaultBackground = false;
    // Red is the lowest byte: 0x030201 gives R = 0x01, G = 0x02 and B = 0x03, as the expected
    // element shows. Three different values would reveal a swapped order.
    g.PageBackColor = 0x030201;
    g.DefaultFrameTarget = QStringLiteral("  ");
    g.GUID = QString();
    g.Handler = QStringLiteral(" ");
    g.HandlerAction = -2;
    // Custom holds its own outer element and is well-formed XML, so it goes into the file as it
    // is, neither escaped nor wrapped in a second Custom element.
    g.Custom = QStringLiteral("<Custom><a/></Custom>");
    // Written as a processing instruction between the XML declaration and the root element.
    docs.StagingGeneralData.StyleSheet = QStringLiteral("type=\"text/xsl\" href=\"s.xsl\"");
    const QString file = path(QStringLiteral("small.wvm"));
    ASSERT_EQ(docs.WriteMapPageXml(file, false, false), MapPageDocuments::kWritten);

    const QByteArray bytes = readAll(file);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE")) << "UTF-16 little-endian with its BOM";
    const QString text = utf16(bytes);
    const QString head =
        QStringLiteral("<?xml version='1.0' encoding=\"UTF-16\"?>"
                       "<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>"
                       "<MapPage xmlns=\"") +
        MapPageSchema::kLocation +
        QStringLiteral("\"><General><Version>2.0</Version><Description>  Title  </Description>"
                       "<PageBackColor R=\"1\" G=\"2\" B=\"3\"/><Handler> </Handler><HandlerAction>-2"
                       "</HandlerAction><Custom><a/></Custom></General><Object>");
    EXPECT_EQ(text.left(head.size()), head);
    // The first Line has to come after the last closing Object tag, so all objects stand before
    // all lines. With no Line at all indexOf gives -1 and the check fails.
    const qsizetype lineAt = text.indexOf(QStringLiteral("<Line>"));
    EXPECT_GT(lineAt, text.lastIndexOf(QStringLiteral("</Object>")));
    EXPECT_EQ(text.count(QStringLiteral("<Object>")), 2);
    EXPECT_TRUE(text.endsWith(QStringLiteral("</Line></MapPage>")));
    EXPECT_FALSE(objects.modified);
    // The save notes the date its own write left on disk; otherwise the next save would take that
    // write for a change made elsewhere.
    EXPECT_EQ(docs.sDocumentFileDate, MapPageDocuments::GetFileDateLastModified(file));
}

// Each case compares the whole General element, so it also proves that fields left at their
// defaults write nothing. Text that isn't well-formed XML, such as "a < b", is escaped and put
// inside a Custom element instead of being copied as markup.
TEST_F(DocumentsTest, GeneralWriteConditions)
{
    struct Case
    {
        const char* name;
        std::function<void(MapPageGeneralData&)> set;
        QString general;
    };
    const std::vector<Case> cases = {
        {"default background, blank description",
         [](MapPageGeneralData& g) { g.Description = QStringLiteral("   "); },
         QStringLiteral("<General><Version>2.0</Version></General>")},
        {"numbers when not 0",
         [](MapPageGeneralData& g) {
             g.PicDisplay = 7;
             g.HandlerType = 1;
             // What counts is being different from 0, not being positive, so -1 is written as
             // well.
             g.HandlerAttributes = -1;
             g.BackPic = QStringLiteral(" p ");
         },
         QStringLiteral("<General><Version>2.0</Version><BackPic> p </BackPic><PicDisplay>7</PicDisplay>"
                        "<HandlerType>1</HandlerType><HandlerAttributes>-1</HandlerAttributes></General>")},
        {"custom text that is not XML", [](MapPageGeneralData& g) { g.Custom = QStringLiteral("a < b"); },
         QStringLiteral("<General><Version>2.0</Version><Custom>a &lt; b</Custom></General>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from defaults, so values set by the case before don't show up in this one.
        docs.PageGeneralData = MapPageGeneralData{};
        c.set(docs.PageGeneralData);
        QString xml;
        // With an empty file name and the copy argument true, the page's text is delivered in xml
        // and no file is needed.
        ASSERT_EQ(docs.WriteMapPageXml(QString(), false, true, &xml), MapPageDocuments::kWritten);
        EXPECT_TRUE(xml.contains(c.general)) << xml.toStdString();
    }
}

// Writes the page, reads it back and writes it again; equal bytes in both files mean that reading
// lost nothing the writer puts out. The snapshots then compare the page in memory as well.
TEST_F(DocumentsTest, ReadWriteReadChangesNothing)
{
    openPage();
    docs.PageGeneralData.Custom = QStringLiteral("<Custom><x a=\"1\">t</x></Custom>");
    docs.PageGeneralData.UseDefaultBackground = false;
    // Here R is 128, G is 255 and B is 0, so mixing up the colour bytes on either way would give
    // another value.
    docs.PageGeneralData.PageBackColor = 0x00FF80;
    docs.StagingGeneralData.StyleSheet = QStringLiteral("href=\"s.xsl\"");
    const QString first = path(QStringLiteral("first.wvm")), second = path(QStringLiteral("second.wvm"));
    ASSERT_EQ(docs.WriteMapPageXml(first, false, false), 0);
    // Must be taken before the read, which replaces the page in memory.
    const PageSnapshot written = snapshot();
    ASSERT_TRUE(docs.ReadMapPageXml(first, QString(), false));
    ASSERT_EQ(docs.WriteMapPageXml(second, false, false), 0);
    EXPECT_EQ(readAll(first), readAll(second));
    PageSnapshot reread = snapshot();
    EXPECT_EQ(reread.objects, written.objects);
    EXPECT_EQ(reread.lines.size(), written.lines.size());
    EXPECT_EQ(reread.page.Custom, written.page.Custom);
    EXPECT_EQ(reread.page.PageBackColor, written.page.PageBackColor);
    EXPECT_EQ(reread.staging.StyleSheet, written.staging.StyleSheet);
}

// A copy gives out the page's text without counting as a save: both modified flags stay set, and
// the noted file date stays the one the fixture gave. The single host call shows that no address,
// mode change or export went out.
TEST_F(DocumentsTest, ACopyLeavesThePageAsItWas)
{
    openPage();
    flow.modified = true;
    QString xml;
    ASSERT_EQ(docs.WriteMapPageXml(QString(), false, true, &xml), MapPageDocuments::kWritten);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version='1.0' encoding=\"UTF-16\"?><MapPage")));
    EXPECT_TRUE(objects.modified);
    EXPECT_TRUE(flow.modified);
    EXPECT_EQ(docs.sDocumentFileDate, QStringLiteral("2020-01-01T00:00:00.000"));
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("EnableWebViewSVG")});
}

TEST_F(DocumentsTest, TheGuidIsMadeOnceAndKeptAcrossSaves)
{
    openPage();
    // A GUID of spaces only counts as missing, so the first save makes one.
    docs.PageGeneralData.GUID = QStringLiteral("  ");
    options.GenerateGuids = true;
    const QString file = path(QStringLiteral("g.wvm"));
    ASSERT_EQ(docs.WriteMapPageXml(file, false, false), 0);
    const QString guid = docs.PageGeneralData.GUID;
    EXPECT_TRUE(guid.startsWith(QLatin1Char('{')));
    EXPECT_FALSE(objects.Slot(0).GUID.isEmpty()) << "objects of a save get GUIDs";
    const QString objectGuid = objects.Slot(0).GUID;
    // The second save finds GUIDs on the page and its objects and has to reuse them; new ones at
    // every save would break references to them.
    ASSERT_EQ(docs.WriteMapPageXml(file, false, false), 0);
    EXPECT_EQ(docs.PageGeneralData.GUID, guid);
    EXPECT_EQ(objects.Slot(0).GUID, objectGuid);
    EXPECT_EQ(utf16(readAll(file)).count(QStringLiteral("<GUID>") + guid + QStringLiteral("</GUID>")), 1);
}

// Another program's change to the file makes the save ask first. Cancel returns 1 and No returns
// 2, both leaving file and edits alone; Yes returns 0 after the other version has been kept as the
// .bak file.
TEST_F(DocumentsTest, ModifiedElsewhereAsksAndKeepsABackup)
{
    struct Case
    {
        const char* name;
        Answer answer;
        int result;
        bool replaced;
    };
    const Case cases[] = {
        {"Cancel", Answer::Cancel, 1, false}, {"No", Answer::No, 2, false}, {"Yes", Answer::Yes, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("shared.wvm"));
        // The cases share one file name, so a backup left by a replacing case would break the
        // check that declining makes none.
        QFile::remove(file + QStringLiteral(".bak"));
        openPage();
        // This save notes the file's date, which the change made below then no longer matches.
        ASSERT_EQ(docs.WriteMapPageXml(file, false, false), 0);
        objects.modified = true;
        // Two extra bytes tell the other version from the one just saved, so the checks below can
        // see which of them is in the file and which in the backup.
        const QByteArray theirs = readAll(file) + QByteArray("  ");
        writeAll(file, theirs);
        setModified(file, 5);
        const QString date = MapPageDocuments::GetFileDateLastModified(file);
        docs.sCurrentDocument = file;
        testDoubles().msgBox.script = {c.answer};

        EXPECT_EQ(docs.WriteMapPageXml(file, true, false), c.result);
        ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
        const MsgBox::Request& q = testDoubles().msgBox.shown[0];
        EXPECT_EQ(q.text, elsewhereText(file, date));
        EXPECT_EQ(q.buttons, MsgBox::Buttons::YesNoCancel);
        EXPECT_EQ(q.icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(q.defaultButton, 2);
        // Both sides are booleans: the file equals the other version exactly when it was not
        // replaced.
        EXPECT_EQ(readAll(file) == theirs, !c.replaced);
        EXPECT_EQ(QFile::exists(file + QStringLiteral(".bak")), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(readAll(file + QStringLiteral(".bak")), theirs);
        }
        EXPECT_EQ(objects.modified, !c.replaced);
    }
}

// A save keeps the page's mode and a new page takes the default under the umask; until its bytes are
// whole and it replaces the page, the file being written is its owner's alone.
TEST_F(DocumentsTest, ASaveKeepsThePagesModeAndWritesPrivately)
{
    struct Case
    {
        const char* name;
        int existing; // the page's mode; -1 for a new page
        mode_t umask;
        // For a new page this is 0666 without the umask's bits: 0666 & ~022 = 0644 and 0666 & ~027
        // = 0640. An existing page keeps its own mode whatever the umask, so 0644 survives 077,
        // where a new file would get 0600.
        int expected;
    };
    const Case cases[] = {
        {"a page of 0640", 0640, 022, 0640},
        {"a page readable by all, under a strict umask", 0644, 077, 0644},
        {"a new page under umask 022", -1, 022, 0644},
        {"a new page under umask 027", -1, 027, 0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        // Named after the case, so the new-page cases don't find a file left by an earlier one.
        const QString file = path(QString::fromLatin1(c.name) + QStringLiteral(".wvm"));
        if (c.existing >= 0) {
            writeAll(file, "<MapPage/>");
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode_t(c.existing)), 0);
        }
        // Set after the page has been prepared, so it acts on the files the save creates and not
        // on the setup.
        const ScopedUmask umask(c.umask);
        const WhileTemporaryWritten watch;
        EXPECT_EQ(docs.WriteMapPageXml(file, false, false), MapPageDocuments::kWritten);
        EXPECT_EQ(modeAt(file), c.expected);
        // One temporary file only, as no backup is made here. Masking its mode with 077 leaves the
        // bits of group and others, which must all be off.
        ASSERT_EQ(watch.seen.size(), 1u);
        EXPECT_EQ(watch.seen[0].mode & 077, 0);
    }
}

// The backup replaces the one before it in one step, so there is one at every moment; it is as
// private as the page it copies.
TEST_F(DocumentsTest, TheBackupIsReplacedInOneStepAndKeepsThePagesMode)
{
    openPage();
    const QString file = path(QStringLiteral("shared.wvm"));
    const QString backup = file + QStringLiteral(".bak");
    ASSERT_EQ(docs.WriteMapPageXml(file, false, false), 0);
    objects.modified = true;
    // Serves both as the version to be replaced and as the contents expected in the new backup.
    const QByteArray theirs = readAll(file) + QByteArray("  ");
    writeAll(file, theirs);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
    setModified(file, 5);
    writeAll(backup, "the backup before");
    // Read-only too: the backup is the program's to renew.
    ASSERT_EQ(::chmod(QFile::encodeName(backup).constData(), 0444), 0);
    docs.sCurrentDocument = file;
    testDoubles().msgBox.script = {Answer::Yes};
    // What stands at the backup's name while each new file (the backup, then the page) is written.
    QList<QByteArray> backups;
    const WhileTemporaryWritten watch([&](const QString&) { backups << readAll(backup); });

    EXPECT_EQ(docs.WriteMapPageXml(file, true, false), MapPageDocuments::kWritten);
    // Two files are written. During the first, the backup itself, the earlier backup still stands
    // whole; by the second, the page, the name already holds the other version.
    EXPECT_EQ(backups, QList<QByteArray>({"the backup before", theirs}));
    EXPECT_EQ(readAll(backup), theirs);
    // The mode comes from the page and not from the earlier backup, which had 0444.
    EXPECT_EQ(modeAt(backup), 0640);
    EXPECT_EQ(modeAt(file), 0640);
    for (const WhileTemporaryWritten::Seen& s : watch.seen)
        EXPECT_EQ(s.mode & 077, 0) << s.name.toStdString();
}

// The file changes a second time while the first question is open, so the Yes given to that
// question no longer covers what is on disk. The save has to ask again with the new date instead
// of replacing a version the user wasn't told about.
TEST_F(DocumentsTest, ADateThatChangesAgainWhileAskingAsksAgainWithTheStopIcon)
{
    openPage();
    const QString file = path(QStringLiteral("busy.wvm"));
    ASSERT_EQ(docs.WriteMapPageXml(file, false, false), 0);
    setModified(file, 5);
    HookMsgBox box;
    // Puts the hook box in place of the usual double for this scope. The box is declared first, so
    // it outlives its registration.
    ScopedService<MsgBox> scoped(box);
    box.answer = [&](const MsgBox::Request&) {
        // Only the first question moves the date, from 5 to 9 seconds ahead. The second Yes then
        // meets the date it was asked about, and the save goes through.
        if (box.shown.size() == 1)
            setModified(file, 9);
        return Answer::Yes;
    };
    EXPECT_EQ(docs.WriteMapPageXml(file, true, false), 0);
    ASSERT_EQ(box.shown.size(), 2u);
    EXPECT_EQ(box.shown[0].icon, MsgBox::Icon::Exclamation);
    EXPECT_EQ(box.shown[1].icon, MsgBox::Icon::Critical);
    // The texts differ because each question names the date that was on disk when it was asked.
    EXPECT_NE(box.shown[0].text, box.shown[1].text);
    EXPECT_TRUE(QFile::exists(file + QStringLiteral(".bak")));
}

// The folder is locked but the file's own mode is untouched, so writing over the file in place
// would still work and destroy the old contents. The save has to fail because it can't create its
// new file beside the old one.
TEST_F(DocumentsTest, AWriteThatFailsLeavesTheOldFileWholeAndSaysSo)
{
    openPage();
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("locked.wvm"));
    writeAll(file, "old contents");
    docs.sCurrentDocument = file;
    // Matches the date on disk, so no question about a change elsewhere comes before the error
    // box, and exactly one box is expected.
    docs.sDocumentFileDate = MapPageDocuments::GetFileDateLastModified(file);
    // File and date are prepared before the lock. Being declared after the temporary folder, the
    // lock is also released before that folder is deleted.
    ReadOnlyFolder locked(folder.path());
    if (locked.writable())
        GTEST_SKIP() << "no way to make a folder read-only here";

    docs.mnuSave_Click();
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const MsgBox::Request& box = testDoubles().msgBox.shown[0];
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Can not save file: ") + file + QStringLiteral("\r\n")))
        << box.text.toStdString();
    EXPECT_EQ(box.icon, MsgBox::Icon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("zenLattice"));
    EXPECT_EQ(readAll(file), QByteArray("old contents"));
    EXPECT_TRUE(objects.modified) << "the edits are still unsaved";
}

TEST_F(DocumentsTest, ASaveOnAFullDiskLeavesTheOldFileWholeAndSaysSo)
{
    struct Case
    {
        const char* name;
        bool modifiedElsewhere; // the backup is made first and fails first
    };
    for (const Case c : {Case{"save", false}, Case{"replace with backup", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("page.wvm"));
        // Replacing 9 spaces with the 9 characters of the tag keeps the length at 245, well over
        // the limit of 100 used below. The backup's copy of these bytes can't be completed either.
        const QByteArray old = QByteArray(245, ' ').replace(0, 9, "<MapPage>");
        writeAll(file, old);
        openPage();
        docs.sCurrentDocument = file;
        // The 2001 date can't match a file written just now, so the save asks, gets Yes and starts
        // with the backup. With the real date it goes straight to writing the page.
        docs.sDocumentFileDate = c.modifiedElsewhere ? QStringLiteral("2001-01-01T00:00:00.000")
                                                     : MapPageDocuments::GetFileDateLastModified(file);
        testDoubles().msgBox.script = {Answer::Yes};
        // The child answers with a bit for each thing it got wrong.
        const int code = runWithFileSizeLimit(100, [&] {
            // Boxes and flags changed in the child don't reach the parent's memory, so they are
            // checked here and reported through the exit code. The files are checked by the parent
            // afterwards.
            docs.mnuSave_Click();
            const auto& shown = testDoubles().msgBox.shown;
            const bool said = !shown.empty() &&
                              shown.back().text.startsWith(QStringLiteral("Can not save file: ") + file +
                                                           QStringLiteral("\r\n")) &&
                              shown.back().icon == MsgBox::Icon::Critical;
            // Bit 1 means the error box was missing or wrong, bit 2 that the edits were no longer
            // marked as unsaved; a code of 3 means both.
            return (said ? 0 : 1) | (objects.modified ? 0 : 2);
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(readAll(file), old);
        EXPECT_EQ(folderEntries(folder.path()), QStringList{QStringLiteral("page.wvm")}) << "no half backup";
    }
}

// A disk with no room left says so, for the page and for the backup made before it.
TEST_F(DocumentsTest, ASaveOnAFullDiskSaysTheDiskIsFull)
{
    // Both rounds must end in the same message, whether the page or the backup made before it is
    // what runs out of room.
    for (const bool modifiedElsewhere : {false, true}) {
        SCOPED_TRACE(modifiedElsewhere ? "replace with backup" : "save");
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("page.wvm"));
        const QByteArray old = "<MapPage/>";
        openPage();
        // Far more than the disk holds.
        docs.PageGeneralData.Description = QString(20000, u'd');
        docs.sCurrentDocument = file;
        testDoubles().msgBox.script = {Answer::Yes};
        // The child answers with a bit for each thing it got wrong.
        const int code = runOnSmallDisk(folder.path(), [&] {
            // The page and its date are made inside the callback because they have to be on the
            // small disk. The 64 lies outside the bits used below, so a failed setup can't be
            // mistaken for a failed check.
            if (!putFileBytes(file, old))
                return 64;
            docs.sDocumentFileDate = modifiedElsewhere ? QStringLiteral("2001-01-01T00:00:00.000")
                                                       : MapPageDocuments::GetFileDateLastModified(file);
            docs.mnuSave_Click();
            const auto& shown = testDoubles().msgBox.shown;
            const bool said = !shown.empty() &&
                              shown.back().text ==
                                  QStringLiteral("Can not save file: ") + file +
                                      QStringLiteral("\r\nDisk full\r\nYour changes are kept: use Save As to "
                                                     "save them to another file.");
            // The bits add up: 4 for an old file that changed and 8 for leftovers in the folder,
            // so 12 means both of these and nothing else.
            return (said ? 0 : 1) | (objects.modified ? 0 : 2) | (fileBytes(file) == old ? 0 : 4) |
                   (folderEntries(folder.path()) == QStringList{QStringLiteral("page.wvm")} ? 0 : 8);
        });
        if (code == kNoSmallDisk)
            GTEST_SKIP() << "no small disk of its own allowed here";
        EXPECT_EQ(code, 0);
    }
}

// Save can't write straight to a web address, a page without a name or a page in browser mode, so
// each of them opens the Save As dialog. In the browser mode case the address is a local path, so
// the mode alone decides.
TEST_F(DocumentsTest, SaveGoesToSaveAsForWebPagesNewPagesAndBrowserMode)
{
    struct Case
    {
        const char* name;
        QString address;
        bool browserMode;
    };
    const Case cases[] = {{"web page", QStringLiteral("http://example.com/p.wvm"), false},
                          {"new page", QString(), false},
                          {"browser mode", QStringLiteral("/tmp/p.wvm"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded calls, so each case sees just its own dialog. No file is scripted,
        // which counts as a cancelled dialog and leaves the address as it was.
        testDoubles().dialogs.reset();
        docs.sCurrentDocument = c.address;
        docs.bBrowserMode = c.browserMode;
        docs.mnuSave_Click();
        ASSERT_EQ(testDoubles().dialogs.calls, std::vector<QString>{QStringLiteral("saveFile")});
        EXPECT_EQ(testDoubles().dialogs.fileRequests[0].filter,
                  QStringLiteral("zenLattice (*.wvm);;All files (*.*)"));
        EXPECT_EQ(docs.sCurrentDocument, c.address) << "cancelled";
    }
}

// Runs three Save As calls in a row, each starting from the name the one before left. The new name
// is taken when the file was written; a refused write returns false and keeps the old one.
TEST_F(DocumentsTest, SaveAsTakesTheNewNameOnlyWhenWritten)
{
    openPage();
    const QString file = path(QStringLiteral("new.wvm"));
    testDoubles().dialogs.saveFiles = {file};
    EXPECT_TRUE(docs.SaveAs(QString()));
    EXPECT_EQ(docs.sCurrentDocument, file);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("PageRenamed /old/page.wvm ") + file));
    EXPECT_EQ(host.calls.last(), QStringLiteral("SaveAsHistory /old/page.wvm ") + file);

    // Cleared so that last() below speaks of the second call.
    host.calls.clear();
    // No folder can be created under /proc, so this write fails for root too.
    testDoubles().dialogs.saveFiles = {QStringLiteral("/proc/no/such/place.wvm")};
    EXPECT_FALSE(docs.SaveAs(QString()));
    EXPECT_EQ(docs.sCurrentDocument, file);
    // The history call comes after a failure as well, but with the current name as both old and
    // new.
    EXPECT_EQ(host.calls.last(), QStringLiteral("SaveAsHistory ") + file + QLatin1Char(' ') + file);
    EXPECT_TRUE(testDoubles().msgBox.shown.back().text.startsWith(QStringLiteral("Can not save file: ")));

    // A name typed without an extension gets the page's own, as save dialogs give it.
    testDoubles().dialogs.saveFiles = {path(QStringLiteral("typed"))};
    EXPECT_TRUE(docs.SaveAs(QString()));
    EXPECT_EQ(docs.sCurrentDocument, path(QStringLiteral("typed.wvm")));
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("typed.wvm"))));
}

// A refused save of the page ends by saying that its edits are kept for Save As: Save, the save
// question's Yes, and Save As to a file that refused it, which leaves the page under its old name
// with its edits. A copy (the page's source shown), a page without edits and a save that was
// written but told of something else say nothing of them.
TEST_F(DocumentsTest, ARefusedSaveSaysTheEditsAreKeptForSaveAs)
{
    const QString kept =
        QStringLiteral("\r\nYour changes are kept: use Save As to save them to another file.");
    // A missing folder makes the write fail without any change of permissions, whoever runs the
    // tests.
    const QString nowhere = path(QStringLiteral("gone/page.wvm")); // its folder is not there
    const QString written = path(QStringLiteral("written.wvm"));
    struct Case
    {
        const char* name;
        bool edited;
        // Runs after the common setup in the loop, so a case can override what was set there, as
        // the export case does with its file name and options.
        std::function<void()> save;
        bool refused, saysKept;
    };
    const Case cases[] = {
        {"Save", true, [&] { docs.mnuSave_Click(); }, true, true},
        {"the save question", true,
         [&] {
             testDoubles().msgBox.script = {MsgBox::Answer::Yes};
             EXPECT_FALSE(docs.AskSaveChanges());
         },
         true, true},
        {"Save As", true,
         [&] {
             testDoubles().dialogs.saveFiles = {nowhere};
             EXPECT_FALSE(docs.SaveAs(QString()));
         },
         true, true},
        {"a copy", true,
         [&] {
             EXPECT_EQ(
                 docs.WriteMapPageXml(nowhere, false, true, nullptr, false, SafeFileWrite::NamedBy::Program),
                 MapPageDocuments::kNotWritten);
         },
         true, false},
        {"Save without edits", false, [&] { docs.mnuSave_Click(); }, true, false},
        {"Save whose export failed", true,
         [&] {
             // The page itself is written, to a folder that exists, and just the export fails. The
             // last box is then about the export and must not claim that edits are waiting to be
             // saved.
             options.AutoExportSVG = true;
             host.failExport = true;
             docs.sCurrentDocument = written;
             docs.mnuSave_Click();
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        options.AutoExportSVG = false;
        host.failExport = false;
        testDoubles().dialogs.reset();
        docs.sCurrentDocument = nowhere;
        // Set after openPage(), which marks the page as modified and would undo the case without
        // edits.
        objects.modified = c.edited;
        c.save();
        const auto& shown = testDoubles().msgBox.shown;
        ASSERT_FALSE(shown.empty());
        const QString& text = shown.back().text;
        // The common start covers both "Can not save file" and "Can not export SVG".
        EXPECT_TRUE(text.startsWith(QStringLiteral("Can not "))) << text.toStdString();
        EXPECT_EQ(text.endsWith(kept), c.saysKept) << text.toStdString();
        // Counted as well, so the sentence can't be added twice by two callers on the way.
        EXPECT_EQ(text.count(kept), c.saysKept ? 1 : 0);
        if (c.refused) {
            EXPECT_EQ(objects.modified, c.edited) << "the edits are as they were";
            EXPECT_EQ(docs.sCurrentDocument, nowhere);
        } else {
            EXPECT_FALSE(objects.modified);
        }
    }
}

TEST_F(DocumentsTest, SaveQuestionTable)
{
    const QString changed =
        QStringLiteral("The document has been changed.\n\rDo you want to save the changes?");
    const QString unsaved =
        QStringLiteral("The document has not been saved.\n\rDo you want to save the changes?");
    struct Case
    {
        const char* name;
        QString address; // "FILE" stands for a file in the test folder
        bool autoSave;
        Answer answer;
        // An empty value is a cancelled dialog; "SAVEAS" stands for a file in the test folder, as
        // "FILE" does for the address.
        std::optional<QString> dialog; // the Save As dialog's answer, when it is asked
        bool result;
        QString question;
        QString proposed; // the name the Save As dialog proposes
    };
    const QString web = QStringLiteral("http://example.com/maps/p.wvm");
    const std::vector<Case> cases = {
        {"address, Yes", QStringLiteral("FILE"), false, Answer::Yes, {}, true, changed, {}},
        {"address, No", QStringLiteral("FILE"), false, Answer::No, {}, true, changed, {}},
        {"address, Cancel", QStringLiteral("FILE"), false, Answer::Cancel, {}, false, changed, {}},
        {"new page, Yes, dialog cancelled", QString(), false, Answer::Yes, std::nullopt, false, unsaved, {}},
        {"new page, Yes, saved", QString(), false, Answer::Yes, QStringLiteral("SAVEAS"), true, unsaved, {}},
        {"web page, Yes offers Save As", web, false, Answer::Yes, std::nullopt, false, changed,
         QStringLiteral("p.wvm")},
        {"web page with Auto Save asks too", web, true, Answer::Yes, QStringLiteral("SAVEAS"), true, changed,
         QStringLiteral("p.wvm")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        testDoubles().dialogs.reset();
        const QString file = path(QStringLiteral("q.wvm"));
        const QString saveAs = path(QStringLiteral("saved-as.wvm"));
        // Removed, so that its existence later proves this case wrote it.
        QFile::remove(saveAs);
        docs.sCurrentDocument = c.address == QStringLiteral("FILE") ? file : c.address;
        docs.sDocumentFileDate.clear();
        options.AutoSaveChanges = c.autoSave;
        testDoubles().msgBox.script = {c.answer};
        if (c.dialog)
            testDoubles().dialogs.saveFiles = {*c.dialog == QStringLiteral("SAVEAS") ? saveAs : *c.dialog};
        else
            testDoubles().dialogs.saveFiles = {std::nullopt};

        EXPECT_EQ(docs.AutoSaveOrAskSaveChanges(), c.result);
        ASSERT_FALSE(testDoubles().msgBox.shown.empty());
        const MsgBox::Request& q = testDoubles().msgBox.shown[0];
        EXPECT_EQ(q.text, c.question);
        EXPECT_EQ(q.buttons, MsgBox::Buttons::YesNoCancel);
        EXPECT_EQ(q.icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(q.defaultButton, 0);
        const bool dialogAsked = !testDoubles().dialogs.calls.empty();
        // The dialog belongs to exactly one situation: the answer was Yes and the page has no
        // local file to go to.
        EXPECT_EQ(dialogAsked, c.answer == Answer::Yes && c.address != QStringLiteral("FILE"));
        if (dialogAsked) {
            EXPECT_EQ(testDoubles().dialogs.fileRequests[0].fileName, c.proposed);
        }
        if (c.address == QStringLiteral("FILE")) {
            EXPECT_EQ(QFile::exists(file), c.answer == Answer::Yes);
        }
        if (c.dialog && *c.dialog == QStringLiteral("SAVEAS")) {
            EXPECT_TRUE(QFile::exists(saveAs));
        }
        // Deleted so the next case again starts without a file, and the existence check shows its
        // own write.
        QFile::remove(file);
    }
}

// These calls return true because there is nothing to wait for: first without edits, then with
// edits in browser mode. The one check of the boxes at the end covers all three.
TEST_F(DocumentsTest, NothingToSaveOrBrowserModeGoesOnWithoutAsking)
{
    openPage();
    objects.modified = false;
    EXPECT_TRUE(docs.AskSaveChanges());
    EXPECT_TRUE(docs.AutoSaveOrAskSaveChanges());
    objects.modified = true;
    docs.bBrowserMode = true;
    EXPECT_TRUE(docs.AutoSaveOrAskSaveChanges());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

// With Auto Save on, a page that has a local file is written without any box, and a note window
// tells of it. When the SVG export is on too, the note is higher and the export goes beside the
// page, auto.wvm giving auto.svg.
TEST_F(DocumentsTest, AutoSaveWritesWithoutAQuestionAndShowsTheNote)
{
    for (bool exportToo : {false, true}) {
        SCOPED_TRACE(exportToo);
        openPage();
        const QString file = path(QStringLiteral("auto.wvm"));
        docs.sCurrentDocument = file;
        docs.sDocumentFileDate.clear();
        options.AutoSaveChanges = true;
        options.AutoExportSVG = exportToo;
        EXPECT_TRUE(docs.AutoSaveOrAskSaveChanges());
        EXPECT_TRUE(testDoubles().msgBox.shown.empty());
        EXPECT_TRUE(QFile::exists(file));
        EXPECT_FALSE(objects.modified);
        ASSERT_NE(frmAutoSave::current(), nullptr);
        EXPECT_EQ(frmAutoSave::current()->height(), NoticeWindow::toPixels(exportToo ? 1530 : 700));
        EXPECT_TRUE(host.calls.contains(QStringLiteral("ShowAddress ") + file));
        EXPECT_EQ(host.calls.contains(QStringLiteral("ExportSVG ") + path(QStringLiteral("auto.svg"))),
                  exportToo);
        // Closed so that the next round finds its own note and not this one.
        frmAutoSave::current()->close();
    }
}

// Auto Save wins over askWhenOff: when it is on, the page is written without a question, or left
// alone in browser mode. When it is off, askWhenOff alone decides, and browser mode doesn't hold
// the question back.
TEST_F(DocumentsTest, LeavingThePageAutoSavesWhenOnAndAsksWhenOffOnlyIfTold)
{
    struct Case
    {
        const char* name;
        bool autoSave;
        bool askWhenOff;
        bool browserMode;
        bool asked;
        bool written;
        bool result; // the question, when asked, is cancelled
    };
    const Case cases[] = {
        {"on: written without a word", true, false, false, false, true, true},
        {"on, asking when off: written without a word", true, true, false, false, true, true},
        {"on, browser mode: left as it is", true, true, true, false, false, true},
        {"off, asking: the question", false, true, false, true, false, false},
        {"off, asking, browser mode: the question all the same", false, true, true, true, false, false},
        {"off, not asking: nothing", false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        // The check for a question looks at whether this list is empty, so boxes of earlier cases
        // have to go.
        testDoubles().msgBox.shown.clear();
        const QString file = path(QStringLiteral("leave.wvm"));
        QFile::remove(file);
        docs.sCurrentDocument = file;
        docs.sDocumentFileDate.clear();
        docs.bBrowserMode = c.browserMode;
        options.AutoSaveChanges = c.autoSave;
        testDoubles().msgBox.script = {Answer::Cancel};
        EXPECT_EQ(docs.AutoSaveOrAsk(c.askWhenOff), c.result);
        EXPECT_EQ(!testDoubles().msgBox.shown.empty(), c.asked);
        EXPECT_EQ(QFile::exists(file), c.written);
        // The edits stay marked as unsaved unless the page was written, including the cases that
        // return true without writing.
        EXPECT_EQ(objects.modified, !c.written);
        if (frmAutoSave::current())
            frmAutoSave::current()->close();
        docs.bBrowserMode = false;
    }
}

// Auto Save still asks when the file was changed elsewhere. Answering No leads to Save As, and the
// call returns true only if that wrote the page; a cancelled dialog returns false and keeps the
// edits. The other version stays untouched both times.
TEST_F(DocumentsTest, AutoSaveNoToReplacingOffersSaveAsOrStays)
{
    for (bool saveAsChosen : {false, true}) {
        SCOPED_TRACE(saveAsChosen);
        openPage();
        const QString file = path(QStringLiteral("theirs.wvm"));
        writeAll(file, "their version");
        docs.sCurrentDocument = file;
        // Can't match the file written just above, so the save takes it for changed elsewhere.
        docs.sDocumentFileDate = QStringLiteral("1999-01-01T00:00:00.000");
        options.AutoSaveChanges = true;
        testDoubles().msgBox.script = {Answer::No};
        const QString other = path(QStringLiteral("mine.wvm"));
        testDoubles().dialogs.reset();
        testDoubles().dialogs.saveFiles = {saveAsChosen ? std::optional<QString>(other) : std::nullopt};
        EXPECT_EQ(docs.AutoSaveOrAskSaveChanges(), saveAsChosen);
        EXPECT_EQ(testDoubles().dialogs.calls, std::vector<QString>{QStringLiteral("saveFile")});
        EXPECT_EQ(readAll(file), QByteArray("their version"));
        EXPECT_EQ(objects.modified, !saveAsChosen);
        EXPECT_EQ(QFile::exists(other), saveAsChosen);
    }
}

// The export runs as an extra step of a save that already counts: the result is kWritten and the
// edits are no longer marked, though the export failed. Its failure gets a box of its own that
// names the SVG file.
TEST_F(DocumentsTest, AFailedAutoExportIsReportedOnItsOwnAndTheSaveCounts)
{
    openPage();
    options.AutoExportSVG = true;
    host.failExport = true;
    const QString file = path(QStringLiteral("export.wvm"));
    EXPECT_EQ(docs.WriteMapPageXml(file, false, false), MapPageDocuments::kWritten);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(objects.modified);
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    EXPECT_EQ(testDoubles().msgBox.shown[0].text, QStringLiteral("Can not export SVG: ") +
                                                      path(QStringLiteral("export.svg")) +
                                                      QStringLiteral("\r\nPath/File access error"));
    EXPECT_EQ(testDoubles().msgBox.shown[0].icon, MsgBox::Icon::Critical);
}

// A save to a file ends browser mode and tells the host so with SetBrowserMode 0. With
// AlwaysBrowserMode on, the mode stays and the host isn't told to leave it.
TEST_F(DocumentsTest, ASaveLeavesBrowserModeUnlessAlwaysBrowserMode)
{
    for (bool always : {false, true}) {
        SCOPED_TRACE(always);
        openPage();
        docs.bBrowserMode = true;
        options.AlwaysBrowserMode = always;
        ASSERT_EQ(docs.WriteMapPageXml(path(QStringLiteral("b.wvm")), false, false), 0);
        EXPECT_EQ(docs.bBrowserMode, always);
        EXPECT_EQ(host.calls.contains(QStringLiteral("SetBrowserMode 0")), !always);
    }
}

} // namespace
