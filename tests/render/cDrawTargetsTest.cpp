/*
 * Tests how cDraw opens and closes a drawing on its different targets: printer, picture file,
 * parameter file, SVG document and image. The tests follow the cycle of BeginDraw, drawing and
 * EndDraw, and look at what is left behind: files, error values, printer settings and painters.
 * Failures take different ways: a missing printer raises an error, a printer that cannot start
 * returns false, and a picture file that cannot be written is not reported at all. Printers and
 * images belong to the test and are declared before the cDraw that uses them, so they outlive it.
 */
#include "RenderTestUtil.h"
#include "base/SystemInfo.h"
#include "base/ZlError.h"
#include "render/cDraw.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace RenderTest;

namespace {

// A file that cannot be opened gives an empty array, so a missing file shows up as a failed
// comparison in the calling test.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the page objects in the raw PDF. The lookahead rejects a following letter, so "/Type
// /Pages", the node that groups the pages, is not counted. Latin-1 turns each byte into one
// character, which lets binary data pass through the search.
int pdfPageCount(const QString& path)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(readAll(path)).count(page));
}

} // namespace

TEST(cDrawTargets, PrinterWithoutDestinationRaisesAndDrawsNothing)
{
    cDraw d;
    try {
        // The error must come before BeginDraw changes anything, which is why the draw width is
        // still 0 afterwards.
        d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0);
        // Reached when BeginDraw returns normally; without it the test would pass although no
        // error was raised.
        FAIL() << "no error raised";
    } catch (const ZlError& e) {
        EXPECT_EQ(e.number, 0x80040065L);
        EXPECT_EQ(e.description, QStringLiteral("Destination printer not set (DstPrinter)"));
    }
    EXPECT_EQ(d.TargetDC(), nullptr);
    EXPECT_EQ(d.DrawWidth(), 0); // no defaults applied
}

TEST(cDrawTargets, NewPageMakesASecondPrinterPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("two.pdf"));
    // The test owns the printer, and cDraw gets a plain pointer. Being declared first, the printer
    // is destroyed after d.
    auto printer = pdfPrinter(pdf, 300);
    cDraw d;
    d.DstPrinter = printer.get();
    ASSERT_TRUE(d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    d.Rectangle(0, 0, 1500, 750);
    EXPECT_TRUE(d.NewPage());
    d.Ellipse(0, 0, 1500, 750);
    EXPECT_EQ(d.EndDraw(), QString());
    // The pages are counted after EndDraw, because the PDF is finished when its document ends.
    EXPECT_EQ(pdfPageCount(pdf), 2);
    EXPECT_FALSE(d.NewPage()); // no document any more
}

TEST(cDrawTargets, APrinterThatCannotStartReportsFalse)
{
    QTemporaryDir dir;
    // The folder does not exist, so the output file cannot be created. Unlike a missing printer,
    // this is reported by a false return and the last-error values, and EndDraw may still be
    // called.
    auto printer = pdfPrinter(dir.filePath(QStringLiteral("missing/folder/x.pdf")), 300);
    cDraw d;
    d.DstPrinter = printer.get();
    EXPECT_FALSE(d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    EXPECT_NE(d.LastErrorNumber(), 0);
    EXPECT_FALSE(d.LastErrorDescription().isEmpty());
    EXPECT_EQ(d.EndDraw(), QString());
}

TEST(cDrawTargets, EndingThePrinterDocumentKeepsTheUsersSettings)
{
    QTemporaryDir dir;
    auto printer = pdfPrinter(dir.filePath(QStringLiteral("s.pdf")), 300);
    // These differ from a plain portrait colour setup, so a reset to such defaults at the end of
    // the document would show.
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setColorMode(QPrinter::GrayScale);
    printer->setPageSize(QPageSize(QPageSize::A5));
    cDraw d;
    d.DstPrinter = printer.get();
    ASSERT_TRUE(d.BeginDraw(DrawTargetPrinter, 0, {}, {}, 0, 0, nullptr, 1.0));
    d.Rectangle(0, 0, 1500, 750);
    d.EndDraw();
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->colorMode(), QPrinter::GrayScale);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A5);
    EXPECT_EQ(printer->resolution(), 300);
}

TEST(cDrawTargets, MetafileIsAVectorPictureDescribedCDraw)
{
    // The frame is the picture's pixels times each axis's own whole hundredths of a millimetre.
    const struct
    {
        // The picture size is in twips: 1500 / 15 = 100 pixels, times 25 hundredths is 25 mm. In
        // the second case 500 pixels down times the rounded 20 gives 100 mm, where the unrounded
        // 19.53 would give about 97.7 mm.
        int widthTwips, heightTwips, dotsPerMeterX, dotsPerMeterY;
        const char *viewBox, *size;
    } cases[] = {
        // 320 mm across 1280 pixels: 25 hundredths per pixel on both axes (256 mm down 1024).
        {1500, 750, 4000, 4000, "viewBox=\"0 0 100 50\"", "width=\"25mm\" height=\"12.5mm\""},
        // 200 mm down 1024 pixels: 19.53 hundredths per pixel, 20 when whole.
        {15000, 7500, 4000, 5120, "viewBox=\"0 0 1000 500\"", "width=\"250mm\" height=\"100mm\""},
    };
    for (const auto& c : cases) {
        // The size string names the failing case in the test output.
        SCOPED_TRACE(c.size);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("clip.svg"));
        // The reference image supplies the resolution: 1280 pixels at 4000 dots per metre are 320
        // mm.
        QImage reference(1280, 1024, QImage::Format_RGB32);
        reference.setDotsPerMeterX(c.dotsPerMeterX);
        reference.setDotsPerMeterY(c.dotsPerMeterY);
        cDraw d;
        ASSERT_TRUE(
            d.BeginDraw(DrawTargetMetafile, 0, {}, file, c.widthTwips, c.heightTwips, &reference, 1.0));
        d.setFillColor(Colors::rgb(0, 0, 255));
        d.Rectangle(0, 0, 1500, 750);
        d.TextOut(150, 150, QStringLiteral("Hi"));
        EXPECT_EQ(d.EndDraw(), QString());
        const QByteArray svg = readAll(file);
        EXPECT_TRUE(svg.contains("<desc>CDraw</desc>")) << svg.constData();
        EXPECT_TRUE(svg.contains(c.viewBox)) << svg.constData();
        EXPECT_TRUE(svg.contains(c.size)) << svg.constData();
        EXPECT_TRUE(svg.contains("#0000ff")) << svg.constData();
        // 10 points are 200 twips, and 200 / 15 = 13.33 is cut to the whole pixel size 13.
        EXPECT_TRUE(svg.contains("font-size=\"13\"")) << svg.constData(); // Arial 10 at 15 twips per pixel
    }
}

TEST(cDrawTargets, MetafileReplacesAnEarlierFileOnlyWhenComplete)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip.svg"));
    // The file object closes at the end of the lambda, so the old bytes are on disk before drawing
    // starts.
    auto writeOld = [&] {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old picture");
    };
    QImage reference = whiteImage(1280, 1024);

    for (bool endDraw : {true, false}) {
        SCOPED_TRACE(endDraw);
        writeOld();
        {
            cDraw d;
            ASSERT_TRUE(d.BeginDraw(DrawTargetMetafile, 0, {}, file, 1500, 750, &reference, 1.0));
            d.Rectangle(0, 0, 1500, 750);
            EXPECT_EQ(readAll(file), QByteArray("old picture")); // still whole while drawing
            if (endDraw)
                d.EndDraw();
        }
        const QByteArray after = readAll(file);
        if (endDraw)
            EXPECT_TRUE(after.contains("<desc>CDraw</desc>")) << after.constData();
        else
            EXPECT_EQ(after, QByteArray("old picture")); // an unfinished picture is not written
        // The folder must hold no other file, so nothing temporary may stay behind in either
        // round.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("clip.svg")});
    }

    // A picture that cannot be written is not reported; drawing on it has no effect.
    const QString missing = dir.filePath(QStringLiteral("missing/clip.svg"));
    cDraw d;
    EXPECT_TRUE(d.BeginDraw(DrawTargetMetafile, 0, {}, missing, 1500, 750, &reference, 1.0));
    // BeginDraw returned true, so the null device is the sign that there is nothing to draw on.
    EXPECT_EQ(d.TargetDC(), nullptr);
    d.Rectangle(0, 0, 1500, 750);
    EXPECT_EQ(d.EndDraw(), QString());
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST(cDrawTargets, AMetafileThatDoesNotFitOnTheDiskLeavesTheEarlierFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("clip.svg"));
    // Written before the limit applies, so that the earlier file is whole at the start.
    ASSERT_TRUE(putFileBytes(file, "old picture"));
    QImage reference = whiteImage(1280, 1024);
    // The function returns a code in place of using ASSERT_TRUE, which works in void functions
    // alone. Code 0 says that drawing ran to its end, not that the picture was written; the file
    // itself shows that.
    const int code = runWithFileSizeLimit(200, [&] {
        cDraw d;
        if (!d.BeginDraw(DrawTargetMetafile, 0, {}, file, 1500, 750, &reference, 1.0))
            return 1;
        d.Rectangle(0, 0, 1500, 750);
        d.EndDraw();
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readAll(file), QByteArray("old picture"));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("clip.svg")});
}

TEST(cDrawTargets, ParameterFileLivesInTheTemporaryFolderUntilEndDraw)
{
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetParamFile, 0, {}, {}, 0, 0, nullptr, 1.0));
    // The name is kept because the file is looked up again after EndDraw has removed it.
    const QString name = d.ParamFileName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(name));
    EXPECT_EQ(QFileInfo(name).absolutePath(), QFileInfo(SystemInfo::get().tempFolder()).absoluteFilePath());
    d.Rectangle(150, 300, 1500, 900);
    // The corners are 150 / 15 = 10 and 300 / 15 = 20, then 1500 / 15 + 1 = 101 and 900 / 15 + 1 =
    // 61, as right and bottom are written one pixel further. EndDraw has to read the text before
    // it deletes the file.
    EXPECT_TRUE(d.EndDraw().endsWith(QStringLiteral("<param name=\"4\" value=\"R|10|20|101|61\" />\r\n")));
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST(cDrawTargets, SvgDocumentHasItsRootAndDeclaration)
{
    cDraw d;
    // Width and height go into the root as given, 215 and 140, while the picture target takes its
    // size in twips.
    ASSERT_TRUE(d.BeginDraw(DrawTargetSvg, 1, nullptr, {}, 215, 140, nullptr, 1.0));
    EXPECT_EQ(d.CurrentSubTarget, 1);
    EXPECT_EQ(d.TargetDC(), nullptr);
    const QString text = d.EndDraw();
    EXPECT_EQ(text,
              QStringLiteral(
                  "<?xml version='1.0' encoding=\"UTF-16\"?>"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                  "id=\"svg-root\" width=\"215\" height=\"140\"/>"));
    EXPECT_EQ(d.docSVG.documentElement().attribute(QStringLiteral("id")), QStringLiteral("svg-root"));
    EXPECT_EQ(d.docSVG.declaredEncoding(), QStringLiteral("UTF-16"));

    d.XmlEncoding = QStringLiteral("encoding=\"UTF-8\"");
    // The second BeginDraw on the same object starts a new document, so the root now has the new
    // height and the declaration the new encoding.
    ASSERT_TRUE(d.BeginDraw(DrawTargetSvg, 0, nullptr, {}, 10, 20, nullptr, 1.0));
    EXPECT_TRUE(d.EndDraw().startsWith(QStringLiteral("<?xml version='1.0' encoding=\"UTF-8\"?><svg")));
    EXPECT_EQ(d.docSVG.documentElement().attribute(QStringLiteral("height")), QStringLiteral("20"));
}

// An SVG drawing has no target device, so text sizes must come from somewhere else and still be
// above 0, even for the height of a single blank.
TEST(cDrawTargets, SvgTargetMeasuresTexts)
{
    cDraw d;
    ASSERT_TRUE(d.BeginDraw(DrawTargetSvg, 0, nullptr, {}, 10, 10, nullptr, 1.0));
    EXPECT_GT(d.TextWidth(QStringLiteral("Hello")), 0);
    EXPECT_GT(d.TextHeight(QStringLiteral(" ")), 0);
    d.EndDraw();
}

TEST(cDrawTargets, UnknownTargetPreparesNothingButSucceeds)
{
    QImage img = whiteImage(10, 10);
    cDraw d;
    // No target has the number 7 here. The image is not painted on, but the defaults are applied,
    // as the font size of 10 shows.
    EXPECT_TRUE(d.BeginDraw(7, 0, &img, {}, 0, 0, nullptr, 1.0));
    EXPECT_EQ(d.TargetDC(), nullptr);
    EXPECT_EQ(d.FontSize(), 10);
    EXPECT_EQ(d.EndDraw(), QString());
}

TEST(cDrawTargets, ABeginDrawWithoutEndDrawFinishesTheOpenDrawing)
{
    QImage first = whiteImage(10, 10);
    QImage second = whiteImage(10, 10);
    cDraw d;
    // While the drawing is open a painter is active on the image. The second BeginDraw must end
    // that painter before it moves on, or the first image would stay locked to it.
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &first, {}, 0, 0, nullptr, 1.0));
    EXPECT_TRUE(first.paintingActive());
    ASSERT_TRUE(d.BeginDraw(DrawTargetDevice, 0, &second, {}, 0, 0, nullptr, 1.0));
    EXPECT_FALSE(first.paintingActive());
    d.EndDraw();
    EXPECT_FALSE(second.paintingActive());
}

// Draws one element per case and expects exactly that one in the document. RoundRect has no
// element of its own and is a "rect" with rounded corners.
TEST(cDrawTargets, SvgElementsAreNeverDroppedSilently)
{
    const struct
    {
        const char* element;
        std::function<void(cDraw&)> draw;
    } cases[] = {
        {"rect", [](cDraw& d) { d.Rectangle(0, 0, 1500, 750); }},
        {"ellipse", [](cDraw& d) { d.Ellipse(0, 0, 1500, 750); }},
        {"rect", [](cDraw& d) { d.RoundRect(0, 0, 1500, 750); }},
        {"line", [](cDraw& d) { d.LineFromTo(0, 0, 1500, 750); }},
        {"text", [](cDraw& d) { d.TextOut(0, 0, QStringLiteral("Hi")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        cDraw d;
        ASSERT_TRUE(d.BeginDraw(DrawTargetSvg, 0, nullptr, {}, 100, 50, nullptr, 1.0));
        c.draw(d);
        d.TextOut(0, 0, QStringLiteral("   ")); // blanks only: no element
        d.EndDraw();
        const std::vector<XmlNode> elements = d.docSVG.documentElement().children();
        // Fatal on purpose, because the next line reads the first element and would run past an
        // empty list.
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].name(), QString::fromLatin1(c.element));
    }
}
