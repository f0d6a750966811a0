// The objects of a page of 10,000, built through the store's own API: painting them all next to
// bare QPainter drawing the same primitives in the same run, repainting a 300 x 300 twip region,
// and finding the object under a point.

#include "BenchSupport.h"

#include "objects/Objects.h"
#include "render/FileIcons.h"
#include "render/cDraw.h"

#include <QApplication>
#include <QFontMetrics>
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
constexpr int kWidth = 600;      // objects overlap their neighbours by half
constexpr int kHeight = 360;
bool kAids = true; // screen aids: connector-start handles

const int kKinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                      ObjectKind::Text, ObjectKind::Link};

// Every fifth object a mail link; shapes in four border colours and two border styles, each with a
// short text.
struct Page
{
    Objects store;
    Page(const Page&) = delete;
    Page()
    {
        store.Init(30000, 18000);
        for (int id = 0; id < kColumns * kRows; ++id) {
            store.setObjectBorderColor(static_cast<ColorValue>(0x303030 * (id % 4)));
            store.setObjectTextBackColor(static_cast<ColorValue>(0xFFFFFF - 0x010203 * (id % 7)));
            store.setObjectBorderStyle(id % 9 == 0 ? 2 : 1);
            const int kind = kKinds[id % 5];
            const int i = store.CreateObject(
                kind, ObjectAttributeFlags::Shape,
                {(id % kColumns) * kCellWidth, (id / kColumns) * kCellHeight, kWidth, kHeight}, false);
            store.SetText(kind, i, QString::number(id)); // every text its own
            if (kind == ObjectKind::Link)
                store.SetLink(kind, i, QStringLiteral("mailto:p%1@example.com").arg(id));
        }
    }
};

Page* current = nullptr;

Page& page()
{
    static Page p;
    return current ? *current : p;
}

QImage& canvas()
{
    static QImage image(2000, 1200, QImage::Format_RGB32);
    return image;
}

void paintObjects(QImage& image, const QRect& clip = {})
{
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    cDraw d;
    d.BeginDraw(DrawTargetDevice, 0, DeviceContext(&painter), QString(), 0, 0, nullptr, 1.0);
    d.bDrawScreenTipsAndShortcuts = kAids;
    page().store.PrintObjects(d, false, {}, 0, 0, false);
    d.EndDraw();
}

int px(int twips)
{
    return static_cast<int>(std::nearbyint(twips / 15.0));
}

// Bare QPainter: every object's pen, brush and shape, its font and its text wrapped and centred in
// the text box, the icon of the links and the screen aids, at the same pixels, without the store.
void paintBare(QImage& image, const QRect& clip = {})
{
    static const QPixmap mailIcon = FileIcons::iconFor(QStringLiteral("mailto:a@b.c"), false, false, false);
    const Objects& store = page().store;
    QPainter painter(&image);
    if (!clip.isNull())
        painter.setClipRect(clip);
    for (int i = 0; i < store.SlotCount(); ++i) {
        const ObjectRecord& r = store.Slot(i);
        if (r.State != SlotState::Live)
            continue;
        const ObjectPos& p = r.Obj.Pos;
        const QRect area(px(p.Left), px(p.Top), px(p.Width) - 1, px(p.Height) - 1);
        QPen pen(Colors::toQColor(r.BorderColor), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        if (r.BorderStyle == 2)
            pen.setDashPattern({18, 6});
        painter.setPen(pen);
        painter.setBrush(Colors::toQColor(r.BackColor));
        QFont font(r.FontName);
        font.setPixelSize(r.FontSize * 20 / 15);
        painter.setFont(font);
        const int kind = r.Obj.Bs.ObjectType;
        QRect textBox = area.adjusted(5, 5, -5, -5);
        switch (kind) {
        case ObjectKind::Rectangle:
            painter.drawRect(area);
            break;
        case ObjectKind::Ellipse:
            painter.drawEllipse(area);
            break;
        case ObjectKind::RoundRectangle:
            painter.drawRoundedRect(QRectF(area), 3, 3);
            break;
        case ObjectKind::Link:
            painter.drawPixmap(area.center().x() - 16, area.top(), mailIcon);
            textBox = area.adjusted(0, 36, 0, 0);
            break;
        default:
            break;
        }
        painter.setPen(Colors::toQColor(r.ForeColor));
        painter.drawText(textBox, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, r.Text);
        // The connector-start handle of the screen.
        if (kAids) {
            painter.setPen(QColor(220, 220, 220));
            painter.drawRect(area.center().x() - 3, area.bottom() - 7, 6, 6);
        }
    }
}

// Bare: the same edge test over the same records.
int bareHit(const Objects& store, int x, int y)
{
    int best = -1;
    int bestKey = 0;
    for (int i = 0; i < store.SlotCount() - 1; ++i) {
        const ObjectRecord& r = store.Slot(i);
        if (r.State != SlotState::Live)
            continue;
        const ObjectPos& p = r.Obj.Pos;
        const bool inX = std::abs(p.Left - x) < 15 || (x >= p.Left && x <= p.Left + p.Width);
        const bool inY = std::abs(p.Top - y) < 15 || (y >= p.Top && y <= p.Top + p.Height);
        if (inX && inY && (best < 0 || r.CreationKey < bestKey)) {
            best = i;
            bestKey = r.CreationKey;
        }
    }
    return best;
}

// A 300 x 300 twip region in the middle of the page, in pixels.
const QRect kRegion(px(15000), px(9000), px(300), px(300));

void BM_PaintAllObjects(benchmark::State& state)
{
    for (auto _ : state)
        paintObjects(canvas());
}
BENCHMARK(BM_PaintAllObjects)->Unit(benchmark::kMillisecond);

void BM_BareQPainter(benchmark::State& state)
{
    for (auto _ : state)
        paintBare(canvas());
}
BENCHMARK(BM_BareQPainter)->Unit(benchmark::kMillisecond);

void BM_PaintRegion(benchmark::State& state)
{
    for (auto _ : state)
        paintObjects(canvas(), kRegion);
}
BENCHMARK(BM_PaintRegion)->Unit(benchmark::kMicrosecond);

void BM_BarePaintRegion(benchmark::State& state)
{
    for (auto _ : state)
        paintBare(canvas(), kRegion);
}
BENCHMARK(BM_BarePaintRegion)->Unit(benchmark::kMicrosecond);

void BM_GetObjectOnXY(benchmark::State& state)
{
    ObjectRef out;
    for (auto _ : state)
        benchmark::DoNotOptimize(page().store.GetObjectOnXY(15100, 9050, out));
}
BENCHMARK(BM_GetObjectOnXY)->Unit(benchmark::kMicrosecond);

void BM_BareHitTest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bareHit(page().store, 15100, 9050));
}
BENCHMARK(BM_BareHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    kAids = qgetenv("ZL_BENCH_AIDS") != "0";
    benchmark::Initialize(&argc, argv);
    page();
    benchmark::RunSpecifiedBenchmarks();

    // The comparisons, interleaved in one run so both sides see the same machine.
    std::vector<double> ours, bare;
    for (int round = 0; round < 15; ++round) {
        ours.push_back(medianMs([] { paintObjects(canvas()); }, 3));
        bare.push_back(medianMs([] { paintBare(canvas()); }, 3));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bare.begin(), bare.end());
    const double oursMs = ours[ours.size() / 2];
    const double bareMs = bare[bare.size() / 2];
    const double regionMs = medianMs([] { paintObjects(canvas(), kRegion); }, 200);
    const double bareRegionMs = medianMs([] { paintBare(canvas(), kRegion); }, 200);
    // The first paint of a page just read, before anything is remembered of its texts.
    std::vector<double> cold, coldBare;
    for (int round = 0; round < 5; ++round) {
        Page fresh;
        current = &fresh;
        cold.push_back(medianMs([] { paintObjects(canvas()); }, 1));
        coldBare.push_back(medianMs([] { paintBare(canvas()); }, 1));
        current = nullptr;
    }
    std::sort(cold.begin(), cold.end());
    std::sort(coldBare.begin(), coldBare.end());
    ObjectRef out;
    const double hitMs = medianMs([&] { page().store.GetObjectOnXY(15100, 9050, out); }, 2000);
    const double bareHitMs = medianMs([] { bareHit(page().store, 15100, 9050); }, 2000);

    std::printf("\nObjects on a page of %d\n", page().store.GetNumberOfObjects());
    std::printf("paint all objects (screen aids %s): PrintObjects %.2f ms, bare QPainter %.2f ms, ratio %.3f "
                "(goal <= 1.1)\n",
                kAids ? "on" : "off", oursMs, bareMs, oursMs / bareMs);
    std::printf("first paint of a page just read: PrintObjects %.2f ms, bare QPainter %.2f ms, ratio %.3f\n",
                cold[cold.size() / 2], coldBare[coldBare.size() / 2],
                cold[cold.size() / 2] / coldBare[coldBare.size() / 2]);
    std::printf("paint a 300 x 300 twip region: %.4f ms (goal <= 1 ms), bare QPainter %.4f ms, ratio %.2f\n",
                regionMs, bareRegionMs, regionMs / bareRegionMs);
    std::printf("GetObjectOnXY: %.4f ms (goal <= 0.1 ms), bare loop %.4f ms, ratio %.2f\n", hitMs, bareHitMs,
                hitMs / bareHitMs);
    benchmark::Shutdown();
    return 0;
}
