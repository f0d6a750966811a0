#pragma once

#include "objects/ObjectTypes.h"

#include <QLineF>
#include <QList>
#include <QPoint>
#include <QRect>
#include <array>
#include <functional>

// Where the control's screen furniture stands and whether it shows, in page twips: the eight
// sizing handles, the corner marks of every selection entry, the four bars of the sizing frame,
// the rubber band and the line tool's preview. The widget draws from here; tests read it.
class SelectionVisuals
{
public:
    static constexpr int HandleCount = 8;

    SelectionVisuals();

    // Handles, numbered clockwise from the top-left corner; shown and hidden together.
    QPoint handlePos(int k) const { return m_handles[k]; }
    QRect handleRect(int k) const;
    void setHandleLeft(int k, int left);
    void setHandleTop(int k, int top);
    bool handlesShown() const { return m_handlesShown; }
    void setHandlesShown(bool shown);
    bool fixedLook() const { return m_fixedLook; }
    void setFixedLook(bool fixed);

    // Corner marks: one set of four per selection entry (0 top-left, 1 top-right, 2 bottom-right,
    // 3 bottom-left). Set 0 always exists.
    int markSetCount() const { return m_marks.size(); }
    void addMarkSet();
    void removeMarkSetsFrom(int first);
    QRect markRect(int set, int corner) const;
    void setMarkPos(int set, int corner, QPoint topLeft);
    bool marksShown(int set) const;
    void setMarksShown(int set, bool shown);

    // Sizing frame: bar 0 top, 1 right, 2 bottom, 3 left.
    ObjectPos bar(int i) const { return m_bars[i]; }
    void setBar(int i, const ObjectPos& bar);
    bool barsShown() const { return m_barsShown; }
    void setBarsShown(bool shown);

    // Rubber band: line 0 top, 1 right, 2 bottom, 3 left.
    QLineF bandLine(int i) const { return m_band[i]; }
    void setBandLine(int i, const QLineF& line);
    bool bandShown() const { return m_bandShown; }
    void setBandShown(bool shown);

    QLineF previewLine() const { return m_preview; }
    void setPreviewLine(const QLineF& line);
    bool previewShown() const { return m_previewShown; }
    void setPreviewShown(bool shown);

    // Told which page area (twips) needs repainting, and that the handles moved or changed look.
    // Inside an operation (see Operation) both are held back and told once, when it ends.
    std::function<void(const QRect&)> areaChanged;
    std::function<void()> handlesChanged;

    // Collects the changes of one operation of the control: a selection of thousands of objects
    // changes thousands of marks, and one repaint of their joint area costs far less than one
    // request each. Operations nest; the outermost one reports.
    class Operation
    {
    public:
        explicit Operation(SelectionVisuals& visuals) : m_visuals(visuals) { ++m_visuals.m_depth; }
        ~Operation();
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;

    private:
        SelectionVisuals& m_visuals;
    };

private:
    struct MarkSet
    {
        std::array<QPoint, 4> corners;
        bool shown = false;
    };

    void dirty(const QRect& area);
    void dirtyLine(const QLineF& line);
    void handlesDirty(const QRect& area);
    QRect allHandlesArea() const;
    QRect markSetArea(const MarkSet& set) const;
    void report();

    std::array<QPoint, HandleCount> m_handles{};
    bool m_handlesShown = false;
    bool m_fixedLook = false;
    QList<MarkSet> m_marks;
    std::array<ObjectPos, 4> m_bars{};
    bool m_barsShown = false;
    std::array<QLineF, 4> m_band{};
    bool m_bandShown = false;
    QLineF m_preview;
    bool m_previewShown = false;

    int m_depth = 0;
    QRect m_pendingArea;
    bool m_pendingHandles = false;
};
