// Importing a netlist of many parts into the synthetic board: n parts "U1".."Un" of the board's
// ten-pin package (the first 2,000 placed on the board, the rest waiting to be placed), one
// ground net over pin 1 of every part and a two-pin net from each part to the next.
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/synthboard.h"
#include "core/memstream.h"
#include "layout/netlistimport.h"
#include "layout/netlistpart.h"

namespace {

void append(std::string& out, const char* format, long long a, long long b = 0) {
    char line[96];
    const int n = std::snprintf(line, sizeof line, format, a, b);
    out.append(line, static_cast<size_t>(n));
}

std::string netlist_text(long long parts) {
    std::string text;
    append(text, "*PARTLIST %lld\n", parts);
    for (long long i = 1; i <= parts; ++i)
        append(text, "U%lld,SYN,%lld,PACKAGE=SYN10\n", i, i);
    append(text, "*NETLIST %lld\n", parts);
    append(text, "GND,%lld\n", parts);
    for (long long i = 1; i <= parts; ++i)
        append(text, "U%lld,PS,1\n", i);
    for (long long i = 1; i < parts; ++i) {
        append(text, "S%lld,2\n", i);
        append(text, "U%lld,IO,2\n", i);
        append(text, "U%lld,IO,3\n", i + 1);
    }
    return text;
}

void BM_ImportNetlist(benchmark::State& state) {
    const std::string text = netlist_text(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        build_synthetic_board();
        MEMSTREAM file;
        file.write(text.data(), static_cast<int>(text.size()));
        file.rewind();
        state.ResumeTiming();
        read_netlist(&file);
    }
    if (netlist_parts.count() != state.range(0)) state.SkipWithError("parts went missing");
    state.counters["parts"] = static_cast<double>(netlist_parts.count());
    clear_synthetic_board();
}
BENCHMARK(BM_ImportNetlist)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
