/*
 * Checks how GeneralOptions saves a user's settings to an XML file, reads them back and hands them
 * to the window. The fixture tests use a recording host in place of the window: saving collects
 * grid and placement from it, and reading logs each applied setting as a line of text, so both
 * values and order can be compared. The file on disk is the state the tests share, and so it is
 * removed before and after each fixture test. The remembered modification date decides whether the
 * shared keys are read again. The last two tests run a real main window, for failed writes and for
 * opening the Tools menu.
 */
#include "MainWinTestSupport.h"

#include "mainwin/GeneralOptions.h"

#include "support/TestDoubles.h"
#include "xml/CSimpleXML.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Plays the window's part for GeneralOptions. The Collect methods supply what a save writes, from
// fields a test can set beforehand; the Apply methods change nothing here and only append to
// calls, so a missing, extra or misplaced call shows up in a comparison.
class RecordingOptionsHost : public GeneralOptionsEvents
{
public:
    QStringList calls;
    // In twips, at 15 to the pixel: a screen of 1000 by 800 pixels is 15000 by 12000. The
    // placement cases in ReadingTable are worked out from these two numbers.
    QSize screen{15 * 1000, 15 * 800};
    int gridX = 90, gridY = 90;
    bool useGrid = false;
    int windowState = 0;
    WindowTwipsRect window{1500, 1500, 9000, 6000};

    void CollectGrid(int& x, int& y, bool& use) override
    {
        x = gridX;
        y = gridY;
        use = useGrid;
    }
    void CollectWindow(int& state, WindowTwipsRect& r) override
    {
        state = windowState;
        r = window;
    }
    void ApplyGrid(int x, int y, bool use) override
    {
        // A bool passed to arg() is written as 1 or 0, so a grid of 120 by 45 that is in use is
        // logged as "Grid 120 45 1".
        calls << QStringLiteral("Grid %1 %2 %3").arg(x).arg(y).arg(use);
    }
    void ApplyToolbox(bool b) override { calls << QStringLiteral("Toolbox %1").arg(b); }
    void Resize() override { calls << QStringLiteral("Resize"); }
    void ApplyToolbar(bool b) override { calls << QStringLiteral("Toolbar %1").arg(b); }
    void ApplyStatusBar(bool b) override { calls << QStringLiteral("StatusBar %1").arg(b); }
    void SetBrowserMode(bool b) override { calls << QStringLiteral("BrowserMode %1").arg(b); }
    void ApplyPrintableArea(bool b) override { calls << QStringLiteral("PrintableArea %1").arg(b); }
    void ApplyWindow(int state, const WindowTwipsRect& r) override
    {
        calls << QStringLiteral("Window %1 %2 %3 %4 %5")
                     .arg(state)
                     .arg(r.Left)
                     .arg(r.Top)
                     .arg(r.Width)
                     .arg(r.Height);
    }
    QSize ScreenTwips() const override { return screen; }
    QSize MinimumWindowTwips() const override { return minimum; }
    // 300 by 200 pixels, which is 4500 by 3000 twips. ReadingTable expects a normal window stored
    // smaller than this to grow to it.
    QSize minimum{15 * 300, 15 * 200};
};

class GeneralOptionsTest : public ::testing::Test
{
protected:
    RecordingOptionsHost host;
    // Keeps a pointer to host, so host has to stay declared above it: members are built in order
    // and destroyed in reverse, which lets the host outlive the options.
    GeneralOptions options{&host};

    // Removing a file that does not exist just returns false, so this is harmless on the first
    // run. Without it, a file left by an aborted run would turn the test for defaults into a test
    // of old values.
    void SetUp() override { QFile::remove(GeneralOptions::fileName()); }
    void TearDown() override { QFile::remove(GeneralOptions::fileName()); }

    // An options file with these keys, in this order.
    static void writeOptions(const std::vector<std::pair<QString, QString>>& keys)
    {
        // Built by hand and not through XMLSaveGeneralOptions, so that a test can leave keys out,
        // repeat them or give them values that a save would not write.
        CSimpleXML xml;
        xml.CreateDocAndHeaderElement(QStringLiteral("GeneralOptions"), QStringLiteral("Options"));
        for (const auto& [k, v] : keys)
            xml.CreateHeaderSubElement(k, v);
        xml.Save(GeneralOptions::fileName());
    }
    // Moves the file's modification time ahead of the clock, so a test gets a different date
    // without waiting. The assertions leave only this helper when they fail; the calling test goes
    // on.
    static void touchLater(int seconds)
    {
        QFile f(GeneralOptions::fileName());
        // ReadWrite does not truncate, so the options stay in the file; opening with WriteOnly
        // alone would empty it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime::currentDateTime().addSecs(seconds), QFileDevice::FileModificationTime));
    }
};

// The user name is part of the file name. Here it is "tester", the name that the system test
// double supplies and that AFailedWriteKeepsTheOldFileAndDate puts back after clearing it.
TEST_F(GeneralOptionsTest, FileNameIsPerUserInTheSettingsFolder)
{
    EXPECT_TRUE(GeneralOptions::fileName().endsWith(QStringLiteral("/GeneralOptionstester.xml")));
}

TEST_F(GeneralOptionsTest, DefaultsWithoutAFile)
{
    // These three start away from their defaults, so the checks below prove that reading without a
    // file resets fields and does not merely leave them alone.
    options.HomePage = QStringLiteral("something");
    options.ShowSplashScreen = false;
    options.XmlEncoding.clear();
    options.XMLReadGeneralOptions(true, false);
    EXPECT_EQ(options.HomePage, GeneralOptions::GetDefaultHomePagePath());
    EXPECT_TRUE(options.HomePage.endsWith(QStringLiteral("/zenLattice Home.wvm")));
    EXPECT_TRUE(options.UseInternetExplorer);
    EXPECT_EQ(options.BrowserPath, QString());
    EXPECT_TRUE(options.ToolBox);
    EXPECT_TRUE(options.ToolBar);
    EXPECT_FALSE(options.StatusBar);
    EXPECT_FALSE(options.AutoSaveChanges);
    EXPECT_FALSE(options.AutoExportSVG);
    EXPECT_FALSE(options.AlwaysBrowserMode);
    EXPECT_TRUE(options.ShowSplashScreen);
    EXPECT_FALSE(options.ShowPrintableArea);
    EXPECT_TRUE(options.SecurityWarningRun);
    EXPECT_TRUE(options.PlaySounds);
    EXPECT_EQ(options.XmlEncoding, QStringLiteral("encoding=\"UTF-16\""));
    EXPECT_FALSE(options.GenerateGuids);
    EXPECT_TRUE(options.EnableCustomXML);
    EXPECT_EQ(options.WindowState, 2);
    // With no file there is no modification time, and the remembered date is empty.
    EXPECT_EQ(options.sOptionsFileDate, QString());
    // The grid keeps the selection control's values; the window opens maximized.
    EXPECT_EQ(host.calls,
              QStringList({QStringLiteral("Toolbox 1"), QStringLiteral("Resize"), QStringLiteral("Toolbar 1"),
                           QStringLiteral("StatusBar 0"), QStringLiteral("BrowserMode 0"),
                           QStringLiteral("PrintableArea 0"), QStringLiteral("Window 2 0 0 0 0")}));
}

// Sets each option to something other than the default that DefaultsWithoutAFile expects, so a key
// lost on the way out or on the way in shows up as a wrong value.
TEST_F(GeneralOptionsTest, AllKeysRoundTripInTheirOrderAndTextForms)
{
    // Grid and placement are set on the host and not on the options, because XMLSaveGeneralOptions
    // asks the host for them at the moment of saving.
    host.gridX = 120;
    host.gridY = 45;
    host.useGrid = true;
    host.windowState = 0;
    host.window = {300, 450, 9000, 6000};
    options.HomePage = QStringLiteral("/maps/home.wvm");
    options.UseInternetExplorer = false;
    options.BrowserPath = QStringLiteral("/usr/bin/browser");
    options.ToolBox = false;
    options.ToolBar = false;
    options.StatusBar = true;
    options.AutoSaveChanges = true;
    options.AutoExportSVG = true;
    options.AlwaysBrowserMode = true;
    options.ShowSplashScreen = false;
    options.ShowPrintableArea = true;
    options.SecurityWarningRun = false;
    options.PlaySounds = false;
    options.XmlEncoding = QStringLiteral("encoding=\"UTF-8\"");
    options.GenerateGuids = true;
    options.EnableCustomXML = false;
    ASSERT_TRUE(options.XMLSaveGeneralOptions());
    // A save also remembers the date of the file it has just written, as ISO text with
    // milliseconds. The writer therefore does not take its own save for somebody else's change.
    EXPECT_EQ(options.sOptionsFileDate,
              QFileInfo(GeneralOptions::fileName()).lastModified().toString(Qt::ISODateWithMs));

    XmlDocument doc;
    ASSERT_TRUE(doc.loadFile(GeneralOptions::fileName()));
    // Goes through the elements directly and not through GeneralOptions, so that an error made
    // alike in writing and reading cannot cancel itself out.
    QStringList written;
    for (const XmlNode& n : doc.documentElement().firstChildElement(QStringLiteral("Options")).children())
        written << n.name() + QLatin1Char('=') + n.text();
    // Pins the text forms as well as the order: grid numbers have a leading blank, as in " 120",
    // window measures have none, and Booleans are the words True and False.
    EXPECT_EQ(written, QStringList({"GridX= 120",
                                    "GridY= 45",
                                    "UseGrid=True",
                                    "HomePage=/maps/home.wvm",
                                    "UseInternetExplorer=False",
                                    "BrowserPath=/usr/bin/browser",
                                    "ToolBox=False",
                                    "ToolBar=False",
                                    "StatusBar=True",
                                    "AutoSaveChanges=True",
                                    "AutoExportSVG=True",
                                    "AlwaysBrowserMode=True",
                                    "ShowSplashScreen=False",
                                    "ShowPrintableArea=True",
                                    "SecurityWarningRun=False",
                                    "PlaySounds=False",
                                    "XmlEncoding=encoding=\"UTF-8\"",
                                    "GenerateGuids=True",
                                    "EnableCustomXML=False",
                                    "WindowState=0",
                                    "WindowLeft=300",
                                    "WindowTop=450",
                                    "WindowWidth=9000",
                                    "WindowHeight=6000"}));

    // A second host and a second object, so the values checked below can have come only from the
    // file.
    RecordingOptionsHost other;
    GeneralOptions read(&other);
    read.XMLReadGeneralOptions(true, false);
    EXPECT_EQ(read.GridX, 120);
    EXPECT_EQ(read.GridY, 45);
    EXPECT_TRUE(read.UseGrid);
    EXPECT_EQ(read.HomePage, options.HomePage);
    EXPECT_FALSE(read.UseInternetExplorer);
    EXPECT_EQ(read.BrowserPath, options.BrowserPath);
    EXPECT_FALSE(read.ToolBox);
    EXPECT_FALSE(read.ToolBar);
    EXPECT_TRUE(read.StatusBar);
    EXPECT_TRUE(read.AutoSaveChanges);
    EXPECT_TRUE(read.AutoExportSVG);
    EXPECT_TRUE(read.AlwaysBrowserMode);
    EXPECT_FALSE(read.ShowSplashScreen);
    EXPECT_TRUE(read.ShowPrintableArea);
    EXPECT_FALSE(read.SecurityWarningRun);
    EXPECT_FALSE(read.PlaySounds);
    EXPECT_EQ(read.XmlEncoding, options.XmlEncoding);
    EXPECT_TRUE(read.GenerateGuids);
    EXPECT_FALSE(read.EnableCustomXML);
    EXPECT_EQ(read.WindowState, 0);
    EXPECT_EQ(read.WindowTwips, (WindowTwipsRect{300, 450, 9000, 6000}));
    // Unchanged by the limits on placement: 300 + 9000 = 9300 is within the 15000 of the screen's
    // width, and 450 + 6000 = 6450 is within its height of 12000.
    EXPECT_EQ(other.calls.last(), QStringLiteral("Window 0 300 450 9000 6000"));
    EXPECT_TRUE(other.calls.contains(QStringLiteral("Grid 120 45 1")));
    EXPECT_TRUE(other.calls.contains(QStringLiteral("BrowserMode 1")));
}

TEST_F(GeneralOptionsTest, ASharedOptionChangedByAnotherWriterIsPickedUpAfterTheDateChanges)
{
    options.XMLSaveGeneralOptions();
    options.XMLReadGeneralOptions(false, false);
    EXPECT_FALSE(options.sOptionsFileDate.isEmpty());

    // Stands for a second running program that writes the same file; it is given no host. It
    // changes two shared keys, HomePage and PlaySounds, and one that is not shared,
    // AutoSaveChanges.
    GeneralOptions other;
    other.HomePage = QStringLiteral("/other/home.wvm");
    other.PlaySounds = false;
    other.AutoSaveChanges = true;
    ASSERT_TRUE(other.XMLSaveGeneralOptions());
    const QString theirDate = other.sOptionsFileDate;

    // The same date as last read: nothing is read.
    options.sOptionsFileDate = theirDate;
    options.XMLReadSharedGeneralOptionsIfNeeded();
    // The file already holds the other home page, but equal dates make the call return with the
    // old values.
    EXPECT_NE(options.HomePage, QStringLiteral("/other/home.wvm"));
    EXPECT_TRUE(options.PlaySounds);

    // Three seconds ahead is enough to make the date differ from theirDate, however close together
    // the two saves were.
    touchLater(3);
    // Emptied so that the check further down proves that re-reading the shared keys applies
    // nothing to the window.
    host.calls.clear();
    options.XMLReadSharedGeneralOptionsIfNeeded();
    EXPECT_EQ(options.HomePage, QStringLiteral("/other/home.wvm"));
    EXPECT_FALSE(options.PlaySounds);
    EXPECT_FALSE(options.AutoSaveChanges) << "only the shared keys are re-read";
    EXPECT_TRUE(host.calls.isEmpty());
    // The new date has been remembered, so another call would not read the same file again.
    EXPECT_NE(options.sOptionsFileDate, theirDate);

    // A deleted file is a changed date: the shared keys take their defaults.
    QFile::remove(GeneralOptions::fileName());
    options.XMLReadSharedGeneralOptionsIfNeeded();
    // The home page was "/other/home.wvm" until now, so the default proves that the missing file
    // was noticed and not skipped.
    EXPECT_EQ(options.HomePage, GeneralOptions::GetDefaultHomePagePath());
}

// Each row writes a small file, reads it into a fresh object and checks the outcome. The reader
// follows its own order of keys and applies settings as it goes; a value it cannot take ends the
// reading there, and what comes later keeps its earlier value and is not applied.
TEST_F(GeneralOptionsTest, ReadingTable)
{
    using Keys = std::vector<std::pair<QString, QString>>;
    // The check gets the options and the host, since some rows are about a stored value and others
    // about the last call that reached the window.
    struct Case
    {
        const char* name;
        Keys keys;
        std::function<void(const GeneralOptions&, const RecordingOptionsHost&)> check;
    };
    // The inner lambda takes x and y by value because it is kept in the table after this call has
    // returned. The limits it is used with are 15 twips, one pixel, and 375, which is 25 pixels.
    const auto grid = [](int x, int y) {
        return [x, y](const GeneralOptions& o, const RecordingOptionsHost&) {
            EXPECT_EQ(o.GridX, x);
            EXPECT_EQ(o.GridY, y);
        };
    };
    const std::vector<Case> cases = {
        {"grid with its leading blank", {{"GridX", " 90"}, {"GridY", " 120"}}, grid(90, 120)},
        {"a grid of 0 is one pixel", {{"GridX", "0"}, {"GridY", "-30"}}, grid(15, 15)},
        {"a huge grid is 25 pixels", {{"GridX", "999"}, {"GridY", "32767"}}, grid(375, 375)},
        {"a grid beyond 16 bits ends the reading",
         {{"GridX", "40000"}, {"ToolBox", "False"}},
         [](const GeneralOptions& o, const RecordingOptionsHost&) {
             // 40000 is above 32767, the largest signed 16-bit number, so GridX keeps the 60 it
             // had before the reading. The row above shows the contrast: 32767 still fits, is
             // accepted and is then cut to 375.
             EXPECT_EQ(o.GridX, 60);
             EXPECT_TRUE(o.ToolBox) << "keys after it are not read";
         }},
        {"Booleans in any case and as numbers",
         {{"ToolBox", "false"}, {"StatusBar", "-1"}, {"AutoSaveChanges", "tRUE"}, {"PlaySounds", "0"}},
         [](const GeneralOptions& o, const RecordingOptionsHost&) {
             // Both spellings are accepted: words regardless of case, and numbers, where 0 is
             // false and -1 is true.
             EXPECT_FALSE(o.ToolBox);
             EXPECT_TRUE(o.StatusBar);
             EXPECT_TRUE(o.AutoSaveChanges);
             EXPECT_FALSE(o.PlaySounds);
         }},
        {"a Boolean that is no Boolean ends the reading",
         {{"ToolBar", "maybe"}, {"AutoSaveChanges", "True"}},
         [](const GeneralOptions& o, const RecordingOptionsHost& h) {
             // ToolBox is not in this file, so it takes its default and is applied, followed by
             // Resize. ToolBar comes next and fails on "maybe", which leaves Resize as the last
             // call and AutoSaveChanges unread.
             EXPECT_TRUE(o.ToolBox);
             EXPECT_FALSE(o.AutoSaveChanges);
             EXPECT_EQ(h.calls.last(), QStringLiteral("Resize"));
         }},
        {"HomePage without UseInternetExplorer",
         {{"HomePage", "/maps/h.wvm"}},
         [](const GeneralOptions& o, const RecordingOptionsHost&) {
             // HomePage counts only together with UseInternetExplorer. Alone it is ignored, and
             // the default replaces both "/maps/h.wvm" and the earlier "/before.wvm".
             EXPECT_EQ(o.HomePage, GeneralOptions::GetDefaultHomePagePath());
         }},
        {"an empty HomePage leaves the home page",
         {{"HomePage", ""}, {"UseInternetExplorer", "False"}},
         [](const GeneralOptions& o, const RecordingOptionsHost&) {
             // Here both keys are present, so no default is used, and the empty text does not
             // overwrite the earlier page.
             EXPECT_EQ(o.HomePage, QStringLiteral("/before.wvm"));
         }},
        {"the first of two keys counts, unknown and old keys do nothing",
         {{"Unknown", "1"},
          {"AutoExport", "True"},
          {"AutoExportSVG", "True"},
          {"AutoExportSVG", "False"},
          {"AutoExportHtmlFlashSvg", "True"}},
         [](const GeneralOptions& o, const RecordingOptionsHost&) { EXPECT_TRUE(o.AutoExportSVG); }},
        {"state 1 opens normal at the default place",
         {{"WindowState", "1"}, {"WindowLeft", "15"}},
         [](const GeneralOptions& o, const RecordingOptionsHost& h) {
             // A stored 1 is turned into 0. The stored left edge of 15 is not used either: the
             // window gets the placement the object had before the reading, 600 600 6000 4500.
             EXPECT_EQ(o.WindowState, 0);
             EXPECT_EQ(h.calls.last(), QStringLiteral("Window 0 600 600 6000 4500"));
         }},
        {"state 2 is maximized, placement not applied",
         {{"WindowState", "2"}, {"WindowLeft", "15"}},
         [](const GeneralOptions& o, const RecordingOptionsHost& h) {
             // The call still carries four measures, but they are the earlier ones and not the 15
             // from the file.
             EXPECT_EQ(o.WindowState, 2);
             EXPECT_EQ(h.calls.last(), QStringLiteral("Window 2 600 600 6000 4500"));
         }},
        {"a normal window beyond the right edge or above the top is pulled back",
         {{"WindowState", "0"},
          {"WindowLeft", "9000"},
          {"WindowTop", "-30"},
          {"WindowWidth", "9000.4"},
          {"WindowHeight", "3000"}},
         [](const GeneralOptions&, const RecordingOptionsHost& h) {
             // The right edge would be at 9000 + 9000 = 18000, past the 15000 of the screen, so
             // the window starts at 0 with a width of 14400, 600 less than the screen. The top of
             // -30 becomes 0, and the height of 3000 fits and stays.
             EXPECT_EQ(h.calls.last(), QStringLiteral("Window 0 0 0 14400 3000"));
         }},
        {"a window kept smaller than usable grows to the window's minimum",
         {{"WindowState", "0"},
          {"WindowLeft", "-4500"},
          {"WindowTop", "300"},
          {"WindowWidth", "15"},
          {"WindowHeight", "285"}},
         [](const GeneralOptions&, const RecordingOptionsHost& h) {
             // The left edge of -4500 becomes 0, and 15 by 285 grows to the host's minimum of 4500
             // by 3000. The top of 300 stays, since 300 + 3000 is well above the bottom of the
             // screen.
             EXPECT_EQ(h.calls.last(), QStringLiteral("Window 0 0 300 4500 3000"));
         }},
        {"a window kept below the screen comes back up at the window's minimum",
         {{"WindowState", "0"},
          {"WindowLeft", "300"},
          {"WindowTop", "30000"},
          {"WindowWidth", "6000"},
          {"WindowHeight", "15"}},
         [](const GeneralOptions&, const RecordingOptionsHost& h) {
             // A top of 30000 lies below the screen's 12000, so the top becomes 0 and the height
             // 11400, again 600 less than the screen. Left and width stay, because 300 + 6000
             // fits.
             EXPECT_EQ(h.calls.last(), QStringLiteral("Window 0 300 0 6000 11400"));
         }},
        {"a window state the window does not take ends the reading",
         {{"WindowState", "7"}},
         [](const GeneralOptions& o, const RecordingOptionsHost& h) {
             // The refused 7 leaves the state at the 2 it had before, and the window is not placed
             // at all.
             EXPECT_EQ(o.WindowState, 2);
             EXPECT_FALSE(h.calls.last().startsWith(QStringLiteral("Window")));
         }},
        {"a window measure that is no number ends the reading",
         {{"WindowState", "0"}, {"WindowLeft", "nan"}},
         [](const GeneralOptions&, const RecordingOptionsHost& h) {
             // Qt's number conversion takes "nan" for a floating-point value, so this row makes
             // sure it does not pass as a measure. The valid state of 0 before it is not applied
             // alone.
             EXPECT_FALSE(h.calls.last().startsWith(QStringLiteral("Window")));
         }},
    };
    for (const Case& c : cases) {
        // Names the row in failure messages; the checks sit in shared lambdas, whose line numbers
        // would not tell which row failed.
        SCOPED_TRACE(c.name);
        Keys keys;
        for (const auto& [k, v] : c.keys)
            keys.emplace_back(k, v);
        writeOptions(keys);
        RecordingOptionsHost h;
        GeneralOptions o(&h);
        // Values that no default matches, apart from the state of 2, so a check can tell a field
        // that was left alone from one that was reset.
        o.GridX = 60;
        o.GridY = 60;
        o.HomePage = QStringLiteral("/before.wvm");
        o.WindowState = 2;
        o.WindowTwips = {600, 600, 6000, 4500};
        o.XMLReadGeneralOptions(true, false);
        c.check(o, h);
    }
}

// The stored option and what the window is told differ here: ShowPrintableArea stays true, as in
// the file, so a later save does not lose the user's choice, while the host is told false.
TEST_F(GeneralOptionsTest, PrintableAreaLinesStayHiddenWithoutAPrinter)
{
    writeOptions({{QStringLiteral("ShowPrintableArea"), QStringLiteral("True")}});
    options.bPrinterInstalled = false;
    options.XMLReadGeneralOptions(false, false);
    EXPECT_TRUE(options.ShowPrintableArea);
    EXPECT_TRUE(host.calls.contains(QStringLiteral("PrintableArea 0")));
}

TEST_F(GeneralOptionsTest, AFailedWriteKeepsTheOldFileAndDate)
{
    ASSERT_TRUE(options.XMLSaveGeneralOptions());
    const QString date = options.sOptionsFileDate;
    testDoubles().system.user.clear(); // no user, no file name
    // Differs from the saved value, so the final read can show which of the two is in the file.
    options.PlaySounds = false;
    EXPECT_FALSE(options.XMLSaveGeneralOptions());
    EXPECT_EQ(options.sOptionsFileDate, date);
    // The name has to be back before the file is read again, and before TearDown, which finds the
    // file to remove through the same fileName().
    testDoubles().system.user = QStringLiteral("tester");
    options.XMLReadGeneralOptions(false, true);
    // True again: the file still holds the first save, and the false that could not be written is
    // gone.
    EXPECT_TRUE(options.PlaySounds);
}

// Every write of the options, from a toggle or at the end of the session, says when it failed.
TEST(GeneralOptionsWriteTest, AFailedWriteIsReportedOverTheWindow)
{
    // Locals are destroyed in reverse order, so the window goes first, then the host it was given,
    // then the home.
    ScopedHome home;
    writeLaterRunOptions();
    RecordingHost host;
    auto w = startedWindow(&host);
    const QString file = GeneralOptions::fileName();
    // A folder where the document goes: nothing can replace it.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    const QString box = QStringLiteral("Can not save options: \r\n") + file;
    // Exactly one box is expected, so an error reported twice fails as well. The assertion on the
    // size leaves the lambda before shown[0] could be read from an empty list.
    const auto expectOneBox = [&](const char* what) {
        const auto& shown = testDoubles().msgBox.shown;
        ASSERT_EQ(shown.size(), 1u) << what;
        EXPECT_EQ(shown[0].text, box) << what;
        EXPECT_EQ(shown[0].icon, MsgBox::Icon::Exclamation);
        EXPECT_EQ(shown[0].parent, w.get());
    };
    const MainMenus::Items& it = w->items();
    // Each of these four saves the options as soon as it is triggered. The boxes are reset before
    // each one, so that the count belongs to a single action.
    for (QAction* item : {it.mnuAutoSave, it.mnuAutoExportSVG, it.mnuToolbar, it.mnuStatusBar}) {
        testDoubles().msgBox.reset();
        item->trigger();
        expectOneBox(qPrintable(item->objectName()));
    }
    testDoubles().msgBox.reset();
    // Closing saves as well, and a failed save is reported without keeping the window open.
    EXPECT_TRUE(w->close());
    expectOneBox("close");
    EXPECT_TRUE(QFileInfo(file).isDir());
}

} // namespace

TEST(GeneralOptionsInTheWindow, OpeningToolsTakesOverTheSharedKeysAnotherInstanceSaved)
{
    ScopedHome home;
    writeLaterRunOptions();
    RecordingHost host;
    auto w = startedWindow(&host);
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    // Another instance saves; this one remembers that very date, so only Tools reads it again.
    GeneralOptions other;
    // Reads the file first, so that the save below changes just the two keys set here and writes
    // the rest back as it was.
    other.XMLReadGeneralOptions(false, false);
    other.HomePage = QStringLiteral("/other/home.wvm");
    // The opposite of what the window has now, so that equality at the end can come only from a
    // new read.
    other.PlaySounds = !w->options().PlaySounds;
    ASSERT_TRUE(other.XMLSaveGeneralOptions());
    w->options().sOptionsFileDate = other.sOptionsFileDate;

    QMenu* tools = w->menus().menus().mnuTools;
    QMenuBar* bar = w->menuBar();
    // Menu titles are not widgets of their own, so the click goes to the bar, at the middle of the
    // rectangle it reports for Tools.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(tools->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools->isVisible(); }));
    EXPECT_EQ(w->options().HomePage, QStringLiteral("/other/home.wvm"));
    EXPECT_EQ(w->options().PlaySounds, other.PlaySounds);
    // Closes the open menu before the test ends and the window is destroyed.
    QTest::keyClick(tools, Qt::Key_Escape);
    w->state().bStartupFailed = true;
}
