// The canvas on a page of 10,000 objects and 5,000 lines: one step of dragging a selection of
// 1,000 objects (the frame moved, the objects dropped, the lines following, the changed region
// rendered and repainted), a rubber band over the whole page, and the command state after a
// selection change. Each is measured next to the bare libraries doing the same work on the same
// page in the same run, interleaved, and the median of the per-round ratios is printed with the
// median time against its goal.

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "lines/Flow.h"
#include "mainwin/CommandState.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/PageMediator.h"
#include "mainwin/PageRenderer.h"
#include "mainwin/frmMainWin.h"
#include "render/cDraw.h"
#include "selection/Select.h"
#include "toolbar/qvtToolbar.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kDragged = 1000; // the first ten rows

struct Page
{
    std::unique_ptr<frmMainWin> window;
    std::vector<ObjectRef> objects;
    // The bare side: the same page in libraries of its own, on a bitmap of its own.
    Objects bareObjects;
    Flow bareFlow;
    Select bareSelect;
    QImage bare;

    Page()
    {
        window = makeBenchWindow();
        window->state().bRepaintEnabled = false; // built without a render per object
        bareObjects.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
        bareFlow.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
        bareSelect.Init(MainWinState::PlaneWidth, MainWinState::PlaneHeight);
        const GridLayout grid{.cellWidth = 290, .cellHeight = 170, .margin = 300};
        buildGridPage(window->ObjectStorage(), window->Flow1(), objects, grid);
        std::vector<ObjectRef> bareRefs;
        buildGridPage(bareObjects, bareFlow, bareRefs, grid);
        window->state().bRepaintEnabled = true;
        window->RenderPage();
        bare = window->renderer().backBuffer().copy();
        QApplication::processEvents();
    }
};

Page& page()
{
    return benchPage<Page>();
}

Select& select()
{
    return *page().window->SelectStorage();
}

void selectDragged()
{
    Select& s = select();
    s.ClearSelectedObjects();
    s.setHandleDrawEnabled(false);
    for (int i = 0; i < kDragged; ++i)
        s.SelectObject(true, page().objects[size_t(i)]);
    s.SelectObjectEnd();
    s.setHandleDrawEnabled(true);
    s.ShowHandles();
}

// --- one drag step ---

// The window: the frame follows the pointer, the selection drops there, the lines follow, the
// changed region is rendered and the plane repaints it.
void dragStepOurs(int k)
{
    PageMediator& m = page().window->mediator();
    if (!m.dragging() || select().GetNumberOfSelectedObjects() != kDragged) {
        selectDragged();
        const SelectionRect b = select().GetSelectionCoordinates();
        page().window->state().sngLastPlaneX = float(b.X1 + 100);
        page().window->state().sngLastPlaneY = float(b.Y1 + 100);
        m.DragObject(QRect(QPoint(b.X1, b.Y1), QPoint(b.X2 - 1, b.Y2 - 1)));
    }
    const float x = 15000.0f + float(k % 2) * 60.0f;
    const float y = 1200.0f;
    m.DragOver(x, y);
    select().MoveSelectedObjects(x, y);
    QApplication::processEvents();
}

// The bare libraries: the same objects moved by the same step, the lines following, the same
// region painted on a bitmap of the page.
void dragStepBare(int k)
{
    Objects& store = page().bareObjects;
    Flow& flow = page().bareFlow;
    const int dx = (k % 2) ? 60 : -60;
    std::vector<ObjectRef> batch;
    batch.reserve(kDragged);
    QRect region;
    for (int i = 0; i < kDragged; ++i) {
        ObjectRef r = store.Slot(i).Obj;
        region |= PageRenderer::objectExtent(r.Pos);
        r.Pos.Left += dx;
        region |= PageRenderer::objectExtent(r.Pos);
        batch.push_back(r);
    }
    flow.ObjectMovedOrResized(batch, kDragged);
    store.ObjectMovedOrResized(batch, kDragged);
    QPainter painter(&page().bare);
    const int tpp = MainWinState::TwipsPerPixel;
    painter.setClipRect(
        QRect(region.left() / tpp, region.top() / tpp, region.width() / tpp + 2, region.height() / tpp + 2));
    cDraw d;
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    store.PrintObjects(d, false, {}, 0, 0, false);
    flow.PrintLines(d, false, {});
    d.EndDraw();
}

// --- rubber band over the whole page ---

void bandOurs()
{
    Select& s = select();
    s.ClearSelectedObjects();
    s.AreaInit(10, 10);
    s.AreaMouseMove(29990, 17990);
    s.AreaEnd(29990, 17990);
}

void bandBare()
{
    Select& s = page().bareSelect;
    s.ClearSelectedObjects();
    std::vector<ObjectRecord> all;
    page().bareObjects.GetFullCopyOfData(all);
    s.setHandleDrawEnabled(false);
    for (const ObjectRecord& r : all) {
        const ObjectPos& p = r.Obj.Pos;
        if (Select::IsObjectInsideArea(10, 10, 29990, 17990, p.Left, p.Top, p.Width, p.Height) &&
            !s.IsObjectSelected(r.Obj.Bs.ObjectType, r.Obj.Bs.Index))
            s.SelectObject(true, r.Obj);
    }
    s.SelectObjectEnd();
    s.setHandleDrawEnabled(true);
    s.ShowHandles();
}

// --- command state after a selection change ---

void commandsOurs(int k)
{
    CommandState& c = page().window->commands();
    c.EnableMenus(k % 2 ? 1 : 2, 0, QString(), k % 2 ? 1 : 2);
}

// The bare side sets the same items with Qt alone.
void commandsBare(int k)
{
    static std::vector<QAction*> actions;
    if (actions.empty()) {
        const MainMenus::Items& it = page().window->items();
        actions = {it.mnuProperties, it.mnuOrder,  it.mnuArrange, it.mnuAlignMain, it.mnuMakeSameSizeMain,
                   it.mnuMakeSame,   it.mnuDelete, it.mnuCut,     it.mnuCopy,      it.mnuSelectLines};
    }
    const bool on = k % 2;
    for (QAction* a : actions) {
        a->setEnabled(on);
        a->setData(on ? QStringLiteral("True") : QStringLiteral("False"));
    }
    for (int i = 0; i < 4; ++i) {
        qvtToolbar* tb = page().window->tbDirections(i);
        for (int b = 1; b <= tb->ButtonCount(); ++b)
            tb->setButtonEnabled(b, on);
        tb->Refresh();
    }
    page().window->picDirectionDisabled()->setVisible(!on);
}

void BM_DragStepOurs(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        dragStepOurs(++k);
}
BENCHMARK(BM_DragStepOurs)->Unit(benchmark::kMillisecond);

void BM_DragStepBare(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        dragStepBare(++k);
}
BENCHMARK(BM_DragStepBare)->Unit(benchmark::kMillisecond);

void BM_RubberBandOurs(benchmark::State& state)
{
    for (auto _ : state)
        bandOurs();
}
BENCHMARK(BM_RubberBandOurs)->Unit(benchmark::kMillisecond);

void BM_RubberBandBare(benchmark::State& state)
{
    for (auto _ : state)
        bandBare();
}
BENCHMARK(BM_RubberBandBare)->Unit(benchmark::kMillisecond);

void BM_CommandStateOurs(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        commandsOurs(++k);
}
BENCHMARK(BM_CommandStateOurs)->Unit(benchmark::kMicrosecond);

void BM_CommandStateBare(benchmark::State& state)
{
    int k = 0;
    for (auto _ : state)
        commandsBare(++k);
}
BENCHMARK(BM_CommandStateBare)->Unit(benchmark::kMicrosecond);

// The median time of ours against its goal, and the median per-round ratio ours / bare.
template <class Ours, class Bare>
void printAgainstGoal(const char* what, double goalMs, Ours ours, Bare bare, int reps)
{
    const Comparison c = compare(ours, bare, 15, reps);
    std::printf("%s: %.3f ms (goal %g ms), ours / bare = %.2fx\n", what, c.oursMs, goalMs, c.ratio);
}

} // namespace

int main(int argc, char** argv)
{
    return runPageBench<Page>(argc, argv, [] {
        std::printf("\n");
        // Each side keeps its own count and its own page, so that every step of either moves.
        int k = 0, j = 0;
        printAgainstGoal(
            "Drag step of 1,000 objects", 16, [&] { dragStepOurs(++k); }, [&] { dragStepBare(++j); }, 5);
        page().window->mediator().DragDrop(15000, 1200);
        printAgainstGoal(
            "Rubber band over 10,000 objects", 50, [] { bandOurs(); }, [] { bandBare(); }, 3);
        printAgainstGoal(
            "Command state after a selection change", 1, [&] { commandsOurs(++k); },
            [&] { commandsBare(++j); }, 51);
    });
}
