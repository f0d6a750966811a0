#pragma once

#include "lines/Flow.h"
#include "support/FixedWidthTextMeasurer.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

// Records every event of the lines control as one line of text, and lets a test answer or call
// back from a handler.
class RecordingFlowHost : public FlowEvents
{
public:
    QStringList events;
    std::function<void(int, int&, int&)> onLineClicked;
    std::function<void(std::vector<std::int32_t>&, std::vector<QString>&, std::vector<double>&)>
        onUserLineData;
    std::vector<std::int32_t> connectionIds, srcTypes, srcIndexes, dstTypes, dstIndexes;

    void EnableMenus(int lSelection, int lUndoStatus, const QString& sUndoText) override
    {
        events << QStringLiteral("EnableMenus %1 %2 %3").arg(lSelection).arg(lUndoStatus).arg(sUndoText);
    }
    void LineClicked(int id, int& Button, int& Shift) override
    {
        events << QStringLiteral("LineClicked %1 %2 %3").arg(id).arg(Button).arg(Shift);
        if (onLineClicked)
            onLineClicked(id, Button, Shift);
    }
    void LineDoubleClicked(int id) override { events << QStringLiteral("LineDoubleClicked %1").arg(id); }
    void UserLineData(int id, std::vector<std::int32_t>& l, std::vector<QString>& s,
                      std::vector<double>& d) override
    {
        events << QStringLiteral("UserLineData %1").arg(id);
        if (onUserLineData)
            onUserLineData(l, s, d);
    }
    void Connections(std::vector<std::int32_t>& ids, int UserLineID, std::vector<std::int32_t>& st,
                     std::vector<std::int32_t>& si, std::vector<std::int32_t>& dt,
                     std::vector<std::int32_t>& di) override
    {
        events << QStringLiteral("Connections %1").arg(UserLineID);
        connectionIds = ids;
        srcTypes = st;
        srcIndexes = si;
        dstTypes = dt;
        dstIndexes = di;
    }
};

// An object of the page as the host hands it over: its ID is its slot index.
inline ObjectRef obj(int id, int left, int top, int width = 1425, int height = 630,
                     int type = ObjectKind::Rectangle)
{
    ObjectRef r;
    r.Bs.ID = id;
    r.Bs.Index = id;
    r.Bs.ObjectType = type;
    r.Bs.Attributes = ObjectAttributeFlags::Shape;
    r.Pos = {left, top, width, height};
    return r;
}

// The same object as a page document's live record.
inline ObjectRecord readObject(int id, int left, int top)
{
    ObjectRecord r;
    r.State = SlotState::Live;
    r.Obj = obj(id, left, top);
    return r;
}

// A control on a 30000 x 18000 twip plane whose texts measure 8 pixels a character and 13 a line
// (a five-letter text is 600 x 195 twips).
class FlowTest : public ::testing::Test
{
protected:
    FixedWidthTextMeasurer measurer{8, 13};
    RecordingFlowHost host;
    Flow flow;

    void SetUp() override
    {
        flow.setTextMeasurer(&measurer);
        flow.setEvents(&host);
        flow.Init(30000, 18000);
    }
    // A line drawn with the current defaults; returns the slot it took.
    int draw(const ObjectRef& a, const ObjectRef& b, bool select = false)
    {
        std::vector<int> before;
        for (int i = 0; i < flow.SlotCount(); ++i)
            before.push_back(flow.Line(i).Status);
        flow.DrawLine(321, a, b, select);
        for (int i = 0; i < flow.SlotCount() - 1; ++i) {
            const bool wasLine = i < static_cast<int>(before.size()) - 1 &&
                                 (before[i] == LineStatus::Shown || before[i] == LineStatus::Hidden);
            const int now = flow.Line(i).Status;
            if (!wasLine && (now == LineStatus::Shown || now == LineStatus::Hidden))
                return i;
        }
        return -1;
    }
};
