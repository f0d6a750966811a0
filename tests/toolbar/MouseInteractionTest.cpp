/*
 * Drives a shown toolbar with synthetic mouse input and checks the order of its signals, its hover
 * and pressed looks, and the life of the tooltip. The fixture's slots append each signal to a log
 * and can answer through reference arguments, which is how tests cancel a click or a beep. Pointer
 * position and active window come from a fake desktop, so a test must update the desktop along
 * with sending an event; moveTo, press and release do both. Hover exit and the tooltip also depend
 * on timers, so those tests wait for a condition with a generous limit.
 */
#include "ToolbarTestSupport.h"
#include "support/QtPrinters.h"
#include "support/TestDoubles.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown toolbar with buttons A B C D whose events are written into a log.
class ToolbarMouse : public ::testing::Test
{
protected:
    // Declared before tb, so it is destroyed after the toolbar.
    FakeDesktop desk;
    std::unique_ptr<qvtToolbar> tb;
    QStringList log;
    // The slots read these switches when a signal arrives, so a test can set them at any time
    // after SetUp.
    bool cancelClick = false;
    bool cancelBeep = false;
    bool zeroButtonOnUp = false;
    // The mouse button that press() put down, kept here so that moveTo can tell a drag from a
    // plain hover.
    Qt::MouseButton held = Qt::NoButton;

    // Some tests call this again to get a fresh toolbar in the middle of a test. The assignment to
    // tb destroys the previous toolbar, but the log, the switches and held keep their values.
    void SetUp() override
    {
        tb = makeToolbar(200, 28);
        // The buttons have tips but no captions, so they are squares of 24 in a row: A covers x 2
        // to 25, B 26 to 49, C 50 to 73 and D 74 to 97.
        for (const char* k : {"A", "B", "C", "D"})
            tb->AddButtonEx(QString::fromLatin1(k), tbbsButton, {},
                            QStringLiteral("Tip ") + QLatin1String(k));
        tb->move(40, 60);
        tb->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tb.get()));
        desk.widgets = {tb.get()};
        desk.active = tb.get();
        auto* t = tb.get();
        auto key = [](const char* name, int i, const QString& k) {
            return QLatin1String(name) + u' ' + QString::number(i) + u' ' + k;
        };
        QObject::connect(t, &qvtToolbar::ButtonClick, t,
                         [=, this](int i, const QString& k) { log << key("ButtonClick", i, k); });
        QObject::connect(t, &qvtToolbar::BeforeButtonClick, t, [=, this](int i, const QString& k, bool& c) {
            log << key("BeforeButtonClick", i, k);
            // The argument is a reference, so this assignment carries the answer back to the
            // toolbar while it is still handling the release.
            c = cancelClick;
        });
        QObject::connect(t, &qvtToolbar::ButtonRightClick, t, [=, this](int i, const QString& k, bool& c) {
            log << key("ButtonRightClick", i, k);
            c = cancelBeep;
        });
        QObject::connect(t, &qvtToolbar::ButtonMouseOver, t,
                         [=, this](int i, const QString& k) { log << key("ButtonMouseOver", i, k); });
        QObject::connect(t, &qvtToolbar::Click, t, [this] { log << QStringLiteral("Click"); });
        QObject::connect(t, &qvtToolbar::DblClick, t, [this] { log << QStringLiteral("DblClick"); });
        QObject::connect(t, &qvtToolbar::RightClick, t, [this] { log << QStringLiteral("RightClick"); });
        QObject::connect(t, &qvtToolbar::MouseMove, t,
                         [this](int&, int&, float&, float&) { log << QStringLiteral("MouseMove"); });
        QObject::connect(t, &qvtToolbar::MouseDown, t, [this](int& b, int&, float&, float&) {
            log << QStringLiteral("MouseDown ") + QString::number(b);
        });
        QObject::connect(t, &qvtToolbar::MouseUp, t, [this](int& b, int&, float&, float&) {
            log << QStringLiteral("MouseUp ") + QString::number(b);
            if (zeroButtonOnUp)
                b = 0;
        });
    }

    // Reads the current layout, so call it again after buttons change. Button 1 gives (14, 14) in
    // the fixture's row.
    QPoint centre(int i)
    {
        auto b = tb->Button(i);
        return QPoint(static_cast<int>(b->ClientLeft + b->ClientWidth / 2),
                      static_cast<int>(b->ClientTop + b->ClientHeight / 2));
    }
    // Lies well to the right of the last button, which ends at x 97.
    QPoint empty() { return QPoint(190, 14); }

    // The pointer goes there as the desktop reports it, and the toolbar hears of it.
    void moveTo(QPoint p)
    {
        // Set before the event goes out, so that code asking the desktop during the event, or
        // later from a timer, sees the new position.
        desk.pointer = tb->mapToGlobal(p);
        if (QApplication::mouseButtons() != Qt::NoButton || held != Qt::NoButton) {
            QTest::mouseMove(tb.get(), p);
            return;
        }
        // Without a button held QTest moves the system's pointer, which arrives later; the
        // toolbar hears of this move at once instead.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(tb->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tb.get(), &move);
    }
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        desk.pointer = tb->mapToGlobal(p);
        held = b;
        QTest::mousePress(tb.get(), b, {}, p);
    }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        desk.pointer = tb->mapToGlobal(p);
        held = Qt::NoButton;
        QTest::mouseRelease(tb.get(), b, {}, p);
    }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        press(p, b);
        release(p, b);
    }
    // Events other than the moves and the press and release notifications.
    QStringList buttonEvents() const
    {
        QStringList out;
        // Filters by the start of the name, so MouseMove, MouseDown and MouseUp drop out while
        // ButtonMouseOver stays.
        for (const QString& e : log)
            if (!e.startsWith(QLatin1String("Mouse")))
                out << e;
        return out;
    }
};

TEST_F(ToolbarMouse, PressOnOneButtonAndReleaseOnAnotherClicksTheSecond)
{
    press(centre(1));
    moveTo(centre(2));
    release(centre(2));
    // The press enters button 1 without a move before it, hence the first ButtonMouseOver. The
    // click belongs to the button under the release, and no Click follows because the button click
    // swallows it.
    EXPECT_EQ(buttonEvents(), QStringList({"ButtonMouseOver 1 A", "ButtonMouseOver 2 B",
                                           "BeforeButtonClick 2 B", "ButtonClick 2 B"}));
    EXPECT_EQ(log.mid(0, 2), QStringList({"ButtonMouseOver 1 A", "MouseDown 1"}));
    EXPECT_FALSE(tb->mouseState().MouseButtonDown);
}

TEST_F(ToolbarMouse, ClickOnTheEmptyAreaRaisesClickAndAButtonClickSwallowsIt)
{
    click(empty());
    click(centre(3));
    click(empty());
    // The last Click shows that swallowing covers one click and does not linger.
    EXPECT_EQ(buttonEvents(), QStringList({"Click", "ButtonMouseOver 3 C", "BeforeButtonClick 3 C",
                                           "ButtonClick 3 C", "Click"}));
}

TEST_F(ToolbarMouse, CancelledBeforeButtonClickStopsTheClickAndTheGroupButNotClick)
{
    tb->setButtonGroupID(2, 1);
    tb->setButtonGroupID(3, 1);
    tb->setButtonChecked(3, true);
    cancelClick = true;
    click(centre(2));
    // Click is swallowed by a completed ButtonClick. The cancelled one never gets that far, so the
    // surface's Click comes through and the group keeps button 3 checked.
    EXPECT_EQ(buttonEvents(), QStringList({"ButtonMouseOver 2 B", "BeforeButtonClick 2 B", "Click"}));
    EXPECT_FALSE(tb->ButtonChecked(2));
    EXPECT_TRUE(tb->ButtonChecked(3));
}

TEST_F(ToolbarMouse, ClicksCheckOneButtonOfAGroup)
{
    for (int i = 1; i <= 3; ++i)
        tb->setButtonGroupID(i, 7);
    tb->setButtonChecked(4, true); // no group: untouched
    click(centre(2));
    EXPECT_TRUE(tb->ButtonChecked(2));
    click(centre(3));
    EXPECT_FALSE(tb->ButtonChecked(2));
    EXPECT_TRUE(tb->ButtonChecked(3));
    EXPECT_TRUE(tb->ButtonChecked(4));
    // Returns the position of the checked button in the group, not the group number.
    EXPECT_EQ(tb->CurrentGroupID(7), 3);
}

TEST_F(ToolbarMouse, OtherMouseButtonsRaiseRightClicksAndBeep)
{
    tb->setButtonStyle(4, tbbsSeparator);
    tb->setButtonEnabled(3, false);
    struct Case
    {
        int where; // button, 0 for the empty area
        Qt::MouseButton button;
        bool cancelBeep;
        QStringList events;
        int beeps;
    } cases[] = {
        {2, Qt::MiddleButton, false, {"ButtonRightClick 2 B"}, 1},
        {2, Qt::RightButton, true, {"ButtonRightClick 2 B"}, 0},
        {0, Qt::RightButton, false, {"RightClick"}, 0},
        {0, Qt::MiddleButton, false, {}, 0},
        {4, Qt::RightButton, false, {}, 0},
        {3, Qt::RightButton, false, {"ButtonMouseOver 3 C"}, 0},
    };
    // Any button other than the left raises ButtonRightClick over an enabled button, and a beep
    // follows unless the handler cancels it. Over the empty area just the right button is
    // reported. Separators and disabled buttons give neither a right click nor a beep.
    for (const Case& c : cases) {
        log.clear();
        testDoubles().sound.reset();
        cancelBeep = c.cancelBeep;
        // Starts each case with no button hovered, so that hover events do not depend on the
        // previous case.
        moveTo(empty());
        click(c.where ? centre(c.where) : empty(), c.button);
        QStringList events = buttonEvents();
        // The hover of button 2 is beside the point here; the hover of the disabled button 3 stays
        // and is part of its expected events.
        events.removeAll(QStringLiteral("ButtonMouseOver 2 B"));
        EXPECT_EQ(events, c.events) << c.where << " " << c.button;
        EXPECT_EQ(testDoubles().sound.beeps, c.beeps) << c.where << " " << c.button;
    }
}

TEST_F(ToolbarMouse, AMouseUpHandlerThatClearsTheButtonSuppressesTheButtonEvents)
{
    zeroButtonOnUp = true;
    // The handler sets the button to 0 through its reference argument, and the toolbar then skips
    // BeforeButtonClick and ButtonClick. With no button click to swallow it, Click remains.
    click(centre(1));
    // The surface's own click notification still comes.
    EXPECT_EQ(buttonEvents(), QStringList({"ButtonMouseOver 1 A", "Click"}));
}

TEST_F(ToolbarMouse, MovesRaiseMouseOverOncePerButtonAndMouseMoveOnlyOverTheEmptyArea)
{
    tb->setButtonEnabled(2, false);
    tb->setButtonStyle(3, tbbsPlaceholder);
    const QPoint a = centre(1);
    moveTo(a);
    moveTo(a + QPoint(1, 1));
    moveTo(empty());
    moveTo(empty() + QPoint(-1, 0));
    moveTo(centre(2));
    moveTo(centre(3));
    // The second move inside button 1 is silent, and both moves over the empty area are reported.
    // Disabled button 2 still raises ButtonMouseOver. The placeholder raises neither event, yet it
    // becomes the hot button, as the next check shows.
    EXPECT_EQ(log, QStringList({"ButtonMouseOver 1 A", "MouseMove", "MouseMove", "ButtonMouseOver 2 B"}));
    EXPECT_EQ(tb->mouseState().HotButton, 3);
    EXPECT_EQ(tb->MouseX(), static_cast<float>(centre(3).x()));
}

TEST_F(ToolbarMouse, HoverPressAndReleaseShowTheirLooks)
{
    tb->setAppearance(ifcaFlat);
    tb->setButtonEnabled(3, false);
    // Samples the top left pixel of the cell, where the frame is drawn: highlight when raised,
    // shadow when sunken, background when flat.
    auto corner = [this](int i) {
        auto b = tb->Button(i);
        return pixelAt(tb->hDC(), static_cast<int>(b->ClientLeft), static_cast<int>(b->ClientTop));
    };
    EXPECT_EQ(corner(1), tbc::Back);
    moveTo(centre(1));
    EXPECT_EQ(corner(1), tbc::Highlight); // raised hover frame
    press(centre(1));
    EXPECT_EQ(corner(1), tbc::Shadow); // sunken
    release(centre(1));
    // The pointer is still over the button after the release, so it returns to the hover look and
    // not to the flat one.
    EXPECT_EQ(corner(1), tbc::Highlight);
    moveTo(centre(3));
    EXPECT_EQ(corner(1), tbc::Back);
    EXPECT_EQ(corner(3), tbc::Back); // a disabled button shows no hover look
    moveTo(centre(2));
    moveTo(empty());
    EXPECT_EQ(corner(2), tbc::Back);
}

TEST_F(ToolbarMouse, LeavingAPressedButtonAndComingBackPressesItAgain)
{
    press(centre(1));
    moveTo(empty());
    moveTo(centre(1));
    // Hover tracking goes on while the mouse button is held: leaving reports a move over the empty
    // area, and coming back enters button 1 a second time without another MouseDown.
    EXPECT_EQ(log, QStringList({"ButtonMouseOver 1 A", "MouseDown 1", "MouseMove", "ButtonMouseOver 1 A"}));
}

TEST_F(ToolbarMouse, AClickKeepsTheHotButtonItFoundAtThePress)
{
    // Hot before the press: moving on within it after the click raises nothing.
    moveTo(centre(1));
    click(centre(1));
    log.clear();
    moveTo(centre(1) + QPoint(1, 0));
    EXPECT_TRUE(log.isEmpty());
    // No hot button at the press: the next move within the button enters it anew.
    moveTo(empty());
    click(centre(2));
    log.clear();
    moveTo(centre(2) + QPoint(1, 0));
    // The press had entered button 2 on its own account, but the click put the hot button back to
    // none, which is why a move of one pixel counts as entering.
    EXPECT_EQ(log, QStringList({"ButtonMouseOver 2 B"}));
}

TEST_F(ToolbarMouse, ADoubleClickRaisesDblClickBesideTheEventsOfEachRelease)
{
    const QPoint p = centre(1);
    click(p);
    // The double click event takes the place of the second press, so the test sends just the
    // release after it. It enters the button anew because the first click began with no hot
    // button.
    QTest::mouseDClick(tb.get(), Qt::LeftButton, {}, p);
    release(p);
    EXPECT_EQ(buttonEvents(),
              QStringList({"ButtonMouseOver 1 A", "BeforeButtonClick 1 A", "ButtonClick 1 A",
                           "ButtonMouseOver 1 A", "DblClick", "BeforeButtonClick 1 A", "ButtonClick 1 A"}));
    // The release of a double click has no click notification, so a later click is not swallowed.
    click(empty());
    EXPECT_EQ(buttonEvents().last(), QStringLiteral("Click"));
}

TEST_F(ToolbarMouse, AHandlerThatRemovesButtonsDoesNotUpsetTheClick)
{
    // This slot runs after the fixture's own, as Qt calls slots in the order they were connected.
    // It removes the very button being clicked, so position 4 no longer exists when the toolbar
    // would go on to ButtonClick, and that signal must not come.
    QObject::connect(tb.get(), &qvtToolbar::BeforeButtonClick, tb.get(),
                     [this](int, const QString&, bool&) { tb->DeleteButton(4); });
    click(centre(4));
    EXPECT_EQ(tb->ButtonCount(), 3);
    EXPECT_FALSE(log.contains(QStringLiteral("ButtonClick 4 D")));
}

TEST_F(ToolbarMouse, IsWithinButtonCountsEdgePixelsAndSkipsInvisibleButtons)
{
    auto b1 = tb->Button(1);
    // The last pixel inside the cell is left + width - 1, here 2 + 24 - 1 = 25. One pixel further
    // belongs to button 2, since the cells touch without a gap.
    const float right = b1->ClientLeft + b1->ClientWidth - 1;
    const float bottom = b1->ClientTop + b1->ClientHeight - 1;
    EXPECT_EQ(tb->IsWithinButton(right, bottom), 1);
    EXPECT_EQ(tb->IsWithinButton(right + 1, bottom), 2);
    EXPECT_EQ(tb->IsWithinButton(right, bottom + 1), 0);
    EXPECT_EQ(tb->IsWithinButton(b1->ClientLeft - 1, b1->ClientTop), 0);
    tb->setButtonVisible(2, false);
    const QPoint c = centre(3);
    // Places the hidden button over button 3. A search that took the first matching cell without
    // looking at visibility would return 2.
    tb->Button(2)->ClientLeft = tb->Button(3)->ClientLeft; // a stale cell of a hidden button
    EXPECT_EQ(tb->IsWithinButton(c.x(), c.y()), 3);
}

TEST_F(ToolbarMouse, HoverEndsWhenThePointerLeavesTheWindow)
{
    moveTo(centre(2));
    EXPECT_EQ(tb->mouseState().HotButton, 2);
    EXPECT_TRUE(tb->tmrCheck().isActive());
    // The pointer moves on the fake desktop alone and no event reaches the toolbar, so the hover
    // can end only by the toolbar checking the position itself, which is why tmrCheck has to be
    // running.
    desk.pointer = QPoint(700, 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tb->mouseState().HotButton == 0; }, 10000));
    EXPECT_EQ(tb->MouseX(), 0.0f);
    EXPECT_EQ(tb->MouseY(), 0.0f);
    EXPECT_FALSE(tb->tmrCheck().isActive());
    // The pending tip is dropped as well; otherwise it could appear for a button the pointer has
    // already left.
    EXPECT_FALSE(tb->tmrTip().isActive());
}

// --- the tooltip ---

TEST_F(ToolbarMouse, TheTooltipShowsAfterItsDelayBelowThePointerAndAPressHidesIt)
{
    moveTo(centre(2));
    ASSERT_TRUE(tb->tmrTip().isActive());
    EXPECT_EQ(tb->tmrTip().interval(), 1000);
    EXPECT_EQ(basOvrelIFceComp::CurrentToolTip(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return basOvrelIFceComp::CurrentToolTip() != nullptr; }, 10000));
    frmTooltip* tip = basOvrelIFceComp::CurrentToolTip();
    EXPECT_EQ(tip->lblTip->text(), QStringLiteral("Tip B"));
    // The window sits 2 left of and 18 below the pointer. It is 8 wider and 5 higher than its
    // label, which stands at (3, 2) inside it.
    EXPECT_EQ(tip->pos(), desk.pointer + QPoint(-2, 18));
    EXPECT_EQ(tip->size(), tip->lblTip->size() + QSize(8, 5));
    EXPECT_EQ(tip->lblTip->pos(), QPoint(3, 2));
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->windowFlags().testFlag(Qt::FramelessWindowHint));
    press(centre(2));
    EXPECT_EQ(basOvrelIFceComp::CurrentToolTip(), nullptr);
    release(centre(2));
}

TEST_F(ToolbarMouse, NoTooltipIsArmedWithoutTextWithToolTipsOffOrInDesignMode)
{
    struct Case
    {
        const char* what;
        std::function<void(qvtToolbar&)> setUp;
    } cases[] = {
        {"empty text", [](qvtToolbar& t) { t.setButtonToolTipText(2, QString()); }},
        {"ShowToolTips off", [](qvtToolbar& t) { t.setShowToolTips(false); }},
        {"design mode", [](qvtToolbar& t) { t.setDesignMode(true); }},
        {"a separator", [](qvtToolbar& t) { t.setButtonStyle(2, tbbsSeparator); }},
    };
    for (const Case& c : cases) {
        // A fresh toolbar for each case keeps one case's setting from hiding the effect of the
        // next.
        SetUp();
        c.setUp(*tb);
        moveTo(centre(2));
        EXPECT_FALSE(tb->tmrTip().isActive()) << c.what;
    }
}

TEST_F(ToolbarMouse, TheTooltipStaysOnTheScreenAtTheRightAndBottomOnly)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    struct Case
    {
        QPoint pointer;
        bool clampX, clampY;
    } cases[] = {{{795, 590}, true, true}, {{0, 0}, false, false}, {{400, 300}, false, false}};
    // The fake screen is 800 by 600. At (795, 590) the usual place would be (793, 608), so both
    // coordinates are pulled back until the window ends at the screen edge. At (0, 0) the tip is
    // left at x -2, because the left edge is not corrected.
    for (const Case& c : cases) {
        desk.pointer = c.pointer;
        basOvrelIFceComp::ShowToolTip(QStringLiteral("A rather long tooltip text"), tb.get(), f);
        frmTooltip* tip = basOvrelIFceComp::CurrentToolTip();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->x(), c.clampX ? 800 - tip->width() : c.pointer.x() - 2);
        EXPECT_EQ(tip->y(), c.clampY ? 600 - tip->height() : c.pointer.y() + 18);
        EXPECT_EQ(tip->lblTip->font().family(), f.family());
    }
}

TEST_F(ToolbarMouse, TheTooltipClosesWhenTheWatchedWindowIsNoLongerActiveOrThePointerMovesOntoIt)
{
    desk.pointer = QPoint(300, 300);
    basOvrelIFceComp::ShowToolTip(QStringLiteral("Tip"), tb.get(), std::nullopt);
    // Gives the tooltip time to notice a lost window; it must stay open as long as the watched one
    // is active.
    QTest::qWait(150);
    ASSERT_NE(basOvrelIFceComp::CurrentToolTip(), nullptr);
    QWidget other;
    desk.active = &other;
    // Nothing is sent to the tooltip, so it has to find out by itself that the active window
    // changed.
    EXPECT_TRUE(QTest::qWaitFor([] { return basOvrelIFceComp::CurrentToolTip() == nullptr; }, 10000));

    // Also stops the fake desktop from pointing at the local widget, which is destroyed at the end
    // of the test.
    desk.active = tb.get();
    basOvrelIFceComp::ShowToolTip(QStringLiteral("Tip"), tb.get(), std::nullopt);
    frmTooltip* tip = basOvrelIFceComp::CurrentToolTip();
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 4), tip->mapToGlobal(QPointF(4, 4)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(tip, &move);
    // Checked without waiting: a move over the tip closes it while the event is being handled.
    EXPECT_EQ(basOvrelIFceComp::CurrentToolTip(), nullptr);
    QTest::qWait(1);
}

TEST_F(ToolbarMouse, AButtonHeldDownShowsItsTooltipAndTheReleaseHidesIt)
{
    // Shortens the delay before the press, because the press itself enters the button and arms the
    // timer.
    tb->tmrTip().setInterval(20);
    press(centre(1));
    EXPECT_TRUE(QTest::qWaitFor([] { return basOvrelIFceComp::CurrentToolTip() != nullptr; }, 10000));
    release(centre(1));
    EXPECT_EQ(basOvrelIFceComp::CurrentToolTip(), nullptr);
}

TEST_F(ToolbarMouse, AShownTooltipGoesOnRefreshOnMovesOffTheButtonsAndWithTheToolbar)
{
    struct Case
    {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"Refresh", [this] { tb->Refresh(); }},
        {"move over no button", [this] { moveTo(empty()); }},
        {"move onto a separator",
         [this] {
             // Written on the record, so no setter runs a refresh, which would close the tip by
             // itself. What closes it here is the move.
             tb->Button(3)->Style = tbbsSeparator;
             moveTo(centre(3));
         }},
        {"reset of the button", [this] { tb->ResetButton(QStringLiteral("b")); }},
        {"the toolbar ends", [this] { tb.reset(); }},
    };
    for (const Case& c : cases) {
        SetUp();
        moveTo(centre(2));
        // Shows the tip directly instead of waiting for the hover delay. The preceding move makes
        // button 2 the hot one, as it would be in real use.
        basOvrelIFceComp::ShowToolTip(QStringLiteral("Tip"), tb.get(), std::nullopt);
        ASSERT_NE(basOvrelIFceComp::CurrentToolTip(), nullptr) << c.what;
        c.act();
        EXPECT_EQ(basOvrelIFceComp::CurrentToolTip(), nullptr) << c.what;
    }
    // Positions outside the list are ignored, as are keys no button has.
    SetUp();
    basOvrelIFceComp::ShowToolTip(QStringLiteral("Tip"), tb.get(), std::nullopt);
    tb->ResetButton(9);
    tb->ResetButton(QStringLiteral("nothing"));
    EXPECT_NE(basOvrelIFceComp::CurrentToolTip(), nullptr);
}

TEST_F(ToolbarMouse, HoveringADisabledButtonStillShowsItsTooltip)
{
    tb->tmrTip().setInterval(20);
    tb->setButtonEnabled(3, false);
    // Being disabled removes the hover look and the clicks, but the tooltip timer is armed all the
    // same.
    moveTo(centre(3));
    EXPECT_TRUE(QTest::qWaitFor([] { return basOvrelIFceComp::CurrentToolTip() != nullptr; }, 10000));
    EXPECT_EQ(basOvrelIFceComp::CurrentToolTip()->lblTip->text(), QStringLiteral("Tip C"));
}

} // namespace
