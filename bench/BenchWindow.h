#pragma once

// What the window benchmarks share: the shown main window, the grid page of 10,000 objects and
// 5,000 lines they measure on, the bare stores of a page with its documents, and the one page a
// program builds at first use, with the program run around it.

#include "BenchApplication.h"

#include "lines/Flow.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/frmMainWin.h"
#include "objects/Objects.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

// The main window started and shown as a user sees it, its printable area fixed so that no printer
// of the machine is asked.
inline std::unique_ptr<frmMainWin> makeBenchWindow()
{
    frmMainWin::Setup setup;
    setup.probes = {6, true, true};
    setup.printableArea = [] { return std::optional<QSize>(QSize(11520, 14400)); };
    auto window = std::make_unique<frmMainWin>(setup);
    window->Load();
    window->resize(1400, 900);
    window->show();
    return window;
}

// Where the grid page's objects stand: the cell of each and the margin before the first.
struct GridLayout
{
    int cellWidth = 300;
    int cellHeight = 180;
    int margin = 30;
    bool arrowHeads = false; // a third of the lines with an arrow head at their end
};

constexpr int kGridColumns = 100;
constexpr int kGridRows = 100;
constexpr int kGridLines = 5000;

// 10,000 objects of four kinds, a third with a text, and 5,000 lines between neighbours, across
// and down; the objects made are added to objects.
inline void buildGridPage(Objects& store, Flow& flow, std::vector<ObjectRef>& objects,
                          const GridLayout& grid = {})
{
    const int types[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                         ObjectKind::Text};
    for (int id = 0; id < kGridColumns * kGridRows; ++id) {
        const ObjectPos pos{(id % kGridColumns) * grid.cellWidth + grid.margin,
                            (id / kGridColumns) * grid.cellHeight + grid.margin, 240, 120};
        const int type = types[id % 4];
        const int index = store.CreateObject(type, ObjectAttributeFlags::Shape, pos, false);
        if (id % 3 == 0)
            store.SetText(type, index, QStringLiteral("o%1").arg(id));
        ObjectRef r;
        store.GetObjectData(index, r);
        objects.push_back(r);
    }
    for (int k = 0; k < kGridLines; ++k) {
        const int row = (k / 50) % kGridRows;
        const int src = row * kGridColumns + (k % 50) * 2;
        const int dst = (k % 2 && row + 1 < kGridRows) ? src + kGridColumns : src + 1;
        if (grid.arrowHeads)
            flow.setLineArrowDest(k % 3 == 0 ? 1 : 0);
        flow.DrawLine(321, objects[size_t(src)], objects[size_t(dst)]);
    }
}

// The stores of one page with the documents working on them, on the whole plane.
struct PageStores
{
    Objects objects;
    Flow flow;
    GeneralOptions options;
    MapPageDocuments docs{objects, flow, options};
    PageStores()
    {
        objects.Init(30000, 18000);
        flow.Init(30000, 18000);
    }
};

// The one page of type P a program measures, built at first use; runPageBench lets it go before
// the application, as the window must go first.
template <class P> std::unique_ptr<P>& benchPageHolder()
{
    static std::unique_ptr<P> p;
    return p;
}

template <class P> P& benchPage()
{
    std::unique_ptr<P>& p = benchPageHolder<P>();
    if (!p)
        p = std::make_unique<P>();
    return *p;
}

// The whole of a program measuring one page of type P: the page built, the Google Benchmark cases
// run, then the program's own comparisons; the page goes before the application.
template <class P, class F> int runPageBench(int argc, char** argv, F comparisons)
{
    BenchApplication app(argc, argv);
    benchPage<P>();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    comparisons();
    std::fflush(stdout);
    benchPageHolder<P>().reset();
    return 0;
}
