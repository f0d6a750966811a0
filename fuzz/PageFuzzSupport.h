#pragma once

// What the page fuzz targets share: the offscreen application, text measured without the fonts of
// the machine, the stores' slots for comparing a page before and after, and the stop on a fault.

#include "lines/Flow.h"
#include "objects/Objects.h"
#include "platform/TextMeasurer.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

// Line texts measured without the fonts of the machine: the same every run, and no font caches.
class FixedMeasurer : public TextMeasurer
{
public:
    int width(const QFont&, const QString& text) const override { return static_cast<int>(text.size()) * 7; }
    int height(const QFont&, const QString&) const override { return 13; }
};

// The application the stores need, offscreen, for the whole run.
inline void startOffscreenApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
}

[[noreturn]] inline void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

inline std::vector<ObjectRecord> objectSlots(const Objects& objects)
{
    std::vector<ObjectRecord> out;
    for (int i = 0; i < objects.SlotCount(); ++i)
        out.push_back(objects.Slot(i));
    return out;
}

inline std::vector<FlowLine> lineSlots(const Flow& flow)
{
    std::vector<FlowLine> out;
    for (int i = 0; i < flow.SlotCount(); ++i)
        out.push_back(flow.Line(i));
    return out;
}

// A line on the page, shown or hidden, rather than a free slot.
inline bool liveLine(const FlowLine& l)
{
    return l.Status == LineStatus::Shown || l.Status == LineStatus::Hidden;
}
