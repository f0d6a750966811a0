#include "PageOutput.h"

#include "MainMenus.h"
#include "MainWinState.h"
#include "MapPageDocuments.h"
#include "WindowOps.h"

#include "base/GeneralFunctions.h"
#include "base/ProgramTexts.h"
#include "base/SystemInfo.h"
#include "base/ZlError.h"
#include "dialogs/PrinterMetrics.h"
#include "dialogs/frmPrintPreview.h"
#include "dialogs/frmSingleExport.h"
#include "files/CheckedRead.h"
#include "files/LocalFs.h"
#include "files/SafeFileWrite.h"
#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/CPath.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBox.h"
#include "platform/SafeFileWriteNotices.h"
#include "platform/UntrustedLinks.h"
#include "platform/cCommonDlg.h"
#include "render/cDraw.h"

#include <QAction>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using GeneralFunctions::roundHalfEven;

namespace {
constexpr int Tpp = MainWinState::TwipsPerPixel;
constexpr int kMarginPixels = 15;
constexpr int kFileAccessError = 75;
using ProgramTexts::kCrLf;
using ProgramTexts::kProgram;
} // namespace

PageOutput::PageOutput(const Parts& parts)
    : m_p(parts), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printerInstalled = [this] {
        // Without a system printer the printer writes a PDF file, which is a printer too.
        return !QPrinterInfo::availablePrinterNames().isEmpty() ||
               m_printer->outputFormat() == QPrinter::PdfFormat;
    };
}

PageOutput::~PageOutput()
{
    removePreviewFiles();
}

void PageOutput::wire()
{
    const MainMenus::Items& it = m_p.menus.items();
    const std::pair<QAction*, void (PageOutput::*)()> commands[] = {
        {it.mnuPageSetup, &PageOutput::mnuPageSetup_Click},
        {it.mnuPrint, &PageOutput::mnuPrint_Click},
        {it.mnuPrintPreview, &PageOutput::mnuPrintPreview_Click},
        {it.mnuExportSVG, &PageOutput::mnuExportSVG_Click},
        {it.mnuWebViewSVG, &PageOutput::mnuWebViewSVG_Click},
        {it.mnuWebPreviewSVG, &PageOutput::mnuWebPreviewSVG_Click},
        {it.mnuViewSource, &PageOutput::mnuViewSource_Click},
    };
    for (const auto& [a, handler] : commands) {
        MainMenus::markBuilt(a);
        // View Exported SVG waits for a page that was read or written.
        if (a != it.mnuWebViewSVG)
            MainMenus::setEnabled(a, true);
        connect(a, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    }
    it.mnuPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
}

std::optional<QSize> PageOutput::printableArea() const
{
    const std::optional<PrinterMetrics> m = PrinterMetrics::read(*m_printer);
    if (!m)
        return std::nullopt;
    return QSize(m->printableWidth, m->printableHeight);
}

// --- printing ---

void PageOutput::ShowNoPrinterMessage()
{
    MsgBox::ask(QStringLiteral("Before you can print or change page settings you need to install a printer"),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
}

void PageOutput::ShowPrinterInfoError()
{
    MsgBox::ask(QStringLiteral("Can not get printer information. ") + kCrLf +
                    QStringLiteral("Use page setup to change your printer settings."),
                MsgBox::Buttons::Ok, MsgBox::Icon::Exclamation, kProgram, 0, &m_p.window.widget());
}

void PageOutput::mnuPageSetup_Click()
{
    if (!printerInstalled()) {
        ShowNoPrinterMessage();
        return;
    }
    cCommonDlg dlg(*m_printer);
    cCommonDlg::Margins<int> margins;
    dlg.VBPageSetupDlg(&m_p.window.widget(), true, false, false, false, margins, 0);
    m_p.window.UpdatePrintableAreaLines();
}

void PageOutput::mnuPrint_Click()
{
    if (!printerInstalled()) {
        ShowNoPrinterMessage();
        return;
    }
    cCommonDlg dlg(*m_printer);
    if (dlg.ShowPrinter(&m_p.window.widget(), false, true, pdfFileName())) {
        const SelectionRect extent = m_p.objects.GetMinMaxCoordinates();
        frmPrintPreview preview(*m_printer, &m_p.window.widget());
        const MapPageGeneralData& data = m_p.state.PageGeneralData();
        preview.InitValues(extent.X2, extent.Y2, m_p.objects, m_p.flow, data.UseDefaultBackground,
                           data.PageBackColor);
        // The pages chosen in the dialog, or all of them.
        const bool printed = m_printer->printRange() == QPrinter::PageRange
                                 ? preview.PrintPagesToPrinter(m_printer->fromPage(), m_printer->toPage())
                                 : preview.PrintPageToPrinter(-1);
        if (!printed) {
            preview.ShowPrinterErrorMsg();
            return;
        }
    }
    m_p.window.UpdatePrintableAreaLines();
}

void PageOutput::mnuPrintPreview_Click()
{
    if (!printerInstalled()) {
        ShowNoPrinterMessage();
        return;
    }
    if (!PrinterMetrics::read(*m_printer) || !m_printer->isValid()) {
        ShowPrinterInfoError();
        return;
    }
    const SelectionRect extent = m_p.objects.GetMinMaxCoordinates();
    frmPrintPreview preview(*m_printer, &m_p.window.widget());
    preview.pdfFileName = pdfFileName();
    const MapPageGeneralData& data = m_p.state.PageGeneralData();
    preview.InitValues(extent.X2, extent.Y2, m_p.objects, m_p.flow, data.UseDefaultBackground,
                       data.PageBackColor);
    preview.drawSheet();
    preview.setWindowState(Qt::WindowMaximized);
    ModalRunner::run(preview);
    // Printing from the preview may have chosen another printer or paper.
    m_p.window.UpdatePrintableAreaLines();
}

QString PageOutput::pdfFileName() const
{
    const QString current = m_p.state.sCurrentDocument();
    const QString file = CPath::IsUrl(current) ? QString() : m_p.page.pageFile();
    QString folder;
    QString name;
    if (!file.isEmpty()) {
        const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
        folder = file.left(slash + 1);
        name = file.mid(slash + 1);
    } else {
        // A folder that is there to write into: the documents folder, else the home folder, which a
        // user may have without the other.
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QFileInfo documentsInfo(documents);
        folder =
            (!documents.isEmpty() && documentsInfo.isDir() && documentsInfo.isWritable() ? documents
                                                                                         : QDir::homePath()) +
            QLatin1Char('/');
        if (CPath::IsUrl(current))
            name = QUrl(current).fileName();
    }
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot > 0)
        name.truncate(dot);
    if (name.isEmpty() || name == QLatin1String("."))
        name = QStringLiteral("print");
    return folder + name + QStringLiteral(".pdf");
}

// --- SVG export ---

QSize PageOutput::svgCanvasSize(int X2, int Y2)
{
    // Whole pixels that fit the 16 bits the size is written with.
    const auto pixels = [](int twips) {
        return std::clamp(roundHalfEven(double(twips) / Tpp) + kMarginPixels, 0, 32767);
    };
    return QSize(pixels(X2), pixels(Y2));
}

bool PageOutput::ExportSVG(const QString& sFileName, int iTargetDst, int SubTarget,
                           SafeFileWrite::NamedBy namedBy)
{
    Objects& objects = m_p.objects;
    const SelectionRect extent = objects.GetMinMaxCoordinates();
    const QSize canvas = svgCanvasSize(extent.X2, extent.Y2);
    const MapPageGeneralData& data = m_p.state.PageGeneralData();

    cDraw d;
    d.XmlEncoding = m_p.state.options.XmlEncoding;
    d.BeginDraw(DrawTargetSvg, SubTarget, nullptr, QString(), canvas.width(), canvas.height(), nullptr, 1.0);
    if (!data.UseDefaultBackground) {
        // The page colour covers the whole canvas, margin included, behind everything else.
        d.setFillColor(data.PageBackColor);
        d.setDrawWidth(0);
        d.Rectangle(0, 0, extent.X2 + kMarginPixels * Tpp, extent.Y2 + kMarginPixels * Tpp);
    }
    d.DefaultTargetFrame = data.DefaultFrameTarget.trimmed();
    if (untrusted()) {
        // Only the links that the page would follow without a question stay live in its SVG, as
        // the one decision of link following judges them, each to the address it judged.
        const QString page = m_p.state.sCurrentDocument();
        d.LinkDecision = [page](const QString& sAddress, bool bOpen, bool bRun) {
            return UntrustedLinks::decide({sAddress, bOpen, bRun}, page, false);
        };
    }
    objects.PrintObjects(d, false, {}, 0, 0, false);
    m_p.flow.PrintLines(d, false, {}, 0, 0);
    // Only the clipboard takes the document as text; a file is written from the tree itself.
    const QString text = d.EndDraw(iTargetDst == 1);

    if (iTargetDst == 0) {
        // A name typed or chosen for the export, or made beside the page's own file: a name of
        // this system, written exactly as it stands.
        const QString path = LocalFs::systemPath(sFileName);
        if (path.isEmpty() || CPath::IsUrl(sFileName))
            throw ZlError(52, QStringLiteral("Bad file name or number"));
        QString error;
        const QByteArray bytes = d.docSVG.toBytes(&error);
        if (bytes.isEmpty() && !error.isEmpty())
            throw SafeFileWrite::writeError(0, error);
        if (!SafeFileWrite::write(namedBy, path, bytes, &m_p.window.widget()))
            return false; // the user has been told
        // What was written is kept as its digest: a file of the same size and time is not the same.
        m_written.insert(QFileInfo(path).absoluteFilePath(),
                         Written{bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)});
    } else if (iTargetDst == 1) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            throw ZlError(521, QStringLiteral("Can't open Clipboard"));
        clipboard->clear();
        clipboard->setText(text);
        // The clipboard belongs to the system: only what can be read back was delivered.
        if (clipboard->text() != text)
            throw ZlError(521, QStringLiteral("Can't open Clipboard"));
    }
    return true;
}

void PageOutput::browse(const QString& address)
{
    // The default browser with this window as owner, as link following does; the browser options
    // do not apply to it.
    CPath::StartDefaultBrowser(&m_p.window.widget(), address);
}

void PageOutput::reportExportFailure(const QString& what, const QString& description)
{
    MsgBox::ask(what + kCrLf + description, MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram, 0,
                &m_p.window.widget());
}

void PageOutput::mnuExportSVG_Click()
{
    frmSingleExport dlg(&m_p.window.widget());
    // Beside the file the page was read from or saved to; a page from the web offers its address.
    const QString file = m_p.page.pageFile();
    const QString current = file.isEmpty() ? m_p.state.sCurrentDocument() : file;
    if (!current.isEmpty())
        dlg.setFileName(CPath::ResolveHTMLSVGExportName(current, 6));
    dlg.move(m_p.window.widget().pos() + QPoint(1400 / Tpp, 1500 / Tpp));
    ModalRunner::run(dlg);
    if (dlg.exportTag().isEmpty())
        return;
    const int target = dlg.target();
    try {
        ExportSVG(dlg.fileName(), target, 1);
    } catch (const ZlError& e) {
        reportExportFailure(target == 0 ? QStringLiteral("Can not export SVG: ") + dlg.fileName()
                                        : QStringLiteral("Can not copy SVG to the clipboard."),
                            e.description);
    }
}

void PageOutput::mnuWebViewSVG_Click()
{
    const QString& current = m_p.state.sCurrentDocument();
    const QString name = CPath::ResolveHTMLSVGExportName(current, 6);
    if (!CPath::IsUrl(current) && !CPath::FileExists(name)) {
        MsgBox::ask(
            QStringLiteral("Exported SVG version does not exist.") + kCrLf + kCrLf + name + kCrLf + kCrLf +
                QStringLiteral("Please save and use \"File -> Export SVG for WebBrowser\" to create SVG "
                               "version"),
            MsgBox::Buttons::Ok, MsgBox::Icon::Information, kProgram, 0, &m_p.window.widget());
        return;
    }
    // A page that is not trusted may name a file beside it that this program never wrote: it opens
    // without a question only an export written here or what the page's own links would open so.
    if (untrusted() && !wroteExport(name) &&
        !UntrustedLinks::decide({name, true, false}, current, false).opensUnasked() &&
        !UntrustedLinks::confirm(name, &m_p.window.widget()))
        return;
    emit ShowBusyPointer();
    browse(name);
}

bool PageOutput::wroteExport(const QString& sFileName) const
{
    const QString path = LocalFs::nativePath(sFileName);
    if (path.isEmpty())
        return false;
    const auto it = m_written.constFind(QFileInfo(path).absoluteFilePath());
    if (it == m_written.constEnd())
        return false;
    // Read where the name stands, following no link: a link, even to the export, is another file.
    QByteArray bytes;
    QString error;
    const FileHandle file = CheckedRead::openFile(path, it->size, error, CheckedRead::Links::Refuse);
    if (!file.isOpen() || !CheckedRead::readOpen(file.get(), it->size, bytes, error) ||
        bytes.size() != it->size)
        return false;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256) == it->digest;
}

QString PageOutput::newPreviewFile(const QString& prefix, const QString& suffix)
{
    const QString folder = SystemInfo::get().tempFolder();
    if (folder.isEmpty())
        throw ZlError(kFileAccessError, QStringLiteral("Path/File access error: no temporary folder"));
    // Made exclusively under a name nobody can guess, readable by the user alone.
    auto file =
        std::make_unique<QTemporaryFile>(QDir(folder).filePath(prefix + QStringLiteral("XXXXXX") + suffix));
    if (!file->open())
        throw ZlError(kFileAccessError, QStringLiteral("Path/File access error: ") + file->errorString());
    file->close();
    const QString name = file->fileName();
    m_previews.push_back(std::move(file));
    return name;
}

QStringList PageOutput::previewFiles() const
{
    QStringList names;
    for (const auto& f : m_previews)
        names << f->fileName();
    return names;
}

void PageOutput::removePreviewFiles()
{
    for (const auto& f : m_previews)
        f->remove();
    m_previews.clear();
}

void PageOutput::mnuWebPreviewSVG_Click()
{
    emit ShowBusyPointer();
    QString path;
    try {
        path = newPreviewFile(QStringLiteral("SVGPreview"), QStringLiteral(".svg"));
        m_p.state.sSVGPreviewFile = path;
        // The preview's name is this program's own: only its own file is shown.
        if (!ExportSVG(path, 0, 1, SafeFileWrite::NamedBy::Program))
            return;
    } catch (const ZlError& e) {
        reportExportFailure(QStringLiteral("Can not preview SVG: ") + path, e.description);
        return;
    }
    browse(path);
}

void PageOutput::mnuViewSource_Click()
{
    QString path;
    try {
        // Plain text: a page's markup, custom markup included, is shown, never rendered or run by
        // whatever program the desktop opens XML with.
        path = newPreviewFile(QStringLiteral("XMLPreview"), QStringLiteral(".txt"));
    } catch (const ZlError& e) {
        MsgBox::ask(QStringLiteral("Error. Can not view source: ") + QString::number(e.number) +
                        QLatin1Char(' ') + e.description,
                    MsgBox::Buttons::Ok, MsgBox::Icon::Critical, kProgram, 0, &m_p.window.widget());
        return;
    }
    m_p.state.sXMLPreviewFile = path;
    // A copy: the page's own file, date, mode and export stay as they are; a failed write says so.
    if (m_p.page.WriteMapPageXml(path, false, true, nullptr, false, SafeFileWrite::NamedBy::Program) !=
        MapPageDocuments::kWritten)
        return;
    browse(path);
}
