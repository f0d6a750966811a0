#include "dialogs/frmFind.h"
#include "dialogs/frmPrintPreview.h"
#include "support/TestDoubles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SmallTexts, FindWhatIsTheFieldsLabelWithItsAccessKey)
{
    frmFind dlg;
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // The ampersand marks the access key rather than showing: Alt+N goes to the field.
    dlg.chkMatchCase->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), dlg.chkMatchCase);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtFindWhat);
}

TEST(SmallTexts, ThePreviewButtonsShowTheirWholeCaptionsSideBySide)
{
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    frmPrintPreview dlg(printer);
    std::vector<QPushButton*> row{dlg.cmbPrint, dlg.cmdPrintCurrent, dlg.cmdPreviousPage, dlg.cmdNextPage,
                                  dlg.cmdClose};
    for (QPushButton* b : row) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->width(), b->sizeHint().width());
    }
    // In their order along the strip; neighbours may share their border pixel, no more.
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_GE(row[i]->x(), row[i - 1]->geometry().right()) << row[i]->objectName().toStdString();
    EXPECT_GE(dlg.lblCurrentPage->x(), dlg.cmdNextPage->geometry().right());
}

} // namespace
