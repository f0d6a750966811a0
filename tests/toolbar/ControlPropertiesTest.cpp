/*
 * Sets toolbar properties and reads them back, pinning down defaults, fallback values, change
 * signals and repainting. Tests build a toolbar, call setters, then check getters, recorded
 * propertyChanged signals or pixels of the image from hDC(). Call order matters in the border
 * tests, because the frame style overrides sides and double borders set before it and refuses
 * changes made after it. The painting tests compare the surface before and after a setter, which
 * tells a value that is merely stored from one that causes a repaint.
 */
#include "ToolbarTestSupport.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolbarProperties, NewToolbarHasTheDefaults)
{
    qvtToolbar tb;
    // Redraw starts false on a directly constructed toolbar, and while it is false layout and
    // painting are suspended. Toolbars from makeToolbar paint without a test having to switch it
    // on.
    EXPECT_FALSE(tb.Redraw);
    EXPECT_EQ(tb.BorderStyle(), tbbsRaised);
    EXPECT_TRUE(tb.BorderTop() && tb.BorderLeft() && tb.BorderRight() && tb.BorderBottom());
    EXPECT_FALSE(tb.DoubleTopBorder() || tb.DoubleBottomBorder());
    EXPECT_EQ(tb.BackStyle(), 1);
    EXPECT_EQ(tb.BackColor(), 0x8000000Fu);
    EXPECT_EQ(tb.HighlightColor(), 0x80000014u);
    EXPECT_EQ(tb.ShadowColor(), 0x80000010u);
    EXPECT_EQ(tb.HighlightDarkColor(), 0x80000016u);
    EXPECT_EQ(tb.ShadowDarkColor(), 0x80000015u);
    EXPECT_EQ(tb.Appearance(), ifcaStandard);
    EXPECT_TRUE(tb.Enabled());
    EXPECT_TRUE(tb.PlaySounds());
    EXPECT_TRUE(tb.ShowToolTips());
    EXPECT_EQ(tb.CaptionOptions(), iftoShowLabels);
    EXPECT_EQ(tb.ButtonGap(), 0);
    EXPECT_FALSE(tb.SolidChecked() || tb.ShowSeparators() || tb.HotTracking() || tb.BoldOnChecked());
    EXPECT_EQ(tb.TextColor(), 0x80000008u);
    EXPECT_EQ(tb.TextDisabledColor(), 0x80000011u);
    EXPECT_EQ(tb.HotTrackingColor(), 0x8000000Du);
    EXPECT_EQ(tb.CaptionAlignment(), ifcaCaptionOnRight);
    EXPECT_FALSE(tb.AutoSize());
    EXPECT_EQ(tb.Style(), tbtsVariable);
    EXPECT_EQ(tb.FixedSize(), 0.0f);
    EXPECT_TRUE(tb.DisabledText3D());
    EXPECT_EQ(tb.MousePointer(), 0);
    EXPECT_EQ(tb.ButtonCount(), 0);
}

TEST(ToolbarProperties, FrameStyleKeepsFourSingleSides)
{
    auto tb = makeToolbar(100, 28);
    tb->setBorderLeft(false);
    tb->setDoubleTopBorder(true);
    // Entering the frame style undoes both earlier calls: the left side comes back on and the
    // double top border goes off.
    tb->setBorderStyle(tbbsFrame);
    EXPECT_TRUE(tb->BorderLeft());
    EXPECT_FALSE(tb->DoubleTopBorder());
    struct Case
    {
        const char* what;
        std::function<void()> set;
        std::function<bool()> read;
        bool expected;
    } cases[] = {
        {"left off", [&] { tb->setBorderLeft(false); }, [&] { return tb->BorderLeft(); }, true},
        {"top off", [&] { tb->setBorderTop(false); }, [&] { return tb->BorderTop(); }, true},
        {"right off", [&] { tb->setBorderRight(false); }, [&] { return tb->BorderRight(); }, true},
        {"bottom off", [&] { tb->setBorderBottom(false); }, [&] { return tb->BorderBottom(); }, true},
        {"double top", [&] { tb->setDoubleTopBorder(true); }, [&] { return tb->DoubleTopBorder(); }, false},
        {"double bottom", [&] { tb->setDoubleBottomBorder(true); }, [&] { return tb->DoubleBottomBorder(); },
         false},
    };
    // The toolbar stays in the frame style throughout, so each setter here must leave its property
    // unchanged. The expected value is therefore the opposite of the one passed in: sides stay
    // true, double borders stay false.
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
}

TEST(ToolbarProperties, DoubleBorderSwitchesItsSideOn)
{
    auto tb = makeToolbar(100, 28);
    tb->setBorderStyle(tbbsRaised);
    tb->setBorderBottom(false);
    // The bottom side is off at this point. A double border needs its side, so switching the
    // double border on also switches the side on.
    tb->setDoubleBottomBorder(true);
    EXPECT_TRUE(tb->DoubleBottomBorder());
    EXPECT_TRUE(tb->BorderBottom());
    tb->setBorderBottom(false);
    // The coupling works in one direction: switching the double border off must not bring back a
    // side that was switched off.
    tb->setDoubleBottomBorder(false);
    EXPECT_FALSE(tb->BorderBottom());
    tb->setBorderTop(false);
    tb->setDoubleTopBorder(true);
    EXPECT_TRUE(tb->BorderTop());
}

TEST(ToolbarProperties, LeavingTheFrameKeepsItsSides)
{
    auto tb = makeToolbar(100, 28);
    tb->setBorderTop(false);
    tb->setDoubleBottomBorder(true);
    tb->setBorderStyle(tbbsFrame);
    // The frame overwrote the earlier top and double bottom settings for good. Leaving it does not
    // restore them, so the four single sides remain.
    tb->setBorderStyle(tbbsRaisedButton);
    EXPECT_TRUE(tb->BorderTop() && tb->BorderLeft() && tb->BorderRight() && tb->BorderBottom());
    EXPECT_FALSE(tb->DoubleTopBorder() || tb->DoubleBottomBorder());
    // An unknown border style is refused and the current style kept, unlike the properties in the
    // fallback test below, which go to their default.
    tb->setBorderStyle(5);
    EXPECT_EQ(tb->BorderStyle(), tbbsRaisedButton);
}

TEST(ToolbarProperties, FrameMarksEverySideItSets)
{
    auto tb = makeToolbar(100, 28);
    QSignalSpy changes(tb.get(), &qvtToolbar::propertyChanged);
    tb->setBorderStyle(tbbsFrame);
    QStringList names;
    for (const auto& c : changes)
        names << c[0].toString();
    // The order is part of the expectation: double borders first, then the sides, and the style
    // last, so a listener told of BorderStyle has already heard about the sides.
    EXPECT_EQ(names, (QStringList{QStringLiteral("DoubleTopBorder"), QStringLiteral("DoubleBottomBorder"),
                                  QStringLiteral("BorderBottom"), QStringLiteral("BorderTop"),
                                  QStringLiteral("BorderLeft"), QStringLiteral("BorderRight"),
                                  QStringLiteral("BorderStyle")}));
}

TEST(ToolbarProperties, EnumeratedValuesThatNameNothingFallBackToTheDefault)
{
    auto tb = makeToolbar(100, 28);
    struct Case
    {
        const char* what;
        std::function<void(int)> set;
        std::function<int()> read;
        int good;
        int fallback;
    } cases[] = {
        {"Appearance", [&](int v) { tb->setAppearance(v); }, [&] { return tb->Appearance(); }, 1, 0},
        {"CaptionOptions", [&](int v) { tb->setCaptionOptions(v); }, [&] { return tb->CaptionOptions(); }, 2,
         1},
        {"CaptionAlignment", [&](int v) { tb->setCaptionAlignment(v); },
         [&] { return tb->CaptionAlignment(); }, 0, 3},
        {"Style", [&](int v) { tb->setStyle(v); }, [&] { return tb->Style(); }, 1, 0},
        {"MousePointer", [&](int v) { tb->setMousePointer(v); }, [&] { return tb->MousePointer(); }, 99, 0},
    };
    // Setting a good value that differs from the fallback before each bad one separates falling
    // back from ignoring the call. MousePointer, for example, goes to 99, then receives 100 and
    // must read 0; a setter that ignored the call would leave 99.
    for (const Case& c : cases) {
        for (int bad : {-1, 42, 100, 1 << 30}) {
            c.set(c.good);
            ASSERT_EQ(c.read(), c.good) << c.what;
            c.set(bad);
            EXPECT_EQ(c.read(), c.fallback) << c.what << " " << bad;
        }
    }
    EXPECT_EQ(qvtToolbar::validButtonStyle(3), tbbsButton);
}

TEST(ToolbarProperties, AutoSizeFalseIsAlwaysAccepted)
{
    auto tb = makeToolbar(100, 28);
    tb->setAlign(1);
    // Switching AutoSize off must work on an aligned toolbar too; the value true is tried after
    // the alignment is back at 0.
    tb->setAutoSize(false);
    EXPECT_FALSE(tb->AutoSize());
    tb->setAlign(0);
    tb->setAutoSize(true);
    EXPECT_TRUE(tb->AutoSize());
}

TEST(ToolbarProperties, SettersThatNeverRepaintLeaveTheSurfaceAlone)
{
    auto tb = makeToolbar(100, 28);
    tb->AddButtonEx(QStringLiteral("A"), tbbsButton, {}, {}, 0xFF00FF, true, QStringLiteral("Go"));
    // A deep copy, so later painting on the surface cannot alter the reference image.
    const QImage before = tb->hDC().copy();
    tb->setHotTracking(true);
    tb->setHotTrackingColor(0x0000FF);
    tb->setPlaySounds(false);
    tb->setShowToolTips(false);
    tb->setShowSeparators(true); // standard appearance: nothing until the next layout
    EXPECT_EQ(tb->hDC(), before);
    tb->setTextColor(0x0000FF); // the captioned button is repainted
    EXPECT_NE(tb->hDC(), before);
}

TEST(ToolbarProperties, TextColourOnButtonsWithoutCaptionsRepaintsNothing)
{
    auto tb = makeToolbar(100, 28);
    tb->AddButton();
    tb->hDC().fill(Qt::red); // anything repainted would show
    tb->setTextColor(0x00FF00);
    tb->setTextDisabledColor(0x00FF00);
    // Colour values keep red in the low byte, so the red fill reads back as 0x0000FF. Finding it
    // inside the button shows that neither text colour setter repainted.
    EXPECT_EQ(pixelAt(tb->hDC(), 5, 5), 0x0000FFu);
}

TEST(ToolbarProperties, RedrawOffSuspendsLayoutAndPainting)
{
    auto tb = makeToolbar(100, 28);
    tb->AddButton();
    const QImage before = tb->hDC().copy();
    tb->Redraw = false;
    tb->setButtonGap(10);
    tb->AddButton();
    tb->setBackColor(0x00FF00);
    EXPECT_EQ(tb->hDC(), before);
    // The second button was added while layout was suspended, so its cell is still at the initial
    // 0.
    EXPECT_EQ(tb->Button(2)->ClientLeft, 0.0f);
    tb->Redraw = true;
    tb->Refresh();
    // The gap stored during the suspension takes effect now: margin 2, first button 24 and gap 10
    // put the second button at 36.
    EXPECT_EQ(tb->Button(2)->ClientLeft, 2.0f + 24 + 10);
    EXPECT_EQ(pixelAt(tb->hDC(), 99, 0), 0x00FF00u);
}

TEST(ToolbarProperties, FontAttributesChangeTheCaptionFontInPlace)
{
    auto tb = makeToolbar(100, 28);
    QSignalSpy changes(tb.get(), &qvtToolbar::propertyChanged);
    tb->setFontBold(true);
    tb->setFontItalic(true);
    tb->setFontSize(12);
    tb->setFontSize(-3); // refused, still marked
    EXPECT_TRUE(tb->FontBold());
    EXPECT_TRUE(tb->FontItalic());
    EXPECT_FLOAT_EQ(tb->FontSize(), 12.0f);
    // Four setter calls give four signals, the refused size included, and each names the whole
    // Font instead of the single attribute.
    EXPECT_EQ(changes.count(), 4);
    for (const auto& c : changes)
        EXPECT_EQ(c[0].toString(), QStringLiteral("Font"));
}

TEST(ToolbarProperties, EnabledSwitchesTheWidget)
{
    auto tb = makeToolbar(100, 28);
    tb->setEnabled(false);
    EXPECT_FALSE(tb->Enabled());
    EXPECT_FALSE(tb->isEnabled());
    tb->setEnabled(true);
    EXPECT_TRUE(tb->isEnabled());
}

TEST(ToolbarProperties, PictureSizesAreTheLargestOverAllButtons)
{
    auto tb = makeToolbar(100, 28);
    int what = 0;
    EXPECT_EQ(tb->PictureWidth(what), 0.0f);
    tb->AddButtonEx({}, tbbsButton, TbPicture::fromBitmap(QImage(16, 12, QImage::Format_RGB32)));
    tb->AddButtonEx({}, tbbsButton, TbPicture::fromBitmap(QImage(20, 10, QImage::Format_RGB32)));
    tb->setButtonPictureDown(1, TbPicture::fromBitmap(QImage(5, 30, QImage::Format_RGB32)));
    // Width and height are maximised separately and may come from different buttons: 20 is from
    // the second picture, 12 from the first. The 30 pixel high down picture counts only when what
    // is 2.
    EXPECT_EQ(tb->PictureWidth(what), 20.0f);
    EXPECT_EQ(tb->PictureHeight(what), 12.0f);
    what = 2;
    EXPECT_EQ(tb->PictureHeight(what), 30.0f);
    what = 3;
    EXPECT_EQ(tb->PictureWidth(what), 0.0f);
}

} // namespace
