#pragma once

// What the benchmark programs share: timing a comparison inside one run (both sides warmed, then
// timed in turn, round by round, and the median of the per-round ratios taken, so that both see the
// same machine and a slow moment spoils one round rather than one side).

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <pugixml.hpp>
#include <vector>

// The time of one call of f, in milliseconds.
template <class F> double timedMs(F&& f)
{
    const auto a = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
}

// The median of a few timed rounds of f, in milliseconds.
template <class F> double medianMs(F f, int rounds)
{
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i)
        t.push_back(timedMs(f));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// One comparison of two sides.
struct Comparison
{
    double ratio = 0;  // the median of the per-round ratios ours / bare
    double oursMs = 0; // the median time of a round, each side
    double bareMs = 0;
};

// Each side is a sample: it runs once and returns its time in milliseconds, so that a side can keep
// its setting up (a fresh store, a fresh page) out of the time. Both are warmed first; then in every
// round both run, taking turns at going first.
inline Comparison compareSamples(const std::function<double()>& ours, const std::function<double()>& bare,
                                 int rounds = 15, int warmups = 1)
{
    for (int i = 0; i < warmups; ++i) {
        ours();
        bare();
    }
    std::vector<double> ratios, a, b;
    for (int round = 0; round < rounds; ++round) {
        double ta, tb;
        if (round % 2 == 0) {
            ta = ours();
            tb = bare();
        } else {
            tb = bare();
            ta = ours();
        }
        ratios.push_back(tb > 0 ? ta / tb : 0.0);
        a.push_back(ta);
        b.push_back(tb);
    }
    return {median(ratios), median(a), median(b)};
}

// The same for two plain calls, each round timing the median of reps calls of each side.
template <class A, class B> Comparison compare(A ours, B bare, int rounds = 15, int reps = 1)
{
    return compareSamples([&] { return medianMs(ours, reps); }, [&] { return medianMs(bare, reps); }, rounds);
}

// "what: ours x ms, bare y ms, ratio r (target <= t)".
inline void printComparison(const char* what, const Comparison& c, double target = 0,
                            const char* ours = "ours", const char* bare = "bare")
{
    std::printf("%s: %s %.4f ms, %s %.4f ms, ratio %.3f", what, ours, c.oursMs, bare, c.bareMs, c.ratio);
    if (target > 0)
        std::printf(" (target <= %g)", target);
    std::printf("\n");
}

// Collects what pugixml saves, for the bare baselines: in a byte array that grows as the
// wrapper's output does, neither reserved ahead.
struct BytesWriter : pugi::xml_writer
{
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};
