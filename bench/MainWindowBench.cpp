// The main window on a page of 10,000 objects and 5,000 lines, built through the components' own
// API: moving, resizing and changing one object answered (the back buffer updated and the window
// repainted offscreen), and a full page render next to painting the objects alone and the lines
// alone on the same image in the same run.

#include "BenchSupport.h"
#include "BenchWindow.h"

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

struct Page
{
    std::unique_ptr<frmMainWin> window = makeBenchWindow();
    std::vector<ObjectRef> objects;

    Page()
    {
        buildGridPage(window->ObjectStorage(), window->Flow1(), objects, {.arrowHeads = true});
        window->RenderPage();
        QApplication::processEvents();
    }
};

Page& page()
{
    return benchPage<Page>();
}

// One object in the visible part of the page, with lines at it.
ObjectRef target()
{
    return page().objects[size_t(10 * kGridColumns + 10)];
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
    return runPageBench<Page>(argc, argv, [] {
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
        std::printf(
            "\nOne object moved, answered: %.2f ms; resized: %.2f ms; changed: %.2f ms (goal 16 ms)\n",
            moveMs, resizeMs, changeMs);
        printComparison("full page render", full, 1.1, "RenderPage", "objects alone + lines alone");
    });
}
