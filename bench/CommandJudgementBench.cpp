// The judgement of a run link against its length: a link of a trusted page whose command is as long
// as the system takes, read, held and judged (RunCommand::build, every file it names walked), next
// to the bare reading of the same text, Qt splitting the command and each argument at its blanks.
// Two commands: "sh -c" with one argument of words as long as an argument may be, and the longest
// command the system starts, many such arguments. Each at a quarter, a half and the whole of its
// length, so that the time is seen to grow with the length no faster than the bare side's; the goal
// is a whole judgement in under a quarter of a second. And the most walking one command can ask for:
// as many folders beside the page as are read from, and as many words as are read, each a relative
// name to walk from every one of those folders.

#include "BenchSupport.h"

#include "commands/RunCommand.h"
#include "commands/RunLimits.h"
#include "platform/CPath.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>

namespace {

// A page in a folder of its own, and a search path of the bench's own with its "sh".
struct Place
{
    QTemporaryDir dir;
    QString page;

    Place() : page(dir.filePath(QStringLiteral("p.wvm")))
    {
        const QString bin = dir.filePath(QStringLiteral("bin"));
        if (!QDir().mkpath(bin))
            std::abort();
        for (const QString& path : {page, bin + QStringLiteral("/sh")}) {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n") < 0)
                std::abort();
        }
        if (::chmod(QFile::encodeName(bin + QStringLiteral("/sh")).constData(), 0755) != 0)
            std::abort();
        for (int i = 0; i < kFolders; ++i)
            if (!QDir().mkpath(dir.filePath(QStringLiteral("d%1/s").arg(i))))
                std::abort();
        qputenv("PATH", QFile::encodeName(bin));
    }
    static constexpr int kFolders = 40;
};

Place& place()
{
    static Place p;
    return p;
}

// Words "w1 w2 …" of about `bytes` bytes, each its own.
QString words(qint64 bytes, int& next)
{
    QString text;
    while (text.size() + 8 < bytes)
        text += QStringLiteral("w%1 ").arg(next++);
    return text.trimmed();
}

// "sh -c" with one argument of `bytes`, or as many arguments as fill `bytes`.
QString command(qint64 bytes, bool many)
{
    const qint64 argument = RunLimits::kArgumentBytes - 64;
    int next = 0;
    QString text = QStringLiteral("sh -c \"") + words(many ? std::min(argument, bytes) : bytes, next) + u'"';
    for (qint64 done = argument; many && done + argument < bytes; done += argument)
        text += QStringLiteral(" \"") + words(argument, next) + u'"';
    return text;
}

// The longest command the system starts here: what it takes in all, less the environment and a margin
// for the program's name.
qint64 longest()
{
    return RunLimits::wholeBytes() - RunLimits::environmentBytes() - 4096;
}

// Every folder beside the page named, then relative names inside them up to the words read.
QString folders()
{
    QString text = QStringLiteral("sh -c \"");
    for (int i = 0; i < Place::kFolders; ++i)
        text += QStringLiteral("d%1 ").arg(i);
    for (int i = 0; i < 1024; ++i)
        text += QStringLiteral("s/w%1 ").arg(i);
    return text.trimmed() + u'"';
}

void ours(const QString& text)
{
    RunCommand::Origin origin;
    origin.pageAddress = place().page;
    origin.pageFolder = CPath::PageFolder(origin.pageAddress);
    const RunCommand c = RunCommand::build(text, origin);
    benchmark::DoNotOptimize(c.why.size());
}

void bare(const QString& text)
{
    qsizetype n = 0;
    for (const QString& argument : QProcess::splitCommand(text))
        n += argument.split(u' ').size();
    benchmark::DoNotOptimize(n);
}

void BM_JudgeLongest(benchmark::State& state)
{
    const QString text = command(longest() * state.range(0) / 4, true);
    for (auto _ : state)
        ours(text);
}
BENCHMARK(BM_JudgeLongest)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_BareLongest(benchmark::State& state)
{
    const QString text = command(longest() * state.range(0) / 4, true);
    for (auto _ : state)
        bare(text);
}
BENCHMARK(BM_BareLongest)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("ZENLATTICE_HOME", home.path().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nA run link judged, against Qt splitting its text (goal: the longest under 250 ms):\n");
    for (const bool many : {false, true}) {
        const qint64 whole = many ? longest() : RunLimits::kArgumentBytes - 64;
        std::vector<Comparison> results;
        for (const int quarters : {1, 2, 4}) {
            const QString text = command(whole * quarters / 4, many);
            results.push_back(compare([&] { ours(text); }, [&] { bare(text); }, 7, 1));
            char what[128];
            std::snprintf(what, sizeof what, "%s, %lld bytes",
                          many ? "the longest command" : "sh -c, one argument",
                          static_cast<long long>(text.size()));
            printComparison(what, results.back(), 0, "judged", "Qt");
        }
        std::printf("%s, whole against a quarter: judged %.1fx, Qt %.1fx\n",
                    many ? "the longest command" : "one argument",
                    results.back().oursMs / results.front().oursMs,
                    results.back().bareMs / results.front().bareMs);
    }
    const QString walking = folders();
    printComparison("names in every folder a word names",
                    compare([&] { ours(walking); }, [&] { bare(walking); }, 7, 1), 0, "judged", "Qt");
    std::fflush(stdout);
    return 0;
}
