#pragma once

#include "DeviceContext.h"
#include "TextSink.h"
#include "base/Colors.h"
#include "base/GeneralFunctions.h"
#include "platform/UntrustedLinks.h"
#include "xml/XmlDocument.h"

#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QPainter;
class QPrinter;
class QBuffer;
class QSvgGenerator;
class QTemporaryFile;
class TextMeasurer;

// What a drawing is made on; the value given to BeginDraw.
enum DrawTarget : int {
    DrawTargetMetafile = 1,  // a vector picture file (SVG on this platform)
    DrawTargetPrinter = 2,   // DstPrinter
    DrawTargetDevice = 3,    // any paint device: off-screen image, widget, print preview
    DrawTargetScript = 4,    // script text returned by EndDraw
    DrawTargetParamFile = 5, // applet parameter lines returned by EndDraw
    DrawTargetSvg = 6,       // docSVG
};

// The one drawing layer. A caller sets the public variables it needs, calls BeginDraw with a
// target, draws in twips and ends with EndDraw. Pens, brushes and fonts follow the drawing
// properties and are made anew whenever one of them changes, so every operation simply uses what
// the painter holds. Shapes keep the rules of device rectangles: the right and bottom edges are
// excluded, dash styles apply only to one-pixel pens.
class cDraw : private TextSink
{
public:
    cDraw();
    ~cDraw() override;
    cDraw(const cDraw&) = delete;
    cDraw& operator=(const cDraw&) = delete;

    // Public variables.
    QPrinter* DstPrinter = nullptr;           // the printer of target 2; set before BeginDraw
    XmlDocument docSVG;                       // the document of target 6; kept after EndDraw
    bool bDrawScreenTipsAndShortcuts = false; // draw connector-start handles and link markers
    QString DefaultTargetFrame;               // the page's default target frame for web links
    bool EnableAntialiasing = true;           // fonts are made antialiased
    bool UseTwips = true;                     // coordinates are twips, else target pixels
    int CurrentTarget = 0;
    int CurrentSubTarget = 0;
    // The encoding part of the SVG declaration, from the program's options.
    QString XmlEncoding = QStringLiteral("encoding=\"UTF-16\"");
    // How following a link is decided, asked with the link as its page holds it: its address and
    // whether it opens or runs its target. Unset, every link is an anchor to its address as
    // stored. Set (a page that is not trusted), a link is an anchor only where its decision opens
    // without a question, and then to the absolute address that decision judged; the others are
    // drawn without an anchor.
    std::function<UntrustedLinks::Decision(const QString& sAddress, bool bOpen, bool bRun)> LinkDecision;

    // Lifecycle. ScreenHDC is the device of targets 3 to 6 (target 6 may go without one);
    // sMetaFileName, lWidth, lHeight and hWnd serve target 1, lWidth and lHeight target 6.
    // Throws ZlError 0x80040065 for target 2 without DstPrinter. False when the printer does not
    // start or the parameter file cannot be made; EndDraw is still to be called then.
    bool BeginDraw(int Target, int SubTarget, DeviceContext ScreenHDC, const QString& sMetaFileName,
                   int lWidth, int lHeight, QPaintDevice* hWnd, double Ratio);
    bool NewPage();
    // The text of targets 4, 5 and 6; bSvgText false spares writing the SVG document out as text
    // when its caller takes docSVG as it is.
    QString EndDraw(bool bSvgText = true);

    // Units.
    int TToPX(int lTwips) const;
    int TToPY(int lTwips) const;
    int PToTX(int lPoints) const;
    int PToTY(int lPoints) const;

    // Drawing properties. Pen widths are screen pixels on every target, the printer included.
    int DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(int vNewValue);
    int DrawStyle() const { return m_drawStyle; }
    void setDrawStyle(int vNewValue);
    ColorValue ForeColor() const { return m_foreColor; }
    void setForeColor(ColorValue vNewValue);
    ColorValue BackColor() const { return m_backColor; }
    void setBackColor(ColorValue vNewValue);
    ColorValue FillColor() const { return m_fillColor; }
    void setFillColor(ColorValue vNewValue);
    int FillStyle() const { return m_fillStyle; }
    void setFillStyle(int vNewValue);
    bool FontTransparent() const { return m_fontTransparent; }
    void setFontTransparent(bool vNewValue);
    QString FontName() const { return m_fontName; }
    void setFontName(const QString& vNewValue);
    int FontSize() const { return m_fontSize; }
    void setFontSize(int vNewValue);
    bool FontBold() const { return m_fontBold; }
    void setFontBold(bool vNewValue);
    bool FontItalic() const { return m_fontItalic; }
    void setFontItalic(bool vNewValue);
    bool FontUnderline() const { return m_fontUnderline; }
    void setFontUnderline(bool vNewValue);
    bool FontStrikethru() const { return m_fontStrikethru; }
    void setFontStrikethru(bool vNewValue);

    void SetFontProperties(bool bFontBold, bool bFontItalic, const QString& sFontName, int lFontSize,
                           bool bFontStrikethru, bool bFontUnderline);
    void SetDrawProperties(int lDrawStyle, ColorValue lForeColor, int lDrawWidth);

    static int GetRedByte(ColorValue color);
    static int GetGreenByte(ColorValue color);
    static int GetBlueByte(ColorValue color);
    // Byte n (1 red, 2 green, 3 blue); -1 for another n or a colour outside 0 to 0xFFFFFF.
    static int GetColorByte(ColorValue color, int n);

    // Shapes and screen aids.
    void Rectangle(int X1, int Y1, int X2, int Y2, bool bLink = false);
    void Ellipse(int X1, int Y1, int X2, int Y2, bool bLink = false);
    void RoundRect(int X1, int Y1, int X2, int Y2, bool bLink = false);
    void LineFromTo(int X1, int Y1, int X2, int Y2);
    void SetPixel(int X1, int Y1);
    void FlowStart(int X1, int Y1, int X2, int Y2);
    void DrawLinkMarker(int X1, int Y1, int X2, int Y2);

    // Texts.
    void TextOut(int X1, int Y1, const QString& sText, bool bLink = false);
    int TextWidth(const QString& sText);
    int TextHeight(const QString& sText);
    static bool ChopText(const QString& sText, QStringList& outsChopText);
    void PrintTextToCoordinates(const QString& sText, int textPos_Left, int textPos_Top, int textPos_Width,
                                int lObjectBottom, int Alignment, bool bLink, bool AlignTop);
    void PrintSingleWord(int lLeft, int lTop, int lWidth, const QString& sText, int Align, bool bLink);

    // The icon of a link's target, 32 screen pixels square, centred on the box with its top at the
    // box's top edge.
    void DrawFileIcon(const QString& strEXEName, int X1, int Y1, int X2, int Y2, bool bBrokenLink,
                      bool bIsFolder, bool bIsWeb);

    // Links: on the SVG target an anchor holding the icon and the object's elements drawn with the
    // link flag since the last link; a line of the parameter file on target 5; nothing elsewhere.
    // bOpen and bRun say what following the link does, for LinkDecision.
    void CreateLink(int X1, int Y1, int X2, int Y2, const QString& sAddress, const QString& sDescription,
                    bool bChangeExtension, bool bDrawIcon, const QString& sTargetFrame, int TargetFrameAction,
                    bool bOpen = true, bool bRun = false);

    // The SVG element builders (pixels). An element made with the link flag waits for the next
    // link; every other one is appended to the document root. Each returns the element it made
    // (a null node for a waiting one).
    XmlNode GenerateSVGText(int x, int y, const QString& sText, ColorValue lFillColor, double dFontSize,
                            const QString& sFontFamily, bool bBold, bool bUnderline, bool bItalic, bool bLink,
                            bool bStrikethru = false);
    XmlNode GenerateSVGLine(int x1, int y1, int x2, int y2, ColorValue lStrokeColor, int lStrokeWidth,
                            int lPenStyle);
    XmlNode GenerateSVGBasicShape(int eShape, int x, int y, int width, int height, ColorValue lFillColor,
                                  ColorValue lStrokeColor, int lStrokeWidth, int lPenStyle, int lRound,
                                  bool bLink);
    // The anchor holding the link's icon and elements; with no address they go to the root
    // without one, and the result is null.
    XmlNode GenerateSVGLink(int x1, int y1, int x2, int y2, const QString& sAddress,
                            const QString& sDescription, int iLinkTargetType, const QString& sTargetFrame,
                            int TargetFrameAction);

    // The painter of the current drawing (none between drawings and on targets without a device).
    QPainter* TargetDC() const
    {
        flushPen();
        return m_targetDC;
    }
    // The painter's clip in twips, two pixels larger for the rounding of twips to pixels; none
    // without a painter clip or when drawing in pixels. Painting skips what lies outside it.
    std::optional<QRectF> clipInTwips() const;
    // The error a printer reported while its document started.
    long LastErrorNumber() const { return m_lastErrorNumber; }
    QString LastErrorDescription() const { return m_lastErrorDescription; }
    // The full name of the parameter file while target 5 draws.
    QString ParamFileName() const { return m_paramFileName; }

    // The screen whose twips per pixel scale fonts, pen widths on paper and measured texts; 15
    // (96 pixels per inch) unless a caller says otherwise. Qt scales the drawing to the display.
    void setScreenTwipsPerPixel(double x, double y);
    double ScreenTwipsPerPixelX() const { return m_screenTppX; }
    double ScreenTwipsPerPixelY() const { return m_screenTppY; }
    // Texts are measured with this measurer; null means the process-wide one.
    void setTextMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }
    const TextMeasurer* textMeasurer() const { return m_measurer; }
    // The current font as made for the device.
    QFont CurrentFont() const { return m_font; }

    // The frame of a picture in hundredths of a millimetre, for a device of the given size in
    // pixels and millimetres (each axis a whole number of hundredths per pixel).
    static QSize metafileFrame(const QSize& devicePixels, const QSize& deviceMillimetres,
                               const QSize& picturePixels);

private:
    bool isPrinter() const { return CurrentTarget == DrawTargetPrinter; }
    bool isScript() const { return CurrentTarget == DrawTargetScript; }
    bool isParamFile() const { return CurrentTarget == DrawTargetParamFile; }
    bool isRecorder() const { return isScript() || isParamFile(); }
    double printerTwipsPerPixelX() const;
    double printerTwipsPerPixelY() const;
    double screenToPrinterWidth() const;

    bool openPainter(QPaintDevice* device);
    void usePainter(QPainter* painter);
    // Gives a caller's painter its saved state back and ends a painter of this instance's own.
    void releasePainter();
    void applyDefaults();
    void UpdatePen();
    void UpdateBrush();
    void UpdateFont();
    QColor qColor(ColorValue c) const;

    // Target 4 and 5 lines.
    void addScriptLine(const QString& call, const QStringList& args);
    void addParamLine(const QString& code, const QStringList& args);
    static QStringList colorArgs(ColorValue c, bool leadingBlank);

    // Device shapes in target pixels, right and bottom edges excluded.
    enum class Shape { Rect, Ellipse, RoundRect };
    void deviceShape(Shape shape, int l, int t, int r, int b, int cornerW = 0, int cornerH = 0);
    // Gives the painter the pen of the current properties if they changed since.
    void flushPen() const;
    void deviceLine(int x1, int y1, int x2, int y2);
    void deviceText(int x, int y, const QString& text);
    void basicShape(Shape shape, int X1, int Y1, int X2, int Y2, bool bLink);

    // The SVG writer's entry points: each operation of target 6 arrives here in pixels.
    void svgShape(int eShape, int x, int y, int width, int height, int lRound, bool bLink);
    void svgLine(int x1, int y1, int x2, int y2);
    void svgText(int x, int y, const QString& text, bool bLink);
    void createSvgDocument(int width, int height);
    // Where a new element goes: the root, or the elements waiting for the next link.
    XmlNode svgParent(bool bLink);
    void svgLineInto(XmlNode parent, int x1, int y1, int x2, int y2, ColorValue stroke, int width, int style);
    void svgShapeInto(XmlNode parent, int eShape, int x, int y, int width, int height, ColorValue fill,
                      ColorValue stroke, int strokeWidth, int style, int lRound);
    QString linkTargetFrame(const QString& sTargetFrame, int TargetFrameAction) const;

    // TextSink
    int textWidth(const QString& text) override { return TextWidth(text); }
    int textHeight(const QString& text) override { return TextHeight(text); }
    void textOut(int x, int y, const QString& text, bool bLink) override { TextOut(x, y, text, bLink); }

    const TextMeasurer& measurer() const;

    // Private state.
    QString m_scriptText;
    std::vector<XmlNode> m_linkElements;
    XmlDocument m_linkParking; // holds the elements of m_linkElements until their link takes them
    int m_paramCounter = 0;
    int m_drawWidth = 0;
    int m_drawStyle = 0;
    ColorValue m_foreColor = 0;
    ColorValue m_backColor = 0;
    ColorValue m_fillColor = 0;
    int m_fillStyle = 0;
    bool m_fontTransparent = false;
    QString m_fontName;
    bool m_fontBold = false;
    int m_fontSize = 0;
    bool m_fontItalic = false;
    bool m_fontUnderline = false;
    bool m_fontStrikethru = false;
    QString m_paramFileName;
    QPainter* m_targetDC = nullptr;
    double m_ratio = 1.0;
    bool m_hasPen = false;
    // The pen properties changed since the painter's pen was last made: it is made before the next
    // drawing that strokes, so the many changes between two shapes make one pen.
    mutable bool m_penStale = false;
    bool m_hasBrush = false;
    bool m_hasFont = false;
    QFont m_font;
    QColor m_textColor = Qt::black;

    // The painter this instance opened, or a caller's painter whose state it saved.
    std::unique_ptr<QPainter> m_ownPainter;
    bool m_savedCallerState = false;
    std::unique_ptr<QSvgGenerator> m_metafile;
    // The picture collects here; the file is replaced only once it is complete.
    std::unique_ptr<QBuffer> m_metafileBytes;
    QString m_metafileName;
    std::unique_ptr<QTemporaryFile> m_paramFile;

    long m_lastErrorNumber = 0;
    QString m_lastErrorDescription;
    double m_screenTppX = GeneralFunctions::kDocumentTwipsPerPixel;
    double m_screenTppY = GeneralFunctions::kDocumentTwipsPerPixel;
    const TextMeasurer* m_measurer = nullptr;
};
