/*
 * Runs the Options command from the menu against a started window and checks what reaches the live
 * settings, the drawing plane and the options file. Each test puts its dialog edits in a function
 * that the fixture calls once the dialog is open, so the edits must be set up before the command
 * is triggered. A function that does not press OK ends in Cancel.
 */
#include "MainWinTestSupport.h"

#include "dialogs/frmOptions.h"
#include "mainwin/DialogCommands.h"
#include "mainwin/DrawPlane.h"
#include "platform/ModalRunner.h"
#include "selection/Select.h"
#include "xml/CSimpleXML.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The member order carries the lifetimes: host is declared before w because the window is given
// its address, and runner comes last so that it goes away before the function and counter it uses.
class OptionsCommandTest : public ::testing::Test
{
protected:
    ScopedHome home;
    RecordingHost host;
    std::unique_ptr<frmMainWin> w;
    std::function<void(frmOptions&)> work;
    int opened = 0;
    ModalRunner::Scope runner{[this](QDialog& d) {
        ++opened;
        auto& o = dynamic_cast<frmOptions&>(d);
        o.show();
        if (work)
            work(o);
        // Still visible means that the test's function pressed neither button, so the dialog is
        // cancelled here and cannot block the run.
        if (o.isVisible())
            o.cmdCancel->click();
    }};

    void SetUp() override
    {
        writeLaterRunOptions();
        w = startedWindow(&host);
    }
    void runOptions() { w->items().mnuOptions->trigger(); }
    // Reads the file again on each call, so it shows what was written and not what the window
    // holds in memory.
    static QString storedKey(const char* key)
    {
        CSimpleXML xml;
        xml.ReadDoc(GeneralOptions::fileName());
        xml.ActivateHeaderElement(QStringLiteral("Options"));
        return xml.GetFirstHeaderSubElement(QString::fromLatin1(key));
    }
};

} // namespace

TEST_F(OptionsCommandTest, GridInPixelsAndTwips)
{
    struct Case
    {
        int twips;
        const char* shown;
        const char* typed; // nullptr: left alone
        int after;
    };
    // The dialog shows pixels at 15 twips each: 90 appears as 6, and 7 is stored as 105. A value
    // left alone keeps its exact 100 twips instead of being rounded. An empty field becomes one
    // pixel, 15, and 40 is cut to 25 pixels, 375.
    const Case cases[] = {
        {90, "6", "7", 105},
        {100, "6.66666666666667", nullptr, 100},
        {90, "6", "", 15},
        {90, "6", "40", 375},
    };
    for (const Case& c : cases) {
        w->SelectStorage()->setGridX(c.twips);
        w->SelectStorage()->setGridY(c.twips);
        work = [&c](frmOptions& o) {
            EXPECT_EQ(o.txtGridX->text(), QString::fromLatin1(c.shown));
            EXPECT_EQ(o.txtGridY->text(), QString::fromLatin1(c.shown));
            if (c.typed)
                o.txtGridX->setText(QString::fromLatin1(c.typed));
            o.cmdOk->click();
        };
        runOptions();
        EXPECT_EQ(w->SelectStorage()->GridX(), c.after) << c.shown;
        EXPECT_EQ(w->SelectStorage()->GridY(), c.twips);
        // The stored number has a leading space, so 105 is written as " 105".
        EXPECT_EQ(storedKey("GridX"), QLatin1Char(' ') + QString::number(c.after));
    }
}

TEST_F(OptionsCommandTest, OkAppliesEveryValueAtOnceAndWritesTheDocument)
{
    GeneralOptions& o = w->options();
    o.XmlEncoding = QStringLiteral("encoding=\"ISO-8859-1\"");
    // The Use Current button takes this text as the home page; no page has to be loaded for it.
    w->LinkAddress()->setEditText(QStringLiteral("/maps/current.wvm"));
    work = [](frmOptions& d) {
        EXPECT_TRUE(d.optXmlEncoding[1]->isChecked());
        EXPECT_TRUE(d.chkSecurityWarningRun->isChecked());
        d.cmdUseCurrent->click();
        d.chkUseGrid->setChecked(true);
        d.chkShowPrintableArea->setChecked(true);
        d.chkPlaySounds->setChecked(false);
        d.chkSecurityWarningRun->setChecked(false);
        d.chkGenerateGuids->setChecked(true);
        d.chkEnableCustomXML->setChecked(false);
        d.chkInternetExplorer->setChecked(false);
        d.txtBrowser->setText(QStringLiteral("/usr/bin/browser \"%1\""));
        d.cmdOk->click();
    };
    runOptions();
    EXPECT_EQ(o.HomePage, QStringLiteral("/maps/current.wvm"));
    EXPECT_TRUE(w->SelectStorage()->UseGrid());
    EXPECT_TRUE(o.ShowPrintableArea);
    // isVisibleTo asks whether the line would show if the plane did, so the check does not depend
    // on the window being on screen.
    EXPECT_TRUE(w->drawPlane()->lineMargin(0)->isVisibleTo(w->drawPlane()));
    EXPECT_FALSE(o.PlaySounds);
    EXPECT_FALSE(o.SecurityWarningRun);
    EXPECT_TRUE(o.GenerateGuids);
    EXPECT_FALSE(o.EnableCustomXML);
    EXPECT_FALSE(o.UseInternetExplorer);
    EXPECT_EQ(o.BrowserPath, QStringLiteral("/usr/bin/browser \"%1\""));
    // An encoding other than the two becomes UTF-16.
    EXPECT_EQ(o.XmlEncoding, QStringLiteral("encoding=\"UTF-16\""));
    for (const auto& [key, text] :
         {std::pair{"HomePage", "/maps/current.wvm"}, std::pair{"UseGrid", "True"},
          std::pair{"SecurityWarningRun", "False"}, std::pair{"GenerateGuids", "True"},
          std::pair{"XmlEncoding", "encoding=\"UTF-16\""}})
        EXPECT_EQ(storedKey(key), QString::fromUtf8(text)) << key;
}

TEST_F(OptionsCommandTest, CancelAppliesNothing)
{
    GeneralOptions& o = w->options();
    o.XmlEncoding = QStringLiteral("encoding=\"ISO-8859-1\"");
    const GeneralOptions before = o;
    // Presses no button, so the fixture cancels the dialog after these edits.
    work = [](frmOptions& d) {
        d.txtLinkAddress->setText(QStringLiteral("/elsewhere.wvm"));
        d.txtGridX->setText(QStringLiteral("20"));
        d.chkPlaySounds->setChecked(false);
    };
    runOptions();
    // Without this count the test would also pass if the dialog had not opened at all.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(o.HomePage, before.HomePage);
    // The unusual encoding survives, so the change to UTF-16 belongs to OK and not to opening the
    // dialog.
    EXPECT_EQ(o.XmlEncoding, before.XmlEncoding);
    EXPECT_TRUE(o.PlaySounds);
    EXPECT_EQ(w->SelectStorage()->GridX(), 90);
}

TEST_F(OptionsCommandTest, WithoutAPrinterTheGuideLinesStayHidden)
{
    w->options().bPrinterInstalled = false;
    work = [](frmOptions& d) {
        d.chkShowPrintableArea->setChecked(true);
        d.cmdOk->click();
    };
    runOptions();
    // The choice is kept even though it has no visible effect without a printer.
    EXPECT_TRUE(w->options().ShowPrintableArea);
    EXPECT_FALSE(w->drawPlane()->lineMargin(0)->isVisibleTo(w->drawPlane()));
    EXPECT_FALSE(w->drawPlane()->lineMargin(1)->isVisibleTo(w->drawPlane()));
}

TEST_F(OptionsCommandTest, AFailedWriteSaysSo)
{
    ASSERT_TRUE(QFile::remove(GeneralOptions::fileName()));
    // A folder now has the file's name, so the options cannot be written there.
    ASSERT_TRUE(QDir().mkpath(GeneralOptions::fileName()));
    work = [](frmOptions& d) {
        d.chkPlaySounds->setChecked(false);
        d.cmdOk->click();
    };
    runOptions();
    EXPECT_FALSE(w->options().PlaySounds); // applied all the same
    ASSERT_EQ(testDoubles().msgBox.shown.size(), 1u);
    const MsgBox::Request& box = testDoubles().msgBox.shown.front();
    EXPECT_EQ(box.text, QStringLiteral("Can not save options: \r\n") + GeneralOptions::fileName());
    EXPECT_EQ(box.icon, MsgBox::Icon::Exclamation);
    QDir(GeneralOptions::fileName()).removeRecursively();
    w->state().bStartupFailed = true; // leave without writing
}
