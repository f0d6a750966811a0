// Connector lines on a page of 10,000 objects and 5,000 lines, built through the control's own
// API: picking a line at a point, moving one object, and painting every line next to bare QPainter
// drawing the same primitives in the same run.

#include "BenchApplication.h"
#include "BenchSupport.h"

#include "lines/Flow.h"
#include "platform/SystemColors.h"
#include "render/cDraw.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 100;
constexpr int kCellWidth = 300;  // 100 columns over the 30000-twip plane
constexpr int kCellHeight = 180; // 100 rows over 18000 twips

ObjectRef objectAt(int id)
{
    ObjectRef r;
    r.Bs.ID = id;
    r.Bs.Index = id;
    r.Bs.ObjectType = ObjectKind::Rectangle;
    r.Bs.Attributes = ObjectAttributeFlags::Shape;
    r.Pos = {(id % kColumns) * kCellWidth, (id / kColumns) * kCellHeight, 150, 90};
    return r;
}

// 10,000 objects; 5,000 lines between neighbours: across, down and diagonal, a third with arrow
// heads, one in twenty with a text.
struct Page
{
    std::vector<ObjectRef> objects;
    Flow flow;

    Page()
    {
        flow.Init(30000, 18000);
        for (int id = 0; id < kColumns * kRows; ++id)
            objects.push_back(objectAt(id));
        for (int k = 0; k < 5000; ++k) {
            const int row = (k / 50) % kRows;
            const int col = (k % 50) * 2;
            const int src = row * kColumns + col;
            int dst = src + 1;
            if (k % 3 == 1 && row + 1 < kRows)
                dst = src + kColumns;
            else if (k % 3 == 2 && row + 1 < kRows)
                dst = src + kColumns + 1;
            flow.setLineArrowDest(k % 3 == 0 ? 1 : 0);
            flow.setLineArrowSource(k % 7 == 0 ? 2 : 0);
            flow.setLineBorderColor(static_cast<ColorValue>(0x202020 * (k % 5)));
            flow.DrawLine(321, objects[static_cast<size_t>(src)], objects[static_cast<size_t>(dst)]);
            if (k % 20 == 0)
                flow.SetLineText(k, QStringLiteral("t%1").arg(k));
        }
    }
};

Page& page()
{
    static Page p;
    return p;
}

// A point on line k, in plane twips.
QPointF pointOn(int k)
{
    const PointPair& p = page().flow.Line(k).points;
    return QPointF((p.X1 + p.X2) / 2.0, (p.Y1 + p.Y2) / 2.0);
}

void pick(Flow& flow, QPointF at)
{
    int button = 1, shift = 0;
    float x = static_cast<float>(at.x()), y = static_cast<float>(at.y());
    benchmark::DoNotOptimize(flow.PlaneClick(button, shift, x, y));
}

// Bare: the same box and direction test over the same segments, without the control.
int barePick(const Flow& flow, QPointF at)
{
    const int px = static_cast<int>(std::lround(at.x())), py = static_cast<int>(std::lround(at.y()));
    for (int i = flow.SlotCount() - 2; i >= 0; --i) {
        const PointPair& p = flow.Line(i).points;
        const QRect box =
            QRect(QPoint(p.X1, p.Y1), QPoint(p.X2, p.Y2)).normalized().adjusted(-45, -45, 45, 45);
        if (!box.contains(px, py))
            continue;
        const double a = std::atan2(p.Y2 - p.Y1, p.X2 - p.X1);
        const double b = std::atan2(py - p.Y1, px - p.X1);
        if (std::abs(a - b) < 0.12 || p.X1 == p.X2 || p.Y1 == p.Y2)
            return i;
    }
    return -1;
}

void paintLines(QImage& image)
{
    cDraw d;
    d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&image), QString(), 0, 0, nullptr, 1.0);
    page().flow.PrintLines(d, false, {});
    d.EndDraw();
}

int px(int twips)
{
    return static_cast<int>(std::nearbyint(twips / 15.0));
}

// Bare QPainter: every shown line's segment, text box and text, and arrow strokes, each with the
// pen it needs, at the same pixels.
void paintBare(QImage& image)
{
    const Flow& flow = page().flow;
    QPainter painter(&image);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    painter.setFont(font);
    const int ascent = QFontMetrics(font, &image).ascent();
    for (int i = 0; i < flow.SlotCount(); ++i) {
        const FlowLine& l = flow.Line(i);
        if (l.Status != LineStatus::Shown)
            continue;
        const QColor color = SystemColors::onLightGround(l.LineBorderColor);
        painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        const PointPair& p = l.points;
        painter.drawLine(px(p.X1 - 15), px(p.Y1), px(p.X2 - 15), px(p.Y2));
        if (!l.Text.isEmpty()) {
            const LineTextLabel& label = flow.Label(i);
            const int w = QFontMetrics(font).horizontalAdvance(l.Text);
            painter.setPen(SystemColors::onLightGround(l.lineTextBackColor));
            painter.setBrush(SystemColors::onLightGround(l.lineTextBackColor));
            painter.drawRect(px(label.Left - 15) - 3, px(label.Top), w + 3, 11);
            painter.setPen(SystemColors::onLightGround(l.lineTextForeColor));
            painter.drawText(px(label.Left - 15), px(label.Top) + ascent, l.Text);
            painter.setPen(QPen(color, 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        }
        const LineStrokes& s = flow.Strokes(i);
        auto stroke = [&](const ArrowStroke& a) {
            painter.drawLine(px(a.X1 - 15), px(a.Y1), px(a.X2 - 15), px(a.Y2));
        };
        if (l.LineArrowSource > 0) {
            stroke(s.SrcHeadStroke1);
            stroke(s.SrcHeadStroke2);
        }
        if (l.LineArrowSource == 2) {
            stroke(s.SrcBackStroke1);
            stroke(s.SrcBackStroke2);
        }
        if (l.LineArrowDest > 0) {
            stroke(s.DstHeadStroke1);
            stroke(s.DstHeadStroke2);
        }
    }
}

QImage& canvas()
{
    static QImage image(2000, 1200, QImage::Format_RGB32);
    return image;
}

void BM_PickLineHit(benchmark::State& state)
{
    // Line 0 lies in the lowest slot: every other slot is tested before it.
    const QPointF at = pointOn(0);
    for (auto _ : state)
        pick(page().flow, at);
}
BENCHMARK(BM_PickLineHit)->Unit(benchmark::kMicrosecond);

void BM_PickLineMiss(benchmark::State& state)
{
    for (auto _ : state)
        pick(page().flow, QPointF(29990, 17990));
}
BENCHMARK(BM_PickLineMiss)->Unit(benchmark::kMicrosecond);

void BM_BarePick(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barePick(page().flow, QPointF(29990, 17990)));
}
BENCHMARK(BM_BarePick)->Unit(benchmark::kMicrosecond);

void BM_MoveOneObject(benchmark::State& state)
{
    // An object with three lines, moved back and forth by a few twips.
    ObjectRef o = page().objects[static_cast<size_t>(50 * kColumns + 40)];
    std::vector<ObjectRef> moved{o};
    int k = 0;
    for (auto _ : state) {
        moved[0].Pos.Left = o.Pos.Left + (++k % 2) * 30;
        page().flow.ObjectMovedOrResized(moved, 1);
    }
}
BENCHMARK(BM_MoveOneObject)->Unit(benchmark::kMicrosecond);

void BM_PaintAllLines(benchmark::State& state)
{
    for (auto _ : state)
        paintLines(canvas());
}
BENCHMARK(BM_PaintAllLines)->Unit(benchmark::kMillisecond);

void BM_BareQPainter(benchmark::State& state)
{
    for (auto _ : state)
        paintBare(canvas());
}
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    page();
    benchmark::RunSpecifiedBenchmarks();

    // The comparisons, interleaved in one run so both sides see the same machine.
    const Comparison paint = compare([] { paintLines(canvas()); }, [] { paintBare(canvas()); }, 15, 3);
    const Comparison miss =
        compare([] { pick(page().flow, QPointF(29990, 17990)); },
                [] { benchmark::DoNotOptimize(barePick(page().flow, QPointF(29990, 17990))); }, 15, 20);
    const double pickMs = medianMs([] { pick(page().flow, pointOn(0)); }, 200);
    ObjectRef o = page().objects[static_cast<size_t>(50 * kColumns + 40)];
    int k = 0;
    const double moveMs = medianMs(
        [&] {
            ObjectRef m = o;
            m.Pos.Left += (++k % 2) * 30;
            page().flow.ObjectMovedOrResized({m}, 1);
        },
        1000);
    std::printf("\nLines on 10000 objects / %d lines\n", page().flow.GetNumberOfLines());
    std::printf("pick a line (hit, lowest slot): %.4f ms   (goal <= 1 ms)\n", pickMs);
    printComparison("pick a line (miss)", miss, 0, "PlaneClick", "bare loop");
    std::printf("move one object: %.4f ms   (goal <= 0.1 ms)\n", moveMs);
    printComparison("paint all lines", paint, 1.1, "Flow", "bare QPainter");
    benchmark::Shutdown();
    return 0;
}
