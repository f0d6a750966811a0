/*
 * Checks the page arithmetic used for printing and the dialog that exports to a file or the
 * clipboard. PrinterMetrics turns a printer's layout into twips, 1440 to the inch, and counts the
 * pages an extent needs. In the dialog, the chosen target and the file name together decide
 * whether Export is enabled, and exportTag tells the caller whether to go ahead.
 */
#include "dialogs/frmSingleExport.h"
#include "dialogs/PrinterMetrics.h"
#include "support/TestDoubles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(PrinterMetrics, PagesRoundUpWithoutABlankRowOrColumn)
{
    // The count is rounded up and kept between 1 and 100: 1441 over 1440 needs 2 pages, while
    // 30000 over 100 would need 300 and gets 100. Empty or negative extents still take one page,
    // and so does a page size of 0, which must not be divided by.
    const struct
    {
        int extent, page, pages;
    } cases[] = {{0, 1440, 1},    {-5, 1440, 1},   {1, 1440, 1},      {1440, 1440, 1},      {1441, 1440, 2},
                 {2880, 1440, 2}, {2881, 1440, 3}, {30000, 100, 100}, {2147483647, 1, 100}, {500, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(PrinterMetrics::pagesFor(c.extent, c.page), c.pages) << c.extent << " / " << c.page;
}

TEST(PrinterMetrics, ReadsTheAreaAndOffsetsInTwips)
{
    QPrinter printer(QPrinter::HighResolution);
    // PDF output needs no installed printer, so the layout set below is the one read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QSizeF(4, 5), QPageSize::Inch));
    printer.setPageMargins(QMarginsF(0.5, 0.25, 0.5, 0.25), QPageLayout::Inch);
    const std::optional<PrinterMetrics> m = PrinterMetrics::read(printer);
    ASSERT_TRUE(m);
    // The width is 4 inches less two margins of 0.5, so 3 inches or 4320 twips. The height is 5
    // less two of 0.25, so 4.5 inches or 6480 twips. The offsets are the left and top margins.
    EXPECT_EQ(m->printableWidth, 3 * 1440);
    EXPECT_EQ(m->printableHeight, 1440 * 9 / 2);
    EXPECT_EQ(m->offsetX, 720);
    EXPECT_EQ(m->offsetY, 360);
    EXPECT_EQ(m->paperWidth, 4 * 1440);
    EXPECT_EQ(m->paperHeight, 5 * 1440);
}

TEST(frmSingleExport, ExportIsEnabledForANameOrTheClipboard)
{
    frmSingleExport d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Export for Web Browser"));
    EXPECT_EQ(d.size(), QSize(426, 197));
    EXPECT_TRUE(d.optTarget[0]->isChecked());
    EXPECT_FALSE(d.cmdExport->isEnabled());
    d.optTarget[1]->click();
    EXPECT_TRUE(d.cmdExport->isEnabled());
    EXPECT_FALSE(d.txtFileName->isEnabled());
    EXPECT_FALSE(d.cmdBrowse->isEnabled());
    EXPECT_EQ(d.target(), 1);
    // Going back to the file target must look at the name again; it is still empty, so Export is
    // disabled once more.
    d.optTarget[0]->click();
    EXPECT_FALSE(d.cmdExport->isEnabled());
    EXPECT_TRUE(d.txtFileName->isEnabled());
    d.setFileName(QStringLiteral("a.svg"));
    EXPECT_TRUE(d.cmdExport->isEnabled());
    d.setFileName(QString());
    EXPECT_FALSE(d.cmdExport->isEnabled());
}

TEST(frmSingleExport, BrowseTakesTheChosenNameAndKeepsItOnCancel)
{
    FakeCommonDialog& dialogs = testDoubles().dialogs;
    // The doubles are shared between tests, so earlier requests are cleared before this test
    // counts its own.
    dialogs.reset();
    frmSingleExport d;
    d.setFileName(QStringLiteral("first.svg"));
    // Answers are used in order: the first click is cancelled, the second returns a name.
    dialogs.saveFiles = {std::nullopt, QStringLiteral("/tmp/chosen.svg")};
    QTest::mouseClick(d.cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(d.fileName(), QStringLiteral("first.svg"));
    QTest::mouseClick(d.cmdBrowse, Qt::LeftButton);
    EXPECT_EQ(d.fileName(), QStringLiteral("/tmp/chosen.svg"));
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].fileName, QStringLiteral("first.svg"));
    EXPECT_EQ(dialogs.fileRequests[0].filter, QStringLiteral("Scalable Vector Graphics (*.svg)"));
}

TEST(frmSingleExport, TagSaysWhetherToExport)
{
    frmSingleExport d;
    d.setFileName(QStringLiteral("x.svg"));
    QTest::mouseClick(d.cmdExport, Qt::LeftButton);
    EXPECT_EQ(d.exportTag(), QStringLiteral("Save"));
    // Close has to clear the "Save" left by the earlier click, or the caller would still export.
    QTest::mouseClick(d.cmdClose, Qt::LeftButton);
    EXPECT_EQ(d.exportTag(), QString());
}

} // namespace
