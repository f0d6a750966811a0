/*
 * Drives a real main window through printing, page setup, print preview, PDF naming and SVG
 * export, and checks what comes out. Menu handlers are called or triggered, test doubles record
 * the message boxes, system dialogs and shell calls, and a ModalRunner::Scope handler plays the
 * user inside the program's own modal dialogs. The results are then read back from disk as PDF
 * page counts, SVG text or whole bytes. The doubles are shared state, so their scripted answers
 * have to be set before the action that opens a dialog, and they are reset wherever a later count
 * must start from zero.
 */
#include "FocusKeys.h"
#include "LoadingTestSupport.h"
#include "MainWinTestSupport.h"

#include "dialogs/frmPrintPreview.h"
#include "dialogs/frmSingleExport.h"
#include "mainwin/BrowserModeView.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/Navigation.h"
#include "mainwin/PageOutput.h"
#include "platform/ModalRunner.h"
#include "platform/TextMeasurer.h"
#include "support/FixedWidthTextMeasurer.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A 4 x 5 inch sheet: the printable area is 5760 x 7200 twips without margins.
constexpr int kPageW = 4 * 1440;
// There are 1440 twips to the inch and 15 to a pixel at 96 pixels per inch. The pixel figures in
// the preview and SVG tests follow from that: 300 twips are 20 pixels.
constexpr int kPageH = 5 * 1440;

// Gives a test a started window whose printer writes a 4 x 5 inch PDF without margins into a
// temporary folder, so page counts do not depend on an installed printer or its default paper.
class PageOutputTest : public ::testing::Test
{
protected:
    // One test calls this again for each of its cases, so it must leave nothing of the previous
    // window or of the doubles' records behind. The temporary folder is the exception: it lives as
    // long as the fixture, and the PDF keeps its path.
    void SetUp() override
    {
        doubles.reset();
        w = startedWindow();
        pdf = dir.filePath(QStringLiteral("out.pdf"));
        QPrinter& p = w->output().printer();
        // The PDF format comes first, so that the paper size and the zero margins set below are
        // applied to a PDF page and not to the paper of some installed device.
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        p.setPageSize(QPageSize(QSizeF(4, 5), QPageSize::Inch));
        p.setPageOrientation(QPageLayout::Portrait);
        p.setFullPage(false);
        // With zero margins the printable area equals the sheet, which makes kPageW and kPageH the
        // exact distances at which a new column or row begins.
        p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    }

    // A rectangle whose right and bottom edges make the page's extent.
    void extentTo(int right, int bottom)
    {
        // The rectangle has a fixed size of 600 twips and just its far edges matter. For a right
        // edge of kPageW + 1 = 5761 it spans 5161 to 5761 and so reaches one twip into the second
        // column.
        addObject(*w, ObjectKind::Rectangle, {right - 600, bottom - 600, 600, 600});
    }

    // Exports the current page and returns the file's text, whichever of the two encodings the
    // options ask for, so that callers can search it as a QString.
    QString exportText(const QString& name)
    {
        const QString file = dir.filePath(name);
        w->output().ExportSVG(file, 0, 1);
        QFile f(file);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a QString.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The bytes FF FE mark little-endian UTF-16. They are skipped and the remaining bytes are
        // halved into code units: a file of 12 bytes gives (12 - 2) / 2 = 5 characters. Without
        // the mark the file is read as UTF-8.
        return bytes.startsWith("\xFF\xFE")
                   ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                        (bytes.size() - 2) / 2)
                   : QString::fromUtf8(bytes);
    }

    // A reference to doubles that live outside the fixture, so what one test leaves in them would
    // reach the next if SetUp did not reset them.
    TestDoubles& doubles = testDoubles();
    QTemporaryDir dir;
    QString pdf;
    // Declared last and therefore destroyed first: the window is gone before the temporary folder
    // that holds its output is removed.
    std::unique_ptr<frmMainWin> w;
};

// The page count is columns times rows, each the extent divided by the printable size and rounded
// up, with at least one. The cases sit on both sides of that rounding.
TEST_F(PageOutputTest, PrintCutsTheExtentIntoAsManyPagesAsItNeeds)
{
    const struct
    {
        int right, bottom, pages;
    } cases[] = {
        {0, 0, 1},                         // an empty page prints one sheet
        {kPageW, kPageH, 1},               // exactly one page: no blank column or row
        {kPageW + 1, kPageH, 2},           // one twip more takes a second column
        {2 * kPageW, 2 * kPageH, 4},       // exact multiples
        {2 * kPageW + 15, kPageH + 15, 6}, // three columns, two rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " x " << c.bottom);
        SetUp(); // a new window and printer for each case
        if (c.right > 0)
            extentTo(c.right, c.bottom);
        // The path is the same in each case, so a PDF left by the previous one would be counted if
        // this print wrote nothing.
        QFile::remove(pdf);
        // The scripted answer of the print dialog: true accepts, false cancels. It is set before
        // the click because the dialog is answered within that call.
        doubles.dialogs.prints = {true};
        w->output().mnuPrint_Click();
        EXPECT_EQ(pdfPages(pdf), c.pages);
        EXPECT_TRUE(doubles.msgBox.shown.empty());
        ASSERT_EQ(doubles.dialogs.printRequests.size(), 1u);
        EXPECT_TRUE(doubles.dialogs.printRequests[0].allowPageRange);
    }
}

// Window and printer are kept through the whole test, so it also shows that a range chosen for one
// print does not stick to the next.
TEST_F(PageOutputTest, PrintHonoursTheChosenPageRange)
{
    extentTo(2 * kPageW, 2 * kPageH); // four pages
    const struct
    {
        // The last case asks for more than there is: of pages 3 to 9 just 3 and 4 exist, so two
        // are printed and the excess is ignored without a message.
        int from, to, pages;
    } cases[] = {{2, 3, 2}, {4, 4, 1}, {3, 9, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to);
        QFile::remove(pdf);
        doubles.dialogs.prints = {true};
        // Stands for the user's choices in the dialog. The handler refers to the loop variable, so
        // it must be replaced or cleared before it could run after the loop.
        doubles.dialogs.onPrint = [&](QPrinter& p) {
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(c.from, c.to);
        };
        w->output().mnuPrint_Click();
        EXPECT_EQ(pdfPages(pdf), c.pages);
    }
    // A later print without a range prints everything again.
    QFile::remove(pdf);
    doubles.dialogs.prints = {true};
    // Clearing the handler leaves the printer as the program hands it over, so the count of four
    // shows that the earlier range was dropped.
    doubles.dialogs.onPrint = nullptr;
    w->output().mnuPrint_Click();
    EXPECT_EQ(pdfPages(pdf), 4);
}

// Three ways to get no printout: a cancelled dialog is silent, a job that cannot start is
// reported, and with no printer installed the dialogs do not open at all.
TEST_F(PageOutputTest, PrintCancelledOrFailedOrWithoutPrinter)
{
    extentTo(1000, 1000);
    doubles.dialogs.prints = {false};
    w->output().mnuPrint_Click();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(doubles.msgBox.shown.empty());

    // A printer that cannot start its job says so.
    w->output().printer().setOutputFileName(dir.filePath(QStringLiteral("missing/folder/out.pdf")));
    // The dialog is accepted here, so the failure comes from the job itself: the folder for its
    // output file does not exist.
    doubles.dialogs.prints = {true};
    w->output().mnuPrint_Click();
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(
        QStringLiteral("Can not print. Check printer and cable.\r\n")));
    EXPECT_EQ(doubles.msgBox.shown[0].icon, MsgBox::Icon::Critical);
    // Over the window, not over the preview that prints without being shown.
    EXPECT_EQ(doubles.msgBox.shown[0].parent, w.get());

    // Drops the failure message recorded above, so that the three boxes counted below are those of
    // the three commands that follow.
    doubles.reset();
    // The check for a printer is a replaceable function on the output object. Answering no here
    // makes print, page setup and preview stop at the same message.
    w->output().printerInstalled = [] { return false; };
    w->output().mnuPrint_Click();
    w->output().mnuPageSetup_Click();
    w->output().mnuPrintPreview_Click();
    ASSERT_EQ(doubles.msgBox.shown.size(), 3u);
    for (const auto& shown : doubles.msgBox.shown)
        EXPECT_EQ(
            shown.text,
            QStringLiteral("Before you can print or change page settings you need to install a printer"));
    // The refusal comes before a system dialog is opened, not after it.
    EXPECT_TRUE(doubles.dialogs.calls.empty());
}

// A fresh printer on a system with no printer but the PDF one has no file yet: Print Current and
// Print All in the preview ask for it in the print dialog, as Print does, and print there.
TEST_F(PageOutputTest, ThePreviewPrintsWithThePdfPrinterAlone)
{
    const struct
    {
        const char* button;
        int pages;
    } cases[] = {{"cmdPrintCurrent", 1}, {"cmbPrint", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        doubles.reset();
        // The window from SetUp will not do, because its printer already has a file name and a
        // chosen paper. A new one starts with the printer as the program itself creates it.
        w = startedWindow();
        QPrinter& printer = w->output().printer();
        if (printer.outputFormat() != QPrinter::PdfFormat)
            GTEST_SKIP() << "a system printer is installed";
        ASSERT_TRUE(printer.outputFileName().isEmpty());
        // This printer keeps its default paper, so the width of a page has to be asked for and
        // cannot be taken from kPageW.
        const std::optional<QSize> area = w->output().printableArea();
        ASSERT_TRUE(area);
        // The rectangle starts exactly where the first column ends and lies wholly in the second.
        // That makes two pages, enough to tell Print Current (1) from Print All (2).
        extentTo(area->width() + 600, 1000); // two pages across
        const QString file = dir.filePath(QString::fromLatin1(c.button) + QStringLiteral(".pdf"));
        doubles.dialogs.prints = {true};
        doubles.dialogs.onPrint = [&](QPrinter& p) { p.setOutputFileName(file); };
        // The handler plays the user while the preview is open. An ASSERT that fails in it ends
        // just the handler, not the test, so the results are checked again after the trigger.
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& preview = dynamic_cast<frmPrintPreview&>(d);
            preview.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
            QTest::mouseClick(preview.findChild<QPushButton*>(QString::fromLatin1(c.button)), Qt::LeftButton);
            preview.hide();
        });
        ASSERT_TRUE(FocusKeys::activate(*w));
        w->items().mnuPrintPreview->trigger();
        ASSERT_EQ(doubles.dialogs.printRequests.size(), 1u);
        // The preview's own buttons already settle which pages are printed, so the dialog must not
        // offer a range, unlike the one opened by Print.
        EXPECT_FALSE(doubles.dialogs.printRequests[0].allowPageRange);
        EXPECT_TRUE(doubles.msgBox.shown.empty());
        QFile pdfFile(file);
        ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
        EXPECT_EQ(pdfPages(file), c.pages);
    }
}

// The print dialog cancelled prints nothing and says nothing; accepted without a file, the printer
// cannot begin and says so. Either way Print to File works afterwards.
TEST_F(PageOutputTest, APreviewPrintWithoutAFileLeavesThePrinterReadyForPrintToFile)
{
    extentTo(1000, 1000);
    QPrinter& printer = w->output().printer();
    // The cancelled round goes first and the accepted one second, on the same printer, so the
    // second round also starts from a printer that has been through a Print to File.
    for (const bool accepted : {false, true}) {
        SCOPED_TRACE(accepted ? "accepted" : "cancelled");
        doubles.reset();
        printer.setOutputFileName(QString());
        // Set after the name, because QPrinter goes back to the native format when its file name
        // is cleared. In the other order this would no longer be a PDF printer without a file.
        printer.setOutputFormat(QPrinter::PdfFormat);
        doubles.dialogs.prints = {accepted};
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& preview = dynamic_cast<frmPrintPreview&>(d);
            preview.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
            QTest::mouseClick(preview.cmbPrint, Qt::LeftButton);
            preview.hide();
            // Checked while the preview is still open, since the box's parent is compared with the
            // address of this very dialog.
            ASSERT_EQ(doubles.msgBox.shown.size(), accepted ? 1u : 0u);
            if (accepted) {
                EXPECT_EQ(doubles.msgBox.shown[0].text,
                          QStringLiteral("Can not print. Check printer and cable.\r\n482 Printer error"));
                EXPECT_EQ(doubles.msgBox.shown[0].parent, &preview);
            }
        });
        w->output().mnuPrintPreview_Click();
        // The dialog is asked for once in both rounds. Accepting it without choosing a file does
        // not make it come back.
        EXPECT_EQ(doubles.dialogs.printRequests.size(), 1u);

        // Ctrl+P, Print to File.
        doubles.reset();
        QFile::remove(pdf);
        doubles.dialogs.prints = {true};
        doubles.dialogs.onPrint = [&](QPrinter& p) { p.setOutputFileName(pdf); };
        // A keyboard shortcut works in the active window, and the preview has just taken the
        // activation away, so the window must have it back before Ctrl+P is sent.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : w.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(doubles.dialogs.printRequests.size(), 1u);
        EXPECT_TRUE(doubles.msgBox.shown.empty());
        // The file chosen in the dialog stays on the printer, which is the same object that failed
        // to print a moment ago.
        EXPECT_EQ(printer.outputFileName(), pdf);
        EXPECT_EQ(pdfPages(pdf), 1);
    }
}

// Print to PDF offers the page's own name with ".pdf" beside the page's file, in Print and in the
// preview's question for a file alike; a page with no file here (a new one, one from the web) is
// offered in the user's documents folder, never in the folder the program started in.
TEST_F(PageOutputTest, PrintToPdfOffersThePagesOwnNameBesideIt)
{
    const ScopedHomeFolder home(dir.filePath(QStringLiteral("home")));
    const QString documents = dir.filePath(QStringLiteral("home/Documents"));
    // The folder has to exist: without it a new page would be offered in the home folder, as the
    // next test shows.
    ASSERT_TRUE(QDir().mkpath(documents));
    // Confirms that Qt follows the replaced home folder. Otherwise the expected paths below would
    // point into the real user's documents.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
    // The second dot is deliberate: just the last suffix is exchanged, so "My plan.v2.wvm" becomes
    // "My plan.v2.pdf" and not "My plan.pdf".
    const QString local = dir.filePath(QStringLiteral("My plan.v2.wvm"));
    TestPages::write(local, TestPages::page({}, QStringLiteral("Local")));
    LoopbackServer server;
    // The route keeps the percent escape of the address, while the offered file name has it
    // decoded: "web%20plan.wvm" becomes "web plan.pdf".
    server.routes[QStringLiteral("/maps/web%20plan.wvm")] = {"200 OK",
                                                             TestPages::page({}, QStringLiteral("Web"))};
    struct Case
    {
        const char* name;
        QString page; // empty: a new page
        QString offered;
    };
    // The new page must stay first. It loads nothing and relies on the window still being as it
    // was started, and the later cases load a page into that same window.
    const Case cases[] = {
        {"new page", QString(), documents + QStringLiteral("/print.pdf")},
        {"local page", local, dir.filePath(QStringLiteral("My plan.v2.pdf"))},
        {"web page", server.url(QStringLiteral("/maps/web%20plan.wvm")),
         documents + QStringLiteral("/web plan.pdf")},
    };
    QPrinter& printer = w->output().printer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.page.isEmpty()) {
            LoadResult r(w->loader());
            w->loader().LoadAddress(c.page, PageTrust::Trusted, FolderMaps::NotApplicable);
            ASSERT_TRUE(r.wait());
            ASSERT_TRUE(r.loaded);
        }
        EXPECT_EQ(w->output().pdfFileName(), c.offered);

        doubles.reset();
        // Cancelling is enough here, as the request with its suggested file is recorded before the
        // answer counts, and no PDF is left behind.
        doubles.dialogs.prints = {false};
        w->output().mnuPrint_Click();
        ASSERT_EQ(doubles.dialogs.printRequests.size(), 1u);
        EXPECT_EQ(doubles.dialogs.printRequests[0].pdfFile, c.offered);

        // The preview asks for a file only when its PDF printer has none.
        doubles.reset();
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
        doubles.dialogs.prints = {false};
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& preview = dynamic_cast<frmPrintPreview&>(d);
            preview.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
            QTest::mouseClick(preview.cmbPrint, Qt::LeftButton);
            preview.hide();
        });
        w->output().mnuPrintPreview_Click();
        ASSERT_EQ(doubles.dialogs.printRequests.size(), 1u);
        EXPECT_EQ(doubles.dialogs.printRequests[0].pdfFile, c.offered);
        EXPECT_TRUE(doubles.msgBox.shown.empty());
    }
}

// A user may have no documents folder (or a file of that name): a new page is offered in the home
// folder then, which is there to write into.
TEST_F(PageOutputTest, PrintToPdfOfANewPageWithoutADocumentsFolderOffersTheHomeFolder)
{
    const QString homeFolder = dir.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(homeFolder));
    const ScopedHomeFolder home(homeFolder);
    const QString documents = homeFolder + QStringLiteral("/Documents");
    // Qt names this location whether or not it exists, so the fall back to the home folder needs a
    // look at the disk and cannot rest on an empty answer.
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents);
    // The order matters: the file written in the second round would also be there in the first if
    // the two were swapped. Both rounds use one window, so the folder has to be looked up anew for
    // each offer.
    for (const bool fileInItsPlace : {false, true}) {
        SCOPED_TRACE(fileInItsPlace ? "a file named Documents" : "nothing named Documents");
        if (fileInItsPlace)
            TestPages::write(documents, "not a folder");
        EXPECT_EQ(w->output().pdfFileName(), homeFolder + QStringLiteral("/print.pdf"));
        doubles.reset();
        doubles.dialogs.prints = {false};
        w->output().mnuPrint_Click();
        ASSERT_EQ(doubles.dialogs.printRequests.size(), 1u);
        EXPECT_EQ(doubles.dialogs.printRequests[0].pdfFile, homeFolder + QStringLiteral("/print.pdf"));
    }
}

// Opening the output succeeds here and the writing fails, so an error at the start of the job is
// not what gets reported. The message must name the file.
TEST_F(PageOutputTest, APdfThatIsNotWrittenWholeIsReported)
{
    // A device that takes the file but no byte of it, as a full disk does.
    const QString full = QStringLiteral("/dev/full");
    if (!QFileInfo(full).isWritable())
        GTEST_SKIP() << "no /dev/full";
    w->output().printer().setOutputFileName(full);
    doubles.dialogs.prints = {true};
    w->output().mnuPrint_Click();
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_EQ(
        doubles.msgBox.shown[0].text,
        QStringLiteral("Can not print. Check printer and cable.\r\n75 Path/File access error: /dev/full"));
    EXPECT_EQ(doubles.msgBox.shown[0].parent, w.get());
}

// The margins are greyed out while the paper stays open to choice, and what the dialog changes on
// the printer must show in the next printable area.
TEST_F(PageOutputTest, PageSetupGreysTheMarginsAndChangesThePrinter)
{
    doubles.dialogs.pageSetups = {true};
    doubles.dialogs.onPageSetup = [](QPrinter& p) { p.setPageOrientation(QPageLayout::Landscape); };
    w->output().mnuPageSetup_Click();
    ASSERT_EQ(doubles.dialogs.pageSetupRequests.size(), 1u);
    EXPECT_TRUE(doubles.dialogs.pageSetupRequests[0].disableMargins);
    EXPECT_FALSE(doubles.dialogs.pageSetupRequests[0].disablePaper);
    // The area is given in twips. Without margins a landscape sheet just swaps the sides, from
    // 5760 x 7200 to 7200 x 5760.
    EXPECT_EQ(w->output().printableArea(), QSize(kPageH, kPageW));
}

// Page numbers run along a row first and then down: with three columns page 3 is column 3 of row
// 1, and page 4 is column 1 of row 2.
TEST_F(PageOutputTest, PreviewWalksThePagesRowByRow)
{
    extentTo(2 * kPageW, 2 * kPageH);
    // An object near the top-left corner of the second printer page (column 2, row 1).
    addObject(*w, ObjectKind::Rectangle, {3 * 1440 + 300, 300, 600, 600});
    w->page().PageGeneralData.UseDefaultBackground = false;
    // The lowest byte is red, so 0x80C0FF is red 255, green 192 and blue 128, the colour looked
    // for in the sheet's pixels below.
    w->page().PageGeneralData.PageBackColor = 0x80C0FFu;
    w->output().printer().setPageMargins(QMarginsF(0.5, 0.5, 0.5, 0.5), QPageLayout::Inch);
    // Printable 3 x 4 inches: the extent of 8 x 10 inches takes 3 columns and 3 rows.
    bool ran = false;
    ModalRunner::Scope runner([&](QDialog& d) {
        ran = true;
        auto& p = dynamic_cast<frmPrintPreview&>(d);
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Print Preview"));
        EXPECT_EQ(p.TotalPages, 9);
        EXPECT_EQ(p.lblCurrentPage->text(), QStringLiteral("Page: 1/9"));
        EXPECT_FALSE(p.cmdPreviousPage->isEnabled());
        EXPECT_TRUE(p.cmdNextPage->isEnabled());
        // The sheet is the paper at 96 pixels per inch; the page colour fills the printable area only.
        EXPECT_EQ(p.sheet().size(), QSize(384, 480));
        // Half an inch of margin is 48 pixels, so the printable area runs from 48 to 336 across
        // and to 432 down. (100, 100) lies inside it, (10, 10) and (380, 470) in the white
        // margins.
        EXPECT_EQ(p.sheet().pixel(100, 100), qRgb(255, 192, 128));
        EXPECT_EQ(p.sheet().pixel(10, 10), qRgb(255, 255, 255));
        EXPECT_EQ(p.sheet().pixel(380, 470), qRgb(255, 255, 255));
        // On the sheet the object lies at the printable area's offset plus its place on its page.
        EXPECT_EQ(p.sheet().pixel(68, 88), qRgb(255, 192, 128));
        QTest::mouseClick(p.cmdNextPage, Qt::LeftButton);
        // The object starts 300 twips, or 20 pixels, into the second page, and 48 + 20 = 68 is its
        // left edge on the sheet. Two pixels further left, at 66, there is still page colour.
        EXPECT_NE(p.sheet().pixel(68, 88), qRgb(255, 192, 128));
        EXPECT_EQ(p.sheet().pixel(66, 88), qRgb(255, 192, 128));
        // Back to page 1, so that the three clicks that follow end on page 4, the first of the
        // second row.
        QTest::mouseClick(p.cmdPreviousPage, Qt::LeftButton);
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(p.cmdNextPage, Qt::LeftButton);
        EXPECT_EQ(p.currentPage(), 4);
        EXPECT_EQ(p.currentColumn(), 1);
        EXPECT_EQ(p.currentRow(), 2);
        EXPECT_EQ(p.lblCurrentPage->text(), QStringLiteral("Page: 4/9"));
        QTest::mouseClick(p.cmdPreviousPage, Qt::LeftButton);
        EXPECT_EQ(p.currentColumn(), 3);
        EXPECT_EQ(p.currentRow(), 1);
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(p.cmdNextPage, Qt::LeftButton);
        EXPECT_EQ(p.currentPage(), 9);
        EXPECT_FALSE(p.cmdNextPage->isEnabled());
        // Print Current: a job of the one page shown.
        QTest::mouseClick(p.cmdPrintCurrent, Qt::LeftButton);
        // The PDF is read while the preview is still open, so the job must be finished when the
        // click returns. The next print overwrites the same file.
        EXPECT_EQ(pdfPages(pdf), 1);
        QTest::mouseClick(p.cmbPrint, Qt::LeftButton);
        EXPECT_EQ(pdfPages(pdf), 9);
    });
    w->output().mnuPrintPreview_Click();
    // The checks above run inside the handler, so without this the test would pass if no preview
    // had opened.
    EXPECT_TRUE(ran);
    EXPECT_TRUE(doubles.msgBox.shown.empty());
}

TEST_F(PageOutputTest, PreviewOfAOnePageDocument)
{
    ModalRunner::Scope runner([&](QDialog& d) {
        auto& p = dynamic_cast<frmPrintPreview&>(d);
        EXPECT_EQ(p.lblCurrentPage->text(), QStringLiteral("Page: 1/1"));
        EXPECT_FALSE(p.cmdPreviousPage->isEnabled());
        EXPECT_FALSE(p.cmdNextPage->isEnabled());
    });
    w->output().mnuPrintPreview_Click();
}

// The canvas reaches from the page origin to the extent, at 15 twips a pixel, plus 15 pixels:
// 30000 x 18000 twips give 2000 + 15 by 1200 + 15.
TEST_F(PageOutputTest, SvgCanvasFromThePageOriginWithAMargin)
{
    EXPECT_EQ(PageOutput::svgCanvasSize(0, 0), QSize(15, 15));
    EXPECT_EQ(PageOutput::svgCanvasSize(30000, 18000), QSize(2015, 1215));

    QString svg = exportText(QStringLiteral("empty.svg"));
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"15\" height=\"15\""))) << svg.toStdString();
    // With the default background no rectangle is written for the page, so a "<rect" in the next
    // export cannot be taken for granted.
    EXPECT_FALSE(svg.contains(QStringLiteral("<rect")));

    // The page colour fills the canvas behind everything else.
    w->page().PageGeneralData.UseDefaultBackground = false;
    w->page().PageGeneralData.PageBackColor = 0x0000FFu;
    // Its far edges are at 30000 and 1200 twips, which makes the canvas 2015 x 95. The object
    // itself is just 80 x 40 pixels and cannot be mistaken for the background.
    addObject(*w, ObjectKind::Rectangle, {28800, 600, 1200, 600});
    svg = exportText(QStringLiteral("edge.svg"));
    EXPECT_TRUE(svg.contains(QStringLiteral("width=\"2015\" height=\"95\""))) << svg.toStdString();
    // SVG paints in document order, so the first rectangle in the text is the one behind the
    // others.
    const int background = int(svg.indexOf(QStringLiteral("<rect")));
    ASSERT_GE(background, 0);
    EXPECT_TRUE(svg.mid(background, 120).contains(QStringLiteral("width=\"2015\" height=\"95\"")))
        << svg.toStdString();
}

// A link from page to page must lead to the other page's export, so its suffix is changed from
// .wvm to .svg. The blanks around the frame target must not reach the file either.
TEST_F(PageOutputTest, SvgLinksToMapPagesNameTheirExports)
{
    const int link = addObject(*w, ObjectKind::Link, {600, 600, 1215, 1035}, QStringLiteral("Next"));
    w->ObjectStorage().SetLink(ObjectKind::Link, link, QStringLiteral("Projects\\Next.wvm"));
    w->page().PageGeneralData.DefaultFrameTarget = QStringLiteral("  main  ");
    const QString svg = exportText(QStringLiteral("links.svg"));
    EXPECT_TRUE(svg.contains(QStringLiteral("Next.svg"))) << svg.toStdString();
    EXPECT_FALSE(svg.contains(QStringLiteral("Next.wvm")));
    EXPECT_FALSE(svg.contains(QStringLiteral("  main")));
}

// Every kind of object, link icon, line style and text style, exported in both encodings: the
// bytes must stay exactly those of the saved files, whatever is done to make the export faster.
TEST_F(PageOutputTest, SvgExportOfEveryKindKeepsItsBytes)
{
    // Text positions follow the measurer; a fixed one keeps the bytes whatever fonts are installed.
    FixedWidthTextMeasurer measurer(8, 13);
    ScopedService<TextMeasurer> fixedWidths(measurer);
    ASSERT_TRUE(
        w->page().ReadMapPageXml(QStringLiteral(ZL_FIXTURES "/svg-every-kind.wvm"), QString(), false));
    const struct
    {
        const char* option;
        const char* expected;
    } cases[] = {
        {"encoding=\"UTF-8\"", "svg-every-kind-utf8.svg"},
        {"encoding=\"UTF-16\"", "svg-every-kind-utf16.svg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The option holds the text of the XML declaration's encoding attribute, not a bare
        // encoding name.
        w->options().XmlEncoding = QString::fromLatin1(c.option);
        const QString file = dir.filePath(QStringLiteral("every.svg"));
        w->output().ExportSVG(file, 0, 1);
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const QByteArray actual = out.readAll();
        QFile expected(QStringLiteral(ZL_FIXTURES "/") + QLatin1String(c.expected));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
        // Whole files are compared, so a change in order, spacing or number format fails here as
        // much as a wrong shape does.
        EXPECT_EQ(actual, expected.readAll());
    }
}

TEST_F(PageOutputTest, SvgFileIsWrittenInTheEncodingTheOptionNames)
{
    const QString file = dir.filePath(QStringLiteral("enc.svg"));
    const struct
    {
        QString option;
        QByteArray start;
    } cases[] = {
        {QStringLiteral("encoding=\"UTF-16\""), QByteArray("\xFF\xFE<\0?\0x\0m\0l\0", 12)},
        {QStringLiteral("encoding=\"UTF-8\""), QByteArray("<?xml version='1.0' encoding=\"UTF-8\"")},
    };
    for (const auto& c : cases) {
        w->options().XmlEncoding = c.option;
        w->output().ExportSVG(file, 0, 1);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith(c.start)) << c.option.toStdString();
    }
}

// One handler serves four runs of the dialog. It reads target, name and cancel by reference, so
// these are set before each click on the menu item.
TEST_F(PageOutputTest, ExportDialogToFileOrClipboardAndItsFailures)
{
    addObject(*w, ObjectKind::Rectangle, {600, 600, 1200, 600});
    const QString file = dir.filePath(QStringLiteral("dialog.svg"));
    int target = 0;
    QString name = file;
    bool cancel = false;
    ModalRunner::Scope runner([&](QDialog& d) {
        auto& e = dynamic_cast<frmSingleExport&>(d);
        EXPECT_TRUE(e.fileName().isEmpty()); // a page never saved has no export name
        // With no name and the file target chosen, there is nowhere to export to. Typing a name or
        // choosing the clipboard has to enable the button, or the click below would do nothing.
        EXPECT_FALSE(e.cmdExport->isEnabled());
        if (cancel) {
            QTest::mouseClick(e.cmdClose, Qt::LeftButton);
            return;
        }
        if (target == 1)
            QTest::mouseClick(e.optTarget[1], Qt::LeftButton);
        else
            e.txtFileName->setText(name);
        QTest::mouseClick(e.cmdExport, Qt::LeftButton);
    });

    cancel = true;
    w->output().mnuExportSVG_Click();
    EXPECT_FALSE(QFile::exists(file));
    cancel = false;
    w->output().mnuExportSVG_Click();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(doubles.msgBox.shown.empty());

    // The clipboard's whole content is replaced by the SVG text.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    target = 1;
    w->output().mnuExportSVG_Click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(QStringLiteral("<svg")));

    // A file that cannot be written says so.
    target = 0;
    name = dir.filePath(QStringLiteral("no/such/folder/x.svg"));
    w->output().mnuExportSVG_Click();
    // The boxes are not reset in between, so a count of one also shows that the clipboard run was
    // silent.
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(doubles.msgBox.shown[0].text.startsWith(QStringLiteral("Can not export SVG: ") + name));
}

// The export hangs on saving alone: no export command is called, the SVG takes the page's base
// name, and the command to view it becomes available.
TEST_F(PageOutputTest, SaveWithAutoExportWritesTheSvgBesideThePage)
{
    w->options().AutoExportSVG = true;
    addObject(*w, ObjectKind::Rectangle, {600, 600, 1200, 600});
    const QString page = dir.filePath(QStringLiteral("Auto.wvm"));
    ASSERT_EQ(w->page().WriteMapPageXml(page, false, false), MapPageDocuments::kWritten);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Auto.svg"))));
    EXPECT_TRUE(w->items().mnuWebViewSVG->isEnabled());
}

TEST_F(PageOutputTest, ViewExportedSvg)
{
    const QString page = dir.filePath(QStringLiteral("View.wvm"));
    // Just the name is set and no page is written, because the exported file is looked for under
    // the page's name with .svg: View.wvm leads to View.svg.
    w->page().sCurrentDocument = page;
    w->output().mnuWebViewSVG_Click();
    ASSERT_EQ(doubles.msgBox.shown.size(), 1u);
    EXPECT_TRUE(
        doubles.msgBox.shown[0].text.startsWith(QStringLiteral("Exported SVG version does not exist.")));
    EXPECT_TRUE(doubles.shell.calls.empty());

    w->output().ExportSVG(dir.filePath(QStringLiteral("View.svg")), 0, 1);
    w->output().mnuWebViewSVG_Click();
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_TRUE(doubles.shell.calls[0].target.endsWith(QStringLiteral("View.svg")));
}

TEST_F(PageOutputTest, TheSvgPreviewShowsTheBusyPointerUntilTheBrowserIsUnderWay)
{
    // Gives the shape of the application's override cursor, or -1 when there is none, so that the
    // pointer before and after can be compared as plain numbers.
    const auto pointer = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? int(c->shape()) : -1;
    };
    const int before = pointer();
    BrowserModeView& view = w->browserMode();
    ASSERT_FALSE(view.TimerNormalCursor().isActive());
    w->items().mnuWebPreviewSVG->trigger();
    ASSERT_EQ(doubles.shell.calls.size(), 1u);
    EXPECT_TRUE(view.TimerNormalCursor().isActive());
    EXPECT_EQ(pointer(), int(Qt::BusyCursor));
    // The wait runs the event loop, without which the timer could not fire. When it has run out,
    // the pointer must be back to what it was before, whatever that was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.TimerNormalCursor().isActive(); }, 5000));
    EXPECT_EQ(pointer(), before);
}

// Two SVG previews and one source view make three files. They must be distinct, readable by their
// owner alone, and deleted with the window.
TEST_F(PageOutputTest, PreviewFilesAreOwnerOnlyAndAllGoWithTheWindow)
{
    addObject(*w, ObjectKind::Rectangle, {600, 600, 1200, 600}, QStringLiteral("source"));
    w->output().mnuWebPreviewSVG_Click();
    w->output().mnuWebPreviewSVG_Click();
    w->output().mnuViewSource_Click();
    // A copy of the list, because the names are still needed after the window that keeps them has
    // been destroyed.
    const QStringList files = w->output().previewFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].endsWith(QStringLiteral(".svg")));
    // The source goes to the opener as plain text, which no program renders as markup.
    EXPECT_TRUE(files[2].endsWith(QStringLiteral(".txt")));
    EXPECT_EQ(w->state().sXMLPreviewFile, files[2]);
    EXPECT_NE(files[0], files[1]);
    ASSERT_EQ(doubles.shell.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(files[i].toStdString());
        // Takes away the read and write rights of the owner and demands that nothing remains, so a
        // right for group or others, or one to execute, fails the check.
        EXPECT_EQ(QFile::permissions(files[i]) &
                      ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                  QFile::Permissions());
        EXPECT_GT(QFileInfo(files[i]).size(), 0);
        EXPECT_TRUE(doubles.shell.calls[i].target.endsWith(QFileInfo(files[i]).fileName()));
    }
    QFile source(files[2]);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray xml = source.readAll();
    // The source is UTF-16 here, so the two bytes of its mark are skipped before the rest is read
    // as characters.
    EXPECT_TRUE(
        QString::fromUtf16(reinterpret_cast<const char16_t*>(xml.constData() + 2), (xml.size() - 2) / 2)
            .contains(QStringLiteral("source")));
    EXPECT_TRUE(w->page().sCurrentDocument.isEmpty()); // a copy: the page keeps no name
    EXPECT_TRUE(doubles.msgBox.shown.empty());

    // Destroying the window is what removes the files. The fixture's pointer is then empty, and
    // nothing after this may use it.
    w.reset();
    for (const QString& f : files)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
}

// The preview names its printer from the start: a PDF printer says so before a file is chosen.
TEST_F(PageOutputTest, ThePreviewNamesAPdfPrinterWithOrWithoutItsFile)
{
    extentTo(1000, 1000);
    QPrinter& printer = w->output().printer();
    for (const QString& file : {QString(), pdf}) {
        printer.setOutputFileName(file);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Copied out of the dialog, so that it can be compared after the preview has closed.
        QString label;
        ModalRunner::Scope runner([&](QDialog& d) {
            auto& preview = dynamic_cast<frmPrintPreview&>(d);
            preview.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&preview));
            label = preview.lblPrinterName->text();
            preview.hide();
        });
        ASSERT_TRUE(FocusKeys::activate(*w));
        w->items().mnuPrintPreview->trigger();
        EXPECT_EQ(label, QStringLiteral("Printer: PDF")) << file.toStdString();
    }
}

} // namespace
