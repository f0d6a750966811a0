// Wrapping one long paragraph: the cost per character of laying out a 1 MB text next to that of a
// 1 KB text, with the same words in a box tall enough for every line. Each round times both sizes
// (the small text as often as it takes to cover as many characters) and the printed figure is the
// median of the per-round ratios.

#include "BenchSupport.h"

#include "render/TextLayout.h"
#include "render/TextSink.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Every character 90 units wide; what is written is only counted, so the figures are the layout's
// own.
class CountingSink : public TextSink
{
public:
    long long written = 0;
    int textWidth(const QString& text) override { return static_cast<int>(text.size()) * 90; }
    int textHeight(const QString&) override { return 200; }
    void textOut(int, int, const QString& text, bool) override { written += text.size(); }
};

// Words of 1 to 11 letters, each ending in a blank, and no line break: one paragraph.
QString paragraph(int size)
{
    std::mt19937 random(1);
    std::uniform_int_distribution<int> word(1, 11);
    QString text;
    text.reserve(size);
    while (text.size() < size) {
        text += QString(word(random), u'w');
        text += u' ';
    }
    text.truncate(size);
    return text;
}

constexpr int kSmall = 1 << 10;
constexpr int kLarge = 1 << 20;

long long wrap(const QString& text)
{
    CountingSink sink;
    TextLayout(sink).PrintTextToCoordinates(text, 0, 0, 6000, 1 << 30, TextLayout::AlignLeft, false, false);
    return sink.written;
}

const QString& small()
{
    static const QString t = paragraph(kSmall);
    return t;
}

const QString& large()
{
    static const QString t = paragraph(kLarge);
    return t;
}

void BM_Wrap1KB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(wrap(small()));
    state.SetItemsProcessed(state.iterations() * kSmall);
}
BENCHMARK(BM_Wrap1KB);

void BM_Wrap1MB(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(wrap(large()));
    state.SetItemsProcessed(state.iterations() * kLarge);
}
BENCHMARK(BM_Wrap1MB)->Unit(benchmark::kMillisecond);

double nsPerChar(const QString& text, int repeats)
{
    const auto a = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i)
        benchmark::DoNotOptimize(wrap(text));
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - a).count();
    return ns / (double(text.size()) * repeats);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Warm both sizes, then interleave them round by round.
    nsPerChar(small(), kLarge / kSmall);
    nsPerChar(large(), 1);
    std::vector<double> ratios;
    for (int round = 0; round < 11; ++round) {
        const double s = nsPerChar(small(), kLarge / kSmall);
        const double l = nsPerChar(large(), 1);
        ratios.push_back(l / s);
    }
    std::printf("wrap per character 1 MB / 1 KB = %.2fx (target <= 2x)\n", median(ratios));
    return 0;
}
