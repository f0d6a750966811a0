#include "LoadingTestSupport.h"
#include "support/FileSizeLimit.h"
#include "support/SavedText.h"

#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "objects/ObjectTypes.h"
#include "platform/frmAutoSave.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kVictim = "the user's own notes, nothing to do with any page";

bool isLinkTo(const QString& link, const QString& target)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(link).constData(), &st) == 0 && S_ISLNK(st.st_mode) &&
           QFile::symLinkTarget(link) == target;
}

// Unpacked beside a page, as an archive leaves them: links under names this program makes itself,
// each to a file of the user's.
class PlantedLinks : public LoadingWindow
{
protected:
    TestDoubles& doubles = testDoubles();
    const QString page = path(QStringLiteral("evil.wvm"));
    const QString victim = path(QStringLiteral("victim.txt"));

    void SetUp() override
    {
        TestPages::write(victim, kVictim);
        doubles.reset();
    }
    void TearDown() override
    {
        if (frmAutoSave::current())
            frmAutoSave::current()->close();
        LoadingWindow::TearDown();
    }
    // The boxes that said which file was not written.
    std::vector<MsgBox::Request> toldNotWritten() const
    {
        std::vector<MsgBox::Request> told;
        for (const MsgBox::Request& r : doubles.msgBox.shown)
            if (r.text.contains(QLatin1String("not written")))
                told.push_back(r);
        return told;
    }
};

// Save, or leaving the page with Auto Save on, writes the page and its SVG export, and the backup
// when the page was changed elsewhere: a link at the export's or the backup's name is left alone,
// the file it names keeps every byte, and the user is told. Without its export the page is saved
// all the same; without the backup the question promised, the page is not replaced and the edits
// stay unsaved.
TEST_F(PlantedLinks, SaveAndAutoSaveLeaveALinkAtTheExportOrTheBackupAlone)
{
    struct Case
    {
        const char* name;
        const char* plantedAt;
        bool changedElsewhere; // the save asks, and Yes makes the backup
    };
    const Case cases[] = {
        {"the export", "evil.svg", false},
        {"the backup", "evil.wvm.bak", true},
    };
    for (const Case& c : cases) {
        for (const bool autoSave : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (autoSave ? ", Auto Save" : ", Save"));
            const QString link = path(QLatin1String(c.plantedAt));
            for (const Case& other : cases)
                QFile::remove(path(QLatin1String(other.plantedAt)));
            ASSERT_TRUE(QFile::link(victim, link));
            TestPages::write(page, TestPages::page({}, QStringLiteral("Evil")));
            w->options().AutoExportSVG = true;
            w->options().AutoSaveChanges = autoSave;
            ASSERT_TRUE(loader.LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable));
            addObject(*w, ObjectKind::Rectangle, {600, 600, 1200, 600}, QStringLiteral("mine"));
            w->ObjectStorage().modified = true;
            if (c.changedElsewhere) {
                QFile f(page);
                ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                          QFileDevice::FileModificationTime));
            }
            doubles.msgBox.reset();
            if (c.changedElsewhere)
                doubles.msgBox.script = {MsgBox::Answer::Yes};

            const QString other = path(QStringLiteral("other.wvm"));
            if (autoSave) {
                TestPages::write(other, TestPages::page());
                EXPECT_EQ(w->navigation().NavigateTo(other, PageTrust::Trusted, FolderMaps::NotApplicable),
                          !c.changedElsewhere);
            } else {
                w->items().mnuSave->trigger();
            }

            EXPECT_EQ(fileBytes(victim), kVictim);
            EXPECT_TRUE(isLinkTo(link, victim));
            std::vector<MsgBox::Request> told;
            for (const MsgBox::Request& r : doubles.msgBox.shown)
                if (r.text.contains(link))
                    told.push_back(r);
            ASSERT_EQ(told.size(), 1u);
            if (c.changedElsewhere) {
                EXPECT_FALSE(savedText(page).contains(QLatin1String("mine"))) << "the page is not replaced";
                EXPECT_TRUE(told[0].text.startsWith(QStringLiteral("Can not save file: ") + page))
                    << told[0].text.toStdString();
                EXPECT_EQ(told[0].icon, MsgBox::Icon::Critical);
                EXPECT_TRUE(w->page().isModified()) << "the edits stay unsaved";
                EXPECT_EQ(w->page().sCurrentDocument, page);
                w->ObjectStorage().modified = false;
            } else {
                EXPECT_TRUE(savedText(page).contains(QLatin1String("mine"))) << "the page itself is saved";
                EXPECT_EQ(toldNotWritten().size(), 1u);
                EXPECT_EQ(told[0].icon, MsgBox::Icon::Exclamation);
            }
            if (frmAutoSave::current())
                frmAutoSave::current()->close();
        }
    }
}

// The folder's map page is the program's own name too: a link there is neither made into a map
// (even one to nothing yet) nor written through when the map is brought up to date.
TEST_F(PlantedLinks, AFolderMapPageThatIsALinkIsNeitherMadeNorRefreshedThroughIt)
{
    struct Case
    {
        const char* name;
        bool victimIsAPage; // a page elsewhere, which the map would be read from
    };
    for (const Case c : {Case{"a link to nothing yet", false}, Case{"a link to a page elsewhere", true}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(QStringLiteral("mine.wvm"));
        const QByteArray mine = TestPages::page({}, QStringLiteral("Mine"));
        if (c.victimIsAPage)
            TestPages::write(target, mine);
        const QString folder = path(QStringLiteral("unpacked"));
        ASSERT_TRUE(QDir().mkpath(folder));
        TestPages::write(folder + QStringLiteral("/a.txt"), "a");
        const QString map = folder + QLatin1Char('/') + FolderMaps::kFolderMapName;
        ASSERT_TRUE(QFile::link(target, map));
        doubles.msgBox.reset();

        loader.LoadAddress(folder, PageTrust::Trusted, FolderMaps::NotApplicable);

        EXPECT_TRUE(isLinkTo(map, target));
        EXPECT_EQ(QFile::exists(target), c.victimIsAPage);
        if (c.victimIsAPage) {
            EXPECT_EQ(fileBytes(target), mine);
        }
        const std::vector<MsgBox::Request> told = toldNotWritten();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(told[0].text.contains(map)) << told[0].text.toStdString();
        QDir(folder).removeRecursively();
    }
}

} // namespace
