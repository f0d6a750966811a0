#pragma once

#include "FlowEvents.h"
#include "FlowTypes.h"
#include "LineDefaultStyle.h"

#include "base/GeneralFunctions.h"
#include "objects/ObjectTypes.h"
#include "xml/XmlDocument.h"

#include <QFont>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class cDraw;
class PropertyBag;
class TextMeasurer;

// The connector lines of the open page, as a control lying over the drawing plane. A line joins
// two objects of the object store and is a record in a slot; its identity is the slot index, and
// the last slot is always a spare one. Beside the records the control keeps each line's measured
// label, text frame and arrow strokes. On screen the control shows nothing but the markers of the
// selected lines; mouse input elsewhere passes through to what lies beneath. Everything is in page
// twips; the host tells the control about objects through ObjectRef values only.
class Flow : public QWidget
{
    Q_OBJECT

public:
    explicit Flow(QWidget* parent = nullptr);
    ~Flow() override;

    void setEvents(FlowEvents* host) { m_host = host; }

    // The store.
    int Init(int select_width, int select_height);
    void Reset();
    int DrawLine(int UserLineID, const ObjectRef& srcObj, const ObjectRef& dstObj, bool bSelectLine = false,
                 bool bGenerateGuid = false);
    bool DeleteLine(int InternalLineID);
    int ObjectDeleted(const std::vector<ObjectRef>& Obj, int lNumberOfData);
    int ObjectMovedOrResized(const std::vector<ObjectRef>& Obj, int lNumberOfData);
    void UndoOff();
    void Undo();
    int GetNumberOfConnections(int Object_type, int Object_index, int which_connections) const;
    int GetConnections(int Object_type, int Object_index, int which_connections);
    int GetNumberOfLines() const;
    void SetLineText(int InternalLineID, const QString& NewText);
    QString GetLineText(int InternalLineID) const;
    bool modified = false;

    // Per-line user data; indexes outside the arrays read as zero or empty and write nothing.
    void SetLongUserLineData(int InternalLineID, int Index, std::int32_t LongData);
    void SetDoubleUserLineData(int InternalLineID, int Index, double DoubleData);
    void SetStringUserLineData(int InternalLineID, int Index, const QString& StringData);
    std::int32_t GetLongUserLineData(int InternalLineID, int Index) const;
    double GetDoubleUserLineData(int InternalLineID, int Index) const;
    QString GetStringUserLineData(int InternalLineID, int Index) const;
    void SetUserLineData(int InternalLineID, const std::vector<std::int32_t>& LongUserData,
                         const std::vector<QString>& StringUserData,
                         const std::vector<double>& DoubleUserData);
    void GetUserLineData(int InternalLineID);

    // Picking and the selection of lines.
    bool PlaneClick(int& Button, int& Shift, float& x, float& Y);
    void PlaneDblClick(float& x, float& Y);
    // The pop-up menu of a right-button hit has closed. It took the rest of that click, so the miss
    // kept for it is dropped: the next test is the user's next click.
    void popupMenuClosed();
    void LineClickOperations(int InternalIndex, int Button, bool bDoubleClickCheck);
    void ClearSelectedLines(bool bSendMenuEvents = false);
    void DeleteSelectedLines();
    int GetNumberOfSelectedLines() const { return static_cast<int>(m_selected.size()); }
    // The selected slots in the order they were selected; the markers show exactly these.
    const std::vector<int>& SelectedLines() const { return m_selected; }

    // Painting through the drawing layer on whatever target the caller has begun.
    void PrintLines(cDraw& DstPicObj, bool OnlySelected, const std::vector<ObjectRef>& SelectedObj,
                    int modX = 0, int modY = 0);
    // The lines in slots from..to-1 as a full pass paints them; two calls over adjoining ranges
    // paint what one pass over both paints.
    void printLineSlots(cDraw& d, int from, int to);
    // The page rectangle (twips) holding everything the line's painting may touch.
    QRectF paintedBox(int index) const;

    // Line and LineDefaults elements.
    void GenerateXMLLineDefaultsAndLines(XmlDocument& doc, XmlNode element1, bool GenerateDefaults = false,
                                         bool bGenerateGuids = false);
    int GenerateXMLLinesFromStructure(XmlDocument& doc, XmlNode element1,
                                      const std::vector<FlowLine>& fullLineData) const;
    int ParseXMLLinesToStructure(XmlDocument& doc, XmlNode eLines, std::vector<FlowLine>& fullLineData) const;
    // The same for the Line elements a page reader has already picked out, in their order.
    int ParseXMLLinesToStructure(const std::vector<XmlNode>& lineElements,
                                 std::vector<FlowLine>& fullLineData) const;
    int ParseXMLLineDefaults(XmlDocument& doc, XmlNode eLineDefaults);

    // Copy, paste and duplicate with the objects the lines join.
    int GetFullCopyOfSelectedData(const std::vector<ObjectRef>& SelectedObj,
                                  std::vector<FlowLine>& out_linedata) const;
    // With objects given, each line end is matched to one of them and a line with an end that
    // matches none is not made. Without objects, the ends are taken as already attached.
    void PasteData(std::vector<FlowLine> PasteLineData, const std::vector<ObjectRecord>& old_FullObj,
                   const std::vector<ObjectRef>& new_Obj);
    int Duplicate(const std::vector<ObjectRef>& oldObj, const std::vector<ObjectRef>& newObj,
                  bool bGenerateGuids);

    // The default line style, persisted under the property names.
    int LineBorderWidth() const { return m_defaults.LineBorderWidth; }
    void setLineBorderWidth(int New_LineBorderWidth);
    ColorValue LineBorderColor() const { return m_defaults.LineBorderColor; }
    void setLineBorderColor(ColorValue New_LineBorderColor);
    int LineBorderStyle() const { return m_defaults.LineBorderStyle; }
    void setLineBorderStyle(int New_LineBorderStyle);
    int lineTextStyle() const { return m_defaults.lineTextStyle; }
    void setLineTextStyle(int New_LineTextStyle);
    ColorValue lineTextForeColor() const { return m_defaults.lineTextForeColor; }
    void setLineTextForeColor(ColorValue New_LineTextForeColor);
    ColorValue lineTextBackColor() const { return m_defaults.lineTextBackColor; }
    void setLineTextBackColor(ColorValue New_LineTextBackColor);
    int lineTextPosition() const { return m_defaults.lineTextPosition; }
    void setLineTextPosition(int New_LineTextBackPosition);
    int LineArrowSource() const { return m_defaults.LineArrowSource; }
    void setLineArrowSource(int New_LineArrowSource);
    int LineArrowDest() const { return m_defaults.LineArrowDest; }
    void setLineArrowDest(int New_LineArrowDest);
    int LineTextFillStyle() const { return m_defaults.LineTextFillStyle; }
    void setLineTextFillStyle(int New_LineTextFillStyle);
    std::int32_t DrawPlane() const { return m_defaults.DrawPlane; }
    void setDrawPlane(std::int32_t New_DrawPlane);
    bool KeyControlDown() const { return m_defaults.KeyControlDown; }
    void setKeyControlDown(bool New_KeyControlDown);
    const LineDefaultStyle& defaultStyle() const { return m_defaults; }

    void UseDefaultsForSelectedLines();
    void UseLineAsDefaultsForOtherLines();
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    // Recomputing one line after its style changed (the line style window); the text is placed
    // first, as there.
    void RecalculateLine(int InternalLineID);

    // The slots and their per-line arrays, for painting hosts, the style window and tests.
    int SlotCount() const { return static_cast<int>(m_lines.size()); }
    const FlowLine& Line(int index) const { return m_lines.at(static_cast<size_t>(index)); }
    int LabelCount() const { return static_cast<int>(m_labels.size()); }
    const LineTextLabel& Label(int index) const { return m_labels.at(static_cast<size_t>(index)); }
    const LineTextFrame& Frame(int index) const { return m_frames.at(static_cast<size_t>(index)); }
    const LineStrokes& Strokes(int index) const { return m_strokes.at(static_cast<size_t>(index)); }
    bool undoAvailable() const { return m_undo; }
    bool isInitialised() const { return m_initialised; }

    // The screen the control measures its pick tolerance and text boxes with (15 by default).
    void setScreenTwipsPerPixel(double x, double y);
    double screenTwipsPerPixelX() const { return m_tppX; }
    // Line texts are measured with this measurer; null means the process-wide one.
    void setTextMeasurer(const TextMeasurer* measurer) { m_measurer = measurer; }
    // Seconds since midnight; the real clock unless a test installs its own.
    void setClock(std::function<double()> clock);

    // The marker of a selected line, in the control's pixels.
    struct Marker
    {
        int line = -1;
        QLine pixels;
        int BorderWidth = 0; // pixels
    };
    std::vector<Marker> markers() const;
    static constexpr ColorValue MarkerColor = 0x00C000;

signals:
    // A persisted property changed; the host stores the control's properties again.
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    FlowEvents& host() { return m_host ? *m_host : m_noHost; }
    FlowLine& lineAt(int index);
    bool isLineSlot(int index) const { return index >= 0 && index < SlotCount() - 1; }
    int lineSlotCount() const { return SlotCount() - 1; }

    // Slots and commits.
    int AllocateLineSlot();
    // A slot at or above `index` may have become free for reuse.
    void slotMayBeFree(int index) { m_reuseFrom = std::min(m_reuseFrom, index); }
    // The slot is in the changing state until the next commit.
    void markChanging(int index);
    void CommitChangedLines();
    void NotifyLineChanged(int, bool) {}
    void SetLineBorder(int index, int style, int width, ColorValue color);
    void setCentres(FlowLine& l);
    void freeDeletedLines();
    void AddLineFromRecord(FlowLine&& r);

    // Geometry.
    void CalculateLineGeometry(int index);
    void PlaceLineText(int index, int mode);
    void measureText(const QString& text, int& width, int& height) const;
    QFont labelFont() const;
    const std::vector<int>& linesAtObject(std::int32_t id);

    // Picking.
    int HitTestLines(int Button, int Shift, float x, float y, bool doubleClick);
    double now() const;
    bool selectionContains(int index) const;
    void selectionChanged();
    int markerAt(const QPoint& pos) const;

    // Painting.
    void PrintLineSegment(cDraw& d, int x1, int y1, int x2, int y2, int width, ColorValue color, int style);
    void PrintLineText(cDraw& d, int position, const QString& text, int x, int y, ColorValue textColor,
                       ColorValue backColor, std::int32_t fillStyle, bool bold, bool italic,
                       const QString& fontName, int fontSize, int frameLeft, int frameTop, int frameWidth,
                       int frameHeight);
    int GetLinesBetweenObjects(const std::vector<ObjectRef>& SelectedObj, std::vector<int>& list) const;
    static std::optional<QRectF> clipInTwips(const cDraw& d);
    bool outsideClip(const QRectF& clip, int index, long long ox, long long oy) const;
    QRectF lineBox(int index, long long ox, long long oy) const;
    void printLines(cDraw& d, const std::vector<int>* only, int from, int to, int modX, int modY);

    void SetDefaultLineStyle();

    FlowEvents* m_host = nullptr;
    FlowEvents m_noHost;
    std::vector<FlowLine> m_lines;
    std::vector<LineTextLabel> m_labels;
    std::vector<LineTextFrame> m_frames;
    std::vector<LineStrokes> m_strokes;
    bool m_undo = false;
    bool m_initialised = false;
    LineDefaultStyle m_defaults;
    std::vector<int> m_selected;
    double m_lastClickTime = 0;
    QPointF m_lastRelease;
    int m_lastHitButton = 0;
    int m_colorPreview = 1;
    double m_tppX = GeneralFunctions::kDocumentTwipsPerPixel;
    double m_tppY = GeneralFunctions::kDocumentTwipsPerPixel;
    const TextMeasurer* m_measurer = nullptr;
    std::function<double()> m_clock;
    // Which line slots end at an object, by the object's ID; rebuilt after ends change.
    std::unordered_map<std::int32_t, std::vector<int>> m_byObject;
    bool m_byObjectValid = false;
    std::vector<int> m_touched;
    // No slot below this one can be reused, so a new line looks for a slot from here on; keeps
    // adding many lines linear while the first free slot still wins.
    int m_reuseFrom = 0;
    // The slots put into the changing state since the last commit.
    std::vector<int> m_changing;
    // While lines are added in bulk: the label font made once and the size of an empty text
    // measured once, as neither the measurer nor the screen changes within one such call.
    struct BulkMeasure
    {
        QFont font;
        bool hasEmpty = false;
        int emptyWidth = 0;
        int emptyHeight = 0;
    };
    mutable std::optional<BulkMeasure> m_bulk;

public:
    // The line style window's colour-preview box, remembered for the life of the control.
    int colorPreview() const { return m_colorPreview; }
    void setColorPreview(int value) { m_colorPreview = value; }

    // The line style window (FlowStyleWindow.cpp): the one selected line, all selected lines or,
    // with bShowLineDefaults, the default style. mainwin is the dialog's parent and the window it
    // stays inside; without it the screen stands in. True when a confirmed dialog changed something.
    bool ShowLineStyleWindow(bool bShowLineDefaults, bool bBrowserMode, float mainwin_left, float mainwin_top,
                             const QString& sAddStr = QString(), bool bEnableCustomXML = false,
                             QWidget* mainwin = nullptr);

private:
    bool RunLineStyleDialog(int mode, const std::vector<int>& lines, bool bBrowserMode, float mainwin_left,
                            float mainwin_top, const QString& sAddStr, bool bEnableCustomXML,
                            QWidget* mainwin);
};
