#pragma once

#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "support/FileModes.h"
#include "support/SavedText.h"

#include "files/LocalFs.h"
#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "objects/ObjectTypes.h"
#include "platform/frmAutoSave.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

inline const QByteArray kSecret = "the user's private notes";
// The last line of a refused save of a page that keeps its edits.
inline const QString kKeptForSaveAs =
    QStringLiteral("Your changes are kept: use Save As to save them to another file.");

inline QByteArray nameOf(const QString& path)
{
    return QFile::encodeName(path);
}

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
    // A refused save of the page: the reason, and that its edits wait for Save As.
    static QString cannotSave(const QString& page, const QString& why)
    {
        return QStringLiteral("Can not save file: ") + page + QStringLiteral("\r\n") + why +
               QStringLiteral("\r\n") + kKeptForSaveAs;
    }
    static QString nowALink(const QString& page, const QString& target)
    {
        return LocalFs::displayName(page) + QStringLiteral(" is now a link to ") +
               LocalFs::displayName(target) +
               QStringLiteral(". The page is not written through a link that was not there when it was read "
                              "or last saved; use Save As to save it under another name.");
    }
    // What stands in the page's place, as a save that leaves it alone says it.
    static QString leftAlone(const QString& standing)
    {
        return standing + QStringLiteral(" stands in the page's place and was left alone: a page is saved "
                                         "only over a regular file.");
    }
    static QString noLongerALink(const QString& link, const QString& target, const QString& standing)
    {
        return LocalFs::displayName(link) + QStringLiteral(" is no longer the link to ") +
               LocalFs::displayName(target) + QStringLiteral(" that the page was read through: ") + standing +
               QStringLiteral(" stands there now. The page is not written into what took the link's place; "
                              "use Save As to save it under another name.");
    }
    static void makeSparse(const QString& file, qint64 size)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(f.resize(size));
    }
};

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
