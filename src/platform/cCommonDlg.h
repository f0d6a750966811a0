#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// The page setup and print dialogs on the current printer. A dialog works on a copy of the
// printer's settings; only when the user accepts do the chosen printer and settings become the
// current printer's, one setting at a time.
class cCommonDlg
{
public:
    // Flags of an accepted print dialog.
    static constexpr long PD_NOSELECTION = 0x4;
    static constexpr long PD_COLLATE = 0x10;
    static constexpr long PD_PRINTTOFILE = 0x20;

    template <class T> struct Margins
    {
        T LeftMargin{}, MinLeftMargin{}, RightMargin{}, MinRightMargin{};
        T TopMargin{}, MinTopMargin{}, BottomMargin{}, MinBottomMargin{};
    };

    // The settings that pass between the printer and its dialogs.
    struct DevMode
    {
        QPrinter::OutputFormat format = QPrinter::NativeFormat;
        QString deviceName;
        QString outputFileName;
        int copies = 1;
        bool collate = true;
        QPageSize paperSize;
        int printQuality = 0; // dots per inch
        QPrinter::PaperSource paperBin = QPrinter::Auto;
        QPrinter::ColorMode color = QPrinter::Color;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
    };

    explicit cCommonDlg(QPrinter& currentPrinter);

    long Flags = 0;
    long Copies = 0;

    // Margins come back in inches for Units 0, else in millimetres, to the dialog's precision
    // (a thousandth of an inch, a hundredth of a millimetre); the minimum margins are the
    // printer's. The margins passed in are not shown.
    bool VBPageSetupDlg2(QWidget* Owner, bool DisableMargins, bool DisableOrientation, bool DisablePaper,
                         bool DisablePrinter, Margins<double>& margins, int Units);
    // The same with whole numbers (halves to the even one).
    bool VBPageSetupDlg(QWidget* Owner, bool DisableMargins, bool DisableOrientation, bool DisablePaper,
                        bool DisablePrinter, Margins<int>& margins, int Units);
    // The Selection choice is always off. With bPageRange the pages chosen become the printer's
    // print range; otherwise the whole document prints. sPdfFile is the file offered for printing
    // to a PDF file.
    bool ShowPrinter(QWidget* frmOwner, bool bSelection, bool bPageRange = false,
                     const QString& sPdfFile = QString());

    // The name of the installed printer to make current: the last one in the list whose name
    // equals the wanted one apart from case; the current one when it is the wanted one already
    // or none matches.
    static QString matchInstalledPrinter(const QString& wanted, const QString& current,
                                         const QStringList& installed);
    static DevMode GetPrinterDevMode(const QPrinter& printer);
    // Each setting on its own: one the printer refuses leaves the others.
    static void ApplyDevModeToPrinter(const DevMode& devMode, QPrinter& printer);

    // The printers of the system; replaceable.
    std::function<QStringList()> installedPrinters;

private:
    void prepare(QPrinter& scratch) const;
    void takeOver(const QPrinter& scratch);

    QPrinter& m_printer;
};
