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

#define ZL_MAINWIN_TESTS ZL_FIXTURES "/../mainwin"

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
    RecordingHost host;
    auto w = startedWindow(&host);
    host.saveAnswer = false;
    w->item(QStringLiteral("mnuAutoSave"))->setChecked(true);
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

    host.saveAnswer = true;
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
        w->resize(900, 640);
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
        EXPECT_EQ(w->size(), QSize(900, 640));
        w->state().bStartupFailed = true; // leave without writing
        w->close();
    }
    qputenv("ZENLATTICE_HOME", previous);
}

} // namespace

namespace {

TEST(CommandLinePage, OpensWithItsObjectsAndLines)
{
    SettingsDocuments settings;
    const QString page = QStringLiteral(ZL_MAINWIN_TESTS "/sample-page.wvm");
    auto w = makeWindow(&settings, page);
    ASSERT_TRUE(w->Load());
    w->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->ObjectStorage().GetNumberOfObjects() == 5; }));
    EXPECT_EQ(w->Flow1().GetNumberOfLines(), 2);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Sample - zenLattice"));
    EXPECT_EQ(w->state().sCurrentDocument, page);
    EXPECT_FALSE(w->ObjectStorage().modified);
    // The first object is painted with its fill: pale yellow inside the rectangle at 60, 40 pixels.
    EXPECT_EQ(w->renderer().backBuffer().pixel(70, 50), qRgb(255, 255, 204));
    w->state().bStartupFailed = true; // leave without writing settings
}

TEST(CommandLinePage, AnUnreadablePageIsReported)
{
    SettingsDocuments settings;
    auto w = makeWindow(&settings, QStringLiteral("/no/such/page.wvm"));
    ASSERT_TRUE(w->Load());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !testDoubles().msgBox.shown.empty(); }));
    EXPECT_EQ(testDoubles().msgBox.shown.front().icon, MsgBox::Icon::Exclamation);
    EXPECT_EQ(w->ObjectStorage().GetNumberOfObjects(), 0);
    w->state().bStartupFailed = true;
}

} // namespace
