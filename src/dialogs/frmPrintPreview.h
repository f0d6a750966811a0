#pragma once

#include "PrinterMetrics.h"

#include "base/Colors.h"
#include "render/cDraw.h"

#include <QDialog>
#include <QImage>

class Flow;
class Objects;
class QLabel;
class QPainter;
class QPrinter;
class QPushButton;
class QScrollArea;

// The print preview, and the printer of a page: the page is printed at its true size from the
// plane's origin, cut into as many printer pages as its extent needs (columns left to right, rows
// top to bottom, numbered row by row). Shown, it draws one printer page at a time on a sheet of the
// paper's size with the printable area marked; kept hidden, it does the printing for Print.
class frmPrintPreview : public QDialog
{
    Q_OBJECT
public:
    enum Target { TargetPrinter = 2, TargetDevice = 3 };

    explicit frmPrintPreview(QPrinter& printer, QWidget* parent = nullptr);
    ~frmPrintPreview() override;

    // The extent to print (twips), the page's painters and its background; back to page 1.
    void InitValues(int DrawAreaWidth, int DrawAreaHeight, Objects& ObjectInstance, Flow& FlowInstance,
                    bool bUseDefaultBackground, ColorValue PageBackColor);
    void CountPages();
    // One print job of page PageNum, or of all pages for -1. False when the printer failed or the
    // file it printed to was not written whole; the error is kept for ShowPrinterErrorMsg.
    bool PrintPageToPrinter(int PageNum);
    // One print job of the pages fromPage to toPage (1-based, both included) that exist.
    bool PrintPagesToPrinter(int fromPage, int toPage);
    // Draws the printer page in column XCoordinate, row YCoordinate: on the printer (the job has
    // begun) or through dstHdc, a painter on the sheet.
    void PrintPage(int XCoordinate, int YCoordinate, int target, QPainter* dstHdc = nullptr);
    void ShowPrinterErrorMsg();

    // The file offered when printing asks for a PDF file.
    QString pdfFileName;

    int TotalPages = 0;
    int pagesAcross() const { return m_pagesAcross; }
    int pagesDown() const { return m_pagesDown; }
    int currentPage() const { return m_currentPage; }
    int currentColumn() const { return m_currentColumn; }
    int currentRow() const { return m_currentRow; }
    long lastErrorNumber() const { return m_errorNumber; }

    // Clears the sheet and draws the current page on it.
    void drawSheet();
    const QImage& sheet() const { return m_sheet; }

    void cmdNextPage_Click();
    void cmdPreviousPage_Click();
    void cmbPrint_Click();
    void cmdPrintCurrent_Click();

    QPushButton* cmbPrint = nullptr;
    QPushButton* cmdPrintCurrent = nullptr;
    QPushButton* cmdPreviousPage = nullptr;
    QPushButton* cmdNextPage = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblCurrentPage = nullptr;
    QLabel* lblPrinterName = nullptr;
    QLabel* picPrintPreview = nullptr;
    QScrollArea* DrawBase = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    // The sheet at the paper's size; none when the printer cannot be read.
    void sizeSheet();
    void updatePageLabel();
    void keepError(long number, const QString& description);
    // Whether the printer has somewhere to print to, asking for a file when it has none; false when
    // the user cancelled.
    bool printerReady();

    QPrinter& m_printer;
    cDraw m_draw;
    Objects* m_objects = nullptr;
    Flow* m_flow = nullptr;
    int m_drawAreaWidth = 0;
    int m_drawAreaHeight = 0;
    bool m_useDefaultBackground = true;
    ColorValue m_pageBackColor = Colors::White;
    int m_pagesAcross = 1;
    int m_pagesDown = 1;
    int m_currentPage = 1;
    int m_currentColumn = 1;
    int m_currentRow = 1;
    QSize m_sheetSize;
    QImage m_sheet;
    long m_errorNumber = 0;
    QString m_errorDescription;
};
