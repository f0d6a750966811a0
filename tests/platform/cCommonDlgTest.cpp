/*
 * Checks how printer settings travel into the page setup and print dialogs and back, with a
 * scripted fake in place of the user. A test queues the answers (true accepts, false cancels), may
 * install a callback that changes the printer the dialog is handed, calls cCommonDlg, and then
 * reads the recorded requests, the margins or the printer itself. The fake is shared through
 * testDoubles(), so tests that loop reset it at the start of each round. The last two tests need
 * no printer: they cover the matching of installed printer names and the placing of a host window
 * in twips.
 */
#include "platform/cCommonDlg.h"
#include "platform/frmCDlg.h"
#include "support/TestDoubles.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The current printer: a PDF file in a private folder, so nothing reaches a real printer.
class PrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        // QMarginsF takes left, top, right, bottom. The four values differ, so a side that is
        // mixed up on the way shows in the results.
        printer.setPageMargins(QMarginsF(10, 12, 14, 16), QPageLayout::Millimeter);
    }

    // Declared before the printer and therefore destroyed after it, so the folder outlives the
    // printer that writes there.
    QTemporaryDir dir;
    QPrinter printer;
    FakeCommonDialog& dialogs = testDoubles().dialogs;
};

TEST_F(PrinterTest, PageSetupMarginsComeBackInTheAskedUnitToTheDialogsPrecision)
{
    // Units 0 asks for inches and 1 for millimetres, whatever unit the user chose in: 19.05 mm
    // comes back as 19.05 / 25.4 = 0.75 inch. Doubles keep three decimals in inches (0.12345 gives
    // 0.123) and two in millimetres (7.123 gives 7.12). Whole numbers round halves to the even
    // neighbour, so 1.5 and 2.5 both give 2, and 12.5 gives 12 but 13.5 gives 14.
    const struct
    {
        int units;
        double chosen;
        QPageLayout::Unit chosenIn;
        double asDouble;
        int asInt;
    } cases[] = {
        {0, 0.75, QPageLayout::Inch, 0.75, 1},        {0, 0.5, QPageLayout::Inch, 0.5, 0},
        {0, 1.5, QPageLayout::Inch, 1.5, 2},          {0, 2.5, QPageLayout::Inch, 2.5, 2},
        {0, 19.05, QPageLayout::Millimeter, 0.75, 1}, {0, 0.12345, QPageLayout::Inch, 0.123, 0},
        {1, 12.5, QPageLayout::Millimeter, 12.5, 12}, {1, 13.5, QPageLayout::Millimeter, 13.5, 14},
        {1, 1.0, QPageLayout::Inch, 25.4, 25},        {1, 7.123, QPageLayout::Millimeter, 7.12, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " " << c.chosen);
        dialogs.reset();
        dialogs.onPageSetup = [&](QPrinter& p) {
            p.setPageMargins(QMarginsF(c.chosen, 0.25, 0.25, 0.25), c.chosenIn);
        };
        // Two answers, because the double and the int variant below each open a dialog of their
        // own.
        dialogs.pageSetups = {true, true};
        cCommonDlg dlg(printer);
        cCommonDlg::Margins<double> m;
        ASSERT_TRUE(dlg.VBPageSetupDlg2(nullptr, false, false, false, false, m, c.units));
        EXPECT_DOUBLE_EQ(m.LeftMargin, c.asDouble);
        cCommonDlg::Margins<int> whole;
        ASSERT_TRUE(dlg.VBPageSetupDlg(nullptr, false, false, false, false, whole, c.units));
        EXPECT_EQ(whole.LeftMargin, c.asInt);
        // The last request is the one from the int variant; its unit must follow the caller's, not
        // the one the margins were set in.
        EXPECT_EQ(dialogs.pageSetupRequests.back().units,
                  c.units == 0 ? QPageLayout::Inch : QPageLayout::Millimeter);
    }
}

TEST_F(PrinterTest, PageSetupShowsThePrintersMarginsNotThosePassedIn)
{
    // Filled inside the callback, so it holds the margins at the moment the dialog is open. The
    // 3.0 passed in below must neither appear here nor survive in the result.
    QMarginsF shown;
    dialogs.onPageSetup = [&](QPrinter& p) { shown = p.pageLayout().margins(QPageLayout::Millimeter); };
    dialogs.pageSetups = {true};
    cCommonDlg::Margins<double> m;
    m.LeftMargin = m.RightMargin = m.TopMargin = m.BottomMargin = 3.0;
    ASSERT_TRUE(cCommonDlg(printer).VBPageSetupDlg2(nullptr, false, false, false, false, m, 1));
    EXPECT_EQ(shown, QMarginsF(10, 12, 14, 16));
    EXPECT_DOUBLE_EQ(m.LeftMargin, 10);
    EXPECT_DOUBLE_EQ(m.TopMargin, 12);
    EXPECT_DOUBLE_EQ(m.RightMargin, 14);
    EXPECT_DOUBLE_EQ(m.BottomMargin, 16);
}

TEST_F(PrinterTest, PageSetupPassesWhichPartsAreGreyed)
{
    // Each flag is set alone once, so two swapped arguments cannot cancel out; the last two rows
    // cover none and all of them.
    const struct
    {
        bool margins, orientation, paper, printer;
    } cases[] = {{true, false, false, false}, {false, true, false, false},  {false, false, true, false},
                 {false, false, false, true}, {false, false, false, false}, {true, true, true, true}};
    for (const auto& c : cases) {
        dialogs.reset();
        cCommonDlg::Margins<double> m;
        QWidget owner;
        // The return value is ignored, as no answer is queued: only the recorded request counts.
        cCommonDlg(printer).VBPageSetupDlg2(&owner, c.margins, c.orientation, c.paper, c.printer, m, 0);
        ASSERT_EQ(dialogs.pageSetupRequests.size(), 1u);
        const auto& r = dialogs.pageSetupRequests.front();
        EXPECT_EQ(r.disableMargins, c.margins);
        EXPECT_EQ(r.disableOrientation, c.orientation);
        EXPECT_EQ(r.disablePaper, c.paper);
        EXPECT_EQ(r.disablePrinter, c.printer);
        EXPECT_EQ(r.parent, &owner);
    }
}

TEST_F(PrinterTest, AcceptedDialogsCarryTheSettingsBothWaysCancelledOnesNeither)
{
    // Each value set here, and the A4 of SetUp, differs from what the simulated user picks, so the
    // comparisons below can tell a carried setting from an untouched one.
    printer.setCopyCount(3);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setColorMode(QPrinter::GrayScale);

    for (bool accept : {false, true}) {
        for (bool print : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (print ? "print" : "page setup") << (accept ? " accepted" : " cancelled"));
            dialogs.reset();
            cCommonDlg::DevMode seen;
            // Reads the dialog's printer before changing it: seen shows what went in, and the
            // setters are what should come out if the dialog is accepted.
            const auto user = [&](QPrinter& p) {
                seen = cCommonDlg::GetPrinterDevMode(p);
                p.setCopyCount(2);
                p.setPageSize(QPageSize(QPageSize::A5));
                p.setPageOrientation(QPageLayout::Portrait);
                p.setColorMode(QPrinter::Color);
            };
            (print ? dialogs.onPrint : dialogs.onPageSetup) = user;
            (print ? dialogs.prints : dialogs.pageSetups) = {accept};
            cCommonDlg dlg(printer);
            cCommonDlg::Margins<double> m;
            const bool ok = print ? dlg.ShowPrinter(nullptr, false)
                                  : dlg.VBPageSetupDlg2(nullptr, false, false, false, false, m, 0);
            EXPECT_EQ(ok, accept);
            if (accept) {
                EXPECT_EQ(seen.copies, 3);
                EXPECT_EQ(seen.orientation, QPageLayout::Landscape);
                EXPECT_EQ(seen.color, QPrinter::GrayScale);
                EXPECT_EQ(seen.paperSize.id(), QPageSize::A4);
            }
            // Read from the fixture's printer, not from the one the dialog was handed: 2 copies on
            // A5 after accepting, still 3 on A4 after cancelling.
            const auto now = cCommonDlg::GetPrinterDevMode(printer);
            EXPECT_EQ(now.copies, accept ? 2 : 3);
            EXPECT_EQ(now.paperSize.id(), accept ? QPageSize::A5 : QPageSize::A4);
            EXPECT_EQ(now.orientation, accept ? QPageLayout::Portrait : QPageLayout::Landscape);
            EXPECT_EQ(now.color, accept ? QPrinter::Color : QPrinter::GrayScale);
            // Put the printer back for the next round.
            cCommonDlg::DevMode back = now;
            // Starting from a copy of the present state, only the four settings that the callback
            // changed are put back.
            back.copies = 3;
            back.paperSize = QPageSize(QPageSize::A4);
            back.orientation = QPageLayout::Landscape;
            back.color = QPrinter::GrayScale;
            cCommonDlg::ApplyDevModeToPrinter(back, printer);
        }
    }
}

TEST_F(PrinterTest, PrintDialogNeverOffersSelectionOrRangeAndReportsItsFlags)
{
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    dialogs.onPrint = [&](QPrinter& p) {
        p.setOutputFileName(other);
        p.setCollateCopies(true);
    };
    dialogs.prints = {true};
    QWidget owner;
    cCommonDlg dlg(printer);
    // The second argument is true here, and the request must still offer neither selection nor
    // page range.
    ASSERT_TRUE(dlg.ShowPrinter(&owner, true));
    ASSERT_EQ(dialogs.printRequests.size(), 1u);
    EXPECT_FALSE(dialogs.printRequests.front().allowSelection);
    EXPECT_FALSE(dialogs.printRequests.front().allowPageRange);
    EXPECT_EQ(dialogs.printRequests.front().parent, &owner);
    EXPECT_EQ(printer.outputFileName(), other);
    EXPECT_EQ(printer.printRange(), QPrinter::AllPages);
    // PD_COLLATE answers to the collation switched on in the callback, and PD_PRINTTOFILE to a
    // printer that writes to a file.
    EXPECT_EQ(dlg.Flags, cCommonDlg::PD_NOSELECTION | cCommonDlg::PD_COLLATE | cCommonDlg::PD_PRINTTOFILE);

    dialogs.prints = {false};
    // Cleared first, so the check after the cancelled dialog cannot be met or spoilt by flags left
    // from the accepted one.
    dlg.Flags = 0;
    EXPECT_FALSE(dlg.ShowPrinter(&owner, false));
    EXPECT_EQ(dlg.Flags, 0);
}

TEST(cCommonDlgPrinterName, TheLastInstalledPrinterOfTheNameApartFromCaseBecomesCurrent)
{
    // 47 characters long. The lower-case form must be found whole, while its first 31 characters
    // must not match, which rules out comparing by prefix or on shortened names. Where nothing
    // matches, the current printer stays.
    const QString longName = QStringLiteral("Department Colour Laser On The Third Floor East");
    const struct
    {
        const char* name;
        QString wanted, current;
        QStringList installed;
        QString expected;
    } cases[] = {
        {"already current", "OFFICE", "OFFICE", {"Office", "OFFICE"}, "OFFICE"},
        {"another printer", "office", "Home", {"Office", "Home"}, "Office"},
        {"last match wins", "lab", "Home", {"Lab", "Home", "LAB"}, "LAB"},
        {"none matches", "Missing", "Home", {"Home"}, "Home"},
        {"long names are found whole", longName.toLower(), "Home", {"Home", longName}, longName},
        {"a cut name is no match", longName.left(31), "Home", {"Home", longName}, "Home"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cCommonDlg::matchInstalledPrinter(c.wanted, c.current, c.installed), c.expected) << c.name;
}

TEST(frmCDlg, CentresOverAWindowOnlyWhereThePlaceIsAboveZero)
{
    // Windows are x, y, width, height in twips, and the expected places fit a host of 6000 x 4600.
    // In the second row x = 2000 + (9000 - 6000) / 2 = 3500 and y = 1000 + (7000 - 4600) / 2 =
    // 2200. Each axis is decided by itself: in the third row x comes to 0 and keeps 600, while y
    // moves. The last row has 501.5 and 200.5, which round to 502 and 200.
    const struct
    {
        QRect window;
        QPoint current, expected;
    } cases[] = {
        {QRect(0, 0, 4000, 3000), QPoint(600, 450), QPoint(600, 450)},
        {QRect(2000, 1000, 9000, 7000), QPoint(600, 450), QPoint(3500, 2200)},
        {QRect(0, 1000, 6000, 7000), QPoint(600, 450), QPoint(600, 2200)},
        {QRect(1000, 0, 4001, 4601), QPoint(600, 450), QPoint(600, 450)}, // 0.5 each: to 0, stays
        {QRect(1000, 0, 5003, 5001), QPoint(600, 450), QPoint(502, 200)}, // halves to the even
    };
    for (const auto& c : cases)
        EXPECT_EQ(frmCDlg::centeredPosition(c.window, c.current), c.expected);

    QWidget window;
    window.setGeometry(200, 100, 600, 400); // 3000, 1500, 9000 x 6000 twips
    frmCDlg host;
    EXPECT_EQ(host.windowTitle(), QStringLiteral("frmCDlg"));
    // Until a window has been given, the host is the parent of its own dialogs; CenterWindow then
    // makes the given window the parent, without showing the host.
    EXPECT_EQ(host.dialogParent(), &host);
    host.CenterWindow(&window);
    EXPECT_EQ(host.Left(), 4500);
    // At 15 twips to the pixel 2200 is 146.67 pixels; placed at 147 it reads back as 2205. Left is
    // exactly 300 pixels and stays 4500.
    EXPECT_EQ(host.Top(), 2205); // 2200 twips, placed on whole pixels
    EXPECT_EQ(host.dialogParent(), &window);
    EXPECT_FALSE(host.isVisible());
    EXPECT_EQ(&host.commonDialog(), &CommonDialog::get());
}

} // namespace
