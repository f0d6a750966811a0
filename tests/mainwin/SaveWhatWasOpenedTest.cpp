#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "support/FileModes.h"
#include "support/FileSizeLimit.h"
#include "support/ReadLimit.h"
#include "support/SavedText.h"

#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "objects/ObjectTypes.h"
#include "platform/LocalFs.h"
#include "platform/frmAutoSave.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kSecret = "the user's private notes";

QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

// Should a save open a pipe and wait for a writer, a writer comes after a few seconds, so that the
// test fails rather than hangs.
class PipeWatch
{
public:
    explicit PipeWatch(const QString& pipe) : m_pipe(nameOf(pipe))
    {
        m_thread = std::thread([this] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
            while (!m_done && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            struct stat st
            {
            };
            while (!m_done) {
                const int fd = ::lstat(m_pipe.constData(), &st) == 0 && S_ISFIFO(st.st_mode)
                                   ? ::open(m_pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)
                                   : -1;
                if (fd >= 0) {
                    m_needed = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
    }
    ~PipeWatch()
    {
        m_done = true;
        m_thread.join();
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;
    bool needed() const { return m_needed; }

private:
    QByteArray m_pipe;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_needed{false};
    std::thread m_thread;
};

// A page of the user's in a folder others may write to, open with an unsaved edit; a neighbour
// then puts something else at its name.
class SaveWhatWasOpened : public LoadingWindow
{
protected:
    TestDoubles& doubles = testDoubles();
    QTemporaryDir privateDir; // a folder of the user's that the page's folder cannot reach
    const QString secret = privateDir.filePath(QStringLiteral("secret.txt"));

    void SetUp() override
    {
        ASSERT_TRUE(FocusKeys::activate(*w));
        ASSERT_EQ(::chmod(nameOf(privateDir.path()).constData(), 0700), 0);
        TestPages::write(secret, kSecret);
        doubles.reset();
    }
    void TearDown() override
    {
        if (frmAutoSave::current())
            frmAutoSave::current()->close();
        LoadingWindow::TearDown();
    }

    // Opens the page (written first when bytes are given) and makes an edit.
    void openAndEdit(const QString& page,
                     const QByteArray& bytes = TestPages::page({}, QStringLiteral("Plan")))
    {
        if (!bytes.isEmpty())
            TestPages::write(page, bytes);
        ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
        addObject(*w, ObjectKind::Rectangle, {600, 600, 1200, 600}, QStringLiteral("mine"));
        w->ObjectStorage().modified = true;
        doubles.msgBox.reset();
    }
    // File > Save, as the user gives it; every question that comes is answered Yes.
    void save()
    {
        doubles.msgBox.script = {MsgBox::Answer::Yes, MsgBox::Answer::Yes, MsgBox::Answer::Yes};
        w->items().mnuSave->trigger();
    }
    // The one box the save showed.
    QString told() const
    {
        if (doubles.msgBox.shown.size() != 1)
            return QStringLiteral("%1 boxes").arg(doubles.msgBox.shown.size());
        const MsgBox::Request& r = doubles.msgBox.shown[0];
        EXPECT_EQ(r.icon, MsgBox::Icon::Critical);
        return r.text;
    }
    // The window is there for the user again: the edits still unsaved, nothing left busy.
    void expectAnsweringWithEditsKept()
    {
        EXPECT_TRUE(w->page().isModified()) << "the edits are kept";
        EXPECT_TRUE(w->state().bUserInterfaceEnabled);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the busy pointer is gone";
    }
    static QString cannotSave(const QString& page, const QString& why)
    {
        return QStringLiteral("Can not save file: ") + page + QStringLiteral("\r\n") + why;
    }
    static QString nowALink(const QString& page, const QString& target)
    {
        return LocalFs::displayName(page) + QStringLiteral(" is now a link to ") +
               LocalFs::displayName(target) +
               QStringLiteral(". The page is not written through a link that was not there when it was read "
                              "or last saved; use Save As to save it under another name.");
    }
    static void makeSparse(const QString& file, qint64 size)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(size));
    }
};

// Whatever took the page's place, a save (or leaving the page with Auto Save on) refuses at once
// with what stands there, reads nothing from it, writes nothing through it, makes no backup of it,
// and keeps the edits; a pipe does not hold the window.
TEST_F(SaveWhatWasOpened, APageReplacedByAnythingElseIsRefusedAtOnceAndTheEditsKept)
{
    const FileLimit limit(1024 * 1024);
    const QString page = path(QStringLiteral("plan.wvm"));
    const QString huge = privateDir.filePath(QStringLiteral("huge.wvm"));
    struct Case
    {
        const char* name;
        std::function<void()> plant;
        QString why;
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
             makeSparse(huge, qint64(64) * 1024 * 1024);
             ASSERT_TRUE(QFile::link(huge, page));
         },
         nowALink(page, huge), huge, qint64(64) * 1024 * 1024},
        {"a link to a private file", [&] { ASSERT_TRUE(QFile::link(secret, page)); }, nowALink(page, secret),
         secret, kSecret.size()},
        {"a named pipe",
         [&] { ASSERT_EQ(::mkfifo(nameOf(page).constData(), 0666), 0); },
         QStringLiteral("This is a named pipe, not a file; only files are read."),
         {},
         0},
        {"a folder",
         [&] { ASSERT_TRUE(QDir().mkdir(page)); },
         QStringLiteral("This is a folder, not a file; only files are read."),
         {},
         0},
        {"a huge sparse file",
         [&] { makeSparse(page, qint64(64) * 1024 * 1024); },
         QStringLiteral("The file is larger than 1 MB and was not read."),
         {},
         0},
    };
    enum class Way { Save, LeavingWithAutoSave, WhileTheQuestionIsOpen };
    for (const Case& c : cases) {
        for (const Way way : {Way::Save, Way::LeavingWithAutoSave, Way::WhileTheQuestionIsOpen}) {
            SCOPED_TRACE(std::string(c.name) + (way == Way::Save                  ? ", Save"
                                                : way == Way::LeavingWithAutoSave ? ", leaving with Auto Save"
                                                                                  : ", while asked"));
            QFile::remove(huge);
            QDir(page).removeRecursively();
            QFile::remove(page);
            w->options().AutoSaveChanges = way == Way::LeavingWithAutoSave;
            openAndEdit(page);
            const auto replace = [&] {
                ASSERT_TRUE(QFile::remove(page));
                c.plant();
            };
            if (way == Way::WhileTheQuestionIsOpen) {
                // Changed elsewhere first, so the save asks; the name changes hands while it does.
                QFile f(page);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                          QFileDevice::FileModificationTime));
                doubles.msgBox.whileShown = [&](const MsgBox::Request& r) {
                    if (r.text.startsWith(QStringLiteral("The file has been modified elsewhere.")))
                        replace();
                };
            } else {
                replace();
            }
            const PipeWatch watch(page);

            if (way == Way::LeavingWithAutoSave) {
                const QString other = path(QStringLiteral("other.wvm"));
                TestPages::write(other, TestPages::page());
                doubles.msgBox.script = {MsgBox::Answer::Yes, MsgBox::Answer::Yes};
                EXPECT_FALSE(
                    w->navigation().NavigateTo(other, PageTrust::Trusted, FolderMaps::NotApplicable));
                EXPECT_EQ(w->page().sCurrentDocument, page) << "the page stays";
            } else {
                save();
            }

            const std::vector<MsgBox::Request>& shown = doubles.msgBox.shown;
            ASSERT_EQ(shown.size(), way == Way::WhileTheQuestionIsOpen ? 2u : 1u);
            EXPECT_EQ(shown.back().text, cannotSave(page, c.why));
            EXPECT_EQ(shown.back().icon, MsgBox::Icon::Critical);
            EXPECT_FALSE(watch.needed()) << "the save waited on the pipe";
            expectAnsweringWithEditsKept();
            EXPECT_FALSE(QFileInfo::exists(page + QStringLiteral(".bak"))) << "nothing copied";
            if (!c.target.isEmpty()) {
                EXPECT_EQ(QFileInfo(c.target).size(), c.targetSize);
                if (c.targetSize < 1024 * 1024) {
                    EXPECT_EQ(fileBytes(c.target), kSecret);
                }
            }
            EXPECT_EQ(QDir(dir.path())
                          .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                          .filter(QStringLiteral("plan")),
                      QStringList{QStringLiteral("plan.wvm")})
                << "no temporary file left";
            doubles.msgBox.reset();
            w->ObjectStorage().modified = false;
        }
    }
}

// A page the user keeps behind a link is saved through it, as it always was; once the link leads
// elsewhere, or its file has been replaced by something else, the save is refused.
TEST_F(SaveWhatWasOpened, APageKeptBehindALinkIsSavedThroughItOnlyWhileItLeadsToThePage)
{
    const FileLimit limit(1024 * 1024);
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
             ASSERT_TRUE(QFile::link(secret, link));
         },
         nowALink(link, secret)},
        {"its file replaced by a pipe",
         [&] {
             QFile::remove(file);
             ASSERT_EQ(::mkfifo(nameOf(file).constData(), 0666), 0);
         },
         QStringLiteral("This is a named pipe, not a file; only files are read.")},
        {"its file replaced by a huge one", [&] { makeSparse(file, qint64(64) * 1024 * 1024); },
         QStringLiteral("The file is larger than 1 MB and was not read.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        QFile::remove(link);
        TestPages::write(file, TestPages::page({}, QStringLiteral("Plan")));
        ASSERT_TRUE(QFile::link(file, link));
        openAndEdit(link, {});
        c.plant();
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
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    }
    ASSERT_TRUE(QFile::link(secret, backup));

    save();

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
    ASSERT_EQ(::chmod(nameOf(page).constData(), 0600), 0);
    openAndEdit(page, {});
    const QString theirs = path(QStringLiteral("theirs.tmp"));
    const QByteArray bytes = TestPages::page({}, QStringLiteral("Theirs"));
    TestPages::write(theirs, bytes);
    ASSERT_EQ(::chmod(nameOf(theirs).constData(), 0644), 0);
    {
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
    EXPECT_EQ(modeAt(page + QStringLiteral(".bak")), 0600);
    EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
    EXPECT_FALSE(w->page().isModified());
}

// The page's folder is no longer the one it was opened from: nothing is written into whatever
// stands at its path now, and the user is told that the page's folder is gone.
class FolderGone : public SaveWhatWasOpened
{
protected:
    void expectFolderGone(const QString& page, const QString& folder)
    {
        EXPECT_EQ(told(),
                  cannotSave(page, QStringLiteral("The page's folder is gone: ") + folder +
                                       QStringLiteral(" is no longer the folder the page was read "
                                                      "from or last saved to (it was removed, "
                                                      "replaced or unmounted). Nothing was written "
                                                      "there; use Save As to save the page elsewhere.")));
        expectAnsweringWithEditsKept();
    }
};

TEST_F(FolderGone, AFolderReplacedOrRemovedIsNotWrittenInto)
{
    const QString folder = path(QStringLiteral("group"));
    const QString page = folder + QStringLiteral("/plan.wvm");
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed" : "replaced by another folder");
        QDir(folder).removeRecursively();
        QDir(folder + QStringLiteral(".old")).removeRecursively();
        ASSERT_TRUE(QDir().mkdir(folder));
        openAndEdit(page);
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

// A small file system of its own, mounted at a folder until unmounted.
class SmallMount
{
public:
    explicit SmallMount(const QString& at) : m_at(nameOf(at))
    {
        if (::mount("tmpfs", m_at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0)
            m_mounted = true;
        else
            m_error = errno;
    }
    ~SmallMount() { unmount(); }
    SmallMount(const SmallMount&) = delete;
    SmallMount& operator=(const SmallMount&) = delete;
    bool mounted() const { return m_mounted; }
    const char* error() const { return std::strerror(m_error); }
    // As `umount -l`: gone from the path at once.
    bool unmount()
    {
        if (m_mounted && ::umount2(m_at.constData(), MNT_DETACH) == 0)
            m_mounted = false;
        return !m_mounted;
    }

private:
    QByteArray m_at;
    bool m_mounted = false;
    int m_error = 0;
};

TEST_F(FolderGone, APageWhoseFileSystemWasUnmountedIsNotWrittenIntoTheMountPoint)
{
    const QString folder = path(QStringLiteral("usb"));
    ASSERT_TRUE(QDir().mkdir(folder));
    SmallMount usb(folder);
    if (!usb.mounted())
        GTEST_SKIP() << "no file system may be mounted here: " << usb.error();
    const QString page = folder + QStringLiteral("/U.wvm");
    openAndEdit(page);
    ASSERT_TRUE(usb.unmount());

    save();

    expectFolderGone(page, folder);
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
        mode_t saved;
    };
    for (const Case c :
         {Case{"set-user-id", 04755, 0755}, Case{"set-group-id", 02775, 0775}, Case{"plain", 0640, 0640}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(page);
        openAndEdit(page);
        ASSERT_EQ(::chmod(nameOf(page).constData(), c.mode), 0);
        ASSERT_EQ(modeAt(page), int(c.mode)) << "the file system keeps the bits";
        save();
        EXPECT_TRUE(doubles.msgBox.shown.empty());
        EXPECT_FALSE(w->page().isModified());
        EXPECT_EQ(modeAt(page), int(c.saved));
    }

    // Kept out: a user named in the page's access control list with no rights at all.
    constexpr uid_t kKeptOut = 4242;
    QFile::remove(page);
    openAndEdit(page);
    acl_t acl = ::acl_from_text("u::rw-,u:4242:---,g::r--,m::r--,o::r--");
    ASSERT_NE(acl, nullptr);
    const int set = ::acl_set_file(nameOf(page).constData(), ACL_TYPE_ACCESS, acl);
    const int err = errno;
    ::acl_free(acl);
    if (set != 0 && (err == ENOTSUP || err == EOPNOTSUPP))
        GTEST_SKIP() << "no access control lists on this file system";
    ASSERT_EQ(set, 0) << std::strerror(err);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(nameOf(page).constData(), 4243, 4244), 0);
    }

    save();

    EXPECT_TRUE(doubles.msgBox.shown.empty());
    EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
    acl_t saved = ::acl_get_file(nameOf(page).constData(), ACL_TYPE_ACCESS);
    ASSERT_NE(saved, nullptr);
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
    for (const int length : {249, 252, 255}) {
        SCOPED_TRACE(length);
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
    SafeFileWrite::setFolderSyncHook([] { return EIO; });
    save();
    SafeFileWrite::setFolderSyncHook(nullptr);
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_EQ(doubles.msgBox.shown[0].text,
              QStringLiteral("The file was written, but may not be on the disk yet: ") + page +
                  QStringLiteral("\r\nIts folder could not be synced: ") +
                  QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(doubles.msgBox.shown[0].icon, MsgBox::Icon::Exclamation);
    EXPECT_FALSE(w->page().isModified());
    EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
}

} // namespace
