#include "ToolbarTestSupport.h"
#include "platform/Registry.h"
#include "support/PipeWatch.h"
#include "support/QtPrinters.h"
#include "support/TestDoubles.h"
#include "toolbar/ToolbarPropertySheet.h"
#include "toolbar/basChooseColor.h"
#include "toolbar/basFileDialogs.h"
#include "toolbar/basOvrelIFceComp.h"
#include "toolbar/ppgTBButtons.h"
#include "toolbar/ppgTBGeneral.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

std::vector<MsgBox::Request>& boxes()
{
    return testDoubles().msgBox.shown;
}

QStringList boxTexts()
{
    QStringList out;
    for (const auto& r : boxes())
        out << r.text;
    return out;
}

// --- General ---

TEST(GeneralPage, ShowsTheFirstToolbarAndAppliesToAllWithoutStartingChanged)
{
    auto a = makeToolbar(100, 28), b = makeToolbar(100, 28);
    a->setAppearance(ifcaFlat);
    a->setButtonGap(6);
    a->setPlaySounds(false);
    a->setCaptionAlignment(ifcaCaptionOnBottom);
    ppgTBGeneral page;
    page.SelectedControls = {a.get(), b.get()};
    page.SelectionChanged();
    EXPECT_FALSE(page.Changed());
    EXPECT_EQ(page.cboAppearance->currentIndex(), ifcaFlat);
    EXPECT_EQ(page.cboAppearance->currentText(), QStringLiteral(" ifcaFlat"));
    EXPECT_EQ(page.cboAlignment->currentIndex(), ifcaCaptionOnBottom);
    EXPECT_EQ(page.txtField->text(), QStringLiteral("6"));
    EXPECT_FALSE(page.chkSounds->isChecked());
    // 6315 x 4095 twips, grown alike when the font needs more room.
    EXPECT_GE(page.width(), 421);
    EXPECT_NEAR(static_cast<double>(page.height()) / page.width(), 4095.0 / 6315.0, 0.7);

    page.ApplyChanges();
    for (qvtToolbar* tb : {a.get(), b.get()}) {
        EXPECT_EQ(tb->Appearance(), ifcaFlat);
        EXPECT_EQ(tb->ButtonGap(), 6);
        EXPECT_FALSE(tb->PlaySounds());
        EXPECT_EQ(tb->CaptionAlignment(), ifcaCaptionOnBottom);
        EXPECT_TRUE(tb->Redraw);
    }
}

TEST(GeneralPage, AppliesItsPropertiesInTheirOrder)
{
    auto tb = makeToolbar(100, 28);
    ppgTBGeneral page;
    page.SelectedControls = {tb.get()};
    page.SelectionChanged();
    QStringList order;
    QObject::connect(tb.get(), &qvtToolbar::propertyChanged, tb.get(), [&](const QString& n) { order << n; });
    page.ApplyChanges();
    EXPECT_EQ(order,
              QStringList({"PlaySounds",     "ShowToolTips",     "SolidChecked",       "Style",
                           "CaptionOptions", "DoubleTopBorder",  "DoubleBottomBorder", "BorderBottom",
                           "BorderRight",    "BorderLeft",       "BorderTop",          "BorderStyle",
                           "Appearance",     "ButtonGap",        "BoldOnChecked",      "ShowSeparators",
                           "AutoSize",       "CaptionAlignment", "DisabledText3D",     "Enabled"}));
}

TEST(GeneralPage, AFrameBorderSwitchesTheSidesOnWhateverTheBoxesSay)
{
    auto tb = makeToolbar(100, 28);
    ppgTBGeneral page;
    page.SelectedControls = {tb.get()};
    page.SelectionChanged();
    page.chkBorderLeft->click();
    page.chkDoubleTopBorder->click();
    page.cboBorderStyle->setCurrentIndex(tbbsFrame);
    EXPECT_TRUE(page.Changed());
    page.ApplyChanges();
    EXPECT_EQ(tb->BorderStyle(), tbbsFrame);
    EXPECT_TRUE(tb->BorderLeft());
    EXPECT_FALSE(tb->DoubleTopBorder());
}

TEST(GeneralPage, TogglingOneSwitchMarksThePageAndApplyStoresIt)
{
    for (bool sounds : {true, false}) {
        auto tb = makeToolbar(100, 28);
        ppgTBGeneral page;
        page.SelectedControls = {tb.get()};
        page.SelectionChanged();
        (sounds ? page.chkSounds : page.chkShowToolTips)->click();
        EXPECT_TRUE(page.Changed());
        page.ApplyChanges();
        EXPECT_EQ(tb->PlaySounds(), !sounds);
        EXPECT_EQ(tb->ShowToolTips(), sounds);
    }
}

TEST(GeneralPage, TheGapFieldTakesDigitsAndBackspaceOnly)
{
    ppgTBGeneral page;
    page.txtField->setText(QStringLiteral("12"));
    page.txtField->setCursorPosition(2);
    for (char c : {'a', '-', ' '})
        QTest::keyClick(page.txtField, c);
    EXPECT_EQ(page.txtField->text(), QStringLiteral("12"));
    EXPECT_EQ(testDoubles().sound.beeps, 3);
    QTest::keyClick(page.txtField, '7');
    QTest::keyClick(page.txtField, Qt::Key_Backspace);
    QTest::keyClick(page.txtField, Qt::Key_Backspace);
    QTest::keyClick(page.txtField, '5');
    EXPECT_EQ(page.txtField->text(), QStringLiteral("15"));
    EXPECT_EQ(testDoubles().sound.beeps, 3);
}

TEST(GeneralPage, ABadGapIsReportedOnceAndTheRestIsApplied)
{
    struct Case
    {
        const char* gap;
        const char* message;
    } cases[] = {{"", "Type mismatch"}, {"40000", "Overflow"}};
    for (const Case& c : cases) {
        testDoubles().msgBox.reset();
        auto tb = makeToolbar(100, 28);
        tb->setButtonGap(3);
        ppgTBGeneral page;
        page.SelectedControls = {tb.get()};
        page.SelectionChanged();
        page.txtField->setText(QLatin1String(c.gap));
        page.cboAppearance->setCurrentIndex(ifcaFlat);
        page.chkBold->click();
        page.ApplyChanges();
        EXPECT_EQ(boxTexts(), QStringList({QLatin1String(c.message)}));
        EXPECT_EQ(boxes().front().icon, MsgBox::Icon::Critical);
        EXPECT_EQ(tb->ButtonGap(), 3);
        EXPECT_EQ(tb->Appearance(), ifcaFlat);
        EXPECT_TRUE(tb->BoldOnChecked());
    }
}

TEST(GeneralPage, FileNameRoutines)
{
    const std::pair<const char*, const char*> extensions[] = {
        {"picture.bmp", "picture"}, {"a.b.c", "a.b"}, {"a..b", "a."}, {".bmp", ""}, {"name", "name"}};
    for (const auto& [in, out] : extensions)
        EXPECT_EQ(basOvrelIFceComp::RemoveExtension(QLatin1String(in)), QLatin1String(out)) << in;
    const std::pair<const char*, const char*> paths[] = {{"C:\\Images\\Back.bmp", "Back.bmp"},
                                                         {"Back.bmp", "Back.bmp"},
                                                         {"C:\\Images\\", ""},
                                                         {"", ""},
                                                         {"/home/me/open.bmp", "open.bmp"}};
    for (const auto& [in, out] : paths)
        EXPECT_EQ(basOvrelIFceComp::FileNameFromPath(QLatin1String(in)), QLatin1String(out)) << in;
}

TEST(GeneralPage, TheColourDialogOffersStoredOrWhiteCustomColoursAndReportsCancel)
{
    const Registry::Key key{Registry::RootKey::CurrentUser,
                            QStringLiteral("Software\\VB and VBA Program Settings\\Ovrel Non-OVK User "
                                           "Settings\\CustomColours")};
    Registry settings;
    settings.deleteKey(key);
    testDoubles().dialogs.colors.push_back(std::nullopt);
    EXPECT_EQ(basChooseColor::ShowColorDialog(nullptr, 0xFF, false, true), std::nullopt);
    for (ColorValue c : basChooseColor::CustomColors())
        EXPECT_EQ(c, Colors::White);

    settings.setValue(key, QStringLiteral("0"), {Registry::Type::Text, QStringLiteral("255"), 0});
    settings.setValue(key, QStringLiteral("1"), {Registry::Type::Text, QStringLiteral("&HFF00"), 0});
    settings.setValue(key, QStringLiteral("2"), {Registry::Type::Text, QStringLiteral("abc"), 0});
    testDoubles().dialogs.colors.push_back(QColor(1, 2, 3));
    EXPECT_EQ(basChooseColor::ShowColorDialog(nullptr, 0xFF, false, true), Colors::rgb(1, 2, 3));
    EXPECT_EQ(basChooseColor::CustomColors()[0], 255u);
    EXPECT_EQ(basChooseColor::CustomColors()[1], 0xFF00u);
    EXPECT_EQ(basChooseColor::CustomColors()[2], 0u);
    EXPECT_EQ(basChooseColor::CustomColors()[3], Colors::White);
    settings.deleteKey(key);
}

TEST(GeneralPage, FileDialogFiltersBecomeQtFilters)
{
    EXPECT_EQ(
        basFileDialogs::qtFilter(QStringLiteral("Pictures (*.bmp;*.gif)|*.bmp;*.gif|All Files (*.*)|*.*")),
        QStringLiteral("Pictures (*.bmp *.gif);;All Files (*)"));
}

// --- Buttons ---

class ButtonsPage : public ::testing::Test
{
protected:
    std::unique_ptr<qvtToolbar> tb = makeToolbar(300, 28);
    ppgTBButtons page;

    void select(std::initializer_list<const char*> keys)
    {
        for (const char* k : keys)
            tb->AddButtonEx(QLatin1String(k));
        page.SelectedControls = {tb.get()};
        page.SelectionChanged();
    }
    QString keys()
    {
        QString out;
        for (int i = 1; i <= tb->ButtonCount(); ++i)
            out += tb->ButtonKey(i).isEmpty() ? QStringLiteral("_") : tb->ButtonKey(i);
        return out;
    }
    void showIndex(int i) { page.hsbIDX->setValue(i); }
};

TEST_F(ButtonsPage, AToolbarWithoutButtonsDisablesAllButInsert)
{
    select({});
    EXPECT_FALSE(page.cboStyle->isEnabled());
    EXPECT_FALSE(page.txtField[1]->isEnabled());
    EXPECT_FALSE(page.btnAction[1]->isEnabled());
    EXPECT_FALSE(page.btnBrowse[0]->isEnabled());
    EXPECT_TRUE(page.btnAction[0]->isEnabled());
    page.btnAction[0]->click();
    EXPECT_EQ(tb->ButtonCount(), 1);
    EXPECT_EQ(page.ShownIndex(), 1);
    EXPECT_TRUE(page.cboStyle->isEnabled());
    EXPECT_TRUE(page.txtField[1]->isEnabled());
    EXPECT_EQ(page.txtField[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(page.Changed());
}

TEST_F(ButtonsPage, ShowsAButtonsFields)
{
    select({"A", "B"});
    tb->setButtonCaption(2, QStringLiteral("Bee"));
    tb->setButtonPlaceholderWidth(2, 12.5f);
    tb->setButtonGroupID(2, 4);
    tb->setButtonMaskColor(2, 0xFFu);
    showIndex(2);
    EXPECT_EQ(page.txtField[1]->text(), QStringLiteral("B"));
    EXPECT_EQ(page.txtField[2]->text(), QStringLiteral("Bee"));
    EXPECT_EQ(page.txtField[4]->text(), QStringLiteral("12.5"));
    EXPECT_EQ(page.txtField[6]->text(), QStringLiteral("4"));
    EXPECT_EQ(page.cboStyle->currentIndex(), tbbsButton);
    EXPECT_EQ(page.swatchColor(), 0xFFu);
    EXPECT_TRUE(page.btnAction[2]->isEnabled());
    EXPECT_FALSE(page.btnAction[3]->isEnabled());
    EXPECT_FALSE(page.Changed());
}

TEST_F(ButtonsPage, InsertPutsTheNewButtonAfterTheShownOne)
{
    select({"A", "B", "C", "D"});
    showIndex(2);
    page.Insert();
    EXPECT_EQ(keys(), QStringLiteral("AB_CD"));
    EXPECT_EQ(page.ShownIndex(), 3);
    EXPECT_EQ(page.hsbIDX->maximum(), 5);
    EXPECT_TRUE(page.Changed());
}

TEST_F(ButtonsPage, RemoveShowsTheNextLastButtonOrDisablesTheFields)
{
    select({"A", "B", "C", "D"});
    showIndex(4);
    page.Remove();
    EXPECT_EQ(keys(), QStringLiteral("ABC"));
    EXPECT_EQ(page.ShownIndex(), 3);
    EXPECT_EQ(page.txtField[1]->text(), QStringLiteral("C"));

    auto single = makeToolbar(100, 28);
    single->AddButtonEx(QStringLiteral("Only"));
    ppgTBButtons other;
    other.SelectedControls = {single.get()};
    other.SelectionChanged();
    other.Remove();
    EXPECT_EQ(single->ButtonCount(), 0);
    EXPECT_FALSE(other.txtField[1]->isEnabled());
}

TEST_F(ButtonsPage, MovesAtTheEndsOnlyTellAndApplyNothing)
{
    select({"A", "B", "C"});
    QTest::keyClicks(page.txtField[2], QStringLiteral("pending"));
    page.MoveLeft();
    showIndex(1);
    EXPECT_EQ(tb->ButtonCaption(1), QString());
    EXPECT_EQ(boxTexts(), QStringList({"Button cannot be moved any further left."}));
    EXPECT_EQ(boxes().back().icon, MsgBox::Icon::Exclamation);

    boxes().clear();
    page.hsbIDX->setValue(3);
    QTest::keyClicks(page.txtField[2], QStringLiteral("pending"));
    page.MoveRight();
    EXPECT_EQ(tb->ButtonCaption(3), QString());
    EXPECT_EQ(boxTexts(), QStringList({"Button cannot be moved any further right."}));

    page.MoveLeft();
    EXPECT_EQ(keys(), QStringLiteral("ACB"));
    EXPECT_EQ(tb->ButtonCaption(2), QStringLiteral("pending"));
    EXPECT_EQ(page.ShownIndex(), 2);
    EXPECT_EQ(page.hsbIDX->value(), 2);
}

TEST_F(ButtonsPage, SwapAsksForThePlaceAndChecksIt)
{
    select({"A", "B", "C", "D"});
    auto& inputs = testDoubles().dialogs.inputs;
    inputs = {QStringLiteral("9"), QString(), std::nullopt, QStringLiteral("4")};
    page.Swap();
    EXPECT_EQ(boxTexts(), QStringList({"Value entered out of range."}));
    page.Swap();
    page.Swap();
    EXPECT_EQ(keys(), QStringLiteral("ABCD"));
    EXPECT_EQ(boxes().size(), 1u);
    page.Swap();
    EXPECT_EQ(keys(), QStringLiteral("BCDA"));
    EXPECT_EQ(page.ShownIndex(), 4);
    EXPECT_EQ(page.txtField[1]->text(), QStringLiteral("A"));
}

TEST_F(ButtonsPage, NumberFieldsRefuseOtherCharacters)
{
    select({"A"});
    for (int field : {4, 6}) {
        const QString before = page.txtField[field]->text();
        page.txtField[field]->end(false);
        QTest::keyClick(page.txtField[field], 'x');
        QTest::keyClick(page.txtField[field], '-');
        EXPECT_EQ(page.txtField[field]->text(), before);
    }
    EXPECT_EQ(testDoubles().sound.beeps, 4);
}

TEST_F(ButtonsPage, PendingEditsGoToTheShownButtonBeforeTheNextIsShown)
{
    select({"A", "B", "C"});
    showIndex(2);
    page.txtField[2]->selectAll();
    QTest::keyClicks(page.txtField[2], QStringLiteral("Second"));
    EXPECT_TRUE(page.Changed());
    page.hsbIDX->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(tb->ButtonCaption(2), QStringLiteral("Second"));
    EXPECT_EQ(tb->ButtonCaption(3), QString());
    EXPECT_EQ(page.ShownIndex(), 3);
    EXPECT_EQ(page.txtField[2]->text(), QString());
    EXPECT_FALSE(page.Changed());
}

TEST_F(ButtonsPage, BrowsingAPictureStoresItOverTheMaskColourAndNamesTheButton)
{
    QTemporaryDir dir;
    QImage art(4, 4, QImage::Format_ARGB32);
    art.fill(Qt::transparent);
    art.setPixel(1, 1, qRgba(0, 0, 255, 255));
    const QString file = dir.filePath(QStringLiteral("open.png"));
    ASSERT_TRUE(art.save(file));
    select({"", ""});
    auto& files = testDoubles().dialogs.openFiles;
    files = {file, file};
    page.BrowsePicture(0);
    EXPECT_EQ(page.txtField[1]->text(), QStringLiteral("open"));
    EXPECT_EQ(page.txtField[3]->text(), QStringLiteral("open"));
    const QImage stored = page.picture(0).image();
    EXPECT_EQ(stored.pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(stored.pixel(1, 1), qRgb(0, 0, 255));
    page.ApplyChanges();
    EXPECT_EQ(tb->ButtonPicture(1).image(), stored);
    EXPECT_EQ(tb->ButtonKey(1), QStringLiteral("open"));
    EXPECT_EQ(testDoubles().dialogs.fileRequests.back().title, QStringLiteral("Browse Picture"));

    showIndex(2);
    page.txtField[3]->setText(QStringLiteral("Kept"));
    page.BrowsePicture(2);
    EXPECT_EQ(page.txtField[3]->text(), QStringLiteral("Kept"));
    EXPECT_EQ(page.txtField[1]->text(), QStringLiteral("open"));
    EXPECT_TRUE(page.Changed());

    page.ClearPicture(0);
    EXPECT_TRUE(page.picture(0).isEmpty());
}

TEST_F(ButtonsPage, AFileThatIsNoPictureIsReportedOnce)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("notes.bmp"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    select({"A"});
    testDoubles().dialogs.openFiles = {file};
    page.BrowsePicture(1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front().icon, MsgBox::Icon::Exclamation);
    EXPECT_TRUE(page.picture(1).isEmpty());
    EXPECT_EQ(page.txtField[3]->text(), QStringLiteral("notes"));
}

// A picture is read through the checked read: a named pipe chosen in the dialog neither holds the
// window (waiting for a writer that never comes) nor becomes the button's picture.
TEST_F(ButtonsPage, ANamedPipeChosenAsThePictureIsRefusedWithoutWaiting)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("art.bmp"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    select({"A"});
    testDoubles().dialogs.openFiles = {pipe};
    const PipeWatch watch(pipe); // a writer comes after a few seconds, should the read wait

    page.BrowsePicture(1);

    EXPECT_FALSE(watch.needed()) << "the window waited on the pipe";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front().text,
              QStringLiteral("Invalid picture: This is a named pipe, not a file; only files are read."));
    EXPECT_TRUE(page.picture(1).isEmpty());
}

TEST_F(ButtonsPage, TheMaskColourComesFromTheColourDialog)
{
    select({"A"});
    testDoubles().dialogs.colors = {std::nullopt, QColor(0, 128, 0)};
    page.cmdBrowse->click();
    EXPECT_FALSE(page.Changed());
    page.cmdBrowse->click();
    EXPECT_TRUE(page.Changed());
    EXPECT_EQ(page.swatchColor(), Colors::rgb(0, 128, 0));
    page.ApplyChanges();
    EXPECT_EQ(tb->ButtonMaskColor(1), Colors::rgb(0, 128, 0));
}

// --- the designer's dialog ---

TEST(PropertySheet, ApplyFollowsTheChangedFlagAndOkAppliesWhileCancelDoesNot)
{
    for (bool ok : {true, false}) {
        auto tb = makeToolbar(100, 28);
        tb->AddButtonEx(QStringLiteral("A"));
        ToolbarPropertySheet sheet;
        auto* general = new ppgTBGeneral;
        auto* buttons = new ppgTBButtons;
        sheet.addPage(general);
        sheet.addPage(buttons);
        sheet.setSelectedControls({tb.get()});
        sheet.show();
        EXPECT_FALSE(sheet.applyButton()->isEnabled());
        general->chkBold->click();
        EXPECT_TRUE(sheet.applyButton()->isEnabled());
        QTest::keyClicks(buttons->txtField[2], QStringLiteral("Cap"));
        (ok ? sheet.okButton() : sheet.cancelButton())->click();
        EXPECT_FALSE(sheet.isVisible());
        EXPECT_EQ(sheet.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(tb->BoldOnChecked(), ok);
        EXPECT_EQ(tb->ButtonCaption(1), ok ? QStringLiteral("Cap") : QString());
    }
}

TEST(PropertySheet, ApplyKeepsTheDialogOpenAndClearsTheFlags)
{
    auto tb = makeToolbar(100, 28);
    ToolbarPropertySheet sheet;
    auto* general = new ppgTBGeneral;
    sheet.addPage(general);
    sheet.setSelectedControls({tb.get()});
    sheet.show();
    general->cboStyle->setCurrentIndex(tbtsFixed);
    sheet.applyButton()->click();
    EXPECT_EQ(tb->Style(), tbtsFixed);
    EXPECT_FALSE(general->Changed());
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    EXPECT_TRUE(sheet.isVisible());
}

} // namespace
