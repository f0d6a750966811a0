// The main window on a page of 10,000 objects and 5,000 lines, built through the components' own
// API: moving, resizing and changing one object answered (the back buffer updated and the window
// repainted offscreen), and a full page render next to painting the objects alone and the lines
// alone on the same image in the same run.

#include "BenchSupport.h"

#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/PageMediator.h"
#include "mainwin/frmMainWin.h"
#include "render/cDraw.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kColumns = 100;
constexpr int kRows = 100;

struct Page
{
    std::unique_ptr<frmMainWin> window;
    std::vector<ObjectRef> objects;

    Page()
    {
        frmMainWin::Setup setup;
        setup.probes = {6, true, true};
        setup.printableArea = [] { return std::optional<QSize>(QSize(11520, 14400)); };
        window = std::make_unique<frmMainWin>(setup);
        window->Load();
        window->resize(1400, 900);
        window->show();
        Objects& store = window->ObjectStorage();
        const int types[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                             ObjectKind::Text};
        for (int id = 0; id < kColumns * kRows; ++id) {
            const ObjectPos pos{(id % kColumns) * 300 + 30, (id / kColumns) * 180 + 30, 240, 120};
            const int type = types[id % 4];
            const int index = store.CreateObject(type, ObjectAttributeFlags::Shape, pos, false);
            if (id % 3 == 0)
                store.SetText(type, index, QStringLiteral("o%1").arg(id));
            ObjectRef r;
            store.GetObjectData(index, r);
            objects.push_back(r);
        }
        Flow& flow = window->Flow1();
        for (int k = 0; k < 5000; ++k) {
            const int row = (k / 50) % kRows;
            const int col = (k % 50) * 2;
            const int src = row * kColumns + col;
            const int dst = (k % 2 && row + 1 < kRows) ? src + kColumns : src + 1;
            flow.setLineArrowDest(k % 3 == 0 ? 1 : 0);
            flow.DrawLine(321, objects[size_t(src)], objects[size_t(dst)]);
        }
        window->RenderPage();
        QApplication::processEvents();
    }
};

std::unique_ptr<Page>& pageHolder()
{
    static std::unique_ptr<Page> p;
    return p;
}

Page& page()
{
    if (!pageHolder())
        pageHolder() = std::make_unique<Page>();
    return *pageHolder();
}

// One object in the visible part of the page, with lines at it.
ObjectRef target()
{
    return page().objects[size_t(10 * kColumns + 10)];
}

// The window's answer to one changed object, up to the repainted screen.
void answerMove(int k, bool resize)
{
    ObjectRef o = target();
    if (resize)
        o.Pos.Width += (k % 2) * 60;
    else
        o.Pos.Left += (k % 2) * 60;
    page().window->mediator().MoveResizeObject({o}, {resize}, 1);
    QApplication::processEvents(); // the plane paints the changed part
}

void answerText(int k)
{
    const ObjectRef o = target();
    page().window->ObjectStorage().SetText(o.Bs.ObjectType, o.Bs.Index, QStringLiteral("t%1").arg(k % 2));
    page().window->renderer().RenderRegion(PageRenderer::objectExtent(o.Pos));
    QApplication::processEvents();
}

QImage& canvas()
{
    static QImage image(2000, 1200, QImage::Format_RGB32);
    return image;
}

void paintObjectsAlone()
{
    QPainter painter(&canvas());
    cDraw d;
    d.bDrawScreenTipsAndShortcuts = true; // as on the screen outside browser mode
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    page().window->ObjectStorage().PrintObjects(d, false, {}, 0, 0, false);
    d.EndDraw();
}

void paintLinesAlone()
{
    QPainter painter(&canvas());
    cDraw d;
    d.bDrawScreenTipsAndShortcuts = true;
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    page().window->Flow1().PrintLines(d, false, {});
    d.EndDraw();
}

void paintPaperAlone()
{
    QPainter painter(&canvas());
    cDraw d;
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    PageRenderer::drawLinedPaper(d, 30000, 18000);
    d.EndDraw();
}

void BM_LinedPaperAlone(benchmark::State& state)
{
    for (auto _ : state)
        paintPaperAlone();
}
BENCHMARK(BM_LinedPaperAlone)->Unit(benchmark::kMillisecond);

void BM_MoveOneObject(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        answerMove(++k, false);
}
BENCHMARK(BM_MoveOneObject)->Unit(benchmark::kMillisecond);

void BM_ResizeOneObject(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        answerMove(++k, true);
}
BENCHMARK(BM_ResizeOneObject)->Unit(benchmark::kMillisecond);

void BM_ChangeOneObject(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        answerText(++k);
}
BENCHMARK(BM_ChangeOneObject)->Unit(benchmark::kMillisecond);

void BM_RenderPage(benchmark::State& state)
{
    for (auto _ : state)
        page().window->RenderPage();
}
BENCHMARK(BM_RenderPage)->Unit(benchmark::kMillisecond);

void BM_ObjectsAlone(benchmark::State& state)
{
    for (auto _ : state)
        paintObjectsAlone();
}
BENCHMARK(BM_ObjectsAlone)->Unit(benchmark::kMillisecond);

void BM_LinesAlone(benchmark::State& state)
{
    for (auto _ : state)
        paintLinesAlone();
}
BENCHMARK(BM_LinesAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    page();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The comparison, interleaved in one run so both sides see the same machine.
    const Comparison full = compare([] { page().window->RenderPage(); },
                                    [] {
                                        paintObjectsAlone();
                                        paintLinesAlone();
                                    },
                                    11, 3);
    int k = 0;
    const double moveMs = medianMs([&] { answerMove(++k, false); }, 51);
    const double resizeMs = medianMs([&] { answerMove(++k, true); }, 51);
    const double changeMs = medianMs([&] { answerText(++k); }, 51);
    std::printf("\nOne object moved, answered: %.2f ms; resized: %.2f ms; changed: %.2f ms (goal 16 ms)\n",
                moveMs, resizeMs, changeMs);
    printComparison("full page render", full, 1.1, "RenderPage", "objects alone + lines alone");
    std::fflush(stdout);
    pageHolder().reset(); // the window goes before the application
    return 0;
}
