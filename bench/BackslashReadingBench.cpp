// The reading of one address against its length: a folder, then 1,000, 10,000 or 100,000 backslashes,
// then "x.wvm", read as a stored address (every backslash may be part of a name) and beside the
// folder (a link's own text), each in an operation of its own, as a page's link is read when it is
// drawn. Beside a plain folder, and beside one that holds a name with a backslash, where every run
// of pieces could be a name. The bare side reads the same address as Qt reads a path whose
// backslashes are separators: the backslashes made slashes, the path cleaned and looked up once.
// Google Benchmark times each side alone; then every round times both, taking turns at going first,
// and the median of the per-round ratios is printed for each length. The reading's own work is
// bounded, so its cost grows with the length no faster than the bare side's.

#include "BenchSupport.h"

#include "files/LocalFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Two folders with the page "x.wvm": "plain", and "odd" beside a name holding a backslash.
struct Folders
{
    QTemporaryDir dir;
    QString plain, odd;

    Folders() : plain(dir.filePath(QStringLiteral("plain"))), odd(dir.filePath(QStringLiteral("odd")))
    {
        if (!QDir().mkpath(plain) || !QDir().mkpath(odd + QStringLiteral("/a\\b")))
            std::abort();
        for (const QString& folder : {plain, odd}) {
            QFile f(folder + QStringLiteral("/x.wvm"));
            if (!f.open(QIODevice::WriteOnly))
                std::abort();
        }
    }
};

Folders& folders()
{
    static Folders f;
    return f;
}

QString link(int backslashes)
{
    return QString(backslashes, u'\\') + QStringLiteral("x.wvm");
}

// Ours: the address as a stored address, and the link beside the folder.
void ours(const QString& folder, const QString& text)
{
    const LocalFs::Readings operation;
    benchmark::DoNotOptimize(LocalFs::nativePath(folder + QLatin1Char('\\') + text));
    benchmark::DoNotOptimize(LocalFs::pathBeside(folder, text));
}

// Bare: the same two, every backslash a separator, in Qt's own way.
void bare(const QString& folder, const QString& text)
{
    QString slashed = text;
    slashed.replace(u'\\', u'/');
    benchmark::DoNotOptimize(QFileInfo::exists(folder + QLatin1Char('/') + slashed));
    benchmark::DoNotOptimize(QFileInfo::exists(QDir::cleanPath(folder + QLatin1Char('/') + slashed)));
}

template <bool odd> void BM_Reading(benchmark::State& state)
{
    const QString folder = odd ? folders().odd : folders().plain;
    const QString text = link(int(state.range(0)));
    for (auto _ : state)
        ours(folder, text);
}
BENCHMARK(BM_Reading<false>)->Name("BM_ReadingPlainFolder")->RangeMultiplier(10)->Range(1000, 100000);
BENCHMARK(BM_Reading<true>)->Name("BM_ReadingBackslashFolder")->RangeMultiplier(10)->Range(1000, 100000);

void BM_Bare(benchmark::State& state)
{
    const QString text = link(int(state.range(0)));
    for (auto _ : state)
        bare(folders().plain, text);
}
BENCHMARK(BM_Bare)->RangeMultiplier(10)->Range(1000, 100000);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nOne address read as stored and beside its folder, against Qt reading it with slashes:\n");
    constexpr int kLengths[] = {1000, 10000, 100000};
    for (const bool odd : {false, true}) {
        const QString folder = odd ? folders().odd : folders().plain;
        std::vector<Comparison> results;
        for (const int n : kLengths) {
            const QString text = link(n);
            const quint64 steps = LocalFs::readingSteps();
            const quint64 lookups = LocalFs::lookups();
            ours(folder, text);
            const unsigned long long readingSteps = LocalFs::readingSteps() - steps;
            const unsigned long long readingLookups = LocalFs::lookups() - lookups;
            results.push_back(compare([&] { ours(folder, text); }, [&] { bare(folder, text); }, 11, 3));
            char what[96];
            std::snprintf(what, sizeof what, "%s folder, %d backslashes", odd ? "backslash" : "plain", n);
            printComparison(what, results.back(), 0, "reading", "Qt");
            std::printf("  %llu steps, %llu look-ups\n", readingSteps, readingLookups);
        }
        // An address 100 times as long: the reading's time next to Qt's.
        std::printf("%s folder, 100,000 against 1,000 backslashes: reading %.1fx, Qt %.1fx\n",
                    odd ? "backslash" : "plain", results.back().oursMs / results.front().oursMs,
                    results.back().bareMs / results.front().bareMs);
    }
    std::fflush(stdout);
    return 0;
}
