#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <gtest/gtest.h>

// The longest time the event loop went without a turn while this lives: a timer due every 10 ms
// keeps the longest wait between its ticks, in processor time of the thread and on the clock.
//
// Under the sanitizers a turn takes at most a few tens of milliseconds of processor time, on a
// quiet machine and a busy one alike; the bound leaves room for a machine five times slower, twice
// over. A busy machine stretches the clock, not processor time: with three busy loops a core the
// longest wait on the clock came to 600-800 ms. So the clock only bounds a window frozen for
// seconds, by work or by waiting.
class LongestPause
{
public:
    static constexpr qint64 kTurnMs = 500;
    static constexpr qint64 kFrozenMs = 3000;

    LongestPause()
    {
        m_clock.start();
        m_lastCpu = cpuMs();
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_tick.start(10);
    }

    // Both within their bounds, and what they came to.
    ::testing::AssertionResult windowAnswered() const
    {
        const qint64 longest = std::max(m_longest, m_clock.elapsed() - m_last);
        const qint64 longestCpu = std::max(m_longestCpu, cpuMs() - m_lastCpu);
        const bool answered = longestCpu < kTurnMs && longest < kFrozenMs;
        return (answered ? ::testing::AssertionSuccess() : ::testing::AssertionFailure())
               << "the longest turn took " << longestCpu << " ms of processor time (bound " << kTurnMs
               << "), the longest wait " << longest << " ms on the clock (bound " << kFrozenMs << ")";
    }

private:
    // The processor time of the thread this lives on, which runs its event loop.
    static qint64 cpuMs()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }

    void tick()
    {
        const qint64 now = m_clock.elapsed();
        const qint64 cpu = cpuMs();
        m_longest = std::max(m_longest, now - m_last);
        m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
        m_last = now;
        m_lastCpu = cpu;
    }

    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longestCpu = 0;
};
