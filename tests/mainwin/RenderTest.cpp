#include "MainWinTestSupport.h"

#include "mainwin/MapPageDocuments.h"

#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageRenderer.h"
#include "mainwin/PrintableArea.h"
#include "platform/TextMeasurer.h"
#include "selection/Select.h"
#include "support/DesktopPalettes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPageLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QRgb grey(int v)
{
    return qRgb(v, v, v);
}

TEST(RenderPage, LinedPaperRows)
{
    auto w = startedWindow();
    const QImage& page = w->renderer().backBuffer();
    ASSERT_EQ(page.size(), QSize(2000, 1200));
    // Every 60 twips (4 pixels) a line of grey 249 with a paler one of 252 above and below; the
    // pale line above the one at the page's height would start beyond it, so the last row stays white.
    const QRgb expected[] = {grey(249), grey(252), grey(255), grey(252)};
    for (int y = 0; y < 1200; ++y)
        for (int x : {0, 777, 1999})
            ASSERT_EQ(page.pixel(x, y), y == 1199 ? grey(255) : expected[y % 4]) << x << "," << y;
}

TEST(RenderPage, PageColourWithoutLines)
{
    auto w = startedWindow();
    w->page().PageGeneralData.UseDefaultBackground = false;
    w->page().PageGeneralData.PageBackColor = 0x80C0FFu; // red 255, green 192, blue 128
    w->RenderPage();
    const QImage& page = w->renderer().backBuffer();
    for (int y : {0, 1, 2, 3, 600, 1199})
        for (int x : {0, 1000, 1999})
            ASSERT_EQ(page.pixel(x, y), qRgb(255, 192, 128)) << x << "," << y;
}

TEST(RenderPage, ObjectsOverTheBackground)
{
    auto w = startedWindow();
    ObjectPos pos{1500, 1500, 1425, 630};
    addObject(*w, ObjectKind::Rectangle, pos);
    w->RenderPage();
    const QImage& page = w->renderer().backBuffer();
    EXPECT_EQ(page.pixel(100, 100), qRgb(0x64, 0x64, 0x64)); // the border, grey 100
    EXPECT_EQ(page.pixel(120, 120), grey(255));              // the white fill covers the lines
    EXPECT_EQ(page.pixel(120, 200), grey(249));
}

TEST(RenderPage, RegionRenderEqualsFullRender)
{
    auto w = startedWindow();
    for (int i = 0; i < 12; ++i)
        addObject(*w, i % 2 ? ObjectKind::Ellipse : ObjectKind::Rectangle,
                  {600 + (i % 4) * 1800, 600 + (i / 4) * 1200, 1425, 630},
                  QStringLiteral("Object %1").arg(i));
    addObject(*w, ObjectKind::Link, {9000, 600, 1215, 1035}, QStringLiteral("A link"));
    // Lines at the object that moves, one with a text, and one elsewhere.
    const auto ref = [&](int index) {
        ObjectRef r;
        w->ObjectStorage().GetObjectData(index, r);
        return r;
    };
    w->Flow1().setLineArrowDest(1);
    w->Flow1().DrawLine(321, ref(5), ref(0));
    w->Flow1().DrawLine(321, ref(5), ref(10));
    w->Flow1().SetLineText(1, QStringLiteral("label"));
    w->Flow1().DrawLine(321, ref(2), ref(3));
    w->RenderPage();

    // Move one object over its neighbours through the selection control's event.
    ObjectRef moved;
    w->ObjectStorage().GetObjectData(5, moved);
    moved.Pos.Left += 1000;
    moved.Pos.Top += 500;
    moved.Pos.Width += 300;
    w->mediator().MoveResizeObject({moved}, {true}, 1);
    const QImage partial = w->renderer().backBuffer().copy();

    w->RenderPage();
    const QImage full = w->renderer().backBuffer();
    EXPECT_EQ(partial, full);
    // And the move did change the page.
    ObjectRef now;
    w->ObjectStorage().GetObjectData(5, now);
    EXPECT_EQ(now.Pos, moved.Pos);
}

TEST(RenderPage, SuspendedWhileRepaintIsOff)
{
    auto w = startedWindow();
    const int index = addObject(*w, ObjectKind::Rectangle, {1500, 1500, 1425, 630});
    w->RenderPage();
    const QImage before = w->renderer().backBuffer().copy();
    ObjectRef moved;
    w->ObjectStorage().GetObjectData(index, moved);
    moved.Pos.Left += 3000;
    // As while a style window is open or a page loads: the change waits for the next render.
    w->state().bRepaintEnabled = false;
    w->mediator().MoveResizeObject({moved}, {false}, 1);
    EXPECT_EQ(w->renderer().backBuffer(), before);
    w->state().bRepaintEnabled = true;
    w->RenderPage();
    EXPECT_NE(w->renderer().backBuffer(), before);
}

TEST(RenderPage, WithoutBackBufferOffersToClearTheClipboard)
{
    auto w = startedWindow();
    w->FreeBackBuffer();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/x-zenlattice"), "<MapPage/>");
    QGuiApplication::clipboard()->setMimeData(data);
    w->RenderPage();
    EXPECT_TRUE(w->lblClearClipboard()->isVisibleTo(w->picToolBox()));
    // A click on it empties the clipboard and hides it.
    QTest::mouseClick(w->lblClearClipboard(), Qt::LeftButton);
    EXPECT_FALSE(w->lblClearClipboard()->isVisibleTo(w->picToolBox()));
    const QMimeData* left = QGuiApplication::clipboard()->mimeData();
    EXPECT_TRUE(!left || !left->hasFormat(QStringLiteral("application/x-zenlattice")));
    // With a bitmap again the label is not offered.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    w->RenderPage();
    w->CreateBackBuffer();
    w->RenderPage();
    EXPECT_FALSE(w->lblClearClipboard()->isVisibleTo(w->picToolBox()));
    QGuiApplication::clipboard()->clear();
}

TEST(RenderPage, PlanePaintsTheBackBuffer)
{
    auto w = startedWindow();
    addObject(*w, ObjectKind::Rectangle, {1500, 1500, 1425, 630});
    w->RenderPage();
    const QImage shown =
        w->drawPlane()->grab(QRect(90, 90, 120, 60)).toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, w->renderer().backBuffer().copy(QRect(90, 90, 120, 60)));
    w->state().bPaintSuppressed = true;
    w->RenderPage(); // rendering still happens; the page copies nothing
    w->state().bPaintSuppressed = false;
}

// On a dark desktop the texts in the window text colour that objects have unless they store one,
// and the toolbar's "Address" label, stand out from what they are drawn on as on a light one.
TEST(RenderPage, SystemColoursStayReadableOnDarkDesktops)
{
    struct Contrasts
    {
        int textObject, rectangle, addressLabel;
    };
    const auto measure = [] {
        auto w = startedWindow();
        addObject(*w, ObjectKind::Text, {1500, 1500, 1425, 630}, QStringLiteral("Text"));
        addObject(*w, ObjectKind::Rectangle, {4500, 1500, 1425, 630}, QStringLiteral("Box"));
        w->RenderPage();
        const QImage& page = w->renderer().backBuffer();
        // Inside each box (100 to 195, 100 to 142 pixels; the next one 200 on), clear of the
        // border and of the connector handle at the bottom.
        const QImage label = w->findChild<QLabel*>(QStringLiteral("lblAddress"))->grab().toImage();
        return Contrasts{contrastIn(page, QRect(103, 103, 89, 30), QPoint(103, 103)),
                         contrastIn(page, QRect(303, 103, 89, 30), QPoint(303, 103)),
                         contrastIn(label, label.rect(), QPoint(0, 0))};
    };
    const Contrasts light = measure();
    ASSERT_GT(light.textObject, 128);
    for (const DesktopPalette& desktop : darkDesktopPalettes()) {
        ScopedPalette palette(desktop.palette);
        const Contrasts dark = measure();
        EXPECT_GE(dark.textObject, light.textObject) << desktop.name;
        EXPECT_GE(dark.rectangle, light.rectangle) << desktop.name;
        EXPECT_GE(dark.addressLabel, light.addressLabel) << desktop.name;
    }
}

TEST(PrintableArea, GuideLinesAtThePrinterPageSize)
{
    auto w = startedWindow();
    DrawPlane* plane = w->drawPlane();
    w->state().options.ShowPrintableArea = true;
    w->UpdatePrintableAreaLines();
    // 8 x 10 inches: the lower edge at 14400 twips (960 pixels), the right edge at 11520 (768).
    EXPECT_TRUE(plane->lineMargin(0)->isVisibleTo(plane));
    EXPECT_TRUE(plane->lineMargin(1)->isVisibleTo(plane));
    EXPECT_EQ(plane->lineMargin(0)->geometry(), QRect(0, 960, 768, 1));
    EXPECT_EQ(plane->lineMargin(1)->geometry(), QRect(768, 0, 1, 960));

    w->state().options.ShowPrintableArea = false;
    w->UpdatePrintableAreaLines();
    EXPECT_FALSE(plane->lineMargin(0)->isVisibleTo(plane));
    EXPECT_FALSE(plane->lineMargin(1)->isVisibleTo(plane));
    EXPECT_EQ(plane->lineMargin(0)->geometry(), QRect(0, 960, 768, 1)); // kept while hidden
}

TEST(PrintableArea, FromDeviceAndPageLayout)
{
    EXPECT_EQ(PrintableArea::fromDevice(4800, 6600, 600, 600), QSize(11520, 15840));
    EXPECT_EQ(PrintableArea::fromDevice(4800, 6600, 0, 600), std::nullopt);
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const std::optional<QSize> area = PrintableArea::fromLayout(a4, 600);
    ASSERT_TRUE(area.has_value());
    EXPECT_NEAR(area->width(), 11906, 10); // 210 x 297 mm
    EXPECT_NEAR(area->height(), 16838, 10);
    EXPECT_TRUE(PrintableArea::defaultPrinter().has_value());
}

} // namespace
