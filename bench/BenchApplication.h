#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

// The application of a benchmark program: offscreen, so that no screen is needed, with Google
// Benchmark's own flags taken from the command line.
class BenchApplication : public QApplication
{
public:
    BenchApplication(int& argc, char** argv) : QApplication(offscreen(argc), argv)
    {
        benchmark::Initialize(&argc, argv);
    }

private:
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
