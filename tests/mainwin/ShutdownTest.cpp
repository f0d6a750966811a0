/*
 * Closes main windows under different conditions and checks what is written, asked and released.
 * Folder listings taken before and after a close show whether settings documents were touched, and
 * a second window loaded from the same folder shows whether what was written can be read back.
 * State flags set on the window choose the path close() takes: the usual save, a refusal, or
 * leaving without writing. A SettingsDocuments is declared before the window given its pointer, so
 * it outlives that window.
 */
#include "MainWinTestSupport.h"

#include "base/AppPaths.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/Favorites.h"
#include "mainwin/Navigation.h"
#include "mainwin/RecentFiles.h"
#include "mainwin/SettingsDocuments.h"
#include "selection/Select.h"

#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/PageView.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Each settings document with its size and time of writing.
QStringList settingsFiles(const ScopedHome& home)
{
    // The time in milliseconds makes a document rewritten with the same bytes differ from the
    // earlier listing, so two equal lists mean that nothing was saved in between.
    QStringList out;
    for (const QFileInfo& f : QDir(home.path()).entryInfoList(QDir::Files))
        out << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ') +
                   f.lastModified().toString(Qt::ISODateWithMs);
    return out;
}

QStringList filesIn(const QString& folder)
{
    QStringList out;
    // QDir takes an empty path as the current directory, so without this return an undetermined
    // folder would list the working directory instead of nothing.
    if (folder.isEmpty())
        return out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        out << f.fileName();
    out.sort();
    return out;
}

// Closing writes the three settings documents with what the session changed, then lets go of
// the bitmap, the temporary files and the wheel; the next start finds the session's settings.
TEST(Shutdown, WritesSettingsThenReleases)
{
    ScopedHome home;
    writeLaterRunOptions();
    QTemporaryDir temp;
    const QString page = temp.filePath(QStringLiteral("visited.wvm"));
    QFile(page).open(QIODevice::WriteOnly);
    const QString preview = temp.filePath(QStringLiteral("page.svg"));
    QFile(preview).open(QIODevice::WriteOnly);
    {
        SettingsDocuments settings;
        auto w = startedWindow(&settings);
        w->state().sSVGPreviewFile = preview;
        w->navigation().recentFiles().AddRecentFile(page, PageTrust::Trusted);
        w->dialogCommands().favorites().AddFavoriteMenuItem(QStringLiteral("Visited"), page,
                                                            PageTrust::Trusted);
        w->resize(650, 450);
        const QString user = testDoubles().system.user;
        // With these two documents gone, the favourite and the recent page found at the next start
        // can have come from the files close() writes, not from an earlier save made when they
        // were added.
        for (const QString& doc : {QStringLiteral("MostRecentlyUsed"), QStringLiteral("Favorites")})
            QFile::remove(home.path() + QLatin1Char('/') + doc + user + QStringLiteral(".xml"));
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(QFile::exists(preview));
        EXPECT_FALSE(w->renderer().hasBackBuffer());
        EXPECT_FALSE(w->wheelInstalled());
    }
    SettingsDocuments next;
    auto w = makeWindow(&next);
    ASSERT_TRUE(w->Load());
    EXPECT_EQ(w->size(), QSize(650, 450));
    EXPECT_TRUE(w->dialogCommands().favorites().names().contains(QStringLiteral("Visited")));
    QStringList recent;
    // The entries are compared as whole strings, so the page must stand in the menu under its full
    // path.
    for (QAction* a : w->items().mnuRecentFiles->menu()->actions())
        recent << a->text();
    EXPECT_TRUE(recent.contains(page)) << recent.join(u',').toStdString();
    w->state().bStartupFailed = true; // leave without writing
    w->close();
}

TEST(Shutdown, CancelOrDownloadKeepsTheWindowAndTheWheel)
{
    ScopedHome home;
    writeLaterRunOptions();
    SettingsDocuments settings;
    auto w = startedWindow(&settings);
    w->items().mnuAutoSave->setChecked(true);
    // An unsaved change makes close() ask even with automatic saving on; the scripted Cancel
    // answers it.
    w->ObjectStorage().modified = true;
    testDoubles().msgBox.script = {MsgBox::Answer::Cancel};
    const QStringList withAutoSave = settingsFiles(home); // the option is written when it changes
    EXPECT_FALSE(w->close());
    // Cancel kept the window and wrote nothing.
    EXPECT_EQ(settingsFiles(home), withAutoSave);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->wheelInstalled());
    EXPECT_TRUE(w->renderer().hasBackBuffer());
    // The wheel still scrolls the page by one large step.
    QScrollBar* v = w->DrawBase()->VScroll();
    const int before = v->value();
    const QPoint at = w->rect().center();
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w.get(), &wheel);
    // An angle delta of -120 is one notch of a standard wheel towards the user, so the value must
    // grow: from 0, for instance, to 750. The page needs at least that much room left to scroll,
    // as a scroll bar clamps its value.
    EXPECT_EQ(v->value(), before + 750);

    // While a web page downloads nothing is asked at all.
    testDoubles().msgBox.reset();
    // The page is still marked modified, so the empty list of boxes shows that the download
    // refuses the close before the question about saving is reached.
    w->state().bDownloading = true;
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_EQ(settingsFiles(home), withAutoSave);
    EXPECT_TRUE(w->wheelInstalled());
    w->state().bDownloading = false;
    // Both reasons to stay are cleared, so this last close goes through without needing a scripted
    // answer.
    w->ObjectStorage().modified = false;
    EXPECT_TRUE(w->close());
}

TEST(Shutdown, AfterTheVersionGateNothingIsAskedOrWritten)
{
    ScopedHome home;
    writeLaterRunOptions();
    SettingsDocuments settings;
    auto w = startedWindow(&settings);
    const QStringList settingsBefore = settingsFiles(home);
    w->ObjectStorage().modified = true;
    // The flag outranks the unsaved change: close() succeeds without a question and sets
    // bStartupFailed itself, which the other tests set by hand to leave without writing.
    w->state().bOsGateFired = true;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(w->state().bStartupFailed);
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
    EXPECT_EQ(settingsFiles(home), settingsBefore);
    EXPECT_FALSE(w->wheelInstalled());
}

TEST(Shutdown, SettingsDocumentsGoToTheSettingsFolderOnly)
{
    QTemporaryDir home;
    // The environment belongs to the whole process, so the old value is kept and put back at the
    // end. The checks in this body are EXPECT, which lets a failed one still reach that line.
    const QByteArray previous = qgetenv("ZENLATTICE_HOME");
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QStringList configBefore = filesIn(config);
    const QString cwd = QDir::currentPath();
    const QStringList cwdBefore = filesIn(cwd);
    {
        SettingsDocuments settings;
        auto w = startedWindow(&settings);
        w->SelectStorage()->setGridX(120);
        w->resize(700, 520);
        EXPECT_TRUE(w->close());
    }
    const QString user = testDoubles().system.user;
    // The folder started empty, so this exact list also rules out stray files. The names are given
    // in sorted order because filesIn sorts its result.
    EXPECT_EQ(filesIn(home.path()),
              (QStringList{"Favorites" + user + ".xml", "GeneralOptions" + user + ".xml",
                           "MostRecentlyUsed" + user + ".xml"}));
    EXPECT_EQ(filesIn(config), configBefore);
    EXPECT_EQ(filesIn(cwd), cwdBefore);

    // The next start reads them back.
    {
        SettingsDocuments settings;
        auto w = makeWindow(&settings);
        w->Load();
        EXPECT_EQ(w->SelectStorage()->GridX(), 120);
        EXPECT_EQ(w->size(), QSize(700, 520));
        w->state().bStartupFailed = true; // leave without writing
        w->close();
    }
    qputenv("ZENLATTICE_HOME", previous);
}

} // namespace
