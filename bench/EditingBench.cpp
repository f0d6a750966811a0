// The editing commands on a page of 10,000 objects and 5,000 lines in the main window: copying all
// of it to the clipboard and pasting it back, next to writing the same page to text and reading it
// again with the bare page documents in the same run (rounds interleaved, the median of the
// per-round ratios); and Select All, Delete and Undo of all 10,000 objects, each timed alone.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "lines/Flow.h"
#include "mainwin/ClipboardCommands.h"
#include "mainwin/EditCommands.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/frmMainWin.h"
#include "selection/Select.h"

#include <QClipboard>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The same page made in any pair of stores.
void buildPage(Objects& store, Flow& flow)
{
    std::vector<ObjectRef> objects;
    buildGridPage(store, flow, objects);
}

struct Window
{
    std::unique_ptr<frmMainWin> w;
    Window()
    {
        w = makeBenchWindow();
        buildPage(w->ObjectStorage(), w->Flow1());
        w->RenderPage();
    }
    EditCommands& edit() { return w->edit(); }
    ClipboardCommands& clip() { return w->clipboard(); }
};

// The bare page documents holding the same page.
struct Bare : PageStores
{
    QString text;
    Bare() { buildPage(objects, flow); }
    void writeAndRead()
    {
        docs.WriteMapPageXml(QString(), false, true, &text, true);
        docs.ReadMapPageXml(QString(), text, true);
    }
};

Window* g_window = nullptr;
Bare* g_bare = nullptr;

struct CopyPaste
{
    double copy = 0, paste = 0;
    double total() const { return copy + paste; }
};

// Copy of everything and its paste; the pasted copy is then taken away again, untimed.
CopyPaste copyAndPaste()
{
    Window& win = *g_window;
    win.edit().FilterSelect(QString());
    CopyPaste t;
    t.copy = medianMs([&] { win.clip().Copy(); }, 1);
    t.paste = medianMs([&] { win.clip().Paste(); }, 1);
    win.edit().Delete();
    win.edit().UndoOff();
    win.w->SelectStorage()->ClearSelectedObjects();
    return t;
}

double copyAndPasteMs()
{
    return copyAndPaste().total();
}

void BM_CopyAndPaste(benchmark::State& state)
{
    for (auto _ : state) {
        state.SetIterationTime(copyAndPasteMs() / 1000.0);
    }
}
BENCHMARK(BM_CopyAndPaste)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WriteAndReadPage(benchmark::State& state)
{
    for (auto _ : state)
        g_bare->writeAndRead();
}
BENCHMARK(BM_WriteAndReadPage)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv);
    g_window = new Window;
    g_bare = new Bare;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Interleaved rounds, warmed by the runs above.
    std::vector<double> ratios;
    for (int round = 0; round < 5; ++round) {
        const CopyPaste ours = copyAndPaste();
        const double bare = medianMs([] { g_bare->writeAndRead(); }, 1);
        const double render = medianMs([] { g_window->w->RenderPage(); }, 1);
        ratios.push_back(ours.total() / bare);
        std::printf("round %d: copy %.1f ms + paste %.1f ms; write and read %.1f ms; RenderPage of the page "
                    "%.1f ms\n",
                    round, ours.copy, ours.paste, bare, render);
    }
    std::printf(
        "Copy and paste of 10,000 objects / write and read of the page: median ratio %.2f (goal <= 3)\n",
        median(ratios));

    Window& win = *g_window;
    std::vector<double> all, del, undo;
    for (int round = 0; round < 7; ++round) {
        win.w->SelectStorage()->ClearSelectedObjects();
        all.push_back(medianMs([&] { win.edit().FilterSelect(QString()); }, 1));
        del.push_back(medianMs([&] { win.edit().Delete(); }, 1));
        undo.push_back(medianMs([&] { win.edit().Undo(); }, 1));
    }
    std::printf("10,000 objects: Select All %.1f ms, Delete %.1f ms, Undo %.1f ms (goal 50 ms each)\n",
                median(all), median(del), median(undo));
    std::fflush(stdout);
    delete g_window; // the window goes before the application
    delete g_bare;
    return 0;
}
