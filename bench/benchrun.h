#pragma once
// What the benchmark programs share: their main (numbers in the C locale, then the benchmarks
// asked for), the process's peak memory, reported as a counter after each stage, and the
// arguments that run a board-scale benchmark at every factor of the synthetic board (percent of
// the default's components).
#include <sys/resource.h>

#include <clocale>

#include <benchmark/benchmark.h>

#include "bench/synthboard.h"

// The maximum resident size of the process so far, in kB.
inline long peak_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// 0.25x to 4x the default board: bench/growth.py gives k of time ~ n^k from the first and last.
inline void growth_args(benchmark::internal::Benchmark* b) {
    b->ArgName("percent");
    for (int percent : SYNTHBOARD_GROWTH)
        b->Arg(percent);
}

// The benchmarks the command line asks for, with every number in the C locale.
inline void run_benchmarks(int argc, char** argv) {
    std::setlocale(LC_ALL, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
