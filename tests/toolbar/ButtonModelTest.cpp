/*
 * Checks the toolbar's list of buttons: how a key or number finds a button, what adding, removing
 * and moving do to order and layout, which changes are signalled and how errors come out. A test
 * builds a toolbar with makeToolbar or fourButtons, runs an operation and reads the outcome back
 * through keys(), the buttons' client rectangles or a QSignalSpy. Errors are met in two forms:
 * thrown as qvtToolbarError, which expectToolbarError takes apart, or shown in the message box
 * double once design mode is on. Positions count from 1, and 0 stands for a spare button outside
 * the list.
 */
#include "ToolbarTestSupport.h"
#include "support/QtPrinters.h"
#include "support/TestDoubles.h"
#include "toolbar/qvtToolbarError.h"

#include <gtest/gtest.h>

namespace {

// Joins the keys in order of position, so that one comparison checks order and count together.
// Nothing separates the keys, which stays readable while each is a single letter, as in
// fourButtons.
QString keys(qvtToolbar& tb)
{
    QString out;
    for (int i = 1; i <= tb.ButtonCount(); ++i)
        out += tb.ButtonKey(i);
    return out;
}

// Runs f and expects the toolbar error with that number, text and procedure.
template <class F> void expectToolbarError(F f, long number, const QString& text, const QString& procedure)
{
    // An exception of another type is not caught here and fails the test through GoogleTest. The
    // source is compared by its ending, so what stands before ".qvtToolbar:" is left open, but the
    // procedure must come last.
    try {
        f();
        ADD_FAILURE() << "no error raised, expected " << number;
    } catch (const qvtToolbarError& e) {
        EXPECT_EQ(e.number, number);
        EXPECT_EQ(e.description, text);
        EXPECT_TRUE(e.source.endsWith(QStringLiteral(".qvtToolbar:") + procedure)) << e.source.toStdString();
    }
}

// Ordinary buttons with the keys A to D in a row 28 pixels high. Their cells are 24 pixels wide
// and start at x = 2, 26, 50 and 74, which the layout tests count on.
std::unique_ptr<qvtToolbar> fourButtons()
{
    auto tb = makeToolbar(200, 28);
    for (const char* k : {"A", "B", "C", "D"})
        tb->AddButtonEx(QString::fromLatin1(k));
    return tb;
}

TEST(ToolbarButtons, KeyToIndexResolvesPositionsAndKeys)
{
    auto tb = makeToolbar(300, 28);
    // The list is ambiguous on purpose: "Stop" stands at 2 and at 4, "3" is a key as well as a
    // number, and the button at 5 has an empty key.
    for (const char* k : {"Back", "Stop", "3", "Stop", ""})
        tb->AddButtonEx(QString::fromLatin1(k));
    // Case is ignored and the first match wins, so "stop" gives 2 and not 4. Text that is no key
    // is read as a number from its start: "3rd" gives 3 and " 4" gives 4. Halves go to the even
    // neighbour, 2.5 to 2 but 3.5 to 4. An empty or missing value finds the empty key at 5.
    struct Case
    {
        QVariant index;
        int position;
    } cases[] = {
        {QStringLiteral("stop"), 2},
        {QStringLiteral("STOP"), 2},
        {QStringLiteral("back"), 1},
        {3, 3},
        {QStringLiteral("3"), 3},
        {QStringLiteral("3rd"), 3},
        {QStringLiteral("2.5"), 2},
        {2.5, 2},
        {3.5, 4},
        {QStringLiteral(" 4"), 4},
        {QStringLiteral("1e0"), 1},
        {0, 0},
        {QStringLiteral("0"), 0},
        {QString(), 5},
        {QVariant(), 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tb->KeyToIndex(c.index), c.position) << c.index.toString().toStdString();
}

TEST(ToolbarButtons, KeyToIndexRefusesKeysItLacksAndPositionsBeyondTheList)
{
    auto tb = fourButtons();
    const QString notFound = qvtToolbar::ElementNotFoundText;
    const QString invalid = qvtToolbar::InvalidIndexText;
    // The two numbers part a key that isn't there from a position that can't be. Text without a
    // leading number is a missing key (35601); a number outside the four buttons is an invalid
    // index (9), so "7th" fails as 7 and 4.6 as 5, after rounding. 1e300 must be refused as well,
    // though it fits no integer type.
    struct Case
    {
        QVariant index;
        long number;
        QString text;
    } cases[] = {
        {QStringLiteral("Forward"), 35601, notFound},
        {0.3, 35601, notFound}, // rounds to 0 without being 0
        {QStringLiteral("-0.4"), 35601, notFound},
        {QString(), 35601, notFound}, // no button with an empty key
        {5, 9, invalid},
        {-1, 9, invalid},
        {QStringLiteral("7th"), 9, invalid},
        {QStringLiteral("1e300"), 9, invalid},
        {1e300, 9, invalid},
        {4.6, 9, invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index.toString().toStdString());
        expectToolbarError([&] { tb->KeyToIndex(c.index); }, c.number, c.text, QStringLiteral("KeyToIndex"));
    }
    // No value at all, and no button with an empty key: the spare.
    EXPECT_EQ(tb->KeyToIndex(QVariant()), 0);
}

TEST(ToolbarButtons, AddButtonMakesAnOrdinaryButtonAtTheEnd)
{
    auto tb = makeToolbar(100, 28);
    // Connected after the toolbar is built, so the spy holds what AddButton raises and nothing
    // from the setup.
    QSignalSpy changes(tb.get(), &qvtToolbar::propertyChanged);
    EXPECT_EQ(tb->AddButton(), 1);
    const auto b = tb->Button(1);
    EXPECT_TRUE(b->Enabled);
    EXPECT_TRUE(b->Visible);
    EXPECT_FALSE(b->Checked);
    EXPECT_EQ(b->Style, tbbsButton);
    EXPECT_EQ(b->MaskColor, 0xFF00FFu);
    EXPECT_TRUE(b->UseMaskColor);
    // Asserted, because the next line reads the first signal and needs it to exist.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), QStringLiteral("ButtonCount"));
    EXPECT_EQ(tb->AddButtonEx(QStringLiteral("Next"), tbbsSeparator), 2);
    EXPECT_EQ(tb->ButtonStyle(QStringLiteral("next")), tbbsSeparator);
}

TEST(ToolbarButtons, DeleteAndSwapOnFourButtons)
{
    // Deleting returns the new count. Swapping takes the first button out and puts it in at the
    // second position, so it moves one button and does not exchange two: 1 to 3 turns ABCD into
    // BCAD, not CBAD. It returns the position the button ends at.
    struct Case
    {
        const char* op;
        QVariant a, b;
        int result;
        QString after;
    } cases[] = {
        {"delete", 2, {}, 3, QStringLiteral("ACD")},
        {"delete", QStringLiteral("d"), {}, 3, QStringLiteral("ABC")},
        {"delete", 1, {}, 3, QStringLiteral("BCD")},
        {"swap", 1, 3, 3, QStringLiteral("BCAD")},
        {"swap", 4, 2, 2, QStringLiteral("ADBC")},
        {"swap", 2, 2, 2, QStringLiteral("ABCD")},
        {"swap", QStringLiteral("A"), QStringLiteral("D"), 4, QStringLiteral("BCDA")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.a.toString().toStdString());
        // A fresh toolbar for every case, since each one changes the order the next would start
        // from.
        auto tb = fourButtons();
        const int result = QByteArray(c.op) == "delete" ? tb->DeleteButton(c.a) : tb->SwapButton(c.a, c.b);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(keys(*tb), c.after);
    }
}

TEST(ToolbarButtons, DeleteReportsTheCountAndLaysOutTheRest)
{
    auto tb = fourButtons();
    QSignalSpy changes(tb.get(), &qvtToolbar::propertyChanged);
    tb->DeleteButton(1);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][0].toString(), QStringLiteral("ButtonCount"));
    // B stood at x = 26 and takes over the left edge of the deleted A without a Refresh.
    EXPECT_EQ(tb->Button(1)->ClientLeft, 2.0f); // B moved to the front
    EXPECT_EQ(tb->ButtonCount(), 3);
}

TEST(ToolbarButtons, SwapOntoItselfStillLaysOutAgain)
{
    auto tb = fourButtons();
    tb->Button(1)->Caption = QStringLiteral("Go"); // a field change shows only after a layout
    // Read after the caption is written and still the old 26, because writing the field directly
    // starts no layout.
    const float before = tb->Button(2)->ClientLeft;
    tb->SwapButton(2, 2);
    // The caption "Go" widens button 1 by two letters of 7 pixels and 5 pixels more, so button 2
    // goes from 26 to 45.
    EXPECT_EQ(tb->Button(2)->ClientLeft, before + 2 * 7 + 5);
}

TEST(ToolbarButtons, NumberedErrorsCarryTheirTexts)
{
    auto tb = fourButtons();
    // The cases share one toolbar, so a refused call must leave it as it was for the checks after
    // the loop. An error met while resolving an index names KeyToIndex, whichever method was
    // called. Position 0 does resolve, to the spare, so it is DeleteButton, SwapButton and
    // ForceClick that refuse it under their own names.
    struct Case
    {
        const char* procedure;
        std::function<void()> call;
        long number;
        QString text;
    } cases[] = {
        {"KeyToIndex", [&] { tb->ButtonCaption(QStringLiteral("nothing")); }, 35601,
         QStringLiteral("Element not found. Key is missing or illegal.")},
        {"KeyToIndex", [&] { tb->setButtonEnabled(9, false); }, 9,
         QStringLiteral("Invalid Key or Index value")},
        {"DeleteButton", [&] { tb->DeleteButton(0); }, 380, QStringLiteral("Invalid property value")},
        {"SwapButton", [&] { tb->SwapButton(0, 2); }, 380, QStringLiteral("Invalid property value")},
        {"SwapButton", [&] { tb->SwapButton(2, 0); }, 380, QStringLiteral("Invalid property value")},
        {"ForceClick", [&] { tb->ForceClick(0); }, 9, QStringLiteral("Invalid Key or Index value")},
        {"BorderStyle", [&] { tb->setBorderStyle(6); }, 380, QStringLiteral("Invalid property value")},
        {"BorderStyle", [&] { tb->setBorderStyle(-1); }, 380, QStringLiteral("Invalid property value")},
        {"BackStyle", [&] { tb->setBackStyle(2); }, 380, QStringLiteral("Invalid property value")},
        {"ToolTipFont", [&] { tb->setToolTipFont(std::nullopt); }, 424, QStringLiteral("Object required")},
        {"AutoSize",
         [&] {
             // Align is set first because AutoSize is refused on account of it. This one does stay
             // set, so the case comes last.
             tb->setAlign(1);
             tb->setAutoSize(true);
         },
         static_cast<long>(0x80040001L),
         QStringLiteral("AutoSize property cannot be set to True when Align property is set.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        expectToolbarError(c.call, c.number, c.text, QString::fromLatin1(c.procedure));
    }
    // Nothing changed on the way.
    EXPECT_EQ(keys(*tb), QStringLiteral("ABCD"));
    EXPECT_EQ(tb->BorderStyle(), tbbsNone);
    EXPECT_EQ(tb->BackStyle(), 1);
    EXPECT_FALSE(tb->AutoSize());
    // Outside design mode an error is thrown and no message box appears.
    EXPECT_TRUE(testDoubles().msgBox.shown.empty());
}

TEST(ToolbarButtons, DesignModeShowsTheErrorAndGoesOn)
{
    auto tb = fourButtons();
    // From here on errors are shown and not thrown, so each call returns a value of its own for
    // failure: 0 from KeyToIndex and SwapButton, -1 from DeleteButton. A refused property keeps
    // its old value.
    tb->setDesignMode(true);
    EXPECT_EQ(tb->KeyToIndex(QStringLiteral("nothing")), 0);
    EXPECT_EQ(tb->DeleteButton(0), -1);
    EXPECT_EQ(tb->SwapButton(0, 1), 0);
    tb->setBorderStyle(7);
    EXPECT_EQ(tb->BorderStyle(), tbbsNone);
    const auto& shown = testDoubles().msgBox.shown;
    // One message for each of the four failing calls, in the order they were made; shown[1] is
    // therefore DeleteButton's.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].icon, MsgBox::Icon::Critical);
    EXPECT_TRUE(shown[0].title.endsWith(QStringLiteral(".qvtToolbar")));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("An unexpected application error has occured!")));
    EXPECT_TRUE(
        shown[0].text.contains(QStringLiteral("Element not found. Key is missing or illegal. (35601)")));
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("Invalid property value (380)")));
    EXPECT_EQ(keys(*tb), QStringLiteral("ABCD"));
}

TEST(ToolbarButtons, SpareButtonIsBlankAndNeverShown)
{
    auto tb = fourButtons();
    const auto spare = tb->Button(0);
    EXPECT_FALSE(spare->Visible);
    EXPECT_TRUE(spare->Key.isEmpty());
    const QImage before = tb->hDC().copy();
    // The spare accepts writes like any button, but they must neither reach the image nor add to
    // the count.
    tb->setButtonCaption(0, QStringLiteral("Hidden"));
    tb->setButtonChecked(0, true);
    EXPECT_EQ(tb->hDC(), before);
    EXPECT_EQ(tb->ButtonCount(), 4);
}

TEST(ToolbarButtons, ForceClickRaisesTheEventThenTogglesTheGroup)
{
    auto tb = fourButtons();
    for (int i = 1; i <= 3; ++i)
        tb->setButtonGroupID(i, 5);
    // Button 2 starts as the checked one of group 5, so that the click on button 3 has something
    // to release.
    tb->setButtonChecked(2, true);
    tb->setButtonEnabled(3, false); // a forced click ignores the state
    QStringList seen;
    // The handler records the checked states as they are while the event runs, which shows the
    // order: two is still 1 and three still 0, so the group is switched after the event.
    QObject::connect(tb.get(), &qvtToolbar::ButtonClick, [&](int index, const QString& key) {
        seen << QStringLiteral("%1 %2 two:%3 three:%4")
                    .arg(index)
                    .arg(key)
                    .arg(tb->ButtonChecked(2))
                    .arg(tb->ButtonChecked(3));
    });
    tb->ForceClick(3);
    EXPECT_EQ(seen, QStringList{QStringLiteral("3 C two:1 three:0")});
    EXPECT_FALSE(tb->ButtonChecked(2));
    EXPECT_TRUE(tb->ButtonChecked(3));
    EXPECT_EQ(tb->CurrentGroupID(5), 3);
    // A second click on the checked button leaves it checked: within a group a click selects and
    // does not release.
    tb->ForceClick(QStringLiteral("c"));
    EXPECT_TRUE(tb->ButtonChecked(3));
    EXPECT_EQ(tb->CurrentGroupID(5), 3);
    // Without a group nothing is checked, and 0 answers for those buttons.
    tb->ForceClick(4);
    EXPECT_FALSE(tb->ButtonChecked(4));
    EXPECT_EQ(tb->CurrentGroupID(0), 0);
}

TEST(ToolbarButtons, ForceClickSurvivesAHandlerThatRemovesTheButton)
{
    auto tb = fourButtons();
    // The group gives ForceClick work to do after the event, when the handler has already deleted
    // position 4 and three buttons are left. It has to cope with a position that no longer exists.
    tb->setButtonGroupID(4, 2);
    QObject::connect(tb.get(), &qvtToolbar::ButtonClick,
                     [&](int index, const QString&) { tb->DeleteButton(index); });
    tb->ForceClick(4);
    EXPECT_EQ(keys(*tb), QStringLiteral("ABC"));
}

TEST(ToolbarButtons, SettersReportOnlyRealChanges)
{
    auto tb = fourButtons();
    QSignalSpy changes(tb.get(), &qvtToolbar::propertyChanged);
    // These four writes repeat what a new button already holds, so no signal may come.
    tb->setButtonEnabled(1, true); // already enabled
    tb->setButtonChecked(1, false);
    tb->setButtonVisible(1, true);
    tb->setButtonMaskColor(1, 0xFF00FF);
    EXPECT_EQ(changes.count(), 0);
    tb->setButtonVisible(2, false);
    tb->setButtonEnabled(2, false); // hidden: stored and reported
    EXPECT_FALSE(tb->ButtonEnabled(2));
    tb->setButtonKey(1, QStringLiteral("Home"));
    tb->setButtonGroupID(1, 3);
    QStringList names;
    for (const auto& c : changes)
        names << c[0].toString();
    // The full list in order, so an extra or repeated signal fails as much as a missing one.
    EXPECT_EQ(names, (QStringList{QStringLiteral("ButtonVisible"), QStringLiteral("ButtonEnabled"),
                                  QStringLiteral("ButtonKey"), QStringLiteral("ButtonGroupID")}));
}

TEST(ToolbarButtons, HidingAButtonLaysOutAtOnce)
{
    auto tb = fourButtons(); // 24-pixel squares from x = 2
    // Two cells before it: 2 + 2 * 24 = 50. With button 2 hidden one cell is left, 2 + 24 = 26.
    EXPECT_EQ(tb->Button(3)->ClientLeft, 50.0f);
    tb->setButtonVisible(2, false);
    EXPECT_EQ(tb->Button(3)->ClientLeft, 26.0f);
    EXPECT_EQ(tb->Button(2)->ClientLeft, 26.0f); // keeps the cell of its last layout
    // A longer caption on a hidden button takes no room, so button 3 stays where it is.
    tb->setButtonCaption(2, QStringLiteral("Wide"));
    EXPECT_EQ(tb->Button(3)->ClientLeft, 26.0f);
}

TEST(ToolbarButtons, ClientRectangleInTwips)
{
    // The numbers below hold at 15 twips to the pixel, so the test stops here on any other scale.
    // A cell of 24 pixels is then 360 twips, and the top edge at 2 pixels is 30.
    ASSERT_DOUBLE_EQ(makeToolbar(10, 10)->twipsPerPixelX(), 15.0);
    auto tb = fourButtons(); // 200 x 28: 24-pixel cells
    EXPECT_FLOAT_EQ(tb->ButtonClientWidth(1), 360.0f);
    EXPECT_FLOAT_EQ(tb->ButtonClientHeight(1), 360.0f);
    EXPECT_FLOAT_EQ(tb->ButtonClientLeft(2), 26.0f * 15);
    EXPECT_FLOAT_EQ(tb->ButtonClientTop(2), 30.0f);
}

TEST(ToolbarButtons, PicturesAreReachedByNumber)
{
    // The button is used without a toolbar. Its pictures are numbered 0 to 2, and a number on
    // either side of that range throws for reading and for writing alike.
    clsBSButton b;
    const TbPicture pic = TbPicture::fromBitmap(framedImage(4, 4, qRgb(1, 2, 3), qRgb(4, 5, 6)));
    b.setAPicture(2, pic);
    EXPECT_EQ(b.APicture(2), pic);
    EXPECT_TRUE(b.APicture(0).isEmpty());
    EXPECT_THROW(b.APicture(3), ZlError);
    EXPECT_THROW(b.setAPicture(-1, pic), ZlError);
}

TEST(ToolbarButtons, StoredButtonStyleOutsideTheCodesIsAnOrdinaryButton)
{
    auto tb = fourButtons();
    // A code outside the known styles raises no error, unlike BorderStyle: it reads back as an
    // ordinary button, and a valid style can still be set afterwards.
    tb->setButtonStyle(1, 7);
    EXPECT_EQ(tb->ButtonStyle(1), tbbsButton);
    tb->setButtonStyle(1, tbbsPlaceholder);
    EXPECT_EQ(tb->ButtonStyle(1), tbbsPlaceholder);
}

} // namespace
