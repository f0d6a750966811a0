#pragma once

// What the benchmark programs share: timing a comparison inside one run, and collecting the time
// per iteration of every benchmark so that main() can print the ratios at the end.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

// The median of a few timed rounds of f, in milliseconds.
template <class F> double medianMs(F f, int rounds)
{
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        const auto a = std::chrono::steady_clock::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> perIteration;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions the median stands for the benchmark, else its one run.
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                perIteration[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !perIteration.count(name))
                perIteration[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints ours / bare of two benchmarks that ran, with the target when there is one.
    void printRatio(const char* ours, const char* bare, double target = 0) const
    {
        const auto a = perIteration.find(ours);
        const auto b = perIteration.find(bare);
        if (a == perIteration.end() || b == perIteration.end() || b->second <= 0)
            return;
        if (target > 0)
            std::printf("%s / %s = %.2fx (target <= %gx)\n", ours, bare, a->second / b->second, target);
        else
            std::printf("%s / %s = %.2fx\n", ours, bare, a->second / b->second);
    }
};

// Collects what pugixml saves, for the bare baselines.
struct BytesWriter : pugi::xml_writer
{
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};
