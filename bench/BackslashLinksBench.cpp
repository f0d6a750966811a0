// A page of 5,000 links whose addresses hold a dozen backslashes each, next to the same page with "/"
// in their place: drawn on the screen, saved and exported as SVG. Half the links name files that are
// there, twelve folders down beside the page; the others name a folder that is not. Both pages are
// opened as a user opens them, each in a window of its own. Google Benchmark times each side alone;
// then every round times both, taking turns at going first, and the median of the per-round ratios
// is printed. Last, the look-ups one reading of a short hostile address costs.

#include "BenchSupport.h"
#include "BenchWindow.h"

#include "files/LocalFs.h"
#include "mainwin/MainMenus.h"
#include "mainwin/MapPageDocuments.h"
#include "mainwin/PageLoader.h"
#include "mainwin/PageOutput.h"
#include "mainwin/frmMainWin.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

constexpr int kLinks = 5000;
constexpr int kDepth = 12;

// The address of the n-th link, its parts joined by sep.
QString target(int n, QChar sep)
{
    QStringList parts;
    for (int level = 1; level <= kDepth; ++level)
        parts << (n % 2 ? QStringLiteral("gone%1").arg(level) : QStringLiteral("level%1").arg(level));
    parts << QStringLiteral("file%1.txt").arg(n);
    return parts.join(sep);
}

QByteArray pageText(QChar sep)
{
    QString body;
    for (int n = 0; n < kLinks; ++n)
        body += QStringLiteral("<Link><ID>%1</ID><X>%2</X><Y>%3</Y><Width>81</Width><Height>69</Height>"
                               "<Address>%4</Address><LinkType>2</LinkType><Text>link %1</Text></Link>")
                    .arg(n)
                    .arg(20 + (n % 50) * 97)
                    .arg(20 + (n / 50) * 81)
                    .arg(target(n, sep));
    return (QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MapPage><General><Version>2.0</Version>"
                "</General>") +
            body + QStringLiteral("</MapPage>"))
        .toUtf8();
}

struct Side
{
    std::unique_ptr<frmMainWin> window;
    QString page, svg;

    Side(const QTemporaryDir& dir, const QString& name, QChar sep)
        : page(dir.filePath(name + QStringLiteral(".wvm"))), svg(dir.filePath(name + QStringLiteral(".svg")))
    {
        QFile f(page);
        if (!f.open(QIODevice::WriteOnly) || f.write(pageText(sep)) < 0)
            std::abort();
        f.close();
        window = makeBenchWindow();
        if (!window->loader().LoadAddress(page, PageTrust::Trusted, FolderMaps::NotApplicable) ||
            window->ObjectStorage().GetNumberOfObjects() != kLinks)
            std::abort();
    }
    ~Side() { window->state().bStartupFailed = true; }

    void show() { window->RenderPage(); }
    // Save as the menu does it, changed since the last.
    void save()
    {
        window->ObjectStorage().modified = true;
        window->items().mnuSave->trigger();
        if (window->page().isModified())
            std::abort();
    }
    void exportSvg() { window->output().ExportSVG(svg, 0, 1); }
};

// Both pages in one folder: the twelve folders with every other link's file, and the two pages.
struct Pages
{
    QTemporaryDir dir;
    std::unique_ptr<Side> backslashes, slashes;

    Pages()
    {
        QString chain;
        for (int level = 1; level <= kDepth; ++level)
            chain += QStringLiteral("/level%1").arg(level);
        if (!QDir(dir.path()).mkpath(dir.path() + chain))
            std::abort();
        for (int n = 0; n < kLinks; n += 2) {
            QFile f(dir.path() + chain + QStringLiteral("/file%1.txt").arg(n));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
        }
        backslashes = std::make_unique<Side>(dir, QStringLiteral("backslashes"), QLatin1Char('\\'));
        slashes = std::make_unique<Side>(dir, QStringLiteral("slashes"), QLatin1Char('/'));
    }
};

Pages& pages()
{
    return benchPage<Pages>();
}

template <void (Side::*op)(), bool withBackslashes> void BM_Page(benchmark::State& state)
{
    Side& side = withBackslashes ? *pages().backslashes : *pages().slashes;
    for (auto _ : state)
        (side.*op)();
}
BENCHMARK(BM_Page<&Side::show, true>)->Name("BM_ShowBackslashes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page<&Side::show, false>)->Name("BM_ShowSlashes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page<&Side::save, true>)->Name("BM_SaveBackslashes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page<&Side::save, false>)->Name("BM_SaveSlashes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page<&Side::exportSvg, true>)->Name("BM_ExportBackslashes")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Page<&Side::exportSvg, false>)->Name("BM_ExportSlashes")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    return runPageBench<Pages>(argc, argv, [] {
        Side& backslashes = *pages().backslashes;
        Side& slashes = *pages().slashes;
        std::printf("\n%d links, %d backslashes each, against the same page with slashes:\n", kLinks, kDepth);
        const struct
        {
            const char* what;
            void (Side::*op)();
        } ops[] = {{"show", &Side::show}, {"save", &Side::save}, {"export SVG", &Side::exportSvg}};
        for (const auto& o : ops) {
            const Comparison c = compare([&] { (backslashes.*o.op)(); }, [&] { (slashes.*o.op)(); }, 7);
            printComparison(o.what, c, 1.5, "backslashes", "slashes");
        }

        // "\." pieces: 204 characters that a search over every reading would spend its whole bound on.
        const QString dots = pages().dir.path() + QStringLiteral("\\.").repeated(102);
        const quint64 before = LocalFs::lookups();
        LocalFs::nativePath(dots);
        std::printf("look-ups for an address of 102 \"\\.\" pieces: %llu\n",
                    static_cast<unsigned long long>(LocalFs::lookups() - before));
    });
}
