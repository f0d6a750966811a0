/*
 * Checks what the toolbar paints by reading single pixels from its image, hDC(). Most tests build
 * a small toolbar with a known picture, set the state that matters (appearance, pointer, checked,
 * enabled), repaint and compare colours at positions worked out from the layout. expectFrame
 * samples the corners of the first button's cell, contentOffset finds how far the picture has
 * moved, and darkest looks for text. hDC() gives the live image, so a reference taken once shows
 * later repaints too. The last tests compare the shown widget and the effect of dark desktop
 * palettes.
 */
#include "ToolbarTestSupport.h"
#include "platform/SystemColors.h"
#include "support/DesktopPalettes.h"
#include "toolbar/qvpPaintEffects.h"

#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The mask colour a new button has, so these pixels drop out of a picture unless the mask is
// switched off or changed.
constexpr ColorValue Magenta = 0xFF00FFu;

// 8 x 8, magenta with a black 4 x 4 square at (2, 2).
TbPicture maskedPicture()
{
    // The magenta rim shows whether the mask is applied, and the black square, a colour the frames
    // and background don't use, shows where the picture lies.
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(rgbOf(Magenta));
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            img.setPixel(x, y, qRgb(0, 0, 0));
    return TbPicture::fromBitmap(img);
}

// One colour without any mask colour in it, so that a single pixel tells which picture was drawn.
TbPicture plainPicture(ColorValue c)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(rgbOf(c));
    return TbPicture::fromBitmap(img);
}

// A 100 x 28 row whose first button fills (2, 2)-(25, 25) and shows an 8 x 8 picture.
std::unique_ptr<qvtToolbar> oneButton(int appearance, const TbPicture& picture = maskedPicture())
{
    // The cell is 24 pixels square, so the 8-pixel picture starts at 2 + (24 - 8) / 2 = 10 and its
    // black square at 12. The other positions in these tests follow from that.
    auto tb = makeToolbar(100, 28);
    tb->setAppearance(appearance);
    tb->AddButtonEx(QStringLiteral("A"), tbbsButton, picture);
    return tb;
}

// Corner colours of the first button's cell, which spans 2 to 25 both ways. The top right and
// bottom left corners tell which of two meeting lines was drawn over the other, and the inner
// pair, one pixel further in, tells a double frame from a single one.
struct Frame
{
    ColorValue topLeft, topRight, bottomLeft, bottomRight, innerTopLeft, innerBottomRight;
};

Frame frameOf(const QImage& img)
{
    return {pixelAt(img, 2, 2),   pixelAt(img, 25, 2), pixelAt(img, 2, 25),
            pixelAt(img, 25, 25), pixelAt(img, 3, 3),  pixelAt(img, 24, 24)};
}

void expectFrame(const QImage& img, const Frame& want, const char* what)
{
    // Corners are compared one by one, so a failure names the corner as well as the case.
    const Frame got = frameOf(img);
    EXPECT_EQ(got.topLeft, want.topLeft) << what;
    EXPECT_EQ(got.topRight, want.topRight) << what;
    EXPECT_EQ(got.bottomLeft, want.bottomLeft) << what;
    EXPECT_EQ(got.bottomRight, want.bottomRight) << what;
    EXPECT_EQ(got.innerTopLeft, want.innerTopLeft) << what;
    EXPECT_EQ(got.innerBottomRight, want.innerBottomRight) << what;
}

// Where the picture's black square begins: (12, 12) plus the content offset.
int contentOffset(const QImage& img)
{
    // Walks down the diagonal, as the content moves equally right and down. The pixel to the left
    // must not be black, which makes the find the edge of the square and not its inside: moved by
    // 1, it is found at (13, 13) with (12, 13) clear.
    for (int off = 0; off <= 3; ++off)
        if (pixelAt(img, 12 + off, 12 + off) == 0 && pixelAt(img, 11 + off, 12 + off) != 0)
            return off;
    // No edge within 3 pixels; -1 matches no expected offset, so the comparison fails.
    return -1;
}

using namespace tbc;

TEST(ButtonPainting, FlatButtonAtRestHasNoFrameAndAMaskedPicture)
{
    auto tb = oneButton(ifcaFlat);
    const QImage& img = tb->hDC();
    expectFrame(img, {Back, Back, Back, Back, Back, Back}, "flat");
    EXPECT_EQ(contentOffset(img), 0);
    EXPECT_EQ(pixelAt(img, 10, 10), Back); // magenta left out
    EXPECT_EQ(pixelAt(img, 12, 12), 0u);
}

TEST(ButtonPainting, LooksInBothAppearances)
{
    // In the raised frames only the top left corner is light: the right and bottom lines own the
    // other corners. The sunken ones turn this round. A single frame leaves the inner pixels in
    // the back colour.
    const Frame none{Back, Back, Back, Back, Back, Back};
    const Frame raisedDouble{Highlight, ShadowDark, ShadowDark, ShadowDark, HighlightDark, Shadow};
    const Frame sunkenDouble{ShadowDark, Highlight, Highlight, Highlight, Shadow, HighlightDark};
    const Frame sunkenSingle{Shadow, Highlight, Highlight, Highlight, Back, Back};
    const Frame raisedSingle{Highlight, Shadow, Shadow, Shadow, Back, Back};
    // The frame follows lowered, but the content moves by a pixel only when the mouse button is
    // down as well, as the second and third cases show. Leaving out the border clears a flat
    // button's frame, except in design mode or when it is lowered with solid checking on.
    struct Case
    {
        const char* what;
        int appearance;
        bool lowered, mouseDown, forceNoBorder, solid, design;
        Frame frame;
        int offset;
    } cases[] = {
        {"standard hover", ifcaStandard, false, false, false, false, false, raisedDouble, 0},
        {"standard pressed", ifcaStandard, true, true, false, false, false, sunkenDouble, 1},
        {"standard lowered, no press", ifcaStandard, true, false, false, false, false, sunkenDouble, 0},
        {"flat hover", ifcaFlat, false, false, false, false, false, raisedSingle, 0},
        {"flat left", ifcaFlat, false, false, true, false, false, none, 0},
        {"flat left in design mode", ifcaFlat, false, false, true, false, true, raisedSingle, 0},
        {"flat pressed", ifcaFlat, true, true, false, false, false, sunkenSingle, 1},
        {"flat pressed, solid, no border", ifcaFlat, true, true, true, true, false, sunkenDouble, 1},
    };
    for (const Case& c : cases) {
        auto tb = oneButton(c.appearance);
        tb->setSolidChecked(c.solid);
        tb->setDesignMode(c.design);
        // The pointer state is written directly, in place of mouse events, and takes effect with
        // the RefreshButton below.
        tb->mouseState().MouseButtonDown = c.mouseDown;
        bool lowered = c.lowered, noBorder = c.forceNoBorder;
        tb->RefreshButton(1, lowered, noBorder);
        expectFrame(tb->hDC(), c.frame, c.what);
        EXPECT_EQ(contentOffset(tb->hDC()), c.offset) << c.what;
    }
}

TEST(ButtonPainting, CheckedButtonIsDitheredSunkenAndMovedDown)
{
    auto tb = oneButton(ifcaFlat);
    tb->setButtonChecked(1, true);
    const QImage& img = tb->hDC();
    expectFrame(img, {Shadow, Highlight, Highlight, Highlight, Back, Back}, "checked");
    EXPECT_EQ(contentOffset(img), 1);
    // Inside the frame the pattern: highlight where row and column of the cell add up odd.
    for (int r = 1; r < 6; ++r)
        for (int c = 1; c < 6; ++c)
            EXPECT_EQ(pixelAt(img, 2 + c, 2 + r), (r + c) % 2 ? Highlight : Back) << c << "," << r;

    // Pressed too: two pixels.
    tb->mouseState().MouseButtonDown = true;
    // One pixel for being checked and one for being pressed add up. The same img is read again, as
    // it refers to the toolbar's live image.
    tb->RefreshButton(1, true);
    EXPECT_EQ(contentOffset(img), 2);
}

TEST(ButtonPainting, CheckedButtonUnderThePointerKeepsThePlainBackground)
{
    auto tb = oneButton(ifcaFlat);
    FakeDesktop desk;
    desk.under = tb.get();
    // Set before the button is checked, because setButtonChecked repaints at once and has to find
    // the pointer there.
    tb->mouseState().ButtonUnderCursor = 1;
    tb->setButtonChecked(1, true);
    const QImage& img = tb->hDC();
    // Column 2 and row 1 of the cell add up to 3, so this pixel would be highlighted if the
    // pattern were drawn.
    EXPECT_EQ(pixelAt(img, 4, 3), Back);
    EXPECT_EQ(pixelAt(img, 2, 2), Shadow);
    EXPECT_EQ(contentOffset(img), 1);
}

TEST(ButtonPainting, PictureChoiceByState)
{
    auto tb = oneButton(ifcaFlat, plainPicture(0x000001));
    tb->setButtonPictureOver(1, plainPicture(0x000002));
    tb->setButtonPictureDown(1, plainPicture(0x000003));
    FakeDesktop desk;
    desk.under = tb.get();
    // Lowered decides first, wherever the pointer is; otherwise the pointer picks between the over
    // picture and the plain one. The colours differ by one step, so the comparison also needs them
    // unblended.
    struct Case
    {
        int underCursor;
        bool lowered;
        ColorValue shown;
    } cases[] = {{0, false, 0x000001}, {1, false, 0x000002}, {1, true, 0x000003}, {0, true, 0x000003}};
    for (const Case& c : cases) {
        tb->mouseState().ButtonUnderCursor = c.underCursor;
        tb->RefreshButton(1, c.lowered);
        EXPECT_EQ(pixelAt(tb->hDC(), 13, 13), c.shown) << c.underCursor << c.lowered;
    }
}

TEST(ButtonPainting, DisabledPictureIsEmbossedThroughTheMaskColour)
{
    const ColorValue shadow = Colors::fromQColor(SystemColors::toQColor(qvpPaintEffects::DisabledShadow));
    const ColorValue highlight =
        Colors::fromQColor(SystemColors::toQColor(qvpPaintEffects::DisabledHighlight));
    // Either the button or the toolbar being disabled greys the picture. The mask switch counts
    // for enabled buttons: switched off, it leaves the magenta ground visible there, while a
    // disabled picture is masked all the same.
    struct Case
    {
        const char* what;
        bool buttonEnabled, toolbarEnabled, useMask;
        ColorValue square, ground;
    } cases[] = {
        {"enabled", true, true, true, 0, Back},
        {"enabled without mask", true, true, false, 0, Magenta},
        {"button disabled", false, true, true, shadow, Back},
        {"disabled without mask still masks", false, true, false, shadow, Back},
        {"toolbar disabled", true, false, true, shadow, Back},
    };
    for (const Case& c : cases) {
        auto tb = oneButton(ifcaFlat);
        tb->setButtonUseMaskColor(1, c.useMask);
        tb->setButtonEnabled(1, c.buttonEnabled);
        tb->setEnabled(c.toolbarEnabled);
        tb->Refresh();
        const QImage& img = tb->hDC();
        EXPECT_EQ(pixelAt(img, 12, 12), c.square) << c.what;
        EXPECT_EQ(pixelAt(img, 10, 10), c.ground) << c.what;
        if (c.square == shadow) {
            // The light copy lies one pixel right of and below the dark one. The dark square ends
            // at 15, so at 16 the light one shows.
            EXPECT_EQ(pixelAt(img, 16, 16), highlight) << c.what;
        }
    }
}

TEST(ButtonPainting, IconsAreNeverDrawnThroughTheMask)
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    icon.fill(QColor(255, 0, 255)); // the mask colour, but opaque
    auto tb = oneButton(ifcaFlat, TbPicture::fromIcon(icon));
    // The mask is on for this button, yet the first pixel of the icon keeps the mask colour, where
    // a bitmap would show the background.
    EXPECT_EQ(pixelAt(tb->hDC(), 10, 10), Magenta);
}

TEST(ButtonPainting, PlaceholdersNeverFramedSeparatorsOnlyWhenFlat)
{
    for (int appearance : {ifcaStandard, ifcaFlat}) {
        auto tb = makeToolbar(100, 28);
        tb->setAppearance(appearance);
        tb->setDesignMode(true); // frames everything a frame may have
        tb->AddButtonEx({}, tbbsPlaceholder);
        tb->AddButtonEx({}, tbbsSeparator); // (26, 2), 6 x 24
        const QImage& img = tb->hDC();
        EXPECT_EQ(pixelAt(img, 2, 2), Back);
        EXPECT_EQ(pixelAt(img, 25, 25), Back);
        const bool flat = appearance == ifcaFlat;
        // The separator covers x = 26 to 31, and its line is the pair in the middle, 28 dark and
        // 29 light. The pixels on both sides must stay clear, so it has no frame even in design
        // mode.
        EXPECT_EQ(pixelAt(img, 28, 10), flat ? Shadow : Back);
        EXPECT_EQ(pixelAt(img, 29, 10), flat ? Highlight : Back);
        EXPECT_EQ(pixelAt(img, 27, 10), Back);
        EXPECT_EQ(pixelAt(img, 30, 10), Back);
    }
}

TEST(ButtonPainting, ColumnCentresPicturesOnTheWholeControl)
{
    auto tb = makeToolbar(30, 100);
    tb->setBorderLeft(false); // margins 1 left, 2 right: cell x 1 to 27
    tb->AddButtonEx({}, tbbsButton, maskedPicture());
    // Centred on the 30-pixel width: x = 11, not on the cell.
    EXPECT_EQ(pixelAt(tb->hDC(), 13, 14), 0u);
    // Centred on the 27-pixel cell the picture would start at 1 + 19 / 2 = 10, rounded down, and
    // its square at 12. This pixel tells the two apart.
    EXPECT_NE(pixelAt(tb->hDC(), 12, 14), 0u);
}

// The darkest pixel of a rectangle, by the sum of its channels.
int darkest(const QImage& img, QRect r)
{
    // Starts from white, the largest sum there is, so every pixel can lower it.
    int best = 3 * 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            best = std::min(best, qRed(p) + qGreen(p) + qBlue(p));
        }
    return best;
}

TEST(ButtonPainting, CaptionsBesideThePictureAndUpwardsInAColumn)
{
    auto row = makeToolbar(200, 28);
    row->AddButtonEx({}, tbbsButton, {}, {}, Magenta, true, QStringLiteral("Hello"));
    // Caption on the right without a picture: from x = 2 + 2 + 7 = 11, 35 pixels wide.
    EXPECT_LT(darkest(row->hDC(), QRect(11, 4, 35, 20)), 150);
    // 3 * 0xC0 is the sum of the grey background. Meeting it exactly means that no text reaches
    // this strip; a sum below 150 means nearly black text, with room for smoothed edges.
    EXPECT_EQ(darkest(row->hDC(), QRect(48, 4, 10, 20)), 3 * 0xC0);

    // Higher than wide, so the toolbar runs downwards and the caption is turned.
    auto column = makeToolbar(28, 100);
    column->AddButtonEx({}, tbbsButton, {}, {}, Magenta, true, QStringLiteral("Hello"));
    // Cell (2, 2), 24 x 62: the text starts at y = 2 + 62 - 8 = 56 and runs upwards.
    EXPECT_LT(darkest(column->hDC(), QRect(4, 10, 20, 46)), 150);
    EXPECT_EQ(darkest(column->hDC(), QRect(4, 57, 20, 5)), 3 * 0xC0);
}

TEST(ButtonPainting, DisabledCaptionIsEngraved)
{
    auto tb = makeToolbar(200, 28);
    tb->AddButtonEx({}, tbbsButton, {}, {}, Magenta, true, QStringLiteral("Hello"), false, false);
    const int d = darkest(tb->hDC(), QRect(11, 4, 40, 20));
    EXPECT_GE(d, 3 * 0x80); // nothing darker than the shadow colour
    // Below the background's sum, so something was drawn. An enabled caption would go under 150
    // and fail the check before this one.
    EXPECT_LT(d, 3 * 0xC0);
}

TEST(ButtonPainting, ControlBorderInEveryStyle)
{
    const int a = 20, b = 10;
    struct Probe
    {
        int x, y;
        ColorValue colour;
    };
    // The probes sit at the ends of the lines, where an error of one pixel shows: for the inset
    // style the shadow reaches a - 2 and the highlight owns a - 1. The frame style is two
    // rectangles, a dark one and a light one moved by (1, 1), so neither touches the top right and
    // bottom left corners.
    struct Case
    {
        int style;
        std::vector<Probe> probes;
    } cases[] = {
        {tbbsNone, {{0, 0, Back}, {a - 1, b - 1, Back}}},
        {tbbsInset,
         {{0, 0, Shadow},
          {a - 2, 0, Shadow},
          {a - 1, 0, Highlight},
          {0, b - 2, Shadow},
          {0, b - 1, Highlight},
          {a - 1, b - 1, Highlight},
          {1, 1, Back}}},
        {tbbsRaised,
         {{0, 0, Highlight},
          {a - 2, 0, Highlight},
          {a - 1, 0, Shadow},
          {0, b - 1, Shadow},
          {a - 1, b - 1, Shadow}}},
        {tbbsFrame,
         {{0, 0, Shadow},
          {1, 1, Highlight},
          {a - 2, b - 2, Shadow},
          {a - 1, b - 1, Highlight},
          {a - 1, 0, Back},
          {0, b - 1, Back}}},
        {tbbsInsetButton,
         {{0, 0, Shadow},
          {a - 1, 0, Shadow},
          {0, b - 1, Highlight},
          {a - 1, b - 1, Highlight},
          {1, 1, ShadowDark},
          {a - 2, b - 2, HighlightDark},
          {2, 2, Back}}},
        {tbbsRaisedButton,
         {{0, 0, Highlight}, {a - 1, b - 1, ShadowDark}, {1, 1, HighlightDark}, {a - 2, b - 2, Shadow}}},
    };
    for (const Case& c : cases) {
        auto tb = makeToolbar(a, b);
        tb->setBorderStyle(c.style);
        tb->Refresh();
        for (const Probe& p : c.probes)
            EXPECT_EQ(pixelAt(tb->hDC(), p.x, p.y), p.colour)
                << "style " << c.style << " at " << p.x << "," << p.y;
    }
}

TEST(ButtonPainting, DoubleBordersAndMissingSides)
{
    const int a = 20, b = 10;
    auto tb = makeToolbar(a, b);
    tb->setBorderStyle(tbbsRaised);
    tb->setDoubleTopBorder(true);
    tb->setDoubleBottomBorder(true);
    const QImage& img = tb->hDC();
    // A raised border alone has its highlight in row 0 and its shadow in row b - 1. The double
    // lines turn both round and add the opposite colour in the row beside.
    EXPECT_EQ(pixelAt(img, 5, 0), Shadow);
    EXPECT_EQ(pixelAt(img, 5, 1), Highlight);
    EXPECT_EQ(pixelAt(img, 5, b - 1), Highlight);
    EXPECT_EQ(pixelAt(img, 5, b - 2), Shadow);
    EXPECT_EQ(pixelAt(img, 0, b - 2), Highlight); // left side, not the etched pair
    tb->setDoubleTopBorder(false);
    tb->setBorderTop(false);
    // Double line and plain side are both off now, so nothing is left in row 0.
    EXPECT_EQ(pixelAt(img, 5, 0), Back);
}

TEST(ButtonPainting, TransparentBackgroundMasksTheBackColour)
{
    auto tb = oneButton(ifcaFlat);
    tb->setBackStyle(0);
    // The widget's mask is made from the painted image: pixels in the back colour are cut out, the
    // others stay.
    const QRegion shown = tb->mask();
    EXPECT_FALSE(shown.contains(QPoint(50, 10))); // back colour
    EXPECT_TRUE(shown.contains(QPoint(12, 12)));  // the picture
    tb->setBackStyle(1);
    // In Qt an empty region here means that no mask is set, so the whole widget shows again.
    EXPECT_TRUE(tb->mask().isEmpty());
}

TEST(ButtonPainting, MaskSwitchRepaintsWithTheHoverFrame)
{
    // The per-button setters repaint without a flat hover frame; the mask switch alone keeps it.
    auto tb = oneButton(ifcaFlat);
    tb->setButtonMaskColor(1, 0x00FF00);
    EXPECT_EQ(pixelAt(tb->hDC(), 2, 2), Back);
    tb->setButtonUseMaskColor(1, false);
    EXPECT_EQ(pixelAt(tb->hDC(), 2, 2), Highlight);
    EXPECT_EQ(pixelAt(tb->hDC(), 25, 25), Shadow);
    // A full repaint goes by the real state, with no pointer over the button, and the frame is
    // gone.
    tb->Refresh();
    EXPECT_EQ(pixelAt(tb->hDC(), 2, 2), Back);
}

TEST(ButtonPainting, HiddenCaptionsDoNotMoveThePicture)
{
    auto tb = makeToolbar(100, 28);
    tb->setCaptionOptions(iftoNoLabels);
    tb->AddButtonEx({}, tbbsButton, maskedPicture(), {}, Magenta, true, QStringLiteral("Hello"));
    // The square cell shows that the hidden caption takes no width either.
    EXPECT_EQ(tb->Button(1)->ClientWidth, 24.0f);
    EXPECT_EQ(contentOffset(tb->hDC()), 0);
}

TEST(ButtonPainting, CaptionBelowPutsThePictureAtTheTop)
{
    auto tb = makeToolbar(200, 40); // cells 36 high
    tb->setCaptionAlignment(ifcaCaptionOnBottom);
    tb->AddButtonEx({}, tbbsButton, maskedPicture(), {}, Magenta, true, QStringLiteral("ab"));
    // x centred in 36 + 14 + 5 = 55: 2 + 23 = 25; y = 2 + 2 + 2 = 6; black square 2 further in.
    EXPECT_EQ(pixelAt(tb->hDC(), 27, 8), 0u);
    // With its left and upper neighbours clear, the black pixel at (27, 8) is exactly the corner
    // of the square.
    EXPECT_NE(pixelAt(tb->hDC(), 26, 8), 0u);
    EXPECT_NE(pixelAt(tb->hDC(), 27, 7), 0u);
}

TEST(ButtonPainting, TemporaryPictureReplacesTheBackgroundBeyondTheCell)
{
    auto tb = makeToolbar(100, 28);
    tb->AddButton();
    tb->AddButton();
    QImage big(40, 10, QImage::Format_RGB32);
    big.fill(rgbOf(0x00FF00));
    tb->Button(1)->TemporaryPicture = TbPicture::fromBitmap(big);
    // The field was written directly, which paints nothing by itself. The 40-pixel picture runs
    // past the 24-pixel cell into button 2, and below its 10 rows the back colour remains.
    tb->RefreshButton(1);
    EXPECT_EQ(pixelAt(tb->hDC(), 35, 5), 0x00FF00u); // inside button 2's cell
    EXPECT_EQ(pixelAt(tb->hDC(), 10, 20), Back);
}

TEST(ButtonPainting, NothingIsPaintedForHiddenButtonsOrWithRedrawOff)
{
    auto tb = oneButton(ifcaStandard);
    // Red is used by nothing the toolbar paints here, so any painting at all would change the
    // image.
    tb->hDC().fill(Qt::red);
    const QImage before = tb->hDC().copy();
    tb->Button(1)->Visible = false;
    tb->RefreshButton(1);
    // Visible again, so that the second refresh is held back by Redraw alone.
    tb->Button(1)->Visible = true;
    tb->Redraw = false;
    tb->RefreshButton(1);
    EXPECT_EQ(tb->hDC(), before);
}

TEST(ButtonPainting, TheWidgetShowsItsImage)
{
    auto tb = oneButton(ifcaStandard);
    tb->show();
    // Asserted, because a window that was not exposed says nothing about what the widget paints.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tb.get()));
    const QImage shown = tb->grab().toImage();
    EXPECT_EQ(pixelAt(shown, 2, 2), Highlight);
    EXPECT_EQ(pixelAt(shown, 12, 12), 0u);
    EXPECT_EQ(pixelAt(shown, 60, 10), Back);
}

// The shipped toolbars keep a light ground of their own, so their system colours (frames, texts,
// the greying of a disabled button) resolve as on a light desktop: a dark desktop palette leaves
// a disabled button looking disabled.
TEST(ButtonPainting, TheToolbarLooksTheSameUnderADarkDesktopPalette)
{
    // Builds the toolbar anew on every call, so that no colour resolved under an earlier palette
    // is carried over. The fixed-width measurer keeps the layout independent of the fonts
    // installed.
    const auto render = [] {
        auto tb = std::make_unique<qvtToolbar>();
        tb->setTextMeasurer(fixedWidthToolbarMeasurer());
        tb->resize(120, 40);
        tb->InitProperties(); // the system colours a toolbar starts with
        tb->setBackColor(0xF8F8F8u);
        tb->AddButtonEx(QStringLiteral("On"), tbbsButton, maskedPicture());
        tb->AddButtonEx(QStringLiteral("Off"), tbbsButton, maskedPicture());
        tb->setButtonEnabled(2, false);
        return tb->hDC().copy();
    };
    // Taken before any dark palette is set, as the image the others are measured against.
    const QImage light = render();
    for (const DesktopPalette& desktop : darkDesktopPalettes()) {
        // A named object, so that it lives to the end of the pass and covers the render() below.
        const ScopedPalette dark(desktop.palette);
        EXPECT_EQ(render(), light) << desktop.name;
    }
}

} // namespace
