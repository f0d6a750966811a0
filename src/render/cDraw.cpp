#include "cDraw.h"

#include "TextLayout.h"
#include "base/GeneralFunctions.h"
#include "base/SystemInfo.h"
#include "base/ZlError.h"
#include "files/SafeFileWrite.h"
#include "platform/TextMeasurer.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QSvgGenerator>
#include <QTemporaryFile>

using GeneralFunctions::kDocumentTwipsPerPixel;
using GeneralFunctions::roundHalfEven;

namespace {

constexpr long kPrinterError = 482;
constexpr int kHundredthsOfMillimetrePerInch = 2540;

struct DeviceSize
{
    QSize pixels;
    QSize millimetres;
};

DeviceSize deviceSize(QPaintDevice* device)
{
    if (device)
        return {QSize(device->width(), device->height()), QSize(device->widthMM(), device->heightMM())};
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSizeF mm = screen->physicalSize();
        return {screen->size(), QSize(roundHalfEven(mm.width()), roundHalfEven(mm.height()))};
    }
    return {QSize(1, 1), QSize(0, 0)};
}

int hundredthsPerPixel(int millimetres, int pixels)
{
    return pixels > 0 ? roundHalfEven(millimetres * 100.0 / pixels) : 0;
}

} // namespace

cDraw::cDraw() = default;

cDraw::~cDraw()
{
    // A drawing dropped without EndDraw still gives the caller's painter the state it had, so the
    // caller's own saves and restores stay balanced.
    releasePainter();
    // An unfinished picture is dropped (the save file discards it); the generator goes first, as
    // it writes into the file.
    m_metafile.reset();
    m_metafileBytes.reset();
}

QSize cDraw::metafileFrame(const QSize& devicePixels, const QSize& deviceMillimetres,
                           const QSize& picturePixels)
{
    return QSize(picturePixels.width() * hundredthsPerPixel(deviceMillimetres.width(), devicePixels.width()),
                 picturePixels.height() *
                     hundredthsPerPixel(deviceMillimetres.height(), devicePixels.height()));
}

bool cDraw::BeginDraw(int Target, int SubTarget, DeviceContext ScreenHDC, const QString& sMetaFileName,
                      int lWidth, int lHeight, QPaintDevice* hWnd, double Ratio)
{
    // A drawing left open would keep its painter busy; finish it before the next one starts.
    if (m_targetDC || m_metafile || m_metafileBytes || m_paramFile)
        EndDraw();

    CurrentTarget = Target;
    CurrentSubTarget = SubTarget;
    m_hasPen = m_hasBrush = m_hasFont = false;
    // A scale of zero or less would divide every coordinate by nothing.
    m_ratio = Ratio > 0.0 ? Ratio : 1.0;
    bool result = true;

    auto takeDevice = [this](const DeviceContext& dc) {
        if (dc.painter())
            usePainter(dc.painter());
        else if (dc.device())
            openPainter(dc.device());
    };

    switch (Target) {
    case DrawTargetMetafile: {
        const DeviceSize dev = deviceSize(hWnd);
        const QSize picture = UseTwips ? QSize(TToPX(lWidth), TToPY(lHeight)) : QSize(lWidth, lHeight);
        const QSize frame = metafileFrame(dev.pixels, dev.millimetres, picture);
        m_metafile = std::make_unique<QSvgGenerator>();
        m_metafile->setViewBox(QRect(QPoint(0, 0), picture));
        if (frame.width() > 0 && frame.height() > 0) {
            // The generator states its size as size / resolution inches: a size in hundredths of a
            // millimetre at as many dots per inch gives each axis its frame exactly.
            m_metafile->setSize(frame);
            m_metafile->setResolution(kHundredthsOfMillimetrePerInch);
        } else {
            m_metafile->setSize(picture);
        }
        m_metafile->setDescription(QStringLiteral("CDraw"));
        // An earlier file of the name stays whole until the new picture is complete.
        m_metafileBytes = std::make_unique<QBuffer>();
        m_metafileName = sMetaFileName;
        m_metafile->setOutputDevice(m_metafileBytes.get());
        if (!SafeFileWrite::canReplace(sMetaFileName) || !m_metafileBytes->open(QIODevice::WriteOnly) ||
            !openPainter(m_metafile.get())) {
            m_metafile.reset(); // nothing replaces the earlier file
            m_metafileBytes.reset();
        }
        // A picture that cannot be written is not reported: the drawing has no effect.
        break;
    }
    case DrawTargetPrinter:
        if (!DstPrinter)
            throw ZlError(ZlErrorNumber::ObjectBase + 101,
                          QStringLiteral("Destination printer not set (DstPrinter)"));
        m_lastErrorNumber = 0;
        m_lastErrorDescription.clear();
        if (!openPainter(DstPrinter)) {
            m_lastErrorNumber = kPrinterError;
            m_lastErrorDescription = QStringLiteral("Printer error");
            return false;
        }
        break;
    case DrawTargetDevice:
    case DrawTargetScript:
        takeDevice(ScreenHDC);
        break;
    case DrawTargetParamFile: {
        takeDevice(ScreenHDC);
        m_paramCounter = 1;
        // A unique file in the temporary folder, never a guessable name next to the program.
        const QString folder = SystemInfo::get().tempFolder();
        m_paramFile =
            std::make_unique<QTemporaryFile>(QDir(folder).filePath(QStringLiteral("zlparamXXXXXX.tmp")));
        if (folder.isEmpty() || !m_paramFile->open()) {
            m_paramFile.reset();
            m_paramFileName.clear();
            return false;
        }
        m_paramFileName = m_paramFile->fileName();
        break;
    }
    case DrawTargetSvg:
        takeDevice(ScreenHDC);
        createSvgDocument(lWidth, lHeight);
        break;
    default:
        break;
    }

    applyDefaults();
    return result;
}

void cDraw::applyDefaults()
{
    setDrawWidth(1);
    setDrawStyle(0);
    setForeColor(Colors::Black);
    setFontTransparent(true);
    setFillColor(Colors::White);
    setFillStyle(0);
    setBackColor(Colors::White);
    setForeColor(Colors::Black);
    setFontName(QStringLiteral("Arial"));
    setFontSize(10);
    setFontBold(false);
    setFontItalic(false);
    setFontStrikethru(false);
    setFontUnderline(false);

    // Setters skip values equal to the stored ones, but a new painter starts without this
    // instance's pen, brush and font: make what is still missing so the device matches the
    // properties.
    if (!isRecorder()) {
        if (!m_hasPen)
            UpdatePen();
        flushPen();
        if (!m_hasBrush)
            UpdateBrush();
        m_textColor = qColor(m_foreColor);
        if (m_targetDC)
            m_targetDC->setBackground(QBrush(qColor(m_backColor)));
    }
    if (!m_hasFont)
        UpdateFont();
}

bool cDraw::openPainter(QPaintDevice* device)
{
    m_ownPainter = std::make_unique<QPainter>();
    if (!m_ownPainter->begin(device)) {
        m_ownPainter.reset();
        return false;
    }
    usePainter(m_ownPainter.get());
    return true;
}

void cDraw::usePainter(QPainter* painter)
{
    if (painter != m_ownPainter.get()) {
        painter->save();
        m_savedCallerState = true;
    }
    m_targetDC = painter;
    // Device drawing: shapes are not smoothed, texts follow the font's quality.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
}

bool cDraw::NewPage()
{
    if (!isPrinter() || !DstPrinter || !m_targetDC)
        return false;
    return DstPrinter->newPage();
}

void cDraw::releasePainter()
{
    if (m_targetDC && m_savedCallerState && m_targetDC != m_ownPainter.get() && m_targetDC->isActive())
        m_targetDC->restore();
    m_savedCallerState = false;
    if (m_ownPainter) {
        if (m_ownPainter->isActive())
            m_ownPainter->end();
        m_ownPainter.reset();
    }
    m_hasPen = false;
    m_hasBrush = false;
    m_hasFont = false;
    m_targetDC = nullptr;
}

QString cDraw::EndDraw(bool bSvgText)
{
    QString result;
    switch (CurrentTarget) {
    case DrawTargetMetafile:
        releasePainter(); // completes the picture
        if (m_metafileBytes)
            SafeFileWrite::replaceFile(m_metafileName, m_metafileBytes->data());
        m_metafile.reset();
        m_metafileBytes.reset();
        break;
    case DrawTargetPrinter:
        if (DstPrinter) {
            // Ending the document must not cost the settings the user chose.
            const QPageLayout::Orientation orientation = DstPrinter->pageLayout().orientation();
            const QPrinter::ColorMode colorMode = DstPrinter->colorMode();
            const int resolution = DstPrinter->resolution();
            const QPageSize pageSize = DstPrinter->pageLayout().pageSize();
            const QPrinter::PaperSource paperSource = DstPrinter->paperSource();
            releasePainter();
            DstPrinter->setPageOrientation(orientation);
            DstPrinter->setColorMode(colorMode);
            DstPrinter->setResolution(resolution);
            DstPrinter->setPageSize(pageSize);
            DstPrinter->setPaperSource(paperSource);
        }
        break;
    case DrawTargetScript:
        result = m_scriptText;
        break;
    case DrawTargetParamFile:
        if (m_paramFile) {
            m_paramFile->flush();
            if (m_paramFile->seek(0))
                result = QString::fromUtf8(m_paramFile->readAll());
            m_paramFile.reset(); // removes the file
        }
        m_paramFileName.clear();
        break;
    case DrawTargetSvg:
        if (bSvgText)
            result = docSVG.xml();
        break;
    default:
        break;
    }
    releasePainter();
    return result;
}

double cDraw::printerTwipsPerPixelX() const
{
    const int dpi = DstPrinter ? DstPrinter->logicalDpiX() : 0;
    return dpi > 0 ? 1440.0 / dpi : kDocumentTwipsPerPixel;
}

double cDraw::printerTwipsPerPixelY() const
{
    const int dpi = DstPrinter ? DstPrinter->logicalDpiY() : 0;
    return dpi > 0 ? 1440.0 / dpi : kDocumentTwipsPerPixel;
}

double cDraw::screenToPrinterWidth() const
{
    return m_screenTppX / printerTwipsPerPixelX();
}

void cDraw::setScreenTwipsPerPixel(double x, double y)
{
    if (x > 0.0)
        m_screenTppX = x;
    if (y > 0.0)
        m_screenTppY = y;
}

int cDraw::TToPX(int lTwips) const
{
    if (isPrinter())
        return roundHalfEven(lTwips / printerTwipsPerPixelX());
    return roundHalfEven(lTwips / (m_ratio * kDocumentTwipsPerPixel));
}

int cDraw::TToPY(int lTwips) const
{
    if (isPrinter())
        return roundHalfEven(lTwips / printerTwipsPerPixelY());
    return roundHalfEven(lTwips / (m_ratio * kDocumentTwipsPerPixel));
}

int cDraw::PToTX(int lPoints) const
{
    if (isPrinter())
        return roundHalfEven(printerTwipsPerPixelX() * lPoints);
    return roundHalfEven(m_screenTppX * m_ratio * lPoints);
}

int cDraw::PToTY(int lPoints) const
{
    if (isPrinter())
        return roundHalfEven(printerTwipsPerPixelY() * lPoints);
    return roundHalfEven(m_screenTppY * m_ratio * lPoints);
}

const TextMeasurer& cDraw::measurer() const
{
    return m_measurer ? *m_measurer : TextMeasurer::get();
}

std::optional<QRectF> cDraw::clipInTwips() const
{
    const QPainter* painter = TargetDC();
    if (!painter || !painter->hasClipping() || !UseTwips)
        return std::nullopt;
    const double tx = PToTX(1000) / 1000.0;
    const double ty = PToTY(1000) / 1000.0;
    const QRectF clip = painter->clipBoundingRect();
    return QRectF(clip.left() * tx, clip.top() * ty, clip.width() * tx, clip.height() * ty)
        .adjusted(-2 * tx, -2 * ty, 2 * tx, 2 * ty);
}
