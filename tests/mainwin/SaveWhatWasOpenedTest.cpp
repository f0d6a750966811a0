/*
 * Runs File > Save, and once a navigation with Auto Save on, on real files whose surroundings
 * change after the page was opened. The usual path is openAndEdit, a change on disk made without
 * the window, then save, after which the recorded message boxes, the bytes on disk and the page's
 * modified flag are compared with what is expected. The order matters: openAndEdit clears the
 * recorded boxes, so what is counted afterwards comes from the save alone. Loops start by deleting
 * what the last round left at the names they reuse, and rounds that end in a refusal clear the
 * modified flag by hand.
 */
#include "SaveTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/PipeWatch.h"
#include "support/ReadLimit.h"

#include "mainwin/Navigation.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <functional>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>

namespace {

// Whatever took the page's place, a save (or leaving the page with Auto Save on) refuses at once
// with what stands there, reads nothing from it, writes nothing through it, makes no backup of it,
// and keeps the edits; a pipe does not hold the window.
TEST_F(SaveWhatWasOpened, APageReplacedByAnythingElseIsRefusedAtOnceAndTheEditsKept)
{
    // The sparse files below are 64 MiB, well over this 1 MiB limit, and the expected refusal
    // names it as 1 MB.
    const FileLimit limit(1024 * 1024);
    const QString page = path(QStringLiteral("plan.wvm"));
    const QString huge = privateDir.filePath(QStringLiteral("huge.wvm"));
    struct Case
    {
        const char* name;
        // Runs once the page's name is free, because making a link, a pipe or a folder fails on a
        // name that exists.
        std::function<void()> plant;
        QString why;
        // Left empty where there is no such file, which skips the checks on it at the end of the
        // round.
        QString target; // a file of the user's that must stay as it is
        qint64 targetSize;
    };
    const std::vector<Case> cases = {
        {"a link to a device",
         [&] { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), page)); },
         nowALink(page, QStringLiteral("/dev/zero")),
         {},
         0},
        {"a link to a huge sparse file",
         [&] {
             // Made here and not once before the loops, because each round starts by removing it.
             makeSparse(huge, qint64(64) * 1024 * 1024);
             ASSERT_TRUE(QFile::link(huge, page));
         },
         nowALink(page, huge), huge, qint64(64) * 1024 * 1024},
        {"a link to a private file", [&] { ASSERT_TRUE(QFile::link(secret, page)); }, nowALink(page, secret),
         secret, kSecret.size()},
        {"a named pipe",
         [&] { ASSERT_EQ(::mkfifo(nameOf(page).constData(), 0666), 0); },
         leftAlone(QStringLiteral("A named pipe")),
         {},
         0},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(page)); }, leftAlone(QStringLiteral("A folder")), {}, 0},
        {"a huge sparse file",
         [&] { makeSparse(page, qint64(64) * 1024 * 1024); },
         QStringLiteral("The file is larger than 1 MB and was not read."),
         {},
         0},
    };
    // The first two replace the page before the save starts; the third replaces it in the middle
    // of one, after the save has already looked at the file and asked its question.
    enum class Way { Save, LeavingWithAutoSave, WhileTheQuestionIsOpen };
    for (const Case& c : cases) {
        for (const Way way : {Way::Save, Way::LeavingWithAutoSave, Way::WhileTheQuestionIsOpen}) {
            SCOPED_TRACE(std::string(c.name) + (way == Way::Save                  ? ", Save"
                                                : way == Way::LeavingWithAutoSave ? ", leaving with Auto Save"
                                                                                  : ", while asked"));
            QFile::remove(huge);
            // The folder case leaves a directory, which QFile::remove cannot delete, while links,
            // pipes and files are left to the next line. That removes a link itself and not its
            // target, so the page is next written to a fresh file and not through an old link.
            QDir(page).removeRecursively();
            QFile::remove(page);
            w->options().AutoSaveChanges = way == Way::LeavingWithAutoSave;
            openAndEdit(page);
            // Removing the page first also gives the sparse case a new file at the name, where
            // opening the old one would only have truncated it.
            const auto replace = [&] {
                ASSERT_TRUE(QFile::remove(page));
                c.plant();
            };
            if (way == Way::WhileTheQuestionIsOpen) {
                // Changed elsewhere first, so the save asks; the name changes hands while it does.
                QFile f(page);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                // Five seconds ahead, so the date differs from the one the page was read with even
                // where the file system stores coarse times.
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                          QFileDevice::FileModificationTime));
                // Swaps the file between the save's question and its writing. The text is compared
                // because the refusal that follows is a box too, and the swap must happen for the
                // question only. The hook refers to this round's locals, so it is valid only
                // within the round.
                doubles.msgBox.whileShown = [&](const MsgBox::Request& r) {
                    if (r.text.startsWith(QStringLiteral("The file has been modified elsewhere.")))
                        replace();
                };
            } else {
                replace();
            }
            // In the round with the question the ordinary page still stands here; the pipe takes
            // its name only during the save.
            const PipeWatch watch(page);

            if (way == Way::LeavingWithAutoSave) {
                const QString other = path(QStringLiteral("other.wvm"));
                TestPages::write(other, TestPages::page());
                doubles.msgBox.script = {MsgBox::Answer::Yes, MsgBox::Answer::Yes};
                // The save that leaving triggers is refused, so the navigation must fail as well:
                // going on would drop the edits.
                EXPECT_FALSE(
                    w->navigation().NavigateTo(other, PageTrust::Trusted, FolderMaps::NotApplicable));
                EXPECT_EQ(w->page().sCurrentDocument, page) << "the page stays";
            } else {
                save();
            }

            const std::vector<MsgBox::Request>& shown = doubles.msgBox.shown;
            // With the question open there are two boxes, the question and then the refusal;
            // otherwise the refusal is the only one. Either way it is the last, which is why the
            // checks below use back().
            ASSERT_EQ(shown.size(), way == Way::WhileTheQuestionIsOpen ? 2u : 1u);
            EXPECT_EQ(shown.back().text, cannotSave(page, c.why));
            EXPECT_EQ(shown.back().icon, MsgBox::Icon::Critical);
            EXPECT_FALSE(watch.needed()) << "the save waited on the pipe";
            expectAnsweringWithEditsKept();
            EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral(".bak"))) << "nothing copied";
            if (!c.target.isEmpty()) {
                EXPECT_EQ(QFileInfo(c.target).size(), c.targetSize);
                // The 64 MiB target is compared by size alone. The only smaller target is the
                // private file, so its bytes can be compared with kSecret.
                if (c.targetSize < 1024 * 1024) {
                    EXPECT_EQ(fileBytes(c.target), kSecret);
                }
            }
            // Hidden catches temporary files with a leading dot, and System is needed for pipes
            // and for links to devices to be listed at all. The filter drops other.wvm, which the
            // Auto Save round puts in the same folder.
            EXPECT_EQ(QDir(dir.path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                          .filter(QStringLiteral("plan")),
                      QStringList{QStringLiteral("plan.wvm")})
                << "no temporary file left";
            doubles.msgBox.reset();
            // The refused save left the flag set; cleared here, the next round's load does not
            // meet unsaved edits.
            w->ObjectStorage().modified = false;
        }
    }
}

// A page the user keeps behind a link is saved through it, as it always was; once the link leads
// elsewhere, or its file has been replaced by something else, the save is refused.
TEST_F(SaveWhatWasOpened, APageKeptBehindALinkIsSavedThroughItOnlyWhileItLeadsToThePage)
{
    const FileLimit limit(1024 * 1024);
    // A folder of its own lets the file and the link bear the same name, and a backup made beside
    // the link can be told from one made beside the file.
    QTemporaryDir store;
    const QString file = store.filePath(QStringLiteral("plan.wvm"));
    const QString link = path(QStringLiteral("plan.wvm"));
    struct Case
    {
        const char* name;
        std::function<void()> plant;
        QString why; // empty: saved through the link
    };
    const std::vector<Case> cases = {
        {"the same link", [] {}, {}},
        {"the link led elsewhere",
         [&] {
             QFile::remove(link);
             // A save that followed the link now would overwrite the private file, whose bytes are
             // checked after each refusal.
             ASSERT_TRUE(QFile::link(secret, link));
         },
         nowALink(link, secret)},
        {"its file replaced by a pipe",
         [&] {
             // The link itself is untouched and still leads to the same path, so the expected
             // reason is about the pipe and not about the link.
             QFile::remove(file);
             ASSERT_EQ(::mkfifo(nameOf(file).constData(), 0666), 0);
         },
         leftAlone(QStringLiteral("A named pipe"))},
        // Another user's file in the link's place, carrying the page's own date.
        {"the link replaced by a regular file",
         [&] {
             // Prepared under another name because writing to the link's name would go through it
             // into the page's file. The rename at the end replaces the link itself.
             const QString theirs = path(QStringLiteral("theirs.tmp"));
             TestPages::write(theirs, TestPages::page({}, QStringLiteral("Theirs")));
             // Writable by anyone, so that file permissions are not what stops the save.
             ASSERT_EQ(::chmod(nameOf(theirs).constData(), 0666), 0);
             struct stat st
             {
             };
             ASSERT_EQ(::stat(nameOf(file).constData(), &st), 0);
             const struct timespec times[2] = {st.st_atim, st.st_mtim};
             // Copies the times to the nanosecond. A comparison of dates alone would find nothing
             // changed, so the refusal has to come from the link being gone.
             ASSERT_EQ(::utimensat(AT_FDCWD, nameOf(theirs).constData(), times, 0), 0);
             ASSERT_EQ(::rename(nameOf(theirs).constData(), nameOf(link).constData()), 0);
         },
         noLongerALink(link, file, QStringLiteral("a regular file"))},
        {"the link removed", [&] { ASSERT_TRUE(QFile::remove(link)); },
         noLongerALink(link, file, QStringLiteral("nothing"))},
        {"the link replaced by a folder",
         [&] {
             ASSERT_TRUE(QFile::remove(link));
             ASSERT_TRUE(QDir().mkdir(link));
         },
         noLongerALink(link, file, QStringLiteral("a folder"))},
        {"its file replaced by a huge one", [&] { makeSparse(file, qint64(64) * 1024 * 1024); },
         QStringLiteral("The file is larger than 1 MB and was not read.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        // Needed after the folder case; where the name is a link to a file, this finds no
        // directory and the next line removes the link.
        QDir(link).removeRecursively();
        QFile::remove(link);
        TestPages::write(file, TestPages::page({}, QStringLiteral("Plan")));
        ASSERT_TRUE(QFile::link(file, link));
        // Empty bytes make openAndEdit open what is already there instead of writing the page
        // first.
        openAndEdit(link, {});
        c.plant();
        // Watches the file and not the link, since that is where the pipe is planted.
        const PipeWatch watch(file);

        save();

        EXPECT_FALSE(watch.needed()) << "the save waited on the pipe";
        if (c.why.isEmpty()) {
            EXPECT_TRUE(doubles.msgBox.shown.empty());
            EXPECT_TRUE(savedText(file).contains(QLatin1String("mine")));
            EXPECT_EQ(QFile::symLinkTarget(link), file) << "the link stays";
            EXPECT_FALSE(w->page().isModified());
            // Saved once, the link is the page's own: the next save goes through it as well.
            w->ObjectStorage().modified = true;
            save();
            EXPECT_TRUE(doubles.msgBox.shown.empty());
            EXPECT_FALSE(w->page().isModified());
        } else {
            EXPECT_EQ(told(), cannotSave(link, c.why));
            expectAnsweringWithEditsKept();
            EXPECT_EQ(fileBytes(secret), kSecret);
            for (const QString& other : {file, link}) {
                const QFileInfo info(other);
                // QFileInfo follows links, so for the link led elsewhere this reads the private
                // file. A pipe is no regular file and is never opened here, where reading could
                // block the test, and the 64 MiB file is left out by its size.
                if (info.isFile() && info.size() < 1024 * 1024) {
                    EXPECT_FALSE(savedText(other).contains(QLatin1String("mine"))) << "nothing written";
                }
            }
        }
        EXPECT_FALSE(QFileInfo::exists(link + QStringLiteral(".bak")));
        w->ObjectStorage().modified = false;
    }
}

// The page was changed elsewhere, and a link has taken the backup's name: the backup the question
// promised cannot be made, so the other version stays in the page's file, and the user is told.
TEST_F(SaveWhatWasOpened, ABackupThatCannotBeMadeLeavesThePageUnreplaced)
{
    const QString page = path(QStringLiteral("P.wvm"));
    const QString backup = page + QStringLiteral(".bak");
    openAndEdit(page);
    const QByteArray theirs = TestPages::page({}, QStringLiteral("Theirs"));
    TestPages::write(page, theirs);
    {
        // The later date is what makes the save see a foreign change and ask, instead of replacing
        // the file at once.
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    // A backup copied through this link would land in the private file.
    ASSERT_TRUE(QFile::link(secret, backup));

    save();

    // The question comes first and save answers it with Yes; the second box reports that the
    // promised backup failed, which must stop the save before the page is replaced.
    ASSERT_EQ(doubles.msgBox.shown.size(), 2u);
    EXPECT_TRUE(
        doubles.msgBox.shown[0].text.startsWith(QStringLiteral("The file has been modified elsewhere.")));
    EXPECT_EQ(
        doubles.msgBox.shown[1].text,
        cannotSave(page, QStringLiteral("The backup ") + backup +
                             QStringLiteral(" could not be made, so the file was not replaced: A symbolic "
                                            "link stands in its place and was left alone.")));
    EXPECT_EQ(fileBytes(page), theirs) << "the version written elsewhere is kept";
    EXPECT_EQ(fileBytes(secret), kSecret);
    EXPECT_EQ(QFile::symLinkTarget(backup), secret);
    expectAnsweringWithEditsKept();
}

// The page the user kept private was rewritten elsewhere as a file anyone may read: its backup is
// no more open than the page was.
TEST_F(SaveWhatWasOpened, TheBackupIsNeverMoreOpenThanThePage)
{
    const QString page = path(QStringLiteral("mine.wvm"));
    TestPages::write(page, TestPages::page({}, QStringLiteral("Mine")));
    // Set before the page is opened, so 0600 is the mode it had when it was read.
    ASSERT_EQ(::chmod(nameOf(page).constData(), 0600), 0);
    openAndEdit(page, {});
    // A new file renamed over the page brings its own mode, 0644. Rewriting the page in place
    // would have kept 0600 and tested nothing.
    const QString theirs = path(QStringLiteral("theirs.tmp"));
    const QByteArray bytes = TestPages::page({}, QStringLiteral("Theirs"));
    TestPages::write(theirs, bytes);
    ASSERT_EQ(::chmod(nameOf(theirs).constData(), 0644), 0);
    {
        // Dated before the rename, which keeps a file's modification time.
        QFile f(theirs);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(::rename(nameOf(theirs).constData(), nameOf(page).constData()), 0);

    save();

    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(
        doubles.msgBox.shown[0].text.startsWith(QStringLiteral("The file has been modified elsewhere.")));
    EXPECT_EQ(fileBytes(page + QStringLiteral(".bak")), bytes);
    // The bytes come from the file that was replaced, but the mode does not: copying its 0644
    // would let others read the backup.
    EXPECT_EQ(modeAt(page + QStringLiteral(".bak")), 0600);
    // The search is case-sensitive, so the page's first text, "Mine", cannot match; only the added
    // rectangle's "mine" does.
    EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
    EXPECT_FALSE(w->page().isModified());
}

// The folder is renamed away with the page in it, and its old path then holds either nothing or a
// new, empty folder. The second is the harder case, because a save going by the path alone would
// succeed there.
TEST_F(FolderGone, AFolderReplacedOrRemovedIsNotWrittenInto)
{
    const QString folder = path(QStringLiteral("group"));
    const QString page = folder + QStringLiteral("/plan.wvm");
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "replaced by another folder");
        QDir(folder).removeRecursively();
        // A filled folder left at this name by the first round would make the rename below fail.
        QDir(folder + QStringLiteral(".old")).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        openAndEdit(page);
        // Taken before the rename so that the page can be compared at its new path: the original
        // must not be reached there either.
        const QByteArray before = fileBytes(page);
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".old")));
        if (!removed) {
            ASSERT_TRUE(QDir().mkdir(folder));
        }

        save();

        expectFolderGone(page, folder);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{});
        EXPECT_EQ(fileBytes(folder + QStringLiteral(".old/plan.wvm")), before);
        w->ObjectStorage().modified = false;
    }
}

// Unmounting uncovers the plain folder beneath, which has the same path and can be written to but
// is not the folder the page was read from.
TEST_F(FolderGone, APageWhoseFileSystemWasUnmountedIsNotWrittenIntoTheMountPoint)
{
    const QString folder = path(QStringLiteral("usb"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Its destructor unmounts on an early exit too, before the fixture's temporary folder is
    // cleared away.
    SmallMount usb(folder);
    // Mounting takes privileges that an ordinary test run may lack, so a failure skips the test.
    if (!usb.mounted())
        GTEST_SKIP() << "no file system may be mounted here: " << usb.error();
    const QString page = folder + QStringLiteral("/U.wvm");
    openAndEdit(page);
    ASSERT_TRUE(usb.unmount());

    save();

    expectFolderGone(page, folder);
    // With the mount gone this lists the bare mount point, where a misplaced page or temporary
    // file would show up.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// A save writes the page anew as any writer would: the set-user-id and set-group-id bits go, while
// its access control list, and its owner and group where the user may keep them, stay.
TEST_F(SaveWhatWasOpened, ASaveClearsSetIdBitsAndKeepsTheAccessListOwnerAndGroup)
{
    const QString page = path(QStringLiteral("kept.wvm"));
    struct Case
    {
        const char* name;
        mode_t mode;
        // The mode without its set-id bit: 04755 becomes 0755 and 02775 becomes 0775, while 0640
        // has none and must come back unchanged.
        mode_t saved;
    };
    for (const Case c :
         {Case{"set-user-id", 04755, 0755}, Case{"set-group-id", 02775, 0775}, Case{"plain", 0640, 0640}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(page);
        TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
        ASSERT_EQ(::chmod(nameOf(page).constData(), c.mode), 0);
        // A chmod can succeed and still drop the set-group-id bit, for instance when the caller is
        // not in the file's group. Without this check the case would then pass with nothing to
        // clear.
        ASSERT_EQ(modeAt(page), int(c.mode)) << "the file system keeps the bits";
        openAndEdit(page, {});
        save();
        EXPECT_TRUE(doubles.msgBox.shown.empty());
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(modeAt(page), int(c.saved));
    }

    // Kept out: a user named in the page's access control list with no rights at all.
    constexpr uid_t kKeptOut = 4242;
    QFile::remove(page);
    TestPages::write(page, TestPages::page({}, QStringLiteral("Plan")));
    // An entry for a named user requires a mask entry, hence m::r--. User 4242 is denied although
    // others may read, so losing the list would give that user access.
    acl_t acl = ::acl_from_text("u::rw-,u:4242:---,g::r--,m::r--,o::r--");
    ASSERT_NE(acl, nullptr);
    const int set = ::acl_set_file(nameOf(page).constData(), ACL_TYPE_ACCESS, acl);
    // Kept at once, because acl_free may change errno.
    const int err = errno;
    ::acl_free(acl);
    // Only a file system without such lists skips the rest; any other error fails the assertion
    // below.
    if (set != 0 && (err == ENOTSUP || err == EOPNOTSUPP))
        GTEST_SKIP() << "no access control lists on this file system";
    ASSERT_EQ(set, 0) << std::strerror(err);
    const bool root = ::geteuid() == 0;
    // Giving a file to another user takes root, so without it the owner and group are not checked.
    // It is done before the page is opened, so the page is read with these ids already in place.
    if (root) {
        ASSERT_EQ(::chown(nameOf(page).constData(), 4243, 4244), 0);
    }
    openAndEdit(page, {});

    save();

    EXPECT_TRUE(doubles.msgBox.shown.empty());
    EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
    acl_t saved = ::acl_get_file(nameOf(page).constData(), ACL_TYPE_ACCESS);
    ASSERT_NE(saved, nullptr);
    // Numeric ids keep the text independent of the machine's user database. The short form set
    // above comes back written out, u::rw- as user::rw-.
    char* text = ::acl_to_any_text(saved, nullptr, ',', TEXT_NUMERIC_IDS);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(QByteArray(text), QByteArray("user::rw-,user:") + QByteArray::number(kKeptOut) +
                                    ":---,group::r--,mask::r--,other::r--");
    ::acl_free(text);
    ::acl_free(saved);
    if (root) {
        struct stat st
        {
        };
        ASSERT_EQ(::stat(nameOf(page).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 4243u) << "root's save leaves the page its owner's";
        EXPECT_EQ(st.st_gid, 4244u);
    }
}

// Names up to the longest a folder takes are saved (the file being written gets a name that fits);
// a folder that cannot be synced after the page took its place says the page was written, and the
// page counts as saved.
TEST_F(SaveWhatWasOpened, LongNamesAreSavedAndAnUnsyncedFolderSaysThePageWasWritten)
{
    // 255 bytes is the usual longest file name on Linux. Four more characters still fit after 249
    // but not after 252, which would make 256, and 255 leaves no room for even one.
    for (const int length : {249, 252, 255}) {
        SCOPED_TRACE(length);
        // The four characters of the extension count towards the length: 245 times n and .wvm make
        // 249.
        const QString page = path(QString(length - 4, u'n') + QStringLiteral(".wvm"));
        openAndEdit(page);
        save();
        EXPECT_TRUE(doubles.msgBox.shown.empty()) << told().toStdString();
        EXPECT_FALSE(w->page().isModified());
        EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
        QFile::remove(page);
    }

    const QString page = path(QStringLiteral("synced.wvm"));
    openAndEdit(page);
    // Makes the folder sync report an input/output error, which comes only after the page's file
    // is in place.
    SafeFileWrite::setFolderSyncHook([] { return EIO; });
    save();
    // Taken out before the first assertion, since a failing ASSERT leaves the test at once and the
    // hook would stay set for later tests.
    SafeFileWrite::setFolderSyncHook(nullptr);
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_EQ(doubles.msgBox.shown[0].text,
              QStringLiteral("The file was written, but may not be on the disk yet: ") + page +
                  QStringLiteral("\r\nIts folder could not be synced: ") +
                  QString::fromLocal8Bit(std::strerror(EIO)));
    // A warning and not a refusal, which is why told, which expects the critical icon, is not used
    // here.
    EXPECT_EQ(doubles.msgBox.shown[0].icon, MsgBox::Icon::Exclamation);
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
}

} // namespace
