#include "SaveTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/TinyFuse.h"
#include "support/UuidSourcesAt.h"

#include "base/FileHandle.h"

#include <QAction>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

// A page on a stick: the stick can be ejected while the page is shown, and a save writes onto it
// only while the file system at the page's place is the page's own, mounted again or not.

namespace {

// A file system mounted at a place until ejected or the scope ends.
class Stick
{
public:
    virtual ~Stick()
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    Stick(const Stick&) = delete;
    Stick& operator=(const Stick&) = delete;
    bool mounted() const { return m_mounted; }
    QString error() const { return m_error; }
    // As the desktop's eject does it (`umount`, never lazily): 0, or why not.
    virtual int eject()
    {
        if (m_mounted && ::umount2(m_at.constData(), 0) != 0)
            return errno;
        m_mounted = false;
        return 0;
    }

protected:
    explicit Stick(const QString& at) : m_at(nameOf(at)) {}
    void failed(int err) { m_error = QString::fromLocal8Bit(std::strerror(err)); }

    QByteArray m_at;
    bool m_mounted = false;
    QString m_error;
};

// A memory file system.
class MemoryStick : public Stick
{
public:
    explicit MemoryStick(const QString& at) : Stick(at)
    {
        m_mounted = ::mount("tmpfs", m_at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") == 0;
        if (!m_mounted)
            failed(errno);
    }
};

// A disk image in a loop device's slot, mounted: a stick in a slot of the machine. Another image
// in the same slot has the same device name and number.
class LoopStick : public Stick
{
public:
    LoopStick(const QString& at, const QString& image, int slot = -1) : Stick(at)
    {
        const FileHandle file(::open(nameOf(image).constData(), O_RDWR | O_CLOEXEC));
        if (!file.isOpen()) {
            failed(errno);
            return;
        }
        // A free slot may be taken by another before it is filled: then the next one.
        for (int attempt = 0; attempt < 8 && !m_filled; ++attempt) {
            int number = slot;
            if (number < 0) {
                const FileHandle control(::open("/dev/loop-control", O_RDWR | O_CLOEXEC));
                if (!control.isOpen() || (number = ::ioctl(control.get(), LOOP_CTL_GET_FREE)) < 0) {
                    failed(errno);
                    return;
                }
            }
            m_device.reset(::open(deviceOf(number).constData(), O_RDWR | O_CLOEXEC));
            if (!m_device.isOpen()) {
                failed(errno);
                return;
            }
            if (::ioctl(m_device.get(), LOOP_SET_FD, file.get()) == 0) {
                m_filled = true;
                m_slot = number;
            } else if (errno != EBUSY || slot >= 0) {
                failed(errno);
                return;
            }
        }
        if (!m_filled) {
            failed(EBUSY);
            return;
        }
        m_mounted = ::mount(deviceOf(m_slot).constData(), m_at.constData(), "ext4", MS_NOSUID | MS_NODEV,
                            nullptr) == 0;
        if (!m_mounted)
            failed(errno);
    }
    ~LoopStick() override
    {
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
        m_mounted = false;
        // The slot is emptied once the last handle on it goes.
        if (m_filled)
            ::ioctl(m_device.get(), LOOP_CLR_FD, 0);
    }
    int slot() const { return m_slot; }

    // A disk image of a file system named by uuid; empty when none can be made here.
    static QString makeImage(const QString& image, const char* uuid)
    {
        const QString mke2fs = QStandardPaths::findExecutable(
            QStringLiteral("mke2fs"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mke2fs.isEmpty())
            return QStringLiteral("mke2fs is not installed");
        QProcess p;
        p.start(mke2fs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-t"),
                         QStringLiteral("ext4"), QStringLiteral("-O"), QStringLiteral("^has_journal"),
                         QStringLiteral("-U"), QLatin1String(uuid), image, QStringLiteral("2M")});
        if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            return QStringLiteral("mke2fs failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }

private:
    static QByteArray deviceOf(int number) { return "/dev/loop" + QByteArray::number(number); }

    FileHandle m_device;
    bool m_filled = false;
    int m_slot = -1;
};

// A file system served by the test, whose instance the system gives no id of its own; with a
// uuid, udev names it by that: a link in the by-uuid folder leads to a node of its device.
class FuseStick : public Stick
{
public:
    FuseStick(const QString& at, std::shared_ptr<TinyFuse::Store> store, quint64 firstNumber,
              const QByteArray& uuid, const QString& byUuid)
        : Stick(at), m_fuse(at, std::move(store), "/dev/sdb1", firstNumber),
          m_link(uuid.isEmpty() ? QByteArray() : nameOf(byUuid) + '/' + uuid),
          m_node(nameOf(byUuid) + "/../node-" + uuid)
    {
        m_mounted = m_fuse.mounted();
        if (!m_mounted) {
            m_error = m_fuse.error();
            return;
        }
        struct stat st
        {
        };
        if (m_link.isEmpty())
            return;
        if (::stat(m_at.constData(), &st) != 0 ||
            ::mknod(m_node.constData(), S_IFBLK | 0600, st.st_dev) != 0 ||
            ::symlink(m_node.constData(), m_link.constData()) != 0) {
            failed(errno);
            m_mounted = false;
        }
    }
    ~FuseStick() override
    {
        m_mounted = false;
        gone();
    }
    int eject() override
    {
        if (const int err = Stick::eject())
            return err;
        gone();
        return 0;
    }

private:
    // Pulled out: its serving ends, and udev's link with it.
    void gone()
    {
        m_fuse.unmount();
        ::unlink(m_link.constData());
        ::unlink(m_node.constData());
    }

    TinyFuse m_fuse;
    QByteArray m_link;
    QByteArray m_node;
};

class StickSave : public SaveWhatWasOpened
{
protected:
    const QString byUuid = path(QStringLiteral("disk/by-uuid"));
    // Only what the test's sticks are named by counts, whatever the machine's udev names.
    UuidSourcesAt sources{{nameOf(byUuid), nameOf(path(QStringLiteral("udev")))}};
    std::shared_ptr<TinyFuse::Store> store = std::make_shared<TinyFuse::Store>();

    void SetUp() override
    {
        SaveWhatWasOpened::SetUp();
        ASSERT_TRUE(QDir().mkpath(byUuid));
    }
    QStringList entriesOf(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(StickSave, AStickIsEjectedWhileItsPageIsShownAndTakesTheSaveOnlyWhenItIsThePagesOwn)
{
    const QString imageA = path(QStringLiteral("a.img"));
    const QString imageB = path(QStringLiteral("b.img"));
    QString noImages = LoopStick::makeImage(imageA, "3a7c1e52-0d4b-4f6e-9a21-5b8c2d7e0f13");
    if (noImages.isEmpty())
        noImages = LoopStick::makeImage(imageB, "c4e2a915-7b3d-4c8f-8e06-1f9a3b5d7c24");
    const auto fuse = [this](const QString& at, std::shared_ptr<TinyFuse::Store> files, quint64 first,
                             const QByteArray& uuid) {
        return std::make_unique<FuseStick>(at, std::move(files), first, uuid, byUuid);
    };
    const auto copyOfStore = [this] {
        auto copy = std::make_shared<TinyFuse::Store>();
        copy->files = store->files;
        copy->everyFile = store->everyFile;
        return copy;
    };
    // What the save does: writes the page, or refuses because the folder at the page's place is
    // not its own, or because the page is missing from a folder mounted again (which may be another
    // medium with the same name).
    enum class Then { Saves, FolderGone, PageGone };
    struct Case
    {
        const char* name;
        bool loop; // needs the disk images (the last rows)
        std::function<std::unique_ptr<Stick>(const QString& at)> first;
        // What is mounted at the place next, once the first is ejected (and may be let go).
        std::function<std::unique_ptr<Stick>(const QString& at, std::unique_ptr<Stick>& first)> next;
        Then then;
    };
    const Case cases[] = {
        {"a memory file system mounted again", false,
         [&](const QString& at) { return std::make_unique<MemoryStick>(at); },
         [&](const QString& at, std::unique_ptr<Stick>&) { return std::make_unique<MemoryStick>(at); },
         Then::FolderGone},
        {"the same stick, named by its UUID only", false,
         [&](const QString& at) { return fuse(at, store, 100, "2F1A-90C3"); },
         [&](const QString& at, std::unique_ptr<Stick>&) { return fuse(at, store, 5000, "2F1A-90C3"); },
         Then::Saves},
        // A FAT serial number is all a FAT stick is named by, and two sticks can carry the same one.
        {"another stick with the same UUID, without the page", false,
         [&](const QString& at) { return fuse(at, store, 100, "2F1A-90C3"); },
         [&](const QString& at, std::unique_ptr<Stick>&) {
             return fuse(at, std::make_shared<TinyFuse::Store>(), 5000, "2F1A-90C3");
         },
         Then::PageGone},
        {"the same stick, its page removed elsewhere meanwhile", false,
         [&](const QString& at) { return fuse(at, store, 100, "2F1A-90C3"); },
         [&](const QString& at, std::unique_ptr<Stick>&) {
             // Its serving ended with the eject: nothing else holds its files.
             store->files.erase("P.wvm");
             return fuse(at, store, 5000, "2F1A-90C3");
         },
         Then::PageGone},
        {"another stick from the same device, named by another UUID", false,
         [&](const QString& at) { return fuse(at, store, 100, "2F1A-90C3"); },
         [&](const QString& at, std::unique_ptr<Stick>&) {
             return fuse(at, copyOfStore(), 100, "77D0-1B4E");
         },
         Then::FolderGone},
        {"the same stick, named by nothing", false,
         [&](const QString& at) { return fuse(at, store, 100, {}); },
         [&](const QString& at, std::unique_ptr<Stick>&) { return fuse(at, store, 5000, {}); },
         Then::FolderGone},
        {"the same stick in another slot", true,
         [&](const QString& at) { return std::make_unique<LoopStick>(at, imageA); },
         [&](const QString& at, std::unique_ptr<Stick>&) { return std::make_unique<LoopStick>(at, imageA); },
         Then::Saves},
        {"another stick in the same slot", true,
         [&](const QString& at) { return std::make_unique<LoopStick>(at, imageA); },
         [&](const QString& at, std::unique_ptr<Stick>& first) {
             const int slot = static_cast<LoopStick&>(*first).slot();
             first.reset();
             return std::make_unique<LoopStick>(at, imageB, slot);
         },
         Then::FolderGone},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.loop && !noImages.isEmpty())
            GTEST_SKIP() << "no disk image can be made here: " << noImages.toStdString();
        const QString at = path(QStringLiteral("stick%1").arg(++row));
        ASSERT_TRUE(QDir().mkdir(at));
        store->files.clear();
        // As FAT gives every file one mode: the save keeps who may read the page.
        store->everyFile = 0644;
        std::unique_ptr<Stick> stick = c.first(at);
        if (!stick->mounted())
            GTEST_SKIP() << "no file system may be mounted here: " << stick->error().toStdString();
        const QString page = at + QStringLiteral("/P.wvm");
        openAndEdit(page);
        const QByteArray before = fileBytes(page);

        ASSERT_EQ(stick->eject(), 0) << "ejected while its page is shown";
        std::unique_ptr<Stick> next = c.next(at, stick);
        ASSERT_TRUE(next->mounted()) << next->error().toStdString();
        if (c.then != Then::PageGone && !QFile::exists(page)) // another stick, with a copy of the page
            TestPages::write(page, before);
        const QStringList standing = entriesOf(at);

        save();

        if (c.then == Then::Saves) {
            EXPECT_TRUE(doubles.msgBox.shown.empty()) << doubles.msgBox.shown.front().text.toStdString();
            EXPECT_TRUE(savedText(page).contains(QLatin1String("mine")));
            EXPECT_FALSE(w->page().isModified());
        } else {
            if (c.then == Then::FolderGone) {
                EXPECT_EQ(told(),
                          cannotSave(page, QStringLiteral("The page's folder is gone: ") + at +
                                               QStringLiteral(" is no longer the folder the page was read "
                                                              "from or last saved to (it was removed, "
                                                              "replaced or unmounted). Nothing was "
                                                              "written there; use Save As to save the "
                                                              "page elsewhere.")));
                EXPECT_EQ(fileBytes(page), before) << "nothing written onto what stands there";
            } else {
                EXPECT_EQ(told(), cannotSave(page, QStringLiteral("The page is gone: ") + page +
                                                       QStringLiteral(" is no longer in its folder ") + at +
                                                       QStringLiteral(
                                                           ", which was mounted again since the page was "
                                                           "read or last saved and may be another disk or "
                                                           "stick now. Nothing was written there; use Save "
                                                           "As to save the page there or elsewhere.")));
                EXPECT_FALSE(QFile::exists(page)) << "never made anew unasked";
            }
            expectAnsweringWithEditsKept();
            EXPECT_EQ(entriesOf(at), standing);
            w->ObjectStorage().modified = false;
        }
        EXPECT_EQ(next->eject(), 0) << "ejected after the save";
    }
}

} // namespace
