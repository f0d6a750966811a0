// How the page's costs grow with its size: pages of 10,000 and 100,000 objects (with half as many
// lines) made through the stores and written to files. Opening one (reading the file into the
// stores, then the first paint of every object and line), painting it again unchanged, and the heap
// it holds, each per object, the large page next to the small one in the same run. Flat costs give
// ratios near 1.
//
// Then the program started on each page as from the command line: the window made, loaded and
// shown with the page's address, until the page is drawn on the screen, per object next to reading
// and rendering the same page in the process.

#include "BenchApplication.h"
#include "BenchSupport.h"
#include "BenchWindow.h"

#include "lines/Flow.h"
#include "mainwin/DrawPlane.h"
#include "mainwin/FolderMaps.h"
#include "mainwin/GeneralOptions.h"
#include "mainwin/LinkFollower.h"
#include "mainwin/MainWinDocuments.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageLoader.h"
#include "mainwin/StartupLoads.h"
#include "mainwin/StatusLamp.h"
#include "mainwin/frmMainWin.h"
#include "objects/Objects.h"
#include "render/cDraw.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <optional>

namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kPlaneWidth = 30000;
constexpr int kPlaneHeight = 18000;
constexpr int kObjectWidth = 1425; // every object as large at both sizes: only their number differs
constexpr int kObjectHeight = 630;

using Page = PageStores;

// Texts of a few words as people write them: some too long for one line of their object, some not
// in ASCII.
const QString kTexts[] = {
    QStringLiteral("Budget"),
    QStringLiteral("Meeting notes %1"),
    QStringLiteral("Review the draft with the team before Friday %1"),
    QStringLiteral("Größe prüfen %1"),
    QStringLiteral("Задачи на неделю %1"),
    QStringLiteral("Café crème – naïve façade"),
    QStringLiteral("Open questions about the supplier contract and the delivery dates"),
    QStringLiteral("Ωmega step %1"),
};

// Where a fifth of the objects link: files, folders and other pages beside the page, most of them
// not there, and web and mail addresses.
QString linkTarget(const QString& absent, int link)
{
    switch (link % 10) {
    case 0:
        return QStringLiteral("docs\\notes %1.txt").arg(link % 40); // missing, in a folder that is there
    case 1:
        return QStringLiteral("archive\\2025\\minutes.doc"); // missing, and its folders too
    case 2:
        return QStringLiteral("present.txt");
    case 3:
        return QStringLiteral("http://example.com/page%1.htm").arg(link % 20);
    case 4:
        return QStringLiteral("https://example.org/");
    case 5:
        return QStringLiteral("mailto:team%1@example.com").arg(link % 30);
    case 6:
        return QStringLiteral("old plans.wvm"); // a page that is gone
    case 7:
        return QStringLiteral("other.wvm");
    case 8:
        return QStringLiteral("docs");
    default:
        return absent; // an absolute address that is gone
    }
}

// A grid over the whole plane, denser for more objects; texts with words of their own, so that a
// large page needs more remembered widths than a small one; lines from one part of the plane to a
// far one.
QString makePageFile(const QTemporaryDir& dir, int count)
{
    const QString folder = dir.filePath(QStringLiteral("pages"));
    QDir().mkpath(folder + QStringLiteral("/docs"));
    for (const char* name : {"present.txt", "other.wvm"}) {
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        f.open(QIODevice::WriteOnly);
    }
    const QString absent = QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone/old/file.txt")))
                               .replace(QLatin1Char('/'), QLatin1Char('\\'));
    Page p;
    const int kinds[] = {ObjectKind::Rectangle, ObjectKind::Ellipse, ObjectKind::RoundRectangle,
                         ObjectKind::Text, ObjectKind::Link};
    int columns = 1;
    while (columns * columns * 5 < count * 3)
        ++columns;
    const int rows = (count + columns - 1) / columns;
    std::vector<ObjectRef> made;
    for (int i = 0; i < count; ++i) {
        const int kind = kinds[i % 5];
        p.objects.setObjectBorderStyle(1 + i % 3);
        const ObjectPos pos{(i % columns) * (kPlaneWidth - kObjectWidth) / columns,
                            (i / columns) * (kPlaneHeight - kObjectHeight) / rows, kObjectWidth,
                            kObjectHeight};
        const int index = p.objects.CreateObject(kind, 1, pos, true);
        QString text = kTexts[(i / 5) % std::size(kTexts)];
        if (text.contains(QLatin1String("%1")))
            text = text.arg(i);
        p.objects.SetText(kind, index, text);
        if (kind == ObjectKind::Link)
            p.objects.SetLink(kind, index, linkTarget(absent, i / 5));
        ObjectRef r;
        p.objects.GetObjectData(index, r);
        made.push_back(r);
    }
    for (int i = 0; i < count / 2; ++i) {
        const int from = int((i * 7919LL) % count);
        const int to = int((from + count / 2 + (i * 131LL) % (count / 3)) % count);
        const int id = p.flow.DrawLine(0, made[size_t(from)],
                                       made[size_t(to == from ? (to + 1) % count : to)], false, true);
        if (i % 4 == 0)
            p.flow.SetLineText(id, QStringLiteral("line %1").arg(i));
    }
    const QString file = folder + QStringLiteral("/page%1.wvm").arg(count);
    p.docs.WriteMapPageXml(file, false, false, nullptr, true);
    return file;
}

QImage& canvas()
{
    static QImage image(kPlaneWidth / 15, kPlaneHeight / 15, QImage::Format_RGB32);
    return image;
}

// As the window renders its page: the objects, then the lines, through one drawing.
void paint(Page& p)
{
    QPainter painter(&canvas());
    cDraw d;
    d.bDrawScreenTipsAndShortcuts = true;
    d.BeginDraw(DrawTargetDevice, 1, &painter, QString(), 0, 0, nullptr, 1.0);
    p.objects.PrintObjects(d, false, {}, 0, 0, false);
    p.flow.PrintLines(d, false, {});
    d.EndDraw();
}

size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The shown main window, as a user opens a page in it.
std::unique_ptr<frmMainWin> makeWindow()
{
    auto window = makeBenchWindow();
    QApplication::processEvents();
    return window;
}

struct Sizes
{
    QTemporaryDir dir;
    QString small, large;
    std::unique_ptr<Page> smallPage, largePage;           // read and painted once, for the repaints
    std::unique_ptr<frmMainWin> smallWindow, largeWindow; // each opens pages of one size
};

Sizes& sizes()
{
    static Sizes s;
    return s;
}

// Opening: a fresh page read from its file and painted once; per object, in milliseconds.
double openPerObject(const QString& file, int count)
{
    Page p;
    const double ms = timedMs([&] {
        p.docs.ReadMapPageXml(file, QString(), false);
        paint(p);
    });
    return ms / count;
}

// Opening in the window: read, rendered and shown, replacing a page of the same size.
double windowOpenPerObject(frmMainWin& window, const QString& file, int count)
{
    const double ms = timedMs([&] {
        window.loader().LoadAddress(file, PageTrust::Trusted, FolderMaps::NotApplicable);
        QApplication::processEvents();
    });
    return ms / count;
}

// Drawn: the draw plane has painted after the page was loaded; the paint has ended once the event
// that delivered it has been handled.
class DrawnWatch : public QObject
{
public:
    bool loaded = false;
    bool drawn = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && loaded)
            drawn = true;
        return false;
    }
};

// The program started with the page's address on its command line, as main does: the window made,
// loaded and shown; its start-up timer then opens the page. The time until the page is drawn.
double commandLineStartMs(const QString& file)
{
    const auto start = std::chrono::steady_clock::now();
    frmMainWin::Setup setup;
    setup.commandLine = file;
    setup.probes = {6, true, true};
    setup.printableArea = [] { return std::optional<QSize>(QSize(11520, 14400)); };
    auto window = std::make_unique<frmMainWin>(setup);
    DrawnWatch watch;
    window->drawPlane()->installEventFilter(&watch);
    QObject::connect(&window->loader(), &PageLoader::LoadFinished, &watch,
                     [&watch](const QString&, bool) { watch.loaded = true; });
    window->Load();
    window->resize(1400, 900);
    window->show();
    while (!watch.drawn)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    window.reset();
    QApplication::processEvents();
    return ms;
}

double commandLineStartPerObject(const QString& file, int count)
{
    return commandLineStartMs(file) / count;
}

double repaintPerObject(Page& p, int count)
{
    return timedMs([&] { paint(p); }) / count;
}

// The heap a page holds once read and painted, per object, in bytes.
double heapPerObject(const QString& file, int count)
{
    malloc_trim(0);
    const size_t before = heapInUse();
    auto p = std::make_unique<Page>();
    p->docs.ReadMapPageXml(file, QString(), false);
    paint(*p);
    const size_t after = heapInUse();
    return double(after - before) / count;
}

void BM_Open(benchmark::State& state)
{
    const int count = int(state.range(0));
    const QString& file = count == kSmall ? sizes().small : sizes().large;
    for (auto _ : state) {
        Page p;
        p.docs.ReadMapPageXml(file, QString(), false);
        paint(p);
    }
    state.counters["objects"] = count;
}
BENCHMARK(BM_Open)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Repaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    Page& p = count == kSmall ? *sizes().smallPage : *sizes().largePage;
    for (auto _ : state)
        paint(p);
}
BENCHMARK(BM_Repaint)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApplication app(argc, argv); // the lines control is a widget
    Sizes& s = sizes();
    // ZL_SCALE_PROFILE=n: only one page of n objects opened once in the window, for a profiler.
    if (const int n = qEnvironmentVariableIntValue("ZL_SCALE_PROFILE"); n > 0) {
        const QString file = makePageFile(s.dir, n);
        std::printf("started and drawn in %.3f s\n", commandLineStartMs(file) / 1000);
        return 0;
    }
    s.small = makePageFile(s.dir, kSmall);
    s.large = makePageFile(s.dir, kLarge);
    for (auto [page, file] : {std::pair{&s.smallPage, &s.small}, std::pair{&s.largePage, &s.large}}) {
        *page = std::make_unique<Page>();
        (*page)->docs.ReadMapPageXml(*file, QString(), false);
        paint(**page);
    }
    benchmark::RunSpecifiedBenchmarks();

    const Comparison open = compareSamples([&] { return openPerObject(s.large, kLarge); },
                                           [&] { return openPerObject(s.small, kSmall); }, 5);
    s.smallWindow = makeWindow();
    s.largeWindow = makeWindow();
    const Comparison window =
        compareSamples([&] { return windowOpenPerObject(*s.largeWindow, s.large, kLarge); },
                       [&] { return windowOpenPerObject(*s.smallWindow, s.small, kSmall); }, 5);
    s.smallWindow.reset();
    s.largeWindow.reset();
    const Comparison startSmall = compareSamples([&] { return commandLineStartPerObject(s.small, kSmall); },
                                                 [&] { return openPerObject(s.small, kSmall); }, 3);
    const Comparison startLarge = compareSamples([&] { return commandLineStartPerObject(s.large, kLarge); },
                                                 [&] { return openPerObject(s.large, kLarge); }, 3);
    const Comparison repaint = compareSamples([&] { return repaintPerObject(*s.largePage, kLarge); },
                                              [&] { return repaintPerObject(*s.smallPage, kSmall); }, 9);
    // The kept pages go first, so that each measured page starts on an empty heap of its own.
    s.smallPage.reset();
    s.largePage.reset();
    const double smallHeap = heapPerObject(s.small, kSmall);
    const double largeHeap = heapPerObject(s.large, kLarge);

    std::printf("\nPages of %d and %d objects, half as many lines\n", kSmall, kLarge);
    std::printf(
        "open (read and first paint) per object: %.2f us at %d, %.2f us at %d, ratio %.3f (target <= 1.3)\n",
        open.oursMs * 1000, kLarge, open.bareMs * 1000, kSmall, open.ratio);
    std::printf(
        "open in the window (read, rendered, shown) per object: %.2f us at %d, %.2f us at %d, ratio %.3f "
        "(target <= 1.3)\n",
        window.oursMs * 1000, kLarge, window.bareMs * 1000, kSmall, window.ratio);
    for (auto [c, count] : {std::pair{&startSmall, kSmall}, std::pair{&startLarge, kLarge}})
        std::printf("started from the command line, drawn, per object at %d: %.2f us, read and rendered in "
                    "the process %.2f us, ratio %.3f (target <= 1.5)\n",
                    count, c->oursMs * 1000, c->bareMs * 1000, c->ratio);
    std::printf("%d objects started and drawn in %.2f s (target <= 3)\n", kLarge,
                startLarge.oursMs * kLarge / 1000);
    std::printf("repaint per object: %.2f us at %d, %.2f us at %d, ratio %.3f (target <= 1.3)\n",
                repaint.oursMs * 1000, kLarge, repaint.bareMs * 1000, kSmall, repaint.ratio);
    std::printf("heap per object: %.0f bytes at %d, %.0f bytes at %d, ratio %.3f (target <= 1.3)\n",
                largeHeap, kLarge, smallHeap, kSmall, largeHeap / smallHeap);
    benchmark::Shutdown();
    return 0;
}
