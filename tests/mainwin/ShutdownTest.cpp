#include "MainWinTestSupport.h"

#include "mainwin/SettingsDocuments.h"
#include "platform/AppPaths.h"
#include "selection/Select.h"

#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/PageView.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

QStringList filesIn(const QString& folder)
{
    QStringList out;
    if (folder.isEmpty())
        return out;
    for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot))
        out << f.fileName();
    out.sort();
    return out;
}

TEST(Shutdown, WritesSettingsInOrderThenReleases)
{
    ScopedHome home;
    RecordingHost host;
    auto w = startedWindow(&host);
    QTemporaryDir temp;
    const QString preview = temp.filePath(QStringLiteral("page.svg"));
    QFile(preview).open(QIODevice::WriteOnly);
    w->state().sSVGPreviewFile = preview;
    host.calls.clear();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(host.calls,
              (QStringList{"Unload", "AskSaveChanges", "SaveRecentFiles", "XMLSaveFavorites",
                           "XMLSaveGeneralOptions", "FreeBackBuffer", "Temporary files deleted"}));
    EXPECT_FALSE(QFile::exists(preview));
    EXPECT_FALSE(w->renderer().hasBackBuffer());
    EXPECT_FALSE(w->wheelInstalled());
}

TEST(Shutdown, CancelOrDownloadKeepsTheWindowAndTheWheel)
{
    ScopedHome home;
    RecordingHost host;
    auto w = startedWindow(&host);
    w->item(QStringLiteral("mnuAutoSave"))->setChecked(true);
    w->ObjectStorage().modified = true;
    testDoubles().msgBox.script = {MsgBox::Answer::Cancel};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(host.calls.contains(QStringLiteral("AutoSaveOrAskSaveChanges")));
    EXPECT_FALSE(host.calls.contains(QStringLiteral("XMLSaveGeneralOptions")));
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
    EXPECT_EQ(v->value(), before + 750);

    w->ObjectStorage().modified = false;
    host.calls.clear();
    w->state().bDownloading = true;
    EXPECT_FALSE(w->close());
    EXPECT_FALSE(host.calls.contains(QStringLiteral("AutoSaveOrAskSaveChanges")));
    EXPECT_TRUE(w->wheelInstalled());
    w->state().bDownloading = false;
    EXPECT_TRUE(w->close());
}

TEST(Shutdown, AfterTheVersionGateNothingIsAskedOrWritten)
{
    RecordingHost host;
    auto w = startedWindow(&host);
    host.calls.clear();
    w->state().bOsGateFired = true;
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(w->state().bStartupFailed);
    EXPECT_EQ(host.calls, QStringList{"Unload"});
    EXPECT_FALSE(w->wheelInstalled());
}

TEST(Shutdown, SettingsDocumentsGoToTheSettingsFolderOnly)
{
    QTemporaryDir home;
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
