// The window's output of a page of 10,000 objects and 5,000 lines: the SVG export next to writing
// the page document, and printing every printer page to a PDF file next to painting the page on
// the screen's back buffer. Both sides of each pair run on the same page in the same run, warmed
// and interleaved; the median of the per-round ratios is printed.

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "dialogs/frmPrintPreview.h"
#include "lines/Flow.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageOutput.h"
#include "mainwin/frmMainWin.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

struct Page
{
    QTemporaryDir dir;
    std::unique_ptr<frmMainWin> window;

    Page()
    {
        window = makeBenchWindow();
        std::vector<ObjectRef> objects;
        buildGridPage(window->ObjectStorage(), window->Flow1(), objects);
        QPrinter& p = window->output().printer();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        window->RenderPage();
    }

    void exportSvg() { window->output().ExportSVG(dir.filePath(QStringLiteral("page.svg")), 0, 1); }
    void writePage()
    {
        window->page().WriteMapPageXml(dir.filePath(QStringLiteral("page.wvm")), false, true);
    }
    void printPdf()
    {
        frmPrintPreview preview(window->output().printer());
        const SelectionRect extent = window->ObjectStorage().GetMinMaxCoordinates();
        preview.InitValues(extent.X2, extent.Y2, window->ObjectStorage(), window->Flow1(), true, 0xFFFFFFu);
        preview.PrintPageToPrinter(-1);
    }
    void paintScreen() { window->RenderPage(); }
};

Page& page()
{
    return benchPage<Page>();
}

void BM_ExportSvg(benchmark::State& state)
{
    for (auto _ : state)
        page().exportSvg();
}
BENCHMARK(BM_ExportSvg)->Unit(benchmark::kMillisecond);

void BM_WritePage(benchmark::State& state)
{
    for (auto _ : state)
        page().writePage();
}
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond);

void BM_PrintPdf(benchmark::State& state)
{
    for (auto _ : state)
        page().printPdf();
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond);

void BM_PaintScreen(benchmark::State& state)
{
    for (auto _ : state)
        page().paintScreen();
}
BENCHMARK(BM_PaintScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runPageBench<Page>(argc, argv, [] {
        const double svg = compare([] { page().exportSvg(); }, [] { page().writePage(); }, 9, 3).ratio;
        const double pdf = compare([] { page().printPdf(); }, [] { page().paintScreen(); }, 9, 3).ratio;
        std::printf("\nSVG export / writing the page document: %.2fx (goal <= 3x)\n", svg);
        std::printf("printing to PDF / painting on the screen: %.2fx (goal <= 2x)\n", pdf);
    });
}
