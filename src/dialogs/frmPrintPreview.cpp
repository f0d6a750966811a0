#include "frmPrintPreview.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/ZlError.h"
#include "files/CheckedRead.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/MsgBox.h"
#include "platform/SystemColors.h"
#include "platform/cCommonDlg.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

using GeneralFunctions::px;

namespace {
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
constexpr long kPrinterError = 482;
constexpr long kFileAccessError = 75;

// The PDF writer does not report a failed write (a full disk): a file it finished ends with the
// end-of-file marker, one that was not written whole does not.
bool pdfWrittenWhole(const QString& fileName)
{
    // Through the checked read, which opens nothing but a regular file; only its end is read.
    QString error;
    const FileHandle file = CheckedRead::openFile(fileName, std::numeric_limits<qint64>::max(), error);
    struct stat st
    {
    };
    if (!file.isOpen() || ::fstat(file.get(), &st) != 0 || st.st_size < 16)
        return false;
    char end[16];
    return ::pread(file.get(), end, sizeof end, st.st_size - 16) == 16 &&
           QByteArray::fromRawData(end, sizeof end).contains("%%EOF");
}

// Places a control of the button strip at its place and size in twips.
template <class W> W* placed(W* w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
    return w;
}
} // namespace

frmPrintPreview::frmPrintPreview(QPrinter& printer, QWidget* parent) : QDialog(parent), m_printer(printer)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint) & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    buildWindow();
    sizeSheet();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("PicToolbar"));
    strip->setFixedHeight(px(345));
    const QIcon printerIcon = style()->standardIcon(QStyle::SP_DialogSaveButton);
    const auto button = [strip](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, strip);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        return b;
    };
    cmbPrint = placed(button("cmbPrint", QStringLiteral("Print all"), QStringLiteral("Print all pages")), 0,
                      0, 1095, 315);
    cmdPrintCurrent = placed(
        button("cmdPrintCurrent", QStringLiteral("Print Current"), QStringLiteral("Print current page")),
        1080, 0, 1095, 315);
    cmbPrint->setIcon(printerIcon);
    cmdPrintCurrent->setIcon(printerIcon);
    cmdPreviousPage = placed(button("cmdPreviousPage", QStringLiteral("<"), QStringLiteral("Previous page")),
                             2160, 0, 1095, 315);
    cmdNextPage =
        placed(button("cmdNextPage", QStringLiteral(">"), QStringLiteral("Next page")), 3240, 0, 1095, 315);
    lblCurrentPage = placed(new QLabel(strip), 4440, 30, 1455, 255);
    lblCurrentPage->setObjectName(QStringLiteral("lblCurrentPage"));
    lblPrinterName = placed(new QLabel(strip), 5640, 30, 4575, 255);
    lblPrinterName->setTextFormat(Qt::PlainText);
    lblPrinterName->setObjectName(QStringLiteral("lblPrinterName"));
    cmdClose =
        placed(button("cmdClose", QStringLiteral("Close"), QStringLiteral("Close print preview window")),
               10320, 0, 1095, 315);
    cmdClose->setDefault(true);
    cmdPreviousPage->setEnabled(false);
    // A caption and picture wider than the designed place widen their button and move the rest of
    // the row along, so that no caption is cut off in this font.
    int shift = 0;
    for (QWidget* c : std::initializer_list<QWidget*>{cmbPrint, cmdPrintCurrent, cmdPreviousPage, cmdNextPage,
                                                      lblCurrentPage, lblPrinterName, cmdClose}) {
        c->move(c->x() + shift, c->y());
        if (auto* b = qobject_cast<QPushButton*>(c); b && b->sizeHint().width() > b->width()) {
            shift += b->sizeHint().width() - b->width();
            b->resize(b->sizeHint().width(), b->height());
        }
    }
    layout->addWidget(strip);

    DrawBase = new QScrollArea(this);
    DrawBase->setObjectName(QStringLiteral("DrawBase"));
    DrawBase->setFrameShape(QFrame::NoFrame);
    DrawBase->setAlignment(Qt::AlignCenter);
    DrawBase->verticalScrollBar()->setSingleStep(px(195));
    DrawBase->horizontalScrollBar()->setSingleStep(px(195));
    // The panel around the sheet has the colour of an inactive title bar.
    QPalette pal = DrawBase->palette();
    pal.setColor(QPalette::Window, SystemColors::toQColor(Colors::SystemFlag | 3u));
    DrawBase->setPalette(pal);
    DrawBase->setBackgroundRole(QPalette::Window);
    picPrintPreview = new QLabel;
    picPrintPreview->setObjectName(QStringLiteral("picPrintPreview"));
    DrawBase->setWidget(picPrintPreview);
    layout->addWidget(DrawBase, 1);

    connect(cmbPrint, &QPushButton::clicked, this, [this] { cmbPrint_Click(); });
    connect(cmdPrintCurrent, &QPushButton::clicked, this, [this] { cmdPrintCurrent_Click(); });
    connect(cmdNextPage, &QPushButton::clicked, this, [this] { cmdNextPage_Click(); });
    connect(cmdPreviousPage, &QPushButton::clicked, this, [this] { cmdPreviousPage_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { hide(); });
}

void frmPrintPreview::sizeSheet()
{
    const std::optional<PrinterMetrics> m = PrinterMetrics::read(m_printer);
    QString name = m_printer.printerName();
    // A printer that writes PDF files has no device name, with or without a file chosen yet.
    if (name.isEmpty() && m_printer.outputFormat() == QPrinter::PdfFormat)
        name = QStringLiteral("PDF");
    lblPrinterName->setText(QStringLiteral("Printer: ") + name);
    if (!m)
        return;
    // The image itself is made when the sheet is first drawn: a window that only prints needs none.
    m_sheetSize = QSize(std::max(1, px(m->paperWidth)), std::max(1, px(m->paperHeight)));
    picPrintPreview->setFixedSize(m_sheetSize);
}

void frmPrintPreview::InitValues(int DrawAreaWidth, int DrawAreaHeight, Objects& ObjectInstance,
                                 Flow& FlowInstance, bool bUseDefaultBackground, ColorValue PageBackColor)
{
    m_drawAreaWidth = DrawAreaWidth;
    m_drawAreaHeight = DrawAreaHeight;
    m_objects = &ObjectInstance;
    m_flow = &FlowInstance;
    m_useDefaultBackground = bUseDefaultBackground;
    m_pageBackColor = PageBackColor;
    m_currentPage = m_currentColumn = m_currentRow = 1;
    CountPages();
    cmdPreviousPage->setEnabled(false);
    cmdNextPage->setEnabled(TotalPages > 1);
    updatePageLabel();
}

void frmPrintPreview::CountPages()
{
    const std::optional<PrinterMetrics> m = PrinterMetrics::read(m_printer);
    m_pagesAcross = m ? PrinterMetrics::pagesFor(m_drawAreaWidth, m->printableWidth) : 1;
    m_pagesDown = m ? PrinterMetrics::pagesFor(m_drawAreaHeight, m->printableHeight) : 1;
    TotalPages = m_pagesAcross * m_pagesDown;
}

void frmPrintPreview::keepError(long number, const QString& description)
{
    m_errorNumber = number;
    m_errorDescription = description;
}

bool frmPrintPreview::PrintPageToPrinter(int PageNum)
{
    return PageNum == -1 ? PrintPagesToPrinter(1, TotalPages) : PrintPagesToPrinter(PageNum, PageNum);
}

bool frmPrintPreview::PrintPagesToPrinter(int fromPage, int toPage)
{
    keepError(0, QString());
    const int total = TotalPages;
    fromPage = std::max(fromPage, 1);
    toPage = std::min(toPage, total);
    if (fromPage > toPage)
        return true; // nothing of the range exists: no job, no blank sheet
    // A PDF printer without a file cannot begin, and after trying it stays busy and refuses every
    // later change, the file name of the next Print included.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty()) {
        keepError(kPrinterError, QStringLiteral("Printer error"));
        return false;
    }
    try {
        m_draw.DstPrinter = &m_printer;
        if (!m_draw.BeginDraw(DrawTargetPrinter, 1, nullptr, QString(), 0, 0, nullptr, 1.0)) {
            keepError(m_draw.LastErrorNumber(), m_draw.LastErrorDescription());
            m_draw.EndDraw();
            return false;
        }
        bool first = true;
        for (int k = fromPage; k <= toPage; ++k) {
            // Each page break comes before a page, so the job never ends on an empty sheet.
            if (!first && !m_draw.NewPage()) {
                keepError(kPrinterError, QStringLiteral("Printer error"));
                m_draw.EndDraw();
                return false;
            }
            first = false;
            PrintPage((k - 1) % m_pagesAcross + 1, (k - 1) / m_pagesAcross + 1, TargetPrinter);
        }
        m_draw.EndDraw();
        const QString file = m_printer.outputFileName();
        if (!file.isEmpty() && !pdfWrittenWhole(file)) {
            keepError(kFileAccessError, QStringLiteral("Path/File access error: ") + file);
            return false;
        }
        return true;
    } catch (const ZlError& e) {
        keepError(e.number, e.description);
    } catch (const std::exception& e) {
        keepError(0, QString::fromUtf8(e.what()));
    }
    m_draw.EndDraw();
    return false;
}

void frmPrintPreview::PrintPage(int XCoordinate, int YCoordinate, int target, QPainter* dstHdc)
{
    const std::optional<PrinterMetrics> m = PrinterMetrics::read(m_printer);
    if (!m || !m_objects || !m_flow)
        return;
    const bool printer = target == TargetPrinter;
    if (!printer && !dstHdc)
        return;
    int modX = (XCoordinate - 1) * m->printableWidth;
    int modY = (YCoordinate - 1) * m->printableHeight;
    if (!printer) {
        // On the sheet the printable area begins where it does on paper.
        modX -= m->offsetX;
        modY -= m->offsetY;
        dstHdc->save();
        // Nothing a page paints beyond the printable area shows on the sheet.
        dstHdc->setClipRect(
            QRect(px(m->offsetX), px(m->offsetY), px(m->printableWidth), px(m->printableHeight)));
        m_draw.BeginDraw(DrawTargetDevice, 1, dstHdc, QString(), 0, 0, nullptr, 1.0);
    } else if (QPainter* p = m_draw.TargetDC()) {
        // The painter skips what lies off this printer page.
        p->setClipRect(QRect(0, 0, m_printer.width(), m_printer.height()));
    }
    if (!m_useDefaultBackground) {
        m_draw.setForeColor(m_pageBackColor);
        m_draw.setFillColor(m_pageBackColor);
        m_draw.setDrawWidth(0);
        if (printer)
            m_draw.Rectangle(0, 0, m->printableWidth, m->printableHeight);
        else
            m_draw.Rectangle(m->offsetX, m->offsetY, m->printableWidth + m->offsetX,
                             m->printableHeight + m->offsetY);
    }
    m_objects->PrintObjects(m_draw, false, {}, modX, modY, false);
    m_flow->PrintLines(m_draw, false, {}, modX, modY);
    if (!printer) {
        m_draw.EndDraw();
        dstHdc->restore();
        updatePageLabel();
    }
}

void frmPrintPreview::drawSheet()
{
    if (m_sheetSize.isEmpty())
        return;
    if (m_sheet.size() != m_sheetSize)
        m_sheet = QImage(m_sheetSize, QImage::Format_RGB32);
    m_sheet.fill(Qt::white);
    QPainter painter(&m_sheet);
    try {
        PrintPage(m_currentColumn, m_currentRow, TargetDevice, &painter);
    } catch (const ZlError&) {
        // What could be drawn stays; the sheet is only a preview.
    }
    if (const std::optional<PrinterMetrics> m = PrinterMetrics::read(m_printer)) {
        // The border of the printable area, dotted dark blue.
        painter.setPen(QPen(QColor(0, 0, 128), 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const int l = px(m->offsetX), t = px(m->offsetY);
        const int r = px(m->offsetX + m->printableWidth), b = px(m->offsetY + m->printableHeight);
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, t, r, b);
        painter.drawLine(l, t, l, b);
        painter.drawLine(l, t, r, t);
    }
    painter.end();
    picPrintPreview->setPixmap(QPixmap::fromImage(m_sheet));
}

void frmPrintPreview::updatePageLabel()
{
    lblCurrentPage->setText(QStringLiteral("Page: ") + QString::number(m_currentPage) + QLatin1Char('/') +
                            QString::number(TotalPages));
}

void frmPrintPreview::cmdNextPage_Click()
{
    if (m_currentPage >= TotalPages)
        return;
    if (++m_currentColumn > m_pagesAcross) {
        m_currentColumn = 1;
        ++m_currentRow;
    }
    ++m_currentPage;
    cmdNextPage->setEnabled(m_currentPage < TotalPages);
    cmdPreviousPage->setEnabled(true);
    drawSheet();
}

void frmPrintPreview::cmdPreviousPage_Click()
{
    if (m_currentPage <= 1)
        return;
    if (--m_currentColumn < 1) {
        m_currentColumn = m_pagesAcross;
        --m_currentRow;
    }
    --m_currentPage;
    cmdPreviousPage->setEnabled(m_currentPage > 1);
    cmdNextPage->setEnabled(m_currentPage < TotalPages);
    drawSheet();
}

bool frmPrintPreview::printerReady()
{
    if (m_printer.outputFormat() != QPrinter::PdfFormat || !m_printer.outputFileName().isEmpty())
        return true;
    // A PDF printer has no file until one is chosen: the print dialog asks for it, as Print does.
    cCommonDlg dlg(m_printer);
    if (!dlg.ShowPrinter(this, false, false, pdfFileName))
        return false;
    // The dialog may have changed the printer or its paper: the pages are counted again and the
    // page shown stays the one printed.
    sizeSheet();
    CountPages();
    m_currentPage = std::clamp(m_currentPage, 1, TotalPages);
    m_currentColumn = (m_currentPage - 1) % m_pagesAcross + 1;
    m_currentRow = (m_currentPage - 1) / m_pagesAcross + 1;
    cmdPreviousPage->setEnabled(m_currentPage > 1);
    cmdNextPage->setEnabled(m_currentPage < TotalPages);
    updatePageLabel();
    if (isVisible())
        drawSheet();
    return true;
}

void frmPrintPreview::cmbPrint_Click()
{
    if (printerReady() && !PrintPageToPrinter(-1))
        ShowPrinterErrorMsg();
}

void frmPrintPreview::cmdPrintCurrent_Click()
{
    if (printerReady() && !PrintPageToPrinter(m_currentPage))
        ShowPrinterErrorMsg();
}

void frmPrintPreview::ShowPrinterErrorMsg()
{
    MsgBox::ask(QStringLiteral("Can not print. Check printer and cable.") + kCrLf +
                    QString::number(m_errorNumber) + QLatin1Char(' ') + m_errorDescription,
                MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram, 0,
                // A preview that only prints is never shown: its box belongs over the window.
                isVisible() ? static_cast<QWidget*>(this) : parentWidget());
}

void frmPrintPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        QScrollBar* bar = DrawBase->verticalScrollBar();
        const int step = event->key() == Qt::Key_PageUp ? -bar->pageStep() : bar->pageStep();
        bar->setValue(std::clamp(bar->value() + step, bar->minimum(), bar->maximum()));
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmPrintPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    cmdClose->setFocus();
}
