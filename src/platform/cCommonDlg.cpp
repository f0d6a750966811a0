/*
 * Shows page setup and print dialogs and carries the accepted choices to the printer the caller
 * handed in. Each dialog runs on a scratch QPrinter that prepare fills from the current printer,
 * and takeOver brings the result back; a cancelled dialog returns before takeOver, so the current
 * printer stays as it was. DevMode is the snapshot used in both directions. Margins and the page
 * range are not part of it: the first go back to the caller, the second is set by ShowPrinter.
 */
#include "cCommonDlg.h"

#include "BusyPointer.h"
#include "CommonDialog.h"
#include "base/GeneralFunctions.h"

#include <QPrinterInfo>

namespace {

} // namespace

// Only a reference to the printer is kept, so it must outlive this object. The printer names are
// asked for at each call, not stored here.
cCommonDlg::cCommonDlg(QPrinter& currentPrinter)
    : installedPrinters([] { return QPrinterInfo::availablePrinterNames(); }), m_printer(currentPrinter)
{
}

cCommonDlg::DevMode cCommonDlg::GetPrinterDevMode(const QPrinter& printer)
{
    DevMode d;
    d.format = printer.outputFormat();
    d.deviceName = printer.printerName();
    d.outputFileName = printer.outputFileName();
    d.copies = printer.copyCount();
    d.collate = printer.collateCopies();
    d.paperSize = printer.pageLayout().pageSize();
    d.printQuality = printer.resolution();
    d.paperBin = printer.paperSource();
    d.color = printer.colorMode();
    d.duplex = printer.duplex();
    d.orientation = printer.pageLayout().orientation();
    return d;
}

void cCommonDlg::ApplyDevModeToPrinter(const DevMode& d, QPrinter& printer)
{
    printer.setCopyCount(d.copies);
    printer.setCollateCopies(d.collate);
    // An invalid size or a resolution of 0 leaves the printer's own value in place.
    if (d.paperSize.isValid())
        printer.setPageSize(d.paperSize);
    if (d.printQuality > 0)
        printer.setResolution(d.printQuality);
    printer.setPaperSource(d.paperBin);
    printer.setColorMode(d.color);
    printer.setDuplex(d.duplex);
    printer.setPageOrientation(d.orientation);
    printer.setPaperSource(d.paperBin);
}

QString cCommonDlg::matchInstalledPrinter(const QString& wanted, const QString& current,
                                          const QStringList& installed)
{
    // The whole name counts, however long it is.
    const QString name = wanted.toUpper();
    if (name == current)
        return current;
    QString match = current;
    // No early exit, so a later match replaces an earlier one: "laser" against "Laser", "LASER"
    // gives "LASER".
    for (const QString& printer : installed)
        if (printer.toUpper() == name)
            match = printer;
    return match;
}

void cCommonDlg::prepare(QPrinter& scratch) const
{
    const DevMode d = GetPrinterDevMode(m_printer);
    // The device or format is chosen before layout and settings, so that these land on it and not
    // on the default a new QPrinter starts with.
    if (d.format == QPrinter::NativeFormat) {
        scratch.setPrinterName(d.deviceName);
    } else {
        scratch.setOutputFormat(QPrinter::PdfFormat);
        scratch.setOutputFileName(d.outputFileName);
    }
    // The whole layout is copied because DevMode carries size and orientation but no margins.
    scratch.setPageLayout(m_printer.pageLayout());
    ApplyDevModeToPrinter(d, scratch);
}

void cCommonDlg::takeOver(const QPrinter& scratch)
{
    const DevMode d = GetPrinterDevMode(scratch);
    if (d.format == QPrinter::NativeFormat && !d.deviceName.isEmpty()) {
        const QString name =
            matchInstalledPrinter(d.deviceName, m_printer.printerName(), installedPrinters());
        // The name is also set again when it is unchanged but the current printer writes PDF,
        // since naming an installed printer switches QPrinter back to native output.
        if (name != m_printer.printerName() || m_printer.outputFormat() != QPrinter::NativeFormat)
            m_printer.setPrinterName(name);
    } else if (d.format == QPrinter::PdfFormat) {
        m_printer.setOutputFormat(QPrinter::PdfFormat);
        m_printer.setOutputFileName(d.outputFileName);
    }
    ApplyDevModeToPrinter(d, m_printer);
}

bool cCommonDlg::VBPageSetupDlg2(QWidget* Owner, bool DisableMargins, bool DisableOrientation,
                                 bool DisablePaper, bool DisablePrinter, Margins<double>& margins, int Units)
{
    const QPageLayout::Unit unit = Units == 0 ? QPageLayout::Inch : QPageLayout::Millimeter;
    const double factor = Units == 0 ? 1000.0 : 100.0;

    QPrinter scratch;
    prepare(scratch);
    CommonDialog::PageSetupRequest request;
    request.disableMargins = DisableMargins;
    request.disableOrientation = DisableOrientation;
    request.disablePaper = DisablePaper;
    request.disablePrinter = DisablePrinter;
    request.units = unit;
    request.parent = Owner;
    if (!CommonDialog::get().pageSetupDialog(scratch, request))
        return false;

    const BusyPointer busy(Qt::BusyCursor); // arrow and hourglass while the printer takes the settings over
    QPageLayout layout = scratch.pageLayout();
    // Converts the margins of this copy, so both sets below are read in the requested unit;
    // scratch keeps its own.
    layout.setUnits(unit);
    const QMarginsF m = layout.margins();
    const QMarginsF minimum = layout.minimumMargins();
    // With inches, 0.98425 becomes 984.25, rounds to 984 and comes back as 0.984.
    const auto dialogPrecision = [factor](double v) {
        return GeneralFunctions::roundHalfEven(v * factor) / factor;
    };
    margins.LeftMargin = dialogPrecision(m.left());
    margins.RightMargin = dialogPrecision(m.right());
    margins.TopMargin = dialogPrecision(m.top());
    margins.BottomMargin = dialogPrecision(m.bottom());
    margins.MinLeftMargin = dialogPrecision(minimum.left());
    margins.MinRightMargin = dialogPrecision(minimum.right());
    margins.MinTopMargin = dialogPrecision(minimum.top());
    margins.MinBottomMargin = dialogPrecision(minimum.bottom());
    takeOver(scratch);
    return true;
}

// Rounds the already rounded values of VBPageSetupDlg2: 2.5004 inches becomes 2.5 there and 2
// here. After a cancel m still holds zeros and these are written to margins, so check the result
// before using them.
bool cCommonDlg::VBPageSetupDlg(QWidget* Owner, bool DisableMargins, bool DisableOrientation,
                                bool DisablePaper, bool DisablePrinter, Margins<int>& margins, int Units)
{
    Margins<double> m;
    const bool ok =
        VBPageSetupDlg2(Owner, DisableMargins, DisableOrientation, DisablePaper, DisablePrinter, m, Units);
    const auto whole = [](double v) { return GeneralFunctions::roundHalfEven(v); };
    margins.LeftMargin = whole(m.LeftMargin);
    margins.MinLeftMargin = whole(m.MinLeftMargin);
    margins.RightMargin = whole(m.RightMargin);
    margins.MinRightMargin = whole(m.MinRightMargin);
    margins.TopMargin = whole(m.TopMargin);
    margins.MinTopMargin = whole(m.MinTopMargin);
    margins.BottomMargin = whole(m.BottomMargin);
    margins.MinBottomMargin = whole(m.MinBottomMargin);
    return ok;
}

bool cCommonDlg::ShowPrinter(QWidget* frmOwner, bool, bool bPageRange, const QString& sPdfFile)
{
    if (!m_printer.isValid())
        return false;
    QPrinter scratch;
    prepare(scratch);
    scratch.setPrintRange(QPrinter::AllPages);
    CommonDialog::PrintRequest request;
    request.parent = frmOwner;
    request.allowPageRange = bPageRange;
    request.pdfFile = sPdfFile;
    if (!CommonDialog::get().printDialog(scratch, request))
        return false;
    takeOver(scratch);
    // A range counts only if the caller allowed it and it has a first page. An end before the
    // start is raised to it: 5 to 3 prints page 5 alone.
    if (bPageRange && scratch.printRange() == QPrinter::PageRange && scratch.fromPage() > 0) {
        m_printer.setPrintRange(QPrinter::PageRange);
        m_printer.setFromTo(scratch.fromPage(), std::max(scratch.fromPage(), scratch.toPage()));
    } else {
        // Clears a range left on the printer by an earlier call.
        m_printer.setPrintRange(QPrinter::AllPages);
    }
    // Rebuilt at each accepted dialog; collated output to PDF gives 0x34. After a cancel the
    // earlier value remains.
    Flags = PD_NOSELECTION;
    if (scratch.collateCopies())
        Flags |= PD_COLLATE;
    if (scratch.outputFormat() == QPrinter::PdfFormat)
        Flags |= PD_PRINTTOFILE;
    return true;
}
