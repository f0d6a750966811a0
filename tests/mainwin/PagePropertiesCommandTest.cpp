/*
 * Opens the page properties dialog from the main window's menu and checks what moves between its
 * fields and the page's general data. The fixture's runner receives the dialog and passes it to
 * the test's work callback, so a test sets work first, calls run(), and reads the data afterwards.
 * OK writes the fields back and marks the page as modified, while cancelling in browser mode
 * leaves both as they were.
 */
#include "MainWinTestSupport.h"

#include "dialogs/frmPageProperties.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MainWinDocuments.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageLoader.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "platform/ColorSwatch.h"
#include "platform/ModalRunner.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class PagePropertiesTest : public ::testing::Test
{
protected:
    std::unique_ptr<frmMainWin> w = startedWindow();
    std::function<void(frmPageProperties&)> work;
    // A work callback that leaves the dialog open still lets run() return, because Cancel is then
    // clicked for it; an unset one cancels at once. The cast to a reference throws if another kind
    // of dialog turns up.
    ModalRunner::Scope runner{[this](QDialog& d) {
        auto& p = dynamic_cast<frmPageProperties&>(d);
        p.show();
        if (work)
            work(p);
        if (p.isVisible())
            p.cmdCancel->click();
    }};
    MapPageGeneralData& data() { return w->page().PageGeneralData; }
    void run() { w->items().mnuPageProperties->trigger(); }
};

} // namespace

TEST_F(PagePropertiesTest, OkWritesTheFieldsBackAndTheySurviveASave)
{
    data().UseDefaultBackground = true;
    // Green differs from the white expected after OK, so a colour that was not written back would
    // show.
    data().PageBackColor = 0x00FF00;
    work = [](frmPageProperties& p) {
        EXPECT_TRUE(p.chkUseDefault->isChecked());
        EXPECT_TRUE(p.picBackgroundColor->isHidden());
        EXPECT_FALSE(p.cmdBackgroundColor->isEnabled());
        p.txtTitle->setText(QStringLiteral("Projects"));
        p.chkUseDefault->setChecked(false); // white, no palette used
        // Quotes, angle brackets and the bar are dropped while spaces stay, so "<frame>|x" becomes
        // "framex".
        p.txtTargetFrame->setText(QStringLiteral(" \"main\" <frame>|x "));
        p.cmdOk->click();
    };
    run();
    EXPECT_EQ(data().Description, QStringLiteral("Projects"));
    EXPECT_FALSE(data().UseDefaultBackground);
    EXPECT_EQ(data().PageBackColor, 0xFFFFFFu);
    EXPECT_EQ(data().DefaultFrameTarget, QStringLiteral(" main framex "));
    EXPECT_TRUE(w->ObjectStorage().modified);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Projects - zenLattice"));

    // A chosen colour, saved and read back into another window.
    testDoubles().dialogs.colors = {QColor(0x10, 0x20, 0x30)};
    work = [](frmPageProperties& p) {
        EXPECT_EQ(p.picBackgroundColor->color(), 0xFFFFFFu);
        p.cmdBackgroundColor->click();
        p.cmdOk->click();
    };
    run();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.wvm"));
    ASSERT_EQ(w->page().WriteMapPageXml(file, false, false), MapPageDocuments::kWritten);
    auto reader = startedWindow();
    ASSERT_TRUE(reader->loader().LoadAddress(file, PageTrust::Trusted, FolderMaps::NotApplicable));
    const MapPageGeneralData& read = reader->page().PageGeneralData;
    EXPECT_EQ(read.Description, QStringLiteral("Projects"));
    EXPECT_FALSE(read.UseDefaultBackground);
    // The page colour keeps red in the lowest byte, so red 0x10, green 0x20, blue 0x30 reads as
    // 0x302010.
    EXPECT_EQ(read.PageBackColor, 0x302010u);
    EXPECT_EQ(read.DefaultFrameTarget.trimmed(), QStringLiteral("main framex"));
    EXPECT_EQ(reader->windowTitle(), QStringLiteral("Projects - zenLattice"));
}

TEST_F(PagePropertiesTest, OkWithoutAnEditStillCountsAsAChange)
{
    EXPECT_FALSE(w->ObjectStorage().modified);
    work = [](frmPageProperties& p) { p.cmdOk->click(); };
    run();
    EXPECT_TRUE(w->ObjectStorage().modified);
}

TEST_F(PagePropertiesTest, BrowserModeAndCancelChangeNothing)
{
    data().Description = QStringLiteral("Kept");
    const MapPageGeneralData before = data();
    w->browserMode().SetBrowserMode(true);
    work = [](frmPageProperties& p) {
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Page properties [Browser Mode]"));
        EXPECT_FALSE(p.cmdOk->isEnabled());
        // The field takes text although OK is disabled; the fixture then cancels the open dialog
        // and the edit is dropped.
        p.txtTitle->setText(QStringLiteral("Changed"));
    };
    run();
    EXPECT_EQ(data(), before);
    EXPECT_FALSE(w->ObjectStorage().modified);
}
