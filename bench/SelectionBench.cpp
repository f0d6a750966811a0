// The shown selection control at 100, 1,000 and 10,000 objects: Shift-selecting them one by one
// and moving them all, each followed by the one repaint the window makes of it. The bare baseline
// does the least the same work needs with plain Qt: the entries in a vector with a hash from slot
// to entry, their rectangles moved, and one QWidget::update of their joint area, painted.

#include "selection/Select.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 100;
constexpr int kPitch = 450;  // twips between objects
constexpr int kSide = 300;   // twips, an object's width and height
constexpr int kOrigin = 600; // twips, well inside the legal area
constexpr int kPlane = kOrigin * 2 + kColumns * kPitch;

ObjectRef makeObject(int index)
{
    ObjectRef o;
    o.Bs.ID = index + 1;
    o.Bs.ObjectType = ObjectKind::Rectangle;
    o.Bs.Index = index;
    o.Bs.Attributes = ObjectAttributeFlags::Shape | ObjectAttributeFlags::Resizable;
    o.Pos = {kOrigin + (index % kColumns) * kPitch, kOrigin + (index / kColumns) * kPitch, kSide, kSide};
    return o;
}

std::vector<ObjectRef> makePage(int n)
{
    std::vector<ObjectRef> page;
    page.reserve(n);
    for (int i = 0; i < n; ++i)
        page.push_back(makeObject(i));
    return page;
}

// The drawing plane with the control over it, shown on the offscreen platform.
struct ShownSelect
{
    QWidget plane;
    Select* select;

    ShownSelect()
    {
        plane.resize(kPlane / 15, kPlane / 15);
        select = new Select(&plane);
        select->InitProperties();
        select->Init(kPlane, kPlane);
        plane.show();
        QApplication::processEvents();
    }
};

// What a plain widget pays to show the same marks: every rectangle drawn in one paint.
class PlainMarks : public QWidget
{
public:
    std::vector<QRect> marks;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        const QRect dirty = event->rect();
        for (const QRect& r : marks) {
            if (r.intersects(dirty))
                p.fillRect(r, Qt::white);
        }
    }
};

QRect pixels(const ObjectPos& p)
{
    return QRect(p.Left / 15, p.Top / 15, p.Width / 15, p.Height / 15);
}

void selectAll(Select& select, const std::vector<ObjectRef>& page)
{
    bool add = false;
    for (const ObjectRef& o : page) {
        select.SelectObject(add, o);
        add = true;
    }
    select.SelectObjectEnd();
}

// The window's one repaint after an operation, timed only in the painted runs.
void repaint(benchmark::State& state)
{
    if (state.range(1)) {
        QApplication::processEvents();
        return;
    }
    state.PauseTiming();
    QApplication::processEvents();
    state.ResumeTiming();
}

void perObject(benchmark::State& state, int n)
{
    state.counters["per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SelectShiftOneByOne(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto page = makePage(n);
    ShownSelect shown;
    for (auto _ : state) {
        shown.select->ClearSelectedObjects();
        selectAll(*shown.select, page);
        repaint(state);
    }
    perObject(state, n);
}

void BM_BareShiftOneByOne(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto page = makePage(n);
    PlainMarks plain;
    plain.resize(kPlane / 15, kPlane / 15);
    plain.show();
    QApplication::processEvents();
    for (auto _ : state) {
        plain.marks.clear();
        QHash<int, int> entryOfSlot;
        QRect area;
        for (const ObjectRef& o : page) {
            if (entryOfSlot.contains(o.Bs.Index))
                continue;
            entryOfSlot.insert(o.Bs.Index, int(plain.marks.size()));
            plain.marks.push_back(pixels(o.Pos));
            area |= plain.marks.back();
        }
        plain.update(area);
        repaint(state);
    }
    perObject(state, n);
}

void BM_SelectMoveAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto page = makePage(n);
    ShownSelect shown;
    selectAll(*shown.select, page);
    QApplication::processEvents();
    bool away = false;
    for (auto _ : state) {
        // Back and forth by 30 twips: the first object's corner is where the selection starts.
        away = !away;
        const float x = float(kOrigin + (away ? 30 : 0));
        if (shown.select->MoveSelectedObjects(x, x) != 0)
            state.SkipWithError("move refused");
        repaint(state);
    }
    perObject(state, n);
}

void BM_BareMoveAll(benchmark::State& state)
{
    const int n = int(state.range(0));
    const auto page = makePage(n);
    PlainMarks plain;
    plain.resize(kPlane / 15, kPlane / 15);
    for (const ObjectRef& o : page)
        plain.marks.push_back(pixels(o.Pos));
    plain.show();
    QApplication::processEvents();
    bool away = false;
    for (auto _ : state) {
        away = !away;
        const int d = away ? 2 : -2;
        QRect area;
        for (QRect& r : plain.marks) {
            area |= r;
            r.translate(d, d);
            area |= r;
        }
        plain.update(area);
        repaint(state);
    }
    perObject(state, n);
}

// Second argument: 1 when the window's repaint is timed too.
#define ZL_SIZES ->ArgsProduct({{100, 1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SelectShiftOneByOne) ZL_SIZES;
BENCHMARK(BM_BareShiftOneByOne) ZL_SIZES;
BENCHMARK(BM_SelectMoveAll) ZL_SIZES;
BENCHMARK(BM_BareMoveAll) ZL_SIZES;

// Keeps each run's time per iteration so the summary can set the control beside the baseline.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds; // "BM_x/n" -> seconds per iteration

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (!run.error_occurred && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printSummary(const SummaryReporter& reporter)
{
    const auto at = [&](const std::string& name, int n, int painted) {
        const auto it = reporter.seconds.find(name + "/" + std::to_string(n) + "/" + std::to_string(painted));
        return it == reporter.seconds.end() ? 0.0 : it->second;
    };
    std::printf("\n%-14s %-8s %7s %11s %10s %8s %13s\n", "operation", "repaint", "objects", "Select ms",
                "bare ms", "ratio", "Select us/obj");
    for (const auto& [label, ours, bare] :
         {std::tuple{"shift-select", "BM_SelectShiftOneByOne", "BM_BareShiftOneByOne"},
          std::tuple{"move all", "BM_SelectMoveAll", "BM_BareMoveAll"}}) {
        for (int painted : {0, 1}) {
            const char* paint = painted ? "timed" : "untimed";
            for (int n : {100, 1000, 10000}) {
                const double a = at(ours, n, painted);
                const double b = at(bare, n, painted);
                if (a <= 0)
                    continue;
                std::printf("%-14s %-8s %7d %11.3f %10.3f %8.2f %13.3f\n", label, paint, n, a * 1e3, b * 1e3,
                            b > 0 ? a / b : 0.0, a * 1e6 / n);
            }
            const double small = at(ours, 100, painted) / 100;
            const double large = at(ours, 10000, painted) / 10000;
            if (small > 0 && large > 0)
                std::printf("%-14s %-8s per-object cost at 10,000 / at 100: %.2f\n", label, paint,
                            large / small);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printSummary(reporter);
    return 0;
}
