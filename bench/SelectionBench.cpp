// The shown selection control at 100, 1,000 and 10,000 objects: Shift-selecting them one by one
// and moving them all, each followed by the one repaint the window makes of it. The bare baseline
// does the least the same work needs with plain Qt: the entries in a vector with a hash from slot
// to entry, their rectangles moved, and one QWidget::update of their joint area, painted.

#include "BenchApplication.h"
#include "BenchSupport.h"

#include "selection/Select.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <tuple>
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

// One side of a comparison at n objects: its widget shown and one operation, repeatable.
struct Side
{
    virtual ~Side() = default;
    virtual void operate() = 0;
};

struct SelectShift : Side
{
    std::vector<ObjectRef> page;
    ShownSelect shown;
    explicit SelectShift(int n) : page(makePage(n)) {}
    void operate() override
    {
        shown.select->ClearSelectedObjects();
        selectAll(*shown.select, page);
    }
};

struct BareShift : Side
{
    std::vector<ObjectRef> page;
    PlainMarks plain;
    explicit BareShift(int n) : page(makePage(n))
    {
        plain.resize(kPlane / 15, kPlane / 15);
        plain.show();
        QApplication::processEvents();
    }
    void operate() override
    {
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
    }
};

struct SelectMove : Side
{
    std::vector<ObjectRef> page;
    ShownSelect shown;
    bool away = false;
    explicit SelectMove(int n) : page(makePage(n))
    {
        selectAll(*shown.select, page);
        QApplication::processEvents();
    }
    void operate() override
    {
        // Back and forth by 30 twips: the first object's corner is where the selection starts.
        away = !away;
        const float x = float(kOrigin + (away ? 30 : 0));
        shown.select->MoveSelectedObjects(x, x);
    }
};

struct BareMove : Side
{
    PlainMarks plain;
    bool away = false;
    explicit BareMove(int n)
    {
        plain.resize(kPlane / 15, kPlane / 15);
        for (const ObjectRef& o : makePage(n))
            plain.marks.push_back(pixels(o.Pos));
        plain.show();
        QApplication::processEvents();
    }
    void operate() override
    {
        away = !away;
        const int d = away ? 2 : -2;
        QRect area;
        for (QRect& r : plain.marks) {
            area |= r;
            r.translate(d, d);
            area |= r;
        }
        plain.update(area);
    }
};

template <class S> std::unique_ptr<Side> make(int n)
{
    return std::make_unique<S>(n);
}
using Maker = std::unique_ptr<Side> (*)(int);

// One operation and the window's one repaint of it, which is timed only when painted.
double once(Side& side, bool painted)
{
    const double ms = timedMs([&] {
        side.operate();
        if (painted)
            QApplication::processEvents();
    });
    if (!painted)
        QApplication::processEvents();
    return ms;
}

void run(benchmark::State& state, Maker maker)
{
    const int n = int(state.range(0));
    const bool painted = state.range(1) != 0;
    const std::unique_ptr<Side> side = maker(n);
    for (auto _ : state)
        state.SetIterationTime(once(*side, painted) / 1000);
    state.counters["per_object"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Second argument: 1 when the window's repaint is timed too.
#define ZL_SIZES ->ArgsProduct({{100, 1000, 10000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)
BENCHMARK_CAPTURE(run, BM_SelectShiftOneByOne, &make<SelectShift>) ZL_SIZES;
BENCHMARK_CAPTURE(run, BM_BareShiftOneByOne, &make<BareShift>) ZL_SIZES;
BENCHMARK_CAPTURE(run, BM_SelectMoveAll, &make<SelectMove>) ZL_SIZES;
BENCHMARK_CAPTURE(run, BM_BareMoveAll, &make<BareMove>) ZL_SIZES;

// Each operation next to its bare baseline at each size, interleaved in one run.
void printSummary()
{
    std::printf("\n%-14s %-8s %7s %11s %10s %8s %13s\n", "operation", "repaint", "objects", "Select ms",
                "bare ms", "ratio", "Select us/obj");
    for (const auto& [label, ours, bare] : {std::tuple{"shift-select", &make<SelectShift>, &make<BareShift>},
                                            std::tuple{"move all", &make<SelectMove>, &make<BareMove>}}) {
        for (const bool painted : {false, true}) {
            const char* paint = painted ? "timed" : "untimed";
            double small = 0, large = 0;
            for (const int n : {100, 1000, 10000}) {
                const std::unique_ptr<Side> a = ours(n), b = bare(n);
                const Comparison c =
                    compareSamples([&] { return once(*a, painted); }, [&] { return once(*b, painted); }, 15);
                std::printf("%-14s %-8s %7d %11.3f %10.3f %8.2f %13.3f\n", label, paint, n, c.oursMs,
                            c.bareMs, c.ratio, c.oursMs * 1e3 / n);
                (n == 100 ? small : large) = c.oursMs / n;
            }
            std::printf("%-14s %-8s per-object cost at 10,000 / at 100: %.2f\n", label, paint, large / small);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
