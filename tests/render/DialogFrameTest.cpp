/*
 * Paints the dialog frame into a white image and probes single pixels, with sizes given in twips
 * at 15 to the pixel. Whether anything is painted depends on the version reported by the
 * SystemInfo service, so the first two tests set it on the fake and the third puts the real
 * service in its place.
 */
#include "render/DialogFrame.h"
#include "RenderTestUtil.h"
#include "support/TestDoubles.h"

#include <gtest/gtest.h>

using namespace RenderTest;

TEST(DialogFrame, PaintsTheFourOuterPixelRowsAndColumnsInBlue)
{
    testDoubles().system.version = QStringLiteral("10.0.19045"); // not a "new" version: paint
    QImage img = whiteImage(400, 300);                           // 6000 x 4500 twips
    GeneralFunctions::PaintDialogFrame(&img, 6000, 4500);
    // W - 60 is 5940 twips, or column 396. The right and bottom edges do not mirror the left and
    // top: column 398 has 190 in blue where column 2 has 240, so each row and column has its own
    // probe.
    const struct
    {
        int x, y;
        ColorValue color;
    } probes[] = {
        // Columns, away from the rows: x = 1, 15, 30, 45 twips and W - 60, W - 45, W - 30, W - 15.
        {0, 150, Colors::rgb(0, 100, 180)},
        {1, 150, Colors::rgb(0, 110, 180)},
        {2, 150, Colors::rgb(0, 115, 240)},
        {3, 150, Colors::rgb(0, 120, 240)},
        {396, 150, Colors::rgb(0, 120, 240)},
        {397, 150, Colors::rgb(0, 120, 240)},
        {398, 150, Colors::rgb(0, 115, 190)},
        {399, 150, Colors::rgb(0, 110, 180)},
        // Rows, away from the columns.
        {200, 0, Colors::rgb(0, 100, 180)},
        {200, 1, Colors::rgb(0, 110, 180)},
        {200, 2, Colors::rgb(0, 115, 240)},
        {200, 3, Colors::rgb(0, 120, 240)},
        {200, 296, Colors::rgb(0, 120, 240)},
        {200, 297, Colors::rgb(0, 120, 240)},
        {200, 298, Colors::rgb(0, 115, 180)},
        {200, 299, Colors::rgb(0, 110, 150)},
        // Inside the frame nothing changes.
        {4, 150, Colors::White},
        {395, 150, Colors::White},
        {200, 4, Colors::White},
        {200, 295, Colors::White},
    };
    for (const auto& p : probes)
        EXPECT_EQ(colorAt(img, p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(DialogFrame, SystemsThatDrawTheirOwnFrameGetNone)
{
    // For this version the call must leave the image blank, so the bounding box of all pixels that
    // are not white is empty.
    testDoubles().system.version = QStringLiteral("6.1.7601");
    QImage img = whiteImage(400, 300);
    GeneralFunctions::PaintDialogFrame(&img, 6000, 4500);
    EXPECT_TRUE(inkBounds(img).isEmpty());
}

TEST(DialogFrame, ThisPlatformGetsTheFrameWhateverItsKernel)
{
    // Must be declared before the scope, which refers to it: locals are destroyed in reverse
    // order, so the service outlives its use.
    const std::unique_ptr<SystemInfo> real = SystemInfo::createReal();
    ScopedService<SystemInfo> scope(*real);
    QImage img = whiteImage(400, 300);
    GeneralFunctions::PaintDialogFrame(&img, 6000, 4500);
    EXPECT_EQ(colorAt(img, 0, 150), Colors::rgb(0, 100, 180));
    EXPECT_EQ(colorAt(img, 200, 299), Colors::rgb(0, 110, 150));
}
